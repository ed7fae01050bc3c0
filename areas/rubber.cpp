/*
 * Draws selection shapes as temporary lines over a window by exclusive-or, and finds and moves the
 * handles used to edit them. The functions that take a window go through xor_draw, which sets up
 * the context, lets a callback trace the shape and puts everything back. Since repeating a call is
 * what erases it, the shared state in areas that the drawing reads (handleBox, Roundness, outline,
 * shape, areaEditMode) must not change between the two calls. The hit tests store a 1-based number
 * in areas.areaPickedHandle, which rectangle_drag_handle uses to move the sides of handleBox.
 */
#include "areas/rubber.h"

#include <algorithm>

#include "areas/state.h"
#include "core/text.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {
using namespace plat;

constexpr Colorref kWhite = rgb(255, 255, 255);
// Under exclusive-or 127 flips the low seven bits of a channel (0 becomes 127, 255 becomes 128),
// where white flips all eight.
constexpr Colorref kMarkGrey = rgb(127, 127, 127);

struct Box {
    int32_t x1, y1, x2, y2;
};
Box sorted(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Draws at once through a window context clipped to the client area, exclusive-or with a white
// pen and no brush, so the same call with the same values erases it again.
template <class Draw>
void xor_draw(Hwnd window, int32_t penWidth, Draw draw) {
    const Hdc dc = get_dc(window);
    if (!dc) return;
    const Rect client = get_client_rect(window);
    select_clip_rect(dc, &client);
    set_rop2(dc, R2_XORPEN);
    const Hpen pen = create_pen(PS_SOLID, penWidth, kWhite);
    const Hgdiobj oldPen = select_object(dc, pen);
    // Without the null brush, closed figures such as the ellipse would be filled as well as
    // outlined.
    const Hgdiobj oldBrush = select_object(dc, get_stock_object(NULL_BRUSH));
    draw(dc);
    // The old objects go back first, because a pen still selected into a context must not be
    // deleted.
    select_object(dc, oldBrush);
    select_object(dc, oldPen);
    delete_object(pen);
    release_dc(window, dc);
}

// Runs draw with the 1-pixel grey pen of the marks selected, then puts the shape's pen back.
template <class Draw>
void with_mark_pen(Hdc dc, Draw draw) {
    // The exclusive-or mode set by xor_draw stays in force, so the marks erase themselves like the
    // shape does.
    const Hpen grey = create_pen(PS_SOLID, 1, kMarkGrey);
    const Hgdiobj old = select_object(dc, grey);
    draw();
    select_object(dc, old);
    delete_object(grey);
}

void rect_path(Hdc dc, const Box& b) {
    move_to(dc, b.x1, b.y1);
    line_to(dc, b.x1, b.y2);
    line_to(dc, b.x2, b.y2);
    line_to(dc, b.x2, b.y1);
    line_to(dc, b.x1, b.y1 + 1);
}

void centre_cross(Hdc dc, const Box& b) {
    const int32_t cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
    move_to(dc, cx, cy - 8);
    line_to(dc, cx, cy + 8);
    move_to(dc, cx - 8, cy);
    line_to(dc, cx + 8, cy);
}

// The marks come from areas.handleBox, not from the corners given to the drawing call, so
// handleBox has to be up to date before drawing and unchanged until the erase.
void handle_marks(Hdc dc) {
    const HandleBox& h = areas.handleBox;
    with_mark_pen(dc, [&] {
        for (int32_t y : {h.top, h.centreY, h.bottom})
            for (int32_t x : {h.left, h.centreX, h.right}) draw_handle_mark(dc, x, y);
    });
}

// The centre cross, and the handles while Area Edit is on: the end of every box shape.
void box_extras(Hdc dc, const Box& b) {
    centre_cross(dc, b);
    if (areas.areaEditMode) handle_marks(dc);
}

// Strokes of a point list, each point mapped by at.
template <class Map>
void strokes(Hdc dc, const PointList& list, Map at) {
    for (int32_t i = 0; i < list.count; ++i) {
        const Point p = at(list.x[i], list.y[i]);
        // A pen value of 0 starts a new stroke; the first point does so whatever its pen value, as
        // there is nothing to join it to.
        if (i == 0 || list.pen[i] == 0)
            move_to(dc, p.x, p.y);
        else
            line_to(dc, p.x, p.y);
    }
}

// A mark on each point of the list, except where it repeats the first point of its stroke.
void vertex_marks(Hdc dc, const PointList& list) {
    with_mark_pen(dc, [&] {
        int32_t rx = -1, ry = -1;
        for (int32_t i = 0; i < list.count; ++i) {
            // A closed stroke ends on its first point, and marking that spot twice would cancel
            // the mark: (10,10), (50,10), (50,50), (10,10) gets three marks, not four.
            if (list.x[i] != rx || list.y[i] != ry) draw_handle_mark(dc, list.x[i], list.y[i]);
            if (i == 0 || list.pen[i] == 0) rx = list.x[i], ry = list.y[i];
        }
    });
}

// Draws the outline list (the drawn shape, or the curve made from the control points); mode 2
// marks the points of marked.
void list_draw(Hwnd window, int16_t mode, const PointList& marked) {
    const PointList& list = areas.outline;
    if (list.count <= 0) return;
    xor_draw(window, 1, [&](Hdc dc) {
        // Mode 1 previews a resize: the outline is stretched from its own bounds to the handle
        // box, leaving the list itself unchanged. Modes other than 1 draw the points where they
        // are.
        if (mode == 1) {
            const AreaRect& from = areas.outlineBounds;
            const HandleBox& to = areas.handleBox;
            strokes(dc, list, [&](int32_t x, int32_t y) {
                return Point{outline_map(x, from.x1, from.x2, to.left, to.right),
                             outline_map(y, from.y1, from.y2, to.top, to.bottom)};
            });
            handle_marks(dc);
            return;
        }
        strokes(dc, list, [](int32_t x, int32_t y) { return Point{x, y}; });
        if (mode == 2) vertex_marks(dc, marked);
    });
}

// True within 3 pixels either way, the same square that draw_handle_mark outlines. The 64-bit sums
// cannot overflow near the ends of the range.
bool near(int32_t px, int32_t py, int32_t x, int32_t y) {
    return int64_t(px) - 4 < x && x < int64_t(px) + 4 && int64_t(py) - 4 < y && y < int64_t(py) + 4;
}

// Stores the first vertex near (x, y) in areaPickedHandle and, in linkedVertex, the other end of
// its stroke when an end was hit, so that both ends can be moved together. Both are 1-based. On a
// miss areaPickedHandle keeps its old value.
void pick_vertex(const PointList& list, int32_t x, int32_t y) {
    areas.linkedVertex = 0;
    for (int32_t i = 0; i < list.count; ++i) {
        const bool starts = i == 0 || list.pen[i] == 0;
        if (!near(list.x[i], list.y[i], x, y)) {
            if (starts) areas.linkedVertex = i + 1;
            continue;
        }
        areas.areaPickedHandle = i + 1;
        if (starts) {
            // Stops at the next stroke's first index, which equals this stroke's last point
            // counted from 1: for a stroke at indices 0 to 3, end becomes 4.
            int32_t end = i + 1;
            while (end < list.count && list.pen[end] != 0) ++end;
            areas.linkedVertex = end;  // 1-based index of the stroke's last point
        } else if (i + 1 < list.count && list.pen[i + 1] != 0) {
            areas.linkedVertex = 0;  // a middle vertex moves alone
        }
        // A stroke's last point keeps its first point, passed on the way, as the one that follows.
        return;
    }
}
}  // namespace

