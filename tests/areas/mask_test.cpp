// The mask build on a shown view: each tool's selection becomes the image's mask and geometry,
// drags in either direction agree, Redo rescales, tools without a builder refuse, and selections
// reaching outside the image, empty outlines and masks of another size stay inside the mask.
#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "areas/area_tools.h"
#include "areas/curves.h"
#include "areas/mask.h"
#include "areas/point_list.h"
#include "areas/state.h"
#include "core/image.h"
#include "core/state.h"
#include "display/coords.h"
#include "display/image_list.h"
#include "display/state.h"
#include "platform/window.h"
#include "resources/command_ids.h"
#include "tests/app/app_fixture.h"
#include "tests/display/view_test_support.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Runs mask_build on views in headless windows and checks the mask and geometry it leaves. A test
// shows an image, writes the tool and a selection in view pixels into the global areas, builds,
// and reads the mask back as a copy. mask_build answers 0 when it ran and 1 when it refused or
// gave up. The mask, rectangle and outline stay behind after a build, and Redo and the frames of a
// sequence start from them, so the order of the builds within a test matters.
Image* make_image(int32_t width, int32_t height) {
    Image* image = alloc_image(width, height, "itst");
    if (!image) return nullptr;
    image->name = "mask";
    unlock_image(image);
    return image;
}

class MaskBuild : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
        display.keepAspect = 0;
    }

    // Shows a new image in a view whose pixels are the image's own (W = client + 1).
    int16_t show(int32_t width, int32_t height) {
        Image* image = make_image(width, height);
        EXPECT_EQ(image_list_add_and_show(image), 0);
        // The view just added is taken to be the last one.
        const int16_t v = int16_t(display.viewCount - 1);
        set_client(display.viewWnds[size_t(v)], width - 1, height - 1);
        // The new size has to be worked through before the mapping from view to image is read.
        hl::run_until_idle();
        // Checks that view and image pixels agree, at column 17 or at the last column of a
        // narrower image. The tests that give view coordinates as image coordinates rest on this.
        EXPECT_EQ(view_to_image_x(std::min(17, width - 1), v), std::min(17, width - 1));
        return v;
    }

    // Gives a copy, so that one build's mask can be compared with that of a later build which
    // replaces it.
    static std::vector<uint8_t> mask() {
        std::vector<uint8_t> bytes(size_t(areas.maskWidth) * size_t(areas.maskHeight));
        const auto* p = static_cast<const uint8_t*>(vmem_lock(areas.maskHandle));
        std::memcpy(bytes.data(), p, bytes.size());
        vmem_unlock(areas.maskHandle);
        return bytes;
    }
    static int32_t selected() {
        int32_t n = 0;
        for (uint8_t b : mask()) n += b != 0;
        return n;
    }
    // x and y must lie inside the mask, since the index is not checked.
    static uint8_t at(int32_t x, int32_t y) { return mask()[size_t(y) * size_t(areas.maskWidth) + size_t(x)]; }

    // Leaves the view-pixel state directly, without mouse messages. The corners may come in either
    // order, and the centre is stored as given rather than worked out from the box.
    static void drag_box(int16_t tool, AreaRect box, int32_t cx, int32_t cy) {
        areas.AreaMode = tool;
        areas.areaViewRect = box;
        areas.areaViewCenterX = cx, areas.areaViewCenterY = cy;
    }
};

TEST_F(MaskBuild, ARectangleDraggedEitherWayBuildsTheSameMaskAndGeometry) {
    const int16_t v = show(60, 40);
    drag_box(kToolRectangle, {10, 5, 30, 25}, 20, 15);
    ASSERT_EQ(mask_build(0, v), 0);
    const std::vector<uint8_t> forward = mask();
    EXPECT_EQ(areas.areaRect, (AreaRect{10, 5, 30, 25}));
    // Both ends belong to the rectangle: 10..30 is 21 columns and 5..25 is 21 rows.
    EXPECT_EQ(selected(), 21 * 21);
    drag_box(kToolRectangle, {30, 25, 10, 5}, 20, 15);
    ASSERT_EQ(mask_build(0, v), 0);
    EXPECT_EQ(mask(), forward);
    EXPECT_EQ(areas.areaRect, (AreaRect{10, 5, 30, 25}));
    // The build also puts the corners of the view rectangle in order, not only those of the image
    // rectangle.
    EXPECT_EQ(areas.areaViewRect, (AreaRect{10, 5, 30, 25}));
    EXPECT_EQ(areas.areaRadiusX, 10);
    EXPECT_EQ(areas.storedAreaMode, kToolRectangle);
    EXPECT_EQ(areas.storedAreaWidth, 60);
    EXPECT_EQ(areas.storedAreaHeight, 40);
    EXPECT_EQ(areas.targetViewIndex, v);
    EXPECT_EQ(core.progressDepth, 0) << "the Masking level is ended";
}

