// Whole pictures of Rotate, Enlarge, Reduce, Spiral Blur and Motion Blur against the bytes their
// plain per-pixel forms gave, so a faster form that moves one pixel by one step fails here; then
// every threaded engine, and every path blur and warp called from several threads, against its
// one-thread picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "areas/area_tools.h"
#include "core/hooks.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/undo.h"
#include "display/image_list.h"
#include "effects/engine.h"
#include "effects/path_blurs.h"
#include "effects/point_rows.h"
#include "effects/state.h"
#include "effects/warps.h"
#include "operations/runner.h"
#include "platform/headless/test_api.h"
#include "tests/areas/area_view_fixture.h"

namespace {

// Runs whole operations through run_operation on the first view's image and judges the bytes they
// leave. Most of the work goes through picture, which runs one operation, copies its result and
// restores the image, so that cases can follow one another on the same pixels. The tests compare
// that copy with a stored hash, with a one-thread run, or with the same pixel worker called
// directly through parallel_point_rows. Settings travel through the global effects, areas and core
// state, so they must be in place before the run.
class GeometryPixels : public AreaView {
protected:
    void SetUp() override {
        // The base set-up goes first, as the view image read below comes from it; original is
        // copied before any operation can touch the pixels.
        AreaView::SetUp();
        hooks.runOperation = run_operation;
        image = display.viewimgs[0];
        original = bytes(image);
        messagePresenter.showMessage = [](const std::string&, const std::string& text, const std::string*) {
            // No case here expects a message, so one that is shown fails the test and its text
            // tells why.
            ADD_FAILURE() << "message: " << text;
        };
    }
    void TearDown() override {
        // The forced thread count is not part of the fixture object, so it is put back to 0 here
        // even when an assertion ended the test early.
        parallel_rows_set_threads(0);
        AreaView::TearDown();
    }

    // Each byte is xored in and the product wraps at 64 bits, so the order of bytes matters. The
    // start value, the multiplier and the feeding order are all part of every stored hash:
    // changing one invalidates the whole table.
    static uint64_t fnv(const std::vector<uint8_t>& b, int32_t width, int32_t height) {
        uint64_t h = 1469598103934665603ull;
        auto add = [&h](uint8_t v) { h = (h ^ v) * 1099511628211ull; };
        // The size goes in first, low bytes first and width and height in turn: 130 x 90 feeds
        // 130, 90 and six zeros. Equal bytes in a 20 x 10 and a 10 x 20 picture therefore hash
        // differently.
        for (int i = 0; i < 4; ++i) add(uint8_t(width >> (8 * i))), add(uint8_t(height >> (8 * i)));
        for (uint8_t v : b) add(v);
        return h;
    }

    // The box is in view coordinates, both ends included. The operation is passed through
    // core.currentOp, not as an argument, and the centre is set by hand to match the box: {20, 20,
    // 120, 100} gives (70, 60).
    int16_t run(int16_t op, AreaRect box) {
        core.currentOp = op;
        areas.AreaMode = kToolRectangle;
        areas.areaViewRect = box;
        areas.areaViewCenterX = (box.x1 + box.x2) / 2;
        areas.areaViewCenterY = (box.y1 + box.y2) / 2;
        return run_operation(view, 0);
    }
    // Relies on the fixture listing a single image and on new ones being added at the back; with
    // nothing added it answers null.
    Image* made() const { return core.theimgs.size() > 1 ? core.theimgs.back() : nullptr; }

    // Alpha that varies, so that a run on the alpha view has something to move.
    void alpha_pattern() {
        lock_image(image);
        for (int32_t y = 0; y < image->height; ++y)
            for (int32_t x = 0; x < image->width; ++x)
                image->pixels[(int64_t(image->rowTable[y]) + x) * 4 + 3] = uint8_t(x * 3 + y * 7);
        unlock_image(image);
    }
    // b holds tightly packed rows, while the image's rows are found through rowTable. Here x
    // counts bytes, so only the row start is multiplied by 4.
    void put_back(const std::vector<uint8_t>& b) {
        lock_image(image);
        for (int32_t y = 0; y < image->height; ++y)
            for (int32_t x = 0; x < image->width * 4; ++x)
                image->pixels[int64_t(image->rowTable[y]) * 4 + x] = b[size_t(y) * image->width * 4 + x];
        unlock_image(image);
    }

