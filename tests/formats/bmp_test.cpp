// BMP reading and writing: every depth and run-length form, the refusals of broken headers, and
// files that ImageMagick made or reads back.
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_reset.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/state.h"
#include "display/state.h"
#include "formats/bmp.h"
#include "platform/headless/test_api.h"

namespace hl = plat::headless;

namespace {

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;

std::vector<std::string> notes;

int64_t live_blocks() {
    int64_t n = 0;
    for (const MemPlace& m : memTable) n += m.handle != 0;
    return n;
}

void put16(Bytes& b, size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); }
void put32(Bytes& b, size_t at, uint32_t v) { put16(b, at, v & 0xFFFF), put16(b, at + 2, v >> 16); }

// A Windows bitmap: headers, the palette as blue-green-red-0 entries, then the pixel data.
struct BmpSpec {
    int32_t width = 2, height = 2;
    uint16_t bits = 8;
    uint32_t compression = 0;
    uint32_t colorsUsed = UINT32_MAX;  // the palette's size
    uint32_t infoSize = 40;
    std::vector<Rgb> palette;
    Bytes data;
};
Bytes make_bmp(const BmpSpec& s) {
    const size_t header = 14 + s.infoSize, offset = header + s.palette.size() * 4;
    Bytes b(offset);
    b[0] = 'B', b[1] = 'M';
    put32(b, 2, uint32_t(offset + s.data.size()));
    put32(b, 10, uint32_t(offset));
    put32(b, 14, s.infoSize);
    put32(b, 18, uint32_t(s.width));
    put32(b, 22, uint32_t(s.height));
    put16(b, 26, 1);
    put16(b, 28, s.bits);
    put32(b, 30, s.compression);
    put32(b, 34, uint32_t(s.data.size()));
    put32(b, 46, s.colorsUsed == UINT32_MAX ? uint32_t(s.palette.size()) : s.colorsUsed);
    for (size_t i = 0; i < s.palette.size(); ++i)
        b[header + i * 4] = s.palette[i][2], b[header + i * 4 + 1] = s.palette[i][1], b[header + i * 4 + 2] = s.palette[i][0];
    b.insert(b.end(), s.data.begin(), s.data.end());
    return b;
}

// The 16 palette entries the run-length and index tests use: entry i is (i * 16, 255 - i, i).
std::vector<Rgb> ramp(size_t n) {
    std::vector<Rgb> p;
    for (size_t i = 0; i < n; ++i) p.push_back({uint8_t(i * 16), uint8_t(255 - i), uint8_t(i)});
    return p;
}

Rgb pixel(Image* image, int32_t x, int32_t y) {
    lock_image(image);
    const uint8_t* p = image_pixel(image, x, y);
    Rgb c{p[0], p[1], p[2]};
    unlock_image(image);
    return c;
}
std::vector<Rgb> pixels(Image* image) {
    std::vector<Rgb> out;
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x) out.push_back(pixel(image, x, y));
    return out;
}

Bytes read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// A binary PPM as width, height and pixels.
struct Ppm {
    int32_t width = 0, height = 0;
    std::vector<Rgb> pixels;
};
Ppm parse_ppm(const Bytes& b) {
    Ppm p;
    std::string head(b.begin(), b.begin() + std::min<size_t>(b.size(), 40));
    int maxval = 0, used = 0;
    if (std::sscanf(head.c_str(), "P6 %d %d %d%n", &p.width, &p.height, &maxval, &used) != 3) return p;
    for (size_t i = size_t(used) + 1; i + 2 < b.size() + 0 && p.pixels.size() < size_t(p.width) * p.height; i += 3)
        p.pixels.push_back({b[i], b[i + 1], b[i + 2]});
    return p;
}

std::string fixture(const char* name) { return std::string(ZOLT_FIXTURES) + "/bmp/" + name; }

