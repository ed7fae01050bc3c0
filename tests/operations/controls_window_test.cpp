// The operation-controls window as a person uses it: scroll bars step and clamp, typed numbers are
// taken when the focus leaves their box, check boxes store 0 or 1, Trend buttons ask for their
// setting's trend; choosing an operation rebuilds the dialog, the frame's close box turns the
// controls off, the captions, the swatch places and colours, and a refresh after settings changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/image.h"
#include "core/state.h"
#include "effects/state.h"
#include "operations/controls_window.h"
#include "operations/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/presenter.h"
#include "resources/command_ids.h"
#include "resources/dialogs_operations.h"
#include "tests/app/app_fixture.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Drives the operation-controls window through the headless platform layer and checks that the
// setting, the dialog's controls and the painted swatches agree. The fixture starts the
// application, and choose() selects an operation, drains the messages and hands back the new
// dialog. Scrolls and presses go straight to a control, whereas keys are queued and take effect
// once pump() has run. Results are read from the shared effects, operations and core state, so a
// dialog handle is good only until the next choice replaces the dialog.
class OpControls : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a window
        // that was not created.
        ASSERT_NE(operations.opWindow, 0u) << "start-up shows the current operation's controls";
    }
    void TearDown() override {
        // The program's list only borrows the images. It is emptied before they are freed so that
        // the base class's TearDown cannot meet a dangling pointer.
        core.theimgs.clear();
        core.imageCount = 0;
        // Walks images_ and not the program's list, so an image that a test has taken out of that
        // list is freed as well.
        for (Image*& image : images_) image = free_image(image);
        AppFixture::TearDown();
    }

    // Chooses the operation as the menu does and answers its dialog.
    Hwnd choose(int16_t id) {
        // select_operation() wants the operation being left as well as the new one, because
        // leaving some operations has effects of its own.
        const int16_t old = core.currentOp;
        EXPECT_EQ(select_operation(old, id), 0);
        // Lets the messages queued by the selection run, so callers see the dialog in its settled
        // state.
        hl::run_until_idle();
        return operations.opDialog;
    }

    // The program's main loop: the operation dialog's keyboard handling first.
    static void pump() {
        Msg m;
        // Returns false once the queue is empty, which ends the pump instead of waiting for more
        // input.
        while (peek_message(m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) break;
            // A message the dialog has used, such as the Tab that moves the focus, must not be
            // dispatched a second time.
            if (operations.opDialog != 0 && is_dialog_message(operations.opDialog, m)) continue;
            translate_message(m);
            dispatch_message(m);
        }
    }
    static void tab() {
        input_key(VK_TAB, true, '\t');
        input_key(VK_TAB, false);
        // Without this the focus would not have moved yet when the caller looks at the setting.
        pump();
    }

    // Asks the scroll bar itself, so a bar that lags behind its setting or its box is noticed.
    static int32_t pos(Hwnd d, uint32_t bar) { return int32_t(send_dlg_item_message(d, bar, SBM_GETPOS)); }
    // Packs the channels as 0xRRGGBB, so (7, 0, 91) becomes 0x07005B. Nothing is masked: each
    // argument must lie in 0..255.
    static uint32_t rgb_pixel(int32_t r, int32_t g, int32_t b) { return uint32_t(r << 16 | g << 8 | b); }
    static uint32_t centre(Hwnd d, const Rect& r) {
        // The middle of the rectangle keeps clear of its edges, and the mask drops the byte above
        // the three colour channels.
        return hl::pixel(d, (r.left + r.right) / 2, (r.top + r.bottom) / 2) & 0xFFFFFFu;
    }
    static bool controls_checked() {
        return (get_menu_state(get_menu(core.mainWindow), cmd::kShowOperationControls) & MF_CHECKED) != 0;
    }

    Image* add_image(int32_t w, int32_t h) {
        images_.push_back(alloc_image(w, h, "itst"));
        unlock_image(images_.back());
        core.theimgs.push_back(images_.back());
        // The count is kept beside the list and does not follow it by itself, so it is set with
        // each change.
        core.imageCount = int32_t(core.theimgs.size());
        return images_.back();
    }

    // Owns the test images until TearDown; core.theimgs holds the same pointers without owning
    // them.
    std::vector<Image*> images_;
};

