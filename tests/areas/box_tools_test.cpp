// The box tools driven through a view: boxes dragged out from their centre with the equal-extent
// and view-aspect constraints, the I-shape's mirroring, the right-button move, the erasing of
// every intermediate box, and Area Edit of the last box.
#include <string>
#include <vector>

#include "areas/area_tools.h"
#include "areas/box_tools.h"
#include "areas/rubber.h"
#include "tests/areas/area_view_fixture.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

class BoxTools : public AreaView {
protected:
    // Draws the tool's shape over rubberBox once more, which erases it.
    static void erase_box(Hwnd window) {
        const AreaRect& r = areas.rubberBox;
        // The shape has to be drawn by the routine that drew it, so AreaMode must still be the
        // tool that made the box. Calling this twice puts the shape back.
        switch (areas.AreaMode) {
            case kToolIShape: rubber_draw_ishape(window, r.x1, r.y1, r.x2, r.y2); break;
            case kToolRectangle: rubber_draw_rect_handles(window, r.x1, r.y1, r.x2, r.y2); break;
            case kToolRoundRect: rubber_draw_roundrect(window, r.x1, r.y1, r.x2, r.y2); break;
            default: rubber_draw_ellipse(window, r.x1, r.y1, r.x2, r.y2); break;
        }
    }
};

TEST_F(BoxTools, ABoxIsDraggedFromItsCentreUnderEachConstraintAndLeavesNoTrail) {
    // Guards against an intermediate box left on the picture and a constraint applied to the wrong
    // extent or losing the I-shape's direction.
    for (auto [x, y, pen] : {std::tuple{500, 0, 0}, {0, 1000, 255}, {1000, 1000, 255}, {500, 0, 255}})
        point_list_add(areas.shape, x, y, uint8_t(pen));
    struct Case {
        const char* what;
        int16_t tool, constraint;
        Point to;
        AreaRect box;
    };
    // Offsets are taken from the centre (100, 75). A release at (130, 95) is 30 and 20 away,
    // giving 70 to 130 and 55 to 95. The I-shape keeps the dragged corner first, so its direction
    // survives. Equal extents turn 30 and 5 into 30 and 30; the I-shape's 20 and -15 become -15
    // twice, so its first corner is (85, 60). The view's aspect of 200 to 150 widens 10 by 40 to
    // 53 by 40.
    const Case cases[] = {
        {"rectangle", kToolRectangle, 0, {130, 95}, {70, 55, 130, 95}},
        {"ellipse dragged up and left", kToolEllipse, 0, {80, 60}, {80, 60, 120, 90}},
        {"I-shape to the lower right", kToolIShape, 0, {130, 95}, {130, 95, 70, 55}},
        {"I-shape up and left, mirrored", kToolIShape, 0, {80, 60}, {80, 60, 120, 90}},
        {"a click is a zero box", kToolRoundRect, 0, {100, 75}, {100, 75, 100, 75}},
        {"equal extents", kToolRectangle, 1, {130, 80}, {70, 45, 130, 105}},
        {"equal extents of an I-shape up and right", kToolIShape, 1, {120, 60}, {85, 60, 115, 90}},
        {"the view's aspect", kToolRectangle, 2, {110, 115}, {47, 35, 153, 115}},
    };
    const std::vector<uint32_t> before = pixels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        areas.AreaMode = c.tool;
        areas.areaConstraint = c.constraint;
        hl::press(view, {100, 75});
        EXPECT_EQ(core.areaButtonDown, 1);
        EXPECT_EQ(get_capture(), view);
        hl::move(view, {160, 130});
        // Crosses to the other side of the centre, so the intermediate boxes differ in size and
        // direction.
        hl::move(view, {30, 20});
        // No move to this point comes first, so the release itself has to size the final box.
        hl::release(view, c.to);
        EXPECT_EQ(areas.rubberBox, c.box);
        EXPECT_EQ(areas.areaViewCenterX, 100);
        EXPECT_EQ(core.areaButtonDown, 0);
        EXPECT_EQ(get_capture(), 0u);
        // Also gives the next case an unmarked picture to start from.
        erase_box(view);
        EXPECT_EQ(pixels(), before) << "only the last box stays on the picture";
    }
}

TEST_F(BoxTools, TheStoredSelectionIsTheBoxAsDragged) {
    areas.AreaMode = kToolRectangle;
    hl::drag(view, {100, 75}, {130, 95});
    EXPECT_EQ(areas.areaViewRect, (AreaRect{70, 55, 130, 95}));
}