class Bmp : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
        notes.clear();
        messagePresenter.showNote = [](const std::string& note) { notes.push_back(note); };
        dir = "/tmp/zolt_bmp_test_" + std::to_string(getpid());
        std::system(("mkdir -p " + dir).c_str());
    }
    void TearDown() override {
        for (Image* image : images) free_image(image);
        std::system(("rm -rf " + dir).c_str());
        app_state_reset();
        hl::stop();
    }
    Image* keep(Image* image) {
        if (image) images.push_back(image);
        return image;
    }
    Image* read(const Bytes& b) { return keep(read_bmp_bytes(b)); }
    Image* picture(int32_t w, int32_t h, const std::vector<Rgb>& colours) {
        Image* im = keep(alloc_image(w, h, "test"));
        lock_image(im);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                uint8_t* p = image_pixel(im, x, y);
                const Rgb& c = colours[size_t(y) * w + x];
                p[0] = c[0], p[1] = c[1], p[2] = c[2];
            }
        unlock_image(im);
        return im;
    }
    std::string dir;
    std::vector<Image*> images;
};

// ---- Round trips ----------------------------------------------------------------------------------

// Each depth written and read back gives the picture's pixels (at 8 and 4 bits the colours are
// chosen from the picture, so few colours come back exact), with the header the writer promises.
TEST_F(Bmp, RoundTripsAtEveryDepth) {
    struct Case {
        int16_t bits;
        std::vector<Rgb> colours;
    };
    const std::vector<Rgb> many = [] {
        std::vector<Rgb> c;
        for (int i = 0; i < 7 * 5; ++i) c.push_back({uint8_t(i * 7), uint8_t(255 - i * 3), uint8_t(i * i)});
        return c;
    }();
    const std::vector<Rgb> four = {{0, 0, 0}, {200, 10, 10}, {10, 200, 10}, {10, 10, 200}};
    const std::vector<Rgb> bw = {{0, 0, 0}, {255, 255, 255}};
    for (const Case& c : {Case{24, many}, Case{8, many}, Case{4, four}, Case{1, bw}}) {
        SCOPED_TRACE(c.bits);
        std::vector<Rgb> in;
        for (int i = 0; i < 7 * 5; ++i) in.push_back(c.colours[size_t(i * 5 + i / 7) % c.colours.size()]);
        Image* source = picture(7, 5, in);
        display.chooseColors = 2;
        const std::string path = dir + "/round.bmp";
        ASSERT_EQ(write_bmp(source, path.c_str(), c.bits), 0);
        const Bytes file = read_file(path);
        const size_t colours = c.bits == 24 ? 0 : size_t(1) << c.bits;
        const size_t rowBytes = (7 * size_t(c.bits) + 31) / 32 * 4;
        ASSERT_EQ(file.size(), 54 + colours * 4 + rowBytes * 5);
        EXPECT_EQ(file[10] | file[11] << 8, int(54 + colours * 4));
        EXPECT_EQ(file[28], c.bits);
        Image* back = read(file);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->width, 7);
        EXPECT_EQ(back->height, 5);
        EXPECT_EQ(back->fileBits, c.bits);
        EXPECT_EQ(back->formatName, "BMP");
        EXPECT_EQ(pixels(back), in);
        EXPECT_FALSE(source->modified);
    }
    EXPECT_TRUE(notes.empty());
}

// One bit: two palette entries (62 header bytes) and rows of (width + 31) / 32 x 4 bytes, the
// left pixel in the high bit.
TEST_F(Bmp, OneBitLayout) {
    std::vector<Rgb> in(33 * 2, Rgb{0, 0, 0});
    in[0] = in[32] = in[33 + 1] = Rgb{255, 255, 255};
    const std::string path = dir + "/one.bmp";
    ASSERT_EQ(write_bmp(picture(33, 2, in), path.c_str(), 1), 0);
    const Bytes f = read_file(path);
    ASSERT_EQ(f.size(), 62u + 2 * 8);
    EXPECT_EQ(f[10], 62);
    // Bottom row first: row 1 has pixel 1 set, row 0 pixels 0 and 32.
    EXPECT_EQ(Bytes(f.begin() + 62, f.end()), (Bytes{0x40, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0}));
}

