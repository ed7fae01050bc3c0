// The profile window: its buttons on small curves whose results are known (the wrap of the
// shifts, the clamp of raise and lower, Symmetry, Smooth and Sharpen), strokes of the mouse
// scripted in the window, retargeting the one window to another curve, and closing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/state.h"
#include "effects/asterize.h"
#include "effects/refraction_profiles.h"
#include "effects/state.h"
#include "operations/curve_windows.h"
#include "operations/state.h"
#include "platform/headless/test_api.h"
#include "platform/window.h"
#include "tests/app/app_fixture.h"

namespace hl = plat::headless;

namespace {

using Curve = std::array<int16_t, 201>;

// Opens the window on a zeroed 201-entry curve that the fixture owns. The window edits that array
// in place, so a test assigns `curve`, sends input and reads the result back from the same
// storage.
class ProfileWindow : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
        // The place has to be set before the window opens; the closing test later expects this
        // same 420 by 260 back.
        core.posProfile = {20, 20, 420, 260};
        ASSERT_EQ(open_profile_window(curve.data(), "Test Profile", 0, 255), 0);
        hl::run_until_idle();
        window = operations.curveWindow;
        ASSERT_NE(window, 0u);
    }
    void TearDown() override {
        // Runs while `curve` still exists, since the window works on its storage. After the test
        // that clicks Close there is no window left, so this call must also cope with none being
        // open.
        close_profile_window();
        AppFixture::TearDown();
    }
    // The client point of index i and value v, as the graph draws it.
    plat::Point point_of(int32_t i, int32_t v) const {
        // Read at each call because the rectangle belongs to the window's state. Value 0 lies on
        // the bottom edge and 255 on the top; in a graph 300 wide, index 33 falls at 33 * 300 /
        // 200 = 49 pixels from the left, the half dropped.
        const plat::Rect& g = operations.profileGraphRect;
        return {g.left + g.width() * i / 200, g.bottom + (0 - v) * g.height() / 255};
    }
    Curve curve{};
    plat::Hwnd window = 0;
};

Curve from(const std::function<int32_t(int32_t)>& f) {
    Curve c{};
    for (int32_t i = 0; i < 201; ++i) c[size_t(i)] = int16_t(f(i));
    return c;
}

