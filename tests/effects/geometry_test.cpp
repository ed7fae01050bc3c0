// The motion and geometric engines run through a view on a box selection of the fixture's
// pattern (red = 5x, green = 3y, blue = 7(x ^ y), alpha 255): the path blurs' sums against values
// worked out by hand, the warps' fixed points, Rotate by 0, 90 and 180 degrees, the new images of
// Rotate, Enlarge, Reduce, Clip and Clip Alpha with their sizes, pixels and undo, and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "areas/area_tools.h"
#include "core/buttons.h"
#include "core/hooks.h"
#include "core/parallel_rows.h"
#include "core/progress.h"
#include "core/messages.h"
#include "core/undo.h"
#include "display/image_list.h"
#include "effects/rotate.h"
#include "effects/state.h"
#include "operations/runner.h"
#include "platform/headless/test_api.h"
#include "tests/areas/area_view_fixture.h"

namespace {

class Geometry : public AreaView {
protected:
    void TearDown() override {
        plat::headless::on_idle({});
        AreaView::TearDown();
    }
    void SetUp() override {
        AreaView::SetUp();
        hooks.runOperation = run_operation;
        image = display.viewimgs[0];
        original = bytes(image);
        messages.clear();
        messagePresenter.showMessage = [](const std::string&, const std::string& text, const std::string*) {
            messages.push_back(text);
        };
    }

    static int32_t at(const std::vector<uint8_t>& b, int32_t width, int32_t x, int32_t y, int c) {
        return b[(size_t(y) * width + size_t(x)) * 4 + size_t(c)];
    }
    int32_t was(int32_t x, int32_t y, int c) const { return at(original, kImageWidth, x, y, c); }

    int16_t run(int16_t op, AreaRect box) {
        core.currentOp = op;
        areas.AreaMode = kToolRectangle;
        areas.areaViewRect = box;
        areas.areaViewCenterX = (box.x1 + box.x2) / 2;
        areas.areaViewCenterY = (box.y1 + box.y2) / 2;
        return run_operation(view, 0);
    }
    // The image the run added to the list.
    Image* made() const { return core.theimgs.size() > 1 ? core.theimgs.back() : nullptr; }

    Image* image = nullptr;
    std::vector<uint8_t> original;
    static inline std::vector<std::string> messages;
};

// Every path blur and warp whose settings change nothing refuses with message 65 and keeps the
// picture; in a sequence run the message is not shown.
TEST_F(Geometry, SettingsThatChangeNothingRefuse) {
    struct Case {
        int16_t op;
        int32_t* setting;
    };
    const Case cases[] = {{3114, &effects.shineAmount},        {3121, &effects.motionBlurLength},
                          {3121, &effects.motionBlurAmount},   {3122, &effects.spiralBlurRadius},
                          {3123, &effects.explodeLength},      {3131, &effects.domeDistortion},
                          {3132, &effects.caricatureDistortion}, {3133, &effects.radialWaveFrequency}};
    for (const Case& c : cases) {
        for (int16_t sequence : {0, 1}) {
            const int32_t keep = *c.setting;
            *c.setting = 0;
            core.sequenceRunning = sequence;
            messages.clear();
            EXPECT_EQ(run(c.op, {20, 20, 40, 40}), 2) << c.op;
            core.sequenceRunning = 0;
            *c.setting = keep;
            EXPECT_EQ(messages.size(), sequence ? 0u : 1u) << c.op;
            EXPECT_EQ(bytes(image), original) << c.op;
        }
    }
}

// Length 2 to the right: samples at x (weight 100) and x - 1 (50), centre weight 400. Pixels right
// of the box take only the selected sample; a pixel beyond the reach keeps its value.
TEST_F(Geometry, MotionBlurDrawsSelectedContentAlongTheVector) {
    effects.motionBlurLength = 2, effects.motionBlurDirection = 90, effects.motionBlurAmount = 100;
    ASSERT_EQ(run(3121, {20, 20, 40, 30}), 0);
    const std::vector<uint8_t> after = bytes(image);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(at(after, kImageWidth, 30, 25, c), (500 * was(30, 25, c) + 50 * was(29, 25, c)) / 550) << c;
        EXPECT_EQ(at(after, kImageWidth, 41, 25, c), (50 * was(40, 25, c) + 400 * was(41, 25, c)) / 450) << c;
        EXPECT_EQ(at(after, kImageWidth, 43, 25, c), was(43, 25, c)) << c;
        EXPECT_EQ(at(after, kImageWidth, 19, 25, c), was(19, 25, c)) << c;
    }
    EXPECT_EQ(areas.areaRect.x2, 42);  // widened by the vector
    EXPECT_EQ(areas.areaRect.x1, 20);
}