TEST_F(Bmp, WriterRefusals) {
    Image* im = picture(2, 2, std::vector<Rgb>(4, Rgb{1, 2, 3}));
    EXPECT_EQ(write_bmp(im, (dir + "/no/such/folder.bmp").c_str(), 24), 1);
    EXPECT_EQ(notes, std::vector<std::string>{"Unable to Create file."});
    EXPECT_EQ(write_bmp(im, (dir + "/x.bmp").c_str(), 16), 1);
    // The image is left unlocked whatever happened.
    EXPECT_EQ(im->pixels, nullptr);
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_EQ(write_bmp(picture(300, 300, std::vector<Rgb>(90000, Rgb{1, 2, 3})), "/dev/full", 24), 1);
        EXPECT_EQ(core.messageText, load_message_text(26));
        // Small enough to sit in the stream's buffer: only the close finds the disk full.
        core.messageText.clear();
        EXPECT_EQ(write_bmp(picture(2, 2, std::vector<Rgb>(4, Rgb{1, 2, 3})), "/dev/full", 24), 1);
        EXPECT_EQ(core.messageText, load_message_text(26));
    }
}

// ---- Reading --------------------------------------------------------------------------------------

// A broken or refused header gives its note, no image and no block left behind.
TEST_F(Bmp, BrokenHeadersAreRefusedWithTheirNote) {
    const Bytes good = make_bmp({.width = 2, .height = 2, .bits = 8, .palette = ramp(4), .data = Bytes(8, 1)});
    auto with = [&](size_t at, uint32_t v, int width = 4) {
        Bytes b = good;
        width == 4 ? put32(b, at, v) : put16(b, at, v);
        return b;
    };
    const Bytes os2Short = [&] {
        Bytes b(good.begin(), good.begin() + 20);
        put32(b, 14, 12);
        return b;
    }();
    struct Case {
        const char* what;
        Bytes file;
        const char* note;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "BMP file Header truncated."},
        {"13 bytes", Bytes(good.begin(), good.begin() + 13), "BMP file Header truncated."},
        {"magic", with(0, 'B' | 'A' << 8, 2), "File is not a Windows or OS/2 bitmap."},
        {"no info size", Bytes(good.begin(), good.begin() + 17), "BMP file info truncated."},
        {"os/2 info cut", os2Short, "BMP file old info truncated."},
        {"windows info cut", Bytes(good.begin(), good.begin() + 53), "BMP file full info truncated."},
        {"width 0", with(18, 0), "BMP file looks corrupted"},
        {"width 40001", with(18, 40001), "BMP file looks corrupted"},
        {"height 40001", with(22, 40001), "BMP file looks corrupted"},
        {"top-down rows", with(22, uint32_t(-2)), "BMP file looks corrupted"},
        {"32 bits", with(28, 32, 2), "BMP file looks corrupted"},
        {"16 bits", with(28, 16, 2), "BMP file looks corrupted"},
        {"2 bits", with(28, 2, 2), "BMP file looks corrupted"},
        {"8 bits bit fields", with(30, 3), "BMP file looks corrupted"},
        {"24 bits run-length", with(28, 24, 2), "BMP file looks corrupted"},
        {"colour count past the file", with(46, 200), "BMP file looks corrupted"},
        {"table after a huge info header", with(14, 0xFFFFFF00u), "BMP file looks corrupted"},
        {"pixel data past the end", with(10, uint32_t(good.size())), "BMP file looks corrupted"},
        {"pixel offset wild", with(10, 0xFFFFFFFFu), "BMP file looks corrupted"},
    };
    // 24-bit with compression 1 needs both fields.
    Bytes rle24 = with(28, 24, 2);
    put32(rle24, 30, 1);
    const int64_t blocks = live_blocks();
    for (Case c : cases) {
        if (std::string(c.what) == "24 bits run-length") c.file = rle24;
        SCOPED_TRACE(c.what);
        notes.clear();
        EXPECT_EQ(read(c.file), nullptr);
        EXPECT_EQ(notes, std::vector<std::string>{c.note});
        EXPECT_EQ(live_blocks(), blocks);
    }
    notes.clear();
    EXPECT_NE(read(good), nullptr);
    EXPECT_TRUE(notes.empty());
}

