// Bitmaps, blits, device-independent bitmaps and palettes of the drawing layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi_internal.h"

using namespace plat;

namespace {

// Also the mark of an untouched pixel: clear() paints it everywhere, and the tests compare pixels
// next to a drawn area with it to prove that nothing spilled over.
constexpr uint32_t kWhite = surface_pixel(255, 255, 255);

// Gives each test a white 32 x 24 bitmap already selected into a memory context. Drawing goes
// through `dc`, while checks read the pixels straight from the bitmap's surface, so a fault in
// get_pixel or in the clip cannot hide a wrong pixel.
class GdiBitmap : public ::testing::Test {
protected:
    // The reset comes first, because it would otherwise take the new handles with it. The bitmap
    // must be selected before a test draws, since the context has no other surface of this size to
    // draw on.
    void SetUp() override {
        gdi_reset();
        bmp = create_compatible_bitmap(0, 32, 24);
        dc = create_compatible_dc(0);
        select_object(dc, bmp);
        clear();
    }
    void TearDown() override { gdi_reset(); }
    // Looks the surface up afresh on each call and dereferences the result unchecked, so `bmp`
    // must name a live bitmap.
    Surface& surface() { return *gdi_bitmap_surface(bmp); }
    // Writes the pixels directly, so a clip, viewport or raster mode that a test has set on `dc`
    // has no effect here.
    void clear() { std::fill(surface().pixels.begin(), surface().pixels.end(), kWhite); }
    // A memory context holding a small bitmap with the given rows of pixels.
    Hdc source(const std::vector<std::vector<uint32_t>>& rows) {
        // The first row decides the width: `rows` must not be empty and no row may be longer than
        // the first. The bitmap's handle is not handed back; it stays selected in the returned
        // context, and both are left to the gdi_reset() around the tests.
        const Hbitmap b = create_compatible_bitmap(0, int32_t(rows[0].size()), int32_t(rows.size()));
        Surface& s = *gdi_bitmap_surface(b);
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x) s.at(int32_t(x), int32_t(y)) = rows[y][x];
        const Hdc d = create_compatible_dc(dc);
        select_object(d, b);
        return d;
    }
    Hbitmap bmp = 0;
    Hdc dc = 0;
};

// Four different colours, none of them white, so a pixel taken from the wrong place and a pixel
// never drawn both show up in a comparison.
constexpr uint32_t A = surface_pixel(200, 0, 0), B = surface_pixel(0, 150, 0),
                   C = surface_pixel(0, 0, 100), D = surface_pixel(10, 20, 30);

