/*
 * Saves the current area selection as a text file of keyword lines and reads such a file back.
 * Saving builds the lines from the shared areas state, with only the shape values that belong to
 * the stored tool. Loading takes two steps: area_file_parse collects optional values and may
 * refuse the file, and only then does area_file_commit copy them into areas, so a refused file
 * leaves the selection as it was. Both directions use the path in core.arfl, which the two menu
 * commands fill from a file dialog.
 */
#include "areas/area_files.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "areas/area_tools.h"
#include "areas/mask.h"
#include "areas/point_list.h"
#include "areas/state.h"
#include "areas/text_file.h"
#include "core/file_dialog.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/window.h"

namespace {

// Shared by writer and reader: text_lines splits long text to this length, and area_file_parse
// reads lines with the same limit.
constexpr size_t kLineChars = 197;
// Message numbers that also serve as the return values of area_file_read and area_file_write.
constexpr int16_t kCannotOpen = 71, kWrongType = 42;
// The reader checks only that the first line begins with AREASEL, in any case.
constexpr const char* kHeader = "AREASELECT Kestrane:Zolt File";
constexpr const char* kFilter = "Area Files (*.ASF)|*.ASF|All Images (*.*)|*.*";
// Coordinates and sizes beyond this are refused: no image has them, and every scaling of them
// stays within 64 bits.
constexpr int64_t kCoordinateLimit = int64_t(1) << 24;
constexpr size_t kPointLimit = size_t(1) << 22;
constexpr double kRealLimit = 1e6;
constexpr size_t kTextChars = 4095;  // textin's 4096 bytes less the terminating zero

// Ties a tool to its word: the reader compares the prefix, the writer puts out the full form. The
// code must equal the entry's place counted from 1, because area_file_lines looks up kModes[mode -
// 1]. Prefixes need to be long enough to differ, as POLYG and POLYA do.
struct ModeWord {
    const char* prefix;
    const char* written;
    int16_t code;
};
// Tested in this order by their beginnings.
constexpr ModeWord kModes[] = {
    {"FREE", "FREEHAND", 1}, {"POLYG", "POLYGON", 2}, {"ISH", "ISHAPE", 3},   {"RECT", "RECT", 4},
    {"ROUN", "ROUNDRECT", 5}, {"ELLI", "ELLIPSE", 6},  {"POLYA", "POLYARC", 7}, {"SPLI", "SPLINE", 8},
    {"NUM", "NUMRECT", 9},    {"FLOO", "FLOOD", 10},   {"KEY", "KEY", 11},       {"ENT", "ENTIRE", 12},
    {"FONT", "FONT", 13},     {"REDO", "REDO", 14},
};

bool begins(std::string_view line, const char* keyword) {
    return compare_nocase_n(line, keyword, int32_t(std::strlen(keyword))) == 0;
}

// Reads the words of one line; the first value out of its range condemns the file.
class Words {
public:
    // Keeps a reference and no copy, so the line must outlive this object and stay unchanged
    // meanwhile.
    explicit Words(const std::string& line) : line_(line) {}
    bool bad() const { return bad_; }
    // Word n as an integer within low..high; absent when the word is missing or holds no number.
    std::optional<int64_t> integer(int16_t n, int64_t low, int64_t high) {
        std::string word;
        int64_t v = 0;
        if (!get_line_word(word, line_, n) || !scan_integer(word, v)) return std::nullopt;
        // The value is still handed back; bad_ makes area_file_parse refuse the file once the line
        // is done.
        if (v < low || v > high) bad_ = true;
        return v;
    }
    template <class T>
    void set(std::optional<T>& target, int16_t n, int64_t low, int64_t high) {
        // A missing word leaves the target as it was. The narrowing to T can spoil an out-of-range
        // value, but that value is not committed, because the file is refused.
        if (const auto v = integer(n, low, high)) target = T(*v);
    }
    void set_real(std::optional<float>& target, int16_t n) {
        std::string word;
        double v = 0;
        if (!get_line_word(word, line_, n) || !scan_real(word, v)) return;
        // The finite test is needed on its own: a NaN compares false with any limit and would pass
        // the second test.
        if (!std::isfinite(v) || std::fabs(v) > kRealLimit) bad_ = true;
        target = float(v);
    }
    std::string word(int16_t n) {
        std::string out;
        get_line_word(out, line_, n);
        return out;
    }

private:
    const std::string& line_;
    bool bad_ = false;
};

bool add_point(Words& w, std::vector<AreaFileValues::Point>& list, bool& has) {
    // Records that the file has such a list, which makes area_file_commit replace the old one.
    has = true;
    if (list.size() >= kPointLimit) return false;
    // Words count from 1 and the keyword is word 1, so x, y and pen are words 2 to 4. A missing
    // one becomes 0 and does not refuse the file.
    AreaFileValues::Point p{int32_t(w.integer(2, -kCoordinateLimit, kCoordinateLimit).value_or(0)),
                            int32_t(w.integer(3, -kCoordinateLimit, kCoordinateLimit).value_or(0)),
                            uint8_t(w.integer(4, 0, 255).value_or(0))};
    list.push_back(p);
    return true;
}

std::string line_of(const char* format, auto... values) {
    // Longer results are cut at 127 characters; the formats used here hold a few numbers and stay
    // well below that.
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

void pos_rad_lines(std::vector<std::string>& lines) {
    // The casts to long match %ld whatever integer type the field has. The width of 4 is a
    // minimum, so larger numbers are written in full.
    lines.push_back(line_of("Pos: %4ld %4ld", long(areas.areaCenterX), long(areas.areaCenterY)));
    lines.push_back(line_of("Rad: %4ld %4ld", long(areas.areaRadiusX), long(areas.areaRadiusY)));
}
void point_lines(std::vector<std::string>& lines, const PointList& list, const char* format) {
    for (int32_t i = 0; i < list.count; ++i) lines.push_back(line_of(format, long(list.x[i]), long(list.y[i]), int(list.pen[i])));
}
void range_line(std::vector<std::string>& lines) {
    const auto& r = areas.keyRangeRgb;
    lines.push_back(line_of("Range: %3ld %3ld %3ld", long(r[0]), long(r[1]), long(r[2])));
}

// The typed text as the word of a "Text" line, a plain word as it is; any other text, or one too
// long for a line, in double quotes (a quote inside written twice), carried on in "More" lines
// so that no line is longer than the reader takes.
std::vector<std::string> text_lines() {
    const std::string text = areas.textin ? std::string(areas.textin) : std::string();
    const std::string keys[] = {"Text: ", "More: "};
    std::string first;
    get_line_word(first, text, 1);
    // Written plain only when the word rule gives back the entire text; with a space in it, for
    // instance, the first word is shorter and the quoted form is used.
    if (first == text && keys[0].size() + text.size() <= kLineChars) return {keys[0] + text};
    // What remains for text after the key and the two enclosing quotes: 197 - 6 - 2 = 189
    // characters.
    const size_t room = kLineChars - keys[0].size() - 2;
    std::vector<std::string> lines;
    std::string piece;
    auto close = [&] {
        // The first piece gets the Text key and each later one More, decided by whether a line
        // exists already.
        lines.push_back(keys[lines.empty() ? 0 : 1] + "\"" + piece + "\"");
        piece.clear();
    };
    for (char c : text) {
        const std::string quoted = c == '"' ? "\"\"" : std::string(1, c);
        // A doubled quote is measured and added as a unit, so it is never split between two lines,
        // where the reader would take its first half for the closing quote.
        if (piece.size() + quoted.size() > room) close();
        piece += quoted;
    }
    // Writes the last piece, which the loop leaves open.
    close();
    return lines;
}

// The word rule's own test of one character: it makes a word by itself.
bool word_char(char c) {
    std::string word;
    return c != '"' && get_line_word(word, std::string_view(&c, 1), 1) > 0;
}

// Word 2 of a "Text" or "More" line, which begins with its keyword: a quoted word runs to its
// closing quote, a doubled quote inside standing for one; any other word as the word rule gives.
std::string text_word(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && word_char(line[i])) ++i;
    ++i;  // the character that ends the keyword goes with it
    while (i < line.size() && line[i] != '"' && !word_char(line[i])) ++i;
    std::string word;
    // No opening quote after the keyword: the text is the plain second word, empty when there is
    // none.
    if (i >= line.size() || line[i] != '"') {
        get_line_word(word, line, 2);
        return word;
    }
    // Starts behind the opening quote. From \"a \"\"b\"\"\" the result is a \"b\": each pair gives
    // one quote and the single one at the end stops the loop. Without a closing quote the rest of
    // the line is taken.
    for (++i; i < line.size(); ++i) {
        if (line[i] == '"') {
            if (i + 1 >= line.size() || line[i + 1] != '"') break;
            ++i;
        }
        word.push_back(line[i]);
    }
    return word;
}

int16_t file_command(bool save) {
    std::string& remembered = core.arfl;
    // Four characters or fewer can hold no more than an extension such as .ASF, so the dialog then
    // starts without a remembered file.
    if (remembered.size() <= 4) remembered.clear();
    std::string directory, name, extension, path;
    split_path(directory, name, extension, remembered);
    const int16_t cancelled = run_file_dialog(path, directory, name, extension,
                                              save ? "Save Area Selection" : "Load Area Selection", kFilter, 0);
    // Repaints the main window where the dialog stood before the file work begins.
    plat::update_window(core.mainWindow);
    if (cancelled) return 1;
    // A reference to core.arfl, so this assignment is what tells the read or write below which
    // file to use. Their failures show their own message and do not change the answer here; 1
    // means only that the user cancelled.
    remembered = path;
    if (save)
        area_file_write();
    else
        area_file_read();
    return 0;
}

}  // namespace

