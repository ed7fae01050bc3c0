// Rectangles, ellipses, arcs, fill and frame rectangles, single pixels.
//
// Pixel rules. A box covers [left, right) x [top, bottom) after its corners are sorted. A
// rectangle's pen of width w takes the outer w pixels of the box and the brush fills what is
// inside them. An ellipse takes the pixels whose centres lie inside the ellipse inscribed in the
// box (exact integer test); its pen of width w takes the pixels of that set outside the interior,
// where the interior is the set of pixels of the ellipse inscribed in the box inset by w - 1 whose
// four neighbours also belong to it. A width-1 pen thus draws the 4-connected border. The pen and
// the brush never touch the same pixel, so exclusive-or shapes undo themselves.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gdi_internal.h"

namespace plat {

namespace {

int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }

uint64_t isqrt(unsigned __int128 v) {
    uint64_t s = uint64_t(std::sqrt(static_cast<long double>(v)));
    while (s > 0 && static_cast<unsigned __int128>(s) * s > v) --s;
    while (static_cast<unsigned __int128>(s + 1) * (s + 1) <= v) ++s;
    return s;
}

struct Box {
    int64_t l, t, r, b;
};

// Device box with sorted corners, or false when a corner lies beyond the coordinate limit.
bool device_box(const DcState& dc, int32_t left, int32_t top, int32_t right, int32_t bottom, Box* box) {
    int64_t l = dev_x(dc, left), t = dev_y(dc, top), r = dev_x(dc, right), b = dev_y(dc, bottom);
    if (!within_limit(l) || !within_limit(t) || !within_limit(r) || !within_limit(b)) return false;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    *box = Box{l, t, r, b};
    return true;
}

// Pixels [*xl, *xr] of row y inside the ellipse of box e: with doubled offsets from the centre
// px = 2x + 1 - (l + r), py = 2y + 1 - (t + b) and A, B the box's width and height, a pixel is
// inside when px^2 B^2 + py^2 A^2 <= A^2 B^2.
bool ellipse_row(const Box& e, int64_t y, int64_t* xl, int64_t* xr) {
    const int64_t A = e.r - e.l, B = e.b - e.t;
    if (A <= 0 || B <= 0 || y < e.t || y >= e.b) return false;
    const int64_t py = 2 * y + 1 - (e.t + e.b);
    const unsigned __int128 BB = static_cast<unsigned __int128>(B) * B;
    const unsigned __int128 PP = static_cast<unsigned __int128>(py < 0 ? -py : py) * (py < 0 ? -py : py);
    if (PP > BB) return false;
    const unsigned __int128 AA = static_cast<unsigned __int128>(A) * A;
    const int64_t K = int64_t(isqrt(AA * (BB - PP) / BB));
    *xl = ceil_div(e.l + e.r - 1 - K, 2);
    *xr = floor_div(e.l + e.r - 1 + K, 2);
    return *xl <= *xr;
}

// The spans of one ellipse row: the whole row and the pen-free interior (empty when
// *il > *ir).
struct EllipseRows {
    Box outer, inner;
    bool row(int64_t y, int64_t* ol, int64_t* or_, int64_t* il, int64_t* ir) const {
        if (!ellipse_row(outer, y, ol, or_)) return false;
        int64_t a0, a1, b0, b1, c0, c1;
        if (ellipse_row(inner, y, &a0, &a1) && ellipse_row(inner, y - 1, &b0, &b1) &&
            ellipse_row(inner, y + 1, &c0, &c1)) {
            *il = std::max({a0 + 1, b0, c0});
            *ir = std::min({a1 - 1, b1, c1});
        } else {
            *il = 1;
            *ir = 0;
        }
        return true;
    }
};

EllipseRows ellipse_rows(const Box& box, int32_t pen_width) {
    const int64_t in = std::max(pen_width - 1, 0);
    return EllipseRows{box, Box{box.l + in, box.t + in, box.r - in, box.b - in}};
}

// Whether a pixel lies on the counter-clockwise sweep (as seen on the screen) from the ray of s
// to the ray of e, all vectors from the centre with y pointing up.
struct Sweep {
    int64_t sx, sy, ex, ey;
    bool full;
    static int64_t cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return ax * by - ay * bx; }
    int half(int64_t ux, int64_t uy) const {
        const int64_t c = cross(sx, sy, ux, uy), d = sx * ux + sy * uy;
        return c > 0 || (c == 0 && d > 0) ? 0 : 1;
    }
    bool contains(int64_t ux, int64_t uy) const {
        if (full) return true;
        const int hu = half(ux, uy), he = half(ex, ey);
        if (hu != he) return hu < he;
        return cross(ux, uy, ex, ey) >= 0;
    }
};

