/*
 * Checks the colour conversions, the sixteen custom colours and the colour chooser against a
 * dialog replaced by a plain function. The conversion tests work on values alone, while the later
 * ones read and write the globals core and colorChooser, which a fixture resets around each test.
 * In the chooser tests control runs from choose_color through colorChooser.runDialog into the
 * fake, which records the request, edits it and accepts or cancels; the assertions then look at
 * the caller's variables and at core. The last test calls the dialog's hook directly and watches
 * which messages lead to help.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "app/app_reset.h"
#include "core/color.h"
#include "core/state.h"
#include "effects/state.h"
#include "platform/messages.h"

namespace {

// The conversion works in place: the three channels go in, and hue, saturation and value are read
// from the same struct afterwards.
RgbHsv from_rgb(int16_t r, int16_t g, int16_t b) {
    RgbHsv c;
    c.red = r;
    c.green = g;
    c.blue = b;
    rgb_to_hsv(c);
    return c;
}

RgbHsv from_hsv(int16_t h, int16_t s, int16_t v) {
    RgbHsv c;
    c.hue = h;
    c.saturation = s;
    c.value = v;
    hsv_to_rgb(c);
    return c;
}

// Keeps the return trip apart from the input because whole-number HSV loses detail. For (10, 200,
// 100) the hue is 120 + 90 * 120 / 280 = 158 and the saturation 255 * 190 / 200 = 242, both cut
// down; going back, blue is 10 + 190 * 38 / 82 = 98 instead of 100.
struct ConversionCase {
    std::array<int16_t, 3> rgb;
    std::array<int16_t, 3> hsv;
    std::array<int16_t, 3> back;  // hsv_to_rgb of hsv
};

TEST(RgbHsv, KnownColoursAndTheirWayBack) {
    const ConversionCase cases[] = {
        {{255, 0, 0}, {0, 255, 255}, {255, 0, 0}},
        {{255, 255, 0}, {60, 255, 255}, {255, 255, 0}},
        {{0, 255, 0}, {120, 255, 255}, {0, 255, 0}},
        {{0, 255, 255}, {180, 255, 255}, {0, 255, 255}},
        {{0, 0, 255}, {240, 255, 255}, {0, 0, 255}},
        {{255, 0, 255}, {300, 255, 255}, {255, 0, 255}},
        {{128, 128, 128}, {0, 0, 128}, {128, 128, 128}},
        {{0, 0, 0}, {0, 255, 0}, {0, 0, 0}},  // black counts as fully saturated
        {{255, 255, 255}, {0, 0, 255}, {255, 255, 255}},
        // Truncation: the middle channel comes back a step or two lower.
        {{255, 128, 0}, {40, 255, 255}, {255, 127, 0}},
        {{10, 200, 100}, {158, 242, 200}, {10, 200, 98}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2]);
        const RgbHsv hsv = from_rgb(c.rgb[0], c.rgb[1], c.rgb[2]);
        EXPECT_EQ((std::array<int16_t, 3>{hsv.hue, hsv.saturation, hsv.value}), c.hsv);
        const RgbHsv back = from_hsv(c.hsv[0], c.hsv[1], c.hsv[2]);
        EXPECT_EQ((std::array<int16_t, 3>{back.red, back.green, back.blue}), c.back);
    }
}

TEST(RgbHsv, HueFollowsTheSmallestChannelInOrderBlueRedGreen) {
    // Blue and red both smallest: blue decides, so the hue runs from red towards green.
    EXPECT_EQ(from_rgb(10, 100, 10).hue, 120);
    // The smallest channel is taken off first: red 100 - 10 = 90 and green 50 - 10 = 40, so
    // green's share of the 120 degrees is 40 * 120 / 130 = 36 after integer division.
    EXPECT_EQ(from_rgb(100, 50, 10).hue, 40 * 120 / 130);
    // Red smallest: between green (120) and blue (240).
    EXPECT_EQ(from_rgb(0, 100, 50).hue, 120 + 50 * 120 / 150);
    // Green smallest: between blue (240) and red (360).
    EXPECT_EQ(from_rgb(200, 0, 100).hue, 240 + 200 * 120 / 300);
}

TEST(RgbHsv, ZeroSaturationGivesGreyForEveryHue) {
    // Includes both 0 and 360, since either end of the hue range is accepted as input.
    for (int16_t h = 0; h <= 360; h += 15) {
        const RgbHsv c = from_hsv(h, 0, 77);
        EXPECT_EQ(c.red, 77) << h;
        EXPECT_EQ(c.green, 77) << h;
        EXPECT_EQ(c.blue, 77) << h;
    }
}

// The largest and the smallest channel come back exactly; whole degrees of hue cost the middle
// channel up to 8 steps at full brightness.
TEST(RgbHsv, EveryColourComesBackNearlyTheSame) {
    // Both step sizes divide 255, so the loops reach the full-brightness edges of the colour cube
    // as well as black, without visiting all 16 million colours.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 5) {
                RgbHsv c = from_rgb(int16_t(r), int16_t(g), int16_t(b));
                hsv_to_rgb(c);
                // The input is compared from the loop variables, because hsv_to_rgb has by now
                // overwritten the channels held in c.
                const int in[3] = {r, g, b};
                const int out[3] = {c.red, c.green, c.blue};
                const int lo = std::min({r, g, b}), hi = std::max({r, g, b});
                for (int k = 0; k < 3; ++k) {
                    // A middle channel that equals the smallest or largest one also has to come
                    // back exactly; the tolerance is for values strictly between them.
                    if (in[k] == lo || in[k] == hi)
                        ASSERT_EQ(out[k], in[k]) << r << "," << g << "," << b;
                    else
                        ASSERT_LE(std::abs(out[k] - in[k]), 8) << r << "," << g << "," << b;
                }
            }
}

TEST(RgbHsv, WildInputsAreClamped) {
    // Clamping gives (255, 0, 255), which explains the full saturation and value expected below.
    const RgbHsv hsv = from_rgb(1000, -50, 300);
    EXPECT_GE(hsv.hue, 0);
    EXPECT_LE(hsv.hue, 360);
    EXPECT_EQ(hsv.saturation, 255);
    EXPECT_EQ(hsv.value, 255);
    // Takes the extremes of int16_t and the values just outside 0 to 360, so that an overflow or
    // an off-by-one at the hue limits would show as a channel outside a byte.
    for (int16_t h : {int16_t(-32768), int16_t(-1), int16_t(361), int16_t(32767)})
        for (int16_t s : {int16_t(-32768), int16_t(0), int16_t(32767)})
            for (int16_t v : {int16_t(-32768), int16_t(255), int16_t(32767)}) {
                const RgbHsv c = from_hsv(h, s, v);
                for (int16_t channel : {c.red, c.green, c.blue}) {
                    ASSERT_GE(channel, 0);
                    ASSERT_LE(channel, 255);
                }
            }
}

// Resets the global chooser before and after each test, so that a callback installed by one test
// can't be called in the next.
class CustomColors : public testing::Test {
protected:
    void SetUp() override {
        app_state_reset();
        colorChooser = ColorChooser{};
    }
    void TearDown() override { colorChooser = ColorChooser{}; }
};

TEST_F(CustomColors, StoreAndReadBack) {
    ASSERT_EQ(set_custom_color(3, 17, 200, 0), 0);
    EXPECT_EQ(core.customColors[3], plat::rgb(17, 200, 0));
    // Starts from -1, which no stored channel can be, so the checks prove that the call wrote all
    // three.
    int16_t r = -1, g = -1, b = -1;
    ASSERT_EQ(get_custom_color(3, r, g, b), 0);
    EXPECT_EQ(r, 17);
    EXPECT_EQ(g, 200);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(core.sampleColor, (std::array<int32_t, 3>{0, 0, 0}));  // only the sixteenth is the sample
}

TEST_F(CustomColors, SixteenthSetsTheSampleAndChannelsAreBytes) {
    // Here channels are clamped, not wrapped: 300 becomes 255 and -4 becomes 0. choose_color
    // differs, keeping the low byte of what its caller passes.
    set_custom_color(15, 300, -4, 90);
    EXPECT_EQ(core.customColors[15], plat::rgb(255, 0, 90));
    EXPECT_EQ(core.sampleColor, (std::array<int32_t, 3>{255, 0, 90}));
}

TEST_F(CustomColors, IndexOutOfRangeChangesNothing) {
    EXPECT_EQ(set_custom_color(16, 1, 2, 3), 1);
    EXPECT_EQ(set_custom_color(-1, 1, 2, 3), 1);
    // The sevens show that a refused read leaves the caller's variable as it was.
    int16_t r = 7, g = 7, b = 7;
    EXPECT_EQ(get_custom_color(16, r, g, b), 1);
    EXPECT_EQ(r, 7);
    for (plat::Colorref c : core.customColors) EXPECT_EQ(c, 0u);
}

// A scripted colour dialog: records what it was given and answers as told.
struct FakeDialog {
    // The state is static because runDialog is given a plain function, which has no object to keep
    // it in.
    static inline ColorDialogRequest seen;
    static inline int calls = 0;
    static inline bool ok = true;
    static inline plat::Colorref answer = 0;
    static inline std::optional<plat::Colorref> newSixteenth;

    static bool run(ColorDialogRequest& request) {
        ++calls;
        // The copy has to come before the edits below, or seen would hold the fake's own changes
        // instead of what choose_color passed in.
        seen = request;
        if (newSixteenth) request.customColors[15] = *newSixteenth;
        // Written even when the dialog is about to be cancelled, so the cancel test can tell that
        // edits to the request are dropped.
        request.customColors[0] = plat::rgb(1, 2, 3);
        if (!ok) return false;
        request.color = answer;
        return true;
    }
    // Static members outlive a test, so the fixture calls this before each one.
    static void reset() {
        seen = ColorDialogRequest{};
        calls = 0;
        ok = true;
        answer = 0;
        newSixteenth.reset();
    }
};

class ColorChooserTest : public CustomColors {
protected:
    void SetUp() override {
        // The base has to run first: it replaces colorChooser and resets the application state,
        // which would undo the settings made below.
        CustomColors::SetUp();
        FakeDialog::reset();
        colorChooser.runDialog = FakeDialog::run;
        core.mainWindow = 42;
        core.sampleColor = {10, 200, 100};
    }
};

TEST_F(ColorChooserTest, OpensOnTheCallersColourWithTheSampleAsSixteenth) {
    FakeDialog::answer = plat::rgb(9, 8, 7);
    // 300 is 256 + 44, hence the red of 44 expected in the request.
    int16_t r = 300, g = 20, b = 30;  // only the low bytes reach the dialog
    ASSERT_EQ(choose_color(r, g, b), 0);
    EXPECT_EQ(FakeDialog::seen.owner, 42u);
    EXPECT_EQ(FakeDialog::seen.color, plat::rgb(44, 20, 30));
    EXPECT_EQ(FakeDialog::seen.customColors[15], plat::rgb(10, 200, 100));
    EXPECT_TRUE(FakeDialog::seen.fullOpen);
    EXPECT_TRUE(FakeDialog::seen.helpButton);
    EXPECT_EQ(FakeDialog::seen.hook, &COLORSPROC);
    EXPECT_EQ(r, 9);
    EXPECT_EQ(g, 8);
    EXPECT_EQ(b, 7);
}

TEST_F(ColorChooserTest, ChoosingKeepsAnUntouchedSampleAndRecomputesItsHsv) {
    // Deliberately doesn't match the sample, so the test sees the HSV recomputed although the
    // sample colour itself stays the same.
    core.sampleHsv = {1, 2, 3};
    int16_t r = 0, g = 0, b = 0;
    ASSERT_EQ(choose_color(r, g, b), 0);
    EXPECT_EQ(core.sampleColor, (std::array<int32_t, 3>{10, 200, 100}));
    EXPECT_EQ(core.sampleHsv, (std::array<int32_t, 3>{158, 242, 200}));
    EXPECT_EQ(core.customColors[0], plat::rgb(1, 2, 3));  // custom colours changed in the dialog stay
}

TEST_F(ColorChooserTest, ASixteenthChangedInTheDialogBecomesTheSample) {
    FakeDialog::newSixteenth = plat::rgb(0, 0, 255);
    int16_t r = 0, g = 0, b = 0;
    ASSERT_EQ(choose_color(r, g, b), 0);
    EXPECT_EQ(core.sampleColor, (std::array<int32_t, 3>{0, 0, 255}));
    EXPECT_EQ(core.sampleHsv, (std::array<int32_t, 3>{240, 255, 255}));
}

TEST_F(ColorChooserTest, CancelChangesNothing) {
    FakeDialog::ok = false;
    // The fake changes slots 0 and 15 and then returns false; neither the custom colours nor the
    // sample may pick that up.
    FakeDialog::newSixteenth = plat::rgb(0, 0, 255);
    core.sampleHsv = {1, 2, 3};
    int16_t r = 5, g = 6, b = 7;
    EXPECT_EQ(choose_color(r, g, b), 1);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(g, 6);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(core.sampleColor, (std::array<int32_t, 3>{10, 200, 100}));
    EXPECT_EQ(core.sampleHsv, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(core.customColors[0], 0u);
}

TEST_F(ColorChooserTest, NoDialogCountsAsCancel) {
    // With no callback installed, choose_color returns the same 1 as for a cancelled dialog.
    colorChooser.runDialog = nullptr;
    int16_t r = 5, g = 6, b = 7;
    EXPECT_EQ(choose_color(r, g, b), 1);
    EXPECT_EQ(r, 5);
}

struct HelpCall {
    static inline int calls = 0;
    static inline plat::Hwnd owner = 0;
    // Strings rather than pointers, so the recorded text doesn't depend on how long the caller's
    // arguments live.
    static inline std::string file, keyword;
    static void show(plat::Hwnd o, const char* f, const char* k) {
        ++calls;
        owner = o;
        file = f;
        keyword = k;
    }
};

TEST_F(ColorChooserTest, HookAnswersOnlyTheHelpButton) {
    // The fixture resets FakeDialog but not this counter.
    HelpCall::calls = 0;
    colorChooser.showHelp = HelpCall::show;
    // Message and control id both have to match: this call has the wrong id, the next one the
    // right id with the wrong message.
    EXPECT_EQ(COLORSPROC(7, plat::WM_COMMAND, plat::make_command_wparam(1, 0), 0), 0);
    EXPECT_EQ(COLORSPROC(7, plat::WM_PAINT, plat::make_command_wparam(kColorHelpButton, 0), 0), 0);
    EXPECT_EQ(HelpCall::calls, 0);
    EXPECT_EQ(COLORSPROC(7, plat::WM_COMMAND, plat::make_command_wparam(kColorHelpButton, 0), 0), 1);
    EXPECT_EQ(HelpCall::calls, 1);
    // The help window belongs to core.mainWindow, 42 from the fixture, and not to the window 7
    // that received the message.
    EXPECT_EQ(HelpCall::owner, 42u);
    EXPECT_EQ(HelpCall::file, "zt.hlp");
    EXPECT_EQ(HelpCall::keyword, "Color Palette Controls");
    colorChooser.showHelp = nullptr;
    // Without a help callback the button still counts as handled, so the answer stays 1.
    EXPECT_EQ(COLORSPROC(7, plat::WM_COMMAND, plat::make_command_wparam(kColorHelpButton, 0), 0), 1);
}

}  // namespace
