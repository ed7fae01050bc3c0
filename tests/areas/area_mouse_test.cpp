// The area mouse engine driven through a view as a person does it: Freehand and Polygon outlines,
// the move drag, Area Edit of the last outline, the click tools, the zoom box moved whole, and
// the refusals (a task running, no tool, a right click with no polygon under way).
#include <algorithm>
#include <string>
#include <vector>

#include "areas/area_tools.h"
#include "areas/mask.h"
#include "core/messages.h"
#include "display/coords.h"
#include "resources/dialogs_areas.h"
#include "tests/areas/area_view_fixture.h"
#include "tests/areas/points.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Returned by value, so an outline saved here stays as it was while later mouse events change the
// shared areas.outline. Tests rely on this to compare a shape before and after a move.
std::vector<Pt> outline() { return points(areas.outline); }

class AreaMouse : public AreaView {
protected:
    // Writes the mode straight into the shared state with no range check, which lets a test also
    // give values that are no tool, such as 15 and -3.
    void use(int16_t tool) { areas.AreaMode = tool; }
};

TEST_F(AreaMouse, AFreehandDragIsClosedByACopyOfItsFirstPoint) {
    use(kToolFreehand);
    hl::press(view, {20, 30});
    EXPECT_EQ(areas.areaViewCenterX, 20);
    EXPECT_EQ(areas.areaViewCenterY, 30);
    // The press alone gives the stored rectangle both its corners, so until the mouse moves it has
    // no width or height.
    EXPECT_EQ(areas.areaViewRect, (AreaRect{20, 30, 20, 30}));
    hl::move(view, {40, 40});
    hl::move(view, {60, 50});
    hl::release(view, {60, 50});
    const std::vector<Pt> points = outline();
    // An ASSERT, because the checks below index from the end, and size() - 2 would wrap round on
    // an empty list.
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.front(), (Pt{20, 30, 0}));
    EXPECT_EQ(points.back(), (Pt{20, 30, 255})) << "the explicit closing point";
    // Pen 0 marks the point that starts a stroke and 255 one joined to the point before it, so a
    // second 0 here would split the outline.
    for (size_t i = 1; i < points.size(); ++i) EXPECT_EQ(points[i].pen, 255) << i;
    EXPECT_EQ(points[points.size() - 2], (Pt{60, 50, 255})) << "the last move";
    EXPECT_EQ(areas.areaSelectionDone, 1);
    EXPECT_EQ(core.areaButtonDown, 0);
    EXPECT_EQ(get_capture(), 0u);

    // One that ends where it began is closed the same way.
    hl::drag(view, {90, 90}, {90, 90}, MouseButton::Left, 0, 2);
    // The first and last points share a position but differ in pen, so the two checks together
    // prove that a closing point was added even though the drag went nowhere.
    EXPECT_EQ(outline().front(), (Pt{90, 90, 0}));
    EXPECT_EQ(outline().back(), (Pt{90, 90, 255}));
}

// The left button stays down for the whole test. The right button pressed meanwhile turns mouse
// moves into a shift of the shape, and its release hands control back to the freehand drag.
TEST_F(AreaMouse, ARightDragDuringAFreehandDragMovesTheWholeShape) {
    use(kToolFreehand);
    hl::press(view, {20, 20});
    hl::move(view, {40, 20});
    hl::move(view, {40, 40});
    const std::vector<Pt> drawn = outline();
    hl::press(view, {40, 40}, MouseButton::Right);
    hl::move(view, {50, 45});
    hl::release(view, {50, 45}, MouseButton::Right);
    EXPECT_EQ(areas.areaMoving, 0);
    std::vector<Pt> moved = outline();
    // The list may have grown since the copy was taken, so only the points drawn before the right
    // press are compared, and there must be at least that many.
    ASSERT_GE(moved.size(), drawn.size());
    // The right drag runs from (40, 40) to (50, 45), so each point shifts by (10, 5) and keeps its
    // pen: (20, 20) becomes (30, 25).
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(moved[i], (Pt{drawn[i].x + 10, drawn[i].y + 5, drawn[i].pen})) << i;
    hl::release(view, {50, 45});
    EXPECT_EQ(outline().back(), (Pt{30, 25, 255})) << "closed at the moved first point";
}

