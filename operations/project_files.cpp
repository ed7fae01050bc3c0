#include "operations/project_files.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "areas/text_file.h"
#include "core/file_dialog.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/text.h"
#include "display/image_list.h"
#include "display/state.h"
#include "display/views.h"
#include "effects/asterize.h"
#include "effects/refraction_profiles.h"
#include "effects/state.h"
#include "formats/image_load.h"
#include "operations/catalogue.h"
#include "operations/controls_window.h"
#include "operations/state.h"
#include "operations/trends.h"
#include "platform/invariant.h"
#include "platform/window.h"

namespace {

constexpr int16_t kMessageCannotOpen = 71;
constexpr int16_t kMessageWrongKind = 42;

constexpr const char* kSettingsHeader = "ZTOPSET Kestrane:Zolt File";
constexpr const char* kProjectHeader = "ZTPROJECT Kestrane:Zolt File";

// Lines are cut here and the rest of a longer line skipped, so an image line holds any path.
constexpr size_t kLineChars = 8192;
// A trend line may hold more frames than the total (it is resampled), but never more than the
// Sequence Controls can set or the total itself: beyond that it is broken, and refused whole.
constexpr int32_t kMaxTrendLineFrames = 65535;

struct TrendKey {
    const char* key;     // written after "Trend[" and "NoTrend["
    const char* prefix;  // what the reader compares, without regard to case
};

enum class Profiles : uint8_t { none, asterize, annular, refraction };

// One operation's block: the keys belong, in order, to the settings the catalogue marks stored.
struct BlockFormat {
    int16_t id;
    const char* heading;
    const char* keyword;  // the reader compares its first three letters
    Profiles profiles;
    std::span<const TrendKey> keys;
};

constexpr TrendKey kAsterizeKeys[] = {{"Red", "Re"}, {"Green", "G"}, {"Blue", "B"},  {"Sat", "S"},
                                      {"Wid", "W"},  {"Rot", "Ro"},  {"Arms", "Ar"}, {"Cen", "Ce"},
                                      {"Add", "Ad"}, {"Taper", "Ta"}};
constexpr TrendKey kAnnularKeys[] = {{"Red", "R"}, {"Green", "G"}, {"Blue", "B"}, {"Sat", "S"}, {"Add", "A"}};
constexpr TrendKey kRefractionKeys[] = {{"Rot", "R"}};
constexpr TrendKey kShineKeys[] = {{"XLen", "XLe"}, {"YLen", "Yle"}, {"Amnt", "A"}, {"Thr", "T"}};
constexpr TrendKey kBlurKeys[] = {{"Len", "Le"}, {"Dir", "Di"}, {"Amt", "Am"}};
constexpr TrendKey kExplodeKeys[] = {{"Len", "Le"}, {"Amt", "Am"}};
constexpr TrendKey kDistortionKeys[] = {{"Dist", "Dist"}};
constexpr TrendKey kRadialKeys[] = {{"Di", "D"}, {"Fr", "F"}, {"Ha", "H"}, {"Ra", "R"}, {"Ph", "P"}, {"Sh", "S"}};
constexpr TrendKey kPerspectiveKeys[] = {{"xr", "xr"}, {"yr", "yr"}, {"zr", "zr"}, {"xp", "xp"},
                                         {"yp", "yp"}, {"zp", "zp"}, {"xz", "xz"}, {"yz", "yz"}};
constexpr TrendKey kRotateKeys[] = {{"Rot", "rot"}, {"InP", "InP"}};
constexpr TrendKey kNetKeys[] = {{"Red", "R"}, {"Green", "G"}, {"Blue", "B"}, {"Xnet", "xn"},
                                 {"Ynet", "yn"}, {"XM", "xm"},   {"YM", "ym"},  {"Wid", "Wi"}};
constexpr TrendKey kTileKeys[] = {{"Red", "R"}, {"Green", "G"}, {"Blue", "B"},   {"Xtil", "xt"}, {"Ytil", "yt"},
                                  {"XM", "xm"}, {"YM", "ym"},   {"Cha", "Ch"}, {"Wid", "Wi"}};
constexpr TrendKey kPixelKeys[] = {{"Red", "R"},       {"Green", "G"},    {"Blue", "B"},
                                   {"Xpix", "Xpix"}, {"Ypix", "Ypix"}, {"Wid", "Wi"}};
constexpr TrendKey kCellKeys[] = {{"Red", "R"},   {"Green", "G"},     {"Blue", "B"},      {"Dis", "Di"},
                                  {"Tra", "Tra"}, {"Xcel", "Xcel"}, {"Ycel", "Ycel"}, {"Fad", "Fa"}};
constexpr TrendKey kLinedKeys[] = {{"Rl", "Rl"}, {"Gl", "Gl"}, {"Bl", "Bl"}, {"Ba", "Ba"},
                                   {"Yl", "Yl"}, {"Rb", "Rb"}, {"Gb", "Gb"}, {"Bb", "Bb"}};
constexpr TrendKey kReliefKeys[] = {{"Mul", "Mu"}};
constexpr TrendKey kDitherKeys[] = {{"Xd", "Xd"}, {"Yd", "Yd"}, {"Am", "Am"}, {"BW", "BW"}, {"FR", "FR"}};
constexpr TrendKey kGeoKeys[] = {{"Sea", "Sea"}, {"Sh", "Sh"}};
constexpr TrendKey kDerivativeKeys[] = {{"Mult", "Mu"}, {"Mid", "Mid"}, {"Mix", "Mix"}};
constexpr TrendKey kVarianceKeys[] = {{"Wid", "Wi"}, {"Mul", "Mu"}, {"Mix", "Mi"}};
constexpr TrendKey kAbsKeys[] = {{"Abs", "Ab"}};
constexpr TrendKey kClipKeys[] = {{"To", "To"}};
constexpr TrendKey kMergeKeys[] = {{"W", "W"}};
constexpr TrendKey kPlaceKeys[] = {{"P", "P"}};
constexpr TrendKey kSizeKeys[] = {{"X", "X"}, {"Y", "Y"}};
constexpr TrendKey kClipAlphaKeys[] = {{"To", "T"}};
constexpr TrendKey kColorKeys[] = {{"Red", "R"}, {"Green", "G"}, {"Blue", "B"}};
constexpr TrendKey kColorizeKeys[] = {{"H", "H"}, {"S", "S"}, {"L", "L"}, {"T", "T"}};
constexpr TrendKey kBrightKeys[] = {{"Br", "B"}};
constexpr TrendKey kContrastKeys[] = {{"Co", "C"}};
constexpr TrendKey kGammaKeys[] = {{"Ga", "G"}};
constexpr TrendKey kBalanceKeys[] = {{"R", "R"}, {"G", "G"}, {"B", "B"}, {"Dy", "D"}};
constexpr TrendKey kHistogramKeys[] = {{"L", "L"}, {"C", "C"}, {"G", "G"}};
constexpr TrendKey kSampleKeys[] = {{"Rs", "Rs"}, {"Gs", "Gs"}, {"Bs", "Bs"}, {"Rk", "Rk"},
                                    {"Gk", "Gk"}, {"Bk", "Bk"}, {"K", "K"},   {"E", "E"}};
constexpr TrendKey kAlphaKeys[] = {{"Ex", "Ex"}, {"So", "So"}};

using P = Profiles;

// The one table both the writer and the reader go by.
constexpr BlockFormat kBlocks[] = {
    {3111, "ASTERIZE:", "AST", P::asterize, kAsterizeKeys},
    {3112, "ANNULAR:", "ANN", P::annular, kAnnularKeys},
    {3113, "REFRACT:", "REF", P::refraction, kRefractionKeys},
    {3114, "SHINE:", "Shi", P::none, kShineKeys},
    {3121, "MOT:", "Mot", P::none, kBlurKeys},
    {3122, "SPIRAL:", "Spi", P::none, kBlurKeys},
    {3123, "EXPLODE:", "Exp", P::none, kExplodeKeys},
    {3131, "DOME:", "Dom", P::none, kDistortionKeys},
    {3132, "CAR:", "Car", P::none, kDistortionKeys},
    {3133, "RADIAL:", "Radial", P::none, kRadialKeys},
    {3134, "PERS:", "Pers", P::none, kPerspectiveKeys},
    {3135, "ROTATE:", "Rotate", P::none, kRotateKeys},
    {3141, "NET:", "Net", P::none, kNetKeys},
    {3142, "TILE:", "Til", P::none, kTileKeys},
    {3143, "PIXEL:", "Pix", P::none, kPixelKeys},
    {3144, "Cell", "Cell", P::none, kCellKeys},
    {3145, "LINED:", "Lined", P::none, kLinedKeys},
    {3151, "RELIEF:", "Relief", P::none, kReliefKeys},
    {3152, "DITHER:", "Dither", P::none, kDitherKeys},
    {3153, "GEO:", "Geo", P::none, kGeoKeys},
    {3181, "DER:", "Der", P::none, kDerivativeKeys},
    {3182, "VAR:", "Var", P::none, kVarianceKeys},
    {3183, "ADD:", "Add", P::none, kAbsKeys},
    {3184, "SUB:", "Sub", P::none, kAbsKeys},
    {3161, "CLIP:", "Cli", P::none, kClipKeys},
    {3162, "MERGE:", "Mer", P::none, kMergeKeys},
    {3165, "PLACE:", "Place", P::none, kPlaceKeys},
    {3163, "ENLARGE:", "Enl", P::none, kSizeKeys},
    {3164, "REDUCE:", "Red", P::none, kSizeKeys},
    {3166, "ACLIP:", "ACli", P::none, kClipAlphaKeys},
    {3176, "Color:", "Col", P::none, kColorKeys},
    {3178, "Coz:", "Coz", P::none, kColorizeKeys},
    {3172, "Bright:", "Bright", P::none, kBrightKeys},
    {3171, "Contrast:", "Con", P::none, kContrastKeys},
    {3173, "Gamma:", "Gamma", P::none, kGammaKeys},
    {3174, "Balance:", "Bal", P::none, kBalanceKeys},
    {3175, "Hist:", "His", P::none, kHistogramKeys},
    {3177, "Sample:", "Sam", P::none, kSampleKeys},
    {3179, "Alpha:", "Alp", P::none, kAlphaKeys},
};

// The Refraction curves' keys, in the order of effects.refractionCurves.
constexpr std::array<const char*, kRefractionCurveCount> kRefractionProfileKeys = {
    "CcH", "CcS", "CcL", "CpH", "CpS", "CpL", "RcH", "RcS", "RcL", "RpH", "RpS", "RpL"};

const BlockFormat* block_format(int32_t id) {
    for (const BlockFormat& b : kBlocks)
        if (b.id == id) return &b;
    return nullptr;
}

// The settings a block holds, in file order.
std::vector<int32_t*> stored_settings(const Operation& op) {
    std::vector<int32_t*> settings;
    for (const SettingRow& row : op.settings)
        if (row.stored) {
            ZOLT_INVARIANT(row.value != nullptr);
            settings.push_back(row.value);
        }
    return settings;
}

int32_t saturated32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// ---- Writing ------------------------------------------------------------------------------------

// Lets the writers (trend_write among them) print to a stream, then writes the text as lines with
// CR LF ends beside the file and renames it over the old one: false when that failed.
bool write_collected(const std::string& path, const std::function<void(std::FILE*)>& body) {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (!stream) return false;
    body(stream);
    std::fclose(stream);
    std::vector<std::string> lines;
    const std::string_view text(buffer, size);
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    std::free(buffer);
    return !path.empty() && write_text_file(path, lines);
}

// A profile's line and its values, 20 to a line.
int16_t write_profile_block(std::FILE* file, const char* key, int32_t first, int32_t last, int32_t minimum,
                            int32_t maximum, const int16_t* curve) {
    if (!curve) return 0;
    std::fprintf(file, "%s %ld %ld %ld %ld\n", key, long(first), long(last), long(minimum), long(maximum));
    first = std::clamp(first, 0, kProfileCurveLength - 1);
    last = std::clamp(last, first, kProfileCurveLength - 1);
    for (int32_t i = first, k = 1; i <= last; ++i, ++k) {
        std::fprintf(file, " %d", int(curve[i]));
        if (k % 20 == 0) std::fputc('\n', file);
    }
    std::fputc('\n', file);
    return 0;
}

// A path as the reader takes it back: quoted when it is not one plain word.
std::string path_word(const std::string& path) {
    std::string word;
    get_line_word(word, path, 1);
    return word == path ? path : "\"" + path + "\"";
}

void write_image_lines(std::FILE* file) {
    for (int32_t i = 0; i < core.imageCount && i < int32_t(core.theimgs.size()); ++i) {
        const Image* image = core.theimgs[size_t(i)];
        // A line end inside a path would start a line of its own.
        if (!image || image->path.empty() || image->path.find_first_of("\r\n") != std::string::npos) continue;
        const char* mark = image == core.targetImage ? "TARGET" : image == core.sourceImage ? "SOURCE" : "IMAGE";
        std::fprintf(file, "%s: %s\n", mark, path_word(image->path).c_str());
    }
}

// ---- Reading ------------------------------------------------------------------------------------

// The next line without its line end; false at the end of the file.
bool next_line(std::FILE* file, std::string& line) {
    line.clear();
    int c = std::fgetc(file);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(file))
        if (line.size() < kLineChars) line.push_back(char(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool word_char(unsigned char c) {
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    if ((c >= '0' && c <= '9') || c >= 0x80) return true;
    switch (c) {
        case '-': case '.': case '/': case ':': case '<': case '>': case '\\': case '_':
            return true;
        default:
            return false;
    }
}

// Calls f with each word of the line in turn, split as get_line_word splits, in one pass (value
// lines are read a word at a time); stops when f answers false.
template <class F>
void for_each_word(std::string_view line, F f) {
    line = line.substr(0, line.find('\0'));
    size_t i = 0;
    while (i < line.size()) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        size_t start = 0, end = 0;
        if (c == '"') {
            start = i + 1;
            end = std::min(line.find('"', start), line.size());
        } else if (word_char(c)) {
            start = end = i;
            while (end < line.size() && word_char(static_cast<unsigned char>(line[end]))) ++end;
        } else {
            ++i;
            continue;
        }
        i = end < line.size() ? end + 1 : end;
        if (!f(line.substr(start, end - start))) return;
    }
}

// Word n of the line read as a number into the setting; a missing or non-numeric word leaves it.
void read_token_long(std::string_view line, int16_t n, int32_t* setting) {
    std::string word;
    int64_t value = 0;
    if (get_line_word(word, line, n) > 0 && scan_integer(word, value)) *setting = saturated32(value);
}

// Reads the lines that follow word by word into out[0 .. count-1], until all are filled, maxLines
// lines were read or the file ends. A word that is no number takes its place and leaves it.
// Values keep their low 16 bits: curves and trends hold 16-bit values.
void read_value_lines(std::FILE* file, int16_t* out, int32_t count, int32_t maxLines) {
    std::string line;
    int32_t filled = 0;
    for (int32_t lines = 0; filled < count && lines < maxLines; ++lines) {
        if (!next_line(file, line)) return;
        for_each_word(line, [&](std::string_view word) {
            int64_t value = 0;
            if (scan_integer(word, value)) out[filled] = int16_t(uint16_t(uint64_t(value)));
            return ++filled < count;
        });
    }
}

// A profile line's values into the curve from index 0; the first index and the range are not
// applied. Nothing, not even a value line, is read for a curve that does not exist.
int16_t read_profile_block(std::FILE* file, std::string_view line, int16_t* curve) {
    if (!curve) return 0;
    int32_t last = kProfileCurveLength - 1;
    read_token_long(line, 3, &last);
    // The curve has 201 entries whatever the line says.
    last = std::clamp(last, 0, kProfileCurveLength - 1);
    read_value_lines(file, curve, last + 1, (last + 1) / 20 + 1);
    return 0;
}

// A trend line's values into the setting's trend, resampled to the frames it holds: 0, or 1 when
// the line was refused (a frame count no sequence has) or memory ran out; its value lines are then
// read as ordinary lines, which match nothing.
int16_t read_trend_values(std::FILE* file, std::string_view line, int32_t* setting) {
    const int32_t total = hooks.totalFrames();
    int32_t n = total, minimum = 0, maximum = 100, switchFlag = 0;
    read_token_long(line, 3, &n);
    read_token_long(line, 4, &minimum);
    read_token_long(line, 5, &maximum);
    read_token_long(line, 6, &switchFlag);
    if (n < 1) n = total;
    if (n < 1 || n > std::max(total, kMaxTrendLineFrames)) return 1;
    Trend* trend = trend_create(setting, nullptr, minimum, maximum, int16_t(switchFlag));
    if (!trend) return 1;
    auto* buffer = static_cast<int16_t*>(mem_alloc(int64_t(n) * 2, "array"));
    if (!buffer) return 1;
    std::fill_n(buffer, n, int16_t(0));
    read_value_lines(file, buffer, n, int32_t((int64_t(n) + 1) / 20 + 1));
    // Filled to the frames the trend holds, which is the frame total once it has been carried over.
    trend_resample(buffer, n, trend->values, trend->frames);
    mem_free(buffer);
    if (trend->window) {
        plat::invalidate_rect(trend->window, nullptr, true);
        plat::update_window(trend->window);
    }
    return 0;
}

// "NoTrend[" and the prefix ends the setting's trend; "Trend[" and the prefix gives it one.
void read_trend_line(std::FILE* file, std::string_view line, const char* prefix, int32_t* setting) {
    const std::string none = std::string("NoTrend[") + prefix;
    if (compare_nocase_n(line, none, int32_t(none.size())) == 0) {
        trend_delete(setting);
        return;
    }
    const std::string some = std::string("Trend[") + prefix;
    if (compare_nocase_n(line, some, int32_t(some.size())) == 0) read_trend_values(file, line, setting);
}

// The line offered as a trend line for each setting of the block being read.
void read_block_trends(std::FILE* file, std::string_view line, int16_t settingsBlockOp) {
    const BlockFormat* format = block_format(settingsBlockOp);
    const Operation* op = find_operation(settingsBlockOp);
    if (!format || !op) return;
    const std::vector<int32_t*> settings = stored_settings(*op);
    const size_t count = std::min(settings.size(), format->keys.size());
    for (size_t i = 0; i < count; ++i) read_trend_line(file, line, format->keys[i].prefix, settings[i]);
}

bool begins(std::string_view line, const char* word, int32_t n) { return compare_nocase_n(line, word, n) == 0; }

// The path of an image line: everything after its first word, outer quotes taken off, so blanks
// in a path survive (a quoted path is also what a word-by-word reader takes).
std::string image_line_path(std::string_view line) {
    size_t at = line.find_first_of(" \t");
    if (at == std::string_view::npos) return {};
    at = line.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) return {};
    std::string path(line.substr(at));
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') return path.substr(1, path.size() - 2);
    path.erase(path.find_last_not_of(" \t") + 1);
    return path;
}

enum class Mark : uint8_t { none, source, target };

void read_image_line(std::string_view line, Mark mark) {
    const std::string path = image_line_path(line);
    if (path.empty()) return;
    Image* image = load_image_file(nullptr, path.c_str());
    if (!image) return;
    if (image_list_add_and_show(image) != 0) {
        free_image(image);
        return;
    }
    if (mark == Mark::source) core.sourceImage = image;
    if (mark == Mark::target) {
        core.targetImage = image;
        if (const int32_t v = view_of_image(image); v >= 0) operations.sequenceTargetView = v;
    }
}

// A profile line of any operation: true when the line was one.
bool read_profile_line(std::FILE* file, std::string_view line) {
    if (begins(line, "Arm", 3)) {
        asterize_profile_alloc();
        read_profile_block(file, line, effects.aprof);
        return true;
    }
    if (begins(line, "Shape", 3)) {
        annular_profile_alloc();
        read_profile_block(file, line, effects.nprof);
        return true;
    }
    for (size_t c = 0; c < kRefractionProfileKeys.size(); ++c)
        if (begins(line, kRefractionProfileKeys[c], 3)) {
            read_profile_block(file, line, effects.refractionCurves[c]);
            return true;
        }
    return false;
}

// A heading line: its values into the operation's settings; the block it starts.
bool read_heading_line(std::string_view line, int16_t& settingsBlockOp) {
    for (const BlockFormat& b : kBlocks) {
        if (!begins(line, b.keyword, 3)) continue;
        const Operation* op = find_operation(b.id);
        if (!op) return true;
        settingsBlockOp = b.id;
        const std::vector<int32_t*> settings = stored_settings(*op);
        for (size_t i = 0; i < settings.size(); ++i) read_token_long(line, int16_t(i + 2), settings[i]);
        return true;
    }
    return false;
}

void read_lines(std::FILE* file) {
    int16_t settingsBlockOp = 0;
    std::string line;
    while (next_line(file, line)) {
        if (begins(line, "SOURCE", 6))
            read_image_line(line, Mark::source);
        else if (begins(line, "TARGET", 6))
            read_image_line(line, Mark::target);
        else if (begins(line, "IMAGE", 5))
            read_image_line(line, Mark::none);
        else if (!read_heading_line(line, settingsBlockOp) && !read_profile_line(file, line))
            read_block_trends(file, line, settingsBlockOp);
    }
}

// ---- Dialogs ------------------------------------------------------------------------------------

// The file dialog on a stored path, which becomes the chosen one on OK: 0 OK, 1 cancelled.
int16_t choose_file(std::string& stored, const char* title, const char* filter) {
    std::string directory, name, extension, path;
    split_path(directory, name, extension, stored);
    if (stored.size() <= 4) {
        name.clear();
        extension.clear();
    }
    const int16_t cancelled = run_file_dialog(path, directory, name, extension, title, filter, 0);
    plat::update_window(core.mainWindow);
    if (cancelled) return 1;
    stored = path;
    return 0;
}

constexpr const char* kSettingsSaveFilter = "Settings Files (*.ZTS)|*.ZTS|All Images (*.*)|*.*";
constexpr const char* kSettingsLoadFilter = "Op. Settings (*.ZTS)|*.ZTS|All Images (*.*)|*.*";
constexpr const char* kProjectFilter = "Projects (*.ZTP)|*.ZTP|All Images (*.*)|*.*";

}  // namespace

