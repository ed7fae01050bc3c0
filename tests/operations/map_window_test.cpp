// The colour map window: its buttons on the chosen map only, the R, G and B buttons and the
// channel kept between openings, a scripted stroke into one map with the others restored on
// screen at the release, and the one curve window it shares with the profile window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/state.h"
#include "operations/controls_window.h"
#include "operations/curve_windows.h"
#include "operations/map_window.h"
#include "operations/state.h"
#include "platform/headless/test_api.h"
#include "platform/window.h"
#include "resources/dialogs_operations.h"
#include "tests/app/app_fixture.h"

namespace hl = plat::headless;

namespace {

using Map = std::array<int16_t, 256>;

// Builds a map by calling f for 0 to 255 in order. Results are narrowed to int16_t without
// clamping, so f has to keep to the range the test wants.
Map from(const std::function<int32_t(int32_t)>& f) {
    Map m{};
    for (int32_t i = 0; i < 256; ++i) m[size_t(i)] = int16_t(f(i));
    return m;
}
// Index and value are equal, so any edit shows up as a difference from the index.
const Map kIdentity = from([](int32_t i) { return i; });

// Opens the window over three maps that the fixture owns. The window is given raw pointers to
// them, so button presses and strokes change red, green and blue directly, and a test can also
// load a map by assigning to the member.
class MapWindow : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
        // Left, top, width and height, set before the window opens so that it takes this place.
        // The sizes expected later, such as 450 by 300, are counted from 420 by 260.
        core.posProfile = {20, 20, 420, 260};
        open();
        window = operations.curveWindow;
        ASSERT_NE(window, 0u);
    }
    // The profile window's close also closes a colour map window, so whichever is open goes before
    // the application is torn down and before the maps it points to are destroyed.
    void TearDown() override {
        close_profile_window();
        AppFixture::TearDown();
    }
    // A failed assertion here leaves just this helper and not the calling test, which is why SetUp
    // checks the window handle again.
    void open() {
        ASSERT_EQ(open_color_map_window(red.data(), green.data(), blue.data(), "Color Map", 0, 255), 0);
        hl::run_until_idle();
    }
    // Button rectangles live in core's arrays, and button_find gives the index into them or a
    // negative number. A missing button is reported as a failure and yields the point 0, 0,
    // without indexing the arrays.
    plat::Point centre_of(int16_t id) const {
        const int16_t i = button_find(window, id);
        EXPECT_GE(i, 0) << "button " << id;
        if (i < 0) return {};
        return {(core.bx1[size_t(i)] + core.bx2[size_t(i)]) / 2, (core.by1[size_t(i)] + core.by2[size_t(i)]) / 2};
    }
    // Goes through simulated mouse input, unlike the tests that call press_color_map_button
    // directly.
    void click(int16_t id) {
        hl::click(window, centre_of(id));
        hl::run_until_idle();
    }
    // Gives -1 for a button that does not exist, so a missing one cannot pass for one that is up.
    int16_t shown_pressed(int16_t id) const {
        const int16_t i = button_find(window, id);
        return i < 0 ? -1 : core.bdwn[size_t(i)];
    }
    // Where the plot draws index i with value v.
    plat::Point plot_point(int32_t i, int32_t v) const {
        const plat::Rect& g = operations.mapGraphRect;
        return {g.left - 1 + g.width() * i / 256, g.bottom - v * g.height() / 255};
    }
    // The leftmost client column read as index i, and a row read as value v.
    int32_t x_of(int32_t i) const {
        const plat::Rect& g = operations.mapGraphRect;
        // Adding 254 rounds the division up. With a plot 300 wide, index 60 gives 18254 / 255 =
        // 71; column 71 reads back as 71 * 255 / 300 = 60, while column 70 would read as 59.
        return g.left + (i * g.width() + 254) / 255;
    }
    // The top row reads as 255 and the bottom row as 0, with rows beyond them clamped. In a plot
    // 200 high, 50 rows below the top gives 255 - 63 = 192.
    int32_t value_at(int32_t y) const {
        const plat::Rect& g = operations.mapGraphRect;
        return std::clamp(255 - (y - g.top) * 255 / (g.bottom - g.top), 0, 255);
    }

    Map red = kIdentity, green = kIdentity, blue = kIdentity;
    plat::Hwnd window = 0;
};

