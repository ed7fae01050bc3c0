// The Spline and Poly-arc tools driven through a view as a person does it: the control points and
// pens each click script gives, when the curve is applied, the move drag, Area Edit of a closed
// curve, and the refusals: a right click with no curve under way and a curve another tool left
// unfinished.
#include <string>
#include <vector>

#include "areas/area_tools.h"
#include "areas/rubber.h"
#include "tests/areas/area_view_fixture.h"
#include "tests/areas/points.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

std::vector<Pt> controls() { return points(areas.spline); }
std::vector<Pt> outline() { return points(areas.outline); }

class CurveTools : public AreaView {
protected:
    void use(int16_t tool) {
        areas.AreaMode = tool;
        areas.storedAreaMode = 0;  // every build records its tool here
    }
    bool applied() const { return areas.storedAreaMode == areas.AreaMode; }
};

TEST_F(CurveTools, SplineClicksAndARightClickCloseTheCurveAndApplyIt) {
    use(kToolSpline);
    hl::click(view, {20, 20});
    hl::click(view, {120, 30});
    hl::click(view, {70, 110});
    EXPECT_FALSE(applied());
    EXPECT_EQ(outline().back(), (Pt{70, 110, 255})) << "the open curve follows every click";
    hl::click(view, {150, 140}, MouseButton::Right);
    EXPECT_EQ(controls(), (std::vector<Pt>{{20, 20, 0}, {120, 30, 255}, {70, 110, 255}, {20, 20, 255}}));
    const std::vector<Pt> o = outline();
    ASSERT_EQ(o.size(), 31u);
    EXPECT_EQ(o.front(), (Pt{20, 20, 0}));
    EXPECT_EQ(o.back(), (Pt{20, 20, 255}));
    EXPECT_TRUE(applied());
    EXPECT_EQ(areas.areaSelectionDone, 1);
    EXPECT_EQ(get_capture(), 0u);
}

TEST_F(CurveTools, PolyArcPlacesEachArcWithTwoClicksAndAppliesAfterTheClosingBend) {
    use(kToolPolyArc);
    hl::click(view, {20, 20});    // the first point
    hl::click(view, {100, 20});   // an arc's end, its middle halfway
    EXPECT_EQ(controls(), (std::vector<Pt>{{20, 20, 0}, {60, 20, 255}, {100, 20, 255}}));
    hl::click(view, {60, 80});    // bends it
    hl::click(view, {5, 5}, MouseButton::Right);  // the closing arc back to the first point
    EXPECT_EQ(controls(), (std::vector<Pt>{{20, 20, 0}, {60, 80, 255}, {100, 20, 255}, {60, 20, 255}, {20, 20, 255}}));
    EXPECT_FALSE(applied()) << "the closing arc is bent first";
    hl::click(view, {60, 2});
    EXPECT_EQ(controls()[3], (Pt{60, 2, 255}));
    EXPECT_TRUE(applied());
    const std::vector<Pt> o = outline();
    ASSERT_EQ(o.size(), 83u);
    EXPECT_EQ(o[41], (Pt{100, 20, 255}));
    EXPECT_EQ(o.back(), (Pt{20, 20, 255}));
}

TEST_F(CurveTools, PolyArcClosedRightAfterAnEndPointRunsItsLastArcThroughThatPoint) {
    use(kToolPolyArc);
    hl::click(view, {20, 20});
    hl::click(view, {100, 60});
    hl::click(view, {5, 5}, MouseButton::Right);
    EXPECT_EQ(controls(), (std::vector<Pt>{{20, 20, 0}, {100, 60, 255}, {20, 20, 255}}));
    EXPECT_TRUE(applied());
    EXPECT_EQ(outline().back(), (Pt{20, 20, 255}));
}

TEST_F(CurveTools, ARightClickWithNoCurveUnderWayRepeatsNothing) {
    // Guards against a right click applying the last curve again on its stale points.
    for (int16_t tool : {kToolSpline, kToolPolyArc}) {
        use(tool);
        hl::click(view, {100, 100}, MouseButton::Right);
        EXPECT_FALSE(applied()) << tool << ": nothing to close";
        hl::click(view, {20, 20});
        hl::click(view, {90, 40});
        hl::click(view, {40, 90}, MouseButton::Right);
        ASSERT_TRUE(applied()) << tool;
        const std::vector<Pt> kept = controls();
        areas.storedAreaMode = 0;
        for (int i = 0; i < 3; ++i) hl::click(view, {5, 5}, MouseButton::Right);
        EXPECT_EQ(controls(), kept) << tool;
        EXPECT_FALSE(applied()) << tool;
    }
}