TEST_F(OpControls, ScrollBarsStepByOneAndTenWithinTheRangeAndFollowTheThumb) {
    const Hwnd d = choose(3176);  // Color Fill: red 0..255, starting at 0
    ASSERT_NE(d, 0u);
    // The thumb value matters only for the thumb codes; the line and page steps pass 0.
    struct Step {
        uint32_t code;
        int32_t thumb;
        int32_t want;
    };
    // Each step starts where the one before ended, so the order matters. From 11 a page left gives
    // 1; from 0 both left steps stay at 0; from 250 a page right would give 260 and stops at 255.
    // The last step leaves red at 7.
    const Step steps[] = {
        {SB_LINERIGHT, 0, 1},   {SB_PAGERIGHT, 0, 11},  {SB_PAGELEFT, 0, 1},       {SB_LINELEFT, 0, 0},
        {SB_LINELEFT, 0, 0},    {SB_PAGELEFT, 0, 0},    {SB_THUMBPOSITION, 250, 250}, {SB_PAGERIGHT, 0, 255},
        {SB_LINERIGHT, 0, 255}, {SB_THUMBPOSITION, 7, 7},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(hl::scroll(d, color_fill_ids::kRedBar, s.code, s.thumb));
        // The setting, the box and the bar are compared after each step, as each could be updated
        // without the others.
        EXPECT_EQ(effects.colorFillRed, s.want) << "code " << s.code;
        EXPECT_EQ(get_dlg_item_int(d, color_fill_ids::kRedEdit), s.want);
        EXPECT_EQ(pos(d, color_fill_ids::kRedBar), s.want);
    }
    // While the thumb is held the setting and the box follow it; letting go places the bar.
    ASSERT_TRUE(hl::scroll(d, color_fill_ids::kBlueBar, SB_THUMBTRACK, 90));
    EXPECT_EQ(effects.colorFillBlue, 90);
    EXPECT_EQ(get_dlg_item_int(d, color_fill_ids::kBlueEdit), 90);
    ASSERT_TRUE(hl::scroll(d, color_fill_ids::kBlueBar, SB_THUMBPOSITION, 91));
    EXPECT_EQ(effects.colorFillBlue, 91);
    EXPECT_EQ(pos(d, color_fill_ids::kBlueBar), 91);
    EXPECT_EQ(effects.colorFillGreen, 0) << "the other rows stay";
    // The swatch follows every change.
    EXPECT_EQ(centre(d, operations.opSwatchRect), rgb_pixel(7, 0, 91));
}

TEST_F(OpControls, ATypedNumberIsTakenWhenTheFocusLeavesClampedToTheRange) {
    const Hwnd d = choose(3176);
    ASSERT_TRUE(hl::type_into(d, color_fill_ids::kRedEdit, "999"));
    EXPECT_EQ(effects.colorFillRed, 0) << "nothing is taken while the focus stays";
    tab();
    EXPECT_NE(get_dlg_focus_id(d), color_fill_ids::kRedEdit);
    // Leaving the box clamps 999 to the row's upper end, 255. The bar takes the clamped number,
    // while the text stays as typed until a refresh.
    EXPECT_EQ(effects.colorFillRed, 255);
    EXPECT_EQ(pos(d, color_fill_ids::kRedBar), 255);
    EXPECT_EQ(get_dlg_item_text(d, color_fill_ids::kRedEdit), "999") << "the box keeps what was typed";
    // Red is the clamped 255, green is still 0, and blue is 255 because that is where its row
    // starts.
    EXPECT_EQ(centre(d, operations.opSwatchRect), rgb_pixel(255, 0, 255));

    // Enter commits nothing.
    ASSERT_TRUE(hl::type_into(d, color_fill_ids::kGreenEdit, "40"));
    input_key(VK_RETURN, true, '\r');
    input_key(VK_RETURN, false);
    // The key has to be processed before the check below, which would otherwise pass without Enter
    // having done anything.
    pump();
    EXPECT_EQ(effects.colorFillGreen, 0);
}