TEST_F(AreaMouse, PolygonClicksAddVerticesAndARightClickClosesAndApplies) {
    use(kToolPolygon);
    hl::click(view, {20, 20});
    // A left click only adds a vertex. The selection is not done until the right click, so nothing
    // may be applied yet.
    EXPECT_EQ(areas.areaSelectionDone, 0);
    hl::click(view, {120, 30});
    hl::click(view, {70, 110});
    hl::click(view, {70, 110}, MouseButton::Right);
    // Three clicks give three vertices, and closing adds a copy of the first with pen 255.
    EXPECT_EQ(outline(), (std::vector<Pt>{{20, 20, 0}, {120, 30, 255}, {70, 110, 255}, {20, 20, 255}}));
    EXPECT_EQ(areas.areaSelectionDone, 1);

    // The next left press starts a new polygon; a single vertex closed becomes two points.
    hl::click(view, {90, 60});
    hl::click(view, {5, 5}, MouseButton::Right);
    // The closing click was at (5, 5), which is absent here: a right click closes with the first
    // vertex and adds none at its own position.
    EXPECT_EQ(outline(), (std::vector<Pt>{{90, 60, 0}, {90, 60, 255}}));
}

TEST_F(AreaMouse, ARightClickWithTheLeftButtonHeldDoesNotCloseThePolygon) {
    use(kToolPolygon);
    hl::press(view, {20, 20});
    // This right press and release both arrive before the left release, so the one vertex must
    // stay open, without a closing copy.
    hl::click(view, {20, 20}, MouseButton::Right);
    hl::release(view, {20, 20});
    EXPECT_EQ(outline(), (std::vector<Pt>{{20, 20, 0}}));
    EXPECT_EQ(areas.areaSelectionDone, 0) << "the polygon is still being made";
}

TEST_F(AreaMouse, ARightClickWithNoPolygonUnderWayRepeatsNothing) {
    // Guards against a right click applying the last polygon again, one vertex longer each time.
    use(kToolPolygon);
    hl::click(view, {100, 100}, MouseButton::Right);
    EXPECT_TRUE(outline().empty()) << "at start-up there is no polygon to close";
    hl::click(view, {20, 20});
    hl::click(view, {80, 20});
    hl::click(view, {5, 5}, MouseButton::Right);
    const std::vector<Pt> applied = outline();
    // Repeated so that an outline growing by a point per click could not pass for the applied one.
    for (int i = 0; i < 3; ++i) hl::click(view, {5, 5}, MouseButton::Right);
    EXPECT_EQ(outline(), applied);
    EXPECT_EQ(areas.areaSelectionDone, 1);
}

TEST_F(AreaMouse, AreaEditOfAOnePointFreehandOutlineDividesByNothingAndMapsIntoTheBox) {
    use(kToolFreehand);
    // With Area Edit on, a left click brings up the last shape for editing instead of starting a
    // new one, and a second left click applies it.
    areas.areaEditMode = 1;
    // Edited outlines are scaled from the mask's size to the view's image. No mask has been built
    // here, so the size is set by hand to the image's own, which makes the scale 1.
    areas.maskWidth = kImageWidth, areas.maskHeight = kImageHeight;
    set_outline({{50, 40}, {50, 40}});  // image pixels, as a mask build leaves them
    hl::click(view, {5, 5});
    // Both points are at (50, 40), so the extent would be zero. The bounds are widened by one
    // pixel each way, which leaves 1 to divide by when the points are mapped.
    EXPECT_EQ(areas.outlineBounds, (AreaRect{50, 40, 51, 41}));
    // A reference, so the checks after the drag read the box as it then is.
    const HandleBox& h = areas.handleBox;
    EXPECT_EQ(h.left, image_to_view_x(50, 0));
    // The widened bounds end at row 41, and the box's far edge lies one pixel beyond its bounds,
    // which gives 42.
    EXPECT_EQ(h.bottom, image_to_view_y(42, 0));
    EXPECT_EQ(areas.areaSelectionDone, 0);

    // In a box this small the top-left handle is the one in reach; dragged with the right
    // button it moves the box's corner, and the next click maps the points into the box.
    hl::press(view, {h.centreX, h.centreY}, MouseButton::Right);
    EXPECT_EQ(areas.areaPickedHandle, 1);
    hl::move(view, {20, 15});
    hl::release(view, {20, 15}, MouseButton::Right);
    EXPECT_EQ(areas.areaPickedHandle, 0);
    EXPECT_EQ(h.left, 20);
    // Only the top edge followed the mouse to 15. The bottom stays put and the centre is worked
    // out again between them.
    EXPECT_EQ(h.centreY, (15 + h.bottom) / 2);
    hl::click(view, {5, 5});
    // Both points sit at the top-left of the bounds, an offset of 0, so they land on the box's
    // dragged corner (20, 15) whatever its size.
    EXPECT_EQ(outline(), (std::vector<Pt>{{20, 15, 0}, {20, 15, 255}}));
    EXPECT_EQ(areas.areaSelectionDone, 1);
}

