/*
 * Reads words from lines, takes paths apart and joins them, compares and formats text, moves bytes
 * through streams and does small integer arithmetic. Both path splitters find their cut through
 * last_separator, and the caseless comparisons all run through order_folded, differing in how far
 * they look and how they report the result. Some outputs are cleared or written before the input
 * is fully read, so an input view must not look into an output string. Two things outlive a call,
 * the draw history and the stored double, and text_reset clears both.
 */
#include "core/text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/log.h"
#include "core/random.h"

namespace {

bool is_ascii_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Bytes from 0x80 on belong to UTF-8 characters, which are parts of words and names here.
bool is_word_char(unsigned char c) {
    if (is_ascii_letter(c) || (c >= '0' && c <= '9') || c >= 0x80) return true;
    switch (c) {
        case '-': case '.': case '/': case ':': case '<': case '>': case '\\': case '_':
            return true;
        default:
            return false;
    }
}

bool is_slash(char c) { return c == '/' || c == '\\'; }

bool is_drive_form(std::string_view path) {
    return path.size() >= 2 && is_ascii_letter(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// Index of the last separator: '/' or '\', or the colon of a leading drive letter; npos for none.
size_t last_separator(std::string_view path) {
    size_t sep = path.find_last_of("/\\");
    // A slash wins over the drive colon: "C:/A/B" gives 4, while "C:NAME" gives 1.
    if (sep == std::string_view::npos && is_drive_form(path)) sep = 1;
    return sep;
}

// Written out by hand so that the locale plays no part; UTF-8 bytes pass unchanged, so accented
// letters of different case stay different.
unsigned char fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c; }

// The end of a text reads as its terminating zero.
unsigned char folded_at(std::string_view s, size_t i) {
    return i < s.size() ? fold(static_cast<unsigned char>(s[i])) : 0;
}

// Works on upper-case values, so '_' sorts after the letters. With "AB" against "abc" the third
// step compares 0 with 'C' and answers 1. A zero byte inside both texts at the same place also
// ends the comparison as equal.
int16_t order_folded(std::string_view a, std::string_view b, uint64_t n) {
    for (uint64_t i = 0; i < n; ++i) {
        unsigned char ca = folded_at(a, i);
        unsigned char cb = folded_at(b, i);
        if (ca != cb) return ca < cb ? 1 : -1;
        if (ca == 0) return 0;
    }
    return 0;
}

void append_entry(std::string& out, std::string_view entry) {
    // An empty out gets no '/', so a list without a directory yields the bare name instead of a
    // path from the root.
    if (!out.empty() && !is_slash(out.back())) out += '/';
    out.append(entry);
}

bool is_directory_entry(std::string_view entry) {
    return entry.find_first_of("/\\") != std::string_view::npos || is_drive_form(entry);
}

// Newest draw first; shared by all callers of smoothed_random.
int32_t history[10] = {};
double storedDouble = 0.0;

}  // namespace

int16_t get_line_word(std::string& out, std::string_view line, int16_t n) {
    out.clear();
    if (n < 1) return 0;
    line = line.substr(0, line.find('\0'));
    int32_t count = 0;
    size_t i = 0;
    while (i < line.size()) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        size_t start = 0;
        size_t end = 0;
        if (c == '"') {
            start = i + 1;
            // A quote that is never closed takes the rest of the line.
            end = std::min(line.find('"', start), line.size());
            // In ab"c d" the opening quote is swallowed as the end of ab, so the words are ab, c
            // and d; in ab,"c d" the comma is swallowed instead and the second word is c d.
            i = end < line.size() ? end + 1 : end;  // the closing quote is consumed
        } else if (is_word_char(c)) {
            start = i;
            end = i;
            while (end < line.size() && is_word_char(static_cast<unsigned char>(line[end]))) ++end;
            // The character that ends a plain word is consumed too: a quote right after it opens
            // nothing.
            i = end < line.size() ? end + 1 : end;
        } else {
            ++i;
            continue;
        }
        // An empty quoted text counts as a word too, so an answer of 0 can also mean that word n
        // exists and is empty.
        if (++count == n) {
            out.assign(line.substr(start, end - start));
            // Only the answer is limited to 32767; out keeps the whole word.
            return static_cast<int16_t>(std::min<size_t>(out.size(), std::numeric_limits<int16_t>::max()));
        }
    }
    return 0;
}

void split_path(std::string& directory, std::string& name, std::string& extension, std::string_view path) {
    size_t sep = last_separator(path);
    size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a directory: "a.b/PIC" has no extension.
    if (dot != std::string_view::npos && sep != std::string_view::npos && dot < sep) dot = std::string_view::npos;

    size_t nameStart = 0;
    directory.clear();
    if (sep != std::string_view::npos) {
        directory.assign(path.substr(0, sep + 1));
        // The size test keeps the root as "/". "C:/PIC" gives "C:" here, whereas path_directory
        // gives "C:/".
        if (directory.size() > 1 && is_slash(directory.back())) directory.pop_back();
        nameStart = sep + 1;
    }
    size_t nameEnd = dot == std::string_view::npos ? path.size() : dot;
    name.assign(path.substr(nameStart, nameEnd - nameStart));
    extension.clear();
    if (dot != std::string_view::npos) extension.assign(path.substr(dot + 1));
}