Sweep make_sweep(const Box& box, int64_t xs, int64_t ys, int64_t xe, int64_t ye) {
    Sweep s{2 * xs - (box.l + box.r), (box.t + box.b) - 2 * ys, 2 * xe - (box.l + box.r),
            (box.t + box.b) - 2 * ye, false};
    if (s.sx == 0 && s.sy == 0) s.sx = 1;
    if (s.ex == 0 && s.ey == 0) s.ex = 1;
    s.full = Sweep::cross(s.sx, s.sy, s.ex, s.ey) == 0 && s.sx * s.ex + s.sy * s.ey > 0;
    return s;
}

const GdiObject* brush_of(const DcState& dc) {
    const GdiObject* brush = gdi_held_object(dc.brush);
    return brush && brush->style == kBrushSolid ? brush : nullptr;
}

}  // namespace

bool rectangle(Hdc h, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    DcState* dc = gdi_dc(h);
    Box box;
    if (!dc || !device_box(*dc, left, top, right, bottom, &box)) return false;
    const GdiObject* pen = gdi_held_object(dc->pen);
    const int64_t w = pen ? gdi_pen_width(*pen) : 0;
    const GdiObject* brush = brush_of(*dc);
    DrawTarget target(*dc);
    if (!target.ok()) return true;
    const uint32_t pen_pixel = pen ? gdi_pixel_of(*dc, pen->color) : 0;
    const uint32_t brush_pixel = brush ? gdi_pixel_of(*dc, brush->color) : 0;
    const int64_t top_end = std::min(box.t + w, box.b);
    const int64_t bottom_start = std::max(box.b - w, top_end);
    const int64_t left_end = std::min(box.l + w, box.r);
    const int64_t right_start = std::max(box.r - w, left_end);
    const Rect& clip = target.clip();
    for (int64_t y = std::max<int64_t>(box.t, clip.top); y < std::min<int64_t>(box.b, clip.bottom); ++y) {
        if (y < top_end || y >= bottom_start) {
            target.span(y, box.l, box.r, pen_pixel, dc->rop2);
            continue;
        }
        if (w > 0) {
            target.span(y, box.l, left_end, pen_pixel, dc->rop2);
            target.span(y, right_start, box.r, pen_pixel, dc->rop2);
        }
        if (brush) target.span(y, left_end, right_start, brush_pixel, dc->rop2);
    }
    return true;
}

bool ellipse(Hdc h, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    DcState* dc = gdi_dc(h);
    Box box;
    if (!dc || !device_box(*dc, left, top, right, bottom, &box)) return false;
    const GdiObject* pen = gdi_held_object(dc->pen);
    const int32_t w = pen ? gdi_pen_width(*pen) : 0;
    const GdiObject* brush = brush_of(*dc);
    DrawTarget target(*dc);
    if (!target.ok()) return true;
    const uint32_t pen_pixel = pen ? gdi_pixel_of(*dc, pen->color) : 0;
    const uint32_t brush_pixel = brush ? gdi_pixel_of(*dc, brush->color) : 0;
    const EllipseRows rows = ellipse_rows(box, w);
    const Rect& clip = target.clip();
    for (int64_t y = std::max<int64_t>(box.t, clip.top); y < std::min<int64_t>(box.b, clip.bottom); ++y) {
        int64_t ol, orr, il, ir;
        if (!rows.row(y, &ol, &orr, &il, &ir)) continue;
        if (w == 0) {
            if (brush) target.span(y, ol, orr + 1, brush_pixel, dc->rop2);
            continue;
        }
        if (il > ir) {
            target.span(y, ol, orr + 1, pen_pixel, dc->rop2);
            continue;
        }
        target.span(y, ol, il, pen_pixel, dc->rop2);
        target.span(y, ir + 1, orr + 1, pen_pixel, dc->rop2);
        if (brush) target.span(y, il, ir + 1, brush_pixel, dc->rop2);
    }
    return true;
}

