/*
 * Binds the profile curve to the shared curve window: kProfile describes the buttons, the single
 * plotted curve and the fields of operations that hold its state. Opening stores the curve and its
 * range there first, then hands kProfile to the shared code. Messages enter through PROFILEPROC
 * and go to the shared procedure with the same description, whose press entry leads back to
 * press_profile_button; that changes the curve and redraws the graph.
 */
#include "operations/curve_windows.h"

#include <algorithm>

#include "operations/curve_window_common.h"
#include "operations/state.h"
#include "platform/gdi.h"

using namespace plat;

namespace {

constexpr int32_t kLast = 200;  // the last index of a curve
constexpr const char* kProfileClass = "profileClass";

constexpr CurveButton kButtons[] = {
    {kProfileShiftLeft, 3, 27, 35, 11, nullptr},  {kProfileRaise, 29, 53, 43, 23, nullptr},
    {kProfileLower, 29, 53, 22, 2, nullptr},      {kProfileShiftRight, 55, 79, 35, 11, nullptr},
    {kProfileSharpen, 83, 111, 37, 9, nullptr},   {kProfileSmooth, 113, 141, 37, 9, nullptr},
    {kProfileSymmetry, 151, 243, 37, 9, "Symmetry"}, {kProfileClose, 247, 335, 37, 9, "Close"},
};
const CurvePlot kPlots[] = {{&operations.profileCurve, rgb(0, 255, 0)}};

Colorref green() { return rgb(0, 255, 0); }

const CurveWindow kProfile{
    .className = kProfileClass,
    .last = kLast,
    .xOffset = 0,
    .xSteps = kLast,
    .clip = false,
    .repaintAfterStroke = false,
    .buttons = kButtons,
    .plots = kPlots,
    .edited = operations.profileCurve,
    .minimum = operations.profileMin,
    .maximum = operations.profileMax,
    .graph = operations.profileGraphRect,
    .pressedButton = operations.profilePressedButton,
    .dragging = operations.profileDragging,
    .lastIndex = operations.profileLastIndex,
    .lastValue = operations.profileLastValue,
    .editedColor = green,
    .press = press_profile_button,
    .showButtons = nullptr,
};

}  // namespace

int16_t open_profile_window(int16_t* curve, const char* title, int32_t minimum, int32_t maximum) {
    // The pointer is kept, not a copy: Symmetry and the other edits write into the caller's
    // values, so all 201 must stay alive while the curve is edited.
    operations.profileCurve = curve;
    operations.profileMin = minimum;
    operations.profileMax = maximum;
    return open_curve_window(kProfile, title);
}

int16_t close_profile_window() { return close_curve_window(); }

int16_t press_profile_button(Hwnd, int16_t id) {
    if (id == kProfileClose) return close_profile_window();
    int16_t* v = operations.profileCurve;
    if (!v) return 0;
    // The left half is mirrored onto the right about index 100, which keeps its value: v[101]
    // takes v[99] and v[200] takes v[0].
    if (id == kProfileSymmetry) {
        for (int32_t i = 101; i <= kLast; ++i) v[i] = v[kLast - i];
    } else if (!reshape_curve(v, kLast, id, operations.profileMin, std::max(operations.profileMin, operations.profileMax))) {
        // The id belongs to no reshaping button, so the curve is unchanged and nothing is redrawn.
        return 0;
    }
    draw_profile_graph();
    return 0;
}

void paint_profile_frame() { paint_curve_window(kProfile); }

void draw_profile_graph() { draw_curve_plot(kProfile); }

void drag_profile_curve(Point point, int16_t phase) { drag_curve(kProfile, point, phase); }

int64_t PROFILEPROC(Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    return curve_window_proc(kProfile, window, message, wParam, lParam);
}