std::string build_path(std::string_view directory, std::string_view name, std::string_view extension) {
    std::string out(directory);
    if (!out.empty() && !is_slash(out.back())) out += '/';
    // With no such character find_first_of gives npos and the whole name is kept. A name like
    // "V1.2" is cut to "V1".
    out.append(name.substr(0, name.find_first_of(". []")));
    if (!extension.empty()) {
        if (extension.front() != '.') out += '.';
        out.append(extension);
    }
    return out;
}

std::string path_directory(std::string_view path) {
    size_t sep = last_separator(path);
    if (sep == std::string_view::npos) return {};
    if (sep == 0) return std::string(1, path[0]);  // the root
    // When the separator is the drive colon itself, it must stay in the result; otherwise the cut
    // falls just before the slash. "C:PIC" and "C:/PIC" both reach the next line as "C:" and leave
    // as "C:/".
    std::string out(path.substr(0, sep == 1 && path[1] == ':' ? 2 : sep));
    if (out.size() == 2 && is_drive_form(out)) out += is_slash(path[sep]) ? path[sep] : '/';
    return out;
}

int16_t file_exists(const std::string& path) {
    // Asked of the name, not by opening it: opening a FIFO for reading waits for a writer.
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as a file.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return ::access(path.c_str(), R_OK) == 0 ? 1 : 0;
}

int16_t compare_nocase_n(std::string_view a, std::string_view b, int32_t n) {
    if (n <= 0) return 0;
    return order_folded(a, b, static_cast<uint64_t>(n)) == 0 ? 0 : 1;
}

int16_t order_nocase_n(std::string_view a, std::string_view b, int16_t n) {
    if (n <= 0) return 0;
    return order_folded(a, b, static_cast<uint64_t>(n));
}

int16_t order_nocase(std::string_view a, std::string_view b) {
    return order_folded(a, b, uint64_t(std::max(a.size(), b.size())) + 1);
}

int16_t cut_at_char(std::string& text, char c) {
    size_t at = text.find(c);
    if (at == std::string::npos) return 0;
    text.resize(at);
    return 1;
}

void trim_trailing(std::string& text) {
    size_t keep = text.size();
    while (keep > 0) {
        unsigned char c = static_cast<unsigned char>(text[keep - 1]);
        if ((c >= 0x21 && c <= 0x7D) || c >= 0x80) break;
        --keep;
    }
    text.resize(keep);
}

int16_t pad_to_length(std::string& text, int16_t n) {
    // A longer text is not cut, so the answer can be smaller than the text's size.
    if (n > 0 && text.size() < static_cast<size_t>(n)) text.resize(static_cast<size_t>(n), ' ');
    return n;
}

int32_t count_words(std::string_view text) {
    // Adjacent blanks each add one, and an empty text counts as 1.
    return 1 + static_cast<int32_t>(std::count(text.begin(), text.end(), ' '));
}

// Directory entries use up a number as well. For "/pics A.TIF B.TIF", index 2 gives "/pics/B.TIF"
// and answers 0; index 0 falls on the directory, so the next entry is taken, giving "/pics/A.TIF"
// and the answer 1.
int32_t multiselect_file_name(std::string& out, std::string_view list, int32_t index) {
    out.clear();
    int32_t number = 0;
    size_t pos = 0;
    for (;;) {
        size_t blank = list.find(' ', pos);
        std::string_view entry = list.substr(pos, blank == std::string_view::npos ? std::string_view::npos : blank - pos);
        if (is_directory_entry(entry)) {
            out.assign(entry);
        } else if (number >= index) {
            append_entry(out, entry);
            return number > index ? 1 : 0;
        }
        if (blank == std::string_view::npos) {
            append_entry(out, entry);
            return number > index ? 1 : 0;
        }
        pos = blank + 1;
        ++number;
    }
}

void text_copy(std::string& destination, std::string_view source) { destination.assign(source); }

int32_t measure_text(std::string_view text) {
    return static_cast<int32_t>(std::min<size_t>(text.size(), std::numeric_limits<int32_t>::max()));
}

void split_two_lines(std::string& first, std::string& second, std::string_view text) {
    // Lines between the first and the last are dropped: "A\nB\nC" gives "A" and "C".
    first.assign(text.substr(0, text.find('\n')));
    size_t last = text.rfind('\n');
    second.clear();
    if (last != std::string_view::npos) second.assign(text.substr(last + 1));
}

