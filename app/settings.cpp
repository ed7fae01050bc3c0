#include "app/settings.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/settings_keys.h"
#include "app/state.h"
#include "core/log.h"
#include "core/state.h"
#include "core/window_places.h"
#include "display/state.h"
#include "platform/metrics.h"
#include "platform/profile.h"

namespace {

constexpr const char* kFileName = "TOLVAR.ini";

std::string filePath;  // the path of the load or save under way

int16_t to_short(int32_t value) { return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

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

// A row's numbers as the file holds them: "%d %d ...", colours "%3d %3d %3d".
std::string format_numbers(const SettingKey& k, const int32_t* values) {
    const char* format = k.format == SettingFormat::color ? "%3d" : "%d";
    std::string text;
    for (int i = 0; i < k.field.count; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, format, int(values[i]));
        if (i > 0) text += ' ';
        text += number;
    }
    return text;
}

// x and y outside the main window's size come back to 8, 8.
void keep_corner_inside(int32_t& x, int32_t& y) {
    if (x < 0) x = 8;
    if (y < 0) y = 8;
    if (x >= core.posMain.width) x = 8;
    if (y >= core.posMain.height) y = 8;
}

// A window inside the main window: its corner as above, a size as large as the main window's
// becomes about half of it. A size below one pixel is no size: the start size takes its place.
void keep_child_inside(int32_t* place, const int32_t* start) {
    int32_t& width = place[2];
    int32_t& height = place[3];
    if (width < 1) width = start[2];
    if (height < 1) height = start[3];
    keep_corner_inside(place[0], place[1]);
    if (width >= core.posMain.width) width = core.posMain.width / 2 - 8;
    if (height >= core.posMain.height) height = core.posMain.height / 2 - 4;
    width = std::max(width, 1);  // only a main window under 18 pixels gets here
    height = std::max(height, 1);
}

void keep_main_on_screen(int32_t* place, const int32_t* start) {
    if (place[0] < 0 || place[0] >= core.screenWidth) place[0] = 0;
    if (place[1] < 0 || place[1] >= core.screenHeight) place[1] = 0;
    if (place[2] < 1) place[2] = start[2];
    if (place[3] < 1) place[3] = start[3];
    // A maximised window was recorded at least as large as the screen: it comes back maximised.
    place[2] = std::min<int32_t>(place[2], core.screenWidth);
    place[3] = std::min<int32_t>(place[3], core.screenHeight);
}

void read_key(const SettingKey& k) {
    if (k.format == SettingFormat::text) {
        std::string value = plat::profile_get_string(k.section, k.key, k.field.getText(SettingFrom::fresh), filePath);
        if (!value.empty()) k.field.setText(std::move(value));
        return;
    }
    int32_t start[kMaxSettingNumbers] = {};
    int32_t values[kMaxSettingNumbers] = {};
    k.field.get(SettingFrom::fresh, start);
    k.field.get(SettingFrom::live, values);  // numbers the text lacks stay as they are
    const std::string fallback = k.keepWhenMissing ? std::string() : format_numbers(k, start);
    const int read = scan_numbers(plat::profile_get_string(k.section, k.key, fallback, filePath), values, k.field.count);
    switch (k.format) {
        case SettingFormat::choice:
            if (read != 1 || values[0] < k.low || values[0] > k.high) return;
            break;
        case SettingFormat::numbers:
            for (int i = 0; i < k.field.count; ++i) values[i] = std::clamp(values[i], k.low, k.high);
            break;
        case SettingFormat::mainPlace: keep_main_on_screen(values, start); break;
        case SettingFormat::childPlace: keep_child_inside(values, start); break;
        case SettingFormat::corner: keep_corner_inside(values[0], values[1]); break;
        case SettingFormat::color:
        case SettingFormat::text: break;
    }
    k.field.set(values);
    if (k.settle) k.settle();
}

void write_key(const SettingKey& k) {
    if (k.beforeWrite) k.beforeWrite();
    if (k.format == SettingFormat::text) {
        plat::profile_write_string(k.section, k.key, k.field.getText(SettingFrom::live), filePath);
        return;
    }
    int32_t values[kMaxSettingNumbers] = {};
    k.field.get(SettingFrom::live, values);
    plat::profile_write_string(k.section, k.key, format_numbers(k, values), filePath);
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

}  // namespace

std::string settings_file_path() {
    if (!app.settingsFilePath.empty()) return app.settingsFilePath;
    return plat::config_directory() + "/" + kFileName;
}

int16_t settings_load() {
    filePath = settings_file_path();
    measure_display();
    // The main window's place comes first: the other windows are kept inside it.
    for (const SettingKey& k : setting_keys()) read_key(k);
    return 1;
}

int16_t settings_save() {
    filePath = settings_file_path();
    if (app.settingsFilePath.empty()) plat::ensure_config_directory();
    plat::profile_batch_begin(filePath);
    for (const SettingKey& k : setting_keys()) write_key(k);
    if (!plat::profile_batch_end()) log_printf("Settings file \"%s\" could not be written\n", filePath.c_str());
    return 0;
}