TEST_F(MaskBuild, EachBoxAndOutlineToolFillsItsShape) {
    const int16_t v = show(80, 60);
    struct Case {
        int16_t tool;
        AreaRect box;
        int32_t cx, cy;
        int32_t inX, inY, outX, outY;  // a pixel inside the shape and one in its box but outside
    };
    // For the ellipse, (22, 12) is 18 of 20 away on both axes: 0.81 + 0.81 is above 1, so it is
    // outside. The round rectangle loses its corner (20, 10). A plain rectangle has no unselected
    // pixel in its box, so there the outer pixel lies one column past the right side.
    const Case cases[] = {
        {kToolEllipse, {20, 10, 60, 50}, 40, 30, 40, 30, 22, 12},
        {kToolRoundRect, {20, 10, 60, 50}, 40, 30, 40, 12, 20, 10},
        {kToolNumRect, {5, 5, 9, 9}, 7, 7, 5, 9, 10, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        drag_box(c.tool, c.box, c.cx, c.cy);
        ASSERT_EQ(mask_build(0, v), 0);
        EXPECT_EQ(at(c.inX, c.inY), 255);
        EXPECT_EQ(at(c.outX, c.outY), 0);
        EXPECT_EQ(areas.areaCenterX, c.cx);
    }
    // A polygon: its points come back in image pixels and set the view rectangle and centre.
    for (int16_t tool : {kToolPolygon, kToolFreehand, kToolSpline}) {
        areas.AreaMode = tool;
        // Points are appended, so the outline of the tool before must be dropped first.
        areas.outline.count = 0;
        // The last point repeats the first to close the triangle.
        const int32_t pts[][2] = {{10, 10}, {70, 10}, {40, 50}, {10, 10}};
        // Pen 0 starts a stroke and 255 draws on from the point before.
        for (int i = 0; i < 4; ++i) outline_add_point(pts[i][0], pts[i][1], i ? 255 : 0);
        ASSERT_EQ(mask_build(0, v), 0);
        EXPECT_EQ(areas.areaViewRect, (AreaRect{10, 10, 70, 50}));
        // The centre is the middle of the bounding box: (10 + 70) / 2 = 40.
        EXPECT_EQ(areas.areaViewCenterX, 40);
        EXPECT_EQ(areas.areaRect, (AreaRect{10, 10, 70, 50}));
        EXPECT_EQ(at(40, 20), 255);
        // At y = 40 the left side of the triangle is at x = 32.5, so 12 is in the box but outside
        // the shape.
        EXPECT_EQ(at(12, 40), 0);
    }
}

TEST_F(MaskBuild, AViewSmallerThanItsImageScalesTheSelectionAndTheOutline) {
    const int16_t v = show(80, 60);
    set_client(display.viewWnds[size_t(v)], 39, 29);  // W = 40, H = 30: x * 79 / 39, y * 59 / 29
    hl::run_until_idle();
    drag_box(kToolRectangle, {10, 10, 20, 20}, 15, 15);
    ASSERT_EQ(mask_build(0, v), 0);
    // The scaled values are cut to whole pixels: 10 * 79 / 39 = 20.3 gives 20 and 20 * 79 / 39 =
    // 40.5 gives 40. In y, 10 and 20 likewise become 20 and 40.
    EXPECT_EQ(areas.areaRect, (AreaRect{20, 20, 40, 40}));
    EXPECT_EQ(selected(), 21 * 21);
    areas.AreaMode = kToolPolygon;
    areas.outline.count = 0;
    outline_add_point(10, 10, 0);
    outline_add_point(20, 20, 255);
    ASSERT_EQ(mask_build(0, v), 0);
    // The build writes the image pixels back into the outline itself, so converting the same
    // points a second time would scale them twice.
    EXPECT_EQ(areas.outline.x[1], 40);
    EXPECT_EQ(areas.outline.y[1], 40);
    EXPECT_EQ(areas.areaViewRect, (AreaRect{10, 10, 20, 20})) << "the view rectangle stays in view pixels";
}

TEST_F(MaskBuild, EntireAndPerspectiveSelectTheWholeImage) {
    const int16_t v = show(30, 20);
    areas.TranLevel = 100;  // Entire is shaped, Perspective is not
    areas.AreaMode = kToolEntire;
    ASSERT_EQ(mask_build(0, v), 0);
    EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, 29, 19}));
    EXPECT_EQ(at(0, 0), 100);
    EXPECT_NE(areas.maskPixels, nullptr) << "the whole-image mask stays locked";
    areas.AreaMode = kToolEllipse;
    // The operation decides here, not the tool: the ellipse is still chosen, yet the whole image
    // is selected.
    core.currentOp = int16_t(cmd::kOpPerspective);
    ASSERT_EQ(mask_build(0, v), 0);
    EXPECT_EQ(selected(), 30 * 20);
    // Still 255 although TranLevel remains 100.
    EXPECT_EQ(at(29, 19), 255);
    EXPECT_EQ(areas.areaCenterX, 14);
}