std::vector<std::string> area_file_lines() {
    std::vector<std::string> lines{kHeader, ""};
    lines.push_back(line_of("TranLevel: %4ld", long(areas.TranLevel)));
    lines.push_back(line_of("TranEdge:  %4ld", long(areas.TranEdge)));
    lines.push_back(line_of("TranGrow:  %4ld", long(areas.TranGrow)));
    lines.emplace_back();
    const int16_t mode = areas.storedAreaMode;
    // With no valid tool stored the file ends after the Tran values. The test also keeps the
    // kModes index below within the table.
    if (!is_area_tool(mode)) return lines;
    lines.push_back(std::string("Mode: ") + kModes[mode - 1].written);
    lines.push_back(line_of("Size: %4ld %4ld", long(areas.storedAreaWidth), long(areas.storedAreaHeight)));
    switch (mode) {
        case kToolFreehand:
        case kToolPolygon:
        case kToolIShape:
            point_lines(lines, areas.outline, "P: %4ld %4ld %4d");
            break;
        case kToolRectangle:
        // These three tools share one form, a centre and two radii; the round rectangle adds its
        // roundness.
        case kToolEllipse:
        case kToolNumRect:
            pos_rad_lines(lines);
            break;
        case kToolRoundRect:
            pos_rad_lines(lines);
            lines.push_back(line_of("Roundness: %4d", int(areas.Roundness)));
            break;
        case kToolPolyArc:
        case kToolSpline:
            point_lines(lines, areas.spline, "S: %4ld %4ld %4d");
            break;
        case kToolFloodFill:
            lines.push_back(line_of("Pos: %4ld %4ld", long(areas.floodSeedX), long(areas.floodSeedY)));
            range_line(lines);
            break;
        case kToolColorKey: {
            const auto& c = areas.keyColor;
            lines.push_back(line_of("Color: %3d %3d %3d", int(c[0]), int(c[1]), int(c[2])));
            range_line(lines);
            break;
        }
        case kToolFont:
            for (std::string& line : text_lines()) lines.push_back(std::move(line));
            lines.push_back("Rot: " + format_real(areas.Rot, 8));
            lines.push_back("Mag: " + format_real(areas.Mag[0], 8) + " " + format_real(areas.Mag[1], 8));
            lines.push_back("Shear: " + format_real(areas.Shear, 8));
            break;
        default:
            break;
    }
    return lines;
}

