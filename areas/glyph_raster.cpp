/*
 * Decodes a native glyph outline into closed pixel polygons, then either hands them to the
 * platform's polygon fill or rasterises them itself. Both routes go through glyph_polygons, which
 * walks the contours and flattens the curves, and both keep the result in the shared working
 * buffers, so two glyphs cannot be processed at the same time. The bitmap route shifts the points
 * into the glyph's box and fills in three passes whose order matters: toggle the crossings, fill
 * between them, draw the edges on top.
 */
#include "areas/glyph_raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "platform/byte_reader.h"
#include "platform/gdi.h"

namespace {
using plat::Point;

constexpr uint32_t kContourHeaderBytes = 16;
constexpr uint32_t kPolygonContour = 24;
constexpr uint16_t kLineRecord = 1;
constexpr uint16_t kQSplineRecord = 2;
constexpr int32_t kMostSplinePoints = 257;

// Reused from glyph to glyph, so a glyph's points cost no allocation once it has grown.
GlyphPolygons working;

// Keeps the edge divisions defined when an edge lies in a single row or column after clamping.
int64_t nonzero(int64_t d) { return d == 0 ? 1 : d; }

Point fixed_to_pixels(Point p) { return {fixed_round(p.x), fixed_round(p.y)}; }

// The segments of one quadratic record from the on-curve point a: between two control points the
// curve passes through their midpoint. Answers the record's last on-curve point.
Point add_qspline_record(const std::vector<Point>& record, Point a, std::vector<Point>& out) {
    // For three points b0, b1, c this yields two segments: a to the midpoint of b0 and b1, then
    // from there to c. The last two points are always taken together, so a lone point is met only
    // in a record of one. An empty record gives a back unchanged.
    const size_t n = record.size();
    size_t i = 0;
    while (i < n) {
        const Point b = record[i];
        Point c;
        if (n - i == 1) {
            // A record of one point has no control point: a straight line to it.
            out.push_back(fixed_to_pixels(b));
            return b;
        }
        if (n - i == 2) {
            c = record[i + 1];
            i += 2;
        } else {
            c = {fixed_midpoint(b.x, record[i + 1].x), fixed_midpoint(b.y, record[i + 1].y)};
            i += 1;
        }
        // Each segment gives at most 256 points, so its own count never passes the limit.
        int32_t counter = 0;
        glyph_flatten_qspline(out, QSpline{a, b, c}, -1, counter);
        a = c;
    }
    return a;
}

// One contour's points, appended to out; false for bytes that are not a contour.
bool add_contour(plat::ByteReader& contour, GlyphPolygons& out, std::vector<Point>& record) {
    contour.u32le();  // its length, checked by the caller
    if (contour.u32le() != kPolygonContour) return false;
    const Point start{contour.i32le(), contour.i32le()};
    const size_t first = out.points.size();
    Point last = start;
    while (contour.remaining() > 0) {
        const uint16_t kind = contour.u16le();
        const uint16_t n = contour.u16le();
        // Each point takes 8 bytes, so checking n against the remaining bytes also bounds the
        // resize below.
        if (contour.overrun() || size_t(n) * 8 > contour.remaining()) return false;
        record.resize(n);
        for (Point& p : record) p = {contour.i32le(), contour.i32le()};
        if (kind == kLineRecord) {
            for (const Point& p : record) out.points.push_back(fixed_to_pixels(p));
            if (n > 0) last = record.back();
        } else if (kind == kQSplineRecord) {
            last = add_qspline_record(record, last, out.points);
        } else {
            return false;
        }
    }
    // The start rounded like every other point: its whole part alone would pull the corner it
    // stands for a pixel aside.
    out.points.push_back(fixed_to_pixels(start));
    // The start was not emitted first, so the polygon begins at the point after it. Repeating that
    // point closes the ring, which each_edge relies on.
    out.points.push_back(out.points[first]);
    out.counts.push_back(int32_t(out.points.size() - first));
    return true;
}

void toggle(uint8_t* bitmap, const uint32_t* rows, int64_t x, int64_t y) {
    bitmap[rows[y] + (x >> 3)] ^= uint8_t(128 >> (x & 7));
}
void set_bit(uint8_t* bitmap, const uint32_t* rows, int64_t x, int64_t y) {
    bitmap[rows[y] + (x >> 3)] |= uint8_t(128 >> (x & 7));
}

template <class Edge>
void each_edge(const Point* points, const int32_t* counts, int32_t contours, Edge edge) {
    int64_t start = 0;
    for (int32_t c = 0; c < contours; ++c) {
        // Joins neighbouring points only and adds no edge from last to first, so a contour must
        // end with a copy of its first point.
        for (int32_t k = 1; k < counts[c]; ++k) edge(points[start + k - 1], points[start + k]);
        start += std::max(counts[c], 0);
    }
}
}  // namespace

