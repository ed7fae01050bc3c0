// Transparency shaping and combining on small masks against values worked out by hand: the flat
// level, the row and column ramps, the radial fade, soft edges, alpha weighting, the three
// combine modes with a previous mask of the same or another size, inversion, and a previous mask
// that cannot be kept. Then the dialog as a person uses it.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "areas/area_tools.h"
#include "areas/mask.h"
#include "areas/state.h"
#include "areas/transparency.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "resources/command_ids.h"
#include "resources/dialogs_mask.h"
#include "tests/app/app_fixture.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Sets up small masks directly in areas, calls the shaping or combining function, and compares the
// resulting bytes with values worked out by hand. Shaping works in place on the current mask, so a
// test that shapes again with other settings first makes a fresh mask. The rectangle is the tool
// at the start, which selects the row and column ramps; the ellipse test switches to the radial
// profile.
class Shaping : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        areas.AreaMode = kToolRectangle;
    }
    void TearDown() override {
        // The loop variable is a reference, so each stored pointer is replaced by what free_image
        // returns. This happens before the base class takes the application down.
        for (Image*& image : images_) image = free_image(image);
        AppFixture::TearDown();
    }

    // The image is handed out unlocked and belongs to images_, so tests never free it. A test that
    // touches the pixels must lock it first, as the alpha test does.
    Image* image(int32_t w, int32_t h) {
        images_.push_back(alloc_image(w, h, "itst"));
        unlock_image(images_.back());
        return images_.back();
    }

    // A locked mask of w x h holding the bytes given, rows top first.
    static void set_mask(int32_t w, int32_t h, const std::vector<uint8_t>& bytes) {
        // The old block is unlocked before it is freed, and both steps are skipped when there is
        // no mask yet. The new block stays locked, because bytes() and at() read through
        // maskPixels. The vector must hold exactly w x h bytes: its own size decides how much is
        // copied.
        if (areas.maskPixels) vmem_unlock(areas.maskHandle);
        if (areas.maskHandle) vmem_free(areas.maskHandle);
        areas.maskHandle = vmem_alloc(int64_t(w) * h, "Mask");
        areas.maskWidth = w, areas.maskHeight = h;
        areas.maskPixels = static_cast<uint8_t*>(vmem_lock(areas.maskHandle));
        std::memcpy(areas.maskPixels, bytes.data(), bytes.size());
    }
    // A w x h mask with the rectangle set to 255 and areaRect on it.
    static void rect_mask(int32_t w, int32_t h, AreaRect r) {
        std::vector<uint8_t> bytes(size_t(w) * size_t(h), 0);
        // All four edges of an AreaRect belong to the selection, hence <= here: {0, 0, 299, 4}
        // covers 300 x 5 pixels and has an extent of 299.
        for (int32_t y = r.y1; y <= r.y2; ++y)
            for (int32_t x = r.x1; x <= r.x2; ++x) bytes[size_t(y) * size_t(w) + size_t(x)] = 255;
        set_mask(w, h, bytes);
        areas.areaRect = r;
        areas.areaCenterX = (r.x1 + r.x2) / 2, areas.areaCenterY = (r.y1 + r.y2) / 2;
    }
    static std::vector<uint8_t> bytes() {
        return {areas.maskPixels, areas.maskPixels + int64_t(areas.maskWidth) * areas.maskHeight};
    }
    // No range check: x and y must lie inside the current mask.
    static uint8_t at(int32_t x, int32_t y) { return areas.maskPixels[int64_t(y) * areas.maskWidth + x]; }
    // Level runs from 0 to 255, edge and grow from 0 to 100. An edge of 1 is the soft edge, which
    // halves the border instead of making a ramp.
    static void settings(int32_t level, int32_t edge, int32_t grow) {
        areas.TranLevel = level, areas.TranEdge = edge, areas.TranGrow = grow;
    }

    std::vector<Image*> images_;
};

