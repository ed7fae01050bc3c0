// Lines: the current position, line_to and polyline.
//
// Pixel rule of a line from A to B: with n the longer of |dx| and |dy|, the pixels are
// i = 0 .. n - 1 along the longer axis from A, the other coordinate A's plus i * d / n rounded
// to the nearest integer, halves away from A. B itself is not drawn, so lines joined end to start
// draw each joint once. Where the rounding meets a half, A->B and B->A differ by that pixel; the
// answer depends only on the two points, never on clipping.
#include <algorithm>

#include "platform/gdi_internal.h"

namespace plat {

namespace {

template <typename F>
void line_pixels(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Rect& box, F&& f) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int64_t n = std::max(adx, ady);
    if (n == 0 || box.empty()) return;
    const bool xmajor = adx >= ady;
    const int64_t m0 = xmajor ? x0 : y0, s0 = xmajor ? y0 : x0;
    const int64_t sm = (xmajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t ss = (xmajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t amin = xmajor ? ady : adx;
    const int64_t lo = xmajor ? box.left : box.top, hi = xmajor ? box.right : box.bottom;
    const int64_t mlo = xmajor ? box.top : box.left, mhi = xmajor ? box.bottom : box.right;
    // Only the steps whose major coordinate lies in the box are walked.
    int64_t i0 = sm > 0 ? lo - m0 : m0 - hi + 1;
    int64_t i1 = sm > 0 ? hi - m0 : m0 - lo + 1;
    i0 = std::max<int64_t>(i0, 0);
    i1 = std::min(i1, n);
    if (i0 >= i1) return;
    const int64_t two_n = 2 * n;
    const int64_t num = 2 * i0 * amin + n;  // minor offset = floor((2 i amin + n) / 2n)
    int64_t q = num / two_n, r = num % two_n;
    for (int64_t i = i0; i < i1; ++i) {
        const int64_t minor = s0 + ss * q;
        if (minor >= mlo && minor < mhi) {
            const int64_t major = m0 + sm * i;
            if (xmajor) f(major, minor);
            else f(minor, major);
        }
        r += 2 * amin;
        if (r >= two_n) {
            r -= two_n;
            ++q;
        }
    }
}

Rect grow_clip(const Rect& clip, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t by) {
    const int64_t l = std::max<int64_t>(std::min(x0, x1) - by, clip.left);
    const int64_t t = std::max<int64_t>(std::min(y0, y1) - by, clip.top);
    const int64_t r = std::min<int64_t>(std::max(x0, x1) + by + 1, clip.right);
    const int64_t b = std::min<int64_t>(std::max(y0, y1) + by + 1, clip.bottom);
    if (l >= r || t >= b) return Rect{};
    return Rect{int32_t(l), int32_t(t), int32_t(r), int32_t(b)};
}

}  // namespace

void gdi_stroke_segment(PixelMask& mask, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                        int32_t width) {
    if (width <= 1) {
        line_pixels(x0, y0, x1, y1, mask.box(), [&](int64_t x, int64_t y) { mask.set(x, y); });
        return;
    }
    const int64_t lo = -(width / 2);
    const Rect& b = mask.box();
    const Rect grown{b.left - width, b.top - width, b.right + width, b.bottom + width};
    line_pixels(x0, y0, x1, y1, grown, [&](int64_t x, int64_t y) {
        for (int64_t ry = y + lo; ry < y + lo + width; ++ry) mask.set_span(ry, x + lo, x + lo + width);
    });
}

bool move_to(Hdc h, int32_t x, int32_t y, Point* old) {
    DcState* dc = gdi_dc(h);
    if (!dc) return false;
    if (old) *old = dc->position;
    dc->position = Point{x, y};
    return true;
}

bool line_to(Hdc h, int32_t x, int32_t y) {
    DcState* dc = gdi_dc(h);
    if (!dc) return false;
    const int64_t x0 = dev_x(*dc, dc->position.x), y0 = dev_y(*dc, dc->position.y);
    const int64_t x1 = dev_x(*dc, x), y1 = dev_y(*dc, y);
    dc->position = Point{x, y};
    if (!within_limit(x0) || !within_limit(y0) || !within_limit(x1) || !within_limit(y1)) return false;
    const GdiObject* pen = gdi_held_object(dc->pen);
    const int32_t width = pen ? gdi_pen_width(*pen) : 0;
    if (width == 0) return true;
    DrawTarget target(*dc);
    if (!target.ok()) return true;
    const uint32_t pixel = gdi_pixel_of(*dc, pen->color);
    if (width == 1) {
        line_pixels(x0, y0, x1, y1, target.clip(),
                    [&](int64_t px, int64_t py) { target.pixel(px, py, pixel, dc->rop2); });
        return true;
    }
    PixelMask mask(grow_clip(target.clip(), x0, y0, x1, y1, width));
    gdi_stroke_segment(mask, x0, y0, x1, y1, width);
    mask.draw(target, pixel, dc->rop2);
    return true;
}

// One call, one pass: the segments are gathered first, so a pixel where the polyline crosses
// itself is drawn once.
bool polyline(Hdc h, const Point* points, int32_t count) {
    DcState* dc = gdi_dc(h);
    if (!dc || !points || count < 2) return false;
    int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t x = dev_x(*dc, points[i].x), y = dev_y(*dc, points[i].y);
        if (!within_limit(x) || !within_limit(y)) return false;
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    }
    const GdiObject* pen = gdi_held_object(dc->pen);
    const int32_t width = pen ? gdi_pen_width(*pen) : 0;
    if (width == 0) return true;
    DrawTarget target(*dc);
    if (!target.ok()) return true;
    PixelMask mask(grow_clip(target.clip(), l, t, r, b, width));
    for (int32_t i = 1; i < count; ++i) {
        gdi_stroke_segment(mask, dev_x(*dc, points[i - 1].x), dev_y(*dc, points[i - 1].y),
                           dev_x(*dc, points[i].x), dev_y(*dc, points[i].y), width);
    }
    mask.draw(target, gdi_pixel_of(*dc, pen->color), dc->rop2);
    return true;
}

}  // namespace plat