TEST_F(AreaMouse, AreaEditScalesTheLastOutlineByItsOwnImage) {
    // After an Entire selection on a 2 x 2 image, Area Edit scaled an outline built on this
    // 201 x 151 image by 201 / 2: (120, 30) went to (12060, 2265), and each repeat grew it until
    // it wrapped.
    Image* other = alloc_image(2, 2, "itst");
    ASSERT_NE(other, nullptr);
    unlock_image(other);
    ASSERT_EQ(image_list_add_and_show(other), 0);
    // A newly shown image takes the last view, so this is the view number of the 2 x 2 image.
    const int16_t small = int16_t(display.viewCount - 1);
    // The new image's window has to go behind again, or the clicks meant for the first view could
    // miss it.
    bring_window_to_top(view);
    hl::run_until_idle();
    struct Case {
        const char* name;
        int16_t tool;
    };
    const Case cases[] = {{"polygon", kToolPolygon}, {"spline", kToolSpline}, {"freehand", kToolFreehand}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.tool);
        // Edit mode must be off while the shape is drawn, as the clicks would otherwise bring up
        // the previous one.
        areas.areaEditMode = 0;
        if (c.tool == kToolFreehand) {
            hl::press(view, {20, 20});
            hl::move(view, {120, 30});
            hl::move(view, {70, 110});
            hl::release(view, {70, 110});
        } else {
            hl::click(view, {20, 20});
            hl::click(view, {120, 30});
            hl::click(view, {70, 110});
            hl::click(view, {5, 5}, MouseButton::Right);
        }
        ASSERT_EQ(areas.areaSelectionDone, 1);
        // Each round starts from the outline the last one applied, so an error in scale would
        // build up instead of passing once.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            // Image pixels of this view's image are its view pixels.
            const std::vector<Pt> built = points(c.tool == kToolSpline ? areas.spline : areas.outline);
            use(kToolEntire);
            // Builds the Entire mask for the small image. That changes the shared mask size to 2
            // while the outline still belongs to the large image, which is the mismatch under
            // test.
            ASSERT_EQ(mask_build(0, small), 0);
            ASSERT_EQ(areas.maskWidth, 2);
            use(c.tool);
            areas.areaEditMode = 1;
            hl::click(view, {5, 5});
            ASSERT_EQ(areas.areaSelectionDone, 0);
            // A freehand shape is edited through a box round its bounds, so the box's edges are
            // checked. The other two tools show their own points.
            if (c.tool == kToolFreehand) {
                int32_t right = built[0].x, bottom = built[0].y;
                for (const Pt& p : built) right = std::max(right, p.x), bottom = std::max(bottom, p.y);
                // The far edges lie one pixel past the outermost points: the first round's points
                // reach x = 120 and y = 110, so the edges come from 121 and 111.
                EXPECT_EQ(areas.handleBox.right, image_to_view_x(right + 1, 0));
                EXPECT_EQ(areas.handleBox.bottom, image_to_view_y(bottom + 1, 0));
            } else {
                EXPECT_EQ(points(c.tool == kToolSpline ? areas.spline : areas.outline), built);
            }
            hl::click(view, {5, 5});
            ASSERT_EQ(areas.areaSelectionDone, 1);
            areas.areaEditMode = 0;
        }
    }
}

