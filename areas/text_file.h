// The text files of the area tools (area selections, I-shapes): read a line at a time from a
// stream, either line end accepted, and written whole beside their place with CR LF line ends,
// then renamed over it, so a failed save keeps the old file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The regular file at path opened for reading; null when it cannot be, or is no regular file
// (a folder opens on this system but has no lines).
std::FILE* open_text_file(const std::string& path);
// The next line of at most maxChars characters, without its line end ("\r\n" or "\n"); a longer
// line comes in pieces of maxChars, each a line of its own. False at the end of the stream.
bool read_text_line(std::FILE* stream, std::string& line, size_t maxChars);

// Writes the lines, each ended by CR LF, to a temporary file beside path and renames it over
// path. False when it could not be written or put in place (the old file is then untouched).
bool write_text_file(const std::string& path, const std::vector<std::string>& lines);

// A decimal integer at the start of the word, as formatted reading takes it: an optional sign,
// then digits up to the first other character. False when the word starts with no number.
// Numbers too long for 64 bits read as the largest value of their sign.
bool scan_integer(std::string_view word, int64_t& value);
// A real number at the start of the word in the C locale's form ("1.5", "-2e3"); false when there
// is none.
bool scan_real(std::string_view word, double& value);
// The value with two decimals, at least width characters, right-aligned, in the C locale.
std::string format_real(double value, int width);
