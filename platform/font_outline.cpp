// Glyph outlines in TrueType's own quadratic form, under a 2 x 2 matrix, with their metrics.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/font_internal.h"

namespace plat {

using namespace font_detail;

namespace {

// Points stay in the 16-bit pixel range the outline users keep them in.
constexpr int64_t kLimit = int64_t(32767) << 16;

struct Mapper {
    const GlyphMatrix& m;
    bool ok = true;
    // A 26.6 outline point to 16.16 under the matrix.
    FixedPoint map(FT_Pos x, FT_Pos y) {
        int64_t fx = int64_t(m.m11) * x + int64_t(m.m21) * y;
        int64_t fy = int64_t(m.m12) * x + int64_t(m.m22) * y;
        // From 26.6 x 16.16 down to 16.16: divide by 64, rounding to nearest.
        fx = (fx + 32) >> 6;
        fy = (fy + 32) >> 6;
        if (fx > kLimit || fx < -kLimit || fy > kLimit || fy < -kLimit) {
            ok = false;
            return {};
        }
        return FixedPoint{int32_t(fx), int32_t(fy)};
    }
};

// One contour of the face: an on-curve start, then straight runs and quadratic runs, each quadratic
// run ending on the curve. The closing line back to the start is implicit; a closing curve is not.
OutlineContour convert_contour(const FT_Outline& ol, int first, int last, Mapper& mp) {
    OutlineContour c;
    const int n = last - first + 1;
    auto on = [&](int k) { return FT_CURVE_TAG(ol.tags[first + k]) == FT_CURVE_TAG_ON; };
    auto pt = [&](int k) { return mp.map(ol.points[first + k].x, ol.points[first + k].y); };
    int s = 0;
    while (s < n && !on(s)) ++s;
    int steps = n;  // points visited after the start, the start itself last
    if (s == n) {
        // Only control points: the start is the implied point between the last and the first.
        const FT_Vector& a = ol.points[last];
        const FT_Vector& b = ol.points[first];
        c.start = mp.map((a.x + b.x) / 2, (a.y + b.y) / 2);
        s = -1;
        steps = n + 1;
    } else {
        c.start = pt(s);
    }
    std::vector<FixedPoint> controls;
    for (int j = 1; j <= steps; ++j) {
        bool closing = j == steps;
        int k = (s + j) % n;
        bool is_on = closing || on(k);
        FixedPoint p = closing ? c.start : pt(k);
        if (!is_on) {
            controls.push_back(p);
            continue;
        }
        if (!controls.empty()) {
            controls.push_back(p);
            c.curves.push_back(OutlineCurve{kOutlineQSpline, std::move(controls)});
            controls.clear();
        } else if (!closing) {
            if (c.curves.empty() || c.curves.back().kind != kOutlineLine) c.curves.push_back(OutlineCurve{kOutlineLine, {}});
            c.curves.back().points.push_back(p);
        }
    }
    return c;
}

int64_t floor_px(int64_t v) { return v >= 0 ? v >> 16 : -((-v + 0xFFFF) >> 16); }
int64_t ceil_px(int64_t v) { return -floor_px(-v); }

int16_t round_px16(double v) {
    return int16_t(std::clamp<double>(std::lround(v), std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

void put32(uint8_t*& p, uint32_t v) {
    for (int i = 0; i < 4; ++i) *p++ = uint8_t(v >> (8 * i));
}
void put16(uint8_t*& p, uint16_t v) {
    *p++ = uint8_t(v);
    *p++ = uint8_t(v >> 8);
}

size_t native_size(const OutlineContour& c) {
    size_t n = 16;
    for (const OutlineCurve& r : c.curves) n += 4 + 8 * r.points.size();
    return n;
}

}  // namespace

bool glyph_outline(Hfont font, uint32_t ch, const GlyphMatrix& matrix, GlyphMetrics& metrics,
                   std::vector<OutlineContour>& contours) {
    contours.clear();
    metrics = GlyphMetrics{};
    FontRecord& f = font_record(font);
    if (!font_activate(f)) return false;
    FT_GlyphSlot slot = font_load_glyph(f, font_glyph_index(f, ch), false);
    if (!slot) return false;
    const FT_Outline& ol = slot->outline;
    for (int i = 0; i < ol.n_points; ++i)
        if (FT_CURVE_TAG(ol.tags[i]) == FT_CURVE_TAG_CUBIC) return false;

    Mapper mp{matrix};
    int first = 0;
    for (int ci = 0; ci < ol.n_contours; ++ci) {
        int last = ol.contours[ci];
        if (last < first || last >= ol.n_points) return false;
        if (last > first) contours.push_back(convert_contour(ol, first, last, mp));  // a lone point draws nothing
        first = last + 1;
    }
    // The advance: exact (unhinted), bold widening included, mapped by the matrix.
    double adv = slot->advance.x / 64.0;
    double ax = adv * matrix.m11 / 65536.0, ay = adv * matrix.m12 / 65536.0;
    if (!mp.ok || std::abs(ax) > 32767 || std::abs(ay) > 32767) {
        contours.clear();
        return false;
    }
    metrics.cell_inc_x = round_px16(ax);
    metrics.cell_inc_y = round_px16(ay);
    if (contours.empty()) return true;

    int64_t lo_x = contours[0].start.x, hi_x = lo_x, lo_y = contours[0].start.y, hi_y = lo_y;
    auto widen = [&](const FixedPoint& p) {
        lo_x = std::min<int64_t>(lo_x, p.x), hi_x = std::max<int64_t>(hi_x, p.x);
        lo_y = std::min<int64_t>(lo_y, p.y), hi_y = std::max<int64_t>(hi_y, p.y);
    };
    // Control points bound the curves, so the box holds the whole glyph.
    for (const OutlineContour& c : contours) {
        widen(c.start);
        for (const OutlineCurve& r : c.curves)
            for (const FixedPoint& p : r.points) widen(p);
    }
    int64_t left = floor_px(lo_x), right = ceil_px(hi_x), bottom = floor_px(lo_y), top = ceil_px(hi_y);
    metrics.black_box_x = uint32_t(std::max<int64_t>(1, right - left));
    metrics.black_box_y = uint32_t(std::max<int64_t>(1, top - bottom));
    metrics.origin = Point{int32_t(left), int32_t(top)};
    return true;
}

int64_t glyph_outline_native(Hfont font, uint32_t ch, const GlyphMatrix& matrix, GlyphMetrics& metrics,
                             uint8_t* buffer, size_t size) {
    std::vector<OutlineContour> contours;
    if (!glyph_outline(font, ch, matrix, metrics, contours)) return -1;
    size_t need = 0;
    for (const OutlineContour& c : contours) need += native_size(c);
    if (!buffer || size == 0) return int64_t(need);
    if (size < need) return -1;
    uint8_t* p = buffer;
    for (const OutlineContour& c : contours) {
        put32(p, uint32_t(native_size(c)));
        put32(p, kOutlinePolygon);
        put32(p, uint32_t(c.start.x));
        put32(p, uint32_t(c.start.y));
        for (const OutlineCurve& r : c.curves) {
            put16(p, r.kind);
            put16(p, uint16_t(r.points.size()));
            for (const FixedPoint& q : r.points) {
                put32(p, uint32_t(q.x));
                put32(p, uint32_t(q.y));
            }
        }
    }
    return int64_t(need);
}

}  // namespace plat
