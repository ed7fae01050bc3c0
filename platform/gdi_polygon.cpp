// Polygons and poly-polygons: filled by scan lines, then outlined with the pen.
//
// Pixel rule of the fill: a pixel is inside when its centre (x + 1/2, y + 1/2) is inside the
// area by the context's fill mode: ALTERNATE counts edge crossings (even-odd), WINDING sums the
// edges' directions. A centre exactly on an edge belongs to the area to its right, so polygons
// that share an edge fill each pixel once. The outline is the closed polyline through the
// points with the pen, each pixel once; the fill leaves the pen's pixels alone.
#include <algorithm>
#include <vector>

#include "platform/gdi_internal.h"

namespace plat {

namespace {

int64_t ceil_div_pos(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

struct Edge {
    int64_t x0, y0, x1, y1;  // y0 < y1
    int32_t dir;             // +1 when the polygon runs downwards along it
};

struct Crossing {
    int64_t x;
    int32_t dir;
    bool operator<(const Crossing& o) const { return x < o.x; }
};

bool draw_polygons(DcState& dc, const Point* points, const int32_t* counts, int32_t polygons) {
    if (!points || !counts || polygons < 1) return false;
    int64_t total = 0;
    for (int32_t p = 0; p < polygons; ++p) {
        if (counts[p] < 2) return false;
        total += counts[p];
    }
    std::vector<int64_t> xs(static_cast<size_t>(total)), ys(static_cast<size_t>(total));
    int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
    for (int64_t i = 0; i < total; ++i) {
        xs[size_t(i)] = dev_x(dc, points[i].x);
        ys[size_t(i)] = dev_y(dc, points[i].y);
        if (!within_limit(xs[size_t(i)]) || !within_limit(ys[size_t(i)])) return false;
        l = std::min(l, xs[size_t(i)]), r = std::max(r, xs[size_t(i)]);
        t = std::min(t, ys[size_t(i)]), b = std::max(b, ys[size_t(i)]);
    }
    const GdiObject* pen = gdi_held_object(dc.pen);
    const int32_t w = pen ? gdi_pen_width(*pen) : 0;
    const GdiObject* brush = gdi_held_object(dc.brush);
    if (brush && brush->style != kBrushSolid) brush = nullptr;

    DrawTarget target(dc);
    if (!target.ok()) return true;
    const Rect& clip = target.clip();

    PixelMask mask(Rect{});
    if (w > 0) {
        const int64_t ml = std::max<int64_t>(l - w, clip.left), mt = std::max<int64_t>(t - w, clip.top);
        const int64_t mr = std::min<int64_t>(r + w + 1, clip.right), mb = std::min<int64_t>(b + w + 1, clip.bottom);
        if (ml < mr && mt < mb) mask = PixelMask(Rect{int32_t(ml), int32_t(mt), int32_t(mr), int32_t(mb)});
        int64_t start = 0;
        for (int32_t p = 0; p < polygons; ++p) {
            for (int64_t k = 0; k < counts[p]; ++k) {
                const size_t a = size_t(start + k), z = size_t(start + (k + 1) % counts[p]);
                gdi_stroke_segment(mask, xs[a], ys[a], xs[z], ys[z], w);
            }
            start += counts[p];
        }
    }

    if (brush) {
        std::vector<Edge> edges;
        int64_t start = 0;
        for (int32_t p = 0; p < polygons; ++p) {
            for (int64_t k = 0; k < counts[p]; ++k) {
                const size_t a = size_t(start + k), z = size_t(start + (k + 1) % counts[p]);
                if (ys[a] == ys[z]) continue;
                if (ys[a] < ys[z]) edges.push_back(Edge{xs[a], ys[a], xs[z], ys[z], 1});
                else edges.push_back(Edge{xs[z], ys[z], xs[a], ys[a], -1});
            }
            start += counts[p];
        }
        const uint32_t pixel = gdi_pixel_of(dc, brush->color);
        auto fill = [&](int64_t y, int64_t x0, int64_t x1) {
            x0 = std::max<int64_t>(x0, clip.left);
            x1 = std::min<int64_t>(x1, clip.right);
            if (w == 0) {
                target.span(y, x0, x1, pixel, dc.rop2);
                return;
            }
            int64_t x = x0;
            while (x < x1) {
                while (x < x1 && mask.test(x, y)) ++x;
                const int64_t run = x;
                while (x < x1 && !mask.test(x, y)) ++x;
                if (x > run) target.span(y, run, x, pixel, dc.rop2);
            }
        };
        std::vector<Crossing> crossings;
        for (int64_t y = std::max<int64_t>(t, clip.top); y < std::min<int64_t>(b, clip.bottom); ++y) {
            crossings.clear();
            for (const Edge& e : edges) {
                if (y < e.y0 || y >= e.y1) continue;
                // First pixel whose centre lies at or right of the edge's crossing of y + 1/2.
                const int64_t d = e.y1 - e.y0;
                const int64_t n = 2 * e.x0 * d + (e.x1 - e.x0) * (2 * y + 1 - 2 * e.y0) - d;
                crossings.push_back(Crossing{ceil_div_pos(n, 2 * d), e.dir});
            }
            std::sort(crossings.begin(), crossings.end());
            if (dc.poly_fill_mode == WINDING) {
                int32_t winding = 0;
                for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                    winding += crossings[i].dir;
                    if (winding != 0) fill(y, crossings[i].x, crossings[i + 1].x);
                }
            } else {
                for (size_t i = 0; i + 1 < crossings.size(); i += 2) fill(y, crossings[i].x, crossings[i + 1].x);
            }
        }
    }
    if (w > 0) mask.draw(target, gdi_pixel_of(dc, pen->color), dc.rop2);
    return true;
}

}  // namespace

bool polygon(Hdc h, const Point* points, int32_t count) {
    DcState* dc = gdi_dc(h);
    return dc && draw_polygons(*dc, points, &count, 1);
}

bool poly_polygon(Hdc h, const Point* points, const int32_t* counts, int32_t polygons) {
    DcState* dc = gdi_dc(h);
    return dc && draw_polygons(*dc, points, counts, polygons);
}

}  // namespace plat
