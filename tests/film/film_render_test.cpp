// The film's thumbnails in every display mode: the same bits as the view renderer gives for the
// same pixels (but where the film's own rules differ), shown in the right colours through the
// display palette, and the packed modes' last byte of an odd-width row.
#include <vector>

#include "display/paint.h"
#include "display/render.h"
#include "display/render_tables.h"
#include "display/state.h"
#include "film/film_render.h"
#include "film_test.h"
#include "platform/gdi.h"
#include "platform/window.h"

using namespace filmtest;

namespace {

using Bytes = std::vector<uint8_t>;

struct Dib {
    plat::DibHeader header;
    Bytes table;  // blue, green, red, 0 per entry
    std::vector<Bytes> rows;  // scan lines, bottom first, each the bytes the width uses
};

Dib read_dib(MemHandle handle) {
    Dib d;
    const auto* block = static_cast<const uint8_t*>(vmem_lock(handle));
    plat::dib_read_header(block, plat::kDibHeaderBytes, &d.header);
    const size_t table = size_t(d.header.colors_used) * 4;
    d.table.assign(block + 40, block + 40 + table);
    const int64_t stride = plat::dib_stride(d.header.width, d.header.bit_count);
    const auto used = size_t((int64_t(d.header.width) * d.header.bit_count + 7) / 8);
    for (int32_t j = 0; j < d.header.height; ++j) {
        const uint8_t* row = block + 40 + table + j * stride;
        d.rows.emplace_back(row, row + used);
    }
    vmem_unlock(handle);
    return d;
}

// The colour the DIB gives pixel x of scan line j.
plat::Colorref colour_at(const Dib& d, int32_t x, int32_t j) {
    const Bytes& row = d.rows[size_t(j)];
    if (d.header.bit_count == 24) return plat::rgb(row[size_t(x) * 3 + 2], row[size_t(x) * 3 + 1], row[size_t(x) * 3]);
    int index = 0;
    if (d.header.bit_count == 8) index = row[size_t(x)];
    if (d.header.bit_count == 4) index = x % 2 ? row[size_t(x) / 2] & 15 : row[size_t(x) / 2] >> 4;
    if (d.header.bit_count == 1) index = row[size_t(x) / 8] >> (7 - x % 8) & 1;
    const uint8_t* e = d.table.data() + index * 4;
    return plat::rgb(e[2], e[1], e[0]);
}

class FilmRender : public FilmTest {
protected:
    void SetUp() override {
        FilmTest::SetUp();
        plat::WindowClass cls;
        cls.name = "filmRenderTestClass";
        cls.proc = plat::def_window_proc;
        plat::register_class(cls);
        film.filmWindow = plat::create_window("filmRenderTestClass", "Film Strip", plat::WS_OVERLAPPEDWINDOW, 0, 0,
                                              300, 200, 0);
        ASSERT_NE(film.filmWindow, 0u);
        const plat::Rect client = plat::get_client_rect(film.filmWindow);
        const int32_t strip = client.bottom - kFilmPanelHeight;
        thumbHeight = strip - 2 * (strip / 8);
        ASSERT_GT(thumbHeight, 0) << client.right << "x" << client.bottom;
    }
    void TearDown() override {
        film_free_frame_bitmaps();
        film_free_render();
        if (film.filmDib) vmem_free(film.filmDib);
        film.filmDib = 0;
        render_free_buffers();
        plat::destroy_window(film.filmWindow);
        film.filmWindow = 0;
        FilmTest::TearDown();
    }
    // One frame of width x thumbHeight, so that the thumbnail shows every pixel once.
    Image* one_frame(Image* picture) {
        make_store(1, picture->width, picture->height);
        EXPECT_EQ(film_insert_frame(picture, 0), 0);
        free_image(picture);
        return film_frame(0);
    }
    void render() {
        film.filmDirtyFrame = -1;
        film.filmDib = film_render_strip(film.filmDib);
        ASSERT_NE(film.filmDib, 0);
    }
    int32_t thumbHeight = 0;
};

Image* gradient(int32_t width, int32_t height) {
    Image* image = alloc_image(width, height, "test");
    lock_image(image);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image_pixel(image, x, y);
            p[0] = uint8_t(x * 19 + y * 7), p[1] = uint8_t(x * 3 + y * 11), p[2] = uint8_t(250 - x * 13 - y * 5);
        }
    unlock_image(image);
    return image;
}

}  // namespace

