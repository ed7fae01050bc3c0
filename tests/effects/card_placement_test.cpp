// Perspective: the identity placement copies the source, a known tilt places the card where the
// forward projection of its corners says, a card behind the viewer paints nothing, and the fade's
// flat and narrow cases; the outline drawn and erased over a view, and the grab drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "areas/area_mouse.h"
#include "core/hooks.h"
#include "core/parallel_rows.h"
#include "display/state.h"
#include "effects/card_placement.h"
#include "effects/outline_preview.h"
#include "operations/runner.h"
#include "platform/headless/test_api.h"
#include "resources/command_ids.h"
#include "tests/areas/area_view_fixture.h"
#include "tests/effects/engine_fixture.h"

namespace {

// Each test here calls flat before card, so the backdrop exists before the source, and then place.
// A loop that builds a second pair in the same test sets target back to nullptr first.
class Perspective : public EngineRun {
protected:
    void SetUp() override {
        EngineRun::SetUp();
        effects.perspectivePosZ = 480;
        effects.perspectiveZoomH = effects.perspectiveZoomV = 480;  // scale 1
    }
    // Red gives the column and green the row, ten per step, so a displaced pixel shows a wrong
    // number. The bytes wrap from column 26 on (260 becomes 4), so in the 40-wide cards red
    // repeats; the constant blue 99 still tells card from grey backdrop.
    Image* card(int32_t w, int32_t h) {
        Image* s = make(w, h, [](int32_t x, int32_t y) { return Rgba{uint8_t(x * 10), uint8_t(y * 10), 99, 255}; });
        core.sourceImage = s;
        return s;
    }
    // Returns the run's own result, which the tests expect to be 0. The assign keeps the mask's
    // present size, so the mask must have its size before this call.
    int16_t place() {
        mask.assign(mask.size(), 7);  // every byte is rewritten
        return run(perspective_setup, perspective_area);
    }
};

TEST_F(Perspective, TheIdentityPlacementCopiesTheSource) {
    flat(20, 16, grey_rgba(0));
    Image* s = card(20, 16);
    ASSERT_EQ(place(), 0);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const uint8_t* p = image_pixel(s, x, y);
            // An ASSERT leaves the test at the first wrong pixel, so a shifted card reports one
            // position and not up to 320 of them.
            ASSERT_EQ(at(x, y), (Rgba{p[0], p[1], p[2], 255})) << x << "," << y;
        }
    // The rectangle's right and bottom are inclusive: 20 columns end at 19 and 16 rows at 15.
    EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, 19, 15}));
    EXPECT_TRUE(std::all_of(mask.begin(), mask.end(), [](uint8_t m) { return m == 255; }));
}

TEST_F(Perspective, AKnownTiltPlacesTheCardWhereItsCornersProject) {
    flat(120, 100, grey_rgba(0));
    card(40, 30);
    effects.perspectiveRotY = 30, effects.perspectiveRotX = 20;
    ASSERT_EQ(place(), 0);
    // The bounds start inside out, so the first corner replaces all four of them.
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    for (size_t i = 0; i < 4; ++i) {
        // Points 0 to 3 are the card's corners. They are read after place, so the projection uses
        // the same settings the run had.
        const auto p = perspective_project(effects.perspectivePoints[i]);
        x1 = std::min(x1, p[0]), x2 = std::max(x2, p[0]), y1 = std::min(y1, p[1]), y2 = std::max(y2, p[1]);
    }
    const AreaRect r = areas.areaRect;
    // The projected corners are fractional and the area rectangle is whole pixels, hence a
    // tolerance of two pixels on each side.
    EXPECT_NEAR(r.x1, x1, 2.0);
    EXPECT_NEAR(r.x2, x2, 2.0);
    EXPECT_NEAR(r.y1, y1, 2.0);
    EXPECT_NEAR(r.y2, y2, 2.0);
    // The card's centre lands on the projection of the source's centre.
    const auto c = perspective_project(effects.perspectivePoints[5]);
    // Blue 99 marks the card on a backdrop whose blue is 0, so this holds whichever source column
    // the tilt brings here.
    EXPECT_EQ(at(int32_t(c[0]), int32_t(c[1]))[2], 99);
    EXPECT_EQ(at(0, 0), grey_rgba(0));
    EXPECT_EQ(mask[0], 0);
}