// Amount 50 keeps half the old value: out = (50 p + 50 new) / 100.
TEST_F(Geometry, MotionBlurAmountMixesWithTheOldValueAndAlphaModeWritesOnlyAlpha) {
    effects.motionBlurLength = 2, effects.motionBlurDirection = 90, effects.motionBlurAmount = 50;
    ASSERT_EQ(run(3121, {20, 20, 40, 30}), 0);
    const std::vector<uint8_t> after = bytes(image);
    const int32_t p = was(30, 25, 0), n = (500 * p + 50 * was(29, 25, 0)) / 550;
    EXPECT_EQ(at(after, kImageWidth, 30, 25, 0), (50 * p + 50 * n) / 100);
    EXPECT_EQ(at(after, kImageWidth, 30, 25, 3), 255);
}

// Explode toward the centre: the centre pixel has no samples and stays; a pixel on the centre's
// row takes samples toward it with weights L - k and counts itself twice.
TEST_F(Geometry, ExplodeLeavesTheCentreAndSamplesTowardIt) {
    effects.explodeLength = 3, effects.explodeAmount = 100;
    ASSERT_EQ(run(3123, {20, 20, 40, 40}), 0);
    const std::vector<uint8_t> after = bytes(image);
    const int32_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(at(after, kImageWidth, cx, cy, c), was(cx, cy, c));
    // x = cx + 5: k = 0, 1, 2 sample x, x - 1, x - 2 with weights 3, 2, 1; W0 = 3.
    const int32_t x = cx + 5;
    for (int c = 0; c < 3; ++c) {
        const int32_t sum = 3 * was(x, cy, c) + 2 * was(x - 1, cy, c) + 1 * was(x - 2, cy, c) + 3 * was(x, cy, c);
        EXPECT_EQ(at(after, kImageWidth, x, cy, c), sum / 9) << c;
    }
}

// Shine: only samples brighter than the threshold count; with no bright sample nothing changes.
TEST_F(Geometry, ShineSpreadsOnlyPixelsAboveTheThreshold) {
    effects.shineWidth = 2, effects.shineHeight = 0, effects.shineAmount = 100, effects.shineThreshold = 100;
    ASSERT_EQ(run(3114, {20, 20, 40, 40}), 0);
    EXPECT_EQ(bytes(image), original);  // no sum can exceed 768
    effects.shineThreshold = 0;
    ASSERT_EQ(run(3114, {20, 20, 40, 40}), 0);
    const std::vector<uint8_t> after = bytes(image);
    // Weights 0, 50, 100, 50, 0 along the row, the vertical ray the pixel alone with weight 0,
    // centre weight 2.
    const int32_t x = 30, y = 30;
    for (int c = 0; c < 3; ++c) {
        const int32_t sum = 50 * was(x - 1, y, c) + 100 * was(x, y, c) + 50 * was(x + 1, y, c) + 2 * was(x, y, c);
        EXPECT_EQ(at(after, kImageWidth, x, y, c), sum / 202) << c;
    }
}

// Spiral Blur: a pixel beyond the reach by the radius or more keeps its value; the centre's only
// sample is itself.
TEST_F(Geometry, SpiralBlurLeavesFarPixelsAndTheCentre) {
    effects.spiralBlurRadius = 3, effects.spiralBlurAmount = 100, effects.spiralBlurRotation = 120;
    ASSERT_EQ(run(3122, {20, 20, 40, 40}), 0);
    const std::vector<uint8_t> after = bytes(image);
    const int32_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(at(after, kImageWidth, cx, cy, c), was(cx, cy, c));
        EXPECT_EQ(at(after, kImageWidth, 17, 17, c), was(17, 17, c));  // r = 18, D = 14: r - D >= R
    }
    EXPECT_NE(bytes(image), original);
}