// Linear map done in 64 bits, truncated: 15 in 10..20 mapped to 100..300 gives 200 * 5 / 10 + 100
// = 200. A source range of no width divides by 1, so its single value lands on toLo.
int32_t outline_map(int32_t v, int32_t fromLo, int32_t fromHi, int32_t toLo, int32_t toHi) {
    int64_t d = int64_t(fromHi) - fromLo;
    if (d == 0) d = 1;
    return int32_t((int64_t(toHi) - toLo) * (int64_t(v) - fromLo) / d + toLo);
}

void rubber_draw_rect(Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const Rect client = get_client_rect(window);
    Box b = sorted(x1, y1, x2, y2);
    // The frame is pushed 2 pixels outward and held to the client area, so a side beyond the
    // window still shows at its edge. The result depends on the client size, which must therefore
    // be the same when erasing.
    b = {clamp_long(b.x1 - 2, 0, client.right), clamp_long(b.y1 - 2, 0, client.bottom),
         clamp_long(b.x2 + 2, 0, client.right), clamp_long(b.y2 + 2, 0, client.bottom)};
    xor_draw(window, 2, [&](Hdc dc) { rect_path(dc, b); });
}

void rubber_draw_rect_handles(Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const Box b = sorted(x1, y1, x2, y2);
    xor_draw(window, 2, [&](Hdc dc) {
        rect_path(dc, b);
        box_extras(dc, b);
    });
}

void rubber_draw_ishape(Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    xor_draw(window, 1, [&](Hdc dc) {
        // Shape points are thousandths of the way from (x2, y2) to (x1, y1): with x1 = 100 and x2
        // = 300, 250 gives 300 - 50 = 250. The corners stay unsorted here, so dragging one past
        // the other mirrors the shape.
        strokes(dc, areas.shape, [&](int32_t xs, int32_t ys) {
            return Point{int32_t(x2 + int64_t(xs) * (int64_t(x1) - x2) / 1000),
                         int32_t(y2 + int64_t(ys) * (int64_t(y1) - y2) / 1000)};
        });
        box_extras(dc, sorted(x1, y1, x2, y2));
    });
}

void rubber_draw_ellipse(Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const Box b = sorted(x1, y1, x2, y2);
    xor_draw(window, 1, [&](Hdc dc) {
        ellipse(dc, b.x1, b.y1, b.x2, b.y2);
        box_extras(dc, b);
    });
}

