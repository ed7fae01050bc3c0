// Whole runs through a view: Annular chosen from the menu and run by dragging a box lights the
// box's ellipse and nothing else, as one undo step; Color Sample run the same way reads the box
// and changes no pixel and makes no undo step.
#include <gtest/gtest.h>

#include <vector>

#include "areas/area_tools.h"
#include "core/hooks.h"
#include "core/state.h"
#include "core/undo.h"
#include "effects/state.h"
#include "operations/runner.h"
#include "platform/headless/test_api.h"
#include "resources/command_ids.h"
#include "tests/areas/area_view_fixture.h"

namespace hl = plat::headless;

namespace {

// Starts from the AreaView fixture, hooks in the operation runner and keeps the pixels from before
// the run in original. choose_and_drag then performs a whole run and bytes() reads its result, so
// a test compares two plain copies.
class LightingRun : public AreaView {
protected:
    void SetUp() override {
        AreaView::SetUp();
        hooks.runOperation = run_operation;
        image = display.viewimgs[0];
        original = bytes();
    }
    std::vector<uint8_t> bytes() const {
        // An image that already has its pixels is left locked, so the helper hands back the state
        // it found.
        const bool locked = image->pixels != nullptr;
        if (!locked) lock_image(image);
        // Takes the rows as packed, width * 4 bytes each, which is the layout at() counts on. The
        // copy must be complete before the unlock below.
        std::vector<uint8_t> out(image->pixels, image->pixels + size_t(image->width) * image->height * 4);
        if (!locked) unlock_image(image);
        return out;
    }
    static size_t at(int32_t x, int32_t y) { return (size_t(y) * kImageWidth + size_t(x)) * 4; }
    void choose_and_drag(uint32_t op) {
        plat::send_message(core.mainWindow, plat::WM_COMMAND, op, 0);
        hl::run_until_idle();
        ASSERT_EQ(core.currentOp, int16_t(op));
        areas.AreaMode = kToolRectangle;
        hl::drag(view, {25, 25}, {40, 30});  // the box 10..40 x 20..30 grows from its centre
        hl::run_until_idle();
    }
    Image* image = nullptr;
    std::vector<uint8_t> original;
};

TEST_F(LightingRun, AnnularFromTheMenuLightsTheBoxsEllipseAsOneUndoStep) {
    choose_and_drag(cmd::kOpAnnular);
    const std::vector<uint8_t> after = bytes();
    for (int32_t y = 0; y < kImageHeight; ++y)
        for (int32_t x = 0; x < kImageWidth; ++x) {
            // Both ends count: the box is 31 x 11 pixels, with half extents 15 and 5 around (25,
            // 25).
            const bool box = x >= 10 && x <= 40 && y >= 20 && y <= 30;
            if (!box)
                for (int c = 0; c < 4; ++c) ASSERT_EQ(after[at(x, y) + size_t(c)], original[at(x, y) + size_t(c)]) << x << "," << y;
        }
    // (10, 20) is -15 / 15 and -5 / 5 from the centre, so r is about 1.41.
    EXPECT_EQ(after[at(10, 20)], original[at(10, 20)]) << "a corner lies outside the ellipse";
    EXPECT_EQ(after[at(25, 25) + 2], original[at(25, 25) + 2]) << "the default profile is dark at the centre";
    // 7 / 15 puts this pixel at r 0.47 on the horizontal axis.
    EXPECT_NE(after[at(32, 25) + 2], original[at(32, 25) + 2]) << "half way out it is bright";
    ASSERT_NE(core.undo[0], nullptr);
    EXPECT_EQ(undo_latest(image), 0);
    // Undo must bring back each byte, alpha included.
    EXPECT_EQ(bytes(), original);
}

TEST_F(LightingRun, ColorSampleReadsTheBoxAndChangesNothing) {
    effects.sampleMakeKey = 0;
    choose_and_drag(3177);
    EXPECT_EQ(bytes(), original);
    EXPECT_TRUE(core.undo == nullptr || core.undo[0] == nullptr) << "no undo step";
    // The expected sample is the truncated mean over the whole box, corners included, with n = 31
    // * 11 = 341. It can be summed from original because the check above has shown the pixels
    // unchanged.
    int64_t sum[3] = {0, 0, 0}, n = 0;
    for (int32_t y = 20; y <= 30; ++y)
        for (int32_t x = 10; x <= 40; ++x, ++n)
            for (int c = 0; c < 3; ++c) sum[c] += original[at(x, y) + size_t(c)];
    EXPECT_EQ(core.sampleColor, (std::array<int32_t, 3>{int32_t(sum[0] / n), int32_t(sum[1] / n), int32_t(sum[2] / n)}));
}

}  // namespace