std::string format_thousands(int64_t value) {
    // Negating as unsigned keeps the smallest int64_t correct, whose magnitude does not fit the
    // signed type.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    do {
        digits += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    std::string out;
    if (value < 0) out += '-';
    for (size_t i = digits.size(); i-- > 0;) {
        out += digits[i];
        // The digits are stored lowest first, so i is the number of digits still to come: in
        // 1234567 commas follow the 1 (i = 6) and the 4 (i = 3), and the test for i > 0 prevents
        // one at the end.
        if (i > 0 && i % 3 == 0) out += ',';
    }
    return out;
}

std::string format_kilobytes(int64_t bytes) {
    uint64_t magnitude = bytes < 0 ? 0 - static_cast<uint64_t>(bytes) : static_cast<uint64_t>(bytes);
    std::string out = "( ";
    if (bytes < 0) out += '-';
    out += format_thousands(static_cast<int64_t>(magnitude / 1024));
    out += '.';
    // Dividing by 103 keeps this to one digit: the largest remainder, 1023, gives 9, while 102
    // would give 10.
    out += static_cast<char>('0' + (magnitude % 1024) / 103);
    out += " k)";
    return out;
}

int64_t stream_read(std::FILE* stream, void* buffer, int64_t count) {
    if (!stream || !buffer || count <= 0) return 0;
    // A short count can mean the end of the file or an error; the answer does not tell them apart.
    return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), stream));
}

int64_t stream_write(std::FILE* stream, const void* buffer, int64_t count) {
    if (!stream || !buffer || count <= 0) return 0;
    return static_cast<int64_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), stream));
}

int64_t stream_seek(std::FILE* stream, int32_t origin, int64_t offset) {
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // The range of origin must be tested before it indexes whence.
    if (stream && origin >= 0 && origin <= 2 && fseeko(stream, static_cast<off_t>(offset), whence[origin]) == 0) {
        off_t position = ftello(stream);
        if (position >= 0) return static_cast<int64_t>(position);
    }
    log_printf("FileSeek failure: handle %d option %d offset %lld\n", stream ? fileno(stream) : -1,
               static_cast<int>(origin), static_cast<long long>(offset));
    return -1;
}

int16_t clamp_byte(int16_t value) { return value < 0 ? int16_t(0) : value > 255 ? int16_t(255) : value; }

int32_t clamp_long(int32_t value, int32_t low, int32_t high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

int32_t clamp_percent(int32_t value) { return clamp_long(value, 0, 100); }

int32_t abs_long(int32_t value) {
    return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

int32_t nonzero_long(int32_t value) { return value == 0 ? 1 : value; }

int32_t square_long(int32_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) * static_cast<uint32_t>(value));
}

int32_t sqrt_nearest_long(int32_t value) {
    if (value <= 0) return 0;
    // Adding 0.5 before the cut rounds to nearest: 6 gives 2.95 and so 2, 7 gives 3.15 and so 3.
    return static_cast<int32_t>(std::sqrt(static_cast<double>(value)) + 0.5);
}

int16_t within_ten(int16_t a, int16_t b) {
    // The difference wraps, so the two ends of the range count as neighbours: 32767 and -32768
    // differ by -1 and answer 1.
    auto difference = static_cast<int16_t>(static_cast<uint16_t>(a) - static_cast<uint16_t>(b));
    return difference >= -10 && difference <= 10 ? 1 : 0;
}

double* store_nonzero_double(double value) {
    // Each call writes the same double, so a pointer from an earlier call sees the new value.
    storedDouble = value == 0.0 ? 0.0001 : value;
    return &storedDouble;
}

int32_t smoothed_random(int32_t range, int16_t n) {
    int count = std::clamp<int>(n, 1, 10);
    // Shifts from the oldest end, so each draw is copied before its place is overwritten.
    for (int i = 9; i > 0; --i) history[i] = history[i - 1];
    history[0] = random_next();
    int32_t sum = 0;
    // Slots not yet drawn count as 0, which keeps the first results after a reset low: a first
    // draw of 30000 with n = 10 and range 100 averages 3000 and gives 9, where n = 1 would give
    // 91.
    for (int i = 0; i < count; ++i) sum += history[i];
    // The product wraps in 32 bits as the engines' arithmetic does.
    auto scaled = static_cast<int32_t>(static_cast<uint32_t>(sum / count) * static_cast<uint32_t>(range));
    // A mean of 32767 gives exactly range. Ranges up to 65538 stay clear of the wrap, since 32767
    // * 65538 is 2147483646.
    return scaled / 32767;
}

int16_t sequence_frame_changed(int32_t frame) { return 0; }

void text_reset() {
    // Reseeding the generator alone does not repeat a run, because draws left here would still
    // enter the first means.
    std::fill(std::begin(history), std::end(history), 0);
    storedDouble = 0.0;
}