TEST_F(CurveTools, ACurveLeftUnfinishedByAnotherToolIsStartedAfresh) {
    // Poly-arc's bend writes the next-to-last control point: after a Spline's single point it
    // would write in front of the list, and a Polygon's rubber line is no curve's.
    use(kToolSpline);
    hl::click(view, {30, 30});
    use(kToolPolyArc);
    areas.polyArcPending = 0;
    hl::click(view, {70, 50});
    EXPECT_EQ(controls(), (std::vector<Pt>{{70, 50, 0}}));
    use(kToolPolygon);
    hl::click(view, {10, 10});
    use(kToolSpline);
    hl::click(view, {120, 100});
    EXPECT_EQ(controls(), (std::vector<Pt>{{120, 100, 0}}));
    hl::click(view, {5, 5}, MouseButton::Right);
    EXPECT_EQ(controls(), (std::vector<Pt>{{120, 100, 0}, {120, 100, 255}}));
}

TEST_F(CurveTools, AMoveDragShiftsTheCurveAndKeepsThePendingPhase) {
    use(kToolPolyArc);
    hl::click(view, {20, 20});
    hl::click(view, {80, 20});
    hl::click(view, {50, 50});  // bent: the next click places an end
    ASSERT_EQ(areas.polyArcPending, 1);
    const std::vector<Pt> before = controls();
    hl::press(view, {100, 60});
    hl::press(view, {100, 60}, MouseButton::Right);
    hl::move(view, {110, 65});
    hl::release(view, {110, 65}, MouseButton::Right);
    EXPECT_EQ(areas.polyArcPending, 1);
    std::vector<Pt> moved = controls();
    ASSERT_EQ(moved.size(), before.size());
    for (size_t i = 0; i < moved.size(); ++i) EXPECT_EQ(moved[i], (Pt{before[i].x + 10, before[i].y + 5, before[i].pen})) << i;
    EXPECT_EQ(areas.areaViewCenterX, 30) << "the first point moves along";
    hl::release(view, {110, 65});
    EXPECT_EQ(controls().back(), (Pt{110, 65, 255}));
    EXPECT_EQ(controls()[controls().size() - 2], (Pt{(110 + 90) / 2, (65 + 25) / 2, 255})) << "halfway from the moved end";
}

TEST_F(CurveTools, AreaEditMovesTheFirstAndLastControlPointsOfAClosedCurveTogether) {
    use(kToolSpline);
    hl::click(view, {20, 20});
    hl::click(view, {120, 30});
    hl::click(view, {70, 110});
    hl::click(view, {5, 5}, MouseButton::Right);
    ASSERT_TRUE(applied());
    areas.areaEditMode = 1;
    areas.storedAreaMode = 0;
    hl::click(view, {150, 140});  // shows the last selection's control points
    EXPECT_EQ(areas.areaSelectionDone, 0);
    EXPECT_FALSE(applied());
    hl::press(view, {22, 18}, MouseButton::Right);
    EXPECT_EQ(areas.areaPickedHandle, 1);
    EXPECT_EQ(areas.linkedVertex, 4);
    hl::move(view, {10, 40});
    hl::release(view, {10, 40}, MouseButton::Right);
    EXPECT_EQ(controls(), (std::vector<Pt>{{10, 40, 0}, {120, 30, 255}, {70, 110, 255}, {10, 40, 255}}));
    EXPECT_EQ(outline().front(), (Pt{10, 40, 0}));
    EXPECT_EQ(outline().back(), (Pt{10, 40, 255}));
    hl::click(view, {150, 140});
    EXPECT_TRUE(applied());
    EXPECT_EQ(areas.areaSelectionDone, 1);
}

TEST_F(CurveTools, AreaEditWithNoCurveSaysSo) {
    use(kToolPolyArc);
    areas.areaEditMode = 1;
    hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); });
    hl::click(view, {30, 30});
    EXPECT_EQ(core.messageHeading, "Message 072");
    EXPECT_EQ(areas.areaSelectionDone, 1);
}

TEST_F(CurveTools, TheFinishedCurveIsWhatTheViewShows) {
    // Every erase matches its draw: after the script only the applied curve differs from the
    // picture, and drawing it once more gives the picture back.
    use(kToolSpline);
    const std::vector<uint32_t> picture = pixels();
    hl::click(view, {30, 30});
    hl::drag(view, {100, 40}, {110, 50});
    hl::click(view, {60, 120});
    hl::press(view, {140, 100});
    hl::move(view, {145, 105});
    hl::release(view, {145, 105});
    outline_draw(view, 0);
    EXPECT_EQ(pixels(), picture);
}

TEST_F(CurveTools, ThePolyArcBeingBentIsWhatTheViewShows) {
    use(kToolPolyArc);
    const std::vector<uint32_t> picture = pixels();
    hl::drag(view, {30, 30}, {35, 32});      // the first point, where the button goes up
    hl::drag(view, {120, 40}, {130, 50});    // an end, its rubber line following
    hl::drag(view, {80, 100}, {70, 120});    // the bend following the pointer
    hl::drag(view, {160, 120}, {150, 110});  // the next end
    ASSERT_EQ(areas.spline.count, 5);
    EXPECT_EQ(controls().front(), (Pt{35, 32, 0}));
    EXPECT_EQ(controls()[1], (Pt{70, 120, 255}));
    outline_draw(view, 0);
    EXPECT_EQ(pixels(), picture);
}

}  // namespace
