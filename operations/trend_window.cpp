/*
 * Shows and edits per-frame value curves in child windows, one for each trend that is open.
 * Opening finds or makes the trend and creates its window; the first paint makes the drawn buttons
 * and sets graphRect, and until then strokes do nothing. TRENDPROC looks the trend up again for
 * each message and passes presses to press_trend_button and strokes to drag_trend_curve, which
 * change the values in place and repaint. The paste buffer, the mouse state and the recorded place
 * are shared by all trend windows. Closing a window leaves its trend and values in the list.
 */
#include "operations/trend_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/hooks.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/window_fit.h"
#include "operations/curve_frame.h"
#include "operations/curve_window_common.h"
#include "operations/state.h"
#include "operations/trends.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/strings.h"

using namespace plat;

namespace {

// A child's position counts from the main window's client area, the form in which core.posTrend is
// kept. WS_CLIPSIBLINGS keeps overlapping trend windows from painting over one another.
constexpr uint32_t kTrendStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr Colorref kBlack = rgb(0, 0, 0);
constexpr Colorref kGreen = rgb(0, 255, 0);

// Both distances are measured upwards, so the row stays at the bottom at any height: in a client
// area 200 high, top 37 and bottom 9 give a button from y 163 to 191.
struct ButtonPlace {
    int16_t id;
    int16_t left, right, top, bottom;  // top and bottom below the client height
};
constexpr ButtonPlace kValueRow[] = {
    {kTrendShiftLeft, 3, 27, 35, 11},  {kTrendRaise, 29, 53, 43, 23},    {kTrendLower, 29, 53, 22, 2},
    {kTrendShiftRight, 55, 79, 35, 11}, {kTrendSharpen, 83, 111, 37, 9}, {kTrendSmooth, 113, 141, 37, 9},
    {kTrendMirror, 151, 187, 37, 9},   {kTrendRampUp, 189, 225, 37, 9},  {kTrendRampDown, 227, 263, 37, 9},
    {kTrendCopy, 265, 301, 37, 9},     {kTrendPaste, 303, 339, 37, 9},   {kTrendInvert, 341, 369, 37, 9},
    {kTrendOff, 375, 415, 37, 9},
};
constexpr ButtonPlace kSwitchRow[] = {
    {kTrendShiftLeft, 3, 27, 35, 11}, {kTrendShiftRight, 29, 53, 35, 11}, {kTrendMirror, 57, 93, 37, 9},
    {kTrendCopy, 95, 131, 37, 9},     {kTrendPaste, 133, 169, 37, 9},     {kTrendInvert, 171, 199, 37, 9},
    {kTrendOff, 205, 245, 37, 9},
};

int64_t nonzero(int64_t v) { return v == 0 ? 1 : v; }

template <typename F>
void for_row(const Trend& t, F f) {
    if (t.isSwitch)
        for (const ButtonPlace& b : kSwitchRow) f(b);
    else
        for (const ButtonPlace& b : kValueRow) f(b);
}

void make_buttons(Hwnd window, Trend& t) {
    const int32_t B = get_client_rect(window).bottom;
    // A full button table leaves out what did not fit, unreported.
    for_row(t, [&](const ButtonPlace& b) {
        const bool off = b.id == kTrendOff;
        button_add(window, b.id, b.left, int16_t(B - b.top), b.right, int16_t(B - b.bottom), off ? "Off" : nullptr,
                   off ? 0 : hooks.buttonBitmap(b.id));
    });
    // From here on WM_SIZE moves the row and records the window's place; earlier size messages are
    // ignored.
    t.buttonsMade = 1;
}

// A place kept from a smaller window, or the first run's default, still shows the whole row.
void grow_to_show_row(Hwnd window, const Trend& t) {
    int32_t width = 0, height = 0;
    for_row(t, [&](const ButtonPlace& b) {
        width = std::max<int32_t>(width, b.right + 1);
        height = std::max<int32_t>(height, b.top);
    });
    grow_to_show(window, width, height);
}

void move_buttons(Hwnd window, const Trend& t) {
    const int32_t B = get_client_rect(window).bottom;
    for_row(t, [&](const ButtonPlace& b) { button_move(window, b.id, b.left, int16_t(B - b.top)); });
}

// posTrend takes the window's outer rectangle, relative to the main window's client area.
void record_place(Hwnd window) {
    // The frame and caption are taken off to reach client coordinates: with main.left 100,
    // frameWidth 8 and r.left 158, x becomes 50. The last window sized or closed sets where the
    // next one opens.
    const Rect r = get_window_rect(window);
    const Rect main = get_window_rect(core.mainWindow);
    core.posMain.x = main.left;
    core.posMain.y = main.top;
    core.posTrend = {r.left - core.frameWidth - main.left, r.top - core.captionMenuHeight - main.top, r.width(), r.height()};
}

// The geometry of one trend's graph, shared by drawing and the mouse.
struct Graph {
    // A reference, while the rectangle and frame count beside it are copies: build a new Graph
    // after a paint or a change of the frame total.
    const Trend& t;
    int32_t l, top, r, b, h, n;
    int64_t n1;
    explicit Graph(const Trend& trend)
        : t(trend), l(trend.graphRect.left), top(trend.graphRect.top), r(trend.graphRect.right), b(trend.graphRect.bottom),
          h(b - top), n(trend.frames), n1(nonzero(trend.frames - 1)) {}

