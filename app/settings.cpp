#include "app/settings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdarg>
#include <cstdio>

#include "app/state.h"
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
    if (x >= core.posMain.width) x = 8;
    if (y >= core.posMain.height) y = 8;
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
    if (place.width >= core.posMain.width) place.width = core.posMain.width / 2 - 8;
    if (place.height >= core.posMain.height) place.height = core.posMain.height / 2 - 4;
    place.width = std::max(place.width, 1);  // only a main window under 18 pixels gets here
    place.height = std::max(place.height, 1);
}

void read_corner(const char* key, const char* def, WindowCorner& corner) {
    read_numbers(key, def, std::array<int32_t*, 2>{&corner.x, &corner.y});
    keep_corner_inside(corner.x, corner.y);
}

void read_main_place() {
    read_place("PosMain", "0 0 1024 768", core.posMain);
    if (core.posMain.x < 0 || core.posMain.x >= core.screenWidth) core.posMain.x = 0;
    if (core.posMain.y < 0 || core.posMain.y >= core.screenHeight) core.posMain.y = 0;
    if (core.posMain.width < 1) core.posMain.width = 1024;
    if (core.posMain.height < 1) core.posMain.height = 768;
    // A maximised window was recorded at least as large as the screen: it comes back maximised.
    if (core.posMain.width > core.screenWidth) core.posMain.width = core.screenWidth;
    if (core.posMain.height > core.screenHeight) core.posMain.height = core.screenHeight;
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
    core.displayDepth = to_short(screen.screenBitsPerPixel);
    core.displayColorBits = core.displayDepth == 24 ? 24 : 18;
    switch (core.displayDepth) {
        case 24: display.displayMode = 0; break;
        case 16: display.displayMode = 6; break;
        case 8: display.displayMode = 1; break;
        case 4: display.displayMode = 3; break;
        case 1: display.displayMode = 5; break;
        default: break;
    }
    // A screen that reports no size is taken as the usual one, so that no window gets none.
    core.screenWidth = screen.screenWidth > 0 ? to_short(screen.screenWidth) : 1024;
    core.screenHeight = screen.screenHeight > 0 ? to_short(screen.screenHeight) : 768;
    measure_frames(screen);
    core.screenWidthDiv25 = core.screenWidth / 25;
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
    film.totalFrames = clamp_long(film.totalFrames, 2, kDialogMax);
    film.beginFrame = clamp_long(film.beginFrame, 1, film.totalFrames);
    film.finishFrame = clamp_long(film.finishFrame, film.beginFrame, film.totalFrames);
    // In 64 bits: the lowest 32-bit current frame has no predecessor in 32 bits.
    film.filmCurrentFrame = int32_t(std::clamp<int64_t>(int64_t(film.currentFrame) - 1, 0, film.totalFrames - 1));
    film.currentFrame = clamp_long(film.currentFrame, 1, film.totalFrames);
}

void read_new_image() {
    NewImageSettings& n = core.newImageSettings;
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
    if (!app.settingsFilePath.empty()) return app.settingsFilePath;
    return plat::config_directory() + "/" + kFileName;
}

