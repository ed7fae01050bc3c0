#include "operations/curve_frame.h"

#include <algorithm>

#include "core/buttons.h"
#include "operations/state.h"
#include "platform/gdi.h"
#include "platform/window.h"

using namespace plat;

Rect paint_curve_bevel(Hdc dc, int32_t W, int32_t B) {
    fill_stock(dc, 39, 2, 42, B - 45, DKGRAY_BRUSH);
    fill_stock(dc, 39, 2, W - 2, 5, DKGRAY_BRUSH);
    fill_stock(dc, W - 5, 2, W - 2, B - 45, LTGRAY_BRUSH);
    fill_stock(dc, 39, B - 48, W - 2, B - 45, LTGRAY_BRUSH);
    return Rect{42, 5, W - 6, B - 49};
}

void clear_curve_graph(Hdc dc, const Rect& g) {
    const Hbrush black = create_solid_brush(rgb(0, 0, 0));
    fill_rect(dc, Rect{g.left, g.top, g.right + 1, g.bottom + 1}, black);
    delete_object(black);
    draw_curve_grid(dc, g, g.left, g.right, g.top, g.bottom);
}

void draw_curve_grid(Hdc dc, const Rect& g, int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
    const int32_t w = g.width(), h = g.height();
    const Hpen pen = create_pen(PS_SOLID, 0, rgb(127, 127, 127));
    const Hgdiobj old = select_object(dc, pen);
    for (int32_t k = 1; k <= 4; ++k) {
        const int32_t y = g.top + k * h / 5;
        if (y < y1 || y > y2) continue;
        move_to(dc, std::max(x1, g.left), y);
        line_to(dc, std::min(x2, g.right) + 1, y);
    }
    for (int32_t k = 1; k <= 9; ++k) {
        const int32_t x = g.left + k * w / 10;
        if (x < x1 || x > x2) continue;
        move_to(dc, x, std::max(y1, g.top));
        line_to(dc, x, std::min(y2, g.bottom) + 1);
    }
    select_object(dc, old);
    delete_object(pen);
}

void draw_curve_line(Hdc dc, const Point* points, int32_t count, Colorref color) {
    const Hpen pen = create_pen(PS_SOLID, 0, color);
    const Hgdiobj old = select_object(dc, pen);
    polyline(dc, points, count);
    select_object(dc, old);
    delete_object(pen);
}

Hwnd curve_window_of(const char* className) {
    const Hwnd window = operations.curveWindow;
    return window && get_class_name(window) == className ? window : 0;
}