// The sum is made in 64 bits so values near the top of the range do not overflow. 98304 (1.5)
// gives 2, and -98304 (-1.5) gives -1.
int32_t fixed_round(int32_t v) { return int32_t((int64_t(v) + 32768) >> 16); }

int32_t fixed_midpoint(int32_t a, int32_t b) { return int32_t((int64_t(a) + b) / 2); }

int16_t glyph_flatten_qspline(std::vector<Point>& out, const QSpline& spline, int32_t depth, int32_t& counter) {
    int64_t ax = spline.a.x, ay = spline.a.y, bx = spline.b.x, by = spline.b.y, cx = spline.c.x, cy = spline.c.y;
    if (depth < 0) {
        // From 65536ths into 64ths.
        ax >>= 10, ay >>= 10, bx >>= 10, by >>= 10, cx >>= 10, cy >>= 10;
    }
    const int64_t d1x = ax - bx, d1y = ay - by;
    const int64_t d2x = ax - 2 * bx + cx, d2y = ay - 2 * by + cy;
    int32_t g = depth;
    if (depth < 0) {
        // m estimates how far the curve bends. Doubling the steps cuts the error to a quarter,
        // hence the shift by 2 for each g. For a (0,0), b (320,0), c (320,320) in 64ths, m is 960,
        // then 240, then 60, so g ends at 3 and the segment gets 8 points.
        int64_t m = std::abs(d2x) > std::abs(d2y) ? 2 * std::abs(d2x) + std::abs(d2y) : std::abs(d2x) + 2 * std::abs(d2y);
        g = 1;
        while (m > 128 && g < 8) {
            ++g;
            m >>= 2;
        }
        if (counter + (int32_t(1) << g) > kMostSplinePoints) return 1;
        counter += int32_t(1) << g;
    }
    // Splits the curve at its middle and gives each half one level less, so the total stays 2 to
    // the g: g 8 becomes 8 pieces of 32 points. The calls pass a depth of 0 or more, so they
    // neither rescale the values nor touch counter.
    if (g > 5) {
        const int64_t mx = (ax + 2 * bx + cx + 2) >> 2, my = (ay + 2 * by + cy + 2) >> 2;
        auto p = [](int64_t x, int64_t y) { return Point{int32_t(x), int32_t(y)}; };
        glyph_flatten_qspline(out, QSpline{p(ax, ay), p((ax + bx + 1) >> 1, (ay + by + 1) >> 1), p(mx, my)}, g - 1, counter);
        glyph_flatten_qspline(out, QSpline{p(mx, my), p((bx + cx + 1) >> 1, (by + cy + 1) >> 1), p(cx, cy)}, g - 1, counter);
        return 0;
    }
    // Forward differences of the curve at steps of 1/n, scaled by n squared so they stay whole.
    const int32_t n = int32_t(1) << g, s = 2 * g;
    // q is half of n squared, so the shift by s rounds to nearest. For x values 0, 64, 128 and g
    // 1, X runs 256, 512, which gives 64 and 128 in 64ths, or pixels 1 and 2.
    const int64_t q = s > 0 ? int64_t(1) << (s - 1) : 0;
    int64_t X = ax << s, Y = ay << s;
    int64_t ex = d2x - (d1x << (g + 1)), ey = d2y - (d1y << (g + 1));
    const int64_t kx = 2 * d2x, ky = 2 * d2y;
    for (int32_t i = 0; i < n; ++i) {
        X += ex;
        Y += ey;
        // 64ths to whole pixels, rounded as the straight points are, so a curve meets the line
        // after it at the very pixel the line starts from.
        out.push_back(Point{int32_t((((X + q) >> s) + 32) >> 6), int32_t((((Y + q) >> s) + 32) >> 6)});
        ex += kx;
        ey += ky;
    }
    return 0;
}

bool glyph_polygons(const uint8_t* outline, size_t size, GlyphPolygons& out) {
    out.points.clear();
    out.counts.clear();
    static std::vector<Point> record;
    plat::ByteReader all(outline, size);
    while (all.remaining() > 0) {
        // Peeks at the length without consuming it, because it counts its own header and
        // add_contour reads it again. The minimum of 16 also makes each round move forward.
        const uint32_t length = all.range(all.pos(), 4).u32le();
        bool ok = length >= kContourHeaderBytes && length <= all.remaining();
        if (ok) {
            plat::ByteReader contour = all.sub(length);
            ok = add_contour(contour, out, record);
        }
        if (!ok) {
            out.points.clear();
            out.counts.clear();
            return false;
        }
    }
    return true;
}