// Header variants: OS/2 headers with three-byte entries and fixed colour counts, longer Windows
// headers with the table after the stated size, short colour counts, pixel data found by offset.
TEST_F(Bmp, HeaderVariants) {
    // OS/2 8 bits: 256 three-byte entries, rows of 4 bytes.
    Bytes os2(26);
    os2[0] = 'B', os2[1] = 'M';
    put32(os2, 10, 26 + 768);
    put32(os2, 14, 12);
    put16(os2, 18, 3), put16(os2, 20, 1), put16(os2, 22, 1), put16(os2, 24, 8);
    for (int i = 0; i < 256; ++i) os2.insert(os2.end(), {uint8_t(i), uint8_t(i / 2), uint8_t(255 - i)});
    os2.insert(os2.end(), {0, 7, 255, 0});
    Image* im = read(os2);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(pixels(im), (std::vector<Rgb>{{255, 0, 0}, {248, 3, 7}, {0, 127, 255}}));

    // OS/2 24 bits: no table.
    Bytes os2rgb(26);
    os2rgb[0] = 'B', os2rgb[1] = 'M';
    put32(os2rgb, 10, 26);
    put32(os2rgb, 14, 12);
    put16(os2rgb, 18, 1), put16(os2rgb, 20, 1), put16(os2rgb, 22, 1), put16(os2rgb, 24, 24);
    os2rgb.insert(os2rgb.end(), {1, 2, 3, 0});
    im = read(os2rgb);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(pixel(im, 0, 0), (Rgb{3, 2, 1}));

    // A 124-byte header, 3 colours used, and a gap before the pixel data that the offset skips.
    for (uint32_t infoSize : {108u, 124u}) {
        Bytes b = make_bmp({.width = 3, .height = 1, .bits = 8, .colorsUsed = 3, .infoSize = infoSize,
                            .palette = ramp(3), .data = {}});
        b.insert(b.end(), {0xEE, 0xEE, 2, 1, 0, 0});
        put32(b, 10, uint32_t(b.size() - 4));
        im = read(b);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(pixels(im), (std::vector<Rgb>{{32, 253, 2}, {16, 254, 1}, {0, 255, 0}}));
    }
}

// Palette decoding of 1, 4 and 8 bits: high bit or high nibble first, entry 1 for set bits; an
// index past the colours used reads black rather than a stale palette.
TEST_F(Bmp, IndexedRows) {
    Image* one = read(make_bmp({.width = 10, .height = 1, .bits = 1, .palette = ramp(2), .data = {0xA0, 0x40, 0, 0}}));
    ASSERT_NE(one, nullptr);
    const Rgb e0 = ramp(2)[0], e1 = ramp(2)[1];
    EXPECT_EQ(pixels(one), (std::vector<Rgb>{e1, e0, e1, e0, e0, e0, e0, e0, e0, e1}));

    Image* four = read(make_bmp({.width = 3, .height = 2, .bits = 4, .palette = ramp(16), .data = {0x12, 0x30, 0, 0, 0xF0, 0x0E, 0, 0}}));
    ASSERT_NE(four, nullptr);
    const auto p = ramp(16);
    EXPECT_EQ(pixels(four), (std::vector<Rgb>{p[15], p[0], p[0], p[1], p[2], p[3]}));

    Image* eight = read(make_bmp({.width = 2, .height = 1, .bits = 8, .colorsUsed = 2, .palette = ramp(2), .data = {1, 200, 0, 0}}));
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(pixels(eight), (std::vector<Rgb>{e1, {0, 0, 0}}));
}

// Pixel data that stops early reads as zeros: the rows the file lacks take entry 0.
TEST_F(Bmp, ShortPixelDataReadsAsZeros) {
    Image* im = read(make_bmp({.width = 1, .height = 3, .bits = 24, .palette = {}, .data = {9, 8, 7, 0, 6}}));
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(pixels(im), (std::vector<Rgb>{{0, 0, 0}, {0, 0, 6}, {7, 8, 9}}));
}

