// The shape rasterisers against a point-in-shape oracle: every byte inside a shape is 255, every
// byte outside 0, and only bytes on the rim may differ from the exact shape; shapes reaching
// outside the image are cut to it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "areas/mask.h"
#include "areas/point_list.h"
#include "areas/rasterise.h"
#include "areas/state.h"
#include "core/image.h"
#include "tests/app/app_fixture.h"

namespace {

using Inside = std::function<bool(int32_t x, int32_t y)>;
// How far a pixel is from the shape's rim, in pixels (only pixels closer than 1.5 may differ).
using RimDistance = std::function<double(int32_t x, int32_t y)>;

// Holds one 64 x 48 image for each test. A test writes its shape into the shared `areas` state,
// calls a rasteriser on the image and expects 0 back, then compares the mask left behind
// `areas.maskHandle` with an oracle. The order matters: the rasterisers take their geometry from
// `areas`, so it must be set before the call, and the mask holds only the latest result.
class Rasterisers : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        image_ = alloc_image(kW, kH, "itst");
        ASSERT_NE(image_, nullptr);
        unlock_image(image_);
    }
    void TearDown() override {
        image_ = free_image(image_);
        AppFixture::TearDown();
    }

    // Returns a copy, so the mask is locked only during the memcpy and a test can keep the bytes
    // while it runs another rasteriser. The size checks are EXPECT because ASSERT needs a function
    // returning void.
    std::vector<uint8_t> mask() const {
        EXPECT_EQ(areas.maskWidth, kW);
        EXPECT_EQ(areas.maskHeight, kH);
        std::vector<uint8_t> bytes(size_t(kW) * kH);
        const auto* p = static_cast<const uint8_t*>(vmem_lock(areas.maskHandle));
        std::memcpy(bytes.data(), p, bytes.size());
        vmem_unlock(areas.maskHandle);
        return bytes;
    }

    // Every byte is 0 or 255, as the oracle says, except bytes near the rim.
    void expect_shape(const Inside& inside, const RimDistance& rim) const {
        EXPECT_EQ(areas.maskPixels, nullptr) << "the rasteriser leaves the mask unlocked";
        const std::vector<uint8_t> m = mask();
        int32_t wrong = 0;
        for (int32_t y = 0; y < kH; ++y) {
            for (int32_t x = 0; x < kW; ++x) {
                const uint8_t got = m[size_t(y) * kW + x];
                if (got == (inside(x, y) ? 255 : 0)) continue;
                // Near the rim a byte may fall on either side of the exact shape, or keep the
                // value 1, but any other value still fails. A rim distance of 99 switches this
                // tolerance off, and the shape must then match byte for byte.
                if (rim(x, y) < 1.5 && (got == 255 || got == 0 || got == 1)) continue;
                // Only the first five wrong bytes are printed, while the count goes on for the
                // check after the loops.
                if (++wrong <= 5) ADD_FAILURE() << "byte (" << x << ", " << y << ") is " << int(got);
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // Sets centre, radii and bounding rectangle together so that they agree whichever a rasteriser
    // reads. Bounds are inclusive: centre 30 with radius 12 gives columns 18 to 42, which is 25
    // columns.
    void set_geometry(int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
        areas.areaCenterX = cx, areas.areaCenterY = cy, areas.areaRadiusX = rx, areas.areaRadiusY = ry;
        areas.areaRect = {cx - rx, cy - ry, cx + rx, cy + ry};
    }

    // Width and height differ, so a mix-up of rows and columns shows in the comparison.
    static constexpr int32_t kW = 64, kH = 48;
    Image* image_ = nullptr;
};

// Estimates the distance by scaling the relative error of the radius by the smaller radius. It is
// exact along the short axis and too small along the long one: with radii 20 and 12, the point
// (21, 0) gives 0.05 * 12 = 0.6 instead of 1. Both radii must be nonzero.
double ellipse_rim(double dx, double dy, double a, double b) {
    return std::abs(std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b)) - 1.0) * std::min(a, b);
}

TEST_F(Rasterisers, RectanglesFillTheirBoundsCutToTheImage) {
    struct Case {
        AreaRect rect;
    };
    // As bounds are inclusive, the rectangle of four zeros is one pixel, not an empty shape. The
    // last two reach past the image on different sides.
    const Case cases[] = {{{5, 6, 20, 30}}, {{0, 0, 0, 0}}, {{-10, -4, 10, 70}}, {{40, 40, 200, 47}}};
    for (const Case& c : cases) {
        areas.areaRect = c.rect;
        ASSERT_EQ(mask_fill_rect(image_), 0);
        // The oracle uses the rectangle as requested, because the call has cut the one in `areas`
        // to the image. It needs no cutting itself, since only pixels of the image are compared.
        const AreaRect r = c.rect;
        expect_shape([&](int32_t x, int32_t y) { return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2; },
                     [](int32_t, int32_t) { return 99.0; });
        EXPECT_GE(areas.areaRect.x1, 0);
        EXPECT_LE(areas.areaRect.x2, kW - 1) << "the rectangle is held to the image";
    }
}