    int32_t x_of(int64_t i) const { return int32_t(l + int64_t(r - l) * i / n1); }
    // A range of zero (only a file can give one) draws as a range of one.
    int32_t y_of(int32_t v) const {
        // minValue falls on the bottom line and maxValue on the top: with 0..100 between top 10
        // and b 210, 25 gives y 160. The clamp lets a value outside the range show just one pixel
        // beyond the graph.
        const int64_t y = b + (int64_t(t.minValue) - v) * h / nonzero(int64_t(t.maxValue) - t.minValue);
        return int32_t(std::clamp<int64_t>(y, top - 1, b + 1));
    }
    // The nearest frame to x, and the value under y within the range.
    int32_t frame_at(int32_t x) const {
        // Half a frame step is added before the division cuts off the fraction: with l 10, r 110
        // and 11 frames, x 34 gives frame 2 and x 36 gives 3. The clamp maps a mouse outside the
        // graph to the first or last frame.
        const int64_t f = (x + int64_t(r - l) / (2 * n1) - l) * n1 / nonzero(r - l);
        return int32_t(std::clamp<int64_t>(f, 0, n - 1));
    }
    int32_t value_at(int32_t y) const {
        const int64_t v = (int64_t(top) - y) * (int64_t(t.maxValue) - t.minValue) / nonzero(b - top) + t.maxValue;
        // std::clamp needs its lower bound no higher than its upper, hence the min; a range the
        // wrong way round yields maxValue throughout.
        return int32_t(std::clamp<int64_t>(v, std::min(t.minValue, t.maxValue), t.maxValue));
    }
    // A bar ends halfway to the next frame, where the next bar starts, so there are no gaps: with
    // l 10, r 110 and 11 frames, bar 0 is 10..15, bar 1 is 15..25, and the last is cut off at 110.
    int32_t bar_right(int32_t i) const { return int32_t(std::min<int64_t>(r, l + (2 * int64_t(i) + 1) * (r - l) / n1 / 2)); }
    int32_t bar_left(int32_t i) const { return i == 0 ? l : bar_right(i - 1); }
    int32_t tick_step() const { return n > 9999 ? 1000 : n >= 1000 ? 100 : n >= 100 ? 10 : 1; }
    Rect area() const { return Rect{l, top, r + 1, b + 1}; }
};

Colorref grid_color(const Trend& t) { return t.isSwitch ? rgb(191, 191, 191) : rgb(127, 127, 127); }

// Grid lines meeting x1..x2, y1..y2: horizontal fifths (value trends only) and frame ticks.
void draw_grid(Hdc dc, const Graph& g, int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
    const Hpen pen = create_pen(PS_SOLID, 0, grid_color(g.t));
    const Hgdiobj old = select_object(dc, pen);
    if (!g.t.isSwitch) {
        for (int32_t k = 1; k <= 4; ++k) {
            const int32_t y = g.top + k * g.h / 5;
            if (y < y1 || y > y2) continue;
            move_to(dc, std::max(x1, g.l), y);
            line_to(dc, std::min(x2, g.r) + 1, y);
        }
    }
    const int32_t step = g.tick_step();
    for (int32_t i = step; i < g.n - 1; i += step) {
        const int32_t x = g.x_of(i);
        if (x < x1 || x > x2) continue;
        move_to(dc, x, std::max(y1, g.top));
        line_to(dc, x, std::min(y2, g.b) + 1);
    }
    select_object(dc, old);
    delete_object(pen);
}

// v[0] belongs to frame from, not to frame 0: a caller passes the saved copy of a span, or
// t.values moved on by the same offset.
void draw_line(Hdc dc, const Graph& g, const int16_t* v, int32_t from, int32_t to, Colorref color) {
    std::vector<Point> points;
    points.reserve(size_t(to - from + 1));
    for (int32_t i = from; i <= to; ++i) points.push_back({g.x_of(i), g.y_of(v[i - from])});
    draw_curve_line(dc, points.data(), int32_t(points.size()), color);
}

void draw_bars(Hdc dc, const Graph& g, int32_t from, int32_t to) {
    const Hbrush on = create_solid_brush(kGreen);
    const Hbrush off = create_solid_brush(kBlack);
    // Bars fill the middle three fifths, from y 30 to 90 with top 10 and h 100. Frames at zero are
    // filled black, so a repaint also clears a bar that was on.
    const int32_t y1 = g.top + g.h / 5, y2 = g.top + 4 * g.h / 5;
    for (int32_t i = from; i <= to; ++i) fill_rect(dc, Rect{g.bar_left(i), y1, g.bar_right(i), y2}, g.t.values[i] ? on : off);
    delete_object(on);
    delete_object(off);
}

void draw_graph(Hdc dc, const Trend& t) {
    const Graph g(t);
    const Hbrush black = create_solid_brush(kBlack);
    fill_rect(dc, g.area(), black);
    delete_object(black);
    draw_grid(dc, g, g.l, g.r, g.top, g.b);
    if (t.isSwitch)
        draw_bars(dc, g, 0, g.n - 1);
    else
        draw_line(dc, g, t.values, 0, g.n - 1, kGreen);
}

void paint_frame(Hdc dc, Trend& t, int32_t W, int32_t B) {
    if (!t.isSwitch) {
        const Colorref oldBk = set_bk_color(dc, rgb(127, 127, 127));
        char text[16];
        std::snprintf(text, sizeof text, "%3ld", long(t.maxValue));
        text_out(dc, 2, 2, text);
        std::snprintf(text, sizeof text, "%3ld", long(t.minValue));
        text_out(dc, 2, B - 63, text);
        set_bk_color(dc, oldBk);
    }
    t.graphRect = paint_curve_bevel(dc, W, B);
    draw_graph(dc, t);
}

// The trend at index whose window is open and painted, else null.
Trend* drawable(int32_t index) {
    Trend* t = trend_at(index);
    return t && t->window && !t->graphRect.empty() ? t : nullptr;
}

// Copy into the paste buffer, remade when the frame total has outgrown it.
int16_t copy_values(const Trend& t) {
    OperationsState& o = operations;
    const int32_t n = t.frames;
    if (!o.trendPaste || o.trendPasteRoom < n) {
        // The new buffer is had before the old one is freed, so a failure keeps the earlier copy
        // for pasting. A buffer larger than needed is kept.
        auto* buffer = static_cast<int16_t*>(mem_alloc((int64_t(n) + 4) * int64_t(sizeof(int16_t)), "paste"));
        if (!buffer) {
            message_box(66);
            return 1;
        }
        if (o.trendPaste) mem_free(o.trendPaste);
        o.trendPaste = buffer;
        o.trendPasteRoom = n;
    }
    std::copy(t.values, t.values + n, o.trendPaste);
    o.trendPasteFrames = n;
    o.trendPasteMin = t.minValue;
    o.trendPasteMax = t.maxValue;
    return 0;
}

// Paste over as many frames as were copied and the trend has; the rest keep their values.
void paste_values(Trend& t) {
    const OperationsState& o = operations;
    const int32_t n = std::min(t.frames, o.trendPasteFrames);
    const int16_t* p = o.trendPaste;
    if (t.isSwitch) {
        // Values above the middle of the copied range turn the switch on: from 0..255 the middle
        // is 127, so 128 gives 1 and 127 gives 0.
        const int64_t middle = (int64_t(o.trendPasteMax) + o.trendPasteMin) / 2;
        for (int32_t i = 0; i < n; ++i) t.values[i] = p[i] > middle ? 1 : 0;
        return;
    }
    // Ranges from a file may span all of int32: the product needs more than 64 bits.
    const __int128 span = int64_t(t.maxValue) - t.minValue;
    const __int128 from = nonzero(int64_t(o.trendPasteMax) - o.trendPasteMin);
    // Rescales from the copied range to this one: 64 out of 0..255 becomes 64 * 100 / 255 = 25 in
    // a trend of 0..100.
    for (int32_t i = 0; i < n; ++i) t.values[i] = int16_t((p[i] - int64_t(o.trendPasteMin)) * span / from + t.minValue);
}

// Sharpen and Smooth work from a copy of the values: false after message 22 when none can be had.
bool with_copy(const Trend& t, void (*work)(const Trend&, const int16_t*)) {
    auto* n = static_cast<int16_t*>(mem_alloc(int64_t(t.frames) * int64_t(sizeof(int16_t)), "narray"));
    if (!n) {
        message_box(22);
        return false;
    }
    std::copy(t.values, t.values + t.frames, n);
    work(t, n);
    mem_free(n);
    return true;
}

// Moves each value away from the mean of the 21 frames around it by a quarter of the difference:
// 100 with a mean of 80 becomes 105. The means come from the copy n, so values already changed do
// not feed into later ones. The first and last frames keep their values.
void sharpen(const Trend& t, const int16_t* n) {
    const int32_t last = t.frames - 1;
    const int32_t lo = t.minValue, hi = std::max(t.minValue, t.maxValue);
    auto at = [&](int32_t k) -> int32_t { return n[std::clamp(k, 0, last)]; };
    int32_t s = 0;
    for (int32_t k = -10; k <= 10; ++k) s += at(k);
    for (int32_t i = 1; i < last; ++i) {
        // Slides the sum from centre i - 1 to centre i, which spares adding 21 values per frame;
        // it started at centre 0.
        s += at(i + 10) - at(i - 11);
        t.values[i] = int16_t(std::clamp(t.values[i] + (t.values[i] - s / 21) / 4, lo, hi));
    }
}

// Weights 1, 2, 1: a lone 100 between zeros becomes 50. The result stays between the smallest and
// largest of the three, so it needs no clamp, and the two end frames are left alone.
void smooth(const Trend& t, const int16_t* n) {
    // Summed in 32 bits: values near the ends of the 16-bit range would wrap a 16-bit sum.
    for (int32_t i = 1; i < t.frames - 1; ++i) t.values[i] = int16_t((n[i - 1] + 2 * n[i] + n[i + 1]) / 4);
}

void ramp(Trend& t, int64_t start, int64_t end) {
    const int32_t n = t.frames;
    // An angle's full turn ends one step short, so the ramp does not end where it began.
    const bool turn = (t.minValue == 0 && t.maxValue == 360) || (t.minValue == -180 && t.maxValue == 180);
    // With 5 frames, 0..100 gives 0, 25, 50, 75, 100. Over a turn of 0..360, 4 frames give 0, 90,
    // 180, 270, since 360 would repeat 0.
    const int64_t d = nonzero(turn ? n : n - 1);
    for (int32_t i = 0; i < n; ++i) t.values[i] = int16_t(start + (end - start) * i / d);
}

}  // namespace

