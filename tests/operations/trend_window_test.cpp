// The trend window as a person uses it: its title and place, the thirteen buttons (and the
// switch row's seven) on small trends whose results are known, copy and paste between ranges and
// across a change of the frame total, strokes of the mouse drawing values and switch bars,
// and the ways it closes (close box, "Off", a deleted trend, another operation).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/state.h"
#include "effects/state.h"
#include "film/sequence_controls.h"
#include "film/state.h"
#include "operations/controls_window.h"
#include "operations/state.h"
#include "operations/trend_window.h"
#include "operations/trends.h"
#include "platform/headless/test_api.h"
#include "platform/window.h"
#include "resources/dialogs_operations.h"
#include "tests/app/app_fixture.h"

namespace hl = plat::headless;
using plat::Hwnd;
using plat::Point;

namespace {

// Runs on the headless platform. The tests reach a trend in two ways: through its window, with
// clicks and strokes, and through its record in the list, which is found by the address of the
// setting.
class TrendWindow : public AppFixture {
protected:
    // The totals are written after start(), so they replace what starting left there.
    // lastFrameCount is the old total that apply_total_frames_change() resamples from, so it has
    // to agree with the 7 frames the trends are made with.
    void SetUp() override {
        AppFixture::SetUp();
        start();
        core.showFilm = 0;
        core.posTrend = {30, 40, 500, 260};
        film.totalFrames = 7;
        film.lastFrameCount = 7;
    }
    // Freeing the trends also destroys their open windows, so it comes first, while the
    // application is still standing.
    void TearDown() override {
        trends_free_all();
        AppFixture::TearDown();
    }

