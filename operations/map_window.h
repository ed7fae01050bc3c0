// The colour map window ("mapClass"): the Histogram operation's three colour maps of 256
// values plotted over one grid, the map of the chosen channel edited with the mouse and the
// buttons. It is the one curve window in turn with the profile window: they share curveWindow,
// curveButtonsMade and the place posProfile.
#pragma once

#include <cstdint>

#include "operations/curve_window_common.h"
#include "platform/types.h"

// Opens the window on the three maps within minimum..maximum, editing the map of mapChannel,
// or retargets and retitles the open one (a profile window open gives way to it). 0, or 1 when
// the window cannot be made (curveWindow then stays as it was left, 0).
int16_t open_color_map_window(int16_t* red, int16_t* green, int16_t* blue, const char* title, int32_t minimum,
                              int32_t maximum);
// Closes the colour map window as the profile window closes, its place recorded into
// posProfile; nothing when the curve window is not the colour map window. Answers 0.
int16_t close_color_map_window();
// Repaints frame and plot when the colour map window is open, else nothing.
void repaint_color_map_window();
// The ten drawn buttons: shifts, raise, lower, sharpen and smooth on the current map (the plot
// redrawn after), R, G and B choosing the map edited, Close. Answers 0.
int16_t press_color_map_button(plat::Hwnd window, int16_t id);
// Plots the three maps over the grid: blue, then green, then red on top.
void draw_color_map_plot();
// A stroke of the mouse in client coordinates into the current map only: phase 1 press, 0 move,
// 2 release. Every index between the stroke's last two points takes the straight line between
// them; only that span is redrawn.
void drag_color_map_curve(plat::Point point, int16_t phase);

int64_t MAPPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);

constexpr int16_t kMapClose = kCurveClose;
constexpr int16_t kMapShiftLeft = kCurveShiftLeft;
constexpr int16_t kMapRaise = kCurveRaise;
constexpr int16_t kMapLower = kCurveLower;
constexpr int16_t kMapShiftRight = kCurveShiftRight;
constexpr int16_t kMapSharpen = kCurveSharpen;
constexpr int16_t kMapSmooth = kCurveSmooth;
constexpr int16_t kMapRed = 10012;
constexpr int16_t kMapGreen = 10014;
constexpr int16_t kMapBlue = 10016;