// Run-length files: encoded and absolute runs of both forms, end of line, delta, end of bitmap;
// pixels no run reaches take entry 0; a delta out of the picture refuses the file.
TEST_F(Bmp, RunLengthDecoding) {
    const auto p = ramp(16);
    struct Case {
        const char* what;
        uint16_t bits;
        int32_t width, height;
        Bytes data;
        std::vector<int> indexes;  // top row first; -1 for a refusal
    };
    const std::vector<Case> cases = {
        {"rle4 encoded run", 4, 5, 1, {5, 0x1F, 0, 1}, {1, 15, 1, 15, 1}},
        {"rle4 absolute 3 reads 2 bytes", 4, 4, 1, {0, 3, 0x12, 0x30, 1, 0x55, 0, 1}, {1, 2, 3, 5}},
        {"rle4 absolute 5 reads 4 bytes", 4, 6, 1, {0, 5, 0x12, 0x34, 0x5F, 0xFF, 1, 0x99, 0, 1}, {1, 2, 3, 4, 5, 9}},
        {"rle4 end of line and delta", 4, 3, 3, {1, 0x20, 0, 0, 0, 2, 1, 1, 2, 0x77, 0, 1}, {0, 7, 7, 0, 0, 0, 2, 0, 0}},
        {"rle4 run past the row is dropped", 4, 2, 2, {4, 0x12, 0, 0, 1, 0x30, 0, 1}, {3, 0, 1, 2}},
        {"rle8 runs", 8, 4, 2, {2, 9, 0, 3, 4, 5, 6, 0, 0, 0, 1, 7, 0, 1}, {7, 0, 0, 0, 9, 9, 4, 5}},
        {"rle8 absolute odd run is word padded", 8, 5, 1, {0, 3, 1, 2, 3, 0xEE, 2, 15, 0, 1}, {1, 2, 3, 15, 15}},
        {"rle8 stops at the end of the data", 8, 3, 1, {1, 4, 0}, {4, 0, 0}},
        {"rle8 delta above the top", 8, 2, 2, {0, 2, 0, 2, 1, 1}, {-1}},
        {"rle4 delta past the right edge", 4, 2, 1, {1, 0x10, 0, 2, 2, 0}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes.clear();
        Image* im = read(make_bmp({.width = c.width, .height = c.height, .bits = c.bits,
                                   .compression = c.bits == 4 ? 2u : 1u, .palette = ramp(16), .data = c.data}));
        if (c.indexes[0] < 0) {
            EXPECT_EQ(im, nullptr);
            EXPECT_EQ(notes, std::vector<std::string>{"BMP file looks corrupted"});
            continue;
        }
        ASSERT_NE(im, nullptr);
        std::vector<Rgb> want;
        for (int i : c.indexes) want.push_back(p[size_t(i)]);
        EXPECT_EQ(pixels(im), want);
    }
}

// read_bmp takes an open stream from its start and closes it.
TEST_F(Bmp, ReadsAStream) {
    std::FILE* f = std::tmpfile();
    const Bytes b = make_bmp({.width = 1, .height = 1, .bits = 24, .palette = {}, .data = {1, 2, 3, 0}});
    std::fwrite(b.data(), 1, b.size(), f);
    Image* im = keep(read_bmp(f));
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(pixel(im, 0, 0), (Rgb{3, 2, 1}));
    EXPECT_EQ(im->pixels, nullptr);
}

// A long file is read from its stream a piece of rows at a time: every form of it (whole, cut
// short inside the pixels, a gap before them, a size field that stops early, indexed, run-length,
// a colour table past the first piece) gives the pixels, alpha and notes of the same bytes read
// from memory.
TEST_F(Bmp, LongStreamsReadAsTheirBytes) {
    auto noisy = [](size_t n, uint32_t seed) {
        Bytes b(n);
        for (uint8_t& v : b) v = uint8_t((seed = seed * 214013 + 2531011) >> 16);
        return b;
    };
    auto rle_rows = [](int32_t w, int32_t h) {
        Bytes d;
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; x += 200) d.insert(d.end(), {uint8_t(std::min(200, w - x)), uint8_t(y + x)});
            d.insert(d.end(), {0, 0});
        }
        d.insert(d.end(), {0, 1});
        return d;
    };
    struct Case {
        const char* what;
        Bytes file;
    };
    const int32_t w = 1001, h = 300;  // rows of 3004 bytes, more than one piece
    const size_t row24 = 3004;
    std::vector<Case> cases;
    cases.push_back({"24 bits", make_bmp({.width = w, .height = h, .bits = 24, .palette = {}, .data = noisy(row24 * h, 1)})});
    Bytes cut = cases[0].file;
    cut.resize(cut.size() - row24 * 100 - 7);
    cases.push_back({"cut short", cut});
    Bytes gap = make_bmp({.width = w, .height = h, .bits = 24, .palette = {}, .data = noisy(row24 * h + 5000, 2)});
    put32(gap, 10, 54 + 5000);
    cases.push_back({"gap before the pixels", gap});
    Bytes field = cases[0].file;
    put32(field, 34, uint32_t(row24 * 150 + 11));
    cases.push_back({"size field stops early", field});
    Bytes offsetPast = cases[0].file;
    put32(offsetPast, 10, uint32_t(offsetPast.size()));
    cases.push_back({"pixels start at the end", offsetPast});
    cases.push_back({"8 bits", make_bmp({.width = 1003, .height = 400, .bits = 8, .palette = ramp(16), .data = noisy(1004 * 400, 3)})});
    cases.push_back({"1 bit", make_bmp({.width = 4001, .height = 600, .bits = 1, .palette = ramp(2), .data = noisy(504 * 600, 4)})});
    Bytes rle = make_bmp({.width = 3000, .height = 300, .bits = 8, .compression = 1, .palette = ramp(16), .data = rle_rows(3000, 300)});
    rle.resize(300000, 0);
    cases.push_back({"run-length", rle});
    Bytes farTable = make_bmp({.width = 500, .height = 300, .bits = 8, .infoSize = 300000, .palette = ramp(16),
                               .data = noisy(500 * 300, 5)});
    put32(farTable, 14, 300000);
    cases.push_back({"colour table past the first piece", farTable});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes.clear();
        Image* fromBytes = read(c.file);
        const std::vector<std::string> bytesNotes = notes;
        notes.clear();
        std::FILE* f = std::tmpfile();
        std::fwrite(c.file.data(), 1, c.file.size(), f);
        Image* fromStream = keep(read_bmp(f));
        EXPECT_EQ(notes, bytesNotes);
        ASSERT_EQ(fromStream == nullptr, fromBytes == nullptr);
        if (!fromBytes) continue;
        auto all = [](Image* im) {
            lock_image(im);
            Bytes b(im->pixels, im->pixels + int64_t(im->width) * im->height * 4);
            unlock_image(im);
            return b;
        };
        const Bytes streamed = all(fromStream);
        EXPECT_TRUE(streamed == all(fromBytes));
        for (size_t i = 3; i < streamed.size(); i += 4)
            if (streamed[i] != 255) ADD_FAILURE() << "alpha at " << i / 4;
    }
}

