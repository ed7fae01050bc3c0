// The film strip's loose ends: frames in use are not replaced by a load or a rescale, an
// animation is not loaded into a film strip that is not shown, a wider or reopened window paints
// what it shows, a render leaves a locked frame locked, and the frame-rate and resolution dialogs.
#include <unistd.h>

#include "core/buttons.h"
#include "core/dialog_run.h"
#include "core/hooks.h"
#include "display/paint.h"
#include "film/animation.h"
#include "film/film_files.h"
#include "film/film_panel.h"
#include "film/film_render.h"
#include "film/film_window.h"
#include "film_test.h"
#include "formats/flic.h"
#include "platform/window.h"

using namespace filmtest;
namespace hl = plat::headless;

namespace {

using FilmReview = FilmFileTest;

}  // namespace

// A render, insertion or film file in progress dispatches messages, so a load or a new frame
// size can be asked for meanwhile; either would free the frames it is using.
TEST_F(FilmReview, FramesInUseAreNotReplacedByALoadOrARescale) {
    make_store(2, 6, 4);
    fill_frames();
    const std::string path = dir + "/other.flm";
    ASSERT_EQ(film_write_file(path.c_str()), 0);
    film_free();
    make_store(3, 4, 3);
    fill_frames();
    Image* const kept[3] = {film_frame(0), film_frame(1), film_frame(2)};
    const auto unchanged = [&] {
        EXPECT_EQ(film.totalFrames, 3);
        EXPECT_EQ(film.filmStoreCount, 3);
        EXPECT_EQ(film.filmFrameWidth, 4);
        EXPECT_EQ(film.filmFrameHeight, 3);
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(film_frame(i), kept[i]) << i;
    };
    film.filmWindow = plat::Hwnd(1);  // open, never drawn into here
    film.filmInUse = 1;
    told.clear();
    EXPECT_EQ(film_read_file(path.c_str()), 1);
    EXPECT_EQ(told, std::vector<std::string>{kBusyNoteText});
    unchanged();

    told.clear();
    EXPECT_EQ(film_rescale(4, 3, 8, 6), 1);
    EXPECT_EQ(told, std::vector<std::string>{kBusyNoteText});
    unchanged();

    told.clear();
    hl::respond_to_dialog("ResBox", [](plat::Hwnd d) {
        hl::press(d, film_resolution_ids::kMatchOutputSize);  // 320 x 200
        hl::press(d, 1);
    });
    film_resolution_cmd();
    EXPECT_EQ(told, std::vector<std::string>{kBusyNoteText});
    unchanged();
    film.filmInUse = 0;
    film.filmWindow = 0;
}

// Without a film window there is no strip to fill: an animation is refused like a film file,
// and the counters and the frame size stay.
TEST_F(FilmReview, AnimationIsNotLoadedIntoAHiddenFilm) {
    const std::string path = dir + "/anim.flc";
    for (int32_t k = 0; k < 2; ++k) {
        Image* picture = solid(6, 4, {uint8_t(k * 80), 0, 0});
        ASSERT_EQ(write_flic_frame(picture, path.c_str(), k, 2), 0);
        free_image(picture);
    }
    film.totalFrames = 7, film.filmFrameWidth = 8, film.filmFrameHeight = 8;
    ASSERT_EQ(film.filmFrames, nullptr);
    told.clear();
    EXPECT_EQ(film_read_file(path.c_str()), 1);
    EXPECT_EQ(told, std::vector<std::string>{"No Film strip loaded or created."});
    EXPECT_EQ(film.filmFrames, nullptr);
    EXPECT_EQ(film.totalFrames, 7);
    EXPECT_EQ(film.filmFrameWidth, 8);
}

