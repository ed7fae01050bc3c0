#include "app/settings.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <climits>
#include <cstdio>

#include "areas/state.h"
#include "core/color.h"
#include "core/log.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/text.h"
#include "core/window_places.h"
#include "display/state.h"
#include "effects/state.h"
#include "film/state.h"
#include "formats/state.h"
#include "platform/metrics.h"
#include "platform/profile.h"

std::string settingsFilePath;

namespace {

constexpr const char* kFileName = "TOLVAR.ini";
constexpr const char* kSection = "Tolvar";
constexpr const char* kShapeSection = "IShapes";

// The largest number the program's own dialogs accept for a count or a size.
constexpr int32_t kDialogMax = 65535;

std::string filePath;  // the path of the load or save under way

int16_t to_short(int32_t value) { return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }


// --- Reading ---

std::string read_text(const char* section, const char* key, const char* def) {
    return plat::profile_get_string(section, key, def, filePath);
}

// A text key: a missing or empty value leaves the text as it was.
void read_path(const char* section, const char* key, std::string& target) {
    std::string value = read_text(section, key, "");
    if (!value.empty()) target = std::move(value);
}

// Scans numbers the way "%ld %ld ..." does: blanks, an optional sign, decimal digits, stopping at
// the first text that is no number. Values beyond 32 bits saturate. Answers how many were read.
int scan_numbers(const std::string& text, int32_t* out, int count) {
    size_t i = 0;
    int read = 0;
    while (read < count) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n' ||
                                   text[i] == '\v' || text[i] == '\f'))
            ++i;
        size_t j = i;
        bool negative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
        if (j >= text.size() || text[j] < '0' || text[j] > '9') break;
        int64_t value = 0;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j)
            value = std::min<int64_t>(value * 10 + (text[j] - '0'), int64_t(INT32_MAX) + 1);
        if (negative) value = -value;
        out[read++] = int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
        i = j;
    }
    return read;
}

// Reads a key of count numbers; numbers missing from the text leave their places unchanged.
// Answers how many were read.
template <typename T, size_t N>
int read_numbers(const char* key, const char* def, const std::array<T*, N>& targets) {
    int32_t values[N];
    const int read = scan_numbers(read_text(kSection, key, def), values, int(N));
    for (int k = 0; k < read; ++k) {
        if constexpr (sizeof(T) == sizeof(int16_t))
            *targets[size_t(k)] = to_short(values[k]);
        else
            *targets[size_t(k)] = values[k];
    }
    return read;
}

template <typename T>
int read_number(const char* key, const char* def, T& target) {
    return read_numbers(key, def, std::array<T*, 1>{&target});
}

int read_place(const char* key, const char* def, WindowPlace& place) {
    return read_numbers(key, def, std::array<int32_t*, 4>{&place.x, &place.y, &place.width, &place.height});
}

// x and y outside the main window's size come back to 8, 8.
void keep_corner_inside(int32_t& x, int32_t& y) {
    if (x < 0) x = 8;
    if (y < 0) y = 8;
    if (x >= posMain.width) x = 8;
    if (y >= posMain.height) y = 8;
}

// A window inside the main window: its corner as above, a size as large as the main window's
// becomes about half of it. A size below one pixel is no size: the key's default takes its place.
void read_child_place(const char* key, const char* def, WindowPlace& place) {
    read_place(key, def, place);
    int32_t fallback[4] = {};
    scan_numbers(def, fallback, 4);
    if (place.width < 1) place.width = fallback[2];
    if (place.height < 1) place.height = fallback[3];
    keep_corner_inside(place.x, place.y);
    if (place.width >= posMain.width) place.width = posMain.width / 2 - 8;
    if (place.height >= posMain.height) place.height = posMain.height / 2 - 4;
    place.width = std::max(place.width, 1);  // only a main window under 18 pixels gets here
    place.height = std::max(place.height, 1);
}

void read_corner(const char* key, const char* def, WindowCorner& corner) {
    read_numbers(key, def, std::array<int32_t*, 2>{&corner.x, &corner.y});
    keep_corner_inside(corner.x, corner.y);
}