TEST_F(Shaping, FlatLevelAndGrowOnARectangle) {
    // The width matters: at Grow 99 the loss is extent / 200 in whole pixels, so an extent below
    // 200 would lose nothing and the second half would show no change.
    Image* im = image(300, 5);
    rect_mask(300, 5, {0, 0, 299, 4});
    settings(128, 0, 100);
    ASSERT_EQ(mask_shape_transparency(im), 0);
    for (uint8_t b : bytes()) ASSERT_EQ(b, 128);

    // Grow 99: a row's extent of 299 loses 299 / 200 = 1 pixel each side; the plateau is 128 x 128 / 255.
    rect_mask(300, 5, {0, 0, 299, 4});
    settings(128, 0, 99);
    ASSERT_EQ(mask_shape_transparency(im), 0);
    EXPECT_EQ(at(0, 2), 0);
    EXPECT_EQ(at(299, 2), 0);
    // 128 x 128 / 255 is 64 after truncation, since the level enters through both the row and the
    // column. The plain flat case above stays at 128.
    EXPECT_EQ(at(1, 2), 64);
    EXPECT_EQ(at(150, 0), 64) << "columns only 5 high lose nothing";
}

TEST_F(Shaping, EdgeFadeRampsEveryRowAndColumn) {
    Image* im = image(11, 11);
    rect_mask(11, 11, {0, 0, 10, 10});
    settings(255, 100, 100);
    ASSERT_EQ(mask_shape_transparency(im), 0);
    // Extent 10: e = 5, so the ramps are (x - 0) x 255 / 5 rising and (10 - x) x 255 / 5 falling;
    // each byte is the product of its row's and its column's ramp / 255.
    auto ramp = [](int32_t p) { return p < 5 ? p * 255 / 5 : p > 5 ? (10 - p) * 255 / 5 : 255; };
    // For example, at (2, 3) the ramps are 102 and 153, and 102 x 153 / 255 gives 61. Only the
    // centre (5, 5) keeps 255, and the outermost rows and columns are 0.
    for (int32_t y = 0; y < 11; ++y)
        for (int32_t x = 0; x < 11; ++x) ASSERT_EQ(at(x, y), ramp(x) * ramp(y) / 255) << x << ", " << y;
}

TEST_F(Shaping, TheEllipseFadesRadially) {
    Image* im = image(21, 21);
    rect_mask(21, 21, {0, 0, 20, 20});  // the mask's bytes; the profile is the ellipse's
    areas.AreaMode = kToolEllipse;
    settings(200, 100, 100);
    ASSERT_EQ(mask_shape_transparency(im), 0);
    // Centre 10, radius 10: d = 1000 x distance / 10; G = 1000, E = 0; weight (G - d) x 200 / 1000.
    EXPECT_EQ(at(10, 10), 200);
    EXPECT_EQ(at(15, 10), 100);
    EXPECT_EQ(at(20, 10), 0);
    // 3 across and 4 down is a distance of exactly 5, so d is 500 and the weight is 100, the same
    // as at (15, 10). This shows that the distance is Euclidean and free of rounding here.
    EXPECT_EQ(at(13, 14), (1000 - 500) * 200 / 1000);
    EXPECT_EQ(at(0, 0), 0) << "outside the rim";

    // Grow 0: only the centre keeps the level.
    rect_mask(21, 21, {0, 0, 20, 20});
    settings(90, 0, 0);
    ASSERT_EQ(mask_shape_transparency(im), 0);
    int32_t kept = 0;
    for (uint8_t b : bytes()) kept += b != 0;
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(at(10, 10), 90);
}

