#include "operations/map_window.h"

#include <algorithm>
#include <array>

#include "core/buttons.h"
#include "core/hooks.h"
#include "core/state.h"
#include "operations/curve_frame.h"
#include "operations/curve_windows.h"
#include "operations/state.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/window.h"

using namespace plat;

namespace {

constexpr int32_t kLast = 255;  // the last index of a map
constexpr uint32_t kMapStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr const char* kMapClass = "mapClass";

struct ButtonPlace {
    int16_t id;
    int16_t left, right, top, bottom;  // top and bottom below the client height
    const char* text;
};
constexpr ButtonPlace kButtons[] = {
    {kMapShiftLeft, 3, 27, 35, 11, nullptr}, {kMapRaise, 29, 53, 43, 23, nullptr},
    {kMapLower, 29, 53, 22, 2, nullptr},     {kMapShiftRight, 55, 79, 35, 11, nullptr},
    {kMapSharpen, 83, 111, 37, 9, nullptr},  {kMapSmooth, 113, 141, 37, 9, nullptr},
    {kMapRed, 151, 181, 37, 9, "R"},         {kMapGreen, 186, 216, 37, 9, "G"},
    {kMapBlue, 221, 251, 37, 9, "B"},        {kMapClose, 256, 344, 37, 9, "Close"},
};
constexpr int16_t kChannelButtons[] = {kMapRed, kMapGreen, kMapBlue};
const Colorref kChannelColors[] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)};

int32_t nonzero(int32_t v) { return v == 0 ? 1 : v; }

Hwnd map_window() { return curve_window_of(kMapClass); }

int16_t* map_of(int16_t channel) {
    return channel == 1 ? operations.mapGreen : channel == 2 ? operations.mapBlue : operations.mapRed;
}

void show_channel_buttons(Hwnd window) {
    for (int16_t c = 0; c < 3; ++c) button_set_pressed(window, kChannelButtons[c], int16_t(c == operations.mapChannel));
}

void make_buttons(Hwnd window) {
    const int32_t B = get_client_rect(window).bottom;
    for (const ButtonPlace& b : kButtons)
        button_add(window, b.id, b.left, int16_t(B - b.top), b.right, int16_t(B - b.bottom), b.text,
                   b.text ? 0 : hooks.buttonBitmap(b.id));
    operations.curveButtonsMade = 1;
    show_channel_buttons(window);
}

void move_buttons(Hwnd window) {
    const int32_t B = get_client_rect(window).bottom;
    for (const ButtonPlace& b : kButtons) button_move(window, b.id, b.left, int16_t(B - b.top));
}

// The plot's point of index i with value v.
Point plot_point(int32_t i, int32_t v) {
    const Rect& g = operations.mapGraphRect;
    const int32_t span = nonzero(operations.mapMax - operations.mapMin);
    return {g.left - 1 + g.width() * i / (kLast + 1), g.bottom + (operations.mapMin - v) * g.height() / span};
}

void draw_map(Hdc dc, const int16_t* v, int32_t from, int32_t to, Colorref color) {
    std::array<Point, kLast + 1> points;
    int32_t n = 0;
    for (int32_t i = from; i <= to; ++i) points[size_t(n++)] = plot_point(i, v[i]);
    draw_curve_line(dc, points.data(), n, color);
}

void draw_plot(Hdc dc) {
    const Rect& g = operations.mapGraphRect;
    // Index 0 sits one pixel left of the plot; the bevel there stays as painted.
    intersect_clip_rect(dc, g.left, g.top, g.right + 1, g.bottom + 1);
    clear_curve_graph(dc, g);
    for (int16_t c = 2; c >= 0; --c)
        if (const int16_t* m = map_of(c)) draw_map(dc, m, 0, kLast, kChannelColors[c]);
}

void paint_frame(Hdc dc, int32_t W, int32_t B) {
    operations.mapGraphRect = paint_curve_bevel(dc, W, B);
    draw_plot(dc);
}

// The paint validates (and erases) first: the buttons and the frame then draw through cycles of
// their own, which a paint still open would clip to nothing.
void paint_window(Hwnd window) {
    PaintStruct ps;
    begin_paint(window, ps);
    end_paint(window, ps);
    if (operations.curveButtonsMade)
        buttons_draw_window(window);
    else
        make_buttons(window);
    repaint_color_map_window();
}

