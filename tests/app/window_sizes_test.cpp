// The trend, profile, colour map and film windows open large enough to show every control they
// draw, whatever smaller place the settings give them; a larger stored place is kept.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "core/buttons.h"
#include "core/state.h"
#include "effects/state.h"
#include "film/film_panel.h"
#include "film/state.h"
#include "operations/curve_windows.h"
#include "operations/map_window.h"
#include "operations/state.h"
#include "operations/trend_window.h"
#include "operations/trends.h"
#include "platform/headless/test_api.h"
#include "platform/window.h"
#include "tests/app/app_fixture.h"

namespace hl = plat::headless;
using plat::Hwnd;
using plat::Rect;

namespace {

// Starts the whole program through AppFixture and opens windows as the program does, then compares
// the button table with each window's client area. The arrays are members because the curve
// windows work on the buffers they are given, which must last until TearDown has closed those
// windows.
class WindowSizes : public AppFixture {
protected:
    void TearDown() override {
        // The windows and trends go first, while the program state they rest on is still there;
        // AppFixture::TearDown then takes that down.
        close_profile_window();
        trends_free_all();
        AppFixture::TearDown();
    }

    // Every drawn control of the window lies inside its client area; answers how many it has.
    static int controls_inside(Hwnd window) {
        const Rect client = plat::get_client_rect(window);
        int n = 0;
        for (int16_t i = 0; i < core.buttonCount; ++i) {
            // The button table is shared by all windows, so entries of the others are skipped.
            if (core.bwnd[size_t(i)] != window) continue;
            ++n;
            const Rect r{core.bx1[size_t(i)], core.by1[size_t(i)], core.bx2[size_t(i)], core.by2[size_t(i)]};
            // bx2 and by2 are taken as the last pixel of a control, hence the strict comparison:
            // in a client 200 wide a control may reach 199 but not 200.
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right < client.right && r.bottom < client.bottom)
                << "control " << core.bret[size_t(i)] << " at " << r.left << "," << r.top << ".." << r.right << ","
                << r.bottom << " in a client of " << client.right << " x " << client.bottom;
        }
        // The count lets the caller notice a window that made too few controls, or none, which
        // would otherwise pass without a single check.
        return n;
    }

    std::array<int16_t, 201> curve{};
    std::array<int16_t, 256> red{}, green{}, blue{};
};

TEST_F(WindowSizes, CurveAndTrendWindowsShowEveryControl) {
    struct Case {
        const char* what;
        // Opens the window and lets the queue run empty before answering its handle. A trend is
        // found again by the address of the value it belongs to.
        std::function<Hwnd()> open;
        int controls;
    };
    const Case cases[] = {
        {"value trend",
         [] {
             open_trend_window(&effects.asterizeRed, "Red", 0, 255, 0);
             hl::run_until_idle();
             return trend_find(&effects.asterizeRed)->window;
         },
         13},
        {"switch trend",
         [] {
             open_trend_window(&effects.asterizeBlue, "Blue", 0, 1, 1);
             hl::run_until_idle();
             return trend_find(&effects.asterizeBlue)->window;
         },
         7},
        {"profile",
         [this] {
             open_profile_window(curve.data(), "Asterize Arm Profile", 0, 255);
             hl::run_until_idle();
             return operations.curveWindow;
         },
         8},
        {"colour map",
         [this] {
             open_color_map_window(red.data(), green.data(), blue.data(), "Color Map", 0, 255);
             hl::run_until_idle();
             return operations.curveWindow;
         },
         10},
    };
    start();
    core.currentOp = 3111;
    // The places of a first run: the settings' defaults.
    ASSERT_EQ(core.posTrend.width, 200);
    // Guards the premise: were the default places ever large enough on their own, the test would
    // pass without showing that the windows grow.
    ASSERT_EQ(core.posProfile.width, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Hwnd window = c.open();
        ASSERT_NE(window, 0u);
        EXPECT_EQ(controls_inside(window), c.controls);
        // Never below the size a person could give it.
        const plat::MinMaxInfo mm = plat::query_min_max_info(window);
        const Rect outer = plat::get_window_rect(window);
        // A minimum track size counts the frame, so it is compared with the window rectangle and
        // not with the client area.
        EXPECT_GE(outer.width(), mm.minTrackSize.x);
        EXPECT_GE(outer.height(), mm.minTrackSize.y);
    }
}

TEST_F(WindowSizes, FilmWindowShowsItsControlsAndCounters) {
    start();  // the film strip is shown from start-up, at its default place
    ASSERT_EQ(core.posFilm.width, 394);
    const Hwnd window = film.filmWindow;
    ASSERT_NE(window, 0u);
    hl::run_until_idle();
    EXPECT_EQ(controls_inside(window), 12);
    const Rect client = plat::get_client_rect(window);
    // The counter and the time are not in the button table, so controls_inside misses them; their
    // boxes are worked out from the client's height and checked separately.
    for (const Rect& box : {film_counter_box(client.bottom), film_time_box(client.bottom)})
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right < client.right && box.bottom < client.bottom)
            << box.left << ".." << box.right << " in a client " << client.right << " wide";
}

TEST_F(WindowSizes, ALargerStoredPlaceIsKept) {
    // Written before start, which reads it. The numbers are x, y, width and height, so the strip
    // must come out 600 by 150.
    write_settings("PosFilm=137 256 600 150\r\n");
    start();
    const Rect strip = plat::get_window_rect(film.filmWindow);
    EXPECT_EQ(strip.width(), 600);
    EXPECT_EQ(strip.height(), 150);
    // The trend and profile places are set in core after the start but before the windows open,
    // since opening is when they are used.
    core.posTrend = {30, 40, 500, 260};
    core.posProfile = {20, 20, 420, 260};
    open_trend_window(&effects.asterizeRed, "Red", 0, 255, 0);
    open_profile_window(curve.data(), "Asterize Arm Profile", 0, 255);
    hl::run_until_idle();
    const Rect trend = plat::get_window_rect(trend_find(&effects.asterizeRed)->window);
    const Rect profile = plat::get_window_rect(operations.curveWindow);
    EXPECT_EQ(trend.width(), 500);
    EXPECT_EQ(trend.height(), 260);
    EXPECT_EQ(profile.width(), 420);
    EXPECT_EQ(profile.height(), 260);
}

}  // namespace
