// The operation dialogs' own buttons and boxes, pressed and typed into as a person does, against
// the settings they must leave: presets and profile buttons, Load and Save while busy, colour
// picking and Balance, the colour key from Color Sample, the Histogram graph, markers and maps,
// the Perspective preview controls and the Enlarge and Reduce size boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "areas/state.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/image_list.h"
#include "display/state.h"
#include "effects/color_analysis.h"
#include "effects/outline_preview.h"
#include "effects/refraction_profiles.h"
#include "effects/state.h"
#include "operations/controls_window.h"
#include "operations/op_commands.h"
#include "operations/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/headless/responders.h"
#include "platform/presenter.h"
#include "platform/window.h"
#include "resources/dialogs_operations.h"
#include "tests/app/app_fixture.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Runs the started application headless, chooses operations by number, works their dialogs'
// controls and checks the settings left in the shared effects, operations, core and areas state.
// The fixture supplies the steps the tests share: choose() brings up an operation's dialog, the
// typing helpers send real key messages, and the small readers fetch bar positions and painted
// pixels. A test usually writes the settings first, then chooses the operation, because filling
// the dialog takes its values from them. Checks look both at the stored setting and at what the
// controls or the painted graph show, so the two cannot drift apart unnoticed. A second fixture
// adds two image views for the Perspective preview, and gather() feeds pixels to the histogram for
// the Equalize test.
class OpCommands : public AppFixture {
protected:
    // The base fixture has to be set up before start(). Without an operation window no dialog
    // could be chosen, so the test stops here if there is none.
    void SetUp() override {
        AppFixture::SetUp();
        start();
        ASSERT_NE(operations.opWindow, 0u);
    }

    // Reads the dialog handle only after the pending messages have run, so it belongs to the
    // operation just chosen. Tests that choose again take the new handle and do not go on with the
    // old one.
    Hwnd choose(int16_t id) {
        EXPECT_EQ(select_operation(core.currentOp, id), 0);
        hl::run_until_idle();
        return operations.opDialog;
    }

    // The main loop's keyboard handling, so Tab moves the focus out of a box.
    static void tab() {
        input_key(VK_TAB, true, '\t');
        input_key(VK_TAB, false);
        Msg m;
        // Empties the queue, so whatever the Tab press set off, including the box losing the
        // focus, has happened by the time this returns. A message the dialog takes for itself
        // skips the normal dispatch, which would otherwise handle it a second time.
        while (peek_message(m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) break;
            if (operations.opDialog != 0 && is_dialog_message(operations.opDialog, m)) continue;
            translate_message(m);
            dispatch_message(m);
        }
    }
    // Typing alone is not enough for these tests: the value counts once the focus leaves the box,
    // which is why Tab follows. The ASSERTs return from this helper only, so the calling test runs
    // on after a failure here.
    static void type_and_leave(Hwnd d, uint32_t id, const char* text) {
        ASSERT_TRUE(hl::focus(d, id));
        ASSERT_TRUE(hl::type_into(d, id, text));
        tab();
    }

    static int32_t pos(Hwnd d, uint32_t bar) { return int32_t(send_dlg_item_message(d, bar, SBM_GETPOS)); }
    // Red goes in bits 16 to 23 and blue in the lowest byte, so (92, 92, 240) gives 0x5C5CF0. This
    // is the layout at() returns, and it is not interchangeable with the Colorref that rgb() makes
    // for the colour dialog.
    static uint32_t rgb_pixel(int32_t r, int32_t g, int32_t b) { return uint32_t(r << 16 | g << 8 | b); }
    // The top byte is masked off because rgb_pixel() leaves it 0; a comparison would otherwise
    // depend on it.
    static uint32_t at(Hwnd d, int32_t x, int32_t y) { return hl::pixel(d, x, y) & 0xFFFFFFu; }

    // Images shown in views of their own, as loading them does.
    Image* show_image(int32_t w, int32_t h, const char* name) {
        Image* image = alloc_image(w, h, "itst");
        EXPECT_NE(image, nullptr);
        image->name = name;
        for (int64_t i = 0; i < int64_t(w) * h; ++i) {
            uint8_t* p = image->pixels + i * 4;
            // Each channel wraps at 256 and climbs at its own rate, so neighbouring pixels differ:
            // pixel 40 gets 24 (280 - 256), 120 and 40. The fourth byte is 255 throughout.
            p[0] = uint8_t(i * 7), p[1] = uint8_t(i * 3), p[2] = uint8_t(i), p[3] = 255;
        }
        unlock_image(image);
        EXPECT_EQ(image_list_add_and_show(image), 0);
        hl::run_until_idle();
        return image;
    }

    // Copies the 256 entries out of a raw array, so that whole maps compare by value with ==;
    // comparing the arrays themselves would only compare addresses.
    static std::array<int16_t, 256> map(const int16_t* m) {
        std::array<int16_t, 256> a{};
        for (size_t i = 0; i < 256; ++i) a[i] = m[i];
        return a;
    }
    static std::array<int16_t, 256> identity() {
        std::array<int16_t, 256> a{};
        for (int16_t i = 0; i < 256; ++i) a[size_t(i)] = i;
        return a;
    }
    // The bins as a gathering run leaves them: percentages of the largest bin.
    static void set_bins(int32_t* bins, std::initializer_list<std::pair<int, int32_t>> counts) {
        // Bins that are not named must be 0, or counts left by an earlier step would mix with the
        // new ones.
        std::fill_n(bins, 256, 0);
        for (const auto& [i, v] : counts) bins[i] = v;
    }
};