TEST_F(MaskBuild, RedoNeedsAMaskAndRescalesItToAnotherImage) {
    const int16_t a = show(40, 20);
    areas.AreaMode = kToolRedo;
    // The answer is lined up before the build, because the message box opens inside that call.
    hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); });
    // Redo has nothing to repeat yet, so it shows a message and answers 1.
    EXPECT_EQ(mask_build(0, a), 1);
    EXPECT_EQ(core.messageHeading, "Message 028");

    drag_box(kToolRectangle, {0, 0, 19, 9}, 10, 5);
    ASSERT_EQ(mask_build(0, a), 0);
    const int16_t b = show(80, 60);
    areas.AreaMode = kToolRedo;
    ASSERT_EQ(mask_build(0, b), 0);
    EXPECT_EQ(areas.maskWidth, 80);
    EXPECT_EQ(areas.maskHeight, 60);
    // The corners are scaled as points: 19 * 80 / 40 = 38 and 9 * 60 / 20 = 27. The mask bytes
    // reach one column and two rows further, to 39 and 29, because each destination pixel looks up
    // its source.
    EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, 38, 27}));
    EXPECT_EQ(areas.areaCenterX, 20);
    EXPECT_EQ(areas.areaCenterY, 15);
    // Nearest neighbour: destination x takes source x * 40 / 80.
    EXPECT_EQ(selected(), 40 * 30);
    EXPECT_EQ(at(39, 29), 255);
    EXPECT_EQ(at(40, 29), 0);
}

TEST_F(MaskBuild, ToolsWithoutABuilderAndEmptyViewsDoNotRun) {
    const int16_t v = show(20, 20);
    drag_box(kToolRectangle, {2, 2, 5, 5}, 3, 3);
    ASSERT_EQ(mask_build(0, v), 0);
    const std::vector<uint8_t> before = mask();
    for (int16_t tool : {kToolFont}) {
        areas.AreaMode = tool;
        EXPECT_EQ(mask_build(0, v), 1) << tool;
        // A refused build must leave the earlier mask as it was.
        EXPECT_EQ(mask(), before);
    }
    areas.AreaMode = kToolRectangle;
    // Only one view is shown, so index 7 is past the end.
    EXPECT_EQ(mask_build(0, 7), 1) << "no such view";
    EXPECT_EQ(core.progressDepth, 0);
}

TEST_F(MaskBuild, SelectionsOutsideTheImageAndEmptyOutlinesStayInsideTheMask) {
    const int16_t v = show(40, 30);
    // A box dragged far past the window's edges.
    drag_box(kToolEllipse, {-5000, -4000, 5000, 4000}, 20, 15);
    ASSERT_EQ(mask_build(0, v), 0);
    // Seen from the centre, the whole image lies well within radii of 5000 and 4000, so the
    // clamped box must not shrink the ellipse to the image.
    EXPECT_EQ(selected(), 40 * 30);
    EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, 39, 29}));
    drag_box(kToolRoundRect, {-5000, 10, 5000, 12}, 20, 11);
    // Only the answer is checked here: the box is three rows high and far wider than the image,
    // and filling it must stay within the mask.
    ASSERT_EQ(mask_build(0, v), 0);
    drag_box(kToolRectangle, {35, 25, 900, 900}, 36, 26);
    ASSERT_EQ(mask_build(0, v), 0);
    // Cut to the image, the box keeps columns 35..39 and rows 25..29.
    EXPECT_EQ(selected(), 5 * 5);
    // An outline with no points: nothing is selected and the operation runs on nothing.
    areas.AreaMode = kToolPolygon;
    areas.outline.count = 0;
    ASSERT_EQ(mask_build(0, v), 0);
    EXPECT_EQ(selected(), 0);
    // An outline far outside.
    areas.AreaMode = kToolFreehand;
    // Appended to the outline emptied above. At y = 5 the triangle spans from -90000 to 90000, so
    // row 5 is selected from the left edge on.
    outline_add_point(-90000, -90000, 0);
    outline_add_point(90000, 5, 255);
    outline_add_point(-90000, 90000, 255);
    outline_add_point(-90000, -90000, 255);
    ASSERT_EQ(mask_build(0, v), 0);
    EXPECT_EQ(at(0, 5), 255);
}

