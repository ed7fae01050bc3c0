// The glyph outline rasteriser: fixed-point helpers, the flattening of quadratic segments, the
// point lists of native outlines (and their refusal of malformed bytes), the even-odd bitmap fill,
// and real DejaVu Sans glyphs, plain, turned and slanted, held against the exact outline.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "areas/font_tool.h"
#include "areas/glyph_raster.h"
#include "core/memory.h"
#include "platform/font.h"
#include "tests/app/app_fixture.h"
#include "tests/areas/font_oracle.h"

using plat::Point;

namespace {

// Tests the rasteriser stage by stage on shapes small enough to work out by hand, then whole on
// glyphs from a font. Native builds outline bytes from pixel coordinates, which fx turns into
// 16.16 fixed point, and glyph_polygons turns such bytes into point lists. The fill test skips the
// bytes and hands closed point lists straight to glyph_fill_contours. The glyph tests ask the
// platform for the same glyph in two forms, native bytes for the rasteriser and contours for
// font_oracle, and compare the two pixel by pixel. A malformed outline must leave both result
// lists empty, so callers can rely on them after a refusal.
int32_t fx(double v) { return int32_t(std::lround(v * 65536.0)); }

// A native outline made by hand: contours of straight and quadratic records, pixels in.
class Native {
public:
    // Ends the contour before it, then writes a 16-byte header: length, type, start x, start y.
    // The length stays 0 until close() knows it, so records must follow their own contour() call.
    Native& contour(double x, double y) {
        close();
        open_ = bytes_.size();
        put32(0), put32(plat::kOutlinePolygon), put32(uint32_t(fx(x))), put32(uint32_t(fx(y)));
        return *this;
    }
    // A record is a 16-bit kind, a 16-bit point count and 8 bytes a point, so three points take 4
    // + 24 = 28 bytes.
    Native& record(uint16_t kind, std::vector<std::pair<double, double>> points) {
        put16(kind), put16(uint16_t(points.size()));
        for (auto [x, y] : points) put32(uint32_t(fx(x))), put32(uint32_t(fx(y)));
        return *this;
    }
    // Closes the last contour first; without that its length would still be the 0 that contour()
    // wrote. A second call is harmless, as close() then finds nothing open.
    std::vector<uint8_t> bytes() {
        close();
        return bytes_;
    }

private:
    // Low byte first, as put32 does; the malformed cases below rely on this when they change a
    // single byte of a field.
    void put16(uint16_t v) { bytes_.push_back(uint8_t(v)), bytes_.push_back(uint8_t(v >> 8)); }
    void put32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(v >> (8 * i)));
    }
    // Writes the contour's length over its first four bytes, header included: one record of two
    // points gives 16 + 4 + 16 = 36.
    void close() {
        if (open_ == SIZE_MAX) return;
        const uint32_t length = uint32_t(bytes_.size() - open_);
        for (int i = 0; i < 4; ++i) bytes_[open_ + size_t(i)] = uint8_t(length >> (8 * i));
        open_ = SIZE_MAX;
    }
    std::vector<uint8_t> bytes_;
    // Offset of the open contour's header, or SIZE_MAX when none is open. It is an offset and not
    // a pointer because bytes_ may move as it grows.
    size_t open_ = SIZE_MAX;
};

// Pairs of integers compare and print in gtest without further help, so a failing test shows the
// whole point list.
std::vector<std::pair<int32_t, int32_t>> pairs(const std::vector<Point>& points) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const Point& p : points) out.emplace_back(p.x, p.y);
    return out;
}

// The curve from a to c with control b, in pixels. The list leaves out a itself, since the line or
// curve before has already given it, and the counter must rise by exactly the points added.
std::vector<Point> flatten(double ax, double ay, double bx, double by, double cx, double cy) {
    std::vector<Point> out;
    int32_t counter = 0;
    EXPECT_EQ(glyph_flatten_qspline(out, QSpline{{fx(ax), fx(ay)}, {fx(bx), fx(by)}, {fx(cx), fx(cy)}}, -1, counter), 0);
    EXPECT_EQ(counter, int32_t(out.size()));
    return out;
}