// The pen pixels of the ellipse that lie on the sweep; pixels are tested by their centres.
bool arc(Hdc h, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x_start,
         int32_t y_start, int32_t x_end, int32_t y_end) {
    DcState* dc = gdi_dc(h);
    Box box;
    if (!dc || !device_box(*dc, left, top, right, bottom, &box)) return false;
    const int64_t xs = dev_x(*dc, x_start), ys = dev_y(*dc, y_start);
    const int64_t xe = dev_x(*dc, x_end), ye = dev_y(*dc, y_end);
    if (!within_limit(xs) || !within_limit(ys) || !within_limit(xe) || !within_limit(ye)) return false;
    const GdiObject* pen = gdi_held_object(dc->pen);
    const int32_t w = pen ? gdi_pen_width(*pen) : 0;
    if (w == 0) return true;
    DrawTarget target(*dc);
    if (!target.ok()) return true;
    const uint32_t pixel = gdi_pixel_of(*dc, pen->color);
    const EllipseRows rows = ellipse_rows(box, w);
    const Sweep sweep = make_sweep(box, xs, ys, xe, ye);
    const Rect& clip = target.clip();
    auto run = [&](int64_t y, int64_t x0, int64_t x1) {
        x0 = std::max<int64_t>(x0, clip.left);
        x1 = std::min<int64_t>(x1, clip.right);
        const int64_t vy = (box.t + box.b) - (2 * y + 1);
        for (int64_t x = x0; x < x1; ++x) {
            if (sweep.contains(2 * x + 1 - (box.l + box.r), vy)) target.pixel(x, y, pixel, dc->rop2);
        }
    };
    for (int64_t y = std::max<int64_t>(box.t, clip.top); y < std::min<int64_t>(box.b, clip.bottom); ++y) {
        int64_t ol, orr, il, ir;
        if (!rows.row(y, &ol, &orr, &il, &ir)) continue;
        if (il > ir) {
            run(y, ol, orr + 1);
        } else {
            run(y, ol, il);
            run(y, ir + 1, orr + 1);
        }
    }
    return true;
}

// fill_rect and frame_rect copy the brush whatever the raster mode, and leave an unsorted
// (empty) rectangle alone.
bool fill_rect(Hdc h, const Rect& rect, Hbrush brush_handle) {
    DcState* dc = gdi_dc(h);
    const GdiObject* brush = gdi_held_object(brush_handle);
    if (!dc || !brush || brush->kind != ObjKind::brush) return false;
    if (brush->style != kBrushSolid) return true;
    const int64_t l = dev_x(*dc, rect.left), t = dev_y(*dc, rect.top);
    const int64_t r = dev_x(*dc, rect.right), b = dev_y(*dc, rect.bottom);
    DrawTarget target(*dc);
    if (!target.ok()) return true;
    const uint32_t pixel = gdi_pixel_of(*dc, brush->color);
    const Rect& clip = target.clip();
    for (int64_t y = std::max<int64_t>(t, clip.top); y < std::min<int64_t>(b, clip.bottom); ++y)
        target.span(y, l, r, pixel, R2_COPYPEN);
    return true;
}

bool frame_rect(Hdc h, const Rect& rect, Hbrush brush_handle) {
    DcState* dc = gdi_dc(h);
    const GdiObject* brush = gdi_held_object(brush_handle);
    if (!dc || !brush || brush->kind != ObjKind::brush) return false;
    if (brush->style != kBrushSolid) return true;
    const int64_t l = dev_x(*dc, rect.left), t = dev_y(*dc, rect.top);
    const int64_t r = dev_x(*dc, rect.right), b = dev_y(*dc, rect.bottom);
    if (l >= r || t >= b) return true;
    DrawTarget target(*dc);
    if (!target.ok()) return true;
    const uint32_t pixel = gdi_pixel_of(*dc, brush->color);
    const Rect& clip = target.clip();
    for (int64_t y = std::max<int64_t>(t, clip.top); y < std::min<int64_t>(b, clip.bottom); ++y) {
        if (y == t || y == b - 1) {
            target.span(y, l, r, pixel, R2_COPYPEN);
        } else {
            target.span(y, l, l + 1, pixel, R2_COPYPEN);
            if (r - 1 > l) target.span(y, r - 1, r, pixel, R2_COPYPEN);
        }
    }
    return true;
}

namespace {
bool in_clip(const Rect& clip, int64_t x, int64_t y) {
    return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
}
}  // namespace

// Single pixels ignore the raster mode.
Colorref set_pixel(Hdc h, int32_t x, int32_t y, Colorref color) {
    DcState* dc = gdi_dc(h);
    if (!dc) return CLR_INVALID;
    const int64_t dx = dev_x(*dc, x), dy = dev_y(*dc, y);
    DrawTarget target(*dc);
    if (!target.ok() || !in_clip(target.clip(), dx, dy)) return CLR_INVALID;
    const uint32_t pixel = gdi_pixel_of(*dc, color);
    target.pixel(dx, dy, pixel, R2_COPYPEN);
    return colorref_of_pixel(pixel);
}

Colorref get_pixel(Hdc h, int32_t x, int32_t y) {
    DcState* dc = gdi_dc(h);
    if (!dc) return CLR_INVALID;
    const int64_t dx = dev_x(*dc, x), dy = dev_y(*dc, y);
    DrawTarget target(*dc);
    if (!target.ok() || !in_clip(target.clip(), dx, dy)) return CLR_INVALID;
    return colorref_of_pixel(target.surface().at(int32_t(dx), int32_t(dy)));
}

}  // namespace plat