TEST_F(MapWindow, ButtonsReshapeTheChosenMapOnly) {
    struct Case {
        const char* name;
        int16_t id;
        Map before;
        std::function<void(const Map&)> check;
    };
    // The wanted map is captured by value because the check runs after the temporary it was built
    // from is gone.
    auto is = [](const Map& want) { return [want](const Map& m) { EXPECT_EQ(m, want); }; };
    // Shift left puts 4 at index 0 and 0 at index 252. The smoothed spike is what weights of a
    // quarter, a half and a quarter give: 100 falls to 50 and leaves 25 on either side.
    const std::vector<Case> cases = {
        {"shift left wraps the first four to the end", kMapShiftLeft, kIdentity, is(from([](int32_t i) { return (i + 4) % 256; }))},
        {"shift right wraps the last four to the start", kMapShiftRight, kIdentity,
         is(from([](int32_t i) { return (i + 252) % 256; }))},
        {"raise stops at the maximum", kMapRaise, kIdentity, is(from([](int32_t i) { return std::min(i + 5, 255); }))},
        {"lower stops at the minimum", kMapLower, kIdentity, is(from([](int32_t i) { return std::max(i - 5, 0); }))},
        {"smooth keeps the identity", kMapSmooth, kIdentity, is(kIdentity)},
        {"sharpen keeps the identity", kMapSharpen, kIdentity, is(kIdentity)},
        {"smooth rounds a spike down", kMapSmooth, from([](int32_t i) { return i == 50 ? 100 : 0; }),
         is(from([](int32_t i) { return i == 50 ? 50 : i == 49 || i == 51 ? 25 : 0; }))},
        {"sharpen lifts a step's top and keeps the ends", kMapSharpen, from([](int32_t i) { return i < 128 ? 0 : 200; }),
         [](const Map& m) {
             // At 128 the window holds 10 zeros and 11 values of 200: 200 + (200 - 104) / 4.
             EXPECT_EQ(m[128], 224);
             // The window of 21 entries reaches ten to each side, so from 127 it takes in 128 to
             // 137, ten values of 200. That makes 0 - 95 / 4, which is below zero.
             EXPECT_EQ(m[127], 0) << "0 + (0 - 2000 / 21) / 4, held at the minimum";
             EXPECT_EQ(m[0], 0);
             EXPECT_EQ(m[255], 200);
         }},
    };
    // Chosen once, as the channel stays green through all the cases.
    click(kMapGreen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window holds a pointer to this array, so assigning to it is enough to give the
        // button its starting map.
        green = c.before;
        EXPECT_EQ(press_color_map_button(window, c.id), 0);
        c.check(green);
        EXPECT_EQ(red, kIdentity);
        EXPECT_EQ(blue, kIdentity);
    }
}

TEST_F(MapWindow, EditingButtonsKeepToTheRangeGiven) {
    // Opening again while the window is up gives it the new limits of 10 and 100.
    ASSERT_EQ(open_color_map_window(red.data(), green.data(), blue.data(), "Color Map", 10, 100), 0);
    // Values close to each limit: 98 + 5 would pass 100, and 50 + 5 shows a full step where there
    // is room.
    red = from([](int32_t i) { return i == 3 ? 98 : i == 4 ? 12 : 50; });
    press_color_map_button(window, kMapRaise);
    EXPECT_EQ(red[3], 100);
    EXPECT_EQ(red[5], 55);
    press_color_map_button(window, kMapLower);
    // The second press is needed to reach the limit: index 4 went from 12 up to 17, the first
    // lowering brings it back to 12, and this one would give 7 but stops at 10.
    press_color_map_button(window, kMapLower);
    EXPECT_EQ(red[4], 10);
}