// Returns 0 with the window open and in front, 1 when the trend or the window could not be made.
// The setting's address is the trend's key: for a trend that exists, the range and switchFlag
// passed are ignored and name only goes into the title.
int16_t open_trend_window(int32_t* setting, const char* name, int32_t minimum, int32_t maximum, int16_t switchFlag) {
    Trend* t = trend_find(setting);
    if (!t) {
        operations.projectModified = 1;
        t = trend_create(setting, name, minimum, maximum, switchFlag);
        if (!t) return 1;
    }
    if (t->window && is_window(t->window)) {
        bring_window_to_top(t->window);
        update_window(t->window);
        return 0;
    }
    t->window = 0;
    t->buttonsMade = 0;
    const std::string setting_name = name ? name : "";
    std::string title;
    if (setting_name.compare(0, 6, "Transp") == 0) {
        title = "Trend - " + setting_name;
    } else {
        std::string op = string_resource(core.currentOp);
        if (op.size() > 100) op.resize(100);
        title = "Trend - " + op + ": " + setting_name;
    }
    // Ending a trend closes its window through this file.
    trends_set_window_closer(close_trend_window);
    const int32_t k = trend_index_of_setting(setting);
    const WindowPlace& p = core.posTrend;
    // Each trend opens 2 pixels further right and down per index, so windows opened from one place
    // do not hide each other: index 3 is moved 6 pixels.
    const Hwnd made = create_window("trendClass", title, kTrendStyle, p.x + 2 * k, p.y + 2 * k, p.width, p.height, core.mainWindow);
    if (!made) return 1;
    // Known to its trend before its first paint, which makes the buttons.
    t->window = made;
    grow_to_show_row(made, *t);
    show_window(made, core.showCommand);
    bring_window_to_top(made);
    update_window(made);
    return 0;
}