// "Animation (File) Frame Rate": Enter applies a duration at once; the close box keeps it,
// Cancel puts back the one from the opening.
TEST_F(FilmReview, FrameRateCloseBoxKeepsWhatEnterApplied) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "close box");
        film.animMillis = 70;
        hl::respond_to_dialog("RateDlg", [&](plat::Hwnd d) {
            hl::focus(d, frame_rate_ids::kMillisEdit);
            hl::type_into(d, frame_rate_ids::kMillisEdit, "50");
            plat::send_message(d, plat::WM_COMMAND, 1, 0);  // Enter in the milliseconds edit
            EXPECT_EQ(film.animMillis, 50);
            if (cancel)
                hl::press(d, frame_rate_ids::kCancel);
            else
                plat::send_message(d, plat::WM_CLOSE, 0, 0);
        });
        run_main_dialog("RateDlg", frame_rate_dlg_proc);
        EXPECT_EQ(film.animMillis, cancel ? 70 : 50);
    }
}

// "Filmstrip Resolution": the buttons change the frame size at once, so a render inside the
// dialog lays the strip out for it; Cancel still gives back the size from before the dialog.
TEST_F(FilmReview, ResolutionCancelRestoresTheSizeAfterALayout) {
    film.filmFrameWidth = 96, film.filmFrameHeight = 72, film.totalFrames = 7;
    hl::respond_to_dialog("ResBox", [](plat::Hwnd d) {
        hl::press(d, film_resolution_ids::kMatchOutputSize);  // 320 x 200
        film_layout(400, 120);  // a paint of the film window rendered meanwhile
        hl::press(d, 2);
    });
    film_resolution_cmd();
    EXPECT_EQ(film.filmFrameWidth, 96);
    EXPECT_EQ(film.filmFrameHeight, 72);
}

namespace {

class FilmWindowWidth : public FilmWindowTest {
protected:
    void SetUp() override {
        FilmWindowTest::SetUp();
        open_film_window(400, 200);
        film.filmWindowHeight = int16_t(plat::get_client_rect(film.filmWindow).height());
        core.initDone = 1;
    }
};

}  // namespace

// A window made only wider keeps its thumbnails and is painted from them: the frames now inside
// the wider client area are drawn (empty frames blue), not left out at the old width.
TEST_F(FilmWindowWidth, WiderWindowPaintsTheUncoveredFrames) {
    make_store(30, 96, 72);
    film.filmCurrentFrame = 0;
    film.filmRenderPending = 1;
    film.filmDirtyFrame = -1;
    plat::invalidate_rect(film.filmWindow, nullptr, false);
    plat::update_window(film.filmWindow);
    ASSERT_EQ(film.filmRenderPending, 0);
    const int32_t oldWidth = film.filmWindowWidth;

    plat::move_window(film.filmWindow, 0, 0, 1000, 200);
    plat::update_window(film.filmWindow);
    const plat::Rect client = plat::get_client_rect(film.filmWindow);
    EXPECT_EQ(film.filmWindowWidth, client.right + 1);
    EXPECT_GT(film.filmWindowWidth, oldWidth);
    EXPECT_EQ(film.filmRenderPending, 0);  // the thumbnails were kept
    const int32_t row = film.filmBorder + film.filmThumbHeight / 2;
    int32_t blue = 0;
    // Past any frame that began inside the old width.
    for (int32_t x = oldWidth + film.filmThumbWidth + kFilmFrameGap; x < client.right; ++x)
        if ((hl::pixel(film.filmWindow, x, row) & 0xFFFFFF) == 0x0000FF) ++blue;
    EXPECT_GT(blue, film.filmThumbWidth / 2);
}