// A thumbnail converted by rules of its own would show a frame otherwise than its view does.
// Mode 6 keeps the error rows of an earlier render, so they start clear here as in a view's render.
TEST_F(FilmRender, ThumbnailIsTheViewRenderOfTheSamePixels) {
    for (int16_t mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        display.displayMode = mode;
        Image* frame = one_frame(gradient(13, thumbHeight));
        ASSERT_TRUE(render_error_rows(13));
        std::fill_n(display.rdith, 13, int16_t(0)), std::fill_n(display.gdith, 13, int16_t(0));
        std::fill_n(display.bdith, 13, int16_t(0));
        render();
        const Dib thumb = read_dib(film.filmDib);
        const MemHandle viewHandle = render_image_dib(frame, 0, 0, mode, 0, frame->height - 1);
        ASSERT_NE(viewHandle, 0);
        const Dib view = read_dib(viewHandle);
        vmem_free(viewHandle);
        EXPECT_EQ(thumb.header.width, 13);
        EXPECT_EQ(thumb.header.height, thumbHeight);
        EXPECT_EQ(thumb.header.bit_count, view.header.bit_count);
        EXPECT_EQ(thumb.header.colors_used, view.header.colors_used);
        EXPECT_EQ(thumb.rows, view.rows);
        if (mode == 3) {
            // The film's 16 colours are the palette's own values; the view's are one less.
            for (size_t i = 0; i < 16; ++i)
                EXPECT_EQ(plat::rgb(thumb.table[i * 4 + 2], thumb.table[i * 4 + 1], thumb.table[i * 4]),
                          plat::rgb(palette16[i].r, palette16[i].g, palette16[i].b));
        } else {
            EXPECT_EQ(thumb.table, view.table);
        }
        // The bitmap shows the DIB's colours, through the display palette in the palette modes.
        const plat::Hdc screen = plat::get_dc(film.filmWindow);
        const plat::Hdc memory = plat::create_compatible_dc(screen);
        const plat::Hgdiobj old = plat::select_object(memory, film.filmFrameBitmaps[0]);
        for (int32_t j = 0; j < thumbHeight; ++j)
            for (int32_t x = 0; x < 13; ++x)
                ASSERT_EQ(plat::get_pixel(memory, x, thumbHeight - 1 - j), colour_at(thumb, x, j)) << x << "," << j;
        plat::select_object(memory, old);
        plat::delete_dc(memory);
        plat::release_dc(film.filmWindow, screen);
        film_free_frame_bitmaps();
        film_free();
    }
    EXPECT_TRUE(told.empty());
}

// 64 grey runs serpentine in the film and takes its error from the dithered value: greys 2 and
// 110 (pixels 3 and 111) alternating give scan line 1 indices 27, 1, 27, where the view's rule
// (rows left to right, the error from the undithered grey) gives 27, 0, 28.
TEST_F(FilmRender, Grey64ThumbnailsRunSerpentine) {
    display.displayMode = 7;
    Image* picture = alloc_image(3, thumbHeight, "test");
    lock_image(picture);
    for (int32_t y = 0; y < thumbHeight; ++y)
        for (int32_t x = 0; x < 3; ++x) {
            const bool dark = (x + (thumbHeight - 1 - y)) % 2 == 0;  // scan line 0 is the bottom row
            uint8_t* p = image_pixel(picture, x, y);
            p[0] = p[1] = p[2] = dark ? 3 : 111;
        }
    unlock_image(picture);
    one_frame(picture);
    render();
    const Dib thumb = read_dib(film.filmDib);
    EXPECT_EQ(thumb.rows[0], (Bytes{0, 27, 0}));
    EXPECT_EQ(thumb.rows[1], (Bytes{27, 1, 27}));
    EXPECT_EQ(colour_at(thumb, 1, 0), plat::rgb(109, 109, 109));  // entry i is 4i + i / 16
}

// Packed rows of odd width keep their last pixel whichever way the row runs: 13 white pixels
// are two bytes in mode 5, the second with five bits set; 13 red ones seven bytes in mode 3,
// the last pixel in the high nibble.
TEST_F(FilmRender, PackedRowsKeepTheirLastPixel) {
    struct Case {
        int16_t mode;
        Rgb colour;
        Bytes row;
    };
    const Case cases[] = {
        {5, {255, 255, 255}, {0xFF, 0xF8}},
        {3, {255, 0, 0}, {0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x90}},
        {4, {255, 255, 255}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        display.displayMode = c.mode;
        one_frame(solid(13, thumbHeight, c.colour));
        render();
        const Dib thumb = read_dib(film.filmDib);
        for (int32_t j = 0; j < 2; ++j) EXPECT_EQ(thumb.rows[size_t(j)], c.row) << "scan line " << j;
        film_free_frame_bitmaps();
        film_free();
    }
}

// A new display mode is a new layout: every frame is converted again, not only the dirty one.
TEST_F(FilmRender, NewDisplayModeConvertsEveryFrame) {
    display.displayMode = 0;
    make_store(3, 12, 9);
    fill_frames();
    render();
    const std::vector<plat::Hbitmap> before(film.filmFrameBitmaps, film.filmFrameBitmaps + 3);
    film.filmDirtyFrame = 1;
    film.filmDib = film_render_strip(film.filmDib);
    EXPECT_EQ(film.filmFrameBitmaps[0], before[0]);
    EXPECT_NE(film.filmFrameBitmaps[1], before[1]);
    const std::vector<plat::Hbitmap> again(film.filmFrameBitmaps, film.filmFrameBitmaps + 3);
    display.displayMode = 4;
    film.filmDirtyFrame = 1;
    film.filmDib = film_render_strip(film.filmDib);
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(film.filmFrameBitmaps[i], again[i]) << i;
    EXPECT_EQ(read_dib(film.filmDib).header.bit_count, 4);
}

// A render inside a rescale's progress meets frames still of the old size, which the maps of
// the new size would read past: they keep their thumbnails until the rescale marks them.
TEST_F(FilmRender, FramesOfAnotherSizeAreLeftAlone) {
    display.displayMode = 1;
    make_store(2, 6, 4);
    fill_frames();
    render();
    const std::vector<plat::Hbitmap> before(film.filmFrameBitmaps, film.filmFrameBitmaps + 2);
    film.filmFrameWidth = 24, film.filmFrameHeight = 16;
    render();
    EXPECT_EQ(std::vector<plat::Hbitmap>(film.filmFrameBitmaps, film.filmFrameBitmaps + 2), before);
}