TEST_F(OpControls, TypedNumbersOfOtherRows) {
    struct Case {
        int16_t op;
        uint32_t edit;
        const char* text;
        int32_t* setting;
        int32_t want;
    };
    // Each text ends at its row's limit or passes unchanged: -500 becomes -100 in -100..100, and
    // abc is read as 0 and raised to 1. The Perspective row has no narrower range, so -700 stays.
    const Case cases[] = {
        {3123, shared_rows_ids::kRow1Edit, "-50", &effects.explodeLength, -50},     // -200..200
        {3171, shared_rows_ids::kRow3Edit, "-500", &effects.contrastAmount, -100},  // -100..100
        {3152, dither_ids::kWidthEdit, "abc", &effects.ditherWidth, 1},  // no number reads as 0, then 1..100
        {3111, asterize_ids::kArmsEdit, "70000", &effects.asterizeArms, 100},  // beyond 16 bits: the range's end
        // the Perspective boxes keep any number
        {3134, perspective_ids::kRotXEdit, "-700", &effects.perspectiveRotX, -700},
    };
    for (const Case& c : cases) {
        const Hwnd d = choose(c.op);
        ASSERT_TRUE(hl::type_into(d, c.edit, c.text)) << c.op;
        // Moves the focus out of the box, which is the moment the number is taken.
        tab();
        EXPECT_EQ(*c.setting, c.want) << c.op << " " << c.text;
    }
}

TEST_F(OpControls, CheckBoxesStoreZeroOrOneAndTrendButtonsAskForTheirTrend) {
    effects.asterizeTaper = 5;  // from a file: shown checked
    Hwnd d = choose(3111);
    EXPECT_TRUE(is_dlg_button_checked(d, asterize_ids::kTaperBox));
    ASSERT_TRUE(hl::press(d, asterize_ids::kTaperBox));
    // Any value other than 0 shows as checked, so the first press turns 5 into 0. The second
    // stores 1; the 5 does not come back.
    EXPECT_EQ(effects.asterizeTaper, 0);
    ASSERT_TRUE(hl::press(d, asterize_ids::kTaperBox));
    EXPECT_EQ(effects.asterizeTaper, 1);

    d = choose(3175);
    ASSERT_TRUE(hl::press(d, histogram_ids::kIndependentBox));
    // This setting starts at 1, so one press clears it.
    EXPECT_EQ(effects.histogramIndependent, 0) << "the one 16-bit setting";

    struct Asked {
        int32_t* setting;
        std::string name;
        int32_t low, high;
        int16_t switchFlag;
    };
    // Static so that the lambda below can reach it without a capture, and cleared because a static
    // keeps its contents when the test is repeated in one process.
    static std::vector<Asked> asked;
    asked.clear();
    // Records the request instead of opening a trend window, so the test sees exactly what the
    // button passes on.
    hooks.openTrendWindow = [](int32_t* setting, const char* name, int32_t low, int32_t high, int16_t sw) -> int16_t {
        asked.push_back({setting, name, low, high, sw});
        return 0;
    };
    d = choose(3121);  // Motion Blur: the direction's trend reaches further than its slider
    ASSERT_TRUE(hl::press(d, shared_rows_ids::kRow2Trend));
    d = choose(3111);
    ASSERT_TRUE(hl::press(d, asterize_ids::kTaperTrend));
    // Fatal, since the lines below index both entries.
    ASSERT_EQ(asked.size(), 2u);
    // Compares addresses: the trend is handed the setting itself, not its present value.
    EXPECT_EQ(asked[0].setting, &effects.motionBlurDirection);
    EXPECT_EQ(asked[0].name, "Direction");
    EXPECT_EQ(asked[0].low, -360);
    EXPECT_EQ(asked[0].high, 360);
    EXPECT_EQ(asked[0].switchFlag, 0);
    EXPECT_EQ(asked[1].setting, &effects.asterizeTaper);
    EXPECT_EQ(asked[1].name, "Taper");
    EXPECT_EQ(asked[1].high, 1);
    EXPECT_EQ(asked[1].switchFlag, 1);
    EXPECT_EQ(effects.asterizeTaper, 1) << "a Trend button is no check box";
}

