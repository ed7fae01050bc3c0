#include "operations/curve_window_common.h"

#include <algorithm>
#include <array>

#include "core/buttons.h"
#include "core/hooks.h"
#include "core/state.h"
#include "core/window_fit.h"
#include "operations/curve_frame.h"
#include "operations/state.h"
#include "platform/gdi.h"
#include "platform/invariant.h"
#include "platform/messages.h"
#include "platform/window.h"

using namespace plat;

namespace {

constexpr uint32_t kCurveStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

using Values = std::array<int16_t, kCurveMaxLength>;

int32_t nonzero(int32_t v) { return v == 0 ? 1 : v; }

void forget_mouse(const CurveWindow& kind) {
    kind.pressedButton = -1;
    kind.dragging = 0;
}

void make_buttons(const CurveWindow& kind, Hwnd window) {
    const int32_t B = get_client_rect(window).bottom;
    for (const CurveButton& b : kind.buttons)
        button_add(window, b.id, b.left, int16_t(B - b.top), b.right, int16_t(B - b.bottom), b.text,
                   b.text ? 0 : hooks.buttonBitmap(b.id));
    operations.curveButtonsMade = 1;
    if (kind.showButtons) kind.showButtons(window);
}

void move_buttons(const CurveWindow& kind, Hwnd window) {
    const int32_t B = get_client_rect(window).bottom;
    for (const CurveButton& b : kind.buttons) button_move(window, b.id, b.left, int16_t(B - b.top));
}

// A place kept from a smaller window, or the first run's default, still shows every button.
void grow_to_show_buttons(const CurveWindow& kind, Hwnd window) {
    int32_t width = 0, height = 0;
    for (const CurveButton& b : kind.buttons) {
        width = std::max<int32_t>(width, b.right + 1);
        height = std::max<int32_t>(height, b.top);
    }
    grow_to_show(window, width, height);
}

// The graph's point of index i with value v.
Point graph_point(const CurveWindow& kind, int32_t i, int32_t v) {
    const Rect& g = kind.graph;
    const int32_t span = nonzero(kind.maximum - kind.minimum);
    return {g.left + kind.xOffset + g.width() * i / kind.xSteps, g.bottom + (kind.minimum - v) * g.height() / span};
}

void draw_polyline(const CurveWindow& kind, Hdc dc, const int16_t* v, int32_t from, int32_t to, Colorref color) {
    std::array<Point, kCurveMaxLength> points;
    int32_t n = 0;
    for (int32_t i = from; i <= to; ++i) points[size_t(n++)] = graph_point(kind, i, v[i]);
    draw_curve_line(dc, points.data(), n, color);
}

void draw_plot(const CurveWindow& kind, Hdc dc) {
    const Rect& g = kind.graph;
    if (kind.clip) intersect_clip_rect(dc, g.left, g.top, g.right + 1, g.bottom + 1);
    clear_curve_graph(dc, g);
    for (const CurvePlot& p : kind.plots)
        if (const int16_t* v = *p.values) draw_polyline(kind, dc, v, 0, kind.last, p.color);
}

// Repaints indices lo..hi of the edited curve: the old line in black, the grid it crossed, the
// new line in its colour. Other curves' lines it covered stay covered.
void repaint_span(const CurveWindow& kind, Hwnd window, const int16_t* old, int32_t lo, int32_t hi) {
    const Rect& g = kind.graph;
    int32_t y1 = g.bottom, y2 = g.top;
    for (int32_t i = lo; i <= hi; ++i) {
        const int32_t y = graph_point(kind, i, old[i - lo]).y;
        y1 = std::min(y1, y), y2 = std::max(y2, y);
    }
    const int32_t x1 = graph_point(kind, lo, 0).x, x2 = graph_point(kind, hi, 0).x;
    Values oldCurve{};
    std::copy(old, old + (hi - lo + 1), oldCurve.begin() + lo);
    paint_through_cycle(window, Rect{g.left, g.top, g.right + 1, g.bottom + 1}, [&](Hdc dc) {
        draw_polyline(kind, dc, oldCurve.data(), lo, hi, rgb(0, 0, 0));
        draw_curve_grid(dc, g, x1, x2, y1, y2);
        draw_polyline(kind, dc, kind.edited, lo, hi, kind.editedColor());
    });
}

}  // namespace