void read_main_place() {
    read_place("PosMain", "0 0 1024 768", posMain);
    if (posMain.x < 0 || posMain.x >= screenWidth) posMain.x = 0;
    if (posMain.y < 0 || posMain.y >= screenHeight) posMain.y = 0;
    if (posMain.width < 1) posMain.width = 1024;
    if (posMain.height < 1) posMain.height = 768;
    // A maximised window was recorded at least as large as the screen: it comes back maximised.
    if (posMain.width > screenWidth) posMain.width = screenWidth;
    if (posMain.height > screenHeight) posMain.height = screenHeight;
}

bool is_operation_id(int32_t id) {
    struct Group {
        int32_t first, last;
    };
    static constexpr Group groups[] = {{3111, 3114}, {3121, 3123}, {3131, 3135}, {3141, 3145},
                                       {3151, 3153}, {3161, 3166}, {3171, 3179}, {3181, 3184}};
    for (const Group& g : groups)
        if (id >= g.first && id <= g.last) return true;
    return false;
}

// Keys whose value picks one of a fixed set: a value outside it is not taken.
void read_choice(const char* key, const char* def, int16_t& target, int32_t low, int32_t high) {
    int32_t value = 0;
    if (read_number(key, def, value) == 1 && value >= low && value <= high) target = int16_t(value);
}

void measure_display() {
    const plat::SystemMetrics screen = plat::system_metrics();
    // One colour plane; the presenters tell no colour resolution, which counts as 18 bits.
    displayDepth = to_short(screen.screenBitsPerPixel);
    displayColorBits = displayDepth == 24 ? 24 : 18;
    switch (displayDepth) {
        case 24: displayMode = 0; break;
        case 16: displayMode = 6; break;
        case 8: displayMode = 1; break;
        case 4: displayMode = 3; break;
        case 1: displayMode = 5; break;
        default: break;
    }
    // A screen that reports no size is taken as the usual one, so that no window gets none.
    screenWidth = screen.screenWidth > 0 ? to_short(screen.screenWidth) : 1024;
    screenHeight = screen.screenHeight > 0 ? to_short(screen.screenHeight) : 768;
    measure_frames(screen);
    screenWidthDiv25 = screenWidth / 25;
}

void read_custom_colors() {
    for (int16_t i = 0; i < 16; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "CustomColor%d", i + 1);
        int16_t red = 0, green = 0, blue = 0;
        get_custom_color(i, red, green, blue);
        read_numbers(key, "0 0 0", std::array<int16_t*, 3>{&red, &green, &blue});
        set_custom_color(i, red, green, blue);
    }
}

void settle_frame_counters() {
    totalFrames = clamp_long(totalFrames, 2, kDialogMax);
    beginFrame = clamp_long(beginFrame, 1, totalFrames);
    finishFrame = clamp_long(finishFrame, beginFrame, totalFrames);
    // In 64 bits: the lowest 32-bit current frame has no predecessor in 32 bits.
    filmCurrentFrame = int32_t(std::clamp<int64_t>(int64_t(currentFrame) - 1, 0, totalFrames - 1));
    currentFrame = clamp_long(currentFrame, 1, totalFrames);
}

void read_new_image() {
    NewImageSettings& n = newImageSettings;
    read_numbers("NewImage", "320 200 100 100 30 30 70",
                 std::array<int32_t*, 7>{&n.width, &n.height, &n.xDpi, &n.yDpi, &n.red, &n.green, &n.blue});
    auto usable = [](int32_t v) { return v >= 1 && v <= kDialogMax; };
    if (!usable(n.width) || !usable(n.height)) {
        n.width = 320;
        n.height = 200;
    }
    if (!usable(n.xDpi) || !usable(n.yDpi)) {
        n.xDpi = 100;
        n.yDpi = 100;
    }
    n.red = clamp_long(n.red, 0, 255);
    n.green = clamp_long(n.green, 0, 255);
    n.blue = clamp_long(n.blue, 0, 255);
}

// --- Writing ---

void write_text(const char* section, const char* key, const std::string& value) {
    plat::profile_write_string(section, key, value, filePath);
}

void write_format(const char* key, const char* format, ...) __attribute__((format(printf, 2, 3)));
void write_format(const char* key, const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    write_text(kSection, key, text);
}

void write_place(const char* key, const WindowPlace& p) {
    write_format(key, "%d %d %d %d", int(p.x), int(p.y), int(p.width), int(p.height));
}

void write_corner(const char* key, const WindowCorner& c) { write_format(key, "%d %d", int(c.x), int(c.y)); }


}  // namespace