int16_t write_op_block(int16_t id, std::FILE* file) {
    const BlockFormat* format = block_format(id);
    const Operation* op = find_operation(id);
    if (!format || !op) return 0;
    const std::vector<int32_t*> settings = stored_settings(*op);
    ZOLT_INVARIANT(settings.size() == format->keys.size());
    std::fputs(format->heading, file);
    for (const int32_t* s : settings) std::fprintf(file, " %ld", long(*s));
    std::fputc('\n', file);
    size_t firstTrend = 0;
    switch (format->profiles) {
        case Profiles::asterize:
            asterize_profile_alloc();
            write_profile_block(file, "Arm", 0, 200, 0, 255, effects.aprof);
            break;
        case Profiles::annular:
            annular_profile_alloc();
            write_profile_block(file, "Shape", 0, 200, 0, 255, effects.nprof);
            break;
        case Profiles::refraction:
            // Refraction's one trend line comes before its curves.
            if (!settings.empty()) trend_write(file, settings[0], format->keys[0].key);
            firstTrend = 1;
            for (size_t c = 0; c < kRefractionProfileKeys.size(); ++c)
                write_profile_block(file, kRefractionProfileKeys[c], 0, 200, refractionCurveInfo[c].minimum,
                                    refractionCurveInfo[c].maximum, effects.refractionCurves[c]);
            break;
        case Profiles::none:
            break;
    }
    for (size_t i = firstTrend; i < settings.size() && i < format->keys.size(); ++i)
        trend_write(file, settings[i], format->keys[i].key);
    return 0;
}

