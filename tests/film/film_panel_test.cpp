// The film window's panel: counters, buttons, sliders and the arrows' repeat.
#include "core/buttons.h"
#include "core/hooks.h"
#include "film/animation.h"
#include "film/film_panel.h"
#include "film/film_render.h"
#include "film_test.h"
#include "film/film_window.h"
#include "platform/window.h"

using namespace filmtest;
namespace hl = plat::headless;

// The frame passed in is 0-based and shown 1-based, both numbers right-aligned to three places; a
// four-digit number widens the text, so nothing is cut. Time is frames times milliseconds: 750 *
// 80 = 60000 ms, one minute.
TEST(FilmPanelText, CountersTimeAndSlider) {
    EXPECT_EQ(film_counter_text(4, 12), "  5 / 12");
    EXPECT_EQ(film_counter_text(999, 1000), "1000 /1000");
    EXPECT_EQ(film_time_text(750, 80), "01:00.000");
    EXPECT_EQ(film_time_text(10, 70), "00:00.700");
    EXPECT_EQ(film_time_text(0, 0), "00:00.000");
    // The slider runs from 0 to 1000 over the gaps between frames: frame 9 of 10 is 9 * 1000 / 9.
    EXPECT_EQ(film_frame_slider_value(9, 10), 1000);
    EXPECT_EQ(film_frame_slider_value(0, 1), 0);  // a one-frame film divides by nothing
    EXPECT_EQ(film_frame_slider_value(3, 1), 0);
}

// Opens a real film window with a 20-frame strip and no pictures in it, so frame indices run from
// 0 to 19. Clicks are aimed by pixel position, with rows measured up from the client area's bottom
// edge.
class FilmPanel : public FilmWindowTest {
protected:
    void SetUp() override {
        FilmWindowTest::SetUp();
        open_film_window(500, 200);
        make_store(20);
        client = plat::get_client_rect(film.filmWindow);
        // The layout comes before the paint, which makes the buttons; a fatal failure of the check
        // below keeps the test body from running.
        film_layout(client.right + 1, client.height() - kFilmPanelHeight);
        film_paint_controls();
        ASSERT_EQ(film.filmButtonsMade, 1);
    }
    int32_t row() const { return client.height() - 24 + 11; }
    plat::Point arrow_right() const { return {client.right / 2 + 38, client.height() - 49 + 8}; }
    // row() and arrow_right() are worked out from this copy, so a test that resizes the window has
    // to fetch it again before it clicks.
    plat::Rect client{};
};

TEST_F(FilmPanel, ButtonsMoveTheCurrentFrame) {
    struct Case {
        int32_t from, x, to;
    };
    // Steps of 8 are clamped to the strip: 3 - 8 would be -5 and 17 + 8 would be 25.
    const Case cases[] = {
        {3, 166, 0},    // back 8 stops at the first frame
        {17, 201, 19},  // forward 8 stops at the last
        {10, 236, 19},  // last
        {10, 131, 0},   // first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        film.filmCurrentFrame = c.from;
        hl::click(film.filmWindow, {c.x, row()});
        EXPECT_EQ(film.filmCurrentFrame, c.to);
    }
    // Starts away from 0 because the button at x 131 jumps to frame 0, so an action on press would
    // show.
    film.filmCurrentFrame = 10;
    hl::press(film.filmWindow, {131, row()});
    hl::release(film.filmWindow, {131, row() - 40});  // released off the button: nothing
    EXPECT_EQ(film.filmCurrentFrame, 10);
}

TEST_F(FilmPanel, FrameSliderMapsOntoTheFrames) {
    film.totalFrames = 10;
    core.sliderValue = 1000;
    film_button(film.filmWindow, 9708);
    EXPECT_EQ(film.filmCurrentFrame, 9);
    // Indices now end at 1999; only the count changes, as the handler is called directly with the
    // slider's value already set.
    film.totalFrames = 2000;
    film_button(film.filmWindow, 9708);
    EXPECT_EQ(film.filmCurrentFrame, 1998);  // the end stops short of the last frame
}