// Dome: the centre reads itself, and a corner of the box lies outside the ellipse.
TEST_F(Geometry, DomeKeepsTheCentreAndTheCornersAndMovesBetween) {
    effects.domeDistortion = 200;
    ASSERT_EQ(run(3131, {20, 20, 40, 40}), 0);
    const std::vector<uint8_t> after = bytes(image);
    const int32_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(at(after, kImageWidth, cx, cy, c), was(cx, cy, c));
        EXPECT_EQ(at(after, kImageWidth, 20, 20, c), was(20, 20, c));
    }
    // Half way out along the row: r = 0.5, f = 2, the source is cx + 2.5: half of each neighbour.
    const int32_t x = cx + 5;
    ASSERT_EQ(areas.areaRadiusX, 10);
    EXPECT_EQ(at(after, kImageWidth, x, cy, 0), (was(cx + 2, cy, 0) * 128 + was(cx + 3, cy, 0) * 128) / 256);
}

// Caricature moves pixels outside the ellipse too (its box's corners); the centre reads itself.
// Implode (a negative length) keeps the area rectangle as it was.
TEST_F(Geometry, CaricatureMovesTheCornersAndImplodeDoesNotWiden) {
    effects.caricatureDistortion = 300;
    ASSERT_EQ(run(3132, {20, 20, 40, 40}), 0);
    std::vector<uint8_t> after = bytes(image);
    const int32_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    EXPECT_EQ(at(after, kImageWidth, cx, cy, 0), was(cx, cy, 0));
    // (21, 21): r = 1.27, f = 1.22: the source, about (18.8, 18.8), reads the snapshot's corner.
    EXPECT_NE(at(after, kImageWidth, 21, 21, 0), was(21, 21, 0));
    undo_latest(image);

    effects.explodeLength = -4, effects.explodeAmount = 100;
    ASSERT_EQ(run(3123, {20, 20, 40, 40}), 0);
    EXPECT_EQ(areas.areaRect, (AreaRect{20, 20, 40, 40}));
    after = bytes(image);
    EXPECT_EQ(at(after, kImageWidth, 19, 30, 0), was(19, 30, 0));
    EXPECT_NE(after, original);
}

// Radial Wave with no distortion shades the ring only (radii 0 to 6 half waves of 1/4): the source
// is the pixel itself, and beyond the ring nothing changes.
TEST_F(Geometry, RadialWaveWithoutDistortionOnlyShadesTheRing) {
    effects.radialWaveDistortion = 0, effects.radialWaveShading = 50;
    effects.radialWaveFrequency = 4, effects.radialWaveHalfWaves = 6, effects.radialWaveRadius = 0;
    ASSERT_EQ(run(3133, {20, 20, 40, 40}), 0);
    const std::vector<uint8_t> after = bytes(image);
    const int32_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    for (int32_t x = cx; x <= cx + 10; ++x) {
        const double r = double(x - cx) / 10, psi = r / 0.25 * 6.283185306;
        const int32_t k = int32_t(50 * std::sin(psi)) + 100;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(at(after, kImageWidth, x, cy, c), r > 0.75 ? was(x, cy, c) : std::min(255, was(x, cy, c) * k / 100))
                << x;
        EXPECT_EQ(at(after, kImageWidth, x, cy, 3), 255);
    }
}

// Each rotated pixel within 2 of the pixel the exact turn brings there: the single-precision sine
// of a half or quarter turn is not exactly 0, so a sample may lean on its neighbour by 1/256.
TEST_F(Geometry, RotateInPlaceByZeroNinetyAndOneEighty) {
    effects.rotateInPlace = 1;
    effects.rotateAngle = 0;
    ASSERT_EQ(run(3135, {30, 30, 50, 50}), 0);
    EXPECT_EQ(bytes(image), original);
    for (int32_t angle : {90, 180, -90}) {
        undo_latest(image);
        ASSERT_EQ(bytes(image), original);
        effects.rotateAngle = angle;
        ASSERT_EQ(run(3135, {30, 30, 50, 50}), 0) << angle;
        const std::vector<uint8_t> after = bytes(image);
        const int32_t cx = 40, cy = 40;
        for (int32_t y = 32; y <= 48; ++y)
            for (int32_t x = 32; x <= 48; ++x) {
                // Clockwise on the screen: the source of (dx, dy) is (dy, -dx) for 90.
                const int32_t dx = x - cx, dy = y - cy;
                const int32_t sx = angle == 180 ? cx - dx : angle == 90 ? cx + dy : cx - dy;
                const int32_t sy = angle == 180 ? cy - dy : angle == 90 ? cy - dx : cy + dx;
                for (int c = 0; c < 3; ++c)
                    ASSERT_LE(std::abs(at(after, kImageWidth, x, y, c) - was(sx, sy, c)), 2)
                        << angle << " at " << x << "," << y << " channel " << c;
            }
        // Outside the box nothing moved.
        EXPECT_EQ(at(after, kImageWidth, 10, 10, 0), was(10, 10, 0));
    }
}