TEST_F(AreaMouse, AreaEditHoldsPointsFarOutsideToTheImage) {
    // A product beyond 32 bits wrapped, and the marks drawn around it overflowed.
    use(kToolPolygon);
    areas.areaEditMode = 1;
    // A 1 x 1 mask makes the scale 201 across and 151 down, so even the small coordinates leave
    // the image: 60 becomes 12060 and 40 becomes 6040.
    areas.maskWidth = 1, areas.maskHeight = 1;
    set_outline({{2000000000, 40}, {-2000000000, 2000000000}, {60, -2000000000}, {2000000000, 40}});
    hl::click(view, {5, 5});
    ASSERT_EQ(areas.areaSelectionDone, 0);
    const int32_t right = image_to_view_x(kImageWidth, 0), bottom = image_to_view_y(kImageHeight, 0);
    // Each coordinate is held on its own between 0 and the image's size. The point (60,
    // -2000000000) goes to the right edge and to row 0, and pens and order are kept.
    EXPECT_EQ(outline(), (std::vector<Pt>{{right, bottom, 0}, {0, bottom, 255}, {right, 0, 255}, {right, bottom, 255}}));
}

TEST_F(AreaMouse, AreaEditWithoutAnOutlineSaysSoAndChangesNothing) {
    areas.areaEditMode = 1;
    for (int16_t tool : {kToolFreehand, kToolPolygon, kToolIShape}) {
        use(tool);
        // The answer is set up before the click that raises the message.
        hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); });
        hl::click(view, {30, 30});
        EXPECT_EQ(core.messageHeading, "Message 072") << tool;
        EXPECT_EQ(areas.areaSelectionDone, 1) << tool;
        // Cleared so that the next tool has to raise the message itself.
        core.messageHeading.clear();
    }
}

TEST_F(AreaMouse, AreaEditOfAPolygonMovesTheClosedEndsTogether) {
    use(kToolPolygon);
    areas.areaEditMode = 1;
    areas.maskWidth = kImageWidth, areas.maskHeight = kImageHeight;
    set_outline({{40, 30}, {140, 30}, {90, 120}, {40, 30}});
    hl::click(view, {5, 5});
    ASSERT_EQ(areas.areaSelectionDone, 0);
    const std::vector<Pt> shown = outline();
    EXPECT_EQ(shown[1], (Pt{image_to_view_x(140, 0), image_to_view_y(30, 0), 255}));
    const std::vector<uint32_t> withMarks = pixels();

    // The press is 1 pixel right of the vertex and 2 above it, near enough to pick it up.
    hl::press(view, {shown[0].x + 1, shown[0].y - 2}, MouseButton::Right);
    EXPECT_EQ(areas.areaPickedHandle, 1);
    // Both numbers count from 1: handle 1 is the first vertex, and 4 is the closing copy at index
    // 3, which has to move with it to keep the polygon closed.
    EXPECT_EQ(areas.linkedVertex, 4);
    hl::move(view, {20, 10});
    hl::release(view, {20, 10}, MouseButton::Right);
    std::vector<Pt> edited = outline();
    // The vertex goes to the mouse position itself; the small offset of the grab is not carried
    // along.
    EXPECT_EQ(edited[0], (Pt{20, 10, 0}));
    EXPECT_EQ(edited[3], (Pt{20, 10, 255}));
    EXPECT_EQ(edited[1], shown[1]);

    // A middle vertex moves alone; moving it back puts the picture back as it was.
    hl::press(view, {shown[1].x, shown[1].y}, MouseButton::Right);
    hl::move(view, {150, 140});
    hl::move(view, {shown[1].x, shown[1].y});
    hl::release(view, {shown[1].x, shown[1].y}, MouseButton::Right);
    EXPECT_EQ(outline(), edited);
    hl::press(view, {20, 10}, MouseButton::Right);
    hl::move(view, {shown[0].x, shown[0].y});
    hl::release(view, {shown[0].x, shown[0].y}, MouseButton::Right);
    // With every vertex back in place the view must match pixel for pixel, so a mark left behind
    // at any stop on the way would show.
    EXPECT_EQ(pixels(), withMarks);

    hl::click(view, {5, 5});
    EXPECT_EQ(areas.areaSelectionDone, 1);
    EXPECT_EQ(outline(), shown) << "applied in view coordinates";
}