// A bitmap of w x h pixels with its rows bytes wide.
struct Bitmap {
    int32_t w, h, r;
    std::vector<uint8_t> bits;
    // Rows are padded to whole 32-bit words: 32 pixels take 4 bytes, 33 take 8. The members are
    // initialised in the order of their declaration, so r must stay before bits, whose size is
    // worked out from it.
    Bitmap(int32_t w_, int32_t h_) : w(w_), h(h_), r((w_ + 31) / 32 * 4), bits(size_t(r) * h_) {}
    // The leftmost pixel is the highest bit of its byte: x = 10 is byte 1, mask 128 >> 2 = 32.
    // There is no range check, so x and y must lie in the bitmap.
    bool at(int32_t x, int32_t y) const { return bits[size_t(y) * r + size_t(x / 8)] & (128 >> (x % 8)); }
    // Goes pixel by pixel up to w, so bits set in the padding of a row are not counted.
    int32_t set_count() const {
        int32_t n = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) n += at(x, y);
        return n;
    }
};

// Rows of the table glyph_mark_crossings and glyph_draw_edge take.
std::vector<uint32_t> row_table(const Bitmap& b) {
    // Each entry is the byte offset of a row, from the top down: a 16-pixel bitmap has 4-byte rows
    // and gives 0, 4, 8 and so on.
    std::vector<uint32_t> rows(size_t(b.h));
    for (int32_t y = 0; y < b.h; ++y) rows[size_t(y)] = uint32_t(y * b.r);
    return rows;
}

// Takes the contours by value because it closes each one by adding its first point again; a square
// thus counts five points. A contour must have at least one point, or front() has nothing to
// return.
Bitmap fill(int32_t w, int32_t h, std::vector<std::vector<Point>> contours) {
    Bitmap b(w, h);
    std::vector<Point> points;
    std::vector<int32_t> counts;
    for (auto& c : contours) {
        c.push_back(c.front());
        points.insert(points.end(), c.begin(), c.end());
        counts.push_back(int32_t(c.size()));
    }
    EXPECT_EQ(glyph_fill_contours(b.bits.data(), points.data(), counts.data(), int32_t(counts.size()), w, h, b.r), 0);
    return b;
}

class GlyphRaster : public AppFixture {};

TEST_F(GlyphRaster, FixedPointHelpersRoundTruncateAndFloor) {
    // A half goes up, not away from zero: 0x28000 is 2.5 and gives 3, while -2.5 gives -2.
    struct {
        int32_t v, rounded;
    } rounds[] = {{fx(2.0), 2}, {fx(2.25), 2}, {0x28000, 3}, {fx(-2.25), -2}, {-0x28000, -2}, {fx(-2.75), -3}};
    for (auto c : rounds) EXPECT_EQ(fixed_round(c.v), c.rounded) << c.v;
    EXPECT_EQ(fixed_midpoint(3, 6), 4);
    EXPECT_EQ(fixed_midpoint(-3, -6), -4) << "toward zero";
    EXPECT_EQ(fixed_midpoint(INT32_MAX, INT32_MAX), INT32_MAX) << "no overflow on the way";

    // The high half is the floor and the low half what must be added to it: -0.25 is -1 + 0.75,
    // and 0.75 * 65536 = 49152.
    struct {
        double x;
        int16_t whole;
        uint16_t fraction;
    } fixes[] = {{1.0, 1, 0}, {-1.0, -1, 0}, {-0.25, -1, 49152}, {0.5, 0, 32768}, {2.75, 2, 49152}};
    for (auto c : fixes) {
        const int32_t v = fixed_from_double(c.x);
        EXPECT_EQ(int16_t(uint32_t(v) >> 16), c.whole) << c.x;
        EXPECT_EQ(uint16_t(v & 0xFFFF), c.fraction) << c.x;
    }
    // Values outside the 16.16 range stop at the nearest end. NaN has no nearest end, so its
    // result is pinned separately.
    EXPECT_EQ(fixed_from_double(1e12), INT32_MAX);
    EXPECT_EQ(fixed_from_double(-1e12), INT32_MIN);
    EXPECT_EQ(fixed_from_double(std::nan("")), INT32_MIN);
}

