// Small shared functions: the word rule of the system's text files, file-name splitting and
// building, case-insensitive comparisons, byte streams, number formatting, clamps and small
// arithmetic for the engines.
//
// Paths are written with '/'; stored paths may also use '\'. A colon separates only in the
// drive-letter form of old stored paths ("C:NAME.TIF"), since it is an ordinary file-name
// character here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// --- Text and paths ---

// Copies the n-th word (n from 1) of the line into out and answers its length; 0 with out empty
// when there is no such word. Words are runs of letters, digits, bytes from 0x80 on (UTF-8) and
// - . / : < > \ _ (a comma separates), or double-quoted texts (without their quotes, blanks
// included).
int16_t get_line_word(std::string& out, std::string_view line, int16_t n);

// "dir/PIC.TIF" -> "dir", "PIC", "TIF". A final separator is not part of the directory, except
// for the root itself ("/PIC.TIF" -> "/"); the drive form keeps its colon ("C:PIC" -> "C:").
void split_path(std::string& directory, std::string& name, std::string& extension, std::string_view path);

// Joins the parts with '/'. The name is cut at its first '.', blank, '[' or ']' (so "PIC[clone]"
// gives "PIC"); the extension gets a '.' unless it starts with one.
std::string build_path(std::string_view directory, std::string_view name, std::string_view extension);

// Everything before the last separator ("C:" becomes "C:/", the root stays "/"); empty when the
// path has no separator.
std::string path_directory(std::string_view path);

// 1 when the path names a file that can be opened for reading, else 0 (a directory is not a file).
int16_t file_exists(const std::string& path);

// At most n characters with a..z taken as A..Z and no other folding; the end of a text counts as a
// terminating zero, and meeting it in both ends the comparison as equal. 0 equal, 1 different.
int16_t compare_nocase_n(std::string_view a, std::string_view b, int32_t n);
// The same folding, bytes compared unsigned: 0 equal, 1 when a sorts first, -1 when b does; a text
// that ends first sorts first.
int16_t order_nocase_n(std::string_view a, std::string_view b, int16_t n);
int16_t order_nocase(std::string_view a, std::string_view b);

// Cuts the text at the first occurrence of c (c goes too): 1; 0 when c does not occur.
int16_t cut_at_char(std::string& text, char c);
// Cuts the text after its last character in '!'..'}' or from 0x80 on (UTF-8): blanks, tabs,
// control characters, '~' and 0x7F at the end go.
void trim_trailing(std::string& text);
// Fills a text shorter than n up to exactly n with blanks; answers n.
int16_t pad_to_length(std::string& text, int16_t n);
// 1 + the number of blanks: the entries of a multiple-selection result, directory included.
int32_t count_words(std::string_view text);
// Takes entry number index (from 0) out of a multiple-selection result ("dir name1 name2 ...").
// An entry holding a separator is a directory and replaces out; the first other entry at or after
// index is appended to out after a '/'; when the list ends first its last entry is appended.
// Answers 1 when the entry taken is numbered higher than index, else 0 (callers add it to index).
int32_t multiselect_file_name(std::string& out, std::string_view list, int32_t index);
void text_copy(std::string& destination, std::string_view source);
int32_t measure_text(std::string_view text);
// A drawn button's caption: first = before the first '\n', second = after the last '\n' (empty
// when there is none).
void split_two_lines(std::string& first, std::string& second, std::string_view text);

// "1,234,567"; a negative value gets a leading '-'.
std::string format_thousands(int64_t value);
// "( 1.4 k)" for 1536: whole kilobytes with commas, then tenths as (bytes % 1024) / 103.
std::string format_kilobytes(int64_t bytes);

// --- Byte streams ---

// Read or write count bytes; answer the number moved (0 for a null stream or a negative count).
int64_t stream_read(std::FILE* stream, void* buffer, int64_t count);
int64_t stream_write(std::FILE* stream, const void* buffer, int64_t count);
// origin 0 start, 1 current, 2 end. Answers the new position from the file's start, or -1 after
// logging the failure.
int64_t stream_seek(std::FILE* stream, int32_t origin, int64_t offset);

// --- Numbers ---

int16_t clamp_byte(int16_t value);                          // 0..255
int32_t clamp_long(int32_t value, int32_t low, int32_t high);  // low is tested first
int32_t clamp_percent(int32_t value);                       // 0..100
int32_t abs_long(int32_t value);                            // wraps for INT32_MIN
int32_t nonzero_long(int32_t value);                        // 1 in place of 0: safe divisors
int32_t square_long(int32_t value);                         // 32-bit wrapping
int32_t sqrt_nearest_long(int32_t value);                   // rounded root; 0 for negatives
int16_t within_ten(int16_t a, int16_t b);                   // 1 when a - b (16-bit) is in -10..10
// Keeps the value (0.0001 in place of 0.0) in one static double and answers its address.
double* store_nonzero_double(double value);
// A random value in 0..range, the mean of the last n draws (1..10) of random_next().
int32_t smoothed_random(int32_t range, int16_t n);
// Called when the sequence dialog changes the current frame of a running sequence; nothing to do.
int16_t sequence_frame_changed(int32_t frame);

// Clears the history of smoothed_random and the stored double; random_reset() resets the
// generator itself.
void text_reset();