int16_t settings_load() {
    filePath = settings_file_path();
    measure_display();

    read_main_place();
    read_child_place("PosView", "136 69 278 184", core.posView);
    read_corner("PosTool", "3 69", core.posTool);
    read_corner("PosOp", "150 125", core.posOp);
    read_child_place("PosFilm", "137 256 394 98", core.posFilm);
    read_child_place("PosProfile", "10 10 200 100", core.posProfile);
    read_child_place("PosTrend", "100 100 200 120", core.posTrend);
    read_child_place("PosProg", "60 60 300 120", core.posProg);

    read_path(kSection, "ImagePath", core.imagePath);
    read_path(kSection, "FilmPath", core.filmPath);
    read_path(kSection, "ProjPath", core.projPath);
    read_path(kSection, "OutPath", core.opat);
    read_path(kSection, "OutName", core.onam);
    read_path(kSection, "OutExtn", core.oext);
    read_path(kSection, "SeqImagesPath", core.full);
    read_path(kSection, "AreaPath", core.arfl);
    read_path(kSection, "ProjectPath", core.prfl);
    read_path(kSection, "SettingsPath", core.opfl);
    read_path(kSection, "SeqListPath", core.sefl);

    // 20 or more (the default), or no mode at all, keeps the mode the screen's depth chose.
    read_choice("DisplayMode", "20", display.displayMode, 0, 7);
    read_number("SeqMax", "10", film.maxOpsPerFrame);
    film.maxOpsPerFrame = clamp_long(film.maxOpsPerFrame, 1, kDialogMax);
    read_custom_colors();
    read_numbers("RGBRange", "20 20 20", std::array<int32_t*, 3>{&effects.sampleRange[0], &effects.sampleRange[1], &effects.sampleRange[2]});
    read_numbers("HSLRange", "30 20 20",
                 std::array<int32_t*, 3>{&effects.sampleHsvRange[0], &effects.sampleHsvRange[1], &effects.sampleHsvRange[2]});
    read_choice("SaveType", "0", formats.saveType, 0, 17);
    read_choice("SeqType", "15", film.sequenceOutputType, 0, 17);
    read_number("UndoWant", "3", core.undoWant);
    core.undoWant = clamp_long(core.undoWant, 0, 20);
    read_number("AreaMode", "6", areas.AreaMode);
    read_number("SaveResult", "0", film.saveResult);
    // The default's last two numbers are not read.
    read_numbers("FrameControl", "7 1 7 4  320 200",
                 std::array<int32_t*, 4>{&film.totalFrames, &film.beginFrame, &film.finishFrame, &film.currentFrame});
    read_number("ShowFilm", "1", core.showFilm);
    read_number("DarkBack", "1", core.darkBack);
    read_number("ProgressLight", "0", core.progressLight);
    read_number("FilmSpeed", "70", film.filmSpeed);
    film.filmSpeed = int16_t(clamp_long(film.filmSpeed, 0, 100));
    read_number("FilmPong", "1", film.filmPong);
    read_number("FilmReverse", "0", film.filmReverse);
    read_numbers("FilmSize", "96 72", std::array<int32_t*, 2>{&film.filmFrameWidth, &film.filmFrameHeight});
    if (film.filmFrameWidth < 4 || film.filmFrameWidth > 2048 || film.filmFrameHeight < 4 || film.filmFrameHeight > 2048) {
        film.filmFrameWidth = 96;
        film.filmFrameHeight = 72;
    }
    read_number("ChooseColors", "0", display.chooseColors);
    read_number("ViewAdjust", "0", display.viewAdjust);
    read_number("KeepLog", "0", core.keepLog);
    read_number("WithAlpha", "1", core.withAlpha);
    read_number("ModAlpha", "2", core.modAlpha);
    read_number("KeepAspect", "1", display.keepAspect);
    read_number("PaletteBeep", "1", core.paletteBeep);
    read_number("AnimMillis", "70", film.animMillis);
    if (film.animMillis < 1) film.animMillis = 40;
    film.animMillis = std::min(film.animMillis, kDialogMax);
    settle_frame_counters();
    read_path(kShapeSection, "IShapePath", areas.shapepath);
    read_path(kShapeSection, "IShapeName", areas.shapename);
    read_path(kShapeSection, "IShapeExtn", areas.shapeextn);
    read_number("Operation", "0", core.currentOp);
    if (!is_operation_id(core.currentOp)) core.currentOp = 3131;
    read_number("FilmScrolling", "0", core.filmScrolling);
    read_new_image();
    read_numbers("FontColor", "255 0 0", std::array<int16_t*, 3>{&areas.FontColor[0], &areas.FontColor[1], &areas.FontColor[2]});
    for (int16_t& c : areas.FontColor) c = int16_t(clamp_long(c, 0, 255));
    return 1;
}