int16_t glyph_outline_polygons(plat::Hdc dc, const uint8_t* outline, size_t size) {
    if (!glyph_polygons(outline, size, working)) return 1;
    // A glyph with no contours, such as a blank, succeeds without touching the context.
    if (working.counts.empty()) return 0;
    for (Point& p : working.points) p.y = -p.y;
    const int32_t mode = plat::set_poly_fill_mode(dc, plat::ALTERNATE);
    plat::poly_polygon(dc, working.points.data(), working.counts.data(), int32_t(working.counts.size()));
    // A previous mode of 0 means the call failed, so there is nothing to restore.
    if (mode) plat::set_poly_fill_mode(dc, mode);
    return 0;
}

int16_t glyph_outline_to_bitmap(uint8_t* buffer, size_t size, int32_t w, int32_t h, int32_t rowBytes,
                                int32_t originX, int32_t originY) {
    if (!glyph_polygons(buffer, size, working)) return 1;
    // Pixel rows lie below their upper edge, hence the -1: with originY 10, y 9 lands in row 0.
    // The points already stand in working, so the fill may overwrite the outline bytes in buffer.
    for (Point& p : working.points) p = {p.x - originX, originY - p.y - 1};
    if (h == 0) h = 1;
    return glyph_fill_contours(buffer, working.points.data(), working.counts.data(), int32_t(working.counts.size()), w,
                               h, rowBytes);
}

int16_t glyph_fill_contours(uint8_t* bitmap, const Point* points, const int32_t* counts, int32_t contours, int32_t w,
                            int32_t h, int32_t rowBytes) {
    if (w < 1 || h < 1 || int64_t(rowBytes) * 8 < w) return 1;
    std::memset(bitmap, 0, size_t(int64_t(h) * rowBytes));
    uint32_t* rows = static_cast<uint32_t*>(mem_alloc(int64_t(h) * 4, "polo"));
    if (!rows) return 1;
    for (int32_t y = 0; y < h; ++y) rows[y] = uint32_t(int64_t(y) * rowBytes);

    // Edges cannot be drawn before the spans are filled, since their bits would be read as
    // crossings.
    each_edge(points, counts, contours, [&](Point a, Point b) { glyph_mark_crossings(a, b, bitmap, w, h, rows); });
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = bitmap + rows[y];
        bool inside = false;
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t bit = uint8_t(128 >> (x & 7));
            // A crossing's own bit stays set, so crossings at 2 and 6 fill pixels 2 to 6.
            if (row[x >> 3] & bit)
                inside = !inside;
            else if (inside)
                row[x >> 3] |= bit;
        }
    }
    each_edge(points, counts, contours, [&](Point a, Point b) { glyph_draw_edge(a, b, bitmap, w, h, rows); });
    mem_free(rows);
    return 0;
}

void glyph_mark_crossings(Point from, Point to, uint8_t* bitmap, int32_t w, int32_t h, const uint32_t* rows) {
    if (from.y > to.y) std::swap(from, to);
    const int64_t c1 = std::clamp(from.y, 0, h - 1), c2 = std::clamp(to.y, 0, h - 1);
    const int64_t den = nonzero(c2 - c1), dx = int64_t(to.x) - from.x;
    // The lower end row is left out, so a vertex where one edge ends and the next goes on
    // downwards counts once, and a horizontal edge marks nothing. Toggling lets two crossings on
    // one pixel cancel, and clamping x instead of skipping keeps a crossing beyond the side in its
    // row's parity.
    for (int64_t y = c1; y < c2; ++y) toggle(bitmap, rows, std::clamp<int64_t>(from.x + (y - c1) * dx / den, 0, w - 1), y);
}

void glyph_draw_edge(Point from, Point to, uint8_t* bitmap, int32_t w, int32_t h, const uint32_t* rows) {
    // Stepping along the longer axis leaves no gaps, and both ends are included. From (0,0) to
    // (8,2) it sets nine pixels, one per column, in rows 0 to 2.
    if (std::abs(int64_t(to.y) - from.y) >= std::abs(int64_t(to.x) - from.x)) {
        if (from.y > to.y) std::swap(from, to);
        const int64_t c1 = std::clamp(from.y, 0, h - 1), c2 = std::clamp(to.y, 0, h - 1);
        const int64_t den = nonzero(c2 - c1), dx = int64_t(to.x) - from.x;
        for (int64_t y = c1; y <= c2; ++y)
            set_bit(bitmap, rows, std::clamp<int64_t>(from.x + (y - c1) * dx / den, 0, w - 1), y);
    } else {
        if (from.x > to.x) std::swap(from, to);
        const int64_t k1 = std::clamp(from.x, 0, w - 1), k2 = std::clamp(to.x, 0, w - 1);
        const int64_t den = nonzero(k2 - k1), dy = int64_t(to.y) - from.y;
        for (int64_t x = k1; x <= k2; ++x)
            set_bit(bitmap, rows, x, std::clamp<int64_t>(from.y + (x - k1) * dy / den, 0, h - 1));
    }
}