// Repaints indices lo..hi of the current map: the old line in black, the grid it crossed, the
// new line in the channel's colour. The other maps' lines it covered come back at the release.
void repaint_span(Hwnd window, const int16_t* old, int32_t lo, int32_t hi) {
    const Rect& g = operations.mapGraphRect;
    int32_t y1 = g.bottom, y2 = g.top;
    for (int32_t i = lo; i <= hi; ++i) {
        const int32_t y = plot_point(i, old[i - lo]).y;
        y1 = std::min(y1, y), y2 = std::max(y2, y);
    }
    const int32_t x1 = plot_point(lo, 0).x, x2 = plot_point(hi, 0).x;
    std::array<int16_t, kLast + 1> oldMap{};
    std::copy(old, old + (hi - lo + 1), oldMap.begin() + lo);
    paint_through_cycle(window, Rect{g.left, g.top, g.right + 1, g.bottom + 1}, [&](Hdc dc) {
        draw_map(dc, oldMap.data(), lo, hi, rgb(0, 0, 0));
        draw_curve_grid(dc, g, x1, x2, y1, y2);
        draw_map(dc, operations.mapCurrent, lo, hi, kChannelColors[operations.mapChannel]);
    });
}

void forget_mouse() {
    operations.mapPressedButton = -1;
    operations.mapDragging = 0;
}

}  // namespace

int16_t open_color_map_window(int16_t* red, int16_t* green, int16_t* blue, const char* title, int32_t minimum,
                              int32_t maximum) {
    operations.mapRed = red;
    operations.mapGreen = green;
    operations.mapBlue = blue;
    operations.mapMin = minimum;
    operations.mapMax = maximum;
    operations.mapChannel = std::clamp<int16_t>(operations.mapChannel, 0, 2);
    operations.mapCurrent = map_of(operations.mapChannel);
    Hwnd& window = operations.curveWindow;
    // The profile window gives the one curve window up to the maps.
    if (window && !map_window()) close_profile_window();
    if (window) {
        bring_window_to_top(window);
        set_window_text(window, title);
        // The new maps are shown at once rather than at the next paint.
        invalidate_rect(window, nullptr, false);
    } else {
        const WindowPlace& p = core.posProfile;
        const Hwnd made = create_window(kMapClass, title, kMapStyle, p.x, p.y, p.width, p.height, core.mainWindow);
        if (!made) return 1;
        forget_mouse();
        show_window(made, core.showCommand);
        bring_window_to_top(made);
        window = made;
    }
    update_window(window);
    return 0;
}

int16_t close_color_map_window() {
    if (!map_window()) return 0;
    close_profile_window();
    forget_mouse();
    return 0;
}

void repaint_color_map_window() {
    const Hwnd window = map_window();
    if (!window) return;
    const Rect c = get_client_rect(window);
    paint_through_cycle(window, c, [&](Hdc dc) { paint_frame(dc, c.right, c.bottom); });
}

int16_t press_color_map_button(Hwnd window, int16_t id) {
    if (id == kMapClose) return close_color_map_window();
    for (int16_t c = 0; c < 3; ++c) {
        if (id != kChannelButtons[c]) continue;
        operations.mapChannel = c;
        operations.mapCurrent = map_of(c);
        show_channel_buttons(window);
        return 0;
    }
    int16_t* v = operations.mapCurrent;
    if (!v) return 0;
    const int32_t lo = operations.mapMin, hi = std::max(lo, operations.mapMax);
    std::array<int16_t, kLast + 1> n;
    std::copy(v, v + kLast + 1, n.begin());
    switch (id) {
        case kMapShiftLeft:
            for (int32_t i = 0; i <= kLast; ++i) v[i] = n[size_t((i + 4) % (kLast + 1))];
            break;
        case kMapShiftRight:
            for (int32_t i = 0; i <= kLast; ++i) v[i] = n[size_t((i + kLast + 1 - 4) % (kLast + 1))];
            break;
        case kMapRaise:
            for (int32_t i = 0; i <= kLast; ++i) v[i] = int16_t(std::min(v[i] + 5, hi));
            break;
        case kMapLower:
            for (int32_t i = 0; i <= kLast; ++i) v[i] = int16_t(std::max(v[i] - 5, lo));
            break;
        case kMapSharpen: {
            auto at = [&n](int32_t k) -> int32_t { return n[size_t(std::clamp(k, 0, kLast))]; };
            int32_t s = 0;
            for (int32_t k = -10; k <= 10; ++k) s += at(k);
            for (int32_t i = 1; i < kLast; ++i) {
                s += at(i + 10) - at(i - 11);
                v[i] = int16_t(std::clamp(v[i] + (v[i] - s / 21) / 4, lo, hi));
            }
            break;
        }
        case kMapSmooth:
            // Summed in 32 bits, as the profile window does.
            for (int32_t i = 1; i < kLast; ++i) v[i] = int16_t((n[size_t(i - 1)] + 2 * n[size_t(i)] + n[size_t(i + 1)]) / 4);
            break;
        default: return 0;
    }
    draw_color_map_plot();
    return 0;
}