TEST_F(MapWindow, TheChannelButtonShowsTheMapEditedAndSurvivesReopening) {
    EXPECT_EQ(operations.mapChannel, 0);
    EXPECT_EQ(operations.mapCurrent, red.data());
    EXPECT_EQ(shown_pressed(kMapRed), 1);
    EXPECT_EQ(shown_pressed(kMapGreen), 0);

    click(kMapGreen);
    EXPECT_EQ(operations.mapChannel, 1);
    EXPECT_EQ(operations.mapCurrent, green.data());
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ((std::array{shown_pressed(kMapRed), shown_pressed(kMapGreen), shown_pressed(kMapBlue)}),
              (std::array<int16_t, 3>{0, 1, 0}));

    // Pressed, then let go off the button: nothing is chosen, and the chosen one stays shown.
    for (const int16_t id : {kMapBlue, kMapGreen}) {
        // The list includes green, which is already chosen: letting go off its own button must not
        // release it either.
        SCOPED_TRACE(id);
        const plat::Point c = centre_of(id);
        hl::drag(window, c, {c.x + 200, c.y - 150}, plat::MouseButton::Left, 0, 2);
        hl::run_until_idle();
        EXPECT_EQ(operations.mapChannel, 1);
        EXPECT_EQ(shown_pressed(kMapGreen), 1);
        EXPECT_EQ(shown_pressed(kMapBlue), 0);
    }

    click(kMapClose);
    EXPECT_EQ(operations.curveWindow, 0u);
    open();
    // The old handle died with the closed window, and the helpers below use this member.
    window = operations.curveWindow;
    // No button was clicked since the reopening, so the green pointer comes from the channel that
    // was kept.
    EXPECT_EQ(operations.mapCurrent, green.data());
    EXPECT_EQ(shown_pressed(kMapGreen), 1);
    EXPECT_EQ(shown_pressed(kMapRed), 0);
    click(kMapShiftLeft);
    EXPECT_EQ(green[0], 4);
    EXPECT_EQ(red, kIdentity);
}

TEST_F(MapWindow, AStrokeEditsOnlyTheChosenMapAndTheReleaseRestoresTheOthers) {
    click(kMapBlue);
    const plat::Rect g = operations.mapGraphRect;
    // With fewer columns than indices, x_of could land on a column that reads as another index.
    ASSERT_GE(g.width(), 256);
    const plat::Point a{x_of(60), plot_point(0, 220).y}, b{x_of(180), plot_point(0, 200).y};
    // The values are read back from the pixel rows, since rounding to a row may make them differ
    // slightly from 220 and 200.
    const int32_t va = value_at(a.y), vb = value_at(b.y);

    // Press, move and release are sent separately so the state in the middle of the stroke can be
    // examined.
    hl::press(window, a);
    hl::move(window, b);
    hl::run_until_idle();
    EXPECT_EQ(operations.mapDragging, 1);
    // Mid-stroke the blue map's old line was drawn over in black, and the red and green lines
    // lying on it went with it.
    const plat::Point onIdentity = plot_point(120, 120);
    // The point at index 120, value 120 lies on the old identity lines, far below the new stroke,
    // which passes near 210 there. The mask drops the top byte and leaves red, green and blue in
    // that order.
    EXPECT_NE(hl::pixel(window, onIdentity.x, onIdentity.y) & 0xFFFFFF, 0xFF0000u);

    hl::release(window, b);
    hl::run_until_idle();
    EXPECT_EQ(operations.mapDragging, 0);
    EXPECT_EQ(hl::pixel(window, onIdentity.x, onIdentity.y) & 0xFFFFFF, 0xFF0000u) << "red is drawn last";
    // Red and green are still at 120 in this column, so blue is seen here without another line
    // over it.
    const plat::Point onBlue = plot_point(120, blue[120]);
    EXPECT_EQ(hl::pixel(window, onBlue.x, onBlue.y) & 0xFFFFFF, 0x0000FFu);

    EXPECT_EQ(blue[60], va);
    EXPECT_EQ(blue[180], vb);
    // A straight line between the ends. With 220 and 200, index 120 gets 220 + 20 * -60 / 120 =
    // 210. The division truncates towards zero, so the value stays 220 up to index 65 and first
    // drops to 219 at 66; rearranging the terms could change that rounding.
    for (int32_t i = 60; i <= 180; ++i) EXPECT_EQ(blue[size_t(i)], va + (va - vb) * (60 - i) / 120) << "index " << i;
    // The entries just outside the stroke keep their identity values.
    EXPECT_EQ(blue[59], 59);
    EXPECT_EQ(blue[181], 181);
    EXPECT_EQ(red, kIdentity);
    EXPECT_EQ(green, kIdentity);
}