// ---- ImageMagick ----------------------------------------------------------------------------------

// Files ImageMagick made load with the pixels of the PPMs they were made from.
TEST_F(Bmp, ReadsImageMagickFixtures) {
    struct Case {
        const char* bmp;
        const char* ppm;
        int16_t bits;
    };
    for (const Case& c : {Case{"rgb24.bmp", "rgb.ppm", 24}, Case{"pal8.bmp", "twenty.ppm", 8},
                          Case{"pal4.bmp", "four.ppm", 4}, Case{"bw1.bmp", "bw.ppm", 1},
                          Case{"rle8.bmp", "runs.ppm", 8}, Case{"rle8mixed.bmp", "twenty.ppm", 8}}) {
        SCOPED_TRACE(c.bmp);
        const Ppm want = parse_ppm(read_file(fixture(c.ppm)));
        ASSERT_GT(want.width, 0);
        Image* im = read(read_file(fixture(c.bmp)));
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->fileBits, c.bits);
        EXPECT_EQ(im->width, want.width);
        EXPECT_EQ(im->height, want.height);
        EXPECT_EQ(pixels(im), want.pixels);
    }
}

// What we write, ImageMagick reads as the same pixels our reader finds, at every depth.
TEST_F(Bmp, ImageMagickReadsWhatWeWrite) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
    std::vector<Rgb> in;
    for (int i = 0; i < 13 * 6; ++i) in.push_back({uint8_t(i * 3), uint8_t(i * 11), uint8_t(255 - i * 2)});
    Image* source = picture(13, 6, in);
    for (int16_t bits : {24, 8, 4, 1}) {
        SCOPED_TRACE(bits);
        const std::string bmp = dir + "/ours.bmp", ppm = dir + "/theirs.ppm";
        ASSERT_EQ(write_bmp(source, bmp.c_str(), bits), 0);
        ASSERT_EQ(std::system(("convert " + bmp + " -depth 8 ppm:" + ppm + " 2>/dev/null").c_str()), 0);
        const Ppm theirs = parse_ppm(read_file(ppm));
        Image* ours = read(read_file(bmp));
        ASSERT_NE(ours, nullptr);
        EXPECT_EQ(theirs.width, 13);
        EXPECT_EQ(theirs.height, 6);
        EXPECT_EQ(theirs.pixels, pixels(ours));
        if (bits == 24) {
            EXPECT_EQ(theirs.pixels, in);
        }
    }
}