void rubber_draw_roundrect(Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const Box b = sorted(x1, y1, x2, y2);
    // Full width and height of the ellipse each corner is cut from, so the corner radius is half:
    // a box 200 wide at Roundness 50 gives rx = 100 and a radius of 50.
    const int32_t rx = int32_t(int64_t(b.x2 - b.x1) * areas.Roundness / 100);
    const int32_t ry = int32_t(int64_t(b.y2 - b.y1) * areas.Roundness / 100);
    xor_draw(window, 1, [&](Hdc dc) {
        // The path runs anticlockwise from the top side. Each arc takes its ellipse's box, then
        // its start and end points, and GDI draws arcs anticlockwise by default; swapping the two
        // points would draw the rest of the ellipse instead of the corner.
        move_to(dc, b.x2 - rx / 2, b.y1);
        line_to(dc, b.x1 + rx / 2, b.y1);
        arc(dc, b.x1, b.y1, b.x1 + rx, b.y1 + ry, b.x1 + rx / 2, b.y1, b.x1, b.y1 + ry / 2);
        move_to(dc, b.x1, b.y1 + ry / 2);
        line_to(dc, b.x1, b.y2 - ry / 2);
        arc(dc, b.x1, b.y2 - ry, b.x1 + rx, b.y2, b.x1, b.y2 - ry / 2, b.x1 + rx / 2, b.y2);
        move_to(dc, b.x1 + rx / 2, b.y2);
        line_to(dc, b.x2 - rx / 2, b.y2);
        arc(dc, b.x2 - rx, b.y2 - ry, b.x2, b.y2, b.x2 - rx / 2, b.y2, b.x2, b.y2 - ry / 2);
        move_to(dc, b.x2, b.y2 - ry / 2);
        line_to(dc, b.x2, b.y1 + ry / 2);
        arc(dc, b.x2 - rx, b.y1, b.x2, b.y1 + ry, b.x2, b.y1 + ry / 2, b.x2 - rx / 2, b.y1);
        box_extras(dc, b);
    });
}

void rubber_draw_line(Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    xor_draw(window, 1, [&](Hdc dc) {
        move_to(dc, x1, y1);
        line_to(dc, x2, y2);
    });
}

// Needs a context already set up by the caller, and draws with whatever pen is selected there.
void draw_handle_mark(Hdc dc, int32_t x, int32_t y) {
    move_to(dc, x - 3, y - 3);
    line_to(dc, x + 3, y - 3);
    line_to(dc, x + 3, y + 3);
    line_to(dc, x - 3, y + 3);
    line_to(dc, x - 3, y - 3);
}

void outline_draw(Hwnd window, int16_t mode) { list_draw(window, mode, areas.outline); }
// The curve's line comes from areas.outline, while the marks of mode 2 sit on its control points
// in areas.spline.
void curve_draw(Hwnd window, int16_t mode) { list_draw(window, mode, areas.spline); }

void rectangle_hit_handle(int32_t x, int32_t y) {
    const HandleBox& h = areas.handleBox;
    const int32_t columns[3] = {h.left, h.centreX, h.right};
    const int32_t rows[3] = {h.top, h.centreY, h.bottom};
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t r = 0; r < 3; ++r)
            if (near(columns[c], rows[r], x, y)) {
                // Handles count 1 to 9 row by row, so the middle of the right side (c = 2, r = 1)
                // is 6. When a small box makes them overlap, the leftmost column wins, then the
                // topmost row.
                areas.areaPickedHandle = r * 3 + c + 1;
                return;
            }
}

// Sides may cross while dragging, leaving left greater than right; nothing is sorted here. Numbers
// outside 1 to 9 change nothing.
void rectangle_drag_handle(int32_t x, int32_t y) {
    HandleBox& h = areas.handleBox;
    switch (areas.areaPickedHandle) {
        case 1: h.left = x, h.top = y; break;
        case 2: h.top = y; break;
        case 3: h.right = x, h.top = y; break;
        case 4: h.left = x; break;
        case 5: {
            // The centre handle moves the whole box by the pointer's offset, keeping its size, and
            // puts the centre exactly on the pointer.
            const int32_t dx = x - h.centreX, dy = y - h.centreY;
            h.left += dx, h.right += dx, h.top += dy, h.bottom += dy;
            h.centreX = x, h.centreY = y;
            return;
        }
        case 6: h.right = x; break;
        case 7: h.left = x, h.bottom = y; break;
        case 8: h.bottom = y; break;
        case 9: h.right = x, h.bottom = y; break;
        default: return;
    }
    // Moving a side shifts the middle, so the centre is derived again to keep the middle handles
    // and the hit test in step.
    h.centreX = (h.left + h.right) / 2;
    h.centreY = (h.top + h.bottom) / 2;
}

void outline_pick_vertex(int32_t x, int32_t y) { pick_vertex(areas.outline, x, y); }
void spline_pick_vertex(int32_t x, int32_t y) { pick_vertex(areas.spline, x, y); }