// Fills out and answers an empty string, or the reason why the file is refused. Lines may come in
// any order after the first, and a line with an unknown keyword is skipped.
std::string area_file_parse(std::FILE* stream, AreaFileValues& out) {
    out = {};
    std::string line;
    if (!read_text_line(stream, line, kLineChars) || !begins(line, "AREASEL")) return "the first line is not AREASEL";
    const int64_t C = kCoordinateLimit;
    bool textGoesOn = false;  // a "More" line carries on the text of the line before
    while (read_text_line(stream, line, kLineChars)) {
        Words w(line);
        // Reads the flag and clears it in one step, so a More line counts only directly after a
        // Text or another accepted More line.
        const bool textBefore = std::exchange(textGoesOn, false);
        if (begins(line, "TranL")) {
            w.set(out.tranLevel, 2, 0, 255);
        } else if (begins(line, "TranE")) {
            w.set(out.tranEdge, 2, 0, 100);
        } else if (begins(line, "TranG")) {
            w.set(out.tranGrow, 2, 0, 100);
        } else if (begins(line, "Mode")) {
            const std::string word = w.word(2);
            // The first matching prefix wins. An unknown word leaves the mode absent, and the
            // commit then keeps the present tool.
            for (const ModeWord& m : kModes)
                if (!word.empty() && begins(word, m.prefix)) {
                    out.mode = m.code;
                    break;
                }
        } else if (begins(line, "Size")) {
            w.set(out.width, 2, 0, C);
            w.set(out.height, 3, 0, C);
        } else if (begins(line, "Pos")) {
            w.set(out.centreX, 2, -C, C);
            w.set(out.centreY, 3, -C, C);
        } else if (begins(line, "Rad")) {
            w.set(out.radiusX, 2, 0, C);
            w.set(out.radiusY, 3, 0, C);
        } else if (begins(line, "Round")) {
            w.set(out.roundness, 2, 0, 100);
        } else if (begins(line, "Rang")) {
            // Elements 0 to 2 come from words 2 to 4; each is optional by itself.
            for (int16_t i = 0; i < 3; ++i) w.set(out.range[size_t(i)], int16_t(i + 2), 0, 255);
        } else if (begins(line, "Col")) {
            for (int16_t i = 0; i < 3; ++i) w.set(out.color[size_t(i)], int16_t(i + 2), 0, 255);
        } else if (begins(line, "Text")) {
            std::string text = text_word(line);
            // Cut and not refused, so that the text with its zero fits the 4096 bytes of textin.
            if (text.size() > kTextChars) text.resize(kTextChars);
            out.text = text;
            textGoesOn = true;
        } else if (begins(line, "More")) {
            if (textBefore && out.text) {
                *out.text += text_word(line);
                // Cut after each addition, so the text cannot grow with the number of More lines.
                if (out.text->size() > kTextChars) out.text->resize(kTextChars);
                textGoesOn = true;
            }
        } else if (begins(line, "Rot")) {
            w.set_real(out.rot, 2);
        } else if (begins(line, "Mag")) {
            w.set_real(out.magX, 2);
            w.set_real(out.magY, 3);
        } else if (begins(line, "Shear")) {
            w.set_real(out.shear, 2);
        } else if (begins(line, "P")) {
            // A single letter also matches Pos, so this test has to stay behind that one.
            if (!add_point(w, out.outline, out.hasOutline)) return "too many points";
        } else if (begins(line, "S")) {
            // Must likewise come after Size and Shear, which begin with the same letter.
            if (!add_point(w, out.spline, out.hasSpline)) return "too many points";
        }
        // One check per line covers the values of all branches above.
        if (w.bad()) return "a value out of range: " + line;
    }
    return "";
}