TEST_F(Rasterisers, EllipsesMatchTheExactEllipseUpToTheRim) {
    struct Case {
        int32_t cx, cy, a, b;
    };
    const Case cases[] = {{32, 24, 20, 12}, {32, 24, 3, 20}, {10, 10, 30, 30}, {60, 2, 9, 40}, {32, 24, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << ", " << c.cy << " radii " << c.a << ", " << c.b);
        set_geometry(c.cx, c.cy, c.a, c.b);
        ASSERT_EQ(mask_fill_ellipse(image_), 0);
        auto e = [&](int32_t x, int32_t y) {
            const double dx = x - c.cx, dy = y - c.cy;
            return (dx / c.a) * (dx / c.a) + (dy / c.b) * (dy / c.b) <= 1.0;
        };
        expect_shape(e, [&](int32_t x, int32_t y) { return ellipse_rim(x - c.cx, y - c.cy, c.a, c.b); });
        // The filled set is symmetric about the centre.
        const std::vector<uint8_t> m = mask();
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) {
                // The mirror image through the centre: with centre 32, column 12 pairs with 52.
                // Column 0 pairs with 64, which is outside the image and skipped. Unlike the
                // oracle, this check also binds the rim bytes, which must equal their partners
                // exactly.
                const int32_t mx = 2 * c.cx - x, my = 2 * c.cy - y;
                if (mx >= 0 && mx < kW && my >= 0 && my < kH)
                    ASSERT_EQ(m[size_t(y) * kW + x], m[size_t(my) * kW + mx]) << x << ", " << y;
            }
    }
}

// The bounding rectangle is still a line of pixels here, column 30 from row 10 to 30 in the first
// case, and none of it may be filled.
TEST_F(Rasterisers, AnEllipseWithAZeroRadiusSelectsNothing) {
    for (const auto& [a, b] : {std::pair{0, 10}, std::pair{10, 0}}) {
        set_geometry(30, 20, a, b);
        ASSERT_EQ(mask_fill_ellipse(image_), 0);
        expect_shape([](int32_t, int32_t) { return false; }, [](int32_t, int32_t) { return 99.0; });
    }
}

TEST_F(Rasterisers, RoundRectanglesAreStraightSidesWithEllipticCorners) {
    struct Case {
        int16_t roundness;
        int32_t cx, cy, rx, ry;
    };
    const Case cases[] = {{0, 30, 20, 15, 10}, {50, 30, 24, 20, 16}, {30, 32, 24, 28, 20}, {100, 30, 24, 20, 14},
                          {50, 5, 5, 20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "roundness " << c.roundness << " radii " << c.rx << ", " << c.ry);
        areas.Roundness = c.roundness;
        set_geometry(c.cx, c.cy, c.rx, c.ry);
        ASSERT_EQ(mask_fill_round_rect(image_), 0);
        // Roundness is the percentage of each radius given to the corner; the rest is straight.
        // Both parts round down, so they can fall short of the radius: roundness 30 with radius 28
        // gives 19 + 8 = 27.
        const int32_t sx = (100 - c.roundness) * c.rx / 100, sy = (100 - c.roundness) * c.ry / 100;
        const int32_t ex = c.roundness * c.rx / 100, ey = c.roundness * c.ry / 100;
        auto corner = [&](int32_t x, int32_t y, double* rim) {
            // Offsets from the centre of the corner ellipse. Clamping v to 0 beside the straight
            // part turns the ellipse test into u <= ex, which is the straight left or right side.
            // Callers pass only columns beyond sx, so u is positive.
            const double u = std::abs(x - c.cx) - sx, v = std::max(0, std::abs(y - c.cy) - sy);
            if (rim) *rim = ex && ey ? ellipse_rim(u, v, ex, ey) : 99.0;
            // With a zero corner radius there is no corner, and the test stops before it divides
            // by zero.
            return ex && ey && (u / ex) * (u / ex) + (v / ey) * (v / ey) <= 1.0;
        };
        auto inside = [&](int32_t x, int32_t y) {
            if (std::abs(x - c.cx) <= sx) return std::abs(y - c.cy) <= c.ry;
            return corner(x, y, nullptr);
        };
        // Starts far from any rim, so the flat middle is compared exactly. Rows next to the top
        // and bottom get the tolerance in all columns, even at roundness 0.
        auto rim = [&](int32_t x, int32_t y) {
            double r = 99.0;
            if (std::abs(x - c.cx) > sx) corner(x, y, &r);
            // The straight top and bottom end at the full radius, the corners at sy + ry.
            if (std::abs(std::abs(y - c.cy) - c.ry) <= 1) r = 0;
            return r;
        };
        expect_shape(inside, rim);
    }
}

