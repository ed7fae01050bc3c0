#include "operations/curve_windows.h"

#include <algorithm>
#include <array>

#include "core/buttons.h"
#include "core/hooks.h"
#include "core/state.h"
#include "operations/curve_frame.h"
#include "operations/state.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/window.h"

using namespace plat;

namespace {

constexpr int32_t kLast = 200;  // the last index of a curve
constexpr uint32_t kProfileStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

struct ButtonPlace {
    int16_t id;
    int16_t left, right, top, bottom;  // top and bottom below the client height
    const char* text;
};
constexpr ButtonPlace kButtons[] = {
    {kProfileShiftLeft, 3, 27, 35, 11, nullptr},  {kProfileRaise, 29, 53, 43, 23, nullptr},
    {kProfileLower, 29, 53, 22, 2, nullptr},      {kProfileShiftRight, 55, 79, 35, 11, nullptr},
    {kProfileSharpen, 83, 111, 37, 9, nullptr},   {kProfileSmooth, 113, 141, 37, 9, nullptr},
    {kProfileSymmetry, 151, 243, 37, 9, "Symmetry"}, {kProfileClose, 247, 335, 37, 9, "Close"},
};

int32_t nonzero(int32_t v) { return v == 0 ? 1 : v; }

void make_buttons(Hwnd window) {
    const int32_t B = get_client_rect(window).bottom;
    for (const ButtonPlace& b : kButtons)
        button_add(window, b.id, b.left, int16_t(B - b.top), b.right, int16_t(B - b.bottom), b.text,
                   b.text ? 0 : hooks.buttonBitmap(b.id));
    operations.curveButtonsMade = 1;
}

void move_buttons(Hwnd window) {
    const int32_t B = get_client_rect(window).bottom;
    for (const ButtonPlace& b : kButtons) button_move(window, b.id, b.left, int16_t(B - b.top));
}

// The graph's point of index i with value v.
Point graph_point(int32_t i, int32_t v) {
    const Rect& g = operations.profileGraphRect;
    const int32_t span = nonzero(operations.profileMax - operations.profileMin);
    return {g.left + g.width() * i / kLast, g.bottom + (operations.profileMin - v) * g.height() / span};
}

void draw_polyline(Hdc dc, const int16_t* v, int32_t from, int32_t to, Colorref color) {
    std::array<Point, kLast + 1> points;
    int32_t n = 0;
    for (int32_t i = from; i <= to; ++i) points[size_t(n++)] = graph_point(i, v[i]);
    draw_curve_line(dc, points.data(), n, color);
}

void draw_graph(Hdc dc) {
    clear_curve_graph(dc, operations.profileGraphRect);
    if (operations.profileCurve) draw_polyline(dc, operations.profileCurve, 0, kLast, rgb(0, 255, 0));
}

void paint_frame(Hdc dc, int32_t W, int32_t B) {
    operations.profileGraphRect = paint_curve_bevel(dc, W, B);
    draw_graph(dc);
}

// The paint validates (and erases) first: the buttons' drawing validates the whole window, so a
// frame drawn after them inside the paint was clipped to nothing.
void paint_window(Hwnd window) {
    PaintStruct ps;
    begin_paint(window, ps);
    end_paint(window, ps);
    if (operations.curveButtonsMade)
        buttons_draw_window(window);
    else
        make_buttons(window);
    paint_profile_frame();
}

int32_t clamp_value(int32_t v) { return std::clamp(v, operations.profileMin, std::max(operations.profileMin, operations.profileMax)); }

// Repaints indices lo..hi: the old line in black, the grid it crossed, the new line in green.
void repaint_span(const int16_t* old, int32_t lo, int32_t hi) {
    const Hwnd window = curve_window_of("profileClass");
    const Rect& g = operations.profileGraphRect;
    int32_t y1 = g.bottom, y2 = g.top;
    for (int32_t i = lo; i <= hi; ++i) {
        const int32_t y = graph_point(i, old[i - lo]).y;
        y1 = std::min(y1, y), y2 = std::max(y2, y);
    }
    const int32_t x1 = graph_point(lo, 0).x, x2 = graph_point(hi, 0).x;
    std::array<int16_t, kLast + 1> oldCurve{};
    std::copy(old, old + (hi - lo + 1), oldCurve.begin() + lo);
    paint_through_cycle(window, Rect{g.left, g.top, g.right + 1, g.bottom + 1}, [&](Hdc dc) {
        draw_polyline(dc, oldCurve.data(), lo, hi, rgb(0, 0, 0));
        draw_curve_grid(dc, g, x1, x2, y1, y2);
        draw_polyline(dc, operations.profileCurve, lo, hi, rgb(0, 255, 0));
    });
}

}  // namespace