// A film window opened again after the frame size changed while it was closed ("Filmstrip
// Resolution" keeps the new size then): its empty strip is laid out for the new size at once.
TEST_F(FilmWindowWidth, ReopenedWindowIsLaidOutForTheNewFrameSize) {
    make_store(5, 96, 72);
    film.filmRenderPending = 1;
    plat::invalidate_rect(film.filmWindow, nullptr, false);
    plat::update_window(film.filmWindow);
    ASSERT_EQ(film.filmRenderPending, 0);
    ASSERT_EQ(film_window_close(), 0);
    film.filmFrameWidth = 192;

    plat::WindowClass cls;
    cls.name = "filmClass";
    cls.proc = FILMWNDPROC;
    plat::register_class(cls);
    cls.name = "reviewMainClass";
    cls.proc = plat::def_window_proc;
    plat::register_class(cls);
    core.mainWindow = plat::create_window("reviewMainClass", "Main", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, 800, 600, 0);
    core.posFilm = {0, 0, 400, 200};
    core.showFilm = 1;
    ASSERT_EQ(film_window_open(), 0);
    plat::invalidate_rect(film.filmWindow, nullptr, false);
    plat::update_window(film.filmWindow);
    EXPECT_EQ(film.filmThumbWidth, film.filmThumbHeight * 192 / 72);
    EXPECT_EQ(film.filmStoreCount, 5);
    buttons_remove_window(film.filmWindow);
    plat::destroy_window(film.filmWindow);
    film.filmWindow = 0;
    plat::destroy_window(core.mainWindow);
    core.mainWindow = 0;
}

// The render runs inside a paint, which can come while an insertion dispatches messages with its
// frame locked; the render must leave that frame's pixels where the insertion writes them.
TEST_F(FilmWindowWidth, RenderLeavesALockedFrameLocked) {
    make_store(3, 12, 9);
    Image* picture = solid(4, 4, {255, 0, 0});
    ASSERT_EQ(film_insert_frame(picture, 1), 0);
    free_image(picture);
    Image* frame = film_frame(1);
    ASSERT_EQ(lock_image(frame), 0);
    uint8_t* const pixels = frame->pixels;
    film.filmDirtyFrame = -1;
    film_render_hook();
    EXPECT_NE(film.filmFrameBitmaps[1], 0u);
    EXPECT_EQ(frame->pixels, pixels);
    unlock_image(frame);
}

// "Filmstrip Resolution": each button sets the size at once and OK keeps it; with the film window
// open the frames are rescaled to it.
TEST_F(FilmReview, ResolutionButtonsAndTheRescaleAfterOk) {
    struct Case {
        uint32_t button;
        int32_t width;  // the frame width before the dialog (height 72)
        int32_t wantWidth, wantHeight;
    };
    using namespace film_resolution_ids;
    const Case cases[] = {
        {kMatchOutputAspect, 96, 96, 128},   // the output aspect ratio
        {kMatchOutputAspect, 2000, 96, 72},  // a height of 2666 is out of range
        {kMatchOutputSize, 96, 320, 200},
        {kSetToDefault, 50, 96, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " from " << c.width);
        make_store(2, c.width, 72);
        fill_frames();
        film.filmWindow = plat::Hwnd(1);  // open, never drawn into here
        hl::respond_to_dialog("ResBox", [&](plat::Hwnd d) {
            hl::press(d, c.button);
            EXPECT_EQ(plat::get_dlg_item_uint(d, film_resolution_ids::kWidthEdit), uint32_t(c.wantWidth));
            EXPECT_EQ(plat::get_dlg_item_uint(d, film_resolution_ids::kHeightEdit), uint32_t(c.wantHeight));
            hl::press(d, 1);
        });
        film_resolution_cmd();
        film.filmWindow = 0;
        EXPECT_EQ(film.filmFrameWidth, c.wantWidth);
        EXPECT_EQ(film.filmFrameHeight, c.wantHeight);
        for (int32_t i = 0; i < 2; ++i) {
            ASSERT_EQ(film_frame(i)->width, c.wantWidth);
            EXPECT_EQ(film_frame(i)->height, c.wantHeight);
            EXPECT_EQ(pixel(film_frame(i), c.wantWidth - 1, c.wantHeight - 1), colour_of(i));
        }
        film_free();
    }
}