// Repeats roundness 0 without the tolerance that the general test grants to the top and bottom
// rows.
TEST_F(Rasterisers, RoundnessZeroIsExactlyTheRectangle) {
    areas.Roundness = 0;
    set_geometry(30, 20, 12, 9);
    ASSERT_EQ(mask_fill_round_rect(image_), 0);
    expect_shape([](int32_t x, int32_t y) { return x >= 18 && x <= 42 && y >= 11 && y <= 29; },
                 [](int32_t, int32_t) { return 99.0; });
}

// The distance from (x, y) to the segment p-q.
double segment_distance(double x, double y, double px, double py, double qx, double qy) {
    const double dx = qx - px, dy = qy - py, len2 = dx * dx + dy * dy;
    // t is the position along the segment of the point nearest to (x, y), 0 at p and 1 at q.
    // Clamping it keeps the nearest point between the ends, and a segment of zero length measures
    // to p.
    double t = len2 > 0 ? ((x - px) * dx + (y - py) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (px + t * dx), y - (py + t * dy));
}

struct Stroke {
    std::vector<std::pair<int32_t, int32_t>> points;  // closed: the last equals the first
};

TEST_F(Rasterisers, OutlinesFillByAlternateParityWithTheirEdges) {
    struct Case {
        const char* name;
        std::vector<Stroke> strokes;
    };
    const Case cases[] = {
        {"triangle", {{{{5, 5}, {50, 10}, {20, 40}, {5, 5}}}}},
        {"star, its middle left out", {{{{32, 2}, {44, 44}, {6, 16}, {58, 16}, {20, 44}, {32, 2}}}}},
        {"square with a square hole", {{{{4, 4}, {40, 4}, {40, 40}, {4, 40}, {4, 4}}}, {{{14, 14}, {30, 14}, {30, 30}, {14, 30}, {14, 14}}}}},
        {"reaching outside", {{{{-20, 10}, {90, 20}, {30, 70}, {-20, 10}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        areas.outline.count = 0;
        // Pen 0 starts a new stroke and 255 draws on from the point before. Without the 0, the
        // hole's first point would be joined to the outer square by an extra edge.
        for (const Stroke& s : c.strokes)
            for (size_t i = 0; i < s.points.size(); ++i)
                outline_add_point(s.points[i].first, s.points[i].second, i == 0 ? 0 : 255);
        ASSERT_EQ(mask_fill_outline(image_), 0);
        auto inside = [&](int32_t x, int32_t y) {
            bool in = false;
            for (const Stroke& s : c.strokes)
                for (size_t i = 1; i < s.points.size(); ++i) {
                    auto [px, py] = s.points[i - 1];
                    auto [qx, qy] = s.points[i];
                    // Counts an edge only if its ends lie on different sides of the row, with the
                    // row itself counted on one side. A vertex shared by two edges is then not
                    // counted twice on the way through, and level edges never reach the division.
                    // In the triangle at (30, 10), the crossings are at 50 and about 7.1; only the
                    // second is to the left, so the point is inside.
                    if ((py <= y) != (qy <= y)) {
                        const double cross = px + double(y - py) * (qx - px) / (qy - py);
                        if (cross < x) in = !in;
                    }
                }
            return in;
        };
        // Distance to the nearest edge of any stroke, so the rims of holes and the crossing lines
        // inside the star are tolerated too.
        auto rim = [&](int32_t x, int32_t y) {
            double d = 99.0;
            for (const Stroke& s : c.strokes)
                for (size_t i = 1; i < s.points.size(); ++i)
                    d = std::min(d, segment_distance(x, y, s.points[i - 1].first, s.points[i - 1].second,
                                                     s.points[i].first, s.points[i].second));
            return d;
        };
        expect_shape(inside, rim);
    }
}

TEST_F(Rasterisers, AnOutlineAroundTheWholeImageSelectsEveryPixelUpToTheRightEdge) {
    // Marks of edges beyond the right edge were put on the last column, where they closed the
    // span: that column kept 1, and a one-column image was left unselected.
    struct Case {
        int32_t w, h;
    };
    for (const Case& c : {Case{1, 1}, Case{10, 5}, Case{kW, kH}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Image* image = alloc_image(c.w, c.h, "itst");
        ASSERT_NE(image, nullptr);
        unlock_image(image);
        areas.outline.count = 0;
        // The outline runs one pixel outside the image on all four sides, so its right edge is at
        // column w, just past the last one.
        const int32_t corners[][2] = {{-1, -1}, {c.w, -1}, {c.w, c.h}, {-1, c.h}, {-1, -1}};
        for (size_t i = 0; i < std::size(corners); ++i) outline_add_point(corners[i][0], corners[i][1], i == 0 ? 0 : 255);
        ASSERT_EQ(mask_fill_outline(image), 0);
        const auto* m = static_cast<const uint8_t*>(vmem_lock(areas.maskHandle));
        int32_t partial = 0;
        // Counts every byte that is not 255. `expect_shape` would accept a 1 in the last column,
        // since that lies only one pixel from the outline.
        for (int64_t i = 0; i < int64_t(c.w) * c.h; ++i) partial += m[i] != 255;
        vmem_unlock(areas.maskHandle);
        EXPECT_EQ(partial, 0);
        EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, c.w - 1, c.h - 1}));
        image = free_image(image);
    }
}

TEST_F(Rasterisers, AnEmptyOutlineSelectsNothingEvenOverAnEarlierMask) {
    areas.areaRect = {0, 0, kW - 1, kH - 1};
    // Fills the mask first, so an empty outline that returned without clearing it would be
    // noticed.
    ASSERT_EQ(mask_fill_rect(image_), 0);  // every byte 255
    areas.outline.count = 0;
    ASSERT_EQ(mask_fill_outline(image_), 0);
    expect_shape([](int32_t, int32_t) { return false; }, [](int32_t, int32_t) { return 99.0; });
}

TEST_F(Rasterisers, SpansAreCutToTheMaskAndOnlyStraightRunsDraw) {
    std::vector<uint8_t> m(10 * 4, 0);
    // Ends may come in either order: this span runs from right to left and the next from bottom to
    // top.
    mask_draw_span(m.data(), 10, 4, 12, 1, -5, 1);  // a row, both ends outside
    mask_draw_span(m.data(), 10, 4, 3, 9, 3, -9);   // a column, both ends outside
    mask_draw_span(m.data(), 10, 4, 0, 7, 9, 7);    // a row below the mask
    // Column 10 of a mask 10 wide would land on column 0 of the following row if it were not cut.
    mask_draw_span(m.data(), 10, 4, 10, 0, 10, 3);  // a column right of it
    mask_draw_span(m.data(), 10, 4, 1, 0, 2, 3);    // neither
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(m[size_t(y) * 10 + x], y == 1 || x == 3 ? 255 : 0) << x << ", " << y;
}

TEST_F(Rasterisers, HugeRadiiAndFarCentresStayInsideTheMaskAndEnd) {
    // Radii and centres far past the image once wrapped the 32-bit decision terms.
    struct Case {
        int32_t cx, cy, rx, ry;
    };
    // The squares of these radii do not fit in 32 bits: 70000 squared is 4.9 billion. The third
    // ellipse ends at column -10, wholly left of the image. The loop checks only that each call
    // returns 0.
    const Case cases[] = {{32, 24, 2000000000, 2000000000}, {32, 24, 3, 2000000000}, {-1000000, 24, 999990, 30},
                          {32, 24, 70000, 50000}};
    for (const Case& c : cases) {
        set_geometry(c.cx, c.cy, c.rx, c.ry);
        ASSERT_EQ(mask_fill_ellipse(image_), 0);
        areas.Roundness = 40;
        ASSERT_EQ(mask_fill_round_rect(image_), 0);
    }
    // A disc far larger than the image covers all of it.
    set_geometry(32, 24, 70000, 50000);
    ASSERT_EQ(mask_fill_ellipse(image_), 0);
    expect_shape([](int32_t, int32_t) { return true; }, [](int32_t, int32_t) { return 99.0; });
}

TEST_F(Rasterisers, AMaskOfAnotherSizeIsRefittedBeforeItIsWritten) {
    // Leaves a mask of 16 bytes behind, while the next image needs 3072. The centre byte checked
    // at the end has index 24 * 64 + 32 = 1568, far beyond the small mask.
    areas.areaRect = {0, 0, 3, 3};
    Image* small = alloc_image(4, 4, "itst");
    unlock_image(small);
    ASSERT_EQ(mask_fill_rect(small), 0);
    small = free_image(small);
    set_geometry(32, 24, 10, 10);
    ASSERT_EQ(mask_fill_ellipse(image_), 0);
    EXPECT_EQ(areas.maskWidth, kW);
    EXPECT_EQ(areas.maskHeight, kH);
    EXPECT_EQ(mask()[size_t(24) * kW + 32], 255);
}

}  // namespace