// ---- Lighting ---------------------------------------------------------------------------------------

TEST_F(OpCommands, LightingPresetsSetTheirSettingsAndTheControlsShowThem) {
    Hwnd d = choose(3111);
    ASSERT_TRUE(hl::press(d, asterize_ids::kHexLens));
    EXPECT_EQ(effects.asterizeArms, 6);
    EXPECT_EQ(effects.asterizeRotate, 30);
    EXPECT_EQ(get_dlg_item_int(d, asterize_ids::kArmsEdit), 6);
    EXPECT_EQ(pos(d, asterize_ids::kRotateBar), 30);
    ASSERT_TRUE(hl::press(d, asterize_ids::kOctLens));  // no taper
    EXPECT_EQ(effects.asterizeArms, 8);
    EXPECT_FALSE(is_dlg_button_checked(d, asterize_ids::kTaperBox));

    d = choose(3112);
    ASSERT_TRUE(hl::press(d, annular_ids::kStElmosFire));
    EXPECT_EQ(effects.annularRed, 92);
    EXPECT_EQ(effects.annularBlue, 240);
    EXPECT_EQ(effects.annularAdditive, 1);
    EXPECT_EQ(get_dlg_item_int(d, annular_ids::kRedEdit), 92);
    EXPECT_TRUE(is_dlg_button_checked(d, annular_ids::kAdditiveBox));
    // The edge swatch shows the preset's colour.
    const Rect& r = operations.opSwatchRect;
    EXPECT_EQ(at(d, (r.left + r.right) / 2, (r.top + r.bottom) / 2), rgb_pixel(92, 92, 240));

    // Refraction's presets fill all twelve curves as the preset does.
    d = choose(3113);
    ASSERT_TRUE(hl::press(d, refraction_ids::kRainbow));
    // Takes a copy of the 201 curve entries, since loading a preset below overwrites the same
    // array.
    std::vector<int16_t> pressed(effects.refractionCurves[kRadHue], effects.refractionCurves[kRadHue] + 201);
    ASSERT_EQ(refraction_load_preset(1), 0);
    EXPECT_EQ(pressed, std::vector<int16_t>(effects.refractionCurves[kRadHue], effects.refractionCurves[kRadHue] + 201));
    // Preset 0 has to give a different hue curve; otherwise the match with preset 1 would hold
    // whichever preset the button loaded.
    ASSERT_EQ(refraction_load_preset(0), 0);
    EXPECT_NE(pressed, std::vector<int16_t>(effects.refractionCurves[kRadHue], effects.refractionCurves[kRadHue] + 201));
}

TEST_F(OpCommands, ProfileButtonsOpenTheProfileWindowOnTheirCurve) {
    struct Case {
        int16_t op;
        uint32_t button;
        const char* title;
    };
    const Case cases[] = {{3111, asterize_ids::kEditProfile, "Asterize Arm Profile"},
                          {3112, annular_ids::kEditProfile, "Annular Radial Profile"},
                          {3113, refraction_ids::kCircSatPriority, "Circumferential Saturation Priority Profile"},
                          {3113, refraction_ids::kRadSatPriority, "Radial Saturation Priority Profile"},
                          {3113, refraction_ids::kRadHueProfile, "Radial Hue Profile"}};
    for (const Case& c : cases) {
        const Hwnd d = choose(c.op);
        ASSERT_TRUE(hl::press(d, c.button)) << c.title;
        // The profile window is looked for by its title among the main window's children, so other
        // windows open at the same time do not matter.
        const std::vector<Hwnd> shown = get_children(core.mainWindow);
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](Hwnd h) { return get_window_text(h) == c.title; }))
            << c.title;
    }
    // The loop's last case was the radial hue button, so its curve is still the one being edited.
    // Hue runs to 360, while the priority curve opened next runs to 100.
    EXPECT_EQ(operations.profileCurve, effects.refractionCurves[kRadHue]);
    EXPECT_EQ(operations.profileMax, 360);
    const Hwnd d = choose(3113);
    ASSERT_TRUE(hl::press(d, refraction_ids::kCircHuePriority));
    EXPECT_EQ(operations.profileCurve, effects.refractionCurves[kCircHuePri]);
    EXPECT_EQ(operations.profileMax, 100);
}

TEST_F(OpCommands, LoadAndSaveAreRefusedWhileBusy) {
    // Counts over all dialogs shown so far and never starts again from zero, so later checks
    // compare with the running total.
    const auto notes = [] {
        size_t n = 0;
        for (const hl::ShownDialog& shown : hl::dialogs_shown()) n += shown.text == kBusyNoteText ? 1 : 0;
        return n;
    };
    const auto file_dialogs = [] {
        size_t n = 0;
        for (const hl::ShownDialog& shown : hl::dialogs_shown())
            n += shown.kind == "file open" || shown.kind == "file save" ? 1 : 0;
        return n;
    };
    for (int16_t op : {3111, 3113}) {
        const Hwnd d = choose(op);
        // The flag is up only around the two presses; choosing the next operation runs with it
        // clear.
        core.runBusy = 1;
        hl::respond_to_message_box(1, 2);
        ASSERT_TRUE(hl::press(d, load_save_ids::kLoad));
        ASSERT_TRUE(hl::press(d, load_save_ids::kSave));
        core.runBusy = 0;
    }
    // Two operations with two presses each give 2 * 2 = 4 notes.
    EXPECT_EQ(notes(), 4u);
    EXPECT_EQ(file_dialogs(), 0u) << "refused before any file dialog";

    // Not busy: no note (a file dialog, when one comes, is cancelled).
    const Hwnd d = choose(3112);
    hl::cancel_file_dialog();
    ASSERT_TRUE(hl::press(d, load_save_ids::kLoad));
    EXPECT_EQ(notes(), 4u);
}