    // Runs op on box and answers the picture it left (the new image, or the target), then puts
    // things back as they were: the new image out of the list, the target from its undo step.
    std::vector<uint8_t> picture(int16_t op, AreaRect box, int32_t* width = nullptr, int32_t* height = nullptr) {
        // The count before the run is what tells the two kinds of result apart: a longer list
        // means a new image, the same length means that the target was changed in place.
        const size_t images = core.theimgs.size();
        const std::vector<uint8_t> before = bytes(image);
        EXPECT_EQ(run(op, box), 0) << op;
        std::vector<uint8_t> out;
        Image* result = core.theimgs.size() > images ? made() : image;
        if (width) *width = result->width;
        if (height) *height = result->height;
        // Copied before the result is freed or undone below.
        out = bytes(result);
        if (result != image) {
            // Taken off the list before it is freed, so that the list never holds a dead pointer.
            image_list_remove(result);
            free_image(result);
        } else {
            undo_latest(image);
        }
        // After an in-place run this checks that undo brings back every byte; after a new-image
        // run it checks that the target was never touched.
        EXPECT_EQ(bytes(image), before);
        return out;
    }

    // Belongs to the view fixture; picture frees only the images that a run added.
    Image* image = nullptr;
    std::vector<uint8_t> original;
};

// One row of the table. settings runs after the common defaults are set, so it may override them,
// and hash covers the picture's size as well as its bytes.
struct Exact {
    const char* what;
    int16_t op;
    AreaRect box;
    std::function<void()> settings;
    uint64_t hash;
};

// The hashes are of the pictures the plain forms made (every sample by its own sine and cosine,
// every weight sum divided, every clamp called); each case leans on another rule: the image
// edges, a soft mask, unequal resolutions, the alpha view, whole turns and exact axes.
TEST_F(GeometryPixels, TheEnginesKeepTheirPicturesToTheByte) {
    auto rotate = [](int32_t angle, int32_t inPlace) {
        // Captured by value, because the parameters are gone by the time the case calls the
        // closure; effects is global and is written at that later moment.
        return [=] { effects.rotateAngle = angle, effects.rotateInPlace = inPlace; };
    };
    // The scale is new over old, applied to the selection, so the new size is not simply the
    // picture's size. The two agree only when the selection has the old size, as with 10 x 6 to 20
    // x 12 on the box {30, 40, 39, 45}.
    auto enlarge = [](int32_t ow, int32_t oh, int32_t nw, int32_t nh) {
        return [=] {
            effects.resizeOldWidth = ow, effects.resizeOldHeight = oh;
            effects.enlargeNewWidth = nw, effects.enlargeNewHeight = nh;
        };
    };
    // Shares the old size with Enlarge but has its own new size. A 20 x 10 selection with 40 x 20
    // to 20 x 10 gives 10 x 5.
    auto reduce = [](int32_t ow, int32_t oh, int32_t nw, int32_t nh) {
        return [=] {
            effects.resizeOldWidth = ow, effects.resizeOldHeight = oh;
            effects.reduceNewWidth = nw, effects.reduceNewHeight = nh;
        };
    };
    auto spiral = [](int32_t radius, int32_t rotation, int32_t amount) {
        return [=] {
            effects.spiralBlurRadius = radius, effects.spiralBlurRotation = rotation;
            effects.spiralBlurAmount = amount;
        };
    };
    auto motion = [](int32_t length, int32_t direction, int32_t amount) {
        return [=] {
            effects.motionBlurLength = length, effects.motionBlurDirection = direction;
            effects.motionBlurAmount = amount;
        };
    };
    const AreaRect mid{20, 20, 120, 100}, corner{0, 0, 70, 50}, edge{140, 90, 200, 150};
    // A case that needs more than its engine's settings keeps the closure from above in its
    // capture, calls it and then changes the mask level, resolution or alpha view. An in-place
    // hash covers the whole image, so a stray write outside the box changes it too.
    const Exact cases[] = {
        {"rotate 30 in place", 3135, mid, rotate(30, 1), 0x9bd89deec048bffull},
        {"rotate -45 in place at the corner", 3135, corner, rotate(-45, 1), 0xf8c364a85f8a6539ull},
        {"rotate 137 in place at the far edge", 3135, edge, rotate(137, 1), 0x9eda86201153ceb6ull},
        {"rotate 90 in place", 3135, mid, rotate(90, 1), 0x3038b8b7a5ea9ddaull},
        {"rotate 1 in place", 3135, mid, rotate(1, 1), 0xfec636a98c33d280ull},
        {"rotate 200 into a new image", 3135, mid, rotate(200, 0), 0x72049dc596694da6ull},
        {"rotate -70 into a new image at the corner", 3135, corner, rotate(-70, 0), 0x2161bf6349761d98ull},
        {"rotate 33 into a new image at the far edge", 3135, edge, rotate(33, 0), 0x5377613cac94fa66ull},
        {"rotate 30 in place, soft mask", 3135, mid, [r = rotate(30, 1)] { r(), areas.TranLevel = 100; },
         0xf14e9191be051afdull},
        {"rotate 25 into a new image, soft mask", 3135, corner, [r = rotate(25, 0)] { r(), areas.TranLevel = 7; },
         0x261df2267ea7bff8ull},
        {"rotate 40 in place, 200 by 100 dpi", 3135, mid,
         [r = rotate(40, 1), this] { r(), set_image_resolution(image, 200, 1, 100, 1); }, 0xfda459d9db579595ull},
        {"rotate -120 into a new image, 72 by 300 dpi", 3135, mid,
         [r = rotate(-120, 0), this] { r(), set_image_resolution(image, 72, 1, 300, 1); }, 0x76bcc2f3ceb1ba5ull},
        {"enlarge 50 x 40 to 130 x 90", 3163, mid, enlarge(50, 40, 130, 90), 0xfe319bcf2238da4dull},
        {"enlarge 10 x 6 to 20 x 12", 3163, {30, 40, 39, 45}, enlarge(10, 6, 20, 12), 0x534b6189fc2663feull},
        {"enlarge at the far edge", 3163, edge, enlarge(7, 7, 23, 19), 0xb585c70d208191f8ull},
        {"enlarge by a smaller new size", 3163, corner, enlarge(50, 30, 31, 17), 0x943be08758467cb9ull},
        {"enlarge, soft mask", 3163, corner, [e = enlarge(20, 20, 47, 33)] { e(), areas.TranLevel = 60; },
         0xcd43708671ebd159ull},
        {"reduce 40 x 20 to 20 x 10", 3164, mid, reduce(40, 20, 20, 10), 0x104b41c0cbdc32a9ull},
        {"reduce 100 x 100 to 37 x 29", 3164, mid, reduce(100, 100, 37, 29), 0xbb99ae2d316c60a3ull},
        {"reduce at the far edge", 3164, edge, reduce(9, 8, 5, 3), 0xe26f2b587ceae8dbull},
        {"reduce by a larger new size", 3164, corner, reduce(20, 20, 33, 27), 0x354a92b78bab8e4bull},
        {"spiral 20, -360, 100", 3122, mid, spiral(20, -360, 100), 0x69c9d77ca2a31b4eull},
        {"spiral 7, 120, 60", 3122, corner, spiral(7, 120, 60), 0x375b1fcbcf480165ull},
        {"spiral 30, 0, 100 (samples on exact axes)", 3122, mid, spiral(30, 0, 100), 0x4a8234fe0e2e0045ull},
        {"spiral 12, 90, -40", 3122, edge, spiral(12, 90, -40), 0x90fa1c8e5d619f74ull},
        {"spiral 9, 36000, 100 (many turns)", 3122, mid, spiral(9, 36000, 100), 0xd89c68345bcfb933ull},
        {"spiral 200, 45, 100 (past the picture)", 3122, mid, spiral(200, 45, 100), 0xfc8d55c47d743aedull},
        {"spiral -15, 45, 80", 3122, mid, spiral(-15, 45, 80), 0xa40b118815570ab4ull},
        {"spiral 16, -200, 100 in the alpha view", 3122, mid,
         [s = spiral(16, -200, 100), this] { s(), alpha_pattern(), core.modAlpha = 1; }, 0xa5559216d409f27aull},
        {"motion 50 to the right", 3121, mid, motion(50, 90, 100), 0x94d0443bc2bd424full},
        {"motion 17 at 33 degrees, amount 70", 3121, corner, motion(17, 33, 70), 0x359ae6a5e7787f5aull},
        {"motion 20 at 200 degrees, amount -40", 3121, edge, motion(20, 200, -40), 0x9b37cbf237ffe158ull},
        {"motion 9 at 300 degrees in the alpha view", 3121, mid,
         [m = motion(9, 300, 100), this] { m(), alpha_pattern(), core.modAlpha = 1; }, 0x2d16ed3220f8cf31ull},
    };
    for (const Exact& c : cases) {
        SCOPED_TRACE(c.what);
        // These four are set again on each turn, since the case before may have left a soft mask,
        // the alpha view or unequal resolutions behind. They must come before settings, which
        // would otherwise be overwritten.
        areas.TranLevel = 255;
        core.modAlpha = 2;
        image->hasAlpha = 0;
        set_image_resolution(image, 200, 1, 200, 1);
        c.settings();
        int32_t w = 0, h = 0;
        const std::vector<uint8_t> out = picture(c.op, c.box, &w, &h);
        const uint64_t hash = fnv(out, w, h);
        // Prints the hash in the table's own form. Hex output drops leading zeros, so a stored
        // value may have 15 digits, as the 72 by 300 dpi case has.
        EXPECT_EQ(hash, c.hash) << std::hex << "0x" << hash << "ull";
        // alpha_pattern writes straight into the pixels without an undo step, so the undo in
        // picture brings back the patterned image, not the original one.
        put_back(original);
    }
}

// hardware_concurrency may answer 0 when the count is unknown, hence the floor of 1. On a machine
// with one or two cores this repeats a count already tested.
const int32_t kAllCores = int32_t(std::max(1u, std::thread::hardware_concurrency()));

// Rotate both ways, Enlarge and Reduce share their rows among the threads parallel_rows is told
// to use: one, two and every core give the same picture.
TEST_F(GeometryPixels, ThreadedEnginesGiveOnePictureForAnyThreadCount) {
    struct Case {
        const char* what;
        int16_t op;
        std::function<void()> settings;
    };
    const Case cases[] = {
        {"rotate in place", 3135, [] { effects.rotateAngle = 30, effects.rotateInPlace = 1; }},
        {"rotate into a new image", 3135, [] { effects.rotateAngle = -65, effects.rotateInPlace = 0; }},
        {"enlarge", 3163,
         [] {
             effects.resizeOldWidth = 50, effects.resizeOldHeight = 40;
             effects.enlargeNewWidth = 130, effects.enlargeNewHeight = 90;
         }},
        {"reduce", 3164,
         [] {
             effects.resizeOldWidth = 50, effects.resizeOldHeight = 40;
             effects.reduceNewWidth = 31, effects.reduceNewHeight = 27;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.settings();
        parallel_rows_set_threads(1);
        const std::vector<uint8_t> one = picture(c.op, {10, 10, 180, 140});
        // Without this, an engine that did nothing would pass, as its pictures agree for any
        // thread count.
        EXPECT_NE(one, original);
        for (int32_t threads : {2, kAllCores}) {
            parallel_rows_set_threads(threads);
            // picture restores the image after each run, so each thread count starts from the same
            // pixels as the one-thread run.
            EXPECT_EQ(picture(c.op, {10, 10, 180, 140}), one) << threads << " threads";
        }
    }
}

// The path blurs and warps read only the snapshot and the mask and write only their own pixel,
// so their point drivers may hand rows to several threads: the rows of the run's rectangle,
// shared by parallel_point_rows among one, two and every core, give the driver's picture.
TEST_F(GeometryPixels, PathBlursAndWarpsGiveTheDriversPictureFromAnyThreadCount) {
    struct Case {
        const char* what;
        int16_t op;
        // Must be the pixel function that op's own driver calls, and everyPixel must match how
        // that driver calls it, or the two pictures differ for reasons that have nothing to do
        // with threads.
        PointWorker worker;
        bool everyPixel;  // the driver calls it for unselected pixels too
        std::function<void()> settings;
    };
    const Case cases[] = {
        {"shine", 3114, shine_pixel, true,
         [] {
             effects.shineWidth = 6, effects.shineHeight = 4, effects.shineAmount = 80, effects.shineThreshold = 20;
         }},
        {"motion blur", 3121, motion_blur_pixel, true,
         [] { effects.motionBlurLength = 23, effects.motionBlurDirection = 130, effects.motionBlurAmount = 90; }},
        {"spiral blur", 3122, spiral_blur_pixel, true,
         [] { effects.spiralBlurRadius = 25, effects.spiralBlurRotation = -360, effects.spiralBlurAmount = 100; }},
        {"explode", 3123, explode_pixel, true, [] { effects.explodeLength = 12, effects.explodeAmount = 70; }},
        {"dome", 3131, dome_pixel, false, [] { effects.domeDistortion = 150; }},
        {"caricature", 3132, caricature_pixel, false, [] { effects.caricatureDistortion = 200; }},
        {"radial wave", 3133, radial_wave_pixel, false,
         [] {
             effects.radialWaveDistortion = 40, effects.radialWaveShading = 30, effects.radialWaveFrequency = 3;
             effects.radialWaveHalfWaves = 5, effects.radialWaveRadius = 100;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.settings();
        // A level below 255 gives partial mask weights, so the workers' mixing by the mask is
        // compared too, not just selected against unselected.
        areas.TranLevel = 180;
        const std::vector<uint8_t> driven = picture(c.op, {30, 25, 170, 125});
        // Stops here if the driver changed nothing, since the comparisons below would then prove
        // nothing.
        ASSERT_NE(driven, original);
        // The run's set-up, rectangle and mask are still those of the run above.
        for (int32_t threads : {1, 2, kAllCores}) {
            ASSERT_EQ(lock_image(image), 0);
            // picture ended with an undo; what it left to redo is dropped before a new step is
            // saved.
            undo_drop_redo(image);
            // Taken from the run and not from the box above, because a set-up may widen it: a
            // motion blur of length 2 to the right moves x2 from 40 to 42.
            const AreaRect r = areas.areaRect;
            // Saves the pixels that the workers read as their snapshot, so it must come before the
            // first write; undo_latest below also needs this step.
            ASSERT_EQ(undo_save(r.x1, r.y1, r.x2, r.y2, image), 0);
            // The pointer is good only while the handle is locked, so it is cleared again right
            // after the unlock.
            areas.maskPixels = static_cast<uint8_t*>(vmem_lock(areas.maskHandle));
            ASSERT_NE(areas.maskPixels, nullptr);
            // The thread count is passed directly here, so parallel_rows_set_threads plays no
            // part. The callback answers 0 each time and so never asks the rows to stop.
            EXPECT_EQ(parallel_point_rows(image->pixels, image->rowTable, areas.maskPixels, r.x1, r.y1, r.x2, r.y2,
                                          c.worker, c.everyPixel, [](int32_t) -> int16_t { return 0; }, threads),
                      0);
            vmem_unlock(areas.maskHandle);
            areas.maskPixels = nullptr;
            // Compares the whole image, so a worker writing outside the rectangle is caught as
            // well.
            EXPECT_EQ(bytes(image), driven) << threads << " threads";
            // Unlocked only now, because the workers read the snapshot until the call above
            // returned.
            unlock_image(core.newestUndoEntry);
            undo_latest(image);
            unlock_image(image);
            // Fatal, because the next thread count would otherwise start from changed pixels and
            // fail misleadingly.
            ASSERT_EQ(bytes(image), original);
        }
    }
}

}  // namespace