TEST_F(FilmPanel, ArrowRepeatsWhileHeldOverIt) {
    film.filmCurrentFrame = 0;
    const uint64_t start = hl::now();
    // The press itself makes the first step, 0 to 1; three timer ticks, 1500 ms together on the
    // test clock, make the other three.
    hl::press(film.filmWindow, arrow_right());
    EXPECT_EQ(film.filmCurrentFrame, 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(hl::advance_to_next_timer());
    EXPECT_EQ(film.filmCurrentFrame, 4);
    EXPECT_EQ(hl::now() - start, 1500u);
    hl::move(film.filmWindow, {arrow_right().x, arrow_right().y - 30});
    ASSERT_TRUE(hl::advance_to_next_timer());
    EXPECT_EQ(film.filmCurrentFrame, 4);  // off the arrow the repeat pauses
    hl::release(film.filmWindow, {arrow_right().x, arrow_right().y - 30});
    EXPECT_EQ(film.filmCurrentFrame, 4);
    // False means that no timer is left waiting.
    EXPECT_FALSE(hl::advance_to_next_timer());  // released off it, the timer still ends
}

TEST_F(FilmPanel, ArrowsDoNotActWhileAnimating) {
    ASSERT_EQ(film_toggle_animation(), 0);
    film.filmCurrentFrame = 5;
    hl::click(film.filmWindow, arrow_right());
    EXPECT_EQ(film.filmCurrentFrame, 5);
    EXPECT_EQ(film.filmAnimating, 1);
    plat::send_message(film.filmWindow, plat::WM_KEYDOWN, plat::VK_RIGHT, 0);  // the keys still move it
    EXPECT_EQ(film.filmCurrentFrame, 6);
    plat::send_message(film.filmWindow, plat::WM_KEYDOWN, plat::VK_LEFT, 0);
    plat::send_message(film.filmWindow, plat::WM_KEYDOWN, plat::VK_LEFT, 0);
    EXPECT_EQ(film.filmCurrentFrame, 4);
    hl::click(film.filmWindow, {93, row()});  // stop
    EXPECT_EQ(film.filmAnimating, 0);
    hl::click(film.filmWindow, {58, row()});  // play
    EXPECT_EQ(film.filmAnimating, 1);
    // The play click left the animation running, so it is switched off before teardown.
    film_toggle_animation();
}

TEST_F(FilmPanel, SpeedSliderAndEjectOfAnEmptyFilm) {
    // A tenth of the slider value with the remainder dropped: 705 gives 70, where rounding would
    // give 71.
    core.sliderValue = 705;
    film_button(film.filmWindow, 9712);
    EXPECT_EQ(film.filmSpeed, 70);
    // The store was made but never filled, so eject finds nothing to remove and says so; the
    // single note also shows that the speed change told nothing.
    film_button(film.filmWindow, 9707);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "Film strip is already ejected and empty.");
}

TEST_F(FilmPanel, TallerWindowRebuildsThePanelAtTheNewRow) {
    plat::move_window(film.filmWindow, 0, 0, 500, 260);
    client = plat::get_client_rect(film.filmWindow);
    film_layout(client.right + 1, client.height() - kFilmPanelHeight);
    film_paint_controls();
    // Starts at 10 so that a click missing the moved button would leave 10 and fail.
    film.filmCurrentFrame = 10;
    hl::click(film.filmWindow, {131, row()});
    EXPECT_EQ(film.filmCurrentFrame, 0);
}

TEST_F(FilmPanel, WindowKeepsAMinimumSize) {
    const plat::MinMaxInfo info = plat::query_min_max_info(film.filmWindow);
    EXPECT_EQ(info.minTrackSize.x, 320);
    EXPECT_EQ(info.minTrackSize.y, 100);
}

TEST_F(FilmPanel, ClosingTheWindowEndsTheAnimation) {
    ASSERT_EQ(film_toggle_animation(), 0);
    ASSERT_EQ(film.filmAnimating, 1);
    // Sent, not posted, so the close has been handled by the time the checks run.
    plat::send_message(film.filmWindow, plat::WM_CLOSE, 0, 0);
    EXPECT_EQ(film.filmWindow, 0u);
    EXPECT_EQ(core.showFilm, 0);
    EXPECT_EQ(film.filmAnimating, 0);  // opened again it would show the strip, not an empty screen
    EXPECT_EQ(film.filmButtonsMade, 0);
    EXPECT_FALSE(hl::advance_to_next_timer());
}