TEST_F(OpControls, ChoosingRebuildsTheDialogAndWithTheControlsOffLeavesNoWindow) {
    const Hwnd first = choose(3176);
    const Hwnd frame = operations.opWindow;
    const Hwnd again = choose(3176);
    EXPECT_NE(again, first) << "equal ids build a new dialog";
    EXPECT_FALSE(is_window(first));
    // Only the dialog inside is replaced; the frame window stays the same.
    EXPECT_EQ(operations.opWindow, frame);
    EXPECT_TRUE(is_child(frame, again));
    EXPECT_EQ(dialog_template_name(again), "ColorDlg");
    EXPECT_EQ(dialog_template_name(choose(3999)), "C1Dlg") << "an id outside the table";

    operations.showOpControls = 0;
    EXPECT_EQ(select_operation(3999, 3172), 0);
    // With the controls off the choice is still recorded, although no window is built for it.
    EXPECT_EQ(core.currentOp, 3172);
    EXPECT_EQ(operations.opDialog, 0u);
    // Both handles are zeroed when the windows go, so a handle of 0 is how the program tells that
    // there are no controls.
    EXPECT_EQ(operations.opWindow, 0u);
    EXPECT_FALSE(is_window(frame));
    EXPECT_EQ(refresh_operation_controls(), 0) << "nothing to fill";
}

TEST_F(OpControls, TheCloseBoxTurnsTheControlsOffAndTheMenuBringsThemBack) {
    // Sets the tick by hand first; otherwise its absence after closing would prove nothing.
    check_menu_item(get_menu(core.mainWindow), cmd::kShowOperationControls, true);
    const Hwnd frame = operations.opWindow;
    ASSERT_TRUE(hl::close(frame));
    EXPECT_EQ(operations.showOpControls, 0);
    EXPECT_FALSE(controls_checked());
    EXPECT_EQ(operations.opWindow, 0u);
    EXPECT_EQ(operations.opDialog, 0u);
    EXPECT_FALSE(is_window(frame));

    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kShowOperationControls));
    EXPECT_EQ(operations.showOpControls, 1);
    EXPECT_TRUE(controls_checked());
    EXPECT_NE(operations.opDialog, 0u);
    EXPECT_EQ(dialog_template_name(operations.opDialog), "C1Dlg");  // Dome, the first operation
}

TEST_F(OpControls, CaptionsAndTheFrameFitsItsDialog) {
    struct Case {
        int16_t op;
        const char* caption;
    };
    const Case cases[] = {{3172, "Brightness Settings"}, {3177, "Color Sample Contents"}, {3113, "Refract Settings"},
                          {3144, "Cellular Settings"},   {3184, "Subtract Settings"}};
    for (const Case& c : cases) {
        const Hwnd d = choose(c.op);
        EXPECT_EQ(get_window_text(operations.opWindow), c.caption);
        // Client areas are compared because the frame's border and caption are not part of the
        // space the dialog has to fill.
        const Rect frame = get_client_rect(operations.opWindow), dialog = get_client_rect(d);
        EXPECT_EQ(frame.width(), dialog.width()) << c.caption;
        EXPECT_EQ(frame.height(), dialog.height()) << c.caption;
    }
    // The Operations menu goes the same way.
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, 3174));
    EXPECT_EQ(get_window_text(operations.opWindow), "Balance Settings");
    EXPECT_EQ(dialog_template_name(operations.opDialog), "BalDlg");
}