// Copies the values the file held into areas; those it lacked keep their present setting. Expects
// values that area_file_parse accepted, since no range is tested again here.
void area_file_commit(const AreaFileValues& v) {
    auto take = [](auto& target, const auto& value) {
        if (value) target = *value;
    };
    take(areas.TranLevel, v.tranLevel);
    take(areas.TranEdge, v.tranEdge);
    take(areas.TranGrow, v.tranGrow);
    take(areas.storedAreaMode, v.mode);
    take(areas.storedAreaWidth, v.width);
    take(areas.storedAreaHeight, v.height);
    take(areas.areaCenterX, v.centreX);
    take(areas.areaCenterY, v.centreY);
    take(areas.areaRadiusX, v.radiusX);
    take(areas.areaRadiusY, v.radiusY);
    take(areas.Roundness, v.roundness);
    for (size_t i = 0; i < 3; ++i) {
        take(areas.keyRangeRgb[i], v.range[i]);
        take(areas.keyColor[i], v.color[i]);
    }
    if (v.text && areas.textin) {
        // The added 1 copies the terminating zero; with at most 4095 characters this fills the
        // buffer to its end and no further. fontTextLength is set along with it so the two agree.
        std::memcpy(areas.textin, v.text->c_str(), v.text->size() + 1);
        areas.fontTextLength = int32_t(v.text->size());
    }
    take(areas.Rot, v.rot);
    take(areas.Mag[0], v.magX);
    take(areas.Mag[1], v.magY);
    take(areas.Shear, v.shear);
    if (v.hasOutline) {
        // The list is emptied first, so the file's points replace the old outline and are not
        // appended to it.
        areas.outline.count = 0;
        for (const auto& p : v.outline) outline_add_point(p.x, p.y, p.pen);
    }
    if (v.hasSpline) {
        areas.spline.count = 0;
        for (const auto& p : v.spline) spline_add_point(p.x, p.y, p.pen);
    }
    // Set last, when all values are in place, to mark that a loaded selection waits to be applied.
    areas.areaSelectionPending = 1;
}

int16_t area_file_write() {
    if (!write_text_file(core.arfl, area_file_lines())) {
        message_box(kCannotOpen);
        return kCannotOpen;
    }
    return 0;
}

int16_t area_file_read() {
    std::FILE* in = open_text_file(core.arfl);
    if (!in) {
        message_box(kCannotOpen);
        return kCannotOpen;
    }
    AreaFileValues values;
    const std::string refused = area_file_parse(in, values);
    // Closed before the result is examined, so neither way out leaves the file open.
    std::fclose(in);
    if (!refused.empty()) {
        message_box(kWrongType);
        return kWrongType;
    }
    area_file_commit(values);
    return 0;
}

int16_t area_apply_loaded_selection(int32_t width, int32_t height, int32_t view) {
    return mask_apply_loaded_selection(width, height, view);
}

int16_t area_file_load_command() { return file_command(false); }
int16_t area_file_save_command() { return file_command(true); }