// Works for a handle whose window has already gone: the trend is still detached from it, and the
// steps that need a live window are skipped.
void close_trend_window(Hwnd window) {
    const int32_t index = trend_index_of_window(window);
    if (Trend* t = trend_at(index)) {
        t->window = 0;
        t->buttonsMade = 0;
        t->graphRect = Rect{};
    }
    // The mouse state is shared, so only the window that holds the capture may end the stroke or
    // press.
    if (get_capture() == window) {
        operations.trendDragging = 0;
        operations.trendPressedButton = -1;
    }
    if (!is_window(window)) return;
    record_place(window);
    buttons_remove_window(window);
    destroy_window(window);
}

void close_all_trend_windows() {
    for (int32_t i = 0; i < trend_count(); ++i)
        if (const Trend* t = trend_at(i); t->window) close_trend_window(t->window);
}

int16_t press_trend_button(Hwnd, int16_t id, int32_t index) {
    Trend* t = trend_at(index);
    if (!t) return 0;
    int16_t* v = t->values;
    const int32_t n = t->frames;
    const int32_t lo = t->minValue, hi = t->maxValue;
    switch (id) {
        case kTrendShiftLeft:
            if (n < 4) return 0;
            std::rotate(v, v + 1, v + n);
            break;
        case kTrendShiftRight:
            if (n < 4) return 0;
            std::rotate(v, v + n - 1, v + n);
            break;
        case kTrendRaise:
            for (int32_t i = 0; i < n; ++i)
                if (v[i] + 5 > hi) v[i] = int16_t(hi);
                else v[i] = int16_t(v[i] + 5);
            break;
        case kTrendLower:
            for (int32_t i = 0; i < n; ++i)
                if (v[i] - 5 < lo) v[i] = int16_t(lo);
                else v[i] = int16_t(v[i] - 5);
            break;
        case kTrendSharpen:
            if (!with_copy(*t, sharpen)) return 0;
            break;
        case kTrendSmooth:
            if (!with_copy(*t, smooth)) return 0;
            break;
        case kTrendMirror:
            // The first half is copied backwards over the second: 1 2 3 4 5 6 becomes 1 2 3 3 2 1.
            // With an odd count the middle frame keeps its value.
            for (int32_t i = n / 2; i < n; ++i) v[i] = v[n - 1 - i];
            break;
        case kTrendRampUp: ramp(*t, lo, hi); break;
        case kTrendRampDown: ramp(*t, hi, lo); break;
        case kTrendCopy: return copy_values(*t);
        case kTrendPaste:
            if (!operations.trendPaste) {
                message_box(67);
                return 0;
            }
            paste_values(*t);
            break;
        case kTrendInvert:
            for (int32_t i = 0; i < n; ++i) v[i] = t->isSwitch ? int16_t(v[i] ? 0 : 1) : int16_t(int64_t(hi) + lo - v[i]);
            break;
        case kTrendOff:
            // The setting keeps the value it has.
            trend_delete(t->setting);
            // The trend and its window are gone and later trends may have moved down, so t, v and
            // index must not be used again; the redraw is skipped.
            return 0;
        default: return 0;
    }
    draw_trend_graph(index);
    return 0;
}