TEST_F(AreaMouse, ARepaintDrawsTheShapeBeingEditedAgainOverThePicture) {
    use(kToolRectangle);
    areas.areaEditMode = 1;
    areas.maskWidth = kImageWidth, areas.maskHeight = kImageHeight;
    areas.areaRect = {50, 40, 120, 100};
    hl::click(view, {5, 5});
    ASSERT_EQ(areas.areaSelectionDone, 0);
    const std::vector<uint32_t> edited = pixels();
    // No rectangle is given, so the whole client area is repainted.
    invalidate_rect(view, nullptr, false);
    hl::run_until_idle();
    EXPECT_EQ(pixels(), edited) << "the box and its handles are drawn after the picture";
}

TEST_F(AreaMouse, NothingHappensWhileATaskRunsOrWithoutATool) {
    const std::vector<uint32_t> before = pixels();
    struct Case {
        int16_t tool, busy, op;
    };
    // Perspective takes the mouse for its own grab whatever the tool.
    for (Case c : {Case{kToolFreehand, 1, 0}, Case{kToolEllipse, 1, 0}, Case{0, 0, 0}, Case{15, 0, 0}, Case{-3, 0, 0},
                   Case{kToolPolygon, 0, 3134}}) {
        // All three values are set for each case, so none carries over from the case before.
        use(c.tool);
        core.runBusy = c.busy;
        core.currentOp = c.op;
        hl::drag(view, {20, 20}, {80, 70});
        EXPECT_EQ(areas.outline.count, 0) << c.tool;
        EXPECT_EQ(areas.areaViewRect, AreaRect{}) << c.tool;
        EXPECT_EQ(core.areaButtonDown, 0) << c.tool;
        EXPECT_EQ(pixels(), before) << c.tool;
    }
    core.runBusy = 0;
}

TEST_F(AreaMouse, AFinishedSelectionHasItsMaskBuiltForTheView) {
    use(kToolEntire);
    hl::click(view, {30, 30});
    EXPECT_NE(areas.maskHandle, 0u);
    EXPECT_EQ(areas.maskWidth, kImageWidth);
    EXPECT_EQ(areas.maskHeight, kImageHeight);
}

TEST_F(AreaMouse, AClickToolIsArmedByThePressAndCompletedByTheRelease) {
    // The numeric rectangle's release opens its dialog, which needs an answer for the release to
    // finish.
    hl::respond_to_dialog("NUMRECT", [](Hwnd d) { hl::press(d, numeric_rect_ids::kCancel); });
    for (int16_t tool : {kToolEntire, kToolRedo, kToolNumRect}) {
        use(tool);
        hl::press(view, {30, 30});
        EXPECT_EQ(areas.areaClickArmed, 1) << tool;
        EXPECT_EQ(get_capture(), 0u) << "click tools capture nothing";
        hl::release(view, {30, 30});
        EXPECT_EQ(areas.areaClickArmed, 0) << tool;
        EXPECT_EQ(core.areaButtonDown, 0) << tool;
    }
}

TEST_F(AreaMouse, ARightDragMovesTheZoomBoxWhole) {
    display.zoomPicking = 1;
    hl::press(view, {20, 20});
    hl::move(view, {60, 60});
    hl::press(view, {60, 60}, MouseButton::Right);
    hl::move(view, {80, 70});
    hl::release(view, {80, 70}, MouseButton::Right);
    EXPECT_EQ(areas.areaMoving, 0);
    // The right drag shifts the box by (20, 10), so its first corner goes from (20, 20) to (40,
    // 30).
    EXPECT_EQ(display.zoomDragX1, 40);
    EXPECT_EQ(display.zoomDragY1, 30);
    hl::move(view, {90, 90});
    EXPECT_EQ(display.zoomDragX1, 40) << "only the corner moves again";
    // The left release ends the picking and zooms view 0.
    hl::release(view, {90, 90});
    EXPECT_EQ(display.zoomPicking, 0);
    EXPECT_EQ(display.vzoom[0], 1);
}

}  // namespace