int16_t open_profile_window(int16_t* curve, const char* title, int32_t minimum, int32_t maximum) {
    operations.profileCurve = curve;
    operations.profileMin = minimum;
    operations.profileMax = maximum;
    Hwnd& window = operations.curveWindow;
    // The colour map window gives the one curve window up to the profile.
    if (window && !curve_window_of("profileClass")) close_profile_window();
    if (window) {
        bring_window_to_top(window);
        set_window_text(window, title);
        // The new curve is shown at once rather than at the next paint.
        invalidate_rect(window, nullptr, false);
    } else {
        const WindowPlace& p = core.posProfile;
        const Hwnd made = create_window("profileClass", title, kProfileStyle, p.x, p.y, p.width, p.height, core.mainWindow);
        if (!made) return 1;
        show_window(made, core.showCommand);
        bring_window_to_top(made);
        window = made;
    }
    update_window(window);
    return 0;
}

int16_t close_profile_window() {
    if (!operations.curveWindow) return 0;
    const Rect r = get_window_rect(operations.curveWindow);
    const Rect main = get_window_rect(core.mainWindow);
    core.posMain.x = main.left;
    core.posMain.y = main.top;
    core.posProfile = {r.left - core.frameWidth - main.left, r.top - core.captionMenuHeight - main.top, r.width(), r.height()};
    buttons_remove_window(operations.curveWindow);
    destroy_window(operations.curveWindow);
    operations.curveWindow = 0;
    operations.curveButtonsMade = 0;
    operations.profileDragging = 0;
    operations.profilePressedButton = -1;
    return 0;
}

int16_t press_profile_button(Hwnd, int16_t id) {
    if (id == kProfileClose) return close_profile_window();
    int16_t* v = operations.profileCurve;
    if (!v) return 0;
    const int32_t lo = operations.profileMin, hi = std::max(lo, operations.profileMax);
    std::array<int16_t, kLast + 1> n;
    std::copy(v, v + kLast + 1, n.begin());
    switch (id) {
        case kProfileShiftLeft:
            for (int32_t i = 0; i <= kLast; ++i) v[i] = n[size_t((i + 4) % (kLast + 1))];
            break;
        case kProfileShiftRight:
            for (int32_t i = 0; i <= kLast; ++i) v[i] = n[size_t((i + kLast + 1 - 4) % (kLast + 1))];
            break;
        case kProfileRaise:
            for (int32_t i = 0; i <= kLast; ++i) v[i] = int16_t(std::min(v[i] + 5, hi));
            break;
        case kProfileLower:
            for (int32_t i = 0; i <= kLast; ++i) v[i] = int16_t(std::max(v[i] - 5, lo));
            break;
        case kProfileSharpen: {
            auto at = [&n](int32_t k) -> int32_t { return n[size_t(std::clamp(k, 0, kLast))]; };
            int32_t s = 0;
            for (int32_t k = -10; k <= 10; ++k) s += at(k);
            for (int32_t i = 1; i < kLast; ++i) {
                s += at(i + 10) - at(i - 11);
                v[i] = int16_t(std::clamp(v[i] + (v[i] - s / 21) / 4, lo, hi));
            }
            break;
        }
        case kProfileSmooth:
            // Summed in 32 bits: values from a file need not fit a 16-bit sum.
            for (int32_t i = 1; i < kLast; ++i) v[i] = int16_t((n[size_t(i - 1)] + 2 * n[size_t(i)] + n[size_t(i + 1)]) / 4);
            break;
        case kProfileSymmetry:
            for (int32_t i = 101; i <= kLast; ++i) v[i] = v[kLast - i];
            break;
        default: return 0;
    }
    draw_profile_graph();
    return 0;
}

