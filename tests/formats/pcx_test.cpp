// PCX reading and writing: the plane and bit layouts, the run-length coding and its early ends,
// the refusals of lying headers, and files that ImageMagick and netpbm made or read back.
#include "formats/pcx.h"

#include "formats/image_load.h"
#include "tests/formats/picture_file_test.h"

namespace {
using namespace picture_files;

// A 128-byte header, then the run-length data as given.
struct PcxParts {
    uint8_t bits = 8, planes = 1;
    uint16_t xmin = 0, ymin = 0, xmax = 1, ymax = 0;
    uint16_t bytesPerLine = 2;
    std::vector<Rgb> headerPalette;
    Bytes data;
};
Bytes make_pcx(const PcxParts& s) {
    Bytes b(128);
    b[0] = 10, b[1] = 5, b[2] = 1, b[3] = s.bits;
    put16(b, 4, s.xmin), put16(b, 6, s.ymin), put16(b, 8, s.xmax), put16(b, 10, s.ymax);
    for (size_t i = 0; i < s.headerPalette.size(); ++i)
        for (size_t k = 0; k < 3; ++k) b[16 + i * 3 + k] = s.headerPalette[i][k];
    b[65] = s.planes;
    put16(b, 66, s.bytesPerLine);
    b.insert(b.end(), s.data.begin(), s.data.end());
    return b;
}
// The 256-colour palette block: marker 12, entry i = (i, 255 - i, i / 2).
Bytes palette_block(uint8_t marker = 12) {
    Bytes b{marker};
    for (int i = 0; i < 256; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    return b;
}
Rgb entry(int i) { return {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)}; }

const std::vector<Rgb> kSixteen = [] {
    std::vector<Rgb> p;
    for (int i = 0; i < 16; ++i) p.push_back({uint8_t(i * 16), uint8_t(i), uint8_t(255 - i)});
    return p;
}();

std::string fixture(const std::string& name) { return std::string(ZOLT_FIXTURES) + "/pcx/" + name; }

class Pcx : public PictureFileTest {
protected:
    Image* read(const Bytes& b) { return keep(read_pcx_bytes(b)); }
};

// ---- Writing --------------------------------------------------------------------------------------

// Each depth written and read back gives the picture (few colours, chosen from the picture, come
// back exact), with the header the writer promises; 24 bits are three colour planes.
TEST_F(Pcx, RoundTripsAtEveryDepth) {
    struct Case {
        int16_t bits;
        std::vector<Rgb> colours;
        uint8_t fileBits, planes;
        uint16_t bytesPerLine;
    };
    std::vector<Rgb> many;
    for (int i = 0; i < 11 * 5; ++i) many.push_back({uint8_t(i * 7), uint8_t(255 - i * 3), uint8_t(i * i)});
    const std::vector<Rgb> four = {{0, 0, 0}, {200, 10, 10}, {10, 200, 10}, {10, 10, 200}};
    const std::vector<Rgb> bw = {{0, 0, 0}, {255, 255, 255}};
    display.chooseColors = 2;
    for (const Case& c : {Case{8, many, 8, 1, 11}, Case{4, four, 1, 4, 2}, Case{1, bw, 1, 1, 2}, Case{24, many, 8, 3, 11}}) {
        SCOPED_TRACE(c.bits);
        std::vector<Rgb> in;
        for (int i = 0; i < 11 * 5; ++i) in.push_back(c.colours[size_t(i * 5 + i / 11) % c.colours.size()]);
        const std::string path = dir + "/round.pcx";
        ASSERT_EQ(write_pcx(picture(11, 5, in), path.c_str(), c.bits), 0);
        const Bytes f = read_file(path);
        ASSERT_GT(f.size(), 128u);
        EXPECT_EQ(f[0], 10);
        EXPECT_EQ(f[1], 5);
        EXPECT_EQ(f[2], 1);
        EXPECT_EQ(f[3], c.fileBits);
        EXPECT_EQ(f[8] | f[9] << 8, 10);
        EXPECT_EQ(f[10] | f[11] << 8, 4);
        EXPECT_EQ(f[12] | f[13] << 8, 1024);
        EXPECT_EQ(f[14] | f[15] << 8, 768);
        EXPECT_EQ(f[65], c.planes);
        EXPECT_EQ(f[66] | f[67] << 8, c.bytesPerLine);
        if (c.bits == 8) EXPECT_EQ(f[f.size() - 769], 12);
        Image* back = read(f);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->formatName, "PCX");
        EXPECT_EQ(back->fileBits, c.bits);
        EXPECT_EQ(pixels(back), in);
    }
    EXPECT_TRUE(notes().empty());
}