int16_t write_op_settings_file() {
    const bool written = write_collected(core.opfl, [](std::FILE* file) {
        std::fprintf(file, "%s\n\n", kSettingsHeader);
        write_op_block(core.currentOp, file);
    });
    if (written) return 0;
    message_box(kMessageCannotOpen);
    return 1;
}

int16_t write_project_file() {
    if (!core.targetImage && core.imageCount > 0 && !core.theimgs.empty()) {
        const int32_t v = operations.sequenceTargetView;
        Image* shown = v >= 0 && v < display.viewCount && v < int32_t(display.viewimgs.size())
                           ? display.viewimgs[size_t(v)]
                           : nullptr;
        core.targetImage = shown ? shown : core.theimgs[0];
    }
    const std::span<const Operation> order = operation_catalogue();
    progress_begin("Saving Project", int32_t(order.size()), 1);
    const bool written = write_collected(core.prfl, [&](std::FILE* file) {
        std::fprintf(file, "%s\n\n", kProjectHeader);
        write_image_lines(file);
        for (size_t k = 0; k < order.size(); ++k) {
            write_op_block(order[k].id, file);
            progress_update(int32_t(k + 1));
        }
    });
    progress_end();
    if (written) return 0;
    message_box(kMessageCannotOpen);
    return 1;
}