TEST_F(GlyphRaster, AFlatSegmentGivesTwoPointsEndingOnItsRoundedEnd) {
    // The middle point is the curve at t = 0.5: x = 0.5 * 5 + 0.25 * 10 = 5, and y = 0.5 * 0.1 =
    // 0.05, which rounds to 0.
    EXPECT_EQ(pairs(flatten(0, 0, 5, 0.1, 10, 0)), (std::vector<std::pair<int32_t, int32_t>>{{5, 0}, {10, 0}}));
    // The end is rounded like the straight points, so the next line starts where the curve ends.
    const std::vector<Point> p = flatten(0, 0, 5, 0, 10.6, 3.5);
    EXPECT_EQ(pairs({p.back()}), (std::vector<std::pair<int32_t, int32_t>>{{11, 4}}));
}

TEST_F(GlyphRaster, DoublingACurveAddsALevelEveryTwoDoublings) {
    // Halving a quadratic's pieces cuts their distance from the curve to a quarter, while doubling
    // the curve only doubles it. One more level, twice the points, therefore lasts for two
    // doublings: sizes 4 and 8 both give 8 points, 16 and 32 both give 16.
    const size_t expected[] = {4, 4, 8, 8, 16, 16, 32};
    double s = 1;
    for (size_t n : expected) {
        EXPECT_EQ(flatten(0, 0, s, s, 2 * s, 0).size(), n) << "size " << s;
        s *= 2;
    }
    EXPECT_EQ(flatten(0, 0, 8000, 8000, 16000, 0).size(), 256u) << "at most 256 points";
}

TEST_F(GlyphRaster, FlattenedPointsLieOnTheCurve) {
    // Small ones by forward differences alone, large ones split in halves first.
    for (double s : {3.0, 40.0, 700.0, 9000.0}) {
        // Uneven ends and a control off the middle, so that swapped axes or a reversed curve would
        // show. The largest x, 18000, still fits 16.16, which ends just below 32768.
        const double ax = -s / 3, ay = s / 5, bx = s, by = s, cx = 2 * s, cy = -s / 2;
        const std::vector<Point> p = flatten(ax, ay, bx, by, cx, cy);
        const size_t n = p.size();
        for (size_t i = 0; i < n; ++i) {
            // Point i belongs to t = (i + 1) / n, because the start is left out and the last point
            // is the end itself. This holds only while the points are evenly spaced in t. Rounding
            // to whole pixels uses up half of the tolerance of 1.
            const double t = double(i + 1) / double(n), u = 1 - t;
            EXPECT_NEAR(p[i].x, u * u * ax + 2 * u * t * bx + t * t * cx, 1.0) << s << " at " << i;
            EXPECT_NEAR(p[i].y, u * u * ay + 2 * u * t * by + t * t * cy, 1.0) << s << " at " << i;
        }
    }
}

TEST_F(GlyphRaster, TheCounterStopsASegmentThatWouldPass257Points) {
    std::vector<Point> out;
    // This curve needs 256 points, as the doubling test shows, and 200 + 256 = 456 is past the
    // limit. The check comes before any output, so a refused segment leaves neither points nor a
    // changed counter.
    int32_t counter = 200;
    EXPECT_EQ(glyph_flatten_qspline(out, QSpline{{0, 0}, {fx(8000), fx(8000)}, {fx(16000), 0}}, -1, counter), 1);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(counter, 200);
}

TEST_F(GlyphRaster, AStraightGlyphGivesItsCornersClosedByTheStartAndTheFirstAgain) {
    // The start is rounded as the corners are: its whole part alone (0) would slant the edge.
    const std::vector<uint8_t> bytes = Native().contour(0.75, 0).record(1, {{9, 0}, {9, 20}, {1, 20}}).bytes();
    GlyphPolygons g;
    ASSERT_TRUE(glyph_polygons(bytes.data(), bytes.size(), g));
    // The list opens with the first record's point, not with the contour's start. The start comes
    // after the last corner, to draw the closing edge, and the first corner is repeated to close
    // the list: 3 + 1 + 1 = 5 points.
    EXPECT_EQ(pairs(g.points), (std::vector<std::pair<int32_t, int32_t>>{{9, 0}, {9, 20}, {1, 20}, {1, 0}, {9, 0}}));
    EXPECT_EQ(g.counts, std::vector<int32_t>{5});
}