// Runs of at most 63; a lone byte below 192 stands for itself.
TEST_F(Pcx, RunLengthCoding) {
    auto encode = [](const Bytes& in) {
        Bytes out(in.size() * 2);
        out.resize(pcx_encode_line(out.data(), in.data(), uint32_t(in.size())));
        return out;
    };
    EXPECT_EQ(encode(Bytes(100, 5)), (Bytes{255, 5, 229, 5}));
    EXPECT_EQ(encode({200}), (Bytes{193, 200}));
    EXPECT_EQ(encode({7}), (Bytes{7}));
    EXPECT_EQ(encode({7, 7, 191, 192}), (Bytes{194, 7, 191, 193, 192}));
}

// One bit a pixel: set bits are black (palette entry 1, entry 0 white), the leftmost pixel in
// the high bit; four bits: plane k holds bit k of each index. Each plane's line is coded alone.
TEST_F(Pcx, BitPlaneLayouts) {
    display.chooseColors = 0;
    std::vector<Rgb> bw(10, Rgb{0, 0, 0});
    bw[0] = bw[9] = Rgb{255, 255, 255};
    const std::string one = dir + "/one.pcx";
    ASSERT_EQ(write_pcx(picture(10, 1, bw), one.c_str(), 1), 0);
    const Bytes oneFile = read_file(one);
    EXPECT_EQ(Bytes(oneFile.begin() + 128, oneFile.end()), (Bytes{0x7F, 0x80}));
    EXPECT_EQ(Bytes(oneFile.begin() + 16, oneFile.begin() + 22), (Bytes{255, 255, 255, 0, 0, 0}));

    // The default 16 colours: black is entry 0 and white entry 15, so each plane has the bits of
    // pixels 1 and 3.
    const std::vector<Rgb> colours = {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}};
    const std::string four = dir + "/four.pcx";
    ASSERT_EQ(write_pcx(picture(4, 1, colours), four.c_str(), 4), 0);
    const Bytes f = read_file(four);
    const uint8_t white = 0x50;
    EXPECT_EQ(f.size(), 128u + 4);
    EXPECT_EQ(Bytes(f.begin() + 128, f.end()), (Bytes{white, white, white, white}));
    Image* back = read(f);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(pixels(back), colours);
}

TEST_F(Pcx, WriterRefusals) {
    Image* im = picture(2, 2, std::vector<Rgb>(4, Rgb{1, 2, 3}));
    EXPECT_EQ(write_pcx(im, (dir + "/no/such/folder.pcx").c_str(), 8), 1);
    EXPECT_EQ(notes(), std::vector<std::string>{"Could not create file."});
    EXPECT_EQ(im->pixels, nullptr);  // left unlocked

    notes().clear();
    Image* wide = keep(alloc_image(65536, 1, "wide"));
    ASSERT_NE(wide, nullptr);
    unlock_image(wide);
    EXPECT_EQ(write_pcx(wide, (dir + "/wide.pcx").c_str(), 24), 1);
    EXPECT_EQ(notes(), std::vector<std::string>{"PCX files cannot hold pictures wider or taller than 65535 pixels."});

    if (access("/dev/full", W_OK) == 0) {
        for (const int16_t bits : {8, 4, 1, 24}) {
            SCOPED_TRACE(bits);
            notes().clear();
            EXPECT_EQ(write_pcx(im, "/dev/full", bits), 1);
            EXPECT_EQ(notes(), std::vector<std::string>{load_message_text(26)});
        }
    }
}

// ---- Reading --------------------------------------------------------------------------------------

