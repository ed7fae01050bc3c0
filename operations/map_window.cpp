/*
 * Describes the colour map window to the shared curve window code and handles what is its own:
 * three maps plotted together, of which one is edited. mapChannel chooses the map, and mapCurrent
 * must point at that same map, because the shared strokes and the reshaping buttons write through
 * mapCurrent while the colour and the pressed button follow mapChannel. Both are therefore set
 * together, on opening and when R, G or B is pressed.
 */
#include "operations/map_window.h"

#include <algorithm>

#include "core/buttons.h"
#include "operations/curve_frame.h"
#include "operations/curve_window_common.h"
#include "operations/state.h"
#include "platform/gdi.h"

using namespace plat;

namespace {

// With 256 steps and an offset of -1, a graph 256 pixels wide puts index 0 at left - 1, index 1 at
// left and index 255 at left + 254.
constexpr int32_t kLast = 255;  // the last index of a map
constexpr const char* kMapClass = "mapClass";

constexpr CurveButton kButtons[] = {
    {kMapShiftLeft, 3, 27, 35, 11, nullptr}, {kMapRaise, 29, 53, 43, 23, nullptr},
    {kMapLower, 29, 53, 22, 2, nullptr},     {kMapShiftRight, 55, 79, 35, 11, nullptr},
    {kMapSharpen, 83, 111, 37, 9, nullptr},  {kMapSmooth, 113, 141, 37, 9, nullptr},
    {kMapRed, 151, 181, 37, 9, "R"},         {kMapGreen, 186, 216, 37, 9, "G"},
    {kMapBlue, 221, 251, 37, 9, "B"},        {kMapClose, 256, 344, 37, 9, "Close"},
};
// The position here is the channel number, shared with kChannelColors and map_of: 0 red, 1 green,
// 2 blue. The three must keep the same order.
constexpr int16_t kChannelButtons[] = {kMapRed, kMapGreen, kMapBlue};
const Colorref kChannelColors[] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)};
// Blue, then green, then red on top.
const CurvePlot kPlots[] = {
    {&operations.mapBlue, kChannelColors[2]},
    {&operations.mapGreen, kChannelColors[1]},
    {&operations.mapRed, kChannelColors[0]},
};

Hwnd map_window() { return curve_window_of(kMapClass); }

int16_t* map_of(int16_t channel) {
    return channel == 1 ? operations.mapGreen : channel == 2 ? operations.mapBlue : operations.mapRed;
}

void show_channel_buttons(Hwnd window) {
    for (int16_t c = 0; c < 3; ++c) button_set_pressed(window, kChannelButtons[c], int16_t(c == operations.mapChannel));
}

Colorref channel_color() { return kChannelColors[operations.mapChannel]; }

// Index 0 sits one pixel left of the plot, so the plot is clipped: the bevel there stays as
// painted. A stroke hides the other maps' lines it crosses; its release brings them back.
const CurveWindow kMap{
    .className = kMapClass,
    .last = kLast,
    .xOffset = -1,
    .xSteps = kLast + 1,
    .clip = true,
    .repaintAfterStroke = true,
    .buttons = kButtons,
    .plots = kPlots,
    .edited = operations.mapCurrent,
    .minimum = operations.mapMin,
    .maximum = operations.mapMax,
    .graph = operations.mapGraphRect,
    .pressedButton = operations.mapPressedButton,
    .dragging = operations.mapDragging,
    .lastIndex = operations.mapLastIndex,
    .lastValue = operations.mapLastValue,
    .editedColor = channel_color,
    .press = press_color_map_button,
    .showButtons = show_channel_buttons,
};

}  // namespace

int16_t open_color_map_window(int16_t* red, int16_t* green, int16_t* blue, const char* title, int32_t minimum,
                              int32_t maximum) {
    operations.mapRed = red;
    operations.mapGreen = green;
    operations.mapBlue = blue;
    operations.mapMin = minimum;
    operations.mapMax = maximum;
    // The channel chosen earlier is kept across openings. It is clamped because channel_color uses
    // it as an index unchecked: 7 becomes 2 and -1 becomes 0.
    operations.mapChannel = std::clamp<int16_t>(operations.mapChannel, 0, 2);
    operations.mapCurrent = map_of(operations.mapChannel);
    return open_curve_window(kMap, title);
}

int16_t close_color_map_window() {
    // close_curve_window closes whichever curve window is open, so without this test an open
    // profile window would be closed instead.
    if (!map_window()) return 0;
    return close_curve_window();
}

void repaint_color_map_window() { paint_curve_window(kMap); }

int16_t press_color_map_button(Hwnd window, int16_t id) {
    if (id == kMapClose) return close_color_map_window();
    for (int16_t c = 0; c < 3; ++c) {
        if (id != kChannelButtons[c]) continue;
        operations.mapChannel = c;
        operations.mapCurrent = map_of(c);
        // Only the buttons change here: the three maps are plotted in a fixed order whichever is
        // edited.
        show_channel_buttons(window);
        return 0;
    }
    int16_t* v = operations.mapCurrent;
    if (!v) return 0;
    // A maximum below the minimum is raised to it, so the limits handed on are never reversed.
    if (!reshape_curve(v, kLast, id, operations.mapMin, std::max(operations.mapMin, operations.mapMax))) return 0;
    draw_color_map_plot();
    return 0;
}

void draw_color_map_plot() { draw_curve_plot(kMap); }

void drag_color_map_curve(Point point, int16_t phase) { drag_curve(kMap, point, phase); }

int64_t MAPPROC(Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    return curve_window_proc(kMap, window, message, wParam, lParam);
}
