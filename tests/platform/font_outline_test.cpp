// Glyph outlines: contours of known letters, their metrics, the matrix, and the byte form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/font.h"

namespace {

using namespace plat;

// One in 16.16 fixed point, the unit of the matrix entries and of the outline coordinates: 0x18000
// would be 1.5.
constexpr int32_t kOne = 0x10000;

struct PolyPoint {
    double x, y;
};

// The outline as closed polygons in pixels, quadratic runs flattened finely, the implied on-curve
// points between two control points taken at their midpoints.
std::vector<std::vector<PolyPoint>> flatten(const std::vector<OutlineContour>& contours) {
    auto px = [](const FixedPoint& p) { return PolyPoint{p.x / 65536.0, p.y / 65536.0}; };
    std::vector<std::vector<PolyPoint>> out;
    for (const OutlineContour& c : contours) {
        // A contour stores its start point once. Each run continues from the last point of the run
        // before it, so the polygon has to be seeded with the start.
        std::vector<PolyPoint> poly{px(c.start)};
        for (const OutlineCurve& r : c.curves) {
            if (r.kind == kOutlineLine) {
                for (const FixedPoint& p : r.points) poly.push_back(px(p));
                continue;
            }
            // The curve starts at the last point already emitted, whether that came from the
            // contour start, a line or an earlier curve.
            PolyPoint a = poly.back();
            for (size_t i = 0; i < r.points.size(); ++i) {
                // A run of n points holds n - 1 control points and a final end point. With points
                // p0, p1, p2 the loop makes two curves, with p0 and p1 as controls, and stops at
                // p2.
                if (i + 1 == r.points.size()) break;  // the last point is on the curve
                PolyPoint b = px(r.points[i]);
                PolyPoint next = px(r.points[i + 1]);
                // The last control point is followed by the real end point, which is used as it
                // is. Between two controls the curve ends at their midpoint, so p0 at x 10 and p1
                // at x 20 meet at 15.
                PolyPoint e = i + 2 == r.points.size() ? next : PolyPoint{(b.x + next.x) / 2, (b.y + next.y) / 2};
                // Counting starts at 1 because the point for t = 0 is already in the polygon. The
                // last step has t = 1 and lands exactly on e.
                for (int k = 1; k <= 16; ++k) {
                    double t = k / 16.0, u = 1 - t;
                    poly.push_back({u * u * a.x + 2 * u * t * b.x + t * t * e.x, u * u * a.y + 2 * u * t * b.y + t * t * e.y});
                }
                a = e;
            }
        }
        out.push_back(poly);
    }
    return out;
}

// Casts a ray to the right from the point and flips the answer at each edge it crosses. The first
// test skips horizontal edges, so the division below cannot be by zero, and the starting j closes
// the polygon from its last point to its first. Polygons must not be empty.
bool inside_even_odd(const std::vector<std::vector<PolyPoint>>& polys, double x, double y) {
    bool in = false;
    for (const auto& poly : polys)
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
            if ((poly[i].y > y) != (poly[j].y > y) &&
                x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
                in = !in;
    return in;
}

// Reads the byte form back, checking its framing on the way.
std::vector<OutlineContour> parse(const std::vector<uint8_t>& bytes) {
    // Values are assembled from the low byte up, so the check does not depend on the machine's
    // byte order. The at() call throws on a short buffer, which fails the test instead of reading
    // past the end.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(bytes.at(at + i)) << (8 * i);
        return v;
    };
    auto u16 = [&](size_t at) { return uint16_t(bytes.at(at) | (bytes.at(at + 1) << 8)); };
    std::vector<OutlineContour> out;
    size_t at = 0;
    while (at < bytes.size()) {
        // A contour opens with 16 bytes: its total length, header included, then the type tag and
        // the x and y of the start point.
        uint32_t len = u32(at);
        EXPECT_EQ(u32(at + 4), kOutlinePolygon);
        EXPECT_GE(len, 16u);
        OutlineContour c;
        c.start = FixedPoint{int32_t(u32(at + 8)), int32_t(u32(at + 12))};
        size_t p = at + 16;
        // Runs are packed without a count of their own, so the contour length alone says where
        // they end.
        while (p < at + len) {
            OutlineCurve r;
            r.kind = u16(p);
            uint16_t n = u16(p + 2);
            p += 4;
            // Each point takes 8 bytes after the 4 byte run header, so a run of three points
            // occupies 28 bytes.
            for (uint16_t k = 0; k < n; ++k, p += 8) r.points.push_back(FixedPoint{int32_t(u32(p)), int32_t(u32(p + 4))});
            c.curves.push_back(r);
        }
        // The runs must end exactly on the stated length; a disagreement would put the next
        // contour header in the wrong place.
        EXPECT_EQ(p, at + len);
        out.push_back(c);
        at += len;
    }
    return out;
}

class FontOutline : public ::testing::Test {
protected:
    void SetUp() override {
        fonts_reset();
        LogFont lf;
        lf.face = "DejaVu Sans";
        // A character height of 100 makes the em 100 pixels, so the expected values in the tests
        // read as hundredths of an em.
        lf.height = -100;
        font = create_font(lf);
    }
    void TearDown() override { fonts_reset(); }