TEST_F(GlyphRaster, SplineRecordsAreSegmentsJoinedAtTheMidpointsOfTheirControls) {
    // Two points: one segment from the previous point, controlled by the first.
    std::vector<uint8_t> bytes = Native().contour(0, 0).record(1, {{10, 0}}).record(2, {{20, 10}, {10, 20}}).bytes();
    GlyphPolygons g;
    ASSERT_TRUE(glyph_polygons(bytes.data(), bytes.size(), g));
    std::vector<Point> expected{{10, 0}};
    // flatten() does not return its start, so (10, 0), already given by the straight record,
    // appears once.
    for (Point p : flatten(10, 0, 20, 10, 10, 20)) expected.push_back(p);
    expected.push_back({0, 0});
    expected.push_back({10, 0});
    EXPECT_EQ(pairs(g.points), pairs(expected));

    // Three points: two segments joined at the midpoint of the first two.
    bytes = Native().contour(0, 0).record(2, {{10, 0}, {20, 10}, {20, 20}}).bytes();
    // g still holds the outline from above, so the comparison also shows that glyph_polygons
    // starts from empty lists.
    ASSERT_TRUE(glyph_polygons(bytes.data(), bytes.size(), g));
    // The join is the midpoint of (10, 0) and (20, 10), which is (15, 5); the last point is an end
    // and not a control, so it takes no part in a midpoint.
    expected = flatten(0, 0, 10, 0, 15, 5);
    for (Point p : flatten(15, 5, 20, 10, 20, 20)) expected.push_back(p);
    expected.push_back({0, 0});
    // Here the first point of the list is the first flattened one, as no straight record comes
    // before the curve.
    expected.push_back(expected.front());
    EXPECT_EQ(pairs(g.points), pairs(expected));

    // One point has no control: a straight line to it.
    bytes = Native().contour(0, 0).record(2, {{7, 3}}).record(1, {{0, 9}}).bytes();
    ASSERT_TRUE(glyph_polygons(bytes.data(), bytes.size(), g));
    EXPECT_EQ(pairs(g.points), (std::vector<std::pair<int32_t, int32_t>>{{7, 3}, {0, 9}, {0, 0}, {7, 3}}));
}

TEST_F(GlyphRaster, MalformedOutlinesAreRefusedWithoutReadingPastThem) {
    // These 36 bytes are the header at 0 (length at 0, type at 4), the record's kind at 16, its
    // count at 18 and its points from 20. The cases below change single bytes at these offsets;
    // the length is under 256, so its low byte is the whole of it.
    const std::vector<uint8_t> good = Native().contour(0, 0).record(1, {{9, 0}, {9, 9}}).bytes();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return b;
    };
    std::vector<uint8_t> trailing = good;
    // The contour before these bytes is well formed, so its points may be read before the fault is
    // met; a refusal must drop them again.
    trailing.insert(trailing.end(), {1, 2, 3});
    std::vector<uint8_t> past = good;
    past[18] = 9;  // nine points in a record that holds two
    const Case cases[] = {
        {"a header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"a length below the header", with(0, 15)},
        {"a length beyond the bytes", with(0, uint8_t(good.size() + 1))},
        {"a contour type other than polygon", with(4, 25)},
        {"a record past its contour", past},
        {"an unknown record kind", with(16, 3)},
        {"bytes after the last contour", trailing},
    };
    for (const Case& c : cases) {
        GlyphPolygons g;
        EXPECT_FALSE(glyph_polygons(c.bytes.data(), c.bytes.size(), g)) << c.what;
        EXPECT_TRUE(g.points.empty() && g.counts.empty()) << c.what;
        // The bitmap is written over the outline in the same buffer. Ten rows of 4 bytes need 40,
        // more than some cases hold, so the buffer is enlarged while the size passed on stays that
        // of the outline.
        std::vector<uint8_t> buffer = c.bytes;
        buffer.resize(std::max<size_t>(buffer.size(), 64));
        EXPECT_EQ(glyph_outline_to_bitmap(buffer.data(), c.bytes.size(), 10, 10, 4, 0, 10), 1) << c.what;
    }
    GlyphPolygons g;
    EXPECT_TRUE(glyph_polygons(good.data(), good.size(), g));
    // g is not empty here, so the check after this one also shows that a blank glyph clears it.
    EXPECT_TRUE(glyph_polygons(nullptr, 0, g)) << "a blank glyph has no contours";
    EXPECT_TRUE(g.counts.empty());
}