TEST_F(Shaping, SoftEdgesHalveOnlyTheBorder) {
    Image* im = image(8, 6);
    rect_mask(8, 6, {2, 1, 5, 4});
    settings(255, 1, 100);
    ASSERT_EQ(mask_shape_transparency(im), 0);
    // A corner lies on two edges but is halved only once: 255 / 2 = 127, not 63.
    for (int32_t y = 1; y <= 4; ++y)
        for (int32_t x = 2; x <= 5; ++x)
            EXPECT_EQ(at(x, y), x == 2 || x == 5 || y == 1 || y == 4 ? 127 : 255) << x << ", " << y;
    // A one-pixel-wide selection is all border.
    rect_mask(8, 6, {3, 0, 3, 5});
    ASSERT_EQ(mask_shape_transparency(im), 0);
    for (int32_t y = 0; y < 6; ++y) EXPECT_EQ(at(3, y), 127);
}

TEST_F(Shaping, AlphaWeightsTheWholeMaskWhenAsked) {
    Image* im = image(4, 1);
    im->hasAlpha = 1;
    lock_image(im);
    const uint8_t alpha[4] = {0, 51, 255, 128};
    // A pixel takes 4 bytes with alpha last, and the image is one row high, so no row offset is
    // needed.
    for (int i = 0; i < 4; ++i) im->pixels[i * 4 + 3] = alpha[i];
    unlock_image(im);
    struct Case {
        int16_t op, tool, withAlpha;
        int32_t existing;
        bool weighted;
    };
    // Normally withAlpha decides, except that Redo is not weighted even with it set. For the
    // make-alpha operation withAlpha plays no part and makeAlphaWithExisting decides, as the last
    // two rows show by setting one without the other.
    const Case cases[] = {
        {0, kToolRectangle, 1, 0, true},
        {0, kToolRectangle, 0, 0, false},
        {0, kToolRedo, 1, 0, false},
        {int16_t(cmd::kOpMakeAlpha), kToolRectangle, 1, 0, false},
        {int16_t(cmd::kOpMakeAlpha), kToolRectangle, 0, 1, true},
    };
    for (const Case& c : cases) {
        core.currentOp = c.op, areas.AreaMode = c.tool, core.withAlpha = c.withAlpha;
        areas.makeAlphaWithExisting = c.existing;
        set_mask(4, 1, {200, 200, 200, 200});
        areas.areaRect = {0, 0, 3, 0};
        ASSERT_EQ(mask_shape_transparency(im), 0);
        const std::vector<uint8_t> want =
            c.weighted ? std::vector<uint8_t>{0, 40, 200, 100} : std::vector<uint8_t>{200, 200, 200, 200};
        EXPECT_EQ(bytes(), want) << "op " << c.op << " tool " << c.tool;
    }
}

TEST_F(Shaping, AMaskOfAnotherSizeIsRefittedAndAMissingOneStartsEmpty) {
    Image* im = image(6, 4);
    rect_mask(3, 2, {0, 0, 2, 1});  // a mask of a 3 x 2 image
    settings(100, 0, 100);
    // rect_mask left the rectangle in the old 3 x 2 size, so it is set again in the coordinates of
    // the 6 x 4 image.
    areas.areaRect = {0, 0, 5, 3};
    ASSERT_EQ(mask_shape_transparency(im), 0);
    EXPECT_EQ(areas.maskWidth, 6);
    EXPECT_EQ(areas.maskHeight, 4);
    for (uint8_t b : bytes()) EXPECT_EQ(b, 100);

    // With no mask at all the call must make one of the image's size. It starts at 0, so the level
    // of 100 has nothing to scale.
    mask_free_all();
    ASSERT_EQ(mask_shape_transparency(im), 0);
    for (uint8_t b : bytes()) EXPECT_EQ(b, 0);
}