TEST_F(Perspective, ThreadsGiveTheOneThreadPixels) {
    std::vector<uint8_t> result[2], masks[2];
    // The same scene is painted with one thread and then with four; slot 0 of each array keeps the
    // one-thread result as the reference.
    for (int32_t threads : {1, 4}) {
        parallel_rows_set_threads(threads);
        // Dropping the target makes the second round start from a fresh backdrop and not from the
        // first round's painted pixels.
        target = nullptr;
        flat(90, 70, grey_rgba(20));
        card(40, 30);
        effects.perspectiveRotY = 25, effects.perspectiveRotZ = 10;
        ASSERT_EQ(place(), 0);
        result[threads == 1 ? 0 : 1] = pixels();
        masks[threads == 1 ? 0 : 1] = mask;
    }
    // The thread setting outlives the test body, so it is put back to 0 and later tests do not
    // inherit the four threads.
    parallel_rows_set_threads(0);
    EXPECT_EQ(result[0], result[1]);
    EXPECT_EQ(masks[0], masks[1]);
}

TEST_F(Perspective, ACardBehindTheViewerOrInItsEyePaintsNothing) {
    for (int32_t posZ : {-480, -1, 0}) {
        target = nullptr;
        flat(30, 20, grey_rgba(5));
        card(30, 20);
        effects.perspectivePosZ = posZ;
        ASSERT_EQ(place(), 0);
        // A rectangle whose right and bottom are -1 is empty, so a change at any pixel counts as
        // outside it.
        EXPECT_FALSE(changed_outside({0, 0, -1, -1})) << "posZ " << posZ;
        // Read as inclusive bounds, four zeros would still name pixel (0, 0). The check above is
        // therefore the one that shows nothing was painted.
        EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, 0, 0}));
    }
    // Edge-on, most target pixels lie near the horizon: the sanitizers watch the conversions.
    effects.perspectivePosZ = 480, effects.perspectiveRotX = 90;
    EXPECT_EQ(place(), 0);
}

TEST_F(Perspective, TransparentSourcePixelsAreNeverUsed) {
    flat(20, 16, grey_rgba(3));
    Image* s = card(20, 16);
    // card writes alpha 255 throughout; the flag marks the source as having alpha before columns 0
    // to 9 are made transparent.
    s->hasAlpha = 1;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 10; ++x) image_pixel(s, x, y)[3] = 0;
    ASSERT_EQ(place(), 0);
    EXPECT_EQ(at(4, 8), grey_rgba(3));
    // The mask is one byte per pixel, row by row: row 8, column 4 is 8 x 20 + 4 = 164.
    EXPECT_EQ(mask[size_t(8) * 20 + 4], 0);
    EXPECT_EQ(at(15, 8)[0], 150);
    EXPECT_EQ(areas.areaRect.x1, 9) << "column 9 still blends its opaque neighbour";
}

TEST_F(Perspective, TheFadeFlatAndWithoutRamps) {
    struct Case {
        int32_t level, edge, grow;
        uint8_t mask;
    } cases[] = {{128, 0, 100, 128}, {200, 0, 99, 156}};
    // With grow at 100 the mask equals the level, 128; with grow at 99 a level of 200 comes out
    // lower, at 156.
    for (const Case& c : cases) {
        target = nullptr;
        flat(20, 16, grey_rgba(0));
        card(20, 16);
        areas.TranLevel = c.level, areas.TranEdge = c.edge, areas.TranGrow = c.grow;
        ASSERT_EQ(place(), 0);
        EXPECT_EQ(mask[size_t(5) * 20 + 7], c.mask) << "level " << c.level;
        // The blend with the snapshot's black: placed red 70 by the fade's weight.
        EXPECT_EQ(at(7, 5)[0], uint8_t(70 * c.mask / 255));
    }
}

TEST_F(Perspective, TheEdgeFadeHalvesTheBoundary) {
    flat(20, 16, grey_rgba(0));
    card(20, 16);
    areas.TranLevel = 255, areas.TranEdge = 1, areas.TranGrow = 100;
    ASSERT_EQ(place(), 0);
    // With an edge of 1 the corner pixel gets half of 255, truncated to 127, while column 7 of row
    // 5 is far enough inside to keep the full level.
    EXPECT_EQ(mask[0], 127);
    EXPECT_EQ(mask[size_t(5) * 20 + 7], 255);
}

