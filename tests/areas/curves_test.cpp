// The curve builders: the spline reproduces the cubic through its knots and ends exactly on its
// last control point, strokes are closed where they must be, and the Poly-arc arcs have the
// point counts and end points their control points give.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/app_reset.h"
#include "areas/curves.h"
#include "areas/point_list.h"
#include "areas/state.h"
#include "tests/areas/points.h"

namespace {

// The built outline as a comparable list. A point with pen 0 starts a stroke and one with pen 255
// continues it.
std::vector<Pt> outline() { return points(areas.outline); }

// The outline builders take their control points from the global areas state and leave their
// result there, so it is reset on both sides of each test to keep points from reaching the next
// one.
class Curves : public ::testing::Test {
protected:
    void SetUp() override { app_state_reset(); }
    void TearDown() override { app_state_reset(); }

    static void controls(std::initializer_list<Pt> points) {
        // Setting the count to 0 first makes the given points replace the earlier ones instead of
        // following them.
        areas.spline.count = 0;
        for (const Pt& p : points) spline_add_point(p.x, p.y, p.pen);
    }
};

TEST_F(Curves, TheNotAKnotSplineReproducesACubic) {
    // A wrong end row or slope system gives a curve that only passes through the knots.
    const auto cubic = [](double t) { return 2.0 - 3.0 * t + 0.5 * t * t - 0.25 * t * t * t; };
    // The gaps are uneven (1, 1.5, 0.5, 2 and 2.5), so a solver that assumed equal spacing would
    // fail.
    const std::vector<double> knots{0.0, 1.0, 2.5, 3.0, 5.0, 7.5};
    std::vector<double> values;
    for (double t : knots) values.push_back(cubic(t));
    std::vector<double> params;
    // 0.125 is exact in binary, so the sum reaches 7.5 without rounding and the last parameter
    // falls on the last knot. A step that overshot it would be refused as outside the knots.
    for (double p = 0.0; p <= 7.5; p += 0.125) params.push_back(p);
    std::vector<double> out(params.size());
    ASSERT_TRUE(ispline_gen(knots.data(), values.data(), int32_t(knots.size()), params.data(), out.data(), int32_t(params.size())));
    for (size_t i = 0; i < params.size(); ++i) EXPECT_NEAR(out[i], cubic(params[i]), 1e-9) << params[i];
}

TEST_F(Curves, ThreeKnotsGiveTheParabolaThroughThem) {
    const std::vector<double> knots{0.0, 2.0, 3.0}, values{1.0, 5.0, 4.0};
    // Meets the three knots: 1 at t = 0, 1 + 8 - 4 = 5 at t = 2 and 1 + 12 - 9 = 4 at t = 3.
    const auto parabola = [](double t) { return 1.0 + 4.0 * t - t * t; };
    const std::vector<double> params{0.0, 0.5, 1.5, 2.0, 2.75, 3.0};
    std::vector<double> out(params.size());
    ASSERT_TRUE(ispline_gen(knots.data(), values.data(), 3, params.data(), out.data(), 6));
    for (size_t i = 0; i < params.size(); ++i) EXPECT_NEAR(out[i], parabola(params[i]), 1e-9) << params[i];
}

TEST_F(Curves, ParametersOutsideTheKnotsEvaluateNothing) {
    const std::vector<double> knots{0.0, 1.0, 2.0, 3.0}, values{0.0, 1.0, 0.0, 1.0};
    // The first parameter lies before the first knot and the second is valid; one bad parameter
    // makes the whole call fail. The 42 shows that the output was not written.
    const double params[] = {-0.5, 1.0};
    double out[2] = {42.0, 42.0};
    EXPECT_FALSE(ispline_gen(knots.data(), values.data(), 4, params, out, 2));
    EXPECT_EQ(out[0], 42.0);
}

TEST_F(Curves, AZeroPivotIsReportedNotDividedBy) {
    // Eliminating the first row leaves 1 - 1 * 1 = 0 as the second pivot. The matrix itself is not
    // singular (its determinant is -1), but elimination without exchanging rows can't go on.
    // sub[0] and super[2] lie outside the matrix.
    const double sub[3] = {0, 1, 1}, diagonal[3] = {1, 1, 1}, super[3] = {1, 1, 0};
    double right[3] = {1, 2, 3};
    EXPECT_FALSE(getYD_gen(sub, diagonal, super, right, 3));
    const double d2[3] = {4, 4, 4};
    // The solution replaces the right-hand side, so the checks put it back into the three
    // equations and expect 5, 6 and 5 again; each unknown is 1.
    double r2[3] = {5, 6, 5};
    ASSERT_TRUE(getYD_gen(sub, d2, super, r2, 3));
    EXPECT_NEAR(4 * r2[0] + r2[1], 5, 1e-12);
    EXPECT_NEAR(r2[0] + 4 * r2[1] + r2[2], 6, 1e-12);
    EXPECT_NEAR(r2[1] + 4 * r2[2], 5, 1e-12);
}

TEST_F(Curves, TwoOpenControlPointsGiveTheStraightLine) {
    controls({{10, 20, 0}, {50, 80, 255}});
    spline_build_outline(0);
    EXPECT_EQ(outline(), (std::vector<Pt>{{10, 20, 0}, {50, 80, 255}}));
}

TEST_F(Curves, AnOpenSplineOfThreePointsEndsExactlyOnTheLast) {
    controls({{10, 10, 0}, {60, 40, 255}, {100, 10, 255}});
    spline_build_outline(0);
    const std::vector<Pt> o = outline();
    ASSERT_EQ(o.size(), 31u) << "a fourth knot one unit further: 10 x 4 - 9 points";
    EXPECT_EQ(o.front(), (Pt{10, 10, 0}));
    EXPECT_EQ(o.back(), (Pt{100, 10, 255}));
    // Ten outline points are made per knot interval, so the second control point is found at index
    // 10.
    EXPECT_EQ(o[10], (Pt{60, 40, 255})) << "the curve passes through the middle point";
    for (size_t i = 1; i < o.size(); ++i) EXPECT_EQ(o[i].pen, 255);
}

TEST_F(Curves, AClosedSplineReturnsToItsStartAndStaysNearItsPoints) {
    controls({{20, 20, 0}, {120, 30, 255}, {100, 110, 255}, {30, 90, 255}});
    spline_build_outline(1);
    const std::vector<Pt> o = outline();
    // The start is added again as a fifth knot, which gives 10 * 5 - 9 = 41 points.
    ASSERT_EQ(o.size(), size_t(10 * 5 - 9));
    EXPECT_EQ(o.front(), (Pt{20, 20, 0}));
    EXPECT_EQ(o.back(), (Pt{20, 20, 255}));
    // The limits are the box of the control points, 20 to 120 by 20 to 110, widened by 60 on each
    // side: room for the curve to bulge but not to swing away.
    for (const Pt& p : o) {
        EXPECT_GT(p.x, -40);
        EXPECT_LT(p.x, 180);
        EXPECT_GT(p.y, -40);
        EXPECT_LT(p.y, 170);
    }
}

TEST_F(Curves, TwoClicksClosedRunThereAndBackAlongTheirLine) {
    // A, B closed is the singular stroke A, B, A: it stays on the segment instead of swinging
    // outside the view.
    controls({{10, 10, 0}, {110, 60, 255}});
    spline_build_outline(1);
    const std::vector<Pt> o = outline();
    // Three knots A, B, A give 10 * 3 - 9 = 21 points, with B in the middle at index 10.
    ASSERT_EQ(o.size(), 21u);
    EXPECT_EQ(o.front(), (Pt{10, 10, 0}));
    EXPECT_EQ(o[10], (Pt{110, 60, 255}));
    EXPECT_EQ(o.back(), (Pt{10, 10, 255}));
    for (const Pt& p : o) {
        EXPECT_GE(p.x, 10);
        EXPECT_LE(p.x, 110);
        // The segment rises 50 over 100, so x = 60 belongs to y = 35. The margin of 1 allows for
        // rounding to whole pixels.
        EXPECT_NEAR(p.y, 10 + (p.x - 10) / 2.0, 1.0) << p;
    }
}

TEST_F(Curves, CoincidentControlPointsStillGiveAscendingKnots) {
    // The first two points are the same, a distance of 0. Knots spaced by distance alone would be
    // equal there and leave an interval of no length to divide by.
    controls({{40, 40, 0}, {40, 40, 255}, {80, 40, 255}, {80, 90, 255}});
    spline_build_outline(0);
    const std::vector<Pt> o = outline();
    ASSERT_EQ(o.size(), 31u);
    EXPECT_EQ(o.front(), (Pt{40, 40, 0}));
    EXPECT_EQ(o.back(), (Pt{80, 90, 255}));
}

TEST_F(Curves, EveryStrokeOfControlPointsGivesAStrokeOfOutline) {
    // The pen 0 at {100, 100} begins a second stroke, which is built separately from the first.
    controls({{0, 0, 0}, {30, 0, 255}, {30, 30, 255}, {100, 100, 0}, {140, 100, 255}});
    spline_build_outline(0);
    const std::vector<Pt> o = outline();
    // The first stroke, not the last, is closed: A, B, C, A (31 points); the last is a line.
    ASSERT_EQ(o.size(), 31u + 2u);
    EXPECT_EQ(o[0], (Pt{0, 0, 0}));
    EXPECT_EQ(o[30], (Pt{0, 0, 255}));
    EXPECT_EQ(o[31], (Pt{100, 100, 0}));
    EXPECT_EQ(o[32], (Pt{140, 100, 255}));
}

TEST_F(Curves, APolyArcOfThreePointsIsFortyArcPointsAndItsEnds) {
    controls({{0, 0, 0}, {60, 120, 255}, {120, 0, 255}});
    polyarc_build_outline(0);
    const std::vector<Pt> o = outline();
    // The start, 40 points along the arc and then the end point itself: 1 + 40 + 1.
    ASSERT_EQ(o.size(), 42u);
    EXPECT_EQ(o.front(), (Pt{0, 0, 0}));
    // With A at the origin and M at {60, 120} this is {60 / 6, 120 / 6}.
    EXPECT_EQ(o[1], (Pt{10, 20, 255})) << "the arc starts at (5 A + M) / 6";
    EXPECT_EQ(o.back(), (Pt{120, 0, 255}));
    EXPECT_LT(o[40].x, 120) << "the arc stops short of its end";
    for (const Pt& p : o) EXPECT_GE(p.y, 0);
}

TEST_F(Curves, AClosedPolyArcOfFourPointsIsTwoArcs) {
    controls({{0, 0, 0}, {50, -40, 255}, {100, 0, 255}, {50, 40, 255}});
    polyarc_build_outline(1);
    const std::vector<Pt> o = outline();
    // After the start, each arc adds 40 points and its end, so the first arc's end is at index 41
    // and the second's at 82. The fourth control point bends the arc that leads back to the start.
    ASSERT_EQ(o.size(), 1u + 41u + 41u);
    EXPECT_EQ(o[41], (Pt{100, 0, 255}));
    EXPECT_EQ(o.back(), (Pt{0, 0, 255}));
    // The loops leave out the end points at 0, 41 and 82. y grows downwards, so a bend up is
    // negative.
    for (size_t i = 1; i < 41; ++i) EXPECT_LE(o[i].y, 0) << "the first arc bends up";
    for (size_t i = 42; i < 82; ++i) EXPECT_GE(o[i].y, 0) << "the second bends down";
}

TEST_F(Curves, AClosedPolyArcEndingAwayFromItsStartIsClosedByALine) {
    controls({{0, 0, 0}, {30, 30, 255}, {60, 0, 255}, {90, 30, 255}, {120, 0, 255}});
    polyarc_build_outline(1);
    const std::vector<Pt> o = outline();
    // Five points already make two whole arcs, ending at index 82 on {120, 0}. With no bend left
    // over for a third arc, a single point back at the start closes the stroke.
    ASSERT_EQ(o.size(), 1u + 41u + 41u + 1u);
    EXPECT_EQ(o[82], (Pt{120, 0, 255}));
    EXPECT_EQ(o.back(), (Pt{0, 0, 255}));
}

TEST_F(Curves, NoControlPointsGiveNoOutline) {
    areas.spline.count = 0;
    // A leftover point, so that a count of 0 proves the builder emptied the outline and did not
    // merely add nothing. It is put back below for the second builder.
    outline_add_point(1, 2, 0);
    spline_build_outline(1);
    EXPECT_EQ(areas.outline.count, 0);
    outline_add_point(1, 2, 0);
    polyarc_build_outline(1);
    EXPECT_EQ(areas.outline.count, 0);
}

}  // namespace