std::string settings_file_path() {
    if (!settingsFilePath.empty()) return settingsFilePath;
    return plat::config_directory() + "/" + kFileName;
}

int16_t settings_load() {
    filePath = settings_file_path();
    measure_display();

    read_main_place();
    read_child_place("PosView", "136 69 278 184", posView);
    read_corner("PosTool", "3 69", posTool);
    read_corner("PosOp", "150 125", posOp);
    read_child_place("PosFilm", "137 256 394 98", posFilm);
    read_child_place("PosProfile", "10 10 200 100", posProfile);
    read_child_place("PosTrend", "100 100 200 120", posTrend);
    read_child_place("PosProg", "60 60 300 120", posProg);

    read_path(kSection, "ImagePath", imagePath);
    read_path(kSection, "FilmPath", filmPath);
    read_path(kSection, "ProjPath", projPath);
    read_path(kSection, "OutPath", opat);
    read_path(kSection, "OutName", onam);
    read_path(kSection, "OutExtn", oext);
    read_path(kSection, "SeqImagesPath", full);
    read_path(kSection, "AreaPath", arfl);
    read_path(kSection, "ProjectPath", prfl);
    read_path(kSection, "SettingsPath", opfl);
    read_path(kSection, "SeqListPath", sefl);

    // 20 or more (the default), or no mode at all, keeps the mode the screen's depth chose.
    read_choice("DisplayMode", "20", displayMode, 0, 7);
    read_number("SeqMax", "10", maxOpsPerFrame);
    maxOpsPerFrame = clamp_long(maxOpsPerFrame, 1, kDialogMax);
    read_custom_colors();
    read_numbers("RGBRange", "20 20 20", std::array<int32_t*, 3>{&sampleRange[0], &sampleRange[1], &sampleRange[2]});
    read_numbers("HSLRange", "30 20 20",
                 std::array<int32_t*, 3>{&sampleHsvRange[0], &sampleHsvRange[1], &sampleHsvRange[2]});
    read_choice("SaveType", "0", saveType, 0, 17);
    read_choice("SeqType", "15", sequenceOutputType, 0, 17);
    read_number("UndoWant", "3", undoWant);
    undoWant = clamp_long(undoWant, 0, 20);
    read_number("AreaMode", "6", AreaMode);
    read_number("SaveResult", "0", saveResult);
    // The default's last two numbers are not read.
    read_numbers("FrameControl", "7 1 7 4  320 200",
                 std::array<int32_t*, 4>{&totalFrames, &beginFrame, &finishFrame, &currentFrame});
    read_number("ShowFilm", "1", showFilm);
    read_number("DarkBack", "1", darkBack);
    read_number("ProgressLight", "0", progressLight);
    read_number("FilmSpeed", "70", filmSpeed);
    filmSpeed = int16_t(clamp_long(filmSpeed, 0, 100));
    read_number("FilmPong", "1", filmPong);
    read_number("FilmReverse", "0", filmReverse);
    read_numbers("FilmSize", "96 72", std::array<int32_t*, 2>{&filmFrameWidth, &filmFrameHeight});
    if (filmFrameWidth < 4 || filmFrameWidth > 2048 || filmFrameHeight < 4 || filmFrameHeight > 2048) {
        filmFrameWidth = 96;
        filmFrameHeight = 72;
    }
    read_number("ChooseColors", "0", chooseColors);
    read_number("ViewAdjust", "0", viewAdjust);
    read_number("KeepLog", "0", keepLog);
    read_number("WithAlpha", "1", withAlpha);
    read_number("ModAlpha", "2", modAlpha);
    read_number("KeepAspect", "1", keepAspect);
    read_number("PaletteBeep", "1", paletteBeep);
    read_number("AnimMillis", "70", animMillis);
    if (animMillis < 1) animMillis = 40;
    animMillis = std::min(animMillis, kDialogMax);
    settle_frame_counters();
    read_path(kShapeSection, "IShapePath", shapepath);
    read_path(kShapeSection, "IShapeName", shapename);
    read_path(kShapeSection, "IShapeExtn", shapeextn);
    read_number("Operation", "0", currentOp);
    if (!is_operation_id(currentOp)) currentOp = 3131;
    read_number("FilmScrolling", "0", filmScrolling);
    read_new_image();
    read_numbers("FontColor", "255 0 0", std::array<int16_t*, 3>{&FontColor[0], &FontColor[1], &FontColor[2]});
    for (int16_t& c : FontColor) c = int16_t(clamp_long(c, 0, 255));
    return 1;
}