TEST_F(GlyphRaster, CrossingsToggleFromTheUpperRowToBeforeTheLower) {
    Bitmap b(16, 10);
    const std::vector<uint32_t> rows = row_table(b);
    // The edge from y = 3 to 7 toggles rows 3 to 6. Leaving out the lower end lets two edges that
    // meet on a row toggle it once, not twice.
    glyph_mark_crossings({2, 7}, {2, 3}, b.bits.data(), b.w, b.h, rows.data());
    for (int32_t y = 0; y < b.h; ++y) EXPECT_EQ(b.at(2, y), y >= 3 && y <= 6) << y;
    EXPECT_EQ(b.set_count(), 4);
    glyph_mark_crossings({2, 3}, {2, 7}, b.bits.data(), b.w, b.h, rows.data());
    EXPECT_EQ(b.set_count(), 0) << "a second crossing toggles them back";

    glyph_mark_crossings({1, 5}, {12, 5}, b.bits.data(), b.w, b.h, rows.data());
    EXPECT_EQ(b.set_count(), 0) << "a level edge crosses no row";
    glyph_draw_edge({1, 5}, {12, 5}, b.bits.data(), b.w, b.h, rows.data());
    for (int32_t x = 0; x < b.w; ++x) EXPECT_EQ(b.at(x, 5), x >= 1 && x <= 12) << x;
    // Ends beyond the bitmap are held at its edges.
    glyph_draw_edge({-5, 0}, {40, 0}, b.bits.data(), b.w, b.h, rows.data());
    EXPECT_TRUE(b.at(0, 0) && b.at(15, 0));
}

TEST_F(GlyphRaster, TheFillIsEvenOddAndKeepsThinStrokes) {
    // Both squares run the same way round, so a fill by winding number would close the hole; only
    // the even-odd rule leaves it open.
    const Bitmap ring = fill(24, 24, {{{2, 2}, {21, 2}, {21, 21}, {2, 21}}, {{8, 8}, {15, 8}, {15, 15}, {8, 15}}});
    EXPECT_TRUE(ring.at(4, 12));
    EXPECT_TRUE(ring.at(18, 12));
    EXPECT_FALSE(ring.at(11, 11)) << "the hole";
    EXPECT_FALSE(ring.at(0, 12));
    EXPECT_FALSE(ring.at(23, 12));

    // A sliver thinner than a pixel is drawn by its edges.
    const Bitmap sliver = fill(32, 8, {{{1, 3}, {30, 4}, {1, 3}}});
    for (int32_t x = 1; x <= 30; ++x) EXPECT_TRUE(sliver.at(x, 3) || sliver.at(x, 4)) << x;
}

// ---- Real glyphs ----

class DejaVuGlyphs : public GlyphRaster {
protected:
    void TearDown() override {
        plat::fonts_reset();
        GlyphRaster::TearDown();
    }

    struct Result {
        int32_t contours = 0;
        plat::GlyphMetrics metrics;
        // Bitmap has no default constructor; this one-pixel bitmap stands in until the glyph's
        // size is known.
        Bitmap bitmap{1, 1};
        int32_t mismatches = 0;  // pixels away from the rim that differ from the exact outline
        int32_t inside = 0;      // pixels inside the exact outline
    };