// Every layout with a decoder: 1 to 4 bit planes and packed 2- and 4-bit indexes through the
// header palette, 8-bit indexes through the palette at the end, three or four colour planes.
TEST_F(Pcx, Layouts) {
    struct Case {
        const char* what;
        PcxParts parts;
        std::vector<Rgb> want;
        int16_t fileBits;
    };
    const auto& p = kSixteen;
    Bytes eight = {3, 0xC3, 200, 9, 0xC1, 0xC5, 5};
    const Bytes pal = palette_block();
    eight.insert(eight.end(), pal.begin(), pal.end());
    const std::vector<Case> cases = {
        {"one plane of one bit", {.bits = 1, .xmax = 9, .bytesPerLine = 2, .headerPalette = p, .data = {0xA0, 0x40}},
         {p[1], p[0], p[1], p[0], p[0], p[0], p[0], p[0], p[0], p[1]}, 1},
        {"two planes", {.bits = 1, .planes = 2, .xmax = 2, .bytesPerLine = 1, .headerPalette = p, .data = {0xA0, 0x60}},
         {p[1], p[2], p[3]}, 2},
        {"three planes", {.bits = 1, .planes = 3, .xmax = 1, .bytesPerLine = 1, .headerPalette = p,
                          .data = {0x40, 0x80, 0xC1, 0xC0}},
         {p[6], p[5]}, 3},
        {"four planes", {.bits = 1, .planes = 4, .xmax = 1, .bytesPerLine = 1, .headerPalette = p,
                         .data = {0x80, 0x40, 0xC1, 0xC0, 0xC1, 0xC0}},
         {p[13], p[14]}, 4},
        {"packed 2 bits", {.bits = 2, .xmax = 4, .bytesPerLine = 2, .headerPalette = p, .data = {0x1B, 0x80}},
         {p[0], p[1], p[2], p[3], p[2]}, 2},
        {"packed 4 bits", {.bits = 4, .xmax = 2, .bytesPerLine = 2, .headerPalette = p, .data = {0xC1, 0xF1, 0x20}},
         {p[15], p[1], p[2]}, 4},
        {"8-bit indexes", {.bits = 8, .xmax = 2, .ymax = 1, .bytesPerLine = 3, .data = eight},
         {entry(3), entry(200), entry(200), entry(9), entry(0xC5), entry(5)}, 8},
        {"colour planes", {.bits = 8, .planes = 3, .xmax = 1, .bytesPerLine = 2, .data = {1, 2, 3, 4, 5, 6}},
         {{1, 3, 5}, {2, 4, 6}}, 24},
        {"a margin before Xmin", {.bits = 8, .planes = 3, .xmin = 100, .xmax = 100, .bytesPerLine = 1,
                                  .data = {7, 8, 9}},
         {{7, 8, 9}}, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* im = read(make_pcx(c.parts));
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->fileBits, c.fileBits);
        EXPECT_EQ(pixels(im), c.want);
    }
    // "8-bit indexes": a run of 2 over the row's end is cut there; the next row starts afresh.
    EXPECT_TRUE(notes().empty());

    // A one-bit file whose palette gives both entries alike (left empty) is black and white.
    Image* empty = read(make_pcx({.bits = 1, .xmax = 1, .bytesPerLine = 1, .data = {0x40}}));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(pixels(empty), (std::vector<Rgb>{{0, 0, 0}, {255, 255, 255}}));

    // A fourth colour plane is the alpha channel.
    Image* alpha = read(make_pcx({.bits = 8, .planes = 4, .xmax = 0, .bytesPerLine = 1, .data = {1, 2, 3, 4}}));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(pixels_with_alpha(alpha), (std::vector<Rgba>{{1, 2, 3, 4}}));
    EXPECT_EQ(alpha->hasAlpha, 1);
}