int16_t read_settings_file(const char* path) {
    std::FILE* file = path ? open_text_file(path) : nullptr;
    if (!file) {
        message_box(kMessageCannotOpen);
        return 1;
    }
    std::string first;
    if (!next_line(file, first) || (!begins(first, "ZTOPSET", 7) && !begins(first, "ZTPROJ", 6))) {
        std::fclose(file);
        message_box(kMessageWrongKind);
        return 1;
    }
    read_lines(file);
    std::fclose(file);
    refresh_operation_controls();
    return 0;
}

int16_t load_project_dialog() {
    if (choose_file(core.prfl, "Load Project", kProjectFilter)) return 1;
    read_settings_file(core.prfl.c_str());
    return 0;
}

int16_t save_project_dialog() {
    if (choose_file(core.prfl, "Save Project As...", kProjectFilter)) return 1;
    if (write_project_file() == 0) operations.projectModified = 0;
    return 0;
}

int16_t load_op_settings_dialog() {
    if (choose_file(core.opfl, "Load Op. Settings", kSettingsLoadFilter)) return 1;
    read_settings_file(core.opfl.c_str());
    return 0;
}

int16_t save_op_settings_dialog() {
    if (choose_file(core.opfl, "Save Op. Settings", kSettingsSaveFilter)) return 1;
    write_op_settings_file();
    return 0;
}

int16_t close_project_cmd() {
    // Cancelling the save does not stop the closing.
    if (operations.projectModified) save_project_dialog();
    if (core.imageCount > 0 && image_list_close_all() != 0) return 1;
    trends_free_all();
    return 0;
}