TEST_F(MapWindow, ClicksAtThePlotsEdgesSetItsEndsAndOutsideItNothing) {
    const plat::Rect g = operations.mapGraphRect;
    red = from([](int32_t) { return 100; });
    // The right and bottom edges count as part of the plot: this corner sets index 255 to 255, and
    // the opposite one sets index 0 to 0.
    hl::click(window, {g.right, g.top});
    hl::click(window, {g.left, g.bottom});
    hl::run_until_idle();
    EXPECT_EQ(red[255], 255);
    EXPECT_EQ(red[0], 0);
    // Two of the 256 entries changed, so 254 still hold 100.
    EXPECT_EQ(std::count(red.begin(), red.end(), 100), 254);

    const Map before = red;
    hl::click(window, {g.left - 2, g.top + 10});
    hl::click(window, {g.left + 10, g.bottom + 2});
    hl::run_until_idle();
    EXPECT_EQ(red, before);
}

TEST_F(MapWindow, ReopeningRetargetsTheOneWindowAndClosingRecordsItsPlace) {
    // Drawn when it opens: the identity maps lie under the red line, the bevel round them.
    const plat::Point q = plot_point(64, 64);
    EXPECT_EQ(hl::pixel(window, q.x, q.y) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(hl::pixel(window, 40, 20) & 0xFFFFFF, 0x404040u);
    // At index 64 this map holds 191 where the identity holds 64, so red at the new height shows
    // that the new map was drawn.
    Map other = from([](int32_t i) { return 255 - i; });
    ASSERT_EQ(open_color_map_window(other.data(), green.data(), blue.data(), "Other Maps", 0, 255), 0);
    hl::run_until_idle();
    // The handle is unchanged: the open window took the new maps and title and was not made again.
    EXPECT_EQ(operations.curveWindow, window);
    EXPECT_EQ(plat::get_window_text(window), "Other Maps");
    // Shown at once: the falling map is red at its middle.
    const plat::Point p = plot_point(64, 255 - 64);
    EXPECT_EQ(hl::pixel(window, p.x, p.y) & 0xFFFFFF, 0xFF0000u);

    // Resizing keeps the buttons at their distance from the bottom.
    ASSERT_TRUE(hl::size_by_frame(window, 30, 40));
    hl::run_until_idle();
    const int32_t B = plat::get_client_rect(window).bottom;
    const int16_t i = button_find(window, kMapClose);
    ASSERT_GE(i, 0);
    // The button tops lie 37 above the client bottom and the plot ends at 49, which leaves 12
    // between them.
    EXPECT_EQ(core.by1[size_t(i)], B - 37);
    EXPECT_EQ(operations.mapGraphRect.bottom, B - 49);

    ASSERT_TRUE(hl::close(window));
    hl::run_until_idle();
    EXPECT_EQ(operations.curveWindow, 0u);
    EXPECT_FALSE(plat::is_window(window));
    EXPECT_EQ(operations.curveButtonsMade, 0);
    // The buttons must leave core's shared table together with their window.
    EXPECT_EQ(button_find(window, kMapClose), -1);
    // Closing records the size after the resize: 420 + 30 and 260 + 40.
    EXPECT_EQ(core.posProfile.width, 450);
    EXPECT_EQ(core.posProfile.height, 300);
    repaint_color_map_window();  // closed: nothing to paint, nothing to fail

    // Made again at the recorded place; a window that cannot be made leaves none.
    open();
    EXPECT_EQ(plat::get_window_rect(operations.curveWindow).width(), 450);
    // Closed first, because an open window would just be retargeted and the failing creation would
    // not be reached.
    close_color_map_window();
    const plat::Hwnd main = core.mainWindow;
    core.mainWindow = 0;
    EXPECT_EQ(open_color_map_window(red.data(), green.data(), blue.data(), "Color Map", 0, 255), 1);
    EXPECT_EQ(operations.curveWindow, 0u);
    // Put back before teardown, which runs with the application's main window in place.
    core.mainWindow = main;
}

TEST_F(MapWindow, TheProfileAndColourMapWindowsAreTheOneCurveWindowInTurn) {
    // The profile window is given a pointer to this local array, which therefore has to outlive
    // that window; reopening the colour map further down closes it in time.
    std::array<int16_t, 201> curve{};
    ASSERT_EQ(open_profile_window(curve.data(), "Asterize Arm Profile", 0, 255), 0);
    hl::run_until_idle();
    const plat::Hwnd profile = operations.curveWindow;
    EXPECT_FALSE(plat::is_window(window)) << "the maps gave the window up";
    EXPECT_EQ(plat::get_class_name(profile), "profileClass");
    EXPECT_EQ(button_find(window, kMapRed), -1);

    // Closing the colour map window leaves a profile window alone; repainting draws nothing.
    close_color_map_window();
    repaint_color_map_window();
    draw_color_map_plot();
    EXPECT_EQ(operations.curveWindow, profile);

    open();
    EXPECT_FALSE(plat::is_window(profile));
    EXPECT_EQ(plat::get_class_name(operations.curveWindow), "mapClass");
    EXPECT_EQ(plat::get_window_rect(operations.curveWindow).width(), 420) << "the shared place";

    // Shut-down closes whichever it is through the profile window's close.
    close_profile_window();
    EXPECT_EQ(operations.curveWindow, 0u);
}

TEST_F(MapWindow, LeavingHistogramClosesIt) {
    struct Case {
        int16_t from, to;
        bool closes;
    };
    // Choosing 3175 again while it is current closes the window too, whereas a change between two
    // other operations leaves it open.
    const Case cases[] = {{3175, 3131, true}, {3175, 3175, true}, {3131, 3172, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // Opened in each round, since the case before may have closed it.
        open();
        const plat::Hwnd map = operations.curveWindow;
        core.currentOp = c.from;
        EXPECT_EQ(select_operation(c.from, c.to), 0);
        EXPECT_EQ(plat::is_window(map), !c.closes);
        EXPECT_EQ(operations.curveWindow, c.closes ? 0u : map);
    }
}

TEST_F(MapWindow, TheHistogramDialogShowsEditsAndRepaintsTheMaps) {
    // The fixture's window goes first, so that Show Map has to make one itself, this time over the
    // maps in core.
    close_color_map_window();
    EXPECT_EQ(select_operation(core.currentOp, 3175), 0);
    hl::run_until_idle();
    const plat::Hwnd d = operations.opDialog;
    ASSERT_NE(d, 0u);
    ASSERT_TRUE(hl::press(d, histogram_ids::kShowMap));
    hl::run_until_idle();
    window = operations.curveWindow;
    ASSERT_NE(window, 0u);
    EXPECT_EQ(plat::get_window_text(window), "Color Map");
    EXPECT_EQ(operations.mapCurrent, core.rmap);

    hl::drag(window, {x_of(60), plot_point(0, 220).y}, {x_of(180), plot_point(0, 200).y}, plat::MouseButton::Left, 0, 1);
    hl::run_until_idle();
    // The stroke passes near 210 at its middle; the loose bound leaves room for the rounding to
    // pixel rows.
    EXPECT_GT(core.rmap[120], 190);
    EXPECT_EQ(core.gmap[120], 120);
    const plat::Point onIdentity = plot_point(120, 120);
    EXPECT_EQ(hl::pixel(window, onIdentity.x, onIdentity.y) & 0xFFFFFF, 0x00FF00u) << "green shows where red left";

    ASSERT_TRUE(hl::press(d, histogram_ids::kResetMap));
    hl::run_until_idle();
    EXPECT_EQ(core.rmap[120], 120);
    EXPECT_EQ(hl::pixel(window, onIdentity.x, onIdentity.y) & 0xFFFFFF, 0xFF0000u) << "repainted at once";

    plat::bring_window_to_top(window);  // from under the dialog's frame, which the press raised
    ASSERT_TRUE(hl::size_by_frame(window, 20, 0));
    hl::run_until_idle();
    EXPECT_EQ(select_operation(3175, 3131), 0);
    EXPECT_EQ(operations.curveWindow, 0u);
    // Leaving the operation records the place as well: 420 widened by 20.
    EXPECT_EQ(core.posProfile.width, 440);
}

}  // namespace