// ---- Colour picking, Balance, Color Sample ------------------------------------------------------------

TEST_F(OpCommands, PickColorStartsFromTheSettingsAndTakesTheChoiceOrNothing) {
    effects.colorFillRed = 1, effects.colorFillGreen = 2, effects.colorFillBlue = 3;
    Hwnd d = choose(3176);
    // Static, so the lambdas below can write to it although they capture nothing.
    static Colorref started;
    hl::respond_to_color_dialog([](const ColorDialogRequest& q) {
        started = q.initial;
        return ColorDialogAnswer{true, rgb(10, 20, 30), q.custom};
    });
    ASSERT_TRUE(hl::press(d, color_fill_ids::kPickColor));
    EXPECT_EQ(started, rgb(1, 2, 3));
    EXPECT_EQ(effects.colorFillRed, 10);
    EXPECT_EQ(effects.colorFillGreen, 20);
    EXPECT_EQ(effects.colorFillBlue, 30);
    EXPECT_EQ(get_dlg_item_int(d, color_fill_ids::kGreenEdit), 20);
    EXPECT_EQ(pos(d, color_fill_ids::kBlueBar), 30);
    const Rect& r = operations.opSwatchRect;
    EXPECT_EQ(at(d, (r.left + r.right) / 2, (r.top + r.bottom) / 2), rgb_pixel(10, 20, 30));

    hl::cancel_color_dialog();
    ASSERT_TRUE(hl::press(d, color_fill_ids::kPickColor));
    EXPECT_EQ(effects.colorFillRed, 10) << "a cancelled chooser changes nothing";

    d = choose(3174);
    hl::respond_to_color_dialog(rgb(40, 50, 60));
    ASSERT_TRUE(hl::press(d, balance_ids::kPickColor));
    EXPECT_EQ(effects.balanceRed, 40);
    EXPECT_EQ(effects.balanceBlue, 60);
    EXPECT_EQ(get_dlg_item_int(d, balance_ids::kBlueEdit), 60);

    // Colorize picks in red, green and blue and keeps hue, saturation and value.
    effects.colorizeHue = 240, effects.colorizeSaturation = 255, effects.colorizeLightness = 100;
    d = choose(3178);
    hl::respond_to_color_dialog([](const ColorDialogRequest& q) {
        started = q.initial;
        return ColorDialogAnswer{true, rgb(0, 200, 0), q.custom};
    });
    ASSERT_TRUE(hl::press(d, colorize_ids::kPickColor));
    EXPECT_EQ(started, rgb(0, 0, 100));
    EXPECT_EQ(effects.colorizeHue, 120);
    EXPECT_EQ(effects.colorizeSaturation, 255);
    EXPECT_EQ(effects.colorizeLightness, 200);
    EXPECT_EQ(get_dlg_item_int(d, colorize_ids::kHueEdit), 120);
}

TEST_F(OpCommands, BalanceToBlackWhiteAndGrayClearForceDynamicRange) {
    // The three channels average 61 / 3, which is 20 in whole numbers, the level expected of the
    // To Gray button.
    core.sampleColor = {10, 20, 31};
    struct Case {
        uint32_t button;
        int32_t level;
    };
    const Case cases[] = {{balance_ids::kToBlack, 0}, {balance_ids::kToWhite, 255}, {balance_ids::kToGray, 20}};
    for (const Case& c : cases) {
        // Levels and the force flag are set afresh for every button, so each must clear the flag
        // itself and cannot pass on what the button before it left. The three starting levels
        // differ from one another and from every expected result.
        effects.balanceRed = 7, effects.balanceGreen = 8, effects.balanceBlue = 9;
        effects.balanceForceRange = 1;
        const Hwnd d = choose(3174);
        ASSERT_TRUE(is_dlg_button_checked(d, balance_ids::kForceRangeBox));
        ASSERT_TRUE(hl::press(d, c.button));
        EXPECT_EQ(effects.balanceRed, c.level) << c.button;
        EXPECT_EQ(effects.balanceGreen, c.level);
        EXPECT_EQ(effects.balanceBlue, c.level);
        EXPECT_EQ(effects.balanceForceRange, 0);
        EXPECT_FALSE(is_dlg_button_checked(d, balance_ids::kForceRangeBox));
        EXPECT_EQ(get_dlg_item_int(d, balance_ids::kRedEdit), c.level);
    }
}

