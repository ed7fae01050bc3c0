// The film store: insertion by nearest neighbour, rotation with the thumbnails, count changes,
// rescale and eject, the runner's update modes, and the store's own count against totalFrames.
#include "film/film_store.h"

#include "film_test.h"
#include "film/animation.h"
#include "film/sequence_controls.h"

using namespace filmtest;

TEST_F(FilmTest, InsertionScalesNearestNeighbourAndKeepsAlpha) {
    make_store(3, 4, 2);
    // A 2 x 2 picture: each source pixel fills a 2 x 1 block of the frame.
    Image* picture = alloc_image(2, 2, "test");
    lock_image(picture);
    const Rgb c[2][2] = {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {10, 11, 12}}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = image_pixel(picture, x, y);
            p[0] = c[y][x].r, p[1] = c[y][x].g, p[2] = c[y][x].b, p[3] = 7;
        }
    unlock_image(picture);
    ASSERT_EQ(film_insert_frame(picture, 1), 0);
    Image* frame = film_frame(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 4);
    EXPECT_EQ(frame->height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(pixel(frame, x, y), c[y][x / 2]) << x << "," << y;
            EXPECT_EQ(alpha(frame, x, y), 255);
        }
    // Outside the store nothing happens and nothing is told.
    EXPECT_EQ(film_insert_frame(picture, -1), 0);
    EXPECT_EQ(film_insert_frame(picture, 3), 0);
    EXPECT_EQ(film_frame(0), nullptr);
    EXPECT_EQ(film_frame(2), nullptr);
    EXPECT_TRUE(told.empty());
    free_image(picture);
}

TEST_F(FilmTest, RotationMovesFramesAndThumbnailsTogether) {
    make_store(4);
    fill_frames();
    for (int32_t i = 0; i < 4; ++i) film.filmFrameBitmaps[i] = plat::Hbitmap(100 + i);
    Image* first = film_frame(0);
    ASSERT_EQ(film_rotate(), 0);
    EXPECT_EQ(film_frame(3), first);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pixel(film_frame(i), 0, 0), colour_of((i + 1) % 4));
        EXPECT_EQ(film.filmFrameBitmaps[i], plat::Hbitmap(100 + (i + 1) % 4));
    }
    for (int32_t i = 0; i < 4; ++i) film.filmFrameBitmaps[i] = 0;
    film_free();
    EXPECT_EQ(film_rotate(), 1);
}

TEST_F(FilmTest, CountChangeKeepsIndexesAndDropsTheEnd) {
    make_store(3);
    fill_frames();
    film.totalFrames = 5;
    ASSERT_EQ(film_resize_frame_count(3, 5), 0);
    EXPECT_EQ(film.filmStoreCount, 5);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(pixel(film_frame(i), 0, 0), colour_of(i));
    EXPECT_EQ(film_frame(3), nullptr);
    EXPECT_EQ(film_frame(4), nullptr);
    film.totalFrames = 2;
    ASSERT_EQ(film_resize_frame_count(5, 2), 0);
    EXPECT_EQ(film.filmStoreCount, 2);
    EXPECT_EQ(pixel(film_frame(1), 0, 0), colour_of(1));
    EXPECT_EQ(film_frame(2), nullptr);
}

// totalFrames may run ahead of the store (a count typed while the film was hidden, an old
// count given by a caller): nothing reads or frees past the frames the store has.
TEST_F(FilmTest, StoreCountBoundsEveryIndex) {
    make_store(3);
    fill_frames();
    film.totalFrames = 50;
    EXPECT_EQ(film_frame(10), nullptr);
    Image* picture = solid(2, 2, {9, 9, 9});
    EXPECT_EQ(film_insert_frame(picture, 10), 0);
    EXPECT_EQ(film_rotate(), 0);
    EXPECT_EQ(pixel(film_frame(2), 0, 0), colour_of(0));
    EXPECT_EQ(film_rescale(8, 6, 4, 3), 0);
    // A caller's old count larger than the store moves only what is there.
    ASSERT_EQ(film_resize_frame_count(50, 4), 0);
    EXPECT_EQ(film.filmStoreCount, 4);
    EXPECT_EQ(pixel(film_frame(0), 0, 0), colour_of(1));
    free_image(picture);
}

TEST_F(FilmTest, RescaleKeepsOneFrameSizeAlsoWhenItFails) {
    make_store(3, 8, 6);
    fill_frames();
    film.filmFrameWidth = 16, film.filmFrameHeight = 12;
    ASSERT_EQ(film_rescale(8, 6, 16, 12), 0);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(film_frame(i)->width, 16);
        EXPECT_EQ(pixel(film_frame(i), 15, 11), colour_of(i));
    }
    // Pictures that big cannot be made: every frame keeps its size and picture.
    core.imageMaxPixels = 100;
    EXPECT_EQ(film_rescale(16, 12, 40, 30), 1);
    EXPECT_EQ(told.back(), "Not enough memory for new film.");
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(film_frame(i)->width, 16);
        EXPECT_EQ(pixel(film_frame(i), 0, 0), colour_of(i));
    }
}

TEST_F(FilmTest, EjectEmptiesFramesButKeepsTheStrip) {
    make_store(4);
    fill_frames();
    film.filmRenderPending = 0;
    EXPECT_EQ(film_eject(), 0);
    EXPECT_FALSE(film_has_image());
    EXPECT_EQ(film.filmStoreCount, 4);
    EXPECT_NE(film.filmFrames, nullptr);
    EXPECT_EQ(film.filmRenderPending, 1);
}

// The runner's result of an operation, by the film update mode.
TEST_F(FilmTest, RunResultFollowsTheUpdateMode) {
    struct Case {
        int16_t mode;
        int32_t currentFrame;
        int32_t expectedFrame;  // where the result lands, -1 nowhere
        bool rotated;
    };
    const Case cases[] = {{0, 2, 3, true}, {1, 2, 1, false}, {1, 9, -1, false}, {2, 2, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " current " << c.currentFrame);
        make_store(4);
        fill_frames();
        film.filmWindow = plat::Hwnd(1);  // a film window is open (never drawn into here)
        core.filmScrolling = c.mode;
        film.currentFrame = c.currentFrame;
        film.filmCurrentFrame = 0;
        Image* result = solid(5, 5, {1, 2, 3});
        film_take_run_result(result);
        film.filmWindow = 0;
        for (int32_t i = 0; i < 4; ++i) {
            const Rgb expected = i == c.expectedFrame ? Rgb{1, 2, 3} : colour_of(c.rotated ? (i + 1) % 4 : i);
            EXPECT_EQ(pixel(film_frame(i), 2, 2), expected) << "frame " << i;
        }
        if (c.expectedFrame >= 0) {
            EXPECT_EQ(film.filmCurrentFrame, c.expectedFrame);
            EXPECT_EQ(film.filmDirtyFrame, c.expectedFrame);
        }
        free_image(result);
        film_free();
    }
}

// While a render, insertion or film file uses the frames, nothing that frees them goes ahead.
TEST_F(FilmTest, FramesInUseAreNotFreed) {
    make_store(3);
    fill_frames();
    film.filmInUse = 1;
    film.totalFrames = 1;
    EXPECT_EQ(film_resize_frame_count(3, 1), 1);
    EXPECT_EQ(film.totalFrames, 3);
    EXPECT_EQ(film.filmStoreCount, 3);
    film_eject_all();
    EXPECT_TRUE(film_has_image());
    film.filmInUse = 0;
    EXPECT_EQ(pixel(film_frame(2), 0, 0), colour_of(2));
}