// A faster writer must keep every byte: the files of a noisy picture (odd width, so rows are
// padded; alpha not opaque, which no depth stores) as the row-by-row writer made them.
TEST_F(Bmp, NoisyPictureWritesTheSameBytes) {
    const int32_t w = 333, h = 97;
    std::vector<Rgb> in;
    uint32_t s = 5;
    for (int i = 0; i < w * h; ++i) {
        s = s * 214013 + 2531011;
        in.push_back({uint8_t(s >> 16), uint8_t(i * 7 + (s >> 24)), uint8_t((i / w) * 2 + (s >> 28))});
    }
    Image* source = picture(w, h, in);
    lock_image(source);
    for (int64_t i = 0; i < int64_t(w) * h; ++i) source->pixels[i * 4 + 3] = uint8_t(i);
    unlock_image(source);
    struct Case {
        int16_t bits, chooseColors;
        uint64_t hash;
    };
    for (const Case& c : {Case{24, 0, 14489331945803252220ull}, Case{8, 0, 1522789427512960731ull},
                          Case{8, 2, 11335012132506093873ull}, Case{4, 2, 18014443897267649332ull},
                          Case{1, 0, 7970735015790350270ull}}) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, colours " << c.chooseColors);
        display.chooseColors = c.chooseColors;
        const std::string path = dir + "/noisy.bmp";
        ASSERT_EQ(write_bmp(source, path.c_str(), c.bits), 0);
        uint64_t hash = 14695981039346656037ull;
        for (const uint8_t b : read_file(path)) hash = (hash ^ b) * 1099511628211ull;
        EXPECT_EQ(hash, c.hash);
    }
}

// Pictures of several megabytes go out in pieces whose rows are turned on the row pool: every
// thread count gives the file laid out by hand (bottom row first, blue-green-red, rows padded
// with zeros to four bytes), and a full disk is still told.
TEST_F(Bmp, PiecesOfBigPicturesOnAnyThreadCount) {
    struct Case {
        int32_t w, h;
    };
    for (const Case& c : {Case{1001, 703}, Case{1000, 1500}, Case{1003, 1900}}) {
        std::vector<Rgb> in;
        uint32_t s = 11;
        for (int32_t i = 0; i < c.w * c.h; ++i) {
            s = s * 214013 + 2531011;
            in.push_back({uint8_t(s >> 24), uint8_t(s >> 16), uint8_t(i)});
        }
        Image* source = picture(c.w, c.h, in);
        const size_t rowBytes = (size_t(c.w) * 3 + 3) / 4 * 4;
        Bytes want(54 + rowBytes * size_t(c.h));
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) {
                const Rgb& p = in[size_t(c.h - 1 - y) * size_t(c.w) + size_t(x)];
                uint8_t* out = &want[54 + size_t(y) * rowBytes + size_t(x) * 3];
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
            }
        for (const int32_t threads : {1, 2, 0}) {
            SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", threads " << threads);
            parallel_rows_set_threads(threads);
            const std::string path = dir + "/big.bmp";
            ASSERT_EQ(write_bmp(source, path.c_str(), 24), 0);
            Bytes file = read_file(path);
            ASSERT_EQ(file.size(), want.size());
            EXPECT_EQ(file[0], 'B');
            EXPECT_EQ(file[10], 54);
            std::copy(file.begin(), file.begin() + 54, want.begin());
            EXPECT_TRUE(file == want);
            if (access("/dev/full", W_OK) == 0) {
                core.messageText.clear();
                EXPECT_EQ(write_bmp(source, "/dev/full", 24), 1);
                EXPECT_EQ(core.messageText, load_message_text(26));
            }
        }
        parallel_rows_set_threads(0);
    }
    EXPECT_TRUE(notes.empty());
}

}  // namespace
