/*
 * Reads text files a line at a time and writes them whole, with number helpers that don't depend
 * on the locale. A reader opens a stream, calls the line reader until it returns false and hands
 * words to the scanners; the stream is the caller's to close. Writing goes to a temporary file
 * that takes the target's place only after the lines and the close have succeeded.
 */
#include "areas/text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "formats/file_write.h"

std::FILE* open_text_file(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    return std::fopen(path.c_str(), "rb");
}

// An empty line returns true with line empty; a null stream, or the end of the stream before the
// first character, returns false. With maxChars 4, "abcdef\n" comes as "abcd" and then "ef".
bool read_text_line(std::FILE* stream, std::string& line, size_t maxChars) {
    line.clear();
    if (!stream) return false;
    int c = std::fgetc(stream);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        line.push_back(char(c));
        if (line.size() >= maxChars) {
            // A piece that fills the buffer right before its line end takes that end with it,
            // so no empty line follows.
            const int next = std::fgetc(stream);
            if (next == '\r') {
                const int after = std::fgetc(stream);
                if (after != '\n' && after != EOF) std::ungetc(after, stream);
                if (after != '\n') std::ungetc(next, stream);
            } else if (next != '\n' && next != EOF) {
                std::ungetc(next, stream);
            }
            break;
        }
        c = std::fgetc(stream);
    }
    // Drops the CR of a CR LF pair, also when it was the character that filled the piece: with
    // maxChars 5, "abcd\r\n" gives "abcd".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool write_text_file(const std::string& path, const std::vector<std::string>& lines) {
    const SaveBeside file(path);
    if (!file.made()) return false;
    std::FILE* out = std::fopen(file.temporary.c_str(), "wb");
    bool ok = out != nullptr;
    for (size_t i = 0; ok && i < lines.size(); ++i)
        ok = std::fwrite(lines[i].data(), 1, lines[i].size(), out) == lines[i].size() && std::fputs("\r\n", out) >= 0;
    // The close stands first in the expression so that it runs even after a failed write; a failed
    // close counts as a failed save.
    if (out) ok = close_written_file(out) && ok;
    if (!ok) {
        file.drop();
        return false;
    }
    return file.put();
}

bool scan_integer(std::string_view word, int64_t& value) {
    size_t i = 0;
    while (i < word.size() && (word[i] == ' ' || word[i] == '\t')) ++i;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
    if (i >= word.size() || word[i] < '0' || word[i] > '9') return false;
    uint64_t magnitude = 0;
    bool huge = false;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        // Stops adding before magnitude * 10 + 9 could pass INT64_MAX, so the negation below can't
        // overflow either.
        if (magnitude > (uint64_t(INT64_MAX) - 9) / 10) huge = true;
        if (!huge) magnitude = magnitude * 10 + uint64_t(word[i] - '0');
    }
    if (huge) value = negative ? INT64_MIN : INT64_MAX;
    else value = negative ? -int64_t(magnitude) : int64_t(magnitude);
    return true;
}

bool scan_real(std::string_view word, double& value) {
    size_t i = 0;
    while (i < word.size() && (word[i] == ' ' || word[i] == '\t')) ++i;
    if (i < word.size() && word[i] == '+') ++i;
    const char* first = word.data() + i;
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Out of range still names a number; the caller's range check refuses it.
    if (error == std::errc::result_out_of_range) {
        value = (first < last && *first == '-') ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    return error == std::errc() && end != first;
}

std::string format_real(double value, int width) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    std::string out = error == std::errc() ? std::string(text, end) : std::string("0.00");
    // Pads on the left only: 3.14159 at width 6 gives two spaces and 3.14, and longer text is kept
    // whole.
    if (int(out.size()) < width) out.insert(0, size_t(width - int(out.size())), ' ');
    return out;
}