// Into a new image: a box twice as wide as tall turned by 90 stands upright in a picture that covers
// both the box and its turn, the turned mask as alpha; named with the next number, the target
// keeps no undo step.
TEST_F(Geometry, RotateIntoANewImageHoldsTheTurnedSelection) {
    effects.rotateInPlace = 0, effects.rotateAngle = 90;
    const int16_t counter = core.newImageCounter;
    ASSERT_EQ(run(3135, {20, 40, 59, 59}), 0);
    Image* out = made();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->name, "NEW_" + std::to_string(counter + 1));
    EXPECT_EQ(out->hasAlpha, 1);
    EXPECT_EQ(out->modified, 1);
    EXPECT_EQ(rotateWork.boxRight - rotateWork.boxLeft + 1, out->width);
    EXPECT_GE(out->height, 40);
    EXPECT_GE(out->width, 40);
    EXPECT_EQ(bytes(image), original);
    EXPECT_TRUE(!core.undo || !core.undo[0] || core.undo[0]->parent != image);
    const std::vector<uint8_t> o = bytes(out);
    const int32_t midX = out->width / 2, midY = out->height / 2;
    EXPECT_EQ(at(o, out->width, midX, midY, 3), 255);
    EXPECT_EQ(at(o, out->width, midX, 2, 3), 255);  // the turned box's top
    EXPECT_EQ(at(o, out->width, 1, midY, 3), 0);    // where the box lay before its turn
    EXPECT_EQ(at(o, out->width, 1, midY, 0), 0);
}

// At 200 dpi across and 100 down a quarter turn keeps shapes on paper: a square of pixels
// becomes four times as wide as tall (40 x 10 from 20 x 20).
TEST_F(Geometry, RotateTurnsInPhysicalUnitsWhenTheResolutionsDiffer) {
    set_image_resolution(image, 200, 1, 100, 1);
    effects.rotateInPlace = 0, effects.rotateAngle = 90;
    ASSERT_EQ(run(3135, {40, 40, 59, 59}), 0);
    EXPECT_FLOAT_EQ(rotateWork.aspect, 0.5f);
    Image* out = made();
    ASSERT_NE(out, nullptr);
    EXPECT_GE(out->width, 38);  // corners 9 and 10 rows from the centre: 29 .. 67
    const std::vector<uint8_t> o = bytes(out);
    const int32_t cx = 49 - rotateWork.boxLeft, cy = 49 - rotateWork.boxTop;
    EXPECT_EQ(at(o, out->width, cx + 17, cy, 3), 255);  // the turned square reaches 20 to each side
    EXPECT_EQ(at(o, out->width, cx - 17, cy, 3), 255);
    EXPECT_EQ(at(o, out->width, cx, cy + 8, 3), 0);  // and only 5 up and down
    EXPECT_EQ(at(o, out->width, cx, cy - 8, 3), 0);
    EXPECT_EQ(out->xResNum, 200);
    EXPECT_EQ(out->yResNum, 100);
}

// Enlarge 200 % of a selection of the reference size: first and last columns fall on the
// selection's, between them the 8-bit fraction weighs the neighbours; alpha is the mask.
TEST_F(Geometry, EnlargeScalesByNewOverReferenceSize) {
    effects.resizeOldWidth = 10, effects.resizeOldHeight = 6;
    effects.enlargeNewWidth = 20, effects.enlargeNewHeight = 12;
    ASSERT_EQ(run(3163, {30, 40, 39, 45}), 0);
    Image* out = made();
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->width, 20);
    ASSERT_EQ(out->height, 12);
    EXPECT_EQ(out->parent, image);
    EXPECT_EQ(out->originX, 30);
    EXPECT_EQ(out->originY, 40);
    const std::vector<uint8_t> o = bytes(out);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(at(o, 20, 0, 0, c), was(30, 40, c));
        EXPECT_EQ(at(o, 20, 19, 11, c), was(39, 45, c));
    }
    // Column 1: 9 / 19 = 0.47368..., fraction 121.
    EXPECT_EQ(at(o, 20, 1, 0, 0), (135 * was(30, 40, 0) + 121 * was(31, 40, 0)) / 256);
    EXPECT_EQ(at(o, 20, 5, 5, 3), 255);
    EXPECT_EQ(bytes(image), original);
    EXPECT_TRUE(!core.undo || !core.undo[0] || core.undo[0]->parent != image);
}