TEST_F(GdiBitmap, StretchDoublesHalvesAndMirrorsByNearestPixel) {
    // With a 2 x 2 source on 4 x 4 pixels, destination column x samples source column (x + 0.5) *
    // 2 / 4. Column 1 gives 0.75, so source column 0; column 2 gives 1.25, so source column 1.
    // Each source pixel becomes a 2 x 2 block.
    const Hdc src = source({{A, B}, {C, D}});
    ASSERT_TRUE(stretch_blt(dc, 0, 0, 4, 4, src, 0, 0, 2, 2, SRCCOPY));
    const uint32_t doubled[4][4] = {{A, A, B, B}, {A, A, B, B}, {C, C, D, D}, {C, C, D, D}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(surface().at(x, y), doubled[y][x]) << x << "," << y;
    // The first column and the first row past the 4 x 4 area must stay white: right and bottom
    // edges are exclusive.
    EXPECT_EQ(surface().at(4, 0), kWhite);
    EXPECT_EQ(surface().at(0, 4), kWhite);

    // A negative destination width runs backwards from x - 1: the picture is mirrored.
    clear();
    // Starting at 10 with width -4 covers columns 9 down to 6. Source column 0 lands on 9 and 8,
    // source column 1 on 7 and 6. Column 10 itself is not touched, and the rows, whose height is
    // positive, keep their order.
    ASSERT_TRUE(stretch_blt(dc, 10, 0, -4, 2, src, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(surface().at(6, 0), B);
    EXPECT_EQ(surface().at(7, 0), B);
    EXPECT_EQ(surface().at(8, 0), A);
    EXPECT_EQ(surface().at(9, 0), A);
    EXPECT_EQ(surface().at(10, 0), kWhite);
    EXPECT_EQ(surface().at(9, 1), C);

    // Halving takes the pixel under each destination centre: 1 and 3 of 0..3.
    const Hdc wide = source({{A, B, C, D}});
    clear();
    ASSERT_TRUE(stretch_blt(dc, 0, 0, 2, 1, wide, 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(surface().at(0, 0), B);
    EXPECT_EQ(surface().at(1, 0), D);
}

TEST_F(GdiBitmap, BlitRasterOperations) {
    // The operands are chosen so that no two operations agree: exclusive-or gives 3C3C5A, and
    // gives C00305, or gives FC3F5F. An operation wired to the wrong formula therefore cannot pass
    // by luck.
    const uint32_t S = surface_pixel(0xF0, 0x0F, 0x55), Dst = surface_pixel(0xCC, 0x33, 0x0F);
    const Hdc src = source({{S}});
    select_object(dc, create_solid_brush(rgb(0x12, 0x34, 0x56)));
    // The C++ operators work on all 32 bits. Exclusive-or of two pixels with the same top byte
    // clears that byte, and a complement inverts it, whereas the surface is expected to keep it at
    // 255. The helper puts it back before the comparison.
    auto rgb_of = [](uint32_t v) { return 0xFF000000u | (v & 0x00FFFFFFu); };
    struct Case {
        int32_t rop;
        uint32_t expect;
    };
    const Case cases[] = {
        {SRCCOPY, S},
        {SRCINVERT, rgb_of(S ^ Dst)},
        {SRCAND, rgb_of(S & Dst)},
        {SRCPAINT, rgb_of(S | Dst)},
        {NOTSRCCOPY, rgb_of(~S)},
        {DSTINVERT, rgb_of(~Dst)},
        {PATCOPY, surface_pixel(0x12, 0x34, 0x56)},
        {BLACKNESS, surface_pixel(0, 0, 0)},
        {WHITENESS, surface_pixel(255, 255, 255)},
    };
    for (const Case& c : cases) {
        // The destination has to be set again for each case, because the previous blit overwrote
        // it and operations such as DSTINVERT and SRCAND read it. The white neighbour at (4, 3)
        // proves that a 1 x 1 blit touches one pixel.
        surface().at(3, 3) = Dst;
        EXPECT_TRUE(bit_blt(dc, 3, 3, 1, 1, src, 0, 0, c.rop));
        EXPECT_EQ(surface().at(3, 3), c.expect) << c.rop;
        EXPECT_EQ(surface().at(4, 3), kWhite);
    }
    // Two refusals: a raster operation number that is not known, and an operation that reads a
    // source when the source context is 0.
    EXPECT_FALSE(bit_blt(dc, 0, 0, 1, 1, src, 0, 0, 99));
    EXPECT_FALSE(bit_blt(dc, 0, 0, 1, 1, 0, 0, 0, SRCCOPY));
    // Operations without a source need none.
    EXPECT_TRUE(pat_blt(dc, 0, 0, 2, 1, BLACKNESS));
    EXPECT_EQ(surface().at(1, 0), surface_pixel(0, 0, 0));
    // pat_blt has no source parameter, so an operation that needs a source must be refused instead
    // of drawing something.
    EXPECT_FALSE(pat_blt(dc, 0, 0, 2, 1, SRCCOPY));
}

TEST_F(GdiBitmap, BlitWithinOneBitmapReadsThePictureAsItWas) {
    // Each pixel's red value is its own column. Copying the row one pixel to the right in place,
    // left to right, would read pixels already overwritten and smear column 0 along the whole row;
    // the expected x - 1 holds only if the source is read as it was before the blit.
    for (int x = 0; x < 32; ++x) surface().at(x, 0) = surface_pixel(uint8_t(x), 0, 0);
    ASSERT_TRUE(bit_blt(dc, 1, 0, 31, 1, dc, 0, 0, SRCCOPY));
    for (int x = 1; x < 32; ++x) EXPECT_EQ(surface().at(x, 0), surface_pixel(uint8_t(x - 1), 0, 0));
    // Source pixels outside the source leave the destination alone; viewports apply to both.
    const Hdc src = source({{A, B}});
    // An origin of -1 turns logical source column 0 into device column -1. The three destination
    // columns thus read source columns -1, 0 and 1, and the blit still reports success although
    // one of them has nothing to read.
    set_viewport_org(src, -1, 0);
    clear();
    ASSERT_TRUE(bit_blt(dc, 0, 5, 3, 1, src, 0, 0, SRCCOPY));
    EXPECT_EQ(surface().at(0, 5), kWhite);  // source device column -1
    EXPECT_EQ(surface().at(1, 5), A);
    EXPECT_EQ(surface().at(2, 5), B);
}

TEST_F(GdiBitmap, BitmapsHaveTheirSizeAndRefuseWildOnes) {
    int32_t w = 0, h = 0;
    EXPECT_TRUE(get_bitmap_size(bmp, &w, &h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 24);
    // An empty or negative side is refused, and so is 65536 x 65536. That last product is 2^32,
    // which wraps to 0 in 32-bit arithmetic, so the size limit has to be checked in a wider type
    // or before multiplying.
    EXPECT_EQ(create_compatible_bitmap(dc, 0, 5), 0u);
    EXPECT_EQ(create_compatible_bitmap(dc, -3, 5), 0u);
    EXPECT_EQ(create_compatible_bitmap(dc, 1 << 16, 1 << 16), 0u);
    EXPECT_FALSE(get_bitmap_size(12345, &w, &h));
    // A valid handle of another kind must fail like an unknown one: the lookup has to check what
    // sort of object it found.
    EXPECT_FALSE(get_bitmap_size(get_stock_object(GRAY_BRUSH), &w, &h));
}

// ---- DIBs -----------------------------------------------------------------------------------

struct Dib {
    // The header followed directly by the colour table, in one buffer, as the DIB calls take it.
    std::vector<uint8_t> info;
    // The scan lines in stored order, each padded to the full stride.
    std::vector<uint8_t> bits;
};

// A DIB of the picture rows (top row first). Indexed depths store the index of each pixel's
// colour in `table`; 24 bits store the colours.
Dib make_dib(int bit_count, bool top_down, const std::vector<std::vector<uint32_t>>& rows,
             const std::vector<uint32_t>& table) {
    // Rows must be non-empty and equally wide. At indexed depths each colour must occur in
    // `table`, because its position there becomes the stored pixel value; a repeated colour
    // resolves to its first entry.
    const int32_t w = int32_t(rows[0].size()), h = int32_t(rows.size());
    DibHeader hd;
    hd.width = w;
    // The sign of the height carries the row order: negative means the top row is stored first,
    // positive means the bottom row is.
    hd.height = top_down ? -h : h;
    hd.bit_count = uint16_t(bit_count);
    hd.colors_used = uint32_t(table.size());
    Dib d;
    // Sized to the byte: 256 colours give 40 + 4 * 256 = 1064 bytes. Reading one entry too many
    // therefore leaves the buffer instead of finding slack.
    d.info.resize(kDibHeaderBytes + 4 * table.size());
    dib_write_header(hd, d.info.data());
    for (size_t i = 0; i < table.size(); ++i) {
        // Table entries are stored as blue, green, red and a reserved byte. A pixel value has blue
        // in its low byte, so plain shifts give this order, and the fourth byte stays 0 from the
        // resize.
        d.info[40 + 4 * i] = uint8_t(table[i]);
        d.info[40 + 4 * i + 1] = uint8_t(table[i] >> 8);
        d.info[40 + 4 * i + 2] = uint8_t(table[i] >> 16);
    }
    // Rows are padded to multiples of 4 bytes. For 11 pixels that makes 4 bytes at 1 bit, 8 at 4
    // bits, 12 at 8 bits and 36 at 24 bits.
    const int64_t stride = dib_stride(w, bit_count);
    d.bits.assign(size_t(stride * h), 0xAA);  // padding holds rubbish on purpose
    for (int32_t y = 0; y < h; ++y) {
        // In a bottom-up picture of 3 rows, picture row 0 goes to stored row 2 and picture row 2
        // to stored row 0.
        uint8_t* row = &d.bits[size_t((top_down ? y : h - 1 - y) * stride)];
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = rows[size_t(y)][size_t(x)];
            if (bit_count == 24) {
                row[3 * x] = uint8_t(p), row[3 * x + 1] = uint8_t(p >> 8), row[3 * x + 2] = uint8_t(p >> 16);
                continue;
            }
            const uint32_t index = uint32_t(std::find(table.begin(), table.end(), p) - table.begin());
            if (bit_count == 8) {
                row[x] = uint8_t(index);
            } else if (bit_count == 4) {
                // Two pixels share a byte, the even column in the high half. Each write keeps the
                // other half: starting from 0xAA, index 5 at x = 2 gives 0x5A, then index 9 at x =
                // 3 gives 0x59.
                uint8_t& b = row[x / 2];
                b = (x & 1) ? uint8_t((b & 0xF0) | index) : uint8_t((b & 0x0F) | (index << 4));
            } else {
                uint8_t& b = row[x / 8];
                // The leftmost pixel is the highest bit, so x = 10 is bit 0x20 of byte 1. The bit
                // must be cleared as well as set, because the filler 0xAA already has half of its
                // bits on.
                const uint8_t bit = uint8_t(0x80 >> (x & 7));
                b = index ? uint8_t(b | bit) : uint8_t(b & ~bit);
            }
        }
    }
    return d;
}

struct Picture {
    std::vector<uint32_t> table;
    std::vector<std::vector<uint32_t>> rows;
};

// 11 x 3: rows that cross byte boundaries in every depth.
Picture picture_of_depth(int bit_count) {
    Picture p;
    // Gives 2, 16 or 256 table entries. 24-bit pictures get an empty table, as their pixels carry
    // the colour themselves. The green value 255 - i differs for each i, so an entry is never
    // confused with another.
    const int colors = bit_count == 24 ? 0 : 1 << bit_count;
    for (int i = 0; i < colors; ++i)
        p.table.push_back(surface_pixel(uint8_t(i * 7 + 3), uint8_t(255 - i), uint8_t(i / 2 + 40)));
    for (int y = 0; y < 3; ++y) {
        std::vector<uint32_t> row;
        // At 1 bit the index is the parity of x + y, a checkerboard. At 4 bits it wraps: x = 3, y
        // = 1 gives 24 % 16 = 8. At 8 bits the largest index is 76, so the later entries are there
        // to fill the table.
        for (int x = 0; x < 11; ++x) {
            if (bit_count == 24) row.push_back(surface_pixel(uint8_t(x * 20), uint8_t(y * 50), uint8_t(x + y)));
            else row.push_back(p.table[size_t((x * 7 + y * 3) % colors)]);
        }
        p.rows.push_back(row);
    }
    return p;
}

TEST_F(GdiBitmap, DibsOfEveryDepthAndRowOrderDrawTheirPicture) {
    for (int bits : {1, 4, 8, 24}) {
        for (bool top_down : {false, true}) {
            SCOPED_TRACE(testing::Message() << bits << " bits" << (top_down ? " top-down" : " bottom-up"));
            const Picture pic = picture_of_depth(bits);
            const Dib dib = make_dib(bits, top_down, pic.rows, pic.table);
            // Checks the picture at an offset, and also the pixels just right of and below it,
            // where padding or a surplus row would appear if it were drawn.
            auto expect_at = [&](int x0, int y0) {
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 11; ++x)
                        EXPECT_EQ(surface().at(x0 + x, y0 + y), pic.rows[size_t(y)][size_t(x)]) << x << "," << y;
                EXPECT_EQ(surface().at(x0 + 11, y0), kWhite);
                EXPECT_EQ(surface().at(x0, y0 + 3), kWhite);
            };
            clear();
            // The same DIB takes three routes to the surface, at three different places. All must
            // give the same pixels, and each answers the number of scan lines, here 3.
            ASSERT_EQ(set_dib_bits(dc, bmp, 0, 3, dib.bits.data(), dib.bits.size(), dib.info.data(),
                                   dib.info.size(), DIB_RGB_COLORS),
                      3);
            expect_at(0, 0);
            clear();
            ASSERT_EQ(set_dib_bits_to_device(dc, 2, 1, 11, 3, 0, 0, 0, 3, dib.bits.data(), dib.bits.size(),
                                             dib.info.data(), dib.info.size(), DIB_RGB_COLORS),
                      3);
            expect_at(2, 1);
            clear();
            ASSERT_EQ(stretch_dib_bits(dc, 5, 9, 11, 3, 0, 0, 11, 3, dib.bits.data(), dib.bits.size(),
                                       dib.info.data(), dib.info.size(), DIB_RGB_COLORS, SRCCOPY),
                      3);
            expect_at(5, 9);
        }
    }
}

TEST_F(GdiBitmap, StretchDibDoublesAndTakesASourceRectangle) {
    const Dib dib = make_dib(24, false, {{A, B, C}, {D, A, B}}, {});
    // The source rectangle skips column 0, leaving B, C over A, B, each doubled both ways. The
    // answer is 2, the scan lines of the source, and not the 4 rows drawn.
    ASSERT_EQ(stretch_dib_bits(dc, 0, 0, 4, 4, 1, 0, 2, 2, dib.bits.data(), dib.bits.size(), dib.info.data(),
                               dib.info.size(), DIB_RGB_COLORS, SRCCOPY),
              2);
    const uint32_t expect[4][4] = {{B, B, C, C}, {B, B, C, C}, {A, A, B, B}, {A, A, B, B}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(surface().at(x, y), expect[y][x]) << x << "," << y;
}

TEST_F(GdiBitmap, BandOfScanLinesSetsOnlyItsRows) {
    // Bottom-up, 4 rows: scan line 1 is the picture's row 2. The bits hold that one line only.
    const Picture pic = picture_of_depth(8);
    std::vector<std::vector<uint32_t>> rows = pic.rows;
    rows.push_back(pic.rows[0]);
    const Dib dib = make_dib(8, false, rows, pic.table);
    const int64_t stride = dib_stride(11, 8);
    // With 12 bytes to a row, this takes bytes 12 to 23, the second stored line. The buffer starts
    // at the band's first line, so the reader must count from there and not from the start of the
    // picture.
    const std::vector<uint8_t> band(dib.bits.begin() + stride, dib.bits.begin() + 2 * stride);
    ASSERT_EQ(set_dib_bits(dc, bmp, 1, 1, band.data(), band.size(), dib.info.data(), dib.info.size(),
                           DIB_RGB_COLORS),
              1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(surface().at(x, y), y == 2 ? rows[2][size_t(x)] : kWhite) << x << "," << y;
    // Drawn straight to the context, rows outside the band are left alone too.
    clear();
    ASSERT_EQ(set_dib_bits_to_device(dc, 0, 0, 11, 4, 0, 0, 1, 1, band.data(), band.size(), dib.info.data(),
                                     dib.info.size(), DIB_RGB_COLORS),
              1);
    EXPECT_EQ(surface().at(3, 2), rows[2][3]);
    EXPECT_EQ(surface().at(3, 1), kWhite);
    // More scan lines asked than the picture has: clamped to its last line.
    ASSERT_EQ(set_dib_bits(dc, bmp, 3, 50, dib.bits.data(), dib.bits.size(), dib.info.data(),
                           dib.info.size(), DIB_RGB_COLORS),
              1);
}

TEST_F(GdiBitmap, PaletteIndexTablesAndColoursGoThroughTheSelectedPalette) {
    const PaletteEntry entries[] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
    const Hpalette pal = create_palette(entries, 3);
    ASSERT_NE(pal, 0u);
    // Selecting answers the palette that was there before, and a new context has none. Realizing
    // answers how many entries were newly mapped: 3 the first time, 0 when nothing has changed
    // since.
    EXPECT_EQ(select_palette(dc, pal, false), 0u);
    EXPECT_EQ(realize_palette(dc), 3);
    EXPECT_EQ(realize_palette(dc), 0);
    // A 4-bit DIB whose table holds palette indices 2, 0, 1 for its pixel values 0, 1, 2.
    Dib dib = make_dib(4, true, {{A, B, C, A}}, {A, B, C});
    // The colour table shrinks from 4-byte colours to 2-byte little-endian palette indices, while
    // the stored pixels stay the same. The first pixel has value 0, its table entry says 2, and
    // palette entry 2 is blue.
    dib.info.resize(40 + 2 * 3);
    const uint8_t indices[] = {2, 0, 0, 0, 1, 0};
    std::copy(std::begin(indices), std::end(indices), dib.info.begin() + 40);
    ASSERT_EQ(set_dib_bits(dc, bmp, 0, 1, dib.bits.data(), dib.bits.size(), dib.info.data(), dib.info.size(),
                           DIB_PAL_COLORS),
              1);
    EXPECT_EQ(surface().at(0, 0), surface_pixel(0, 0, 255));
    EXPECT_EQ(surface().at(1, 0), surface_pixel(255, 0, 0));
    EXPECT_EQ(surface().at(2, 0), surface_pixel(0, 255, 0));
    // Pens and brushes name entries by index.
    fill_rect(dc, Rect{0, 2, 3, 3}, create_solid_brush(palette_index(1)));
    EXPECT_EQ(surface().at(1, 2), surface_pixel(0, 255, 0));
    fill_rect(dc, Rect{0, 2, 3, 3}, create_solid_brush(palette_index(7)));  // past the end
    EXPECT_EQ(surface().at(1, 2), surface_pixel(0, 0, 0));
    // A second palette is new to the display; deleted while selected, it still serves.
    const Hpalette other = create_palette(entries + 1, 2);
    EXPECT_EQ(select_palette(dc, other, true), pal);
    EXPECT_EQ(realize_palette(dc), 2);
    EXPECT_TRUE(delete_object(other));
    EXPECT_EQ(set_pixel(dc, 5, 5, palette_index(1)), rgb(0, 0, 255));
    EXPECT_EQ(select_palette(dc, 0, false), other);
    EXPECT_EQ(select_palette(dc, other, false), 0u);  // gone now
    EXPECT_EQ(set_pixel(dc, 5, 5, palette_index(1)), rgb(0, 0, 0));
    // Both counts are refused. `entries` holds three elements, so the check on the count must come
    // before any entry is read.
    EXPECT_EQ(create_palette(entries, 0), 0u);
    EXPECT_EQ(create_palette(entries, kMaxPaletteEntries + 1), 0u);
}

TEST_F(GdiBitmap, DibTablesExactlyAsLongAsTheyClaimAreTaken) {
    // Guards against an off-by-one at the end of the colour table, a table read from byte 40
    // instead of where the header's size says it starts, and 0 colours not meaning 2^bits.
    for (int bits : {1, 4, 8}) {
        for (int32_t usage : {DIB_RGB_COLORS, DIB_PAL_COLORS}) {
            for (uint32_t header_size : {40u, 44u}) {
                SCOPED_TRACE(testing::Message() << bits << " bits, usage " << usage << ", header " << header_size);
                const Picture pic = picture_of_depth(bits);
                const Dib dib = make_dib(bits, true, pic.rows, pic.table);
                // Palette index tables have 2 bytes an entry, colour tables 4. With a 44-byte
                // header, 8 bits need 44 + 512 = 556 bytes in the one case and 44 + 1024 = 1068 in
                // the other.
                const size_t entry = usage == DIB_PAL_COLORS ? 2 : 4;
                // The same table behind a longer header, with its count left to the depth.
                std::vector<uint8_t> info(header_size + entry * pic.table.size(), 0);
                std::copy(dib.info.begin(), dib.info.begin() + 40, info.begin());
                info[0] = uint8_t(header_size);
                // Bytes 32 to 35 hold the colour count. Zero leaves the table's length to the
                // depth.
                std::fill(info.begin() + 32, info.begin() + 36, 0);
                // The table goes where the header size says it begins. With 44, bytes 40 to 43
                // stay zero, so reading from byte 40 would give black for entry 0 and shift all
                // later entries by one.
                std::copy(dib.info.begin() + 40, dib.info.begin() + 40 + long(entry * pic.table.size()),
                          info.begin() + header_size);
                const std::vector<uint8_t> short_info(info.begin(), info.end() - 1);
                EXPECT_EQ(dib_check(dib.bits.data(), dib.bits.size(), info.data(), info.size(), usage, 0, 3),
                          DibRefusal::None);
                EXPECT_EQ(dib_check(dib.bits.data(), dib.bits.size(), short_info.data(), short_info.size(),
                                    usage, 0, 3),
                          DibRefusal::ColorTableTooShort);
                if (usage == DIB_PAL_COLORS) continue;  // entries then name palette indices
                clear();
                ASSERT_EQ(set_dib_bits(dc, bmp, 0, 3, dib.bits.data(), dib.bits.size(), info.data(),
                                       info.size(), usage),
                          3);
                for (int x = 0; x < 11; ++x) EXPECT_EQ(surface().at(x, 2), pic.rows[2][size_t(x)]) << x;
            }
        }
    }
}

TEST_F(GdiBitmap, WildDibsAreRefusedByTheirCheckAndChangeNothing) {
    // Guards against a broken header, table or bits read past their bytes, drawn in part, or
    // refused by the wrong check (one that only happens to catch it).
    auto put32 = [](Dib& d, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) d.info[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    // A colour count with a table long enough for it.
    auto colors = [&](Dib& d, uint32_t n) {
        // Growing the table along with the count leaves the count as the sole thing wrong, so the
        // refusal cannot come from the length check instead.
        put32(d, 32, n);
        d.info.resize(40 + 4 * n);
    };
    using R = DibRefusal;
    struct Case {
        const char* what;
        int bits;
        std::function<void(Dib&)> spoil;
        DibRefusal why;
    };
    // Each case breaks a valid 11 x 3 DIB and names the check that must catch it. The huge width
    // counts as too few bits, not as a bad width, so the size in bytes has to be computed in 64
    // bits. Height 0x80000000 is refused on its own because its negative does not fit in 32 bits.
    // A header size of 44 needs 44 + 1024 bytes where 1064 exist.
    const Case cases[] = {
        {"huge width", 8, [&](Dib& d) { put32(d, 4, 0x7FFFFFFF); }, R::BitsTooShort},
        {"negative width", 8, [&](Dib& d) { put32(d, 4, uint32_t(-11)); }, R::BadWidth},
        {"zero height", 8, [&](Dib& d) { put32(d, 8, 0); }, R::BadHeight},
        {"most negative height", 8, [&](Dib& d) { put32(d, 8, 0x80000000u); }, R::BadHeight},
        {"huge negative height", 8, [&](Dib& d) { put32(d, 8, uint32_t(-100000000)); }, R::BitsTooShort},
        {"huge height", 8, [&](Dib& d) { put32(d, 8, 100000000); }, R::BitsTooShort},
        {"odd depth", 8, [&](Dib& d) { d.info[14] = 7; }, R::BadBitCount},
        {"32 bits", 8, [&](Dib& d) { d.info[14] = 32; }, R::BadBitCount},
        {"two planes", 8, [&](Dib& d) { d.info[12] = 2; }, R::BadPlanes},
        {"compressed", 8, [&](Dib& d) { put32(d, 16, 1); }, R::BadCompression},
        {"too many colours", 8, [&](Dib& d) { colors(d, 257); }, R::TooManyColors},
        {"three colours in 1 bit", 1, [&](Dib& d) { colors(d, 3); }, R::TooManyColors},
        {"17 colours in 4 bits", 4, [&](Dib& d) { colors(d, 17); }, R::TooManyColors},
        {"wild colour count", 8, [&](Dib& d) { put32(d, 32, 0xFFFFFFFFu); }, R::TooManyColors},
        {"short header size", 8, [&](Dib& d) { put32(d, 0, 12); }, R::BadHeaderSize},
        {"header past the info", 8, [&](Dib& d) { put32(d, 0, 5000); }, R::HeaderPastInfo},
        {"header size pushes the table out", 8, [&](Dib& d) { put32(d, 0, 44); }, R::ColorTableTooShort},
        {"table past the info", 8, [&](Dib& d) { d.info.resize(40 + 4 * 100); }, R::ColorTableTooShort},
        {"info too short", 8, [&](Dib& d) { d.info.resize(39); }, R::HeaderTooShort},
        {"no info", 8, [&](Dib& d) { d.info.clear(); }, R::HeaderTooShort},
        {"bits one byte short", 8, [&](Dib& d) { d.bits.pop_back(); }, R::BitsTooShort},
        {"24-bit bits one byte short", 24, [&](Dib& d) { d.bits.pop_back(); }, R::BitsTooShort},
        {"no bits", 8, [&](Dib& d) { d.bits.clear(); }, R::NoBits},
    };
    std::fill(surface().pixels.begin(), surface().pixels.end(), surface_pixel(1, 2, 3));
    const std::vector<uint32_t> before = surface().pixels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture pic = picture_of_depth(c.bits);
        Dib d = make_dib(c.bits, false, pic.rows, pic.table);
        c.spoil(d);
        // Exactly sized copies: any read past them is caught by the address sanitizer.
        const std::vector<uint8_t> info(d.info), bits(d.bits);
        // An empty vector may still answer a non-null data(), so the empty cases pass null
        // explicitly, together with a size of 0.
        const uint8_t* ip = info.empty() ? nullptr : info.data();
        const uint8_t* bp = bits.empty() ? nullptr : bits.data();
        EXPECT_EQ(dib_check(bp, bits.size(), ip, info.size(), DIB_RGB_COLORS, 0, UINT32_MAX), c.why);
        // All scan lines asked for: the header's height decides how many the bits must hold.
        EXPECT_EQ(set_dib_bits(dc, bmp, 0, UINT32_MAX, bp, bits.size(), ip, info.size(), DIB_RGB_COLORS), 0);
        EXPECT_EQ(set_dib_bits_to_device(dc, 0, 0, 11, 3, 0, 0, 0, UINT32_MAX, bp, bits.size(), ip,
                                         info.size(), DIB_RGB_COLORS),
                  0);
        EXPECT_EQ(stretch_dib_bits(dc, 0, 0, 30, 20, 0, 0, 11, 3, bp, bits.size(), ip, info.size(),
                                   DIB_RGB_COLORS, SRCCOPY),
                  0);
        EXPECT_EQ(surface().pixels, before);
    }
    // Calls that are wrong whatever the header.
    const Picture pic = picture_of_depth(8);
    const Dib good = make_dib(8, false, pic.rows, pic.table);
    const uint8_t* gi = good.info.data();
    const uint8_t* gb = good.bits.data();
    struct Call {
        uint32_t first_scan, scans;
        int32_t usage;
        DibRefusal why;
    };
    for (const Call& c : {Call{3, 1, DIB_RGB_COLORS, R::FirstScanPastPicture},
                          Call{0, 0, DIB_RGB_COLORS, R::NoScans}, Call{0, 3, 7, R::BadUsage}}) {
        EXPECT_EQ(dib_check(gb, good.bits.size(), gi, good.info.size(), c.usage, c.first_scan, c.scans), c.why);
        EXPECT_EQ(set_dib_bits(dc, bmp, c.first_scan, c.scans, gb, good.bits.size(), gi, good.info.size(),
                               c.usage),
                  0);
    }
    EXPECT_EQ(set_dib_bits(dc, 999, 0, 3, gb, good.bits.size(), gi, good.info.size(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(set_dib_bits_to_device(dc, 0, 0, -5, 3, 0, 0, 0, 3, gb, good.bits.size(), gi, good.info.size(),
                                     DIB_RGB_COLORS),
              0);
    EXPECT_EQ(surface().pixels, before);
    // A source rectangle reaching outside the picture draws only the part inside it.
    EXPECT_EQ(stretch_dib_bits(dc, 0, 0, 30, 20, -5, -5, 30, 20, gb, good.bits.size(), gi, good.info.size(),
                               DIB_RGB_COLORS, SRCCOPY),
              3);
    EXPECT_EQ(surface().at(0, 0), surface_pixel(1, 2, 3));
    // Source and destination are both 30 x 20, so nothing is scaled and source (0, 0) falls on
    // destination (5, 5). That pixel is the picture's top row although the DIB is stored
    // bottom-up: source rows count from the top.
    EXPECT_EQ(surface().at(5, 5), pic.rows[0][0]);
}

}  // namespace