TEST_F(OpCommands, CheckingMakeThisTheKeyColorTakesTheSampleAsTheKey) {
    core.sampleColor = {11, 22, 33};
    effects.sampleRange = {1, 2, 3};
    effects.sampleHsvRange = {4, 5, 6};
    // Starts checked, so the first press unchecks the box and only the second one takes the
    // sample.
    effects.sampleMakeKey = 1;
    const Hwnd d = choose(3177);
    // A copy of the key as it was, to show that unchecking leaves it alone.
    const auto key = areas.keyColor;
    ASSERT_TRUE(hl::press(d, color_sample_ids::kMakeKeyBox));
    EXPECT_EQ(effects.sampleMakeKey, 0);
    EXPECT_EQ(areas.keyColor, key) << "unchecking changes nothing else";
    ASSERT_TRUE(hl::press(d, color_sample_ids::kMakeKeyBox));
    EXPECT_EQ(effects.sampleMakeKey, 1);
    EXPECT_EQ(areas.keyColor, (std::array<int16_t, 3>{11, 22, 33}));
    EXPECT_EQ(areas.keyRangeRgb, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(areas.keyRangeHsl, (std::array<int32_t, 3>{4, 5, 6}));
}

// ---- Histogram ------------------------------------------------------------------------------------------

TEST_F(OpCommands, HistogramGraphShowsBarsCurvesAndMarkers) {
    // All three channels get the same single full bin, so the joint graph has one grey bar at
    // level 128 and nothing elsewhere.
    set_bins(core.rhis, {{128, 100}});
    set_bins(core.ghis, {{128, 100}});
    set_bins(core.bhis, {{128, 100}});
    effects.histogramIndependent = 0;
    const Hwnd d = choose(3175);
    // The graph lies two pixels inside the swatch rectangle on every side; the frame is not part
    // of the measurements below.
    const Rect g{operations.opSwatchRect.left + 2, operations.opSwatchRect.top + 2, operations.opSwatchRect.right - 2,
                 operations.opSwatchRect.bottom - 2};
    const int32_t W = g.width(), midY = (g.top + g.bottom) / 2;
    // Bars divide the width by 256 levels, while the markers below divide it by 255, so level 255
    // falls on the right edge. Mixing the two scales can miss a line by a pixel.
    const int32_t bar = g.left + W * 128 / 256;
    EXPECT_EQ(at(d, bar, midY), rgb_pixel(127, 127, 127)) << "a full bar at level 128";
    EXPECT_EQ(at(d, g.left + W / 4, midY), 0u) << "black where no level is";

    // Contrast 50: markers at 64 and 191, drawn white over the black.
    const int32_t x64 = g.left + W * 64 / 255, x191 = g.left + W * 191 / 255;
    ASSERT_TRUE(hl::scroll(d, histogram_ids::kContrastBar, SB_THUMBPOSITION, 50));
    EXPECT_EQ(operations.histogramLowMark, 64);
    EXPECT_EQ(operations.histogramHighMark, 191);
    EXPECT_EQ(at(d, x64, midY), rgb_pixel(255, 255, 255));
    EXPECT_EQ(at(d, x191, midY), rgb_pixel(255, 255, 255));
    // A repaint draws them where they are; moving them back to 0 and 255 removes them.
    invalidate_rect(d, nullptr, true);
    hl::run_until_idle();
    EXPECT_EQ(at(d, x64, midY), rgb_pixel(255, 255, 255));
    ASSERT_TRUE(hl::scroll(d, histogram_ids::kContrastBar, SB_THUMBPOSITION, 0));
    EXPECT_EQ(operations.histogramLowMark, 0);
    EXPECT_EQ(operations.histogramHighMark, 255);
    EXPECT_EQ(at(d, x64, midY), 0u);
    EXPECT_EQ(at(d, x191, midY), 0u);

    // Contrast 100 with brightness -51 puts both levels just past the graph's right end: no line
    // is drawn beside it.
    const auto right_margin = [&] {
        std::vector<uint32_t> strip;
        for (int32_t y = g.top; y <= g.bottom; ++y)
            for (int32_t x = g.right + 1; x < get_client_rect(d).width(); ++x) strip.push_back(at(d, x, y));
        return strip;
    };
    // Must be taken while the markers stand at 0 and 255, before they are pushed out of the graph.
    const std::vector<uint32_t> margin = right_margin();
    ASSERT_TRUE(hl::scroll(d, histogram_ids::kContrastBar, SB_THUMBPOSITION, 100));
    ASSERT_TRUE(hl::scroll(d, histogram_ids::kBrightnessBar, SB_THUMBPOSITION, -51));
    // Level 257 is above 255, so W * 257 / 255 would put the line beyond the graph's width. The
    // margin is compared both right after the move and after a repaint, since either could draw
    // it.
    EXPECT_EQ(operations.histogramLowMark, 257);
    EXPECT_EQ(right_margin(), margin);
    invalidate_rect(d, nullptr, true);
    hl::run_until_idle();
    EXPECT_EQ(right_margin(), margin);

    // "Independent R,G,B" draws the three curves: red on top along the bottom.
    ASSERT_TRUE(hl::press(d, histogram_ids::kIndependentBox));
    EXPECT_EQ(effects.histogramIndependent, 1);
    // Level 64 has no counts, so all three curves run along the bottom line here and the one drawn
    // last decides the colour.
    EXPECT_EQ(at(d, g.left + W / 4, g.bottom), rgb_pixel(255, 63, 63));
}

TEST_F(OpCommands, ShowMapOpensTheColourMapWindowOnTheHistogramMaps) {
    const Hwnd d = choose(3175);
    ASSERT_TRUE(hl::press(d, histogram_ids::kShowMap));
    ASSERT_NE(operations.curveWindow, 0u);
    EXPECT_EQ(get_window_text(operations.curveWindow), "Color Map");
    // These compare addresses: the window must work on the histogram's own arrays, not on copies
    // of them.
    EXPECT_EQ(operations.mapRed, core.rmap);
    EXPECT_EQ(operations.mapBlue, core.bmap);
    EXPECT_EQ(operations.mapMax, 255);
}

TEST_F(OpCommands, ResetMapThenApplyKeepsTheIdentityAndContrastStretchesBetweenTheMarkers) {
    Hwnd d = choose(3175);
    // Inverted maps, a brightness and a moved marker give the reset something to undo in each
    // place it has to restore.
    for (int i = 0; i < 256; ++i) core.rmap[i] = core.gmap[i] = core.bmap[i] = int16_t(255 - i);
    effects.histogramBrightness = 30;
    operations.histogramLowMark = 5;
    ASSERT_TRUE(hl::press(d, histogram_ids::kResetMap));
    EXPECT_EQ(map(core.rmap), identity());
    EXPECT_EQ(map(core.bmap), identity());
    EXPECT_EQ(effects.histogramBrightness, 0);
    EXPECT_EQ(pos(d, histogram_ids::kBrightnessBar), 0) << "the controls show it";
    EXPECT_EQ(operations.histogramLowMark, 0);
    EXPECT_EQ(operations.histogramHighMark, 255);
    // With the markers at 0 and 255 the stretch is i * 255 / 255, so applying right after a reset
    // changes nothing.
    ASSERT_TRUE(hl::press(d, histogram_ids::kApply));
    EXPECT_EQ(map(core.gmap), identity());

    type_and_leave(d, histogram_ids::kContrastEdit, "50");
    ASSERT_EQ(effects.histogramContrast, 50);
    ASSERT_EQ(operations.histogramLowMark, 64);
    ASSERT_EQ(operations.histogramHighMark, 191);
    ASSERT_TRUE(hl::press(d, histogram_ids::kApply));
    for (int i = 0; i < 256; ++i) {
        // Levels up to the low marker become 0, those from the high marker on 255, and the 127
        // steps between are stretched with the fraction dropped: 65 gives 255 / 127 = 2, 128 gives
        // 16320 / 127 = 128, and 190 gives 252.
        const int want = i <= 64 ? 0 : i >= 191 ? 255 : (i - 64) * 255 / 127;
        ASSERT_EQ(core.rmap[i], want) << i;
        ASSERT_EQ(core.gmap[i], want) << i;
        ASSERT_EQ(core.bmap[i], want) << i;
    }
    EXPECT_EQ(effects.histogramContrast, 50) << "Apply leaves the settings";
    EXPECT_EQ(operations.histogramLowMark, 64);
}

TEST_F(OpCommands, MarkersFollowContrastSetBehindTheControls) {
    // Reads the rectangle at each call, because the operation is chosen twice in this test and the
    // place of the swatch belongs to the dialog then open.
    const auto graph = [] {
        const Rect& r = operations.opSwatchRect;
        return Rect{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    };
    // Looks at one pixel at half height and uses the markers' 255 scale. Only full white counts as
    // a marker; the bars and the black ground do not.
    const auto marked = [&](Hwnd d, int32_t level) {
        const Rect g = graph();
        return at(d, g.left + g.width() * level / 255, (g.top + g.bottom) / 2) == rgb_pixel(255, 255, 255);
    };
    // As a settings file or a sequence step leaves it: contrast 50, then the controls refreshed.
    Hwnd d = choose(3175);
    // Writes the setting directly, with no control message, so the markers can only come from the
    // refresh that follows.
    effects.histogramContrast = 50;
    refresh_operation_controls();
    EXPECT_EQ(operations.histogramLowMark, 64);
    EXPECT_EQ(operations.histogramHighMark, 191);
    EXPECT_TRUE(marked(d, 64));
    EXPECT_TRUE(marked(d, 191));
    ASSERT_TRUE(hl::press(d, histogram_ids::kApply));  // stretches the range shown
    EXPECT_EQ(core.rmap[64], 0);
    EXPECT_EQ(core.rmap[128], 128);
    EXPECT_EQ(core.rmap[191], 255);

    // Set while another operation was current: the dialog starts with its markers.
    choose(3171);
    effects.histogramContrast = 0, effects.histogramBrightness = 50;  // the range moved left by 128
    d = choose(3175);
    EXPECT_EQ(operations.histogramLowMark, -128);
    EXPECT_EQ(operations.histogramHighMark, 127);
    // No line may remain at the earlier marker position.
    EXPECT_FALSE(marked(d, 64));
    EXPECT_TRUE(marked(d, 127));
}

// The gathering run's engine over a row of pixels inside the mask, as the read driver gives it.
void gather(const std::vector<std::array<uint8_t, 3>>& colours, uint8_t weight = 255) {
    const auto w = int32_t(colours.size());
    std::vector<uint8_t> pixels(colours.size() * 4), mask(colours.size(), weight);
    for (size_t i = 0; i < colours.size(); ++i) std::copy(colours[i].begin(), colours[i].end(), &pixels[i * 4]);
    int32_t row = 0;
    // A row table with a single entry, enough for a one-row area. It is a local of this call, so
    // core may point at it only while the gathering runs.
    core.targetRows = &row;
    // The rectangle includes its last column and row: six pixels give {0, 0, 5, 0}.
    areas.areaRect = {0, 0, w - 1, 0};
    ASSERT_EQ(histogram_gather_area(pixels.data(), mask.data()), 0);
    core.targetRows = nullptr;
}

TEST_F(OpCommands, EqualizeOnFlatTwoColourAndEmptySelections) {
    const Hwnd d = choose(3175);
    // A flat image: every map steps from 0 to 255 at its one level.
    gather(std::vector<std::array<uint8_t, 3>>(6, {90, 90, 90}));
    effects.histogramIndependent = 0;
    ASSERT_TRUE(hl::press(d, histogram_ids::kEqualize));
    // The running count is 0 below level 90 and complete from 90 on, so the map has a single step.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(core.rmap[i], i < 90 ? 0 : 255) << i;
    EXPECT_EQ(map(core.gmap), map(core.rmap));
    EXPECT_EQ(map(core.bmap), map(core.rmap));

    // Two colours in equal parts, pure red and pure blue, each channel on its own.
    gather({{255, 0, 0}, {0, 0, 255}, {255, 0, 0}, {0, 0, 255}});
    effects.histogramIndependent = 1;
    ASSERT_TRUE(hl::press(d, histogram_ids::kEqualize));
    // Half of the red values are 0 and half 255. The running share stays at one half up to level
    // 254, 255 / 2 = 127 in whole numbers, and is complete only at 255.
    EXPECT_EQ(core.rmap[0], 127);
    EXPECT_EQ(core.rmap[254], 127);
    EXPECT_EQ(core.rmap[255], 255);
    EXPECT_EQ(core.gmap[0], 255) << "green, all at 0";
    EXPECT_EQ(map(core.bmap), map(core.rmap));
    // Together the three maps are equal and end at 255: two thirds of the counts lie at level 0.
    effects.histogramIndependent = 0;
    ASSERT_TRUE(hl::press(d, histogram_ids::kEqualize));
    // Of the 12 channel values, 2 red, 4 green and 2 blue are 0, so level 0 maps to 8 * 255 / 12 =
    // 170.
    EXPECT_EQ(core.rmap[0], 170);
    EXPECT_EQ(core.rmap[255], 255);
    EXPECT_EQ(map(core.gmap), map(core.rmap));
    EXPECT_EQ(map(core.bmap), map(core.rmap));

    // An empty selection gathers no counts: the maps stay as they are, either way.
    ASSERT_TRUE(hl::press(d, histogram_ids::kResetMap));
    gather({{1, 2, 3}, {4, 5, 6}}, 0);
    for (int16_t independent : {0, 1}) {
        effects.histogramIndependent = independent;
        ASSERT_TRUE(hl::press(d, histogram_ids::kEqualize));
        EXPECT_EQ(map(core.rmap), identity());
        EXPECT_EQ(map(core.gmap), identity());
        EXPECT_EQ(map(core.bmap), identity());
    }
    // One channel without counts keeps its map while another is equalized.
    set_bins(core.rhis, {{10, 100}});
    ASSERT_TRUE(hl::press(d, histogram_ids::kEqualize));
    EXPECT_EQ(core.rmap[9], 0);
    EXPECT_EQ(core.rmap[10], 255);
    EXPECT_EQ(map(core.gmap), identity());
}

// ---- Perspective ----------------------------------------------------------------------------------------

class PerspectiveControls : public OpCommands {
protected:
    void SetUp() override {
        OpCommands::SetUp();
        first = show_image(60, 40, "first");
        second = show_image(50, 30, "second");
        // Exactly two views are needed, because the tests use index 0 for the first image and 1
        // for the second.
        ASSERT_EQ(display.viewCount, 2);
        core.sourceImage = first;
        effects.perspectiveZoomH = effects.perspectiveZoomV = 240;
    }
    // Returns a copy of the view's surface, so a snapshot keeps its pixels while the window is
    // painted again.
    std::vector<uint32_t> view_pixels(int v) const { return hl::surface(display.viewWnds[size_t(v)]).pixels; }
    static std::string item(Hwnd d, int32_t i) {
        std::string text;
        send_dlg_item_message(d, perspective_ids::kTargetList, CB_GETLBTEXT, uint64_t(i), out_param(&text));
        return text;
    }
    Image* first = nullptr;
    Image* second = nullptr;
};

TEST_F(PerspectiveControls, FillingListsTheViewsAndKeepsTheTargetWindow) {
    // The target is remembered by window handle; filling the list has to find its index, 1, from
    // that.
    effects.perspectiveTargetWnd = display.viewWnds[1];
    effects.perspectiveGrab = 5;
    operations.perspectiveHold = 0;
    const Hwnd d = choose(3134);
    EXPECT_EQ(send_dlg_item_message(d, perspective_ids::kTargetList, CB_GETCOUNT), 2);
    EXPECT_EQ(item(d, 0), get_window_text(display.viewWnds[0]));
    EXPECT_EQ(item(d, 1), get_window_text(display.viewWnds[1]));
    EXPECT_EQ(effects.perspectiveTargetView, 1);
    EXPECT_EQ(send_dlg_item_message(d, perspective_ids::kTargetList, CB_GETCURSEL), 1);
    EXPECT_TRUE(is_dlg_button_checked(d, perspective_ids::kPosZGrab)) << "Grab of Z position";
    EXPECT_FALSE(is_dlg_button_checked(d, perspective_ids::kRotXGrab));
    EXPECT_FALSE(is_dlg_button_checked(d, perspective_ids::kHoldBox));
    EXPECT_EQ(get_dlg_item_int(d, perspective_ids::kZoomHEdit), 240);
    // Half of the second image's 50 pixels; the first image, 60 wide, would give 30.
    EXPECT_EQ(effects.perspectiveTargetHalfW, 25) << "the preview was set up on the second view";

    // A target window that is no view any more: the first view.
    effects.perspectiveTargetWnd = 0;
    refresh_operation_controls();
    EXPECT_EQ(effects.perspectiveTargetView, 0);
    EXPECT_EQ(effects.perspectiveTargetWnd, display.viewWnds[0]);
}

TEST_F(PerspectiveControls, ShowDrawsTheOutlineOverTheChosenViewAndTakesItAway) {
    effects.perspectiveShow = 0;
    const Hwnd d = choose(3134);
    // Both snapshots are taken with the outline off; they are what each view must return to once
    // the outline has left it.
    const std::vector<uint32_t> clean0 = view_pixels(0), clean1 = view_pixels(1);
    ASSERT_TRUE(hl::press(d, perspective_ids::kShowBox));
    EXPECT_EQ(effects.perspectiveShow, 1);
    EXPECT_NE(view_pixels(0), clean0) << "outlined";
    EXPECT_EQ(view_pixels(1), clean1);

    ASSERT_TRUE(hl::choose_item(d, perspective_ids::kTargetList, 1));
    EXPECT_EQ(effects.perspectiveTargetView, 1);
    EXPECT_EQ(effects.perspectiveTargetWnd, display.viewWnds[1]);
    EXPECT_EQ(view_pixels(0), clean0) << "the old view is clean again";
    EXPECT_NE(view_pixels(1), clean1);

    ASSERT_TRUE(hl::press(d, perspective_ids::kShowBox));
    EXPECT_EQ(effects.perspectiveShow, 0);
    EXPECT_EQ(view_pixels(1), clean1);
    EXPECT_EQ(effects.perspectiveOutlineGone, 1);
}

TEST_F(PerspectiveControls, ArrowsStepWithoutLimitAndHoldKeepsTheZoomsTogether) {
    // Two steps from 359 pass a full turn, and the value must go on to 361 instead of wrapping to
    // 1.
    effects.perspectiveRotX = 359;
    effects.perspectiveShow = 1;
    const Hwnd d = choose(3134);
    const std::vector<uint32_t> outlined = view_pixels(0);
    ASSERT_TRUE(hl::scroll(d, perspective_ids::kRotXArrows, SB_LINEUP));
    ASSERT_TRUE(hl::scroll(d, perspective_ids::kRotXArrows, SB_LINEUP));
    EXPECT_EQ(effects.perspectiveRotX, 361);
    EXPECT_EQ(get_dlg_item_int(d, perspective_ids::kRotXEdit), 361);
    EXPECT_NE(view_pixels(0), outlined) << "the outline follows";
    ASSERT_TRUE(hl::scroll(d, perspective_ids::kPosZArrows, SB_LINEDOWN));
    EXPECT_EQ(effects.perspectivePosZ, 479);
    ASSERT_TRUE(hl::scroll(d, perspective_ids::kPosZArrows, SB_PAGEDOWN));
    EXPECT_EQ(effects.perspectivePosZ, 479) << "only the arrows step";

    // Hold must be on already; the checks on the linked zooms below rest on it, and the later
    // press would otherwise switch it on, not off.
    ASSERT_EQ(operations.perspectiveHold, 1);
    ASSERT_TRUE(hl::scroll(d, perspective_ids::kZoomHArrows, SB_LINEUP));
    EXPECT_EQ(effects.perspectiveZoomH, 241);
    EXPECT_EQ(effects.perspectiveZoomV, 241);
    EXPECT_EQ(get_dlg_item_int(d, perspective_ids::kZoomVEdit), 241);
    ASSERT_TRUE(hl::scroll(d, perspective_ids::kZoomVArrows, SB_LINEDOWN));
    EXPECT_EQ(effects.perspectiveZoomH, 240);
    EXPECT_EQ(get_dlg_item_int(d, perspective_ids::kZoomHEdit), 240);

    ASSERT_TRUE(hl::press(d, perspective_ids::kHoldBox));  // Hold off
    EXPECT_EQ(operations.perspectiveHold, 0);
    ASSERT_TRUE(hl::scroll(d, perspective_ids::kZoomHArrows, SB_LINEUP));
    EXPECT_EQ(effects.perspectiveZoomV, 240);
    // Zooms are 241 and 240 at this point. Switching Hold on brings them together at once, with
    // the horizontal one deciding.
    ASSERT_TRUE(hl::press(d, perspective_ids::kHoldBox));  // on again: V takes H
    EXPECT_EQ(effects.perspectiveZoomV, 241);
    EXPECT_EQ(get_dlg_item_int(d, perspective_ids::kZoomVEdit), 241);

    // A typed zoom is taken as it is, Hold or not, and the outline follows.
    const std::vector<uint32_t> before = view_pixels(0);
    type_and_leave(d, perspective_ids::kZoomHEdit, "100");
    EXPECT_EQ(effects.perspectiveZoomH, 100);
    EXPECT_EQ(effects.perspectiveZoomV, 241);
    EXPECT_NE(view_pixels(0), before);
}

TEST_F(PerspectiveControls, GrabButtonsChooseWhatADragChanges) {
    effects.perspectiveGrab = 0;
    const Hwnd d = choose(3134);
    using namespace perspective_ids;
    struct Case {
        uint32_t button;
        int16_t grab;
    };
    // The setting starts at 0, so the button for 0 comes last: by then the value is 2 and the
    // press has to change it.
    const Case cases[] = {{kPosXGrab, 3}, {kZoomVGrab, 7}, {kRotYGrab, 1}, {kRotZGrab, 2}, {kRotXGrab, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(hl::press(d, c.button));
        EXPECT_EQ(effects.perspectiveGrab, c.grab) << c.button;
        int checked = 0;
        // Counts across all eight buttons, from the three groups of rotation, position and zoom,
        // since choosing one must clear the rest.
        for (uint32_t id : {kRotXGrab, kRotYGrab, kRotZGrab, kPosXGrab, kPosYGrab, kPosZGrab, kZoomHGrab, kZoomVGrab})
            checked += is_dlg_button_checked(d, id) ? 1 : 0;
        EXPECT_EQ(checked, 1);
        EXPECT_TRUE(is_dlg_button_checked(d, c.button));
    }
}

// ---- Enlarge and Reduce ----------------------------------------------------------------------------------

TEST_F(OpCommands, SizeBoxesShowTheSizesAndFollowTheSliders) {
    // New sizes are old size times percent over 100: 320 * 200 / 100 = 640 and 200 * 150 / 100 =
    // 300.
    effects.resizeOldWidth = 320, effects.resizeOldHeight = 200;
    effects.enlargeWidthPercent = 200, effects.enlargeHeightPercent = 150;
    Hwnd d = choose(3163);
    EXPECT_EQ(get_dlg_item_int(d, resize_ids::kOldWidth), 320);
    EXPECT_EQ(get_dlg_item_int(d, resize_ids::kOldHeight), 200);
    EXPECT_EQ(get_dlg_item_int(d, resize_ids::kNewWidth), 640);
    EXPECT_EQ(get_dlg_item_int(d, resize_ids::kNewHeight), 300);
    EXPECT_EQ(effects.enlargeNewWidth, 640);

    ASSERT_TRUE(hl::scroll(d, resize_ids::kWidthBar, SB_LINERIGHT));
    // One line step adds one percent: 320 * 201 / 100 = 643.2, with the fraction dropped.
    EXPECT_EQ(effects.enlargeNewWidth, 643);
    EXPECT_EQ(get_dlg_item_int(d, resize_ids::kNewWidth), 643);
    // A typed percent leaves the boxes until the next step.
    type_and_leave(d, resize_ids::kWidthEdit, "500");
    EXPECT_EQ(effects.enlargeWidthPercent, 500);
    EXPECT_EQ(get_dlg_item_int(d, resize_ids::kNewWidth), 643);

    effects.reduceWidthPercent = 50, effects.reduceHeightPercent = 25;
    d = choose(3164);
    EXPECT_EQ(get_dlg_item_int(d, resize_ids::kNewWidth), 160);
    EXPECT_EQ(get_dlg_item_int(d, resize_ids::kNewHeight), 50);
    ASSERT_TRUE(hl::scroll(d, resize_ids::kHeightBar, SB_PAGERIGHT));
    // A page step adds ten percent, from 25 to 35, and 200 * 35 / 100 = 70.
    EXPECT_EQ(effects.reduceNewHeight, 70);
    EXPECT_EQ(get_dlg_item_int(d, resize_ids::kNewHeight), 70);
}

TEST_F(OpCommands, TypedSizesSetTheReferenceAndThePercent) {
    effects.resizeOldWidth = 320, effects.resizeOldHeight = 200;
    effects.enlargeWidthPercent = 200;
    Hwnd d = choose(3163);
    // Old Width 0 becomes 1: the percent is the new width times 100.
    type_and_leave(d, resize_ids::kOldWidth, "0");
    EXPECT_EQ(effects.resizeOldWidth, 1);
    EXPECT_EQ(effects.enlargeNewWidth, 640);
    EXPECT_EQ(effects.enlargeWidthPercent, 64000);
    EXPECT_EQ(get_dlg_item_int(d, resize_ids::kWidthEdit), 64000);
    EXPECT_EQ(pos(d, resize_ids::kWidthBar), 1000) << "the slider shows its end";

    // With an old width of 100, the new width and the percent are the same number in the checks
    // that follow.
    type_and_leave(d, resize_ids::kOldWidth, "100");
    type_and_leave(d, resize_ids::kNewWidth, "150");
    EXPECT_EQ(effects.enlargeWidthPercent, 150);
    EXPECT_EQ(pos(d, resize_ids::kWidthBar), 150);
    type_and_leave(d, resize_ids::kNewWidth, "50");
    EXPECT_EQ(effects.enlargeWidthPercent, 50) << "below the slider's range too";
    // The old height is still 200, so 300 * 100 / 200 = 150.
    type_and_leave(d, resize_ids::kNewHeight, "300");
    EXPECT_EQ(effects.enlargeNewHeight, 300);
    EXPECT_EQ(effects.enlargeHeightPercent, 150);
    EXPECT_EQ(get_dlg_item_int(d, resize_ids::kHeightEdit), 150);
    type_and_leave(d, resize_ids::kNewWidth, "70000");
    EXPECT_EQ(effects.enlargeNewWidth, 0) << "beyond 16 bits reads as 0";

    // Reduce: an Old box alone changes nothing until its New box is left.
    effects.resizeOldWidth = 320, effects.reduceWidthPercent = 50;
    d = choose(3164);
    type_and_leave(d, resize_ids::kOldWidth, "400");
    EXPECT_EQ(effects.resizeOldWidth, 320);
    EXPECT_EQ(effects.reduceWidthPercent, 50);
    // Leaving the New box takes both typed sizes together: 100 * 100 / 400 = 25. With the stored
    // 320 the result would have been 31.
    type_and_leave(d, resize_ids::kNewWidth, "100");
    EXPECT_EQ(effects.resizeOldWidth, 400);
    EXPECT_EQ(effects.reduceNewWidth, 100);
    EXPECT_EQ(effects.reduceWidthPercent, 25);
    EXPECT_EQ(pos(d, resize_ids::kWidthBar), 25);
}

}  // namespace
