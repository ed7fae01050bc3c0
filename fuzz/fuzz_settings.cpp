// The settings file reader on arbitrary file contents: whatever the file holds, every value the
// program uses as an index, a count or a size lands in its range, reading never crashes, and the
// file written back at exit gives the next start the same values.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/app_reset.h"
#include "app/settings.h"
#include "app/settings_keys.h"
#include "app/state.h"
#include "areas/state.h"
#include "core/color.h"
#include "core/log.h"
#include "core/state.h"
#include "display/state.h"
#include "film/state.h"
#include "formats/state.h"
#include "platform/headless/test_api.h"
#include "platform/profile.h"

namespace {

void need(bool condition) {
    if (!condition) __builtin_trap();
}

bool within(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

bool is_operation(int32_t id) {
    static constexpr int32_t groups[][2] = {{3111, 3114}, {3121, 3123}, {3131, 3135}, {3141, 3145},
                                            {3151, 3153}, {3161, 3166}, {3171, 3179}, {3181, 3184}};
    for (const auto& g : groups)
        if (id >= g[0] && id <= g[1]) return true;
    return false;
}

// A window inside the main window: its corner inside the main window's size (or the fallback 8),
// its size at least a pixel and below the main window's (or a single pixel).
void check_corner(int32_t x, int32_t y) {
    need(x == 8 || within(x, 0, core.posMain.width - 1));
    need(y == 8 || within(y, 0, core.posMain.height - 1));
}

void check_child(const WindowPlace& p) {
    check_corner(p.x, p.y);
    need(p.width == 1 || within(p.width, 1, core.posMain.width - 1));
    need(p.height == 1 || within(p.height, 1, core.posMain.height - 1));
}

// Every value the file fills, as text: the table's rows, and what reading works out from them.
std::string kept_values() {
    std::ostringstream o;
    for (const SettingKey& k : setting_keys()) {
        if (k.format == SettingFormat::text) {
            o << k.field.getText(SettingFrom::live) << '|';
            continue;
        }
        int32_t values[kMaxSettingNumbers] = {};
        k.field.get(SettingFrom::live, values);
        for (int i = 0; i < k.field.count; ++i) o << values[i] << ' ';
        o << '|';
    }
    o << film.filmCurrentFrame << ' ';
    for (plat::Colorref c : core.customColors) o << c << ' ';
    return o.str();
}

// Everything back to where the program starts; the settings file stays the one given.
void reset_state() {
    const std::string path = app.settingsFilePath;
    app_state_reset();
    app.settingsFilePath = path;
    plat::profile_reset();
}

// A few screens, so that the cut of the main window to the screen meets small sizes too.
void set_screen(size_t choice) {
    static constexpr int32_t screens[][3] = {{1280, 1024, 16}, {640, 480, 8}, {1, 1, 24}};
    const auto& s = screens[choice % 3];
    plat::SystemMetrics m;
    m.screenWidth = s[0];
    m.screenHeight = s[1];
    m.screenBitsPerPixel = s[2];
    plat::headless::set_metrics(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/zolt_fuzz_settings_" + std::to_string(getpid()) + ".ini";
    static const bool started = (plat::headless::start(), true);
    (void)started;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    app.settingsFilePath = path;
    reset_state();
    set_screen(size);
    need(settings_load() == 1);

    need(within(core.posMain.x, 0, core.screenWidth - 1) && within(core.posMain.y, 0, core.screenHeight - 1));
    need(within(core.posMain.width, 1, core.screenWidth) && within(core.posMain.height, 1, core.screenHeight));
    for (const WindowPlace* p : {&core.posView, &core.posFilm, &core.posProfile, &core.posTrend, &core.posProg}) check_child(*p);
    check_corner(core.posTool.x, core.posTool.y);
    check_corner(core.posOp.x, core.posOp.y);

    need(within(display.displayMode, 0, 7));
    need(within(film.maxOpsPerFrame, 1, 65535));
    need(within(formats.saveType, 0, 17) && within(film.sequenceOutputType, 0, 17));
    need(within(core.undoWant, 0, 20));
    need(within(film.totalFrames, 2, 65535));
    need(within(film.beginFrame, 1, film.totalFrames) && within(film.finishFrame, film.beginFrame, film.totalFrames));
    need(within(film.currentFrame, 1, film.totalFrames) && within(film.filmCurrentFrame, 0, film.totalFrames - 1));
    need(within(film.filmSpeed, 0, 100));
    need(within(film.filmFrameWidth, 4, 2048) && within(film.filmFrameHeight, 4, 2048));
    need(within(film.animMillis, 1, 65535));
    need(is_operation(core.currentOp));
    const NewImageSettings& n = core.newImageSettings;
    need(within(n.width, 1, 65535) && within(n.height, 1, 65535));
    need(within(n.xDpi, 1, 65535) && within(n.yDpi, 1, 65535));
    for (int32_t c : {n.red, n.green, n.blue}) need(within(c, 0, 255));
    for (int16_t c : areas.FontColor) need(within(c, 0, 255));
    for (plat::Colorref c : core.customColors) need((c >> 24) == 0);
    for (int32_t c : core.sampleColor) need(within(c, 0, 255));

    // An exit writes the same file back (a value that cannot be stored keeps its old line), and
    // the next start reads what this one kept; saving turns Affect Alpha Only into alpha in view.
    const int16_t modAlpha = core.modAlpha;
    settings_save();
    need(core.modAlpha == (modAlpha == 1 ? 2 : modAlpha));
    const std::string kept = kept_values();
    reset_state();
    set_screen(size);
    settings_load();
    need(kept_values() == kept);
    return 0;
}