int16_t settings_save() {
    filePath = settings_file_path();
    if (app.settingsFilePath.empty()) plat::ensure_config_directory();
    plat::profile_batch_begin(filePath);

    write_place("PosMain", core.posMain);
    write_place("PosView", core.posView);
    write_corner("PosTool", core.posTool);
    write_corner("PosOp", core.posOp);
    write_place("PosFilm", core.posFilm);
    write_place("PosTrend", core.posTrend);
    write_place("PosProg", core.posProg);
    write_place("PosProfile", core.posProfile);
    write_text(kSection, "ImagePath", core.imagePath);
    write_text(kSection, "FilmPath", core.filmPath);
    write_text(kSection, "ProjPath", core.projPath);
    write_text(kSection, "OutPath", core.opat);
    write_text(kSection, "OutName", core.onam);
    write_text(kSection, "OutExtn", core.oext);
    write_text(kSection, "SeqImagesPath", core.full);
    write_text(kSection, "AreaPath", core.arfl);
    write_text(kSection, "ProjectPath", core.prfl);
    write_text(kSection, "SettingsPath", core.opfl);
    write_text(kSection, "SeqListPath", core.sefl);
    write_format("DisplayMode", "%d", display.displayMode);
    write_format("SeqMax", "%d", int(film.maxOpsPerFrame));
    write_format("SaveType", "%d", formats.saveType);
    write_format("SeqType", "%d", film.sequenceOutputType);
    for (int16_t i = 0; i < 15; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "CustomColor%d", i + 1);
        int16_t red = 0, green = 0, blue = 0;
        get_custom_color(i, red, green, blue);
        write_format(key, "%3d %3d %3d", red, green, blue);
    }
    // The sixteenth is the Color Sample colour, whatever the chooser holds.
    write_format("CustomColor16", "%3d %3d %3d", int(core.sampleColor[0]), int(core.sampleColor[1]), int(core.sampleColor[2]));
    write_format("RGBRange", "%d %d %d", int(effects.sampleRange[0]), int(effects.sampleRange[1]), int(effects.sampleRange[2]));
    write_format("HSLRange", "%d %d %d", int(effects.sampleHsvRange[0]), int(effects.sampleHsvRange[1]), int(effects.sampleHsvRange[2]));
    write_format("UndoWant", "%d", int(core.undoWant));
    write_format("AreaMode", "%d", areas.AreaMode);
    write_format("SaveResult", "%d", film.saveResult);
    write_format("FrameControl", "%d %d %d %d", int(film.totalFrames), int(film.beginFrame), int(film.finishFrame),
                 int(film.currentFrame));
    write_format("ShowFilm", "%d", core.showFilm);
    write_format("DarkBack", "%d", core.darkBack);
    write_format("ProgressLight", "%d", core.progressLight);
    write_format("FilmSpeed", "%d", film.filmSpeed);
    write_format("FilmPong", "%d", film.filmPong);
    write_format("FilmReverse", "%d", film.filmReverse);
    write_format("FilmSize", "%d %d", int(film.filmFrameWidth), int(film.filmFrameHeight));
    write_format("ChooseColors", "%d", display.chooseColors);
    write_format("ViewAdjust", "%d", display.viewAdjust);
    write_format("KeepLog", "%d", core.keepLog);
    write_format("WithAlpha", "%d", core.withAlpha);
    // Affect Alpha Only is never kept: the next start begins with alpha in view.
    if (core.modAlpha == 1) core.modAlpha = 2;
    write_format("ModAlpha", "%d", core.modAlpha);
    write_format("KeepAspect", "%d", display.keepAspect);
    write_format("PaletteBeep", "%d", core.paletteBeep);
    write_format("AnimMillis", "%d", int(film.animMillis));
    write_text(kShapeSection, "IShapePath", areas.shapepath);
    write_text(kShapeSection, "IShapeName", areas.shapename);
    write_text(kShapeSection, "IShapeExtn", areas.shapeextn);
    write_format("Operation", "%d", core.currentOp);
    write_format("FilmScrolling", "%d", core.filmScrolling);
    const NewImageSettings& n = core.newImageSettings;
    write_format("NewImage", "%d %d %d %d %d %d %d", int(n.width), int(n.height), int(n.xDpi), int(n.yDpi),
                 int(n.red), int(n.green), int(n.blue));
    write_format("FontColor", "%d %d %d", areas.FontColor[0], areas.FontColor[1], areas.FontColor[2]);

    if (!plat::profile_batch_end()) log_printf("Settings file \"%s\" could not be written\n", filePath.c_str());
    return 0;
}