    // Rounded points, the inclusive spans and the edge pass let the fill reach up to two pixels
    // beyond the exact rim; nothing farther may differ.
    static Result rasterise(uint32_t ch, plat::GlyphMatrix m, double rim = 2.0) {
        const plat::Hfont font = plat::create_font(plat::LogFont{-23, 0, 400, false, false, false, true, "DejaVu Sans"});
        Result out;
        std::vector<plat::OutlineContour> contours;
        EXPECT_TRUE(plat::glyph_outline(font, ch, m, out.metrics, contours));
        out.contours = int32_t(contours.size());
        // Without a buffer the call reports the bytes needed and fills in the metrics, which give
        // the size of the bitmap.
        const int64_t size = plat::glyph_outline_native(font, ch, m, out.metrics, nullptr, 0);
        const int32_t w = int32_t(out.metrics.black_box_x), h = int32_t(out.metrics.black_box_y);
        out.bitmap = Bitmap(w, h);
        // One buffer serves the outline going in and the bitmap coming out, so it must hold the
        // larger of the two.
        std::vector<uint8_t> buffer(std::max<size_t>(size_t(size), out.bitmap.bits.size()) + 272);
        EXPECT_EQ(plat::glyph_outline_native(font, ch, m, out.metrics, buffer.data(), buffer.size()), size);
        EXPECT_EQ(glyph_outline_to_bitmap(buffer.data(), size_t(size), w, h, out.bitmap.r, out.metrics.origin.x,
                                          out.metrics.origin.y),
                  0);
        // By now the outline bytes have been overwritten; the start of the buffer holds the
        // bitmap's rows.
        std::memcpy(out.bitmap.bits.data(), buffer.data(), out.bitmap.bits.size());
        plat::delete_font(font);

        const auto polys = font_oracle::exact_polygons(contours);
        for (int32_t r = 0; r < h; ++r)
            for (int32_t k = 0; k < w; ++k) {
                // Tests the centre of each pixel. Rows count downwards and the outline's y
                // upwards: with an origin of (2, 17) the top left pixel is looked up at (2.5,
                // 16.5).
                const double x = out.metrics.origin.x + k + 0.5, y = out.metrics.origin.y - r - 0.5;
                const bool in = font_oracle::inside(polys, x, y);
                out.inside += in;
                if (in != out.bitmap.at(k, r) && font_oracle::rim_distance(polys, x, y) > rim) ++out.mismatches;
            }
        return out;
    }
};

TEST_F(DejaVuGlyphs, TheLetterOIsTwoContoursFilledWithItsHoleLeftOpen) {
    const Result o = rasterise('O', plat::GlyphMatrix{});
    EXPECT_EQ(o.contours, 2);
    // 0x10000 is 1.0, so this is four times the size. A stroke less than four pixels wide lies
    // wholly within two pixels of its rim, where differences are not counted; the larger glyph has
    // pixels deep enough to be tested.
    const Result large = rasterise('O', plat::GlyphMatrix{4 * 0x10000, 0, 0, 4 * 0x10000});
    EXPECT_GT(large.inside, 1000);
    EXPECT_EQ(large.mismatches, 0);
    // A capital about 17 pixels high at a 23-pixel character height, standing on the baseline.
    EXPECT_NEAR(double(o.metrics.black_box_y), 17.0, 2.0);
    EXPECT_NEAR(double(o.metrics.origin.y), 17.0, 2.0);
    EXPECT_GT(o.inside, 40);
    EXPECT_EQ(o.mismatches, 0);
    EXPECT_FALSE(o.bitmap.at(o.bitmap.w / 2, o.bitmap.h / 2)) << "the hole";
}