void paint_profile_frame() {
    const Hwnd window = curve_window_of("profileClass");
    if (!window) return;
    const Rect c = get_client_rect(window);
    paint_through_cycle(window, c, [&](Hdc dc) { paint_frame(dc, c.right, c.bottom); });
}

void draw_profile_graph() {
    const Hwnd window = curve_window_of("profileClass");
    if (!window || operations.profileGraphRect.empty()) return;
    const Rect& g = operations.profileGraphRect;
    paint_through_cycle(window, Rect{g.left, g.top, g.right + 1, g.bottom + 1}, draw_graph);
}

void drag_profile_curve(Point point, int16_t phase) {
    int16_t* v = operations.profileCurve;
    if (!v) return;
    const Rect& g = operations.profileGraphRect;
    const int32_t index = std::clamp((point.x - g.left) * kLast / nonzero(g.right - g.left), 0, kLast);
    const int32_t value = clamp_value(operations.profileMax + (point.y - g.top) * (operations.profileMin - operations.profileMax) /
                                                                  nonzero(g.bottom - g.top));
    int32_t lastIndex = operations.profileLastIndex, lastValue = operations.profileLastValue;
    if (phase == 1) lastIndex = index, lastValue = value;
    operations.profileLastIndex = int16_t(index);
    operations.profileLastValue = int16_t(value);

    int32_t ia = lastIndex, a = lastValue, ic = index, c = value;
    if (ia > ic) std::swap(ia, ic), std::swap(a, c);
    const int32_t lo = std::max(0, ia - 1), hi = std::min(kLast, ic + 1);
    std::array<int16_t, kLast + 1> old;
    std::copy(v + lo, v + hi + 1, old.begin());
    for (int32_t i = ia; i <= ic; ++i) v[i] = int16_t(a + (a - c) * (ia - i) / nonzero(ic - ia));
    if (curve_window_of("profileClass") && !g.empty()) repaint_span(old.data(), lo, hi);
}


int64_t PROFILEPROC(Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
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
            if (current) close_profile_window();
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
            operations.profilePressedButton = buttons_track_mouse(window, p.x, p.y, 0);
            const Rect& g = operations.profileGraphRect;
            if (operations.profilePressedButton < 0 && p.x >= g.left && p.x <= g.right && p.y >= g.top && p.y <= g.bottom) {
                operations.profileDragging = 1;
                drag_profile_curve(p, 1);
            }
            return 0;
        }
        case WM_MOUSEMOVE: {
            if (!current) return 0;
            const Point p = point_of(lParam);
            if (operations.profilePressedButton >= 0) buttons_track_mouse(window, p.x, p.y, 1);
            if (operations.profileDragging) drag_profile_curve(p, 0);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            if (!current) return 0;
            const Point p = point_of(lParam);
            release_capture();
            const int16_t pressed = operations.profilePressedButton;
            operations.profilePressedButton = -1;
            if (pressed >= 0 && buttons_track_mouse(window, p.x, p.y, 2) == pressed) press_profile_button(window, pressed);
            if (operations.profileDragging && operations.curveWindow) {
                drag_profile_curve(p, 2);
                operations.profileDragging = 0;
            }
            return 0;
        }
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: return 0;
        default: break;
    }
    return def_window_proc(window, message, wParam, lParam);
}