// Reduce 50 %: column i of the output is column 2i of the selection, nothing averaged in; the
// output size follows the selection, the step the reference size.
TEST_F(Geometry, ReduceTakesEveryOtherPixelAndSizeFollowsTheSelection) {
    effects.resizeOldWidth = 40, effects.resizeOldHeight = 20;
    effects.reduceNewWidth = 20, effects.reduceNewHeight = 10;
    ASSERT_EQ(run(3164, {30, 40, 49, 49}), 0);  // 20 x 10: half the reference size
    Image* out = made();
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->width, 10);
    ASSERT_EQ(out->height, 5);
    const std::vector<uint8_t> o = bytes(out);
    for (int32_t j = 0; j < 5; ++j)
        for (int32_t i = 0; i < 10; ++i)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(at(o, 10, i, j, c), was(30 + 2 * i, 40 + 2 * j, c));
}

// A selection on the image's right and bottom edges repeats the last column and row.
TEST_F(Geometry, EnlargeAtTheImageEdgeRepeatsTheLastColumnAndRow) {
    effects.resizeOldWidth = 5, effects.resizeOldHeight = 5;
    effects.enlargeNewWidth = 15, effects.enlargeNewHeight = 15;
    ASSERT_EQ(run(3163, {kImageWidth - 5, kImageHeight - 5, kImageWidth - 1, kImageHeight - 1}), 0);
    Image* out = made();
    ASSERT_NE(out, nullptr);
    const std::vector<uint8_t> o = bytes(out);
    EXPECT_EQ(at(o, out->width, out->width - 1, out->height - 1, 0), was(kImageWidth - 1, kImageHeight - 1, 0));
}

// Sizes past the image limit, or a reference size of 0, give a message, no image and no crash.
TEST_F(Geometry, WildResizeSizesAreRefusedWithAMessage) {
    effects.resizeOldWidth = 1, effects.resizeOldHeight = 1;
    effects.enlargeNewWidth = 2000000000, effects.enlargeNewHeight = 2000000000;
    EXPECT_EQ(run(3163, {30, 40, 39, 45}), 1);
    EXPECT_EQ(made(), nullptr);
    EXPECT_FALSE(messages.empty());
    EXPECT_EQ(bytes(image), original);
    effects.resizeOldWidth = 0, effects.resizeOldHeight = 0;
    effects.reduceNewWidth = 5, effects.reduceNewHeight = 5;
    EXPECT_EQ(run(3164, {30, 40, 39, 45}), 0);
    ASSERT_NE(made(), nullptr);
    EXPECT_EQ(made()->width, 50);
}

// A scale that rounds the selection to less than one pixel either way makes no image and says
// that the result would be empty, not that memory ran out.
TEST_F(Geometry, ResizeToNothingSaysTheResultWouldBeEmpty) {
    struct Case {
        const char* what;
        int16_t op;
        int32_t oldW, oldH, newW, newH;
    };
    const Case cases[] = {
        {"Reduce to no columns", 3164, 40, 20, 1, 10},   // 10 * 1 / 40 = 0
        {"Reduce to no rows", 3164, 40, 20, 20, 1},      // 6 * 1 / 20 = 0
        {"Reduce to nothing at all", 3164, 400, 400, 1, 1},
        {"Enlarge to a size that rounds to nothing", 3163, 400, 6, 10, 12},
    };
    static std::vector<std::string> notes;
    messagePresenter.showNote = [](const std::string& note) { notes.push_back(note); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        notes.clear();
        effects.resizeOldWidth = c.oldW, effects.resizeOldHeight = c.oldH;
        effects.enlargeNewWidth = effects.reduceNewWidth = c.newW;
        effects.enlargeNewHeight = effects.reduceNewHeight = c.newH;
        EXPECT_EQ(run(c.op, {30, 40, 39, 45}), 1);
        EXPECT_EQ(made(), nullptr);
        EXPECT_TRUE(messages.empty()) << messages.front();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find("empty"), std::string::npos) << notes[0];
        EXPECT_EQ(bytes(image), original);
    }
    messagePresenter.showNote = nullptr;
}