TEST_F(MaskBuild, ASequenceFrameOfASmallerImageKeepsTheMaskInsideIt) {
    // While a sequence runs the image-pixel geometry of the previous build is used as it is.
    const int16_t big = show(100, 80);
    drag_box(kToolRectangle, {50, 40, 99, 79}, 75, 60);
    // Leaves a rectangle that begins at (50, 40), wholly outside the 20 x 10 image used next.
    ASSERT_EQ(mask_build(0, big), 0);
    const int16_t small = show(20, 10);
    core.sequenceRunning = 1;
    for (int16_t tool : {kToolRectangle, kToolEllipse, kToolRoundRect}) {
        areas.AreaMode = tool;
        ASSERT_EQ(mask_build(0, small), 0);
        EXPECT_EQ(areas.maskWidth, 20);
        EXPECT_LE(areas.areaRect.x2, 19);
    }
    // The flag is global, so it is cleared again once the frames are done.
    core.sequenceRunning = 0;
}

TEST_F(MaskBuild, EveryBuildThatRunsLeavesItsRectangleInsideTheImage) {
    // Geometry left for a larger image (by a build that was abandoned, or by the previous frame
    // of a sequence) reached past the image of a build that answered 0.
    auto expect_inside = [](const char* what) {
        const AreaRect& r = areas.areaRect;
        // The corners must be in order as well as inside, so a rectangle turned inside out by
        // clamping fails too.
        EXPECT_TRUE(0 <= r.x1 && r.x1 <= r.x2 && r.x2 < areas.maskWidth && 0 <= r.y1 && r.y1 <= r.y2 &&
                    r.y2 < areas.maskHeight)
            << what << ": (" << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2 << ") in " << areas.maskWidth
            << " x " << areas.maskHeight;
    };
    const int16_t big = show(150, 100);
    const int16_t small = show(7, 5);
    drag_box(kToolRectangle, {1, 1, 3, 3}, 2, 2);
    // Gives Redo a mask to work from, made for the small image.
    ASSERT_EQ(mask_build(0, small), 0);
    // The Font tool placed and applied with no text: the build is abandoned.
    areas.textin[0] = 0;
    areas.fontAnchorX = 75, areas.fontAnchorY = 50;
    drag_box(kToolFont, {75, 50, 75, 50}, 75, 50);
    // With empty text the Font build gives up and answers 1. Any geometry it set for the big image
    // must not reach the Redo below.
    ASSERT_EQ(mask_build(0, big), 1);
    areas.AreaMode = kToolRedo;
    ASSERT_EQ(mask_build(0, small), 0);
    EXPECT_EQ(areas.maskWidth, 7);
    expect_inside("Redo after the abandoned build");

    for (int16_t tool : {kToolEllipse, kToolRoundRect, kToolRectangle}) {
        // Set anew for each tool, because the build on the small image changes the rectangle. Its
        // corner (75, 50) is far outside 7 x 5.
        drag_box(kToolRectangle, {75, 50, 149, 99}, 112, 75);
        ASSERT_EQ(mask_build(0, big), 0);
        core.sequenceRunning = 1;
        areas.AreaMode = tool;
        ASSERT_EQ(mask_build(0, small), 0) << tool;
        core.sequenceRunning = 0;
        expect_inside(tool == kToolEllipse ? "ellipse frame" : tool == kToolRoundRect ? "round rect frame" : "rectangle frame");
    }
}