namespace {

// Reads one mask byte, row by row at y * maskWidth + x. The mask must have been built and the
// position must lie inside it, as neither is checked. The byte is copied out before the handle is
// unlocked.
uint8_t mask_at(int32_t x, int32_t y) {
    const auto* p = static_cast<const uint8_t*>(vmem_lock(areas.maskHandle));
    const uint8_t b = p[size_t(y) * size_t(areas.maskWidth) + size_t(x)];
    vmem_unlock(areas.maskHandle);
    return b;
}

TEST_F(AreaMouse, AFloodFillClickFillsFromTheClickedPixel) {
    use(kToolFloodFill);
    // A range of 255 in each channel accepts any colour, so the fill spreads from the seed over
    // the whole image.
    areas.keyRangeRgb = {255, 255, 255};
    hl::click(view, {50, 40});
    EXPECT_EQ(areas.storedAreaMode, kToolFloodFill);
    EXPECT_EQ(areas.floodSeedX, 50);
    EXPECT_EQ(areas.floodSeedY, 40);
    // The rectangle's far edges are the last pixels inside, 200 and 150, not the width and height.
    EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, kImageWidth - 1, kImageHeight - 1}));
    EXPECT_EQ(areas.areaCenterX, (kImageWidth - 1) / 2) << "the centre of what was filled, not the seed";
    EXPECT_EQ(areas.areaViewRect, (AreaRect{0, 0, kImageWidth - 1, kImageHeight - 1}));
}

TEST_F(AreaMouse, AColorKeyClickSelectsTheKeyColourEverywhere) {
    use(kToolColorKey);
    // For x = 10 and y = 20 the fixture's pattern gives 50, 60 and 30 * 7 = 210.
    areas.keyColor = {10 * 5, 20 * 3, int16_t(uint8_t((10 ^ 20) * 7))};  // the colour of (10, 20)
    areas.keyRangeRgb = {0, 0, 0};
    // The clicked pixel has another colour than the key, so the mask shows that the key decides
    // and not the click.
    hl::click(view, {150, 100});
    EXPECT_EQ(areas.storedAreaMode, kToolColorKey);
    EXPECT_EQ(mask_at(10, 20), 255);
    // The neighbour's first channel is 55, not 50, which a range of 0 leaves out.
    EXPECT_EQ(mask_at(11, 20), 0);
}

TEST_F(AreaMouse, NumRectAppliesTheTypedRectangleAndCancelNothing) {
    use(kToolNumRect);
    hl::respond_to_dialog("NUMRECT", [](Hwnd d) {
        EXPECT_EQ(areas.numRectShown, 1) << "the preview is up while the dialog is";
        hl::type_into(d, numeric_rect_ids::kLeft, "30");
        hl::type_into(d, numeric_rect_ids::kRight, "90");
        hl::type_into(d, numeric_rect_ids::kTop, "40");
        hl::type_into(d, numeric_rect_ids::kBottom, "70");
        hl::press(d, IDOK);
    });
    hl::click(view, {5, 5});
    EXPECT_EQ(areas.numRectShown, 0);
    EXPECT_EQ(areas.storedAreaMode, kToolNumRect);
    // The fields are typed as left, right, top, bottom, but the rectangle holds left, top, right,
    // bottom.
    EXPECT_EQ(areas.areaRect, (AreaRect{30, 40, 90, 70}));
    EXPECT_EQ(mask_at(60, 55), 255);
    // The right edge 90 belongs to the selection, and 91 is the first column outside it.
    EXPECT_EQ(mask_at(91, 55), 0);

    // Reset so that a mode stored by the cancelled run could not be mistaken for the one left by
    // OK.
    areas.storedAreaMode = 0;
    hl::respond_to_dialog("NUMRECT", [](Hwnd d) { hl::press(d, numeric_rect_ids::kCancel); });
    hl::click(view, {5, 5});
    EXPECT_EQ(areas.storedAreaMode, 0) << "Cancel runs nothing";
}

}  // namespace
