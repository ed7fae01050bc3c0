// What the profile and colour map windows share: they are the one curve window in turn, edit
// curves of signed 16-bit values with the same buttons and strokes of the mouse, and differ
// only in what a CurveWindow describes. The trend windows paint as they do.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/types.h"

// The editing buttons both windows have, under the same ids.
constexpr int16_t kCurveClose = 9913;
constexpr int16_t kCurveShiftLeft = 9914;
constexpr int16_t kCurveRaise = 9915;
constexpr int16_t kCurveLower = 9916;
constexpr int16_t kCurveShiftRight = 9917;
constexpr int16_t kCurveSharpen = 9921;
constexpr int16_t kCurveSmooth = 9922;

// The longest curve a window edits (a colour map).
constexpr int32_t kCurveMaxLength = 256;

struct CurveButton {
    int16_t id;
    int16_t left, right, top, bottom;  // top and bottom below the client height
    const char* text;                  // nullptr: the bitmap of the same number
};

// One curve shown in the graph: the field holding it (nullptr: none) and its pen.
struct CurvePlot {
    int16_t* const* values;
    plat::Colorref color;
};

// One kind of curve window: its class, its curves and the state fields it keeps.
struct CurveWindow {
    const char* className;
    int32_t last;  // the last index of a curve
    // Index i is plotted at graph left + xOffset + width * i / xSteps.
    int32_t xOffset, xSteps;
    bool clip;  // the plot is clipped to the graph (index 0 may lie left of it)
    bool repaintAfterStroke;  // the whole window is repainted when a stroke ends
    std::span<const CurveButton> buttons;
    std::span<const CurvePlot> plots;  // drawn in this order, the last on top
    int16_t*& edited;  // the curve the mouse and the buttons change
    int32_t& minimum;
    int32_t& maximum;
    plat::Rect& graph;
    int16_t& pressedButton;
    int16_t& dragging;
    int16_t& lastIndex;
    int16_t& lastValue;
    plat::Colorref (*editedColor)();
    int16_t (*press)(plat::Hwnd window, int16_t id);
    // Shows buttons that keep a state (nullptr: none): after making them and after each press.
    void (*showButtons)(plat::Hwnd window);
};

// Opens the window of the kind at posProfile, or retargets and retitles the open one (the other
// kind's window gives way to it). 0, or 1 when it cannot be made.
int16_t open_curve_window(const CurveWindow& kind, const char* title);
// Closes whichever curve window is open, its place recorded into posProfile, and forgets the
// mouse state of both kinds. Answers 0.
int16_t close_curve_window();
// The editing buttons on v[0..last] within lo..hi; false for any other id.
bool reshape_curve(int16_t* v, int32_t last, int16_t id, int32_t lo, int32_t hi);
// The WM_PAINT of a curve or trend window: validates (and erases) the window, draws its buttons
// (or makes them while they are not made), then paints the frame.
void paint_curve_window_message(plat::Hwnd window, bool buttonsMade, const std::function<void()>& makeButtons,
                                const std::function<void()>& paintFrame);
// The bevelled frame, then the graph, when the kind's window is open.
void paint_curve_window(const CurveWindow& kind);
// Repaints the graph when the kind's window is open and has been painted.
void draw_curve_plot(const CurveWindow& kind);
// A stroke of the mouse in client coordinates into the edited curve: phase 1 press, 0 move,
// 2 release. Every index between the stroke's last two points takes the straight line between
// them; only that span is redrawn.
void drag_curve(const CurveWindow& kind, plat::Point point, int16_t phase);
int64_t curve_window_proc(const CurveWindow& kind, plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);