// The preview over a real view.
class PerspectiveView : public AreaView {
protected:
    void SetUp() override {
        AreaView::SetUp();
        core.currentOp = int16_t(cmd::kOpPerspective);
        // The view's own image serves as source and target. It is read from the display state, so
        // the base SetUp has to come first.
        core.sourceImage = display.viewimgs[0];
        effects.perspectiveTargetView = 0;
        effects.perspectiveShow = 1;
        effects.perspectiveZoomH = effects.perspectiveZoomV = 240;  // half size
    }
};

TEST_F(PerspectiveView, TheOutlineDrawnAndErasedLeavesTheViewAsItWas) {
    const std::vector<uint32_t> clean = pixels();
    ASSERT_EQ(perspective_preview_setup(), 0);
    const std::vector<uint32_t> outlined = pixels();
    // Without this check the test would also pass if no outline were ever drawn.
    EXPECT_NE(outlined, clean);
    perspective_outline_draw();  // removes the old outline and draws the same again
    EXPECT_EQ(pixels(), outlined);
    // A repaint of the view's pixels brings the outline back once, not twice.
    plat::invalidate_rect(view, nullptr, false);
    // Invalidating only requests a paint; the pending work has to run before the pixels are
    // compared.
    plat::headless::run_until_idle();
    EXPECT_EQ(pixels(), outlined);
    perspective_outline_erase();
    EXPECT_EQ(pixels(), clean);
    EXPECT_EQ(effects.perspectiveOutlineGone, 1);
}

TEST_F(PerspectiveView, ALeftClickPlacesTheSourceThroughTheRunner) {
    // The click reaches the operation through this hook, so it is set before the mouse events.
    hooks.runOperation = run_operation;
    Image* image = display.viewimgs[0];
    area_handle_mouse(view, 0, kAreaLeftDown, 20, 20);
    area_handle_mouse(view, 0, kAreaLeftUp, 20, 20);
    // The view's own image at half size on its centre (100, 75).
    EXPECT_NEAR(areas.areaRect.x1, 50, 2);
    EXPECT_NEAR(areas.areaRect.x2, 150, 2);
    EXPECT_NEAR(areas.areaRect.y1, 37, 2);
    EXPECT_NEAR(areas.areaRect.y2, 113, 2);
    // The pixel pointer is null while the image is unlocked. The test locks it only in that case
    // and undoes only its own lock.
    const bool locked = image->pixels != nullptr;
    if (!locked) lock_image(image);
    // At half size column 60 shows 100 + (60 - 100) x 2 = 20, so red is 100. Reading pixels
    // already painted by this run would give another value.
    EXPECT_EQ(image_pixel(image, 60, 75)[0], uint8_t(20 * 5)) << "shows column 20 as it was";
    EXPECT_EQ(image_pixel(image, 10, 75)[0], uint8_t(10 * 5)) << "outside the card";
    if (!locked) unlock_image(image);
    EXPECT_EQ(effects.perspectiveOutlineGone, 0) << "the run leaves the outline shown";
}

TEST_F(PerspectiveView, AGrabDragChangesTheGrabbedSettings) {
    // Each case holds a pointer to the setting its grab should change, so one loop can read them
    // all before and after the drag.
    struct Case {
        int16_t grab;
        int32_t* setting;
        int32_t change;
    } cases[] = {{3, &effects.perspectivePosX, 10}, {0, &effects.perspectiveRotY, -10}, {6, &effects.perspectiveZoomH, 10}};
    for (const Case& c : cases) {
        effects.perspectiveGrab = c.grab;
        const int32_t was = *c.setting;
        area_handle_mouse(view, 0, kAreaOtherDown, 50, 50);
        // Two moves of 5 must add up to 10. Adding the distance from the press at each move would
        // give 5 + 10 = 15.
        area_handle_mouse(view, 0, kAreaMove, 55, 50);
        area_handle_mouse(view, 0, kAreaMove, 60, 50);
        area_handle_mouse(view, 0, kAreaOtherUp, 60, 50);
        area_handle_mouse(view, 0, kAreaMove, 90, 50);  // no drag: nothing
        EXPECT_EQ(*c.setting, was + c.change) << "grab " << c.grab;
    }
    effects.perspectiveTargetView = 1;  // moves in another view change nothing
    // The grab is still 6 from the last case, so the horizontal zoom is the setting this 30-pixel
    // move would change.
    const int32_t was = effects.perspectiveZoomH;
    area_handle_mouse(view, 0, kAreaOtherDown, 50, 50);
    area_handle_mouse(view, 0, kAreaMove, 80, 50);
    EXPECT_EQ(effects.perspectiveZoomH, was);
}

}  // namespace