    // Opens the setting's trend window as a Trend button does; answers the window.
    Hwnd open(int32_t* setting, const char* name, int32_t low, int32_t high, int16_t switchFlag = 0) {
        EXPECT_EQ(open_trend_window(setting, name, low, high, switchFlag), 0);
        hl::run_until_idle();
        const Trend* t = trend_find(setting);
        return t ? t->window : 0;
    }
    static Point centre_of(Hwnd window, int16_t id) {
        // button_find() gives an index into the parallel corner arrays, or -1. The corners are
        // read anew at each call, so a click still lands after sizing has moved the buttons. A
        // button that isn't there fails the test and gives an empty point, so -1 is not used as an
        // index.
        const int16_t i = button_find(window, id);
        EXPECT_GE(i, 0) << "button " << id;
        if (i < 0) return {};
        return {(core.bx1[size_t(i)] + core.bx2[size_t(i)]) / 2, (core.by1[size_t(i)] + core.by2[size_t(i)]) / 2};
    }
    static void click_button(Hwnd window, int16_t id) {
        hl::click(window, centre_of(window, id));
        hl::run_until_idle();
    }
    static std::vector<int16_t> values_of(const Trend* t) { return {t->values, t->values + t->frames}; }
    static void set_values(Trend* t, const std::vector<int16_t>& v) { std::copy(v.begin(), v.end(), t->values); }
    // The client point of frame i at value v, as the graph draws it.
    static Point point_of(const Trend* t, int32_t i, int32_t v) {
        // The first and last frames lie on the left and right edges, frames - 1 steps apart; the
        // max keeps one step for a single frame, which would otherwise divide by zero. minValue
        // lies on the bottom edge: with a range of 0 to 500 and a height of 200, the value 250
        // comes out 100 pixels above it. The range must not be empty, since its width is a
        // divisor.
        const plat::Rect& g = t->graphRect;
        const int32_t n1 = std::max(t->frames - 1, 1);
        return {g.left + g.width() * i / n1, g.bottom + (t->minValue - v) * g.height() / (t->maxValue - t->minValue)};
    }
};

TEST_F(TrendWindow, OpeningMakesTheTrendTitlesThePlacesAndRaisesAnOpenWindow) {
    core.currentOp = 3111;
    operations.projectModified = 0;
    const Hwnd red = open(&effects.asterizeRed, "Red", 0, 255);
    ASSERT_NE(red, 0u);
    EXPECT_EQ(plat::get_window_text(red), "Trend - Asterize: Red");
    EXPECT_EQ(operations.projectModified, 1) << "a new trend changes the project";
    EXPECT_EQ(plat::get_class_name(red), "trendClass");
    const Trend* t = trend_find(&effects.asterizeRed);
    EXPECT_EQ(t->buttonsMade, 1);
    const plat::Rect c = plat::get_client_rect(red), g = t->graphRect;
    EXPECT_EQ((std::vector<int32_t>{g.left, g.top, g.right, g.bottom}), (std::vector<int32_t>{42, 5, c.right - 6, c.bottom - 49}));

    const Hwnd level = open(&areas.TranLevel, "Transparency: Level", 0, 255);
    EXPECT_EQ(plat::get_window_text(level), "Trend - Transparency: Level");
    // The second trend's window sits two pixels further on each way.
    const plat::Rect a = plat::get_window_rect(red), b = plat::get_window_rect(level);
    EXPECT_EQ(b.left - a.left, 2);
    EXPECT_EQ(b.top - a.top, 2);
    EXPECT_EQ(a.width(), 500);

    operations.projectModified = 0;
    EXPECT_EQ(open(&effects.asterizeRed, "Red", 0, 255), red) << "one window a trend";
    EXPECT_EQ(operations.projectModified, 0);
    const Point least = plat::query_min_max_info(red).minTrackSize;
    EXPECT_EQ(least.x, 427);
    EXPECT_EQ(least.y, 128);
}

TEST_F(TrendWindow, ATrendButtonOfTheOperationControlsOpensItsWindow) {
    ASSERT_EQ(select_operation(core.currentOp, 3111), 0);
    hl::run_until_idle();
    ASSERT_NE(operations.opDialog, 0u);
    // Set before the press, because a new trend takes the setting's value at that moment into its
    // frames. The test names no range; the 255 expected below comes with the button.
    effects.asterizeRed = 64;
    ASSERT_TRUE(hl::press(operations.opDialog, asterize_ids::kRedTrend));
    hl::run_until_idle();
    const Trend* t = trend_find(&effects.asterizeRed);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(plat::get_window_text(t->window), "Trend - Asterize: Red");
    EXPECT_EQ(t->maxValue, 255);
    EXPECT_EQ(values_of(t), std::vector<int16_t>(7, 64));
}

TEST_F(TrendWindow, ValueButtonsReshapeTheCurveWithinItsRange) {
    struct Case {
        const char* what;
        int16_t id;
        int32_t low, high;
        std::vector<int16_t> before, after;
    };
    // Raise and lower move by 5 and then clamp, which also pulls in values that began outside the
    // range (120 becomes 100). The ramp over 0 to 30 reaches its far bound in steps of 30 / 3 =
    // 10. Over a span of 360 the divisor is the frame count, 360 / 12 = 30, so the last frame
    // stops at 330 and doesn't repeat the first angle. Smoothing 9, 0, 100 gives (9 + 2 * 0 + 100)
    // / 4 = 27.
    const Case cases[] = {
        {"shift left wraps", kTrendShiftLeft, 0, 100, {1, 2, 3, 4}, {2, 3, 4, 1}},
        {"shift right wraps", kTrendShiftRight, 0, 100, {1, 2, 3, 4}, {4, 1, 2, 3}},
        {"no shift left of three frames", kTrendShiftLeft, 0, 100, {1, 2, 3}, {1, 2, 3}},
        {"no shift right of three frames", kTrendShiftRight, 0, 100, {1, 2, 3}, {1, 2, 3}},
        {"raise stops at the maximum", kTrendRaise, 0, 100, {97, 10, 100, 120}, {100, 15, 100, 100}},
        {"lower stops at the minimum", kTrendLower, -10, 100, {-8, 10, -10, -30}, {-10, 5, -10, -10}},
        {"ramp up over 0..100", kTrendRampUp, 0, 100, std::vector<int16_t>(11), {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {"ramp up over a full turn stops a step short", kTrendRampUp, 0, 360, std::vector<int16_t>(12),
         {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}},
        {"ramp down over -180..180", kTrendRampDown, -180, 180, std::vector<int16_t>(4), {180, 90, 0, -90}},
        {"ramp down over 0..30", kTrendRampDown, 0, 30, std::vector<int16_t>(4), {30, 20, 10, 0}},
        {"mirror of five", kTrendMirror, 0, 100, {1, 2, 3, 4, 5}, {1, 2, 3, 2, 1}},
        {"mirror of four", kTrendMirror, 0, 100, {1, 2, 3, 4}, {1, 2, 2, 1}},
        {"invert within 0..255", kTrendInvert, 0, 255, {10, 0, 255}, {245, 255, 0}},
        {"smooth weighs 1, 2, 1 and keeps the ends", kTrendSmooth, 0, 100, {9, 0, 100, 0, 9}, {9, 27, 50, 27, 9}},
        {"smooth sums beyond 16 bits", kTrendSmooth, 0, 32767, {32000, 32000, 32000}, {32000, 32000, 32000}},
        {"sharpen leaves a constant", kTrendSharpen, 0, 100, std::vector<int16_t>(30, 40), std::vector<int16_t>(30, 40)},
        {"sharpen lifts a peak and holds to the range", kTrendSharpen, 0, 200, {0, 0, 0, 100, 0, 0, 0},
         // The 21 values around every frame hold the whole trend: S / 21 = 4.
         {0, 0, 0, 124, 0, 0, 0}},
        {"sharpen pushes a step apart", kTrendSharpen, 0, 100, {20, 20, 20, 80, 80, 80},
         // S / 21 at frames 1..4 (edges repeated): 45, 48, 51, 54.
         {20, 14, 13, 87, 86, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t setting = 0;
        film.totalFrames = int32_t(c.before.size());
        Trend* t = trend_create(&setting, nullptr, c.low, c.high, 0);
        ASSERT_NE(t, nullptr);
        set_values(t, c.before);
        // Window 0 is enough: the button works on the trend given by its index, so the arithmetic
        // is tested without opening a window.
        EXPECT_EQ(press_trend_button(0, c.id, trend_index_of_setting(&setting)), 0);
        // In the sharpening rows a value moves away from its 21-value mean by a quarter of the
        // distance, truncated and then clamped: 100 + (100 - 4) / 4 = 124, 20 + (20 - 45) / 4 =
        // 14, 80 + (80 - 51) / 4 = 87. The first and last frames keep their values.
        EXPECT_EQ(values_of(t), c.after);
        // Trends are keyed by the setting's address, and the next round's setting may well have
        // the same one. Without the deletion trend_create() would then answer the old trend, with
        // its old range and length.
        trend_delete(&setting);
    }
}

TEST_F(TrendWindow, ASwitchTrendHasTheShortRowAndTogglesItsBars) {
    core.currentOp = 3111;
    film.totalFrames = 5;
    const Hwnd w = open(&effects.asterizeTaper, "Taper", 0, 1, 1);
    ASSERT_NE(w, 0u);
    // A switch holds just 0 or 1, so the buttons that step, ramp or blend values are left out. The
    // two left edges below pin down where the shorter row puts its buttons.
    for (int16_t id : {kTrendRaise, kTrendLower, kTrendSharpen, kTrendSmooth, kTrendRampUp, kTrendRampDown})
        EXPECT_EQ(button_find(w, id), -1) << id;
    EXPECT_EQ(core.bx1[size_t(button_find(w, kTrendOff))], 205);
    EXPECT_EQ(core.bx1[size_t(button_find(w, kTrendShiftRight))], 29);

    Trend* t = trend_find(&effects.asterizeTaper);
    set_values(t, {1, 0, 0, 1, 1});
    click_button(w, kTrendInvert);
    EXPECT_EQ(values_of(t), (std::vector<int16_t>{0, 1, 1, 0, 0}));

    // A stroke from an off frame paints every frame it crosses on, and the bars show it.
    const Point from = point_of(t, 0, 0), to = point_of(t, 2, 0);
    // Both ends are lifted 20 pixels off the bottom edge to lie inside the graph. The frame under
    // the start decides what is painted: frame 0 is 0, so the stroke paints 1. Frames 1 and 2
    // already hold 1 and keep it, so a stroke sets frames and doesn't toggle them.
    hl::drag(w, {from.x, from.y - 20}, {to.x, to.y - 20}, plat::MouseButton::Left, 0, 3);
    hl::run_until_idle();
    EXPECT_EQ(values_of(t), (std::vector<int16_t>{1, 1, 1, 0, 0}));
    const plat::Rect& g = t->graphRect;
    // Halfway up, a bar that is on shows green and an off frame black. The mask drops the pixel's
    // top byte. Frame 4 is the last and lies on the graph's right edge, so its sample is taken one
    // pixel further left.
    const int32_t middle = (g.top + g.bottom) / 2;
    EXPECT_EQ(hl::pixel(w, point_of(t, 1, 0).x, middle) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(hl::pixel(w, point_of(t, 4, 0).x - 1, middle) & 0xFFFFFF, 0x000000u);
}

TEST_F(TrendWindow, CopyAndPasteMapBetweenRangesAndNeverPastTheCopiedFrames) {
    int32_t percent = 0, angle = 0, flag = 0;
    Trend* p = trend_create(&percent, nullptr, 0, 100, 0);
    Trend* a = trend_create(&angle, nullptr, 0, 360, 0);
    Trend* s = trend_create(&flag, nullptr, 0, 1, 1);
    const int32_t ip = trend_index_of_setting(&percent), ia = trend_index_of_setting(&angle), is = trend_index_of_setting(&flag);

    // Registered before the paste, because the message box is answered while press_trend_button()
    // is still running. The paste answers 0 all the same and leaves the trend as it was.
    hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, plat::IDOK); });
    EXPECT_EQ(press_trend_button(0, kTrendPaste, ia), 0);
    EXPECT_EQ(core.messageHeading, "Message 067") << "nothing copied yet";
    EXPECT_EQ(values_of(a), std::vector<int16_t>(7, 0));

    // A pasted value keeps its relative place in the range: 25 of 0 to 100 is a quarter, so it
    // becomes 90 of 0 to 360.
    set_values(p, {50, 50, 0, 100, 50, 50, 25});
    ASSERT_EQ(press_trend_button(0, kTrendCopy, ip), 0);
    press_trend_button(0, kTrendPaste, ia);
    EXPECT_EQ(values_of(a), (std::vector<int16_t>{180, 180, 0, 360, 180, 180, 90}));
    press_trend_button(0, kTrendPaste, is);
    EXPECT_EQ(values_of(s), (std::vector<int16_t>{0, 0, 0, 1, 0, 0, 0})) << "50 is not above the middle";

    // The total grows after the copy: a paste fills the seven frames copied, no more.
    film.totalFrames = 13;
    // Resamples the trends from 7 to 13 frames. The records stay, so p, a and s can still be used,
    // but growing gives them new value arrays: a pointer to the old values must not be kept across
    // this call.
    ASSERT_EQ(apply_total_frames_change(), 0);
    ASSERT_EQ(a->frames, 13);
    std::fill_n(a->values, 13, int16_t(7));
    press_trend_button(0, kTrendPaste, ia);
    EXPECT_EQ(values_of(a), (std::vector<int16_t>{180, 180, 0, 360, 180, 180, 90, 7, 7, 7, 7, 7, 7}));
    // A copy at the new total makes room for it.
    std::fill_n(p->values, 13, int16_t(100));
    ASSERT_EQ(press_trend_button(0, kTrendCopy, ip), 0);
    EXPECT_GE(operations.trendPasteRoom, 13);
    press_trend_button(0, kTrendPaste, ia);
    EXPECT_EQ(values_of(a), std::vector<int16_t>(13, 360));

    // Ranges as wide as a file may give them map without overflowing the product.
    int32_t wide = 0, wider = 0;
    // Each range is 2^32 - 1 wide. The value 32767 lies 2^31 + 32767 above the minimum, and that
    // offset times the width passes 2^63, more than a signed 64-bit integer holds. Both ranges are
    // the same, so the paste must give back the copied values exactly.
    Trend* w1 = trend_create(&wide, nullptr, INT32_MIN, INT32_MAX, 0);
    Trend* w2 = trend_create(&wider, nullptr, INT32_MIN, INT32_MAX, 0);
    set_values(w1, {32767, 0, -32768, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    ASSERT_EQ(press_trend_button(0, kTrendCopy, trend_index_of_setting(&wide)), 0);
    press_trend_button(0, kTrendPaste, trend_index_of_setting(&wider));
    EXPECT_EQ(values_of(w2), values_of(w1));
}

TEST_F(TrendWindow, AStrokeDrawsTheStraightLineBetweenItsPointsAndAClickOneFrame) {
    core.currentOp = 3131;
    film.totalFrames = 21;
    effects.domeDistortion = 0;
    const Hwnd w = open(&effects.domeDistortion, "Distortion%", 0, 500);
    ASSERT_NE(w, 0u);
    const Trend* t = trend_find(&effects.domeDistortion);
    const plat::Rect g = t->graphRect;
    // 21 frames have 20 steps between them, so 200 pixels make a step at least 10 wide. The click
    // 3 pixels right of frame 17 below is then still nearest to that frame.
    ASSERT_GE(g.width(), 200);
    // Turns a pixel row into a value, with 500 at the top edge and 0 at the bottom. At a height of
    // 200, a row 50 pixels down gives -50 * 500 / 200 + 500 = 375. A pixel row can stand for
    // several values, so 100 and 400 may not come back exactly from point_of(); the test expects
    // what the rows give.
    auto value_at = [&g](int32_t y) { return std::clamp((g.top - y) * 500 / (g.bottom - g.top) + 500, 0, 500); };

    const Point a = point_of(t, 4, 100), b = point_of(t, 14, 400);
    hl::drag(w, a, b, plat::MouseButton::Left, 0, 1);
    hl::run_until_idle();
    const int32_t va = value_at(a.y), vb = value_at(b.y);
    EXPECT_EQ(t->values[4], va);
    EXPECT_EQ(t->values[14], vb);
    // Frame 4 gives va and frame 14 gives vb. With 100 and 400, frame 9 would be 100 + (-300 * -5)
    // / 10 = 250.
    for (int32_t i = 4; i <= 14; ++i) EXPECT_EQ(t->values[i], va + (va - vb) * (4 - i) / 10) << "frame " << i;
    EXPECT_EQ(t->values[3], 0);
    EXPECT_EQ(t->values[15], 0);
    EXPECT_EQ(operations.trendDragging, 0);
    const Point mid = point_of(t, 9, t->values[9]);
    EXPECT_EQ(hl::pixel(w, mid.x, mid.y) & 0xFFFFFF, 0x00FF00u) << "the new line is drawn";
    const Point gone = point_of(t, 9, 0);
    EXPECT_NE(hl::pixel(w, gone.x + 2, gone.y) & 0xFFFFFF, 0x00FF00u) << "the old one erased";

    // A click a little right of frame 17 sets that frame alone; one outside the graph nothing.
    const std::vector<int16_t> before = values_of(t);
    const Point c = point_of(t, 17, 250);
    hl::click(w, {c.x + 3, c.y});
    hl::run_until_idle();
    for (int32_t i = 0; i < 21; ++i) EXPECT_EQ(t->values[i], i == 17 ? value_at(c.y) : before[size_t(i)]) << "frame " << i;
    // Frame 0 is the one this point would change if it were pulled into the graph.
    hl::click(w, {g.left - 2, g.top + 10});
    hl::run_until_idle();
    EXPECT_EQ(t->values[0], before[0]);
}

TEST_F(TrendWindow, ATrendWithoutARangeIsDrawnAndEditedWithoutDividingByZero) {
    // Only a file can give a trend whose maximum equals its minimum.
    int32_t setting = 5;
    Trend* t = trend_create(&setting, nullptr, 5, 5, 0);
    ASSERT_NE(t, nullptr);
    const Hwnd w = open(&setting, "Flat", 5, 5);
    ASSERT_NE(w, 0u);
    const plat::Rect g = t->graphRect;
    // The points come from the graph's rectangle, because point_of() divides by the width of the
    // range. With both bounds at 5, clamping leaves 5 as the one possible value, so neither the
    // stroke nor the buttons may change a frame.
    hl::drag(w, {g.left + 5, g.top + 5}, {g.right - 5, g.bottom - 5});
    for (int16_t id : {kTrendRampUp, kTrendInvert, kTrendSharpen}) click_button(w, id);
    EXPECT_EQ(values_of(t), std::vector<int16_t>(7, 5));
}

TEST_F(TrendWindow, ClosingRecordsThePlaceAndOffEndsTheTrend) {
    core.currentOp = 3121;
    const Hwnd w = open(&effects.motionBlurLength, "Length", 0, 200);
    ASSERT_NE(w, 0u);
    // Sizing moves the buttons with the bottom edge and records the new size.
    const int32_t offTop = core.by1[size_t(button_find(w, kTrendOff))];
    ASSERT_TRUE(hl::size_by_frame(w, 40, 30));
    hl::run_until_idle();
    EXPECT_EQ(core.by1[size_t(button_find(w, kTrendOff))], offTop + 30);
    EXPECT_EQ(core.posTrend.width, 540);
    EXPECT_EQ(core.posTrend.height, 290);

    // The recorded place started at 30, 40, so moving by 15 and 5 makes both coordinates 45.
    ASSERT_TRUE(hl::move_by_caption(w, 15, 5));
    ASSERT_TRUE(hl::close(w));
    hl::run_until_idle();
    EXPECT_FALSE(plat::is_window(w));
    EXPECT_EQ(button_find(w, kTrendOff), -1) << "its buttons go with it";
    EXPECT_EQ(core.posTrend.x, 45);
    EXPECT_EQ(core.posTrend.y, 45);
    const Trend* t = trend_find(&effects.motionBlurLength);
    ASSERT_NE(t, nullptr) << "the trend outlives its window";
    EXPECT_EQ(t->window, 0u);

    // Another window's "Off" ends its trend; the setting keeps its value.
    const Hwnd again = open(&effects.motionBlurLength, "Length", 0, 200);
    // The stored place counts from inside the main window's frame, so that window's left edge and
    // the frame width are taken off the screen position first.
    EXPECT_EQ(plat::get_window_rect(again).left - plat::get_window_rect(core.mainWindow).left - core.frameWidth, 45);
    // Frame 0 and the setting are made to differ, so that "Off" writing this value into the
    // setting would show.
    trend_find(&effects.motionBlurLength)->values[0] = 3;
    effects.motionBlurLength = 77;
    click_button(again, kTrendOff);
    EXPECT_FALSE(plat::is_window(again));
    EXPECT_EQ(trend_find(&effects.motionBlurLength), nullptr);
    EXPECT_EQ(effects.motionBlurLength, 77);
}

TEST_F(TrendWindow, DeletingATrendOrChoosingAnOperationClosesItsWindow) {
    core.currentOp = 3121;
    const Hwnd length = open(&effects.motionBlurLength, "Length", 0, 200);
    const Hwnd amount = open(&effects.motionBlurAmount, "Amount", 0, 100);
    ASSERT_NE(length, 0u);
    ASSERT_NE(amount, 0u);
    EXPECT_EQ(trend_delete(&effects.motionBlurLength), 0);
    EXPECT_FALSE(plat::is_window(length));
    EXPECT_TRUE(plat::is_window(amount));

    ASSERT_EQ(select_operation(3121, 3121), 0) << "the same operation again closes them too";
    hl::run_until_idle();
    EXPECT_FALSE(plat::is_window(amount));
    ASSERT_NE(trend_find(&effects.motionBlurAmount), nullptr) << "the trend stays";
    EXPECT_EQ(trend_find(&effects.motionBlurAmount)->window, 0u);

    // Freeing everything destroys open windows without recording their place.
    const Hwnd reopened = open(&effects.motionBlurAmount, "Amount", 0, 100);
    hl::move_by_caption(reopened, 30, 30);
    // Taken after the move, so the comparison covers just what trends_free_all() does to the
    // stored place.
    const WindowPlace place = core.posTrend;
    trends_free_all();
    EXPECT_FALSE(plat::is_window(reopened));
    EXPECT_EQ(core.posTrend, place);
}

TEST_F(TrendWindow, ItsPaintShowsTheRangeTheBevelAndTheCurve) {
    core.currentOp = 3131;
    // Half the range, set before the trend is made, so the curve is a level line at half height. A
    // sample one pixel beside a frame's point therefore still hits it.
    effects.domeDistortion = 250;
    const Hwnd w = open(&effects.domeDistortion, "Distortion%", 0, 500);
    ASSERT_NE(w, 0u);
    // Painted again as a person's uncovering would ask, not through a button.
    plat::invalidate_rect(w, nullptr, true);
    plat::update_window(w);
    hl::run_until_idle();
    const Trend* t = trend_find(&effects.domeDistortion);
    const plat::Rect g = t->graphRect;
    const Point mid = point_of(t, 3, 250);
    EXPECT_EQ(hl::pixel(w, mid.x + 1, mid.y) & 0xFFFFFF, 0x00FF00u) << "the curve";
    EXPECT_EQ(hl::pixel(w, g.left + 1, g.top + 1) & 0xFFFFFF, 0x000000u) << "the black ground";
    // The graph begins at 42, so this sample lies two pixels outside it, as does the one beyond
    // the right edge. Dark on the left and light on the right make the graph look sunken.
    EXPECT_EQ(hl::pixel(w, 40, g.top + 10) & 0xFFFFFF, 0x404040u) << "the dark bevel";
    EXPECT_EQ(hl::pixel(w, g.right + 2, g.top + 10) & 0xFFFFFF, 0xC0C0C0u) << "the light bevel";
}

}  // namespace