TEST_F(ProfileWindow, ButtonsReshapeTheCurveWithinItsRange) {
    struct Case {
        const char* name;
        int16_t id;
        Curve before;
        std::function<void(const Curve&)> check;
    };
    const Curve ramp = from([](int32_t i) { return i; });
    const std::vector<Case> cases = {
        {"shift left wraps the first four to the end", kProfileShiftLeft, from([](int32_t i) { return i < 4 ? i + 1 : 0; }),
         [](const Curve& c) {
             // The shift is four places: old entries 0 to 3 land in 197 to 200, and old entry 4, a
             // zero, becomes entry 0.
             EXPECT_EQ((std::array{c[197], c[198], c[199], c[200]}), (std::array<int16_t, 4>{1, 2, 3, 4}));
             EXPECT_EQ(c[0], 0);
         }},
        {"shift right wraps the last four to the start", kProfileShiftRight, ramp,
         [](const Curve& c) {
             EXPECT_EQ((std::array{c[0], c[1], c[2], c[3], c[4]}), (std::array<int16_t, 5>{197, 198, 199, 200, 0}));
             EXPECT_EQ(c[200], 196);
         }},
        {"raise stops at the maximum", kProfileRaise, from([](int32_t i) { return i == 9 ? 252 : 10; }),
         [](const Curve& c) {
             // The step is 5, as entry 10 shows by going from 10 to 15, so 252 would reach 257 and
             // is held at 255.
             EXPECT_EQ(c[9], 255);
             EXPECT_EQ(c[10], 15);
         }},
        {"lower stops at the minimum", kProfileLower, from([](int32_t i) { return i == 9 ? 3 : 10; }),
         [](const Curve& c) {
             EXPECT_EQ(c[9], 0);
             EXPECT_EQ(c[10], 5);
         }},
        {"symmetry makes a tent of a ramp", kProfileSymmetry, ramp,
         [](const Curve& c) {
             // The first half is mirrored onto the second: entry 150 takes the 50 of entry 50 and
             // entry 200 the 0 of entry 0, while entry 100 is its own mirror.
             EXPECT_EQ(c[100], 100);
             EXPECT_EQ(c[150], 50);
             EXPECT_EQ(c[200], 0);
             EXPECT_EQ(c[50], 50);
         }},
        {"smooth keeps a whole-number slope and the ends", kProfileSmooth, ramp,
         [&ramp](const Curve& c) { EXPECT_EQ(c, ramp); }},
        {"smooth rounds a spike down", kProfileSmooth, from([](int32_t i) { return i == 50 ? 100 : 0; }),
         [](const Curve& c) {
             // These fit weights of 1/4, 1/2, 1/4 on the old values. Smoothing in place would fail
             // here: entry 49 would already be 25, giving (25 + 200 + 0) / 4 = 56 at entry 50
             // instead of 50.
             EXPECT_EQ((std::array{c[49], c[50], c[51]}), (std::array<int16_t, 3>{25, 50, 25}));
         }},
        {"sharpen leaves a constant", kProfileSharpen, from([](int32_t) { return 77; }),
         [](const Curve& c) { EXPECT_EQ(c, from([](int32_t) { return 77; })); }},
        {"sharpen lifts a step's top and keeps the ends", kProfileSharpen,
         from([](int32_t i) { return i < 100 ? 0 : 200; }),
         [](const Curve& c) {
             // At 100 the window holds 10 zeros and 11 values of 200: 200 + (200 - 104) / 4.
             EXPECT_EQ(c[100], 224);
             EXPECT_EQ(c[99], 0) << "0 + (0 - 2000 / 21) / 4, held at the minimum";
             EXPECT_EQ(c[0], 0);
             EXPECT_EQ(c[200], 200);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies into the same array, so the window's pointer stays good from case to case.
        curve = c.before;
        EXPECT_EQ(press_profile_button(window, c.id), 0);
        c.check(curve);
    }
}

TEST_F(ProfileWindow, TheGraphIsDrawnWhenTheWindowOpens) {
    // The buttons drawn first must not leave the frame's paint clipped to nothing.
    const plat::Point p = point_of(33, 0);
    EXPECT_EQ(hl::pixel(window, p.x, p.y) & 0xFFFFFF, 0x00FF00u);
    // Three rows above the line must be background; without this check a graph filled solid green
    // would pass.
    EXPECT_EQ(hl::pixel(window, p.x, p.y - 3) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(hl::pixel(window, 40, 20) & 0xFFFFFF, 0x404040u) << "the bevel";
}

TEST_F(ProfileWindow, AClickOnADrawnButtonPressesIt) {
    curve = from([](int32_t i) { return i < 4 ? i + 1 : 0; });
    const int16_t i = button_find(window, kProfileShiftLeft);
    ASSERT_GE(i, 0);
    // `button_find` gives an index into the rectangle arrays in `core`. Clicking the centre also
    // tests the hit test and message path, which `press_profile_button` leaves out.
    hl::click(window, {(core.bx1[size_t(i)] + core.bx2[size_t(i)]) / 2, (core.by1[size_t(i)] + core.by2[size_t(i)]) / 2});
    hl::run_until_idle();
    EXPECT_EQ(curve[197], 1);
    EXPECT_EQ(curve[200], 4);
}

TEST_F(ProfileWindow, AStrokeDrawsTheStraightLineBetweenItsPoints) {
    const plat::Rect g = operations.profileGraphRect;
    ASSERT_FALSE(g.empty());
    // With fewer than 200 columns, neighbouring indices would share a column and a stroke could
    // not reach each one.
    ASSERT_GE(g.width(), 200);
    // Value under a client row, as the window reads it.
    auto value_at = [&g](int32_t y) { return std::clamp(255 + (y - g.top) * (0 - 255) / (g.bottom - g.top), 0, 255); };
    auto index_at = [&g](int32_t x) { return std::clamp((x - g.left) * 200 / (g.right - g.left), 0, 200); };

    const plat::Point a = point_of(20, 50), b = point_of(120, 200);
    hl::drag(window, a, b, plat::MouseButton::Left, 0, 1);
    hl::run_until_idle();
    // Both mappings truncate, so the point made for index 20 may read back as 19. The expectations
    // therefore start from the pixels, not from 20, 50, 120 and 200.
    const int32_t ia = index_at(a.x), ib = index_at(b.x), va = value_at(a.y), vb = value_at(b.y);
    EXPECT_EQ(curve[size_t(ia)], va);
    EXPECT_EQ(curve[size_t(ib)], vb);
    for (int32_t i = ia; i <= ib; ++i)
        EXPECT_EQ(curve[size_t(i)], va + (va - vb) * (ia - i) / (ib - ia)) << "index " << i;
    // The curve began as zeros, so these two entries show that the stroke stops exactly at its
    // ends.
    EXPECT_EQ(curve[size_t(ia - 1)], 0);
    EXPECT_EQ(curve[size_t(ib + 1)], 0);
    EXPECT_EQ(operations.profileDragging, 0);

    // The line on screen follows: green at the middle of the span, none left above it.
    const plat::Point mid = point_of((ia + ib) / 2, curve[size_t((ia + ib) / 2)]);
    EXPECT_EQ(hl::pixel(window, mid.x, mid.y) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(ProfileWindow, AClickWithoutMovingSetsOneValueAndOutsideTheGraphNone) {
    const plat::Point p = point_of(60, 128);
    const plat::Rect g = operations.profileGraphRect;
    hl::click(window, {p.x + 1, p.y});  // within the same index, rounded down
    hl::run_until_idle();
    const int32_t i = (p.x + 1 - g.left) * 200 / (g.right - g.left);
    int32_t set = 0;
    for (int32_t k = 0; k < 201; ++k) set += curve[size_t(k)] != 0;
    // Counting non-zero entries works because the curve starts as zeros and the click is near
    // value 128.
    EXPECT_EQ(set, 1);
    EXPECT_NE(curve[size_t(i)], 0);

    const Curve before = curve;
    // If this point were clamped into the graph instead of ignored, index 0 would take a value
    // near the top of the range.
    hl::click(window, {g.left - 2, g.top + 10});
    hl::click(window, {g.left + 10, g.bottom + 2});
    hl::run_until_idle();
    EXPECT_EQ(curve, before);
}

TEST_F(ProfileWindow, OpeningAnotherCurveRetitlesTheSameWindowAndCloseRecordsItsPlace) {
    // The curve must be allocated before the edit command opens the window on it.
    ASSERT_EQ(asterize_profile_alloc(), 0);
    asterize_profile_edit();
    hl::run_until_idle();
    // The same handle shows that the open window was given the new curve rather than replaced by a
    // second one.
    EXPECT_EQ(operations.curveWindow, window);
    EXPECT_EQ(plat::get_window_text(window), "Asterize Arm Profile");
    ASSERT_EQ(refraction_profiles_alloc(), 0);
    const RefractionCurveInfo& hue = refractionCurveInfo[kCircHue];
    ASSERT_EQ(open_profile_window(effects.refractionCurves[kCircHue], hue.title, hue.minimum, hue.maximum), 0);
    EXPECT_EQ(operations.curveWindow, window);
    EXPECT_EQ(plat::get_window_text(window), "Circumferential Hue Profile");
    EXPECT_EQ(operations.profileMax, 360);

    // A preset repaints the open graph; the raise then keeps to the hue range.
    std::fill_n(effects.refractionCurves[kCircHue], 201, int16_t(358));
    press_profile_button(window, kProfileRaise);
    EXPECT_EQ(effects.refractionCurves[kCircHue][0], 360);

    const int16_t i = button_find(window, kProfileClose);
    ASSERT_GE(i, 0);
    hl::click(window, {(core.bx1[size_t(i)] + core.bx2[size_t(i)]) / 2, (core.by1[size_t(i)] + core.by2[size_t(i)]) / 2});
    hl::run_until_idle();
    EXPECT_EQ(operations.curveWindow, 0u);
    EXPECT_EQ(operations.curveButtonsMade, 0);
    // The closed window's buttons must leave the table too, so a lookup on the old handle finds
    // nothing.
    EXPECT_EQ(button_find(window, kProfileClose), -1);
    EXPECT_EQ(core.posProfile.width, 420);
    EXPECT_EQ(core.posProfile.height, 260);
}

}  // namespace