// Clip copies colours with the mask as alpha; Clip Alpha gives the alpha as grey, or opaque
// white where the target has none. Both are the rectangle's size.
TEST_F(Geometry, ClipAndClipAlphaCopyTheRectangleWithTheMaskAsAlpha) {
    areas.TranLevel = 128;
    effects.clipAssignSource = 1;
    ASSERT_EQ(run(3161, {30, 40, 39, 45}), 0);
    Image* clip = made();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->width, 10);
    EXPECT_EQ(clip->height, 6);
    EXPECT_EQ(core.sourceImage, clip);
    std::vector<uint8_t> o = bytes(clip);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(at(o, 10, 3, 2, c), was(33, 42, c));
    const int32_t m = at(o, 10, 3, 2, 3);
    EXPECT_GT(m, 0);
    EXPECT_LT(m, 255);

    image->hasAlpha = 0;
    ASSERT_EQ(run(3166, {30, 40, 39, 45}), 0);
    Image* alpha = made();
    ASSERT_NE(alpha, clip);
    o = bytes(alpha);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(at(o, 10, 3, 2, c), 255);
    EXPECT_EQ(core.sourceImage, clip);  // Clip Alpha assigns only when told

    image->hasAlpha = 1;
    ASSERT_EQ(run(3166, {30, 40, 39, 45}), 0);
    o = bytes(made());
    EXPECT_EQ(at(o, 10, 3, 2, 0), 255);  // the fixture's alpha
    EXPECT_EQ(at(o, 10, 3, 2, 3), m);
}

// Rotate (both ways) and Enlarge share their rows among threads: the pixels are those of one
// thread.
TEST_F(Geometry, ThreadedEnginesGiveTheOneThreadPixels) {
    struct Case {
        int16_t op;
        int32_t inPlace;
    };
    effects.rotateAngle = 30;
    effects.resizeOldWidth = 50, effects.resizeOldHeight = 40;
    effects.enlargeNewWidth = 130, effects.enlargeNewHeight = 90;
    for (const Case c : {Case{3135, 1}, Case{3135, 0}, Case{3163, 0}}) {
        effects.rotateInPlace = c.inPlace;
        std::vector<uint8_t> results[2];
        for (int32_t threads : {1, 8}) {
            parallel_rows_set_threads(threads);
            ASSERT_EQ(run(c.op, {20, 20, 120, 100}), 0);
            Image* out = c.inPlace ? image : made();
            ASSERT_NE(out, nullptr);
            results[threads == 8] = bytes(out);
            if (c.inPlace) {
                undo_latest(image);
            } else {
                image_list_remove(out);
                free_image(out);
            }
        }
        parallel_rows_set_threads(0);
        EXPECT_EQ(results[0], results[1]) << c.op << " " << c.inPlace;
        EXPECT_NE(results[0], original);
    }
}

// CANCEL pressed part-way: Rotate in place leaves the target as it was (every worker has stopped
// before the driver puts the snapshot back); the new-image engines leave nothing in the list.
TEST_F(Geometry, CancelPartWayLeavesTheTargetAndListsNothing) {
    namespace hl = plat::headless;
    effects.rotateAngle = 30;
    effects.resizeOldWidth = 50, effects.resizeOldHeight = 40;
    effects.enlargeNewWidth = 130, effects.enlargeNewHeight = 90;
    struct Case {
        int16_t op;
        int32_t inPlace;
    };
    for (const Case c : {Case{3135, 1}, Case{3135, 0}, Case{3163, 0}}) {
        effects.rotateInPlace = c.inPlace;
        bool pressed = false;
        hl::on_idle([&pressed, n = 0]() mutable {
            if (++n != 3 || !core.progressWindow) return;
            const int16_t i = button_find(core.progressWindow, kProgressCancelId);
            if (i < 0) return;
            hl::click(core.progressWindow, {(core.bx1[i] + core.bx2[i]) / 2, (core.by1[i] + core.by2[i]) / 2});
            pressed = true;
        });
        const size_t images = core.theimgs.size();
        const int16_t answer = run(c.op, {20, 20, 150, 140});
        hl::on_idle({});
        if (!pressed) GTEST_SKIP() << "the progress window gave no chance to cancel";
        EXPECT_EQ(answer, 1) << c.op << " " << c.inPlace;
        EXPECT_EQ(core.theimgs.size(), images);
        EXPECT_EQ(bytes(image), original) << c.op << " " << c.inPlace;
    }
}

}  // namespace