TEST_F(Shaping, CombineModesWithThePreviousMask) {
    Image* im = image(4, 1);
    struct Case {
        int16_t mode;
        std::vector<uint8_t> want;
    };
    // previous {0, 100, 200, 255}, new {255, 50, 200, 0}
    const Case cases[] = {{0, {255, 50, 200, 0}},
                          {1, {255, 50, 0, 255}},
                          {2, {0, 19, 156, 0}},
                          {3, {255, 100, 200, 255}}};
    for (const Case& c : cases) {
        // Mode 0 ignores the previous mask, so what the case before left in oldm cannot reach this
        // one.
        areas.maskCombineMode = 0;
        set_mask(4, 1, {0, 100, 200, 255});
        ASSERT_EQ(mask_combine_previous(im), 0);  // becomes the previous mask
        areas.maskCombineMode = c.mode;
        set_mask(4, 1, {255, 50, 200, 0});
        ASSERT_EQ(mask_combine_previous(im), 0);
        EXPECT_EQ(bytes(), c.want) << "mode " << c.mode;
        EXPECT_EQ(std::vector<uint8_t>(areas.oldm, areas.oldm + 4), c.want) << "kept as the previous mask";
    }
}

TEST_F(Shaping, APreviousMaskOfAnotherSizeIsResampled) {
    Image* small = image(2, 1);
    set_mask(2, 1, {255, 100});
    ASSERT_EQ(mask_combine_previous(small), 0);
    Image* wide = image(4, 2);
    // Set only now, so that the first call stored its mask without combining it with anything.
    areas.maskCombineMode = 2;
    set_mask(4, 2, {255, 255, 255, 255, 51, 51, 51, 51});
    ASSERT_EQ(mask_combine_previous(wide), 0);
    // The 2 x 1 mask becomes 255, 255, 100, 100 in both rows. The product with the new mask leaves
    // the upper row as it is and turns the lower into 51 and 51 x 100 / 255 = 20.
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{255, 255, 100, 100, 51, 51, 20, 20}));
    EXPECT_EQ(areas.oldmWidth, 4);
}

TEST_F(Shaping, InversionKeepsTheSelectionItselfAsThePreviousMask) {
    Image* im = image(3, 1);
    areas.maskInvert = 1;
    set_mask(3, 1, {255, 0, 10});
    ASSERT_EQ(mask_combine_previous(im), 0);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{0, 255, 245}));
    // The copy is taken before the inversion. Were the inverted bytes kept, the next combination
    // would work on the opposite of what was selected.
    EXPECT_EQ(std::vector<uint8_t>(areas.oldm, areas.oldm + 3), (std::vector<uint8_t>{255, 0, 10}));
}

TEST_F(Shaping, APreviousMaskThatCannotBeKeptIsReportedAndTheInversionStillDone) {
    Image* im = image(3, 1);
    areas.maskInvert = 1;
    set_mask(3, 1, {255, 0, 10});
    // Every further allocation fails: the table of blocks cannot grow.
    const int32_t capacity = memCapacity;
    const int64_t inUse = memPlacesInUse;
    // More places are claimed in use than the table can hold. The image and the mask had to be
    // made before this, since they need allocations too.
    memCapacity = INT32_MAX - 1, memPlacesInUse = INT32_MAX;
    hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); });
    const int16_t answer = mask_combine_previous(im);
    // Both counts are restored before the first check, because the clean-up after the test works
    // with the same memory table.
    memCapacity = capacity, memPlacesInUse = inUse;
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(core.messageHeading, "Message 061");
    EXPECT_EQ(areas.oldm, nullptr);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{0, 255, 245}));
}

// ---- The dialog ---------------------------------------------------------------------------------

class TransparencyDialog : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
    }
    // Runs the dialog with the person's actions, then presses OK.
    void run(const std::function<void(Hwnd)>& actions) {
        hl::respond_to_dialog("TranDlg", [&](Hwnd d) {
            actions(d);
            hl::press(d, IDOK);
        });
        EXPECT_EQ(dialog_box("TranDlg", core.mainWindow, TRANPROC), 1);
    }
};