void paint_trend_frame(int32_t index) {
    Trend* t = trend_at(index);
    if (!t || !t->window) return;
    const Rect c = get_client_rect(t->window);
    paint_through_cycle(t->window, c, [&](Hdc dc) { paint_frame(dc, *t, c.right, c.bottom); });
}

void draw_trend_graph(int32_t index) {
    const Trend* t = drawable(index);
    if (!t) return;
    paint_through_cycle(t->window, Graph(*t).area(), [&](Hdc dc) { draw_graph(dc, *t); });
}

void drag_trend_curve(int32_t index, Point point, int16_t phase) {
    Trend* t = trend_at(index);
    if (!t || t->graphRect.empty()) return;
    if (t->isSwitch) {
        drag_trend_switch(index, point, phase);
        return;
    }
    OperationsState& o = operations;
    const Graph g(*t);
    const int32_t frame = g.frame_at(point.x), value = g.value_at(point.y);
    // Phase 1 begins a stroke, so both its ends are this point; 0 and 2 carry it on from the
    // previous one.
    if (phase == 1) o.trendLastFrame = frame, o.trendLastValue = value;
    int32_t fa = std::clamp(o.trendLastFrame, 0, g.n - 1), a = o.trendLastValue, fc = frame, c = value;
    // The point is stored before the swap below, which only orders the local copies, so the next
    // piece starts at the mouse.
    o.trendLastFrame = frame;
    o.trendLastValue = value;
    if (fa > fc) std::swap(fa, fc), std::swap(a, c);

    // One frame more on either side, because the line pieces joining the drawn frames to their
    // neighbours change as well.
    const int32_t lo = std::max(0, fa - 1), hi = std::min(g.n - 1, fc + 1);
    const std::vector<int16_t> old(t->values + lo, t->values + hi + 1);
    // Fills the frames a fast mouse skipped with a straight line: from 10 at frame 4 to 50 at
    // frame 8, frame 6 gets 10 + 40 * 2 / 4 = 30.
    for (int32_t i = fa; i <= fc; ++i) t->values[i] = int16_t(a + int64_t(a - c) * (fa - i) / nonzero(fc - fa));
    if (!t->window) return;

    // Only the span is repainted: the old line in black, the grid it crossed, the new line.
    int32_t y1 = g.b, y2 = g.top;
    for (int16_t v : old) y1 = std::min(y1, g.y_of(v)), y2 = std::max(y2, g.y_of(v));
    const int32_t x1 = g.x_of(lo), x2 = g.x_of(hi);
    paint_through_cycle(t->window, g.area(), [&](Hdc dc) {
        draw_line(dc, g, old.data(), lo, hi, kBlack);
        draw_grid(dc, g, x1, x2, y1, y2);
        draw_line(dc, g, t->values + lo, lo, hi, kGreen);
    });
}