// Data that ends early reads as bytes of 255, so the rest of the picture takes entry 255 (or all
// bits set); a missing palette marker is logged and the palette still read.
TEST_F(Pcx, EarlyEnds) {
    const auto& p = kSixteen;
    Image* planes = read(make_pcx({.bits = 1, .planes = 4, .xmax = 1, .ymax = 1, .bytesPerLine = 1,
                                   .headerPalette = p, .data = {0x40, 0x40}}));
    ASSERT_NE(planes, nullptr);
    EXPECT_EQ(pixels(planes), (std::vector<Rgb>{p[12], p[15], p[15], p[15]}));

    // 8 bits, the rows cut short and no palette: every entry reads as white.
    Image* cut = read(make_pcx({.bits = 8, .xmax = 1, .ymax = 1, .bytesPerLine = 2, .data = {4}}));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(pixels(cut), std::vector<Rgb>(4, Rgb{255, 255, 255}));

    Bytes unmarked = {1, 2};
    const Bytes pal = palette_block(0x77);
    unmarked.insert(unmarked.end(), pal.begin(), pal.end());
    log_since();
    Image* im = read(make_pcx({.bits = 8, .xmax = 1, .bytesPerLine = 2, .data = unmarked}));
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(pixels(im), (std::vector<Rgb>{entry(1), entry(2)}));
    EXPECT_NE(log_since().find("WARNING: Palette lead in not found !\n"), std::string::npos);
    EXPECT_TRUE(notes().empty());
}

// A lying or unsupported header gives its note, no image and no block left behind.
TEST_F(Pcx, LyingHeadersAreRefusedWithTheirNote) {
    const PcxParts good{.bits = 8, .planes = 3, .xmax = 1, .ymax = 1, .bytesPerLine = 2, .data = Bytes(12, 1)};
    auto with = [&](auto change) {
        PcxParts s = good;
        change(s);
        return make_pcx(s);
    };
    const Bytes goodFile = make_pcx(good);
    struct Case {
        const char* what;
        Bytes file;
        std::string note;
    };
    const char* corrupted = "PCX file looks corrupted";
    const char* unsupported = "PCX file of this kind is not supported";
    std::vector<Case> cases = {
        {"127 bytes", Bytes(goodFile.begin(), goodFile.begin() + 127), "Truncated PCX file"},
        {"not PCX", [&] {
             Bytes b = goodFile;
             b[0] = 11;
             return b;
         }(),
         "File is not a PCX image."},
        {"Xmax below Xmin", with([](PcxParts& s) { s.xmin = 5, s.xmax = 4; }), corrupted},
        {"Ymax below Ymin", with([](PcxParts& s) { s.ymin = 1, s.ymax = 0; }), corrupted},
        {"bytes per line below the width", with([](PcxParts& s) { s.xmax = 2; }), corrupted},
        {"bytes per line 0", with([](PcxParts& s) { s.bytesPerLine = 0; }), corrupted},
        {"one bit, a line too short", with([](PcxParts& s) { s.bits = 1, s.planes = 1, s.xmax = 16, s.bytesPerLine = 2; }),
         corrupted},
        {"no planes", with([](PcxParts& s) { s.planes = 0; }), unsupported},
        {"two 8-bit planes", with([](PcxParts& s) { s.planes = 2; }), unsupported},
        {"five bit planes", with([](PcxParts& s) { s.bits = 1, s.planes = 5; }), unsupported},
        {"16 bits", with([](PcxParts& s) { s.bits = 16, s.planes = 1; }), unsupported},
        {"packed 4 bits in two planes", with([](PcxParts& s) { s.bits = 4, s.planes = 2; }), unsupported},
    };
    // 65535 x 65535 8-bit indexes: refused by the image limit before any buffer is had for them.
    cases.push_back({"past the image limit", with([](PcxParts& s) {
                         s.planes = 1, s.xmax = 65534, s.ymax = 65534, s.bytesPerLine = 65535;
                     }),
                     load_message_text(7)});
    const int64_t blocks = live_blocks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes().clear();
        EXPECT_EQ(read(c.file), nullptr);
        EXPECT_EQ(notes(), std::vector<std::string>{c.note});
        EXPECT_EQ(live_blocks(), blocks);
    }
    notes().clear();
    EXPECT_NE(read(goodFile), nullptr);
    EXPECT_TRUE(notes().empty());
}