TEST_F(TransparencyDialog, OpensWithTheSettingsAndTakesPresetsScrollsAndTypedNumbers) {
    areas.TranLevel = 200;
    run([](Hwnd d) {
        EXPECT_EQ(get_dlg_item_int(d, transparency_ids::kLevelEdit), 200);
        EXPECT_EQ(get_dlg_item_int(d, transparency_ids::kEdgeFadeEdit), 0);
        EXPECT_EQ(get_dlg_item_int(d, transparency_ids::kGrowEdit), 100);
        EXPECT_EQ(send_dlg_item_message(d, transparency_ids::kLevelBar, SBM_GETPOS), 200);
        hl::press(d, transparency_ids::kConicalFade);  // Conical Fade
        EXPECT_EQ(areas.TranEdge, 100);
        EXPECT_EQ(get_dlg_item_int(d, transparency_ids::kEdgeFadeEdit), 100);
        hl::press(d, transparency_ids::kSoftEdges);  // Soft Edges
        EXPECT_EQ(areas.TranEdge, 1);
        hl::scroll(d, transparency_ids::kGrowBar, SB_PAGELEFT);
        EXPECT_EQ(areas.TranGrow, 90);
        hl::scroll(d, transparency_ids::kGrowBar, SB_PAGERIGHT);
        // From 90 the first page reaches 100, and the second would give 110, so it is the one that
        // tests the limit.
        hl::scroll(d, transparency_ids::kGrowBar, SB_PAGERIGHT);
        EXPECT_EQ(areas.TranGrow, 100) << "held to the range";
        EXPECT_EQ(send_dlg_item_message(d, transparency_ids::kGrowBar, SBM_GETPOS), 100);
        hl::scroll(d, transparency_ids::kLevelBar, SB_LINERIGHT);
        EXPECT_EQ(areas.TranLevel, 201);
        EXPECT_EQ(get_dlg_item_int(d, transparency_ids::kLevelEdit), 201);
        hl::scroll(d, transparency_ids::kEdgeFadeBar, SB_THUMBTRACK, 40);
        EXPECT_EQ(areas.TranEdge, 40);
        hl::type_into(d, transparency_ids::kLevelEdit, "999");  // taken when the focus leaves, held to 255
        hl::type_into(d, transparency_ids::kGrowEdit, "33");
        // The focus has to leave the Grow edit before its 33 is taken. Flat then puts only the
        // edge, at 40 from the thumb, back to 0 and leaves the typed level and grow alone.
        hl::focus(d, transparency_ids::kFlat);
        hl::press(d, transparency_ids::kFlat);  // Flat
    });
    EXPECT_EQ(areas.TranLevel, 255);
    EXPECT_EQ(areas.TranGrow, 33);
    EXPECT_EQ(areas.TranEdge, 0);
}

TEST_F(TransparencyDialog, TrendButtonsAskForTheSettingsTrend) {
    // The hook's lambda captures nothing, so it can only record into statics. They outlive the
    // test body and are cleared first in case the test is repeated.
    static std::vector<std::string> asked;
    static std::vector<int32_t*> settingsAsked;
    asked.clear(), settingsAsked.clear();
    hooks.openTrendWindow = [](int32_t* setting, const char* name, int32_t, int32_t maximum, int16_t) -> int16_t {
        asked.push_back(std::string(name) + " " + std::to_string(maximum));
        settingsAsked.push_back(setting);
        return 0;
    };
    run([](Hwnd d) {
        hl::press(d, transparency_ids::kLevelTrend);
        hl::press(d, transparency_ids::kEdgeFadeTrend);
        hl::press(d, transparency_ids::kGrowTrend);
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"Transparency: Level 255", "Transparency: Edge Fade 100",
                                               "Transparency: Grow 100"}));
    // Compares addresses, not values: each button must hand over its own setting, so that the
    // trend acts on that variable itself.
    EXPECT_EQ(settingsAsked, (std::vector<int32_t*>{&areas.TranLevel, &areas.TranEdge, &areas.TranGrow}));
}

}  // namespace