void drag_trend_switch(int32_t index, Point point, int16_t phase) {
    Trend* t = trend_at(index);
    if (!t || t->graphRect.empty()) return;
    OperationsState& o = operations;
    const Graph g(*t);
    const int32_t frame = g.frame_at(point.x);
    if (phase == 1) {
        // The frame first pressed is flipped, and its new value is painted over the whole stroke
        // rather than flipping each frame passed.
        o.trendSwitchValue = t->values[frame] == 0 ? 1 : 0;
        o.trendLastFrame = frame;
    }
    const int32_t from = std::min(std::clamp(o.trendLastFrame, 0, g.n - 1), frame);
    const int32_t to = std::max(std::clamp(o.trendLastFrame, 0, g.n - 1), frame);
    std::fill(t->values + from, t->values + to + 1, o.trendSwitchValue);
    o.trendLastFrame = frame;
    if (t->window) paint_through_cycle(t->window, g.area(), [&](Hdc dc) { draw_bars(dc, g, from, to); });
}

int64_t TRENDPROC(Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    OperationsState& o = operations;
    const int32_t index = trend_index_of_window(window);
    Trend* t = trend_at(index);
    switch (message) {
        case WM_SIZE:
            if (t && t->buttonsMade) {
                record_place(window);
                move_buttons(window, *t);
            }
            return 0;
        case WM_PAINT:
            if (!t) break;
            paint_curve_window_message(window, t->buttonsMade != 0, [&] { make_buttons(window, *t); },
                                       [&] { paint_trend_frame(index); });
            return 0;
        case WM_CLOSE: close_trend_window(window); return 0;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MinMaxInfo*>(intptr_t(lParam))->minTrackSize = Point{427, 128};
            return 0;
        case WM_KEYUP: hooks.commonKey(uint32_t(wParam), 0); return 0;
        case WM_LBUTTONDOWN: {
            o.trendDragging = 0;
            bring_window_to_top(window);
            update_window(window);
            if (!t) return 0;
            const Point p = point_of(lParam);
            set_capture(window);
            // Buttons come first: a stroke begins only when the press hit none of them. The
            // capture brings later moves and the release here even from outside the window.
            o.trendPressedButton = buttons_track_mouse(window, p.x, p.y, 0);
            const Rect& g = t->graphRect;
            if (o.trendPressedButton < 0 && !g.empty() && p.x >= g.left && p.x <= g.right && p.y >= g.top && p.y <= g.bottom) {
                o.trendDragIndex = index;
                o.trendDragging = 1;
                drag_trend_curve(index, p, 1);
            }
            return 0;
        }
        case WM_MOUSEMOVE: {
            const Point p = point_of(lParam);
            if (o.trendPressedButton >= 0) buttons_track_mouse(window, p.x, p.y, 1);
            // A stroke draws only into the trend of the window it began in.
            if (o.trendDragging && o.trendDragIndex < o.trendCount && o.trendDragIndex == index) drag_trend_curve(index, p, 0);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            if (!t) {
                o.trendDragging = 0;
                return 0;
            }
            const Point p = point_of(lParam);
            release_capture();
            // The shared state is read and cleared before the button acts, because Off closes this
            // very window.
            const int16_t pressed = o.trendPressedButton;
            o.trendPressedButton = -1;
            const bool dragging = o.trendDragging && o.trendDragIndex == index;
            o.trendDragging = 0;
            if (pressed >= 0 && buttons_track_mouse(window, p.x, p.y, 2) == pressed) press_trend_button(window, pressed, index);
            // Never follows a button's action, since a press on a button starts no stroke; so
            // index still names this trend here.
            if (dragging) drag_trend_curve(index, p, 2);
            return 0;
        }
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: return 0;
        default: break;
    }
    return def_window_proc(window, message, wParam, lParam);
}