int16_t open_curve_window(const CurveWindow& kind, const char* title) {
    Hwnd& window = operations.curveWindow;
    if (window && !curve_window_of(kind.className)) close_curve_window();
    if (window) {
        bring_window_to_top(window);
        set_window_text(window, title);
        // The new curves are shown at once rather than at the next paint.
        invalidate_rect(window, nullptr, false);
    } else {
        const WindowPlace& p = core.posProfile;
        const Hwnd made = create_window(kind.className, title, kCurveStyle, p.x, p.y, p.width, p.height, core.mainWindow);
        if (!made) return 1;
        forget_mouse(kind);
        // Known as the curve window first, so that it answers its minimum size.
        window = made;
        grow_to_show_buttons(kind, made);
        show_window(made, core.showCommand);
        bring_window_to_top(made);
    }
    update_window(window);
    return 0;
}

int16_t close_curve_window() {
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
    // No stroke or press of either window outlives it.
    operations.profileDragging = operations.mapDragging = 0;
    operations.profilePressedButton = operations.mapPressedButton = -1;
    return 0;
}

bool reshape_curve(int16_t* v, int32_t last, int16_t id, int32_t lo, int32_t hi) {
    ZOLT_INVARIANT(last >= 1 && last < kCurveMaxLength);
    const int32_t length = last + 1;
    Values n;
    std::copy(v, v + length, n.begin());
    switch (id) {
        case kCurveShiftLeft:
            for (int32_t i = 0; i <= last; ++i) v[i] = n[size_t((i + 4) % length)];
            return true;
        case kCurveShiftRight:
            for (int32_t i = 0; i <= last; ++i) v[i] = n[size_t((i + length - 4) % length)];
            return true;
        case kCurveRaise:
            for (int32_t i = 0; i <= last; ++i) v[i] = int16_t(std::min(v[i] + 5, hi));
            return true;
        case kCurveLower:
            for (int32_t i = 0; i <= last; ++i) v[i] = int16_t(std::max(v[i] - 5, lo));
            return true;
        case kCurveSharpen: {
            auto at = [&n, last](int32_t k) -> int32_t { return n[size_t(std::clamp(k, 0, last))]; };
            int32_t s = 0;
            for (int32_t k = -10; k <= 10; ++k) s += at(k);
            for (int32_t i = 1; i < last; ++i) {
                s += at(i + 10) - at(i - 11);
                v[i] = int16_t(std::clamp(v[i] + (v[i] - s / 21) / 4, lo, hi));
            }
            return true;
        }
        case kCurveSmooth:
            // Summed in 32 bits: values from a file need not fit a 16-bit sum.
            for (int32_t i = 1; i < last; ++i) v[i] = int16_t((n[size_t(i - 1)] + 2 * n[size_t(i)] + n[size_t(i + 1)]) / 4);
            return true;
        default: return false;
    }
}

void paint_curve_window_message(Hwnd window, bool buttonsMade, const std::function<void()>& makeButtons,
                                const std::function<void()>& paintFrame) {
    // Validated first: the buttons and the frame then draw through cycles of their own, which a
    // paint still open would clip to nothing.
    PaintStruct ps;
    begin_paint(window, ps);
    end_paint(window, ps);
    if (buttonsMade)
        buttons_draw_window(window);
    else
        makeButtons();
    paintFrame();
}

void paint_curve_window(const CurveWindow& kind) {
    const Hwnd window = curve_window_of(kind.className);
    if (!window) return;
    const Rect c = get_client_rect(window);
    paint_through_cycle(window, c, [&](Hdc dc) {
        kind.graph = paint_curve_bevel(dc, c.right, c.bottom);
        draw_plot(kind, dc);
    });
}