// The loader sends PCX files here and keeps the image it was to replace when one is refused.
TEST_F(Pcx, LoadImageFileReadsOrKeeps) {
    const std::string good = dir + "/good.pcx", bad = dir + "/bad.pcx";
    write_file(good, make_pcx({.bits = 8, .planes = 3, .xmax = 0, .bytesPerLine = 1, .data = {1, 2, 3}}));
    write_file(bad, make_pcx({.bits = 8, .planes = 3, .xmax = 1, .bytesPerLine = 1, .data = {1, 2, 3}}));
    Image* loaded = keep(load_image_file(nullptr, good.c_str()));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->formatName, "PCX");
    EXPECT_EQ(load_image_file(loaded, bad.c_str()), loaded);
    EXPECT_EQ(notes(), std::vector<std::string>{"PCX file looks corrupted"});
    EXPECT_EQ(pixels(loaded), (std::vector<Rgb>{{1, 2, 3}}));
}

// read_pcx takes an open stream from its start and closes it.
TEST_F(Pcx, ReadsAStream) {
    std::FILE* f = std::tmpfile();
    const Bytes b = make_pcx({.bits = 8, .planes = 3, .xmax = 0, .bytesPerLine = 1, .data = {1, 2, 3}});
    std::fwrite(b.data(), 1, b.size(), f);
    Image* im = keep(read_pcx(f));
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(pixels(im), (std::vector<Rgb>{{1, 2, 3}}));
    EXPECT_EQ(im->pixels, nullptr);
}

// ---- Other programs' files ------------------------------------------------------------------------

// Files ImageMagick and netpbm made load with the pixels of the pictures they were made from.
TEST_F(Pcx, ReadsPeerFixtures) {
    struct Case {
        const char* file;
        const char* source;
        int16_t bits;
    };
    for (const Case& c : {Case{"im_rgb24.pcx", "rgb.ppm", 24}, Case{"im_pal8.pcx", "six.ppm", 8},
                          Case{"nb_bw1.pcx", "bw.ppm", 1}, Case{"nb_planes3.pcx", "six.ppm", 3},
                          Case{"nb_planes4.pcx", "sixteen.ppm", 4}, Case{"nb_packed2.pcx", "four.ppm", 2},
                          Case{"nb_packed4.pcx", "sixteen.ppm", 4}, Case{"nb_rgb24.pcx", "rgb.ppm", 24},
                          Case{"nb_pal8.pcx", "six.ppm", 8}}) {
        SCOPED_TRACE(c.file);
        const Netpbm want = parse_netpbm(read_file(fixture(c.source)));
        ASSERT_GT(want.width, 0);
        Image* im = read(read_file(fixture(c.file)));
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->fileBits, c.bits);
        EXPECT_EQ(im->width, want.width);
        EXPECT_EQ(im->height, want.height);
        EXPECT_EQ(pixels(im), want.rgb());
    }
}

// What we write, ImageMagick and netpbm read as the same pixels our reader finds, at every depth.
TEST_F(Pcx, PeersReadWhatWeWrite) {
    if (!have_tool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
    std::vector<Rgb> in;
    for (int i = 0; i < 13 * 6; ++i) in.push_back({uint8_t(i * 3), uint8_t(i * 11), uint8_t(255 - i * 2)});
    Image* source = picture(13, 6, in);
    for (const int16_t bits : {8, 4, 1, 24}) {
        SCOPED_TRACE(bits);
        const std::string path = dir + "/ours.pcx";
        ASSERT_EQ(write_pcx(source, path.c_str(), bits), 0);
        Image* ours = read(read_file(path));
        ASSERT_NE(ours, nullptr);
        if (bits == 24) EXPECT_EQ(pixels(ours), in);
        const Netpbm theirs = imagemagick_reads(path);
        EXPECT_EQ(theirs.width, 13);
        EXPECT_EQ(theirs.height, 6);
        EXPECT_EQ(theirs.rgb(), pixels(ours));
        if (have_tool("pcxtoppm")) {
            const std::string ppm = dir + "/netpbm.ppm";
            ASSERT_EQ(std::system(("pcxtoppm '" + path + "' > '" + ppm + "' 2>/dev/null").c_str()), 0);
            EXPECT_EQ(parse_netpbm(read_file(ppm)).rgb(), pixels(ours));
        }
    }
}

}  // namespace
