// The trend windows ("trendClass"): one per trend, where its curve is drawn with the mouse.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Shows the setting's trend window, making the trend when it has none: 0, or 1 when memory
// for the trend ran out or the window could not be made.
int16_t open_trend_window(int32_t* setting, const char* name, int32_t minimum, int32_t maximum, int16_t switchFlag);
// Records the window's place, removes its drawn buttons and destroys it; the trend stays.
void close_trend_window(plat::Hwnd window);
// Closes every open trend window (a change of operation); the trends stay.
void close_all_trend_windows();

// A drawn button of the window pressed on the trend of that index: 0, or 1 when Copy could not
// have its paste buffer.
int16_t press_trend_button(plat::Hwnd window, int16_t id, int32_t index);
// The frame round the graph (with the range for a value trend), then the graph.
void paint_trend_frame(int32_t index);
void draw_trend_graph(int32_t index);
// A stroke of the mouse in client coordinates: phase 1 press, 0 move, 2 release. Every frame
// between the stroke's last two points takes the straight line between them (a switch trend:
// the state the press found opposite).
void drag_trend_curve(int32_t index, plat::Point point, int16_t phase);
void drag_trend_switch(int32_t index, plat::Point point, int16_t phase);

int64_t TRENDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);

constexpr int16_t kTrendShiftLeft = 9914;
constexpr int16_t kTrendRaise = 9915;
constexpr int16_t kTrendLower = 9916;
constexpr int16_t kTrendShiftRight = 9917;
constexpr int16_t kTrendSharpen = 9921;
constexpr int16_t kTrendSmooth = 9922;
constexpr int16_t kTrendCopy = 9924;
constexpr int16_t kTrendPaste = 9925;
constexpr int16_t kTrendInvert = 9926;
constexpr int16_t kTrendMirror = 9927;
constexpr int16_t kTrendRampDown = 9928;
constexpr int16_t kTrendRampUp = 9929;
constexpr int16_t kTrendOff = 9931;
