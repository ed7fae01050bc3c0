// The profile curve window ("profileClass").
#pragma once

#include <cstdint>

#include "operations/curve_window_common.h"
#include "platform/types.h"

// The profile window edits one curve of 201 values within minimum..maximum: opens it at its
// stored place, or retargets and retitles the open one. 0, or 1 when it cannot be made.
int16_t open_profile_window(int16_t* curve, const char* title, int32_t minimum, int32_t maximum);
// Records the profile window's place, removes its drawn buttons and destroys it. Answers 0.
int16_t close_profile_window();
// The eight drawn buttons (9913 Close, 9914..9917 shift and raise, 9921 sharpen, 9922 smooth,
// 9923 Symmetry) on the edited curve. Answers 0.
int16_t press_profile_button(plat::Hwnd window, int16_t id);
// The bevelled frame, then the graph.
void paint_profile_frame();
// Repaints the graph of the edited curve when the window is open.
void draw_profile_graph();
// A stroke of the mouse in client coordinates: phase 1 press, 0 move, 2 release. Every index
// between the stroke's last two points takes the straight line between them.
void drag_profile_curve(plat::Point point, int16_t phase);

int64_t PROFILEPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);

constexpr int16_t kProfileClose = kCurveClose;
constexpr int16_t kProfileShiftLeft = kCurveShiftLeft;
constexpr int16_t kProfileRaise = kCurveRaise;
constexpr int16_t kProfileLower = kCurveLower;
constexpr int16_t kProfileShiftRight = kCurveShiftRight;
constexpr int16_t kProfileSharpen = kCurveSharpen;
constexpr int16_t kProfileSmooth = kCurveSmooth;
constexpr int16_t kProfileSymmetry = 9923;