int16_t settings_save() {
    filePath = settings_file_path();
    if (settingsFilePath.empty()) plat::ensure_config_directory();
    plat::profile_batch_begin(filePath);

    write_place("PosMain", posMain);
    write_place("PosView", posView);
    write_corner("PosTool", posTool);
    write_corner("PosOp", posOp);
    write_place("PosFilm", posFilm);
    write_place("PosTrend", posTrend);
    write_place("PosProg", posProg);
    write_place("PosProfile", posProfile);
    write_text(kSection, "ImagePath", imagePath);
    write_text(kSection, "FilmPath", filmPath);
    write_text(kSection, "ProjPath", projPath);
    write_text(kSection, "OutPath", opat);
    write_text(kSection, "OutName", onam);
    write_text(kSection, "OutExtn", oext);
    write_text(kSection, "SeqImagesPath", full);
    write_text(kSection, "AreaPath", arfl);
    write_text(kSection, "ProjectPath", prfl);
    write_text(kSection, "SettingsPath", opfl);
    write_text(kSection, "SeqListPath", sefl);
    write_format("DisplayMode", "%d", displayMode);
    write_format("SeqMax", "%d", int(maxOpsPerFrame));
    write_format("SaveType", "%d", saveType);
    write_format("SeqType", "%d", sequenceOutputType);
    for (int16_t i = 0; i < 15; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "CustomColor%d", i + 1);
        int16_t red = 0, green = 0, blue = 0;
        get_custom_color(i, red, green, blue);
        write_format(key, "%3d %3d %3d", red, green, blue);
    }
    // The sixteenth is the Color Sample colour, whatever the chooser holds.
    write_format("CustomColor16", "%3d %3d %3d", int(sampleColor[0]), int(sampleColor[1]), int(sampleColor[2]));
    write_format("RGBRange", "%d %d %d", int(sampleRange[0]), int(sampleRange[1]), int(sampleRange[2]));
    write_format("HSLRange", "%d %d %d", int(sampleHsvRange[0]), int(sampleHsvRange[1]), int(sampleHsvRange[2]));
    write_format("UndoWant", "%d", int(undoWant));
    write_format("AreaMode", "%d", AreaMode);
    write_format("SaveResult", "%d", saveResult);
    write_format("FrameControl", "%d %d %d %d", int(totalFrames), int(beginFrame), int(finishFrame),
                 int(currentFrame));
    write_format("ShowFilm", "%d", showFilm);
    write_format("DarkBack", "%d", darkBack);
    write_format("ProgressLight", "%d", progressLight);
    write_format("FilmSpeed", "%d", filmSpeed);
    write_format("FilmPong", "%d", filmPong);
    write_format("FilmReverse", "%d", filmReverse);
    write_format("FilmSize", "%d %d", int(filmFrameWidth), int(filmFrameHeight));
    write_format("ChooseColors", "%d", chooseColors);
    write_format("ViewAdjust", "%d", viewAdjust);
    write_format("KeepLog", "%d", keepLog);
    write_format("WithAlpha", "%d", withAlpha);
    // Affect Alpha Only is never kept: the next start begins with alpha in view.
    if (modAlpha == 1) modAlpha = 2;
    write_format("ModAlpha", "%d", modAlpha);
    write_format("KeepAspect", "%d", keepAspect);
    write_format("PaletteBeep", "%d", paletteBeep);
    write_format("AnimMillis", "%d", int(animMillis));
    write_text(kShapeSection, "IShapePath", shapepath);
    write_text(kShapeSection, "IShapeName", shapename);
    write_text(kShapeSection, "IShapeExtn", shapeextn);
    write_format("Operation", "%d", currentOp);
    write_format("FilmScrolling", "%d", filmScrolling);
    const NewImageSettings& n = newImageSettings;
    write_format("NewImage", "%d %d %d %d %d %d %d", int(n.width), int(n.height), int(n.xDpi), int(n.yDpi),
                 int(n.red), int(n.green), int(n.blue));
    write_format("FontColor", "%d %d %d", FontColor[0], FontColor[1], FontColor[2]);

    if (!plat::profile_batch_end()) log_printf("Settings file \"%s\" could not be written\n", filePath.c_str());
    return 0;
}