TEST_F(BoxTools, TheViewAspectGrowsTheBoxToTheWindowsProportions) {
    const Rect outer = get_window_rect(view), client = get_client_rect(view);
    const Point at = screen_to_client(get_parent(view), Point{outer.left, outer.top});
    // The frame's size is added so that the client area becomes exactly 200 x 100, an aspect of 2
    // to 1.
    move_window(view, at.x, at.y, 200 + outer.width() - client.width(), 100 + outer.height() - client.height());
    struct Case {
        int32_t w, h, wantW, wantH;
    };
    // Only the extent that is too short grows: 10 x 40 needs a width of 80, and 100 x 10 a height
    // of 50. A box already in proportion and an empty one stay as they are.
    for (Case c : {Case{10, 40, 80, 40}, Case{100, 10, 100, 50}, Case{20, 10, 20, 10}, Case{0, 0, 0, 0}}) {
        int32_t w = c.w, h = c.h;
        area_keep_view_aspect(&w, &h, 0, view);
        EXPECT_EQ(w, c.wantW) << c.w << " x " << c.h;
        EXPECT_EQ(h, c.wantH) << c.w << " x " << c.h;
    }
}

TEST_F(BoxTools, ARightButtonMoveKeepsTheSizeAndMovesTheCentre) {
    areas.AreaMode = kToolEllipse;
    hl::press(view, {100, 75});
    hl::move(view, {120, 85});
    hl::press(view, {120, 85}, MouseButton::Right);
    EXPECT_EQ(areas.areaMoving, 1);
    hl::move(view, {130, 90});
    // The box was 80 to 120 by 65 to 85, and the right drag moves it by (10, 5).
    EXPECT_EQ(areas.rubberBox, (AreaRect{90, 70, 130, 90}));
    hl::release(view, {130, 90}, MouseButton::Right);
    hl::release(view, {130, 90});
    EXPECT_EQ(areas.areaViewCenterX, 110);
    EXPECT_EQ(areas.areaViewCenterY, 80);
    // From the centre (110, 80) the release at (130, 90) is again 20 and 10 away, so the size does
    // not jump when the left drag resumes.
    EXPECT_EQ(areas.rubberBox, (AreaRect{90, 70, 130, 90})) << "sized again from the moved centre";
}

TEST_F(BoxTools, AreaEditPutsTheLastBoxInHandlesAndTheCentreHandleMovesItWhole) {
    areas.AreaMode = kToolRectangle;
    areas.areaEditMode = 1;
    areas.maskWidth = kImageWidth, areas.maskHeight = kImageHeight;
    areas.areaRect = {50, 40, 120, 100};
    const std::vector<uint32_t> before = pixels();
    hl::click(view, {5, 5});
    ASSERT_EQ(areas.areaSelectionDone, 0);
    // areaRect holds the last pixels inside, 120 and 100, while the box is drawn one pixel beyond
    // them.
    EXPECT_EQ(areas.rubberBox, (AreaRect{50, 40, 121, 101}));
    EXPECT_EQ(areas.handleBox.centreX, 85);

    hl::press(view, {86, 71}, MouseButton::Right);
    EXPECT_EQ(areas.areaPickedHandle, 5);
    hl::move(view, {95, 75});
    hl::release(view, {95, 75}, MouseButton::Right);
    const AreaRect moved = areas.rubberBox;
    // The centre was at (85, 70) and goes to the mouse at (95, 75), a shift of (10, 5) although
    // the grab was a pixel off. Left and top 50, 40 become 60, 45.
    EXPECT_EQ(moved, (AreaRect{131, 106, 60, 45})) << "kept as right, bottom, left, top while edited";
    // The corner handle resizes it; the next click applies the edited box.
    hl::press(view, {131, 106}, MouseButton::Right);
    EXPECT_EQ(areas.areaPickedHandle, 9);
    hl::move(view, {141, 116});
    hl::release(view, {141, 116}, MouseButton::Right);
    erase_box(view);
    EXPECT_EQ(pixels(), before) << "every edited box was erased before the next was drawn";
    // Draws the box again, so the screen agrees with rubberBox before the click that applies it.
    erase_box(view);
    hl::click(view, {5, 5});
    EXPECT_EQ(areas.areaSelectionDone, 1);
    EXPECT_EQ(areas.areaViewCenterX, (60 + 141) / 2);
    EXPECT_EQ(areas.rubberBox, (AreaRect{141, 116, 60, 45}));
}

TEST_F(BoxTools, AreaEditOfAnIShapeShowsItUprightFromItsOutline) {
    areas.AreaMode = kToolIShape;
    areas.areaEditMode = 1;
    areas.maskWidth = kImageWidth, areas.maskHeight = kImageHeight;
    set_outline({{60, 30}, {20, 90}, {100, 90}, {60, 30}});  // image pixels, as the mask build leaves it
    hl::click(view, {5, 5});
    ASSERT_EQ(areas.areaSelectionDone, 0);
    // The bounds come from the outline's points, not from areaRect, which this test leaves unset.
    EXPECT_EQ(areas.outlineBounds, (AreaRect{20, 30, 100, 90}));
    // Right and bottom come first, each one pixel past the bounds. In this order the shape stands
    // as its outline does, with the point at the top.
    EXPECT_EQ(areas.rubberBox, (AreaRect{101, 91, 20, 30}));
    hl::click(view, {5, 5});
    EXPECT_EQ(areas.areaSelectionDone, 1);
}

}  // namespace