    std::vector<OutlineContour> outline(uint32_t ch, GlyphMetrics& gm, GlyphMatrix m = {}) {
        std::vector<OutlineContour> c;
        // A failure is recorded but does not stop the test, and the returned vector may then be
        // empty. Callers that index the result assert its size first.
        EXPECT_TRUE(glyph_outline(font, ch, m, gm, c)) << ch;
        return c;
    }
    Hfont font = 0;
};

TEST_F(FontOutline, KnownLettersHaveTheirContours) {
    GlyphMetrics o_m, l_m;
    auto o = outline('O', o_m);
    auto l = outline('l', l_m);
    ASSERT_EQ(o.size(), 2u);
    ASSERT_EQ(l.size(), 1u);
    bool o_quadratic = false, l_quadratic = false;
    for (const auto& c : o)
        for (const auto& r : c.curves) {
            ASSERT_FALSE(r.points.empty());
            // A usable quadratic run needs at least two points, one control and one end point.
            o_quadratic = o_quadratic || (r.kind == kOutlineQSpline && r.points.size() >= 2);
            EXPECT_TRUE(r.kind == kOutlineLine || r.kind == kOutlineQSpline);
        }
    for (const auto& r : l[0].curves) l_quadratic = l_quadratic || r.kind == kOutlineQSpline;
    EXPECT_TRUE(o_quadratic);
    EXPECT_FALSE(l_quadratic);  // a plain stem: straight lines only

    // Even-odd: the ring is inside, the hole and the outside are not.
    auto polys = flatten(o);
    // The origin is the top left corner of the black box and y grows upwards, so the centre lies
    // half a box height below origin.y.
    double cx = o_m.origin.x + o_m.black_box_x / 2.0, cy = o_m.origin.y - o_m.black_box_y / 2.0;
    EXPECT_FALSE(inside_even_odd(polys, cx, cy));
    // A twentieth of the width in from the left, at mid height, falls on the left stroke of the
    // ring.
    EXPECT_TRUE(inside_even_odd(polys, o_m.origin.x + o_m.black_box_x / 20.0, cy));
    EXPECT_FALSE(inside_even_odd(polys, o_m.origin.x - 1.0, cy));
    EXPECT_TRUE(inside_even_odd(flatten(l), l_m.origin.x + l_m.black_box_x / 2.0, 1.0));
}

TEST_F(FontOutline, MetricsBoundTheOutlineAndMatchTheFont) {
    const TextMetrics tm = font_text_metrics(font);
    // The letters cover round, straight, descending and wide shapes, so each side of the box is
    // put to the test.
    for (uint32_t ch : {uint32_t('O'), uint32_t('l'), uint32_t('g'), uint32_t('j'), uint32_t('W')}) {
        GlyphMetrics gm;
        auto polys = flatten(outline(ch, gm));
        // The limits start far outside any glyph, so the first point replaces them all. They are
        // taken from the flattened curve, since a control point may lie outside the ink.
        double lo_x = 1e9, hi_x = -1e9, lo_y = 1e9, hi_y = -1e9;
        for (const auto& p : polys)
            for (const PolyPoint& q : p) {
                lo_x = std::min(lo_x, q.x), hi_x = std::max(hi_x, q.x);
                lo_y = std::min(lo_y, q.y), hi_y = std::max(hi_y, q.y);
            }
        // The box holds the outline and is tight to within a pixel.
        EXPECT_GE(lo_x, gm.origin.x) << ch;
        EXPECT_LE(hi_x, gm.origin.x + double(gm.black_box_x)) << ch;
        EXPECT_LE(hi_y, gm.origin.y) << ch;
        EXPECT_GE(lo_y, gm.origin.y - double(gm.black_box_y)) << ch;
        // Tightness is checked at the left and top edges, the two that the origin states directly.
        EXPECT_LT(lo_x - gm.origin.x, 1.0) << ch;
        EXPECT_LT(gm.origin.y - hi_y, 1.0) << ch;
        // Within the cell, and advancing as the text does (hinting may round differently).
        EXPECT_LE(gm.origin.y, tm.ascent) << ch;
        // The box height is unsigned, so it is cast before the subtraction; otherwise a descender
        // would wrap to a huge number. An origin of 55 with a box of 76 has to give -21.
        EXPECT_GE(gm.origin.y - int32_t(gm.black_box_y), -tm.descent) << ch;
        EXPECT_NEAR(gm.cell_inc_x, font_text_extent(font, std::string(1, char(ch))).width, 1) << ch;
        EXPECT_EQ(gm.cell_inc_y, 0) << ch;
    }
    GlyphMetrics l;
    outline('l', l);
    EXPECT_NEAR(l.origin.y, 76, 2);  // DejaVu's ascender, 0.76 em
    EXPECT_LE(l.origin.y - int32_t(l.black_box_y), 0);
    GlyphMetrics g;
    outline('g', g);
    EXPECT_LT(g.origin.y - int32_t(g.black_box_y), -15);  // the descender hangs below the baseline
}

TEST_F(FontOutline, MatrixMapsTheOutline) {
    GlyphMetrics id;
    auto base = outline('l', id);  // a plain upright bar
    struct Case {
        const char* what;
        GlyphMatrix m;
        double bx, by;   // expected box, in terms of the identity box
        double ax, ay;   // expected advance, times the identity advance
    } cases[] = {
        {"wide", {2 * kOne, 0, 0, kOne}, 2.0 * id.black_box_x, double(id.black_box_y), 2, 0},
        {"half height", {kOne, 0, 0, kOne / 2}, double(id.black_box_x), id.black_box_y / 2.0, 1, 0},
        // A quarter turn clockwise on the screen: the baseline runs down (y negative upwards).
        {"rot 90", {0, -kOne, kOne, 0}, double(id.black_box_y), double(id.black_box_x), 0, -1},
        // Shear 1: a point at height y moves y to the right.
        {"shear", {kOne, 0, kOne, kOne}, double(id.black_box_x + id.black_box_y), double(id.black_box_y), 1, 0},
    };
    for (const Case& c : cases) {
        GlyphMetrics gm;
        auto got = outline('l', gm, c.m);
        // The point checks below index both outlines in step, so equal contour counts are required
        // first.
        ASSERT_EQ(got.size(), base.size()) << c.what;
        // Both boxes are rounded out to whole pixels before they are compared, hence the slack of
        // two pixels.
        EXPECT_NEAR(gm.black_box_x, c.bx, 2) << c.what;
        EXPECT_NEAR(gm.black_box_y, c.by, 2) << c.what;
        EXPECT_NEAR(gm.cell_inc_x, c.ax * id.cell_inc_x, 1) << c.what;
        EXPECT_NEAR(gm.cell_inc_y, c.ay * id.cell_inc_x, 1) << c.what;
        // Point by point: (m11 x + m21 y, m12 x + m22 y).
        for (size_t k = 0; k < base.size(); ++k) {
            FixedPoint p = base[k].start, q = got[k].start;
            // Dividing by kOne takes the product of two 16.16 numbers back to 16.16. In pixels,
            // the quarter turn sends (10, 76) to (76, -10), and the shear sends it to (86, 76).
            double ex = (double(c.m.m11) * p.x + double(c.m.m21) * p.y) / kOne;
            double ey = (double(c.m.m12) * p.x + double(c.m.m22) * p.y) / kOne;
            // The tolerance is in 1/65536 pixel units, so 64 is about a thousandth of a pixel and
            // leaves room for rounding in the mapping alone.
            EXPECT_NEAR(q.x, ex, 64) << c.what;
            EXPECT_NEAR(q.y, ey, 64) << c.what;
        }
    }
    // Rotated: the box now hangs below the baseline, right of the pen.
    GlyphMetrics rot;
    outline('l', rot, GlyphMatrix{0, -kOne, kOne, 0});
    EXPECT_LE(rot.origin.y, 1);
    EXPECT_GE(rot.origin.x, -1);
}

TEST_F(FontOutline, ByteFormMatchesTheRecords) {
    for (uint32_t ch : {uint32_t('O'), uint32_t('l'), uint32_t('S'), uint32_t(0xE9), uint32_t(0xE000)}) {
        GlyphMetrics gm_rec, gm_size, gm_bytes;
        // All four entries are nonzero and one is negative, so swapped entries or lost signs and
        // fractions would show in the coordinates.
        auto records = outline(ch, gm_rec, GlyphMatrix{kOne, kOne / 3, -kOne / 4, kOne});
        GlyphMatrix m{kOne, kOne / 3, -kOne / 4, kOne};
        // The first call, with no buffer, answers the number of bytes needed; the second one fills
        // a buffer and must answer the same number.
        int64_t need = glyph_outline_native(font, ch, m, gm_size, nullptr, 0);
        ASSERT_GT(need, 0) << ch;
        // The capacity passed below includes the 8 marker bytes, so the writer is free to touch
        // them. Finding the first one unchanged shows that it stops at its own size.
        std::vector<uint8_t> bytes(size_t(need) + 8, 0xAB);
        EXPECT_EQ(glyph_outline_native(font, ch, m, gm_bytes, bytes.data(), bytes.size()), need);
        EXPECT_EQ(bytes[size_t(need)], 0xAB);  // nothing past the answer
        // The marker bytes must go before parsing, or they would be read as another contour
        // header.
        bytes.resize(size_t(need));
        auto parsed = parse(bytes);
        ASSERT_EQ(parsed.size(), records.size());
        for (size_t k = 0; k < parsed.size(); ++k) {
            EXPECT_TRUE(parsed[k].start == records[k].start);
            ASSERT_EQ(parsed[k].curves.size(), records[k].curves.size());
            for (size_t r = 0; r < parsed[k].curves.size(); ++r) {
                EXPECT_EQ(parsed[k].curves[r].kind, records[k].curves[r].kind);
                EXPECT_TRUE(parsed[k].curves[r].points == records[k].curves[r].points);
            }
        }
        EXPECT_EQ(gm_size.black_box_x, gm_rec.black_box_x);
        EXPECT_EQ(gm_bytes.origin.y, gm_rec.origin.y);
        // A buffer one byte too small is refused with -1; the outline is not cut to fit.
        EXPECT_EQ(glyph_outline_native(font, ch, m, gm_bytes, bytes.data(), size_t(need) - 1), -1);
    }
}

TEST_F(FontOutline, BlankAndOutOfRangeGlyphs) {
    GlyphMetrics gm;
    std::vector<OutlineContour> c;
    // A blank glyph is a success without contours. Its box is still one pixel each way, and its
    // advance is what moves the pen over the space.
    ASSERT_TRUE(glyph_outline(font, ' ', GlyphMatrix{}, gm, c));
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(gm.black_box_x, 1u);
    EXPECT_EQ(gm.black_box_y, 1u);
    EXPECT_GT(gm.cell_inc_x, 20);
    // Zero means there is nothing to write, which callers must keep apart from the -1 of a
    // failure.
    EXPECT_EQ(glyph_outline_native(font, ' ', GlyphMatrix{}, gm, nullptr, 0), 0);

    // A glyph mapped beyond the 16-bit pixel range cannot be had.
    LogFont lf;
    lf.face = "DejaVu Sans";
    lf.height = -kMaxFontHeight;
    Hfont big = create_font(lf);
    // The factor 0x7FFFFFFF is just under 32768 in 16.16, which takes the largest permitted font
    // far out of range.
    EXPECT_FALSE(glyph_outline(big, 'W', GlyphMatrix{0x7FFFFFFF, 0, 0, 0x7FFFFFFF}, gm, c));
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(glyph_outline_native(big, 'W', GlyphMatrix{0x7FFFFFFF, 0, 0, 0x7FFFFFFF}, gm, nullptr, 0), -1);
    // Eight times the same font still fits, so the refusal above depends on the mapped size and
    // not merely on the font being large.
    EXPECT_TRUE(glyph_outline(big, 'W', GlyphMatrix{8 * kOne, 0, 0, 8 * kOne}, gm, c));
    EXPECT_GT(gm.black_box_x, 10000u);
    // The singular matrix flattens the glyph without failing.
    EXPECT_TRUE(glyph_outline(font, 'W', GlyphMatrix{0, 0, 0, 0}, gm, c));
    // The zero matrix sends all points to one spot. The box keeps its minimum of one pixel, while
    // the advance really becomes 0.
    EXPECT_EQ(gm.black_box_x, 1u);
    EXPECT_EQ(gm.cell_inc_x, 0);
}

}  // namespace