TEST_F(MaskBuild, ASequenceConvertsAnOutlineOnceAndItsFramesReuseIt) {
    // In a half-scale view every frame converted the view points again, doubling the shape.
    const int16_t v = show(80, 60);
    set_client(display.viewWnds[size_t(v)], 39, 29);  // x * 79 / 39, y * 59 / 29
    hl::run_until_idle();
    struct Case {
        const char* name;
        int16_t tool;
    };
    const Case cases[] = {{"freehand", kToolFreehand}, {"polygon", kToolPolygon}, {"spline", kToolSpline},
                          {"poly-arc", kToolPolyArc}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        areas.AreaMode = c.tool;
        areas.outline.count = 0;
        // Spline and poly-arc keep control points in areas.spline and draw the outline from them.
        // Both lists start empty, and both are compared after each frame.
        areas.spline.count = 0;
        if (c.tool == kToolSpline || c.tool == kToolPolyArc) {
            const int32_t controls[][2] = {{5, 5}, {15, 2}, {30, 5}, {25, 15}, {5, 5}};
            for (size_t i = 0; i < std::size(controls); ++i)
                spline_add_point(controls[i][0], controls[i][1], i == 0 ? 0 : 255);
            if (c.tool == kToolSpline)
                spline_build_outline(1);
            else
                polyarc_build_outline(1);
        } else {
            for (auto [x, y, pen] : {std::array<int32_t, 3>{5, 5, 0}, {30, 5, 255}, {20, 25, 255}, {5, 5, 255}})
                outline_add_point(x, y, uint8_t(pen));
        }
        ASSERT_EQ(mask_build(0, v), 0);
        const std::vector<uint8_t> first = mask();
        // Taken after the first build, so these are already image pixels: view x 30 has become 30
        // * 79 / 39 = 60. Converting again would give 121, past the 80 pixels of the image.
        const std::vector<int32_t> outlineX(areas.outline.x, areas.outline.x + areas.outline.count);
        const std::vector<int32_t> splineX(areas.spline.x, areas.spline.x + areas.spline.count);
        ASSERT_GT(selected(), 0);
        // Set only after the first build, which is the one that has to convert the view points.
        core.sequenceRunning = 1;
        for (int frame = 0; frame < 2; ++frame) {
            ASSERT_EQ(mask_build(0, v), 0);
            EXPECT_EQ(std::vector<int32_t>(areas.outline.x, areas.outline.x + areas.outline.count), outlineX) << frame;
            EXPECT_EQ(std::vector<int32_t>(areas.spline.x, areas.spline.x + areas.spline.count), splineX) << frame;
            EXPECT_EQ(mask(), first) << "frame " << frame;
        }
        core.sequenceRunning = 0;
    }
}

TEST_F(MaskBuild, TheFirstBuildOfASequenceCombinesWithAWholeImageMask) {
    const int16_t v = show(20, 20);
    // The sequence is running before anything has been built, so there is neither a previous mask
    // nor geometry to take over.
    core.sequenceRunning = 1;
    areas.maskCombineMode = 1;  // difference with the previous mask
    areas.AreaMode = kToolRectangle;
    ASSERT_EQ(mask_build(0, v), 0);
    // The whole-image build also gave the geometry the sequence keeps: the rectangle is the
    // whole image, and its difference with the whole-image mask is nothing.
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, 0, 0})) << "bounds from the combined bytes";
    core.sequenceRunning = 0;
}

TEST_F(MaskBuild, InvertingGivesTheComplementAndItsBounds) {
    const int16_t v = show(20, 10);
    // Stays set for both builds in this test.
    areas.maskInvert = 1;
    drag_box(kToolRectangle, {0, 0, 19, 4}, 10, 2);
    ASSERT_EQ(mask_build(0, v), 0);
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(0, 9), 255);
    // The bounds are those of the inverted bytes: rows 0..4 were dragged, so rows 5..9 are left.
    EXPECT_EQ(areas.areaRect, (AreaRect{0, 5, 19, 9}));
    // Everything inverted away: the bounds are (0, 0, 0, 0).
    drag_box(kToolRectangle, {0, 0, 19, 9}, 10, 5);
    ASSERT_EQ(mask_build(0, v), 0);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, 0, 0}));
}

TEST_F(MaskBuild, CancelDuringMaskingAbandonsTheBuild) {
    const int16_t v = show(20, 40);
    drag_box(kToolRectangle, {0, 0, 19, 39}, 10, 20);
    // Set before the build starts, so the build must notice a CANCEL that is already waiting and
    // answer 1.
    core.progressCancelled = 1;  // as if CANCEL had been pressed
    EXPECT_EQ(mask_build(0, v), 1);
    EXPECT_EQ(core.progressCancelled, 0) << "the level's end clears the CANCEL";
    // An abandoned build must still end its progress level, or the depth would stay raised for the
    // next operation.
    EXPECT_EQ(core.progressDepth, 0);
}

}  // namespace