TEST_F(DejaVuGlyphs, TheLetterIIsOneStraightContour) {
    const plat::Hfont font = plat::create_font(plat::LogFont{-23, 0, 400, false, false, false, true, "DejaVu Sans"});
    plat::GlyphMetrics metrics;
    const int64_t size = plat::glyph_outline_native(font, 'I', plat::GlyphMatrix{}, metrics, nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    ASSERT_EQ(plat::glyph_outline_native(font, 'I', plat::GlyphMatrix{}, metrics, bytes.data(), bytes.size()), size);
    plat::delete_font(font);
    GlyphPolygons g;
    ASSERT_TRUE(glyph_polygons(bytes.data(), bytes.size(), g));
    ASSERT_EQ(g.counts.size(), 1u);
    // Three corners after the start, the start, and the first corner again.
    EXPECT_EQ(g.counts[0], 5);
    // With straight sides the allowance can be one pixel instead of two.
    const Result i = rasterise('I', plat::GlyphMatrix{}, 1.0);
    EXPECT_EQ(i.mismatches, 0);
    EXPECT_EQ(i.bitmap.set_count(), int32_t(i.bitmap.w) * i.bitmap.h) << "a rectangle fills its box";
}

TEST_F(DejaVuGlyphs, ATurnedOrSlantedIFollowsItsMatrix) {
    const Result upright = rasterise('I', plat::GlyphMatrix{});
    // A quarter turn clockwise on the screen (y up: x to -y, y to x): the tall stem lies down.
    const Result turned = rasterise('I', plat::GlyphMatrix{0, -0x10000, 0x10000, 0});
    EXPECT_EQ(turned.contours, 1);
    EXPECT_NEAR(double(turned.metrics.black_box_x), double(upright.metrics.black_box_y), 1.0);
    EXPECT_NEAR(double(turned.metrics.black_box_y), double(upright.metrics.black_box_x), 1.0);
    EXPECT_LE(turned.metrics.origin.y, 1) << "below the baseline, to the pen's right";
    EXPECT_EQ(turned.mismatches, 0);

    // Shear 1: a point at height y moves y to the right, so the box widens by the height.
    const Result slanted = rasterise('I', plat::GlyphMatrix{0x10000, 0, 0x10000, 0x10000});
    const Result large = rasterise('I', plat::GlyphMatrix{4 * 0x10000, 0, 4 * 0x10000, 4 * 0x10000});
    EXPECT_GT(large.inside, 500);
    EXPECT_EQ(large.mismatches, 0);
    // With x' = x + y, a stem 3 wide and 17 high would need a box 20 wide.
    EXPECT_NEAR(double(slanted.metrics.black_box_x), double(upright.metrics.black_box_x + upright.metrics.black_box_y), 1.0);
    EXPECT_EQ(slanted.metrics.black_box_y, upright.metrics.black_box_y);
    EXPECT_EQ(slanted.mismatches, 0);
    EXPECT_GT(slanted.inside, 10);
    // The bottom-left and top-right corners are inside, the other two outside.
    const Bitmap& b = slanted.bitmap;
    EXPECT_TRUE(b.at(1, b.h - 1) && b.at(b.w - 2, 0));
    EXPECT_FALSE(b.at(b.w - 1, b.h - 1) || b.at(0, 0));
}

TEST_F(DejaVuGlyphs, LargeCurvedGlyphsKeepEveryPoint) {
    const Result big = rasterise('S', plat::GlyphMatrix{8 * 0x10000, 0, 0, 8 * 0x10000});
    EXPECT_GT(big.inside, 2000);
    EXPECT_EQ(big.mismatches, 0);

    // At a hundred times the size the curves give far more than a thousand points: all are kept,
    // and the filled area is the outline's.
    const plat::GlyphMatrix m{100 * 0x10000, 0, 0, 100 * 0x10000};
    const plat::Hfont font = plat::create_font(plat::LogFont{-23, 0, 400, false, false, false, true, "DejaVu Sans"});
    plat::GlyphMetrics metrics;
    std::vector<plat::OutlineContour> contours;
    ASSERT_TRUE(plat::glyph_outline(font, '@', m, metrics, contours));
    const int64_t size = plat::glyph_outline_native(font, '@', m, metrics, nullptr, 0);
    Bitmap b(int32_t(metrics.black_box_x), int32_t(metrics.black_box_y));
    std::vector<uint8_t> buffer(std::max<size_t>(size_t(size), b.bits.size()));
    ASSERT_EQ(plat::glyph_outline_native(font, '@', m, metrics, buffer.data(), buffer.size()), size);
    plat::delete_font(font);
    GlyphPolygons g;
    // Must come before glyph_outline_to_bitmap, which replaces the outline in this buffer.
    ASSERT_TRUE(glyph_polygons(buffer.data(), size_t(size), g));
    EXPECT_GT(g.points.size(), 1000u);
    ASSERT_EQ(glyph_outline_to_bitmap(buffer.data(), size_t(size), b.w, b.h, b.r, metrics.origin.x, metrics.origin.y), 0);
    std::memcpy(b.bits.data(), buffer.data(), b.bits.size());
    double area = 0;
    for (const auto& poly : font_oracle::exact_polygons(contours))
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) area += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
    area = std::abs(area) / 2;
    // Rim pixels are a small share of a glyph this large, so one per cent covers them, while a
    // lost piece of curve or a filled hole would go beyond it.
    EXPECT_NEAR(b.set_count(), area, area * 0.01);
}

}  // namespace