TEST_F(OpControls, SharedTemplatesGetTheirLabelsAndDialogsTheirFirstFocus) {
    struct Label {
        int16_t op;
        uint32_t id;
        const char* text;
    };
    // Contrast and Gamma use the same template and the same label id, so the text has to be
    // written for each operation when its dialog is built.
    const Label labels[] = {{3171, shared_rows_ids::kRow3Label, "Contrast"},
                            {3173, shared_rows_ids::kRow3Label, "Gamma"},
                            {3133, shared_rows_ids::kRow6Label, "Shading"},
                            {3114, shared_rows_ids::kRow4Label, "Threshold"},
                            {3141, net_3d_ids::kColorGroup, "Line Color"},
                            {3143, pixelize_ids::kColorGroup, "Border Color"}};
    for (const Label& l : labels) EXPECT_EQ(get_dlg_item_text(choose(l.op), l.id), l.text) << l.op;

    EXPECT_EQ(get_dlg_focus_id(choose(3111)), asterize_ids::kRedBar);
    EXPECT_EQ(get_dlg_focus_id(choose(3113)), refraction_ids::kCircHueProfile);
    EXPECT_EQ(get_dlg_focus_id(choose(3135)), rotate_ids::kRotationBar);
}

TEST_F(OpControls, SwatchesArePlacedByTheTableAndPaintedInTheirColours) {
    // Asterize: 231 x 219 units are 462 x 438 pixels; x 75/231 .. 125/231, y 6/219 .. 16/219.
    effects.asterizeRed = 10, effects.asterizeGreen = 20, effects.asterizeBlue = 30;
    effects.asterizeSaturation = 50;  // the peak: ((c - 255) * 50 + 25500) / 100
    Hwnd d = choose(3111);
    // Worked through: 462 * 75 / 231 = 150 and 438 * 6 / 219 = 12, while the right edge is 462 *
    // 125 / 231 = 250.
    EXPECT_EQ(operations.opSwatchRect.left, 150);
    EXPECT_EQ(operations.opSwatchRect.top, 12);
    EXPECT_EQ(operations.opSwatchRect.right, 250);
    EXPECT_EQ(operations.opSwatchRect.bottom, 32);
    EXPECT_EQ(operations.opSwatchRect2.left, 320);
    EXPECT_EQ(operations.opSwatchRect2.right, 420);
    EXPECT_EQ(centre(d, operations.opSwatchRect), rgb_pixel(10, 20, 30));
    // For red, (10 - 255) * 50 + 25500 = 13250, and dividing by 100 gives 132. Green gives 137 and
    // blue 142, with the fraction dropped.
    EXPECT_EQ(centre(d, operations.opSwatchRect2), rgb_pixel(132, 137, 142));

    // Balance: the x denominator is 250 for a template 234 wide, so 468 x 120 / 250 = 224.
    effects.balanceRed = 0x1FF, effects.balanceGreen = 2, effects.balanceBlue = 3;
    d = choose(3174);
    EXPECT_EQ(operations.opSwatchRect.left, 224);
    EXPECT_EQ(operations.opSwatchRect.top, 20);
    EXPECT_EQ(operations.opSwatchRect.right, 430);
    EXPECT_EQ(operations.opSwatchRect.bottom, 48);
    EXPECT_EQ(centre(d, operations.opSwatchRect), rgb_pixel(0xFF, 2, 3)) << "the low byte of each channel";

    // An operation without swatches keeps the last ones.
    choose(3172);
    // Still Balance's 224: the rectangles are not cleared, so a nonzero swatch rectangle does not
    // show that the current operation has a swatch.
    EXPECT_EQ(operations.opSwatchRect.left, 224);

    // Colorize paints hue, saturation and value.
    effects.colorizeHue = 120, effects.colorizeSaturation = 255, effects.colorizeLightness = 200;
    d = choose(3178);
    // Hue 120 at full saturation is pure green, and the value of 200 sets its brightness.
    EXPECT_EQ(centre(d, operations.opSwatchRect), rgb_pixel(0, 200, 0));

    // Lined: both swatches follow their rows' scroll bars.
    d = choose(3145);
    // One page step adds ten to the background's red, which turns the second swatch to (10, 0, 0)
    // and leaves the first one white.
    ASSERT_TRUE(hl::scroll(d, lined_ids::kBackRedBar, SB_PAGERIGHT));
    EXPECT_EQ(centre(d, operations.opSwatchRect), rgb_pixel(255, 255, 255));
    EXPECT_EQ(centre(d, operations.opSwatchRect2), rgb_pixel(10, 0, 0));
}