void draw_curve_plot(const CurveWindow& kind) {
    const Hwnd window = curve_window_of(kind.className);
    if (!window || kind.graph.empty()) return;
    const Rect& g = kind.graph;
    paint_through_cycle(window, Rect{g.left, g.top, g.right + 1, g.bottom + 1}, [&](Hdc dc) { draw_plot(kind, dc); });
}

void drag_curve(const CurveWindow& kind, Point point, int16_t phase) {
    int16_t* v = kind.edited;
    if (!v) return;
    const int32_t last = kind.last;
    const Rect& g = kind.graph;
    const int32_t lo = kind.minimum, hi = std::max(lo, kind.maximum);
    const int32_t index = std::clamp((point.x - g.left) * last / nonzero(g.right - g.left), 0, last);
    const int32_t value =
        std::clamp(kind.maximum + (point.y - g.top) * (kind.minimum - kind.maximum) / nonzero(g.bottom - g.top), lo, hi);
    int32_t lastIndex = kind.lastIndex, lastValue = kind.lastValue;
    if (phase == 1) lastIndex = index, lastValue = value;
    kind.lastIndex = int16_t(index);
    kind.lastValue = int16_t(value);

    int32_t ia = std::clamp(lastIndex, 0, last), a = lastValue, ic = index, c = value;
    if (ia > ic) std::swap(ia, ic), std::swap(a, c);
    const int32_t from = std::max(0, ia - 1), to = std::min(last, ic + 1);
    Values old;
    std::copy(v + from, v + to + 1, old.begin());
    for (int32_t i = ia; i <= ic; ++i) v[i] = int16_t(a + (a - c) * (ia - i) / nonzero(ic - ia));
    if (const Hwnd window = curve_window_of(kind.className); window && !g.empty()) repaint_span(kind, window, old.data(), from, to);
}

int64_t curve_window_proc(const CurveWindow& kind, Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    const bool current = window == operations.curveWindow && window != 0;
    switch (message) {
        case WM_SIZE:
            if (operations.curveButtonsMade && current) move_buttons(kind, window);
            return 0;
        case WM_PAINT:
            if (!current) break;
            paint_curve_window_message(window, operations.curveButtonsMade != 0, [&] { make_buttons(kind, window); },
                                       [&] { paint_curve_window(kind); });
            return 0;
        case WM_CLOSE:
            if (current) close_curve_window();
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
            kind.pressedButton = buttons_track_mouse(window, p.x, p.y, 0);
            const Rect& g = kind.graph;
            if (kind.pressedButton < 0 && p.x >= g.left && p.x <= g.right && p.y >= g.top && p.y <= g.bottom) {
                kind.dragging = 1;
                drag_curve(kind, p, 1);
            }
            return 0;
        }
        case WM_MOUSEMOVE: {
            if (!current) return 0;
            const Point p = point_of(lParam);
            if (kind.pressedButton >= 0) buttons_track_mouse(window, p.x, p.y, 1);
            if (kind.dragging) drag_curve(kind, p, 0);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            if (!current) return 0;
            const Point p = point_of(lParam);
            release_capture();
            const int16_t pressed = kind.pressedButton;
            kind.pressedButton = -1;
            if (pressed >= 0) {
                if (buttons_track_mouse(window, p.x, p.y, 2) == pressed) kind.press(window, pressed);
                // A state button pressed and let go elsewhere must still show its state.
                if (kind.showButtons && window == operations.curveWindow) kind.showButtons(window);
            }
            if (kind.dragging && window == operations.curveWindow) {
                drag_curve(kind, p, 2);
                kind.dragging = 0;
                if (kind.repaintAfterStroke) paint_curve_window(kind);
            }
            return 0;
        }
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: return 0;
        default: break;
    }
    return def_window_proc(window, message, wParam, lParam);
}