void draw_color_map_plot() {
    const Hwnd window = map_window();
    if (!window || operations.mapGraphRect.empty()) return;
    const Rect& g = operations.mapGraphRect;
    paint_through_cycle(window, Rect{g.left, g.top, g.right + 1, g.bottom + 1}, draw_plot);
}

void drag_color_map_curve(Point point, int16_t phase) {
    int16_t* v = operations.mapCurrent;
    if (!v) return;
    const Rect& g = operations.mapGraphRect;
    const int32_t lo = operations.mapMin, hi = std::max(lo, operations.mapMax);
    const int32_t index = std::clamp((point.x - g.left) * kLast / nonzero(g.right - g.left), 0, kLast);
    const int32_t value =
        std::clamp(operations.mapMax + (point.y - g.top) * (operations.mapMin - operations.mapMax) / nonzero(g.bottom - g.top), lo, hi);
    int32_t lastIndex = operations.mapLastIndex, lastValue = operations.mapLastValue;
    if (phase == 1) lastIndex = index, lastValue = value;
    operations.mapLastIndex = int16_t(index);
    operations.mapLastValue = int16_t(value);

    int32_t ia = std::clamp(lastIndex, 0, kLast), a = lastValue, ic = index, c = value;
    if (ia > ic) std::swap(ia, ic), std::swap(a, c);
    const int32_t from = std::max(0, ia - 1), to = std::min(kLast, ic + 1);
    std::array<int16_t, kLast + 1> old;
    std::copy(v + from, v + to + 1, old.begin());
    for (int32_t i = ia; i <= ic; ++i) v[i] = int16_t(a + (a - c) * (ia - i) / nonzero(ic - ia));
    if (const Hwnd window = map_window(); window && !g.empty()) repaint_span(window, old.data(), from, to);
}

int64_t MAPPROC(Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    const bool current = window == operations.curveWindow && window != 0;
    switch (message) {
        case WM_SIZE:
            if (operations.curveButtonsMade && current) move_buttons(window);
            return 0;
        case WM_PAINT:
            if (!current) break;
            paint_window(window);
            return 0;
        case WM_CLOSE:
            if (current) close_color_map_window();
            return 0;
        case WM_GETMINMAXINFO:
            if (!current) break;
            reinterpret_cast<MinMaxInfo*>(intptr_t(lParam))->minTrackSize = Point{350, 128};
            return 0;
        case WM_KEYUP:
            hooks.commonKey(uint32_t(wParam), 0);
            return 0;
        case WM_LBUTTONDOWN: {
            bring_window_to_top(window);
            update_window(window);
            if (!current) return 0;
            const Point p = point_of(lParam);
            set_capture(window);
            operations.mapPressedButton = buttons_track_mouse(window, p.x, p.y, 0);
            const Rect& g = operations.mapGraphRect;
            if (operations.mapPressedButton < 0 && p.x >= g.left && p.x <= g.right && p.y >= g.top && p.y <= g.bottom) {
                operations.mapDragging = 1;
                drag_color_map_curve(p, 1);
            }
            return 0;
        }
        case WM_MOUSEMOVE: {
            if (!current) return 0;
            const Point p = point_of(lParam);
            if (operations.mapPressedButton >= 0) buttons_track_mouse(window, p.x, p.y, 1);
            if (operations.mapDragging) drag_color_map_curve(p, 0);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            if (!current) return 0;
            const Point p = point_of(lParam);
            release_capture();
            const int16_t pressed = operations.mapPressedButton;
            operations.mapPressedButton = -1;
            if (pressed >= 0) {
                if (buttons_track_mouse(window, p.x, p.y, 2) == pressed) press_color_map_button(window, pressed);
                // A channel button pressed and let go elsewhere must still show the channel.
                if (window == operations.curveWindow) show_channel_buttons(window);
            }
            if (operations.mapDragging && window == operations.curveWindow) {
                drag_color_map_curve(p, 2);
                operations.mapDragging = 0;
                repaint_color_map_window();
            }
            return 0;
        }
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: return 0;
        default: break;
    }
    return def_window_proc(window, message, wParam, lParam);
}
