// Trends: settings that follow a curve over the frames of a sequence.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/types.h"

// One setting's value for every frame; at most one trend per setting, found by its address.
struct Trend {
    int32_t* setting = nullptr;  // the setting it drives
    plat::Hwnd window = 0;       // its trend window, 0 while none is open
    int32_t minValue = 0;        // the graph's range and the editing bounds
    int32_t maxValue = 0;
    int16_t* values = nullptr;  // frames + 4 entries; entry f is the value at frame f
    int16_t isSwitch = 0;       // an on/off setting (values 0 and 1)
    plat::Rect graphRect{};     // the graph in the window's client coordinates
    int16_t buttonsMade = 0;    // the window's drawn buttons exist
    // The frames values holds: totalFrames whenever the total has been carried over to the
    // trends; every reader stops there, so a total changed behind its back reads no further.
    int32_t frames = 0;
};

// The setting's trend, or null.
Trend* trend_find(const int32_t* setting);
// The index in the trend list of the setting's trend, or of the trend shown in window; -1 for none.
int32_t trend_index_of_setting(const int32_t* setting);
int32_t trend_index_of_window(plat::Hwnd window);
// The setting's trend: the existing one unchanged, or a new one holding the setting's value in
// every frame. Null after message 66 when memory runs out. The name may be null.
Trend* trend_create(int32_t* setting, const char* name, int32_t minimum, int32_t maximum, int16_t switchFlag);
// Sets the setting to its trend's value at currentFrame: 1 when it changed, else 0.
int16_t trend_apply_frame(int32_t* setting);
// Sets every setting of the current operation that has a trend (and the transparency settings)
// to the trend's value at the current frame. Answers 0.
int16_t refresh_trend_settings();
// Resamples every trend from oldTotal to newTotal frames (each from the frames it holds): 0, or 1
// after message 69, when no trend was changed. Only a growth can fail: the caller then keeps
// the old total.
int16_t trends_rescale(int32_t oldTotal, int32_t newTotal);
// Linear resampling with 8-bit fractions of fromCount values into toCount: the first and last
// values are kept exactly; a single value is the first one.
void trend_resample(const int16_t* from, int32_t fromCount, int16_t* to, int32_t toCount);
// Writes the setting's trend line under key (or its NoTrend line); nothing while no trend list
// exists. Answers 0.
int16_t trend_write(std::FILE* file, const int32_t* setting, const char* key);
// Ends the setting's trend (closing its window); the setting keeps its value. Answers 0.
int16_t trend_delete(int32_t* setting);
// The trend windows sit above the trends and register how trend_delete closes an open one.
void trends_set_window_closer(void (*close)(plat::Hwnd window));
// Destroys every trend window and frees every trend and the paste buffer. Answers 0.
int16_t trends_free_all();
// Whether a trend list exists (a trend was made since start-up or the last trends_free_all).
bool trends_exist();
// The trend list: trend_count() entries, packed from 0 in order of creation.
int32_t trend_count();
Trend* trend_at(int32_t index);
