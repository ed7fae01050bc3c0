// The film tests' fixture: the headless program state, the notes and messages told, a film store
// of a given shape, and frames filled with one colour.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "core/buttons.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/paint.h"
#include "film/film_panel.h"
#include "film/film_render.h"
#include "film/film_store.h"
#include "film/film_window.h"
#include "film/state.h"
#include "platform/headless/responders.h"
#include "platform/headless/test_api.h"
#include "platform/window.h"
#include "resources/dialogs_film.h"

namespace filmtest {

inline std::vector<std::string> told;

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline Image* solid(int32_t width, int32_t height, Rgb c) {
    Image* image = alloc_image(width, height, "test");
    lock_image(image);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image_pixel(image, x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    unlock_image(image);
    return image;
}

inline Rgb pixel(Image* image, int32_t x, int32_t y) {
    lock_image(image);
    const uint8_t* p = image_pixel(image, x, y);
    const Rgb c{p[0], p[1], p[2]};
    unlock_image(image);
    return c;
}

inline uint8_t alpha(Image* image, int32_t x, int32_t y) {
    lock_image(image);
    const uint8_t a = image_pixel(image, x, y)[3];
    unlock_image(image);
    return a;
}

class FilmTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::headless::start();
        app_state_reset();
        told.clear();
        messagePresenter.showNote = [](const std::string& note) { told.push_back(note); };
        messagePresenter.showMessage = [](const std::string&, const std::string& text, const std::string*) {
            told.push_back(text);
        };
        core.showFilm = 1;
        register_film_dialogs();
    }
    void TearDown() override {
        film_free();
        plat::headless::stop();
    }
    // An empty store of count frames of width x height.
    void make_store(int32_t count, int32_t width = 8, int32_t height = 6) {
        film.totalFrames = count;
        film.filmFrameWidth = width;
        film.filmFrameHeight = height;
        ASSERT_EQ(film_alloc_used(), 0);
    }
    // Frame i filled with the colour (i * 10, 100, 200 - i).
    static Rgb colour_of(int32_t i) { return Rgb{uint8_t(i * 10), 100, uint8_t(200 - i)}; }
    void fill_frames() {
        for (int32_t i = 0; i < film.totalFrames; ++i) {
            Image* picture = solid(3, 3, colour_of(i));
            ASSERT_EQ(film_insert_frame(picture, i), 0);
            free_image(picture);
        }
    }
};

// A folder of its own for the files a test writes, and the film store's frame-array hooks.
class FilmFileTest : public FilmTest {
protected:
    void SetUp() override {
        FilmTest::SetUp();
        dir = "/tmp/zolt_film_test_" + std::to_string(getpid());
        std::system(("mkdir -p " + dir).c_str());
        hooks.filmAllocFrameArray = film_alloc_frame_array;
        hooks.filmFreeFrameArray = film_free_frame_array;
    }
    void TearDown() override {
        std::system(("rm -rf " + dir).c_str());
        FilmTest::TearDown();
    }
    std::string dir;
};

// A film window shown at width x height with the film's render and paint hooks and drawn
// buttons; what its renders made goes with it.
class FilmWindowTest : public FilmTest {
protected:
    void open_film_window(int32_t width, int32_t height) {
        saved = hooks;
        hooks.filmRenderStrip = film_render_hook;
        hooks.filmPaint = film_paint_hook;
        hooks.filmWindow = [] { return film.filmWindow; };
        ASSERT_EQ(buttons_init(), 0);
        plat::WindowClass cls;
        cls.name = "filmTestWindow";
        cls.proc = FILMWNDPROC;
        plat::register_class(cls);
        film.filmWindow = plat::create_window("filmTestWindow", "Film Strip", plat::WS_OVERLAPPEDWINDOW, 0, 0, width,
                                              height, 0);
        ASSERT_NE(film.filmWindow, 0u);
        plat::show_window(film.filmWindow, plat::SW_SHOW);
    }
    void TearDown() override {
        buttons_remove_window(film.filmWindow);
        film_panel_reset();
        plat::destroy_window(film.filmWindow);
        film.filmWindow = 0;
        buttons_free();
        film_free_frame_bitmaps();
        film_free_render();
        render_free_buffers();  // the display palette the palette modes' render made
        if (film.filmDib) vmem_free(film.filmDib);
        film.filmDib = 0;
        hooks = saved;
        FilmTest::TearDown();
    }
    Hooks saved;
};

}  // namespace filmtest