TEST_F(OpControls, ARefreshRefillsTheControlsFromTheSettings) {
    Hwnd d = choose(3176);
    ASSERT_TRUE(hl::type_into(d, color_fill_ids::kRedEdit, "999"));
    // Leaves the box showing 999 over a setting of 255, a difference the refresh has to remove.
    tab();
    effects.colorFillGreen = 77;
    effects.colorFillBlue = 300;  // a file may hold any number: the box shows it as it is
    refresh_operation_controls();
    EXPECT_EQ(get_dlg_item_text(d, color_fill_ids::kRedEdit), "255");
    EXPECT_EQ(get_dlg_item_int(d, color_fill_ids::kGreenEdit), 77);
    EXPECT_EQ(pos(d, color_fill_ids::kGreenBar), 77);
    EXPECT_EQ(get_dlg_item_int(d, color_fill_ids::kBlueEdit), 300);
    // The painted blue is the low byte of the setting, 300 - 256 = 44, though the box shows 300.
    EXPECT_EQ(centre(d, operations.opSwatchRect), rgb_pixel(255, 77, 300 & 0xFF));

    // The dialog is built before the settings change, so it is the refresh and not the building
    // that fills the controls.
    d = choose(3111);
    effects.asterizeCenterGlow = 1;
    effects.asterizeArms = 9;
    refresh_operation_controls();
    EXPECT_TRUE(is_dlg_button_checked(d, asterize_ids::kCenterGlowBox));
    EXPECT_EQ(get_dlg_item_int(d, asterize_ids::kArmsEdit), 9);

    // The hook of the lower folders reaches it too.
    effects.asterizeArms = 12;
    hooks.refreshOperationControls();
    EXPECT_EQ(get_dlg_item_int(d, asterize_ids::kArmsEdit), 12);
}

TEST_F(OpControls, LeavingALightingOperationClosesTheProfileWindow) {
    struct Case {
        int16_t from, to;
        bool closes;
    };
    // Only the operation being left decides: choosing 3113 again from 3113 closes the window too,
    // while going from 3172 to 3131 keeps it.
    const Case cases[] = {{3111, 3172, true}, {3113, 3113, true}, {3112, 3111, true}, {3172, 3131, false}};
    for (const Case& c : cases) {
        // Sets the operation directly, as a call to choose() would already run the selection being
        // tested.
        core.currentOp = c.from;
        operations.curveWindow = create_window("profileClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, core.mainWindow);
        // Keeps a copy of the handle, because operations.curveWindow is zeroed when the window
        // closes.
        const Hwnd profile = operations.curveWindow;
        EXPECT_EQ(select_operation(c.from, c.to), 0);
        EXPECT_EQ(is_window(profile), !c.closes) << c.from << " to " << c.to;
        EXPECT_EQ(operations.curveWindow, c.closes ? 0u : profile);
        // A window that was kept is removed here so that its handle does not remain in the shared
        // state after the test.
        if (!c.closes) destroy_window(profile), operations.curveWindow = 0;
    }
}

TEST_F(OpControls, EnlargeTakesTheReferenceSizeOnlyFromTheOneImage) {
    // Matches neither image's size, so an unwanted update would show.
    effects.resizeOldWidth = 5, effects.resizeOldHeight = 6;
    add_image(40, 30);
    add_image(8, 9);
    choose(3163);
    EXPECT_EQ(effects.resizeOldWidth, 5) << "two images: unchanged";
    // Leaves the 40 x 30 image as the only one; the other still belongs to images_ and is freed in
    // TearDown.
    core.theimgs.pop_back();
    core.imageCount = 1;
    // Uses another resize operation than before, so both are seen to look at the number of images.
    choose(3164);
    EXPECT_EQ(effects.resizeOldWidth, 40);
    EXPECT_EQ(effects.resizeOldHeight, 30);
}

}  // namespace
