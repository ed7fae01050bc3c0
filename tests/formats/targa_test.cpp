// Targa reading and writing: every depth and packet form, colour maps, the refusals of lying
// headers, and files that ImageMagick and netpbm made or read back.
#include "formats/targa.h"

#include "formats/image_load.h"
#include "tests/formats/picture_file_test.h"

namespace {
using namespace picture_files;

// An 18-byte header, then the id, the colour map and the pixel data as given.
struct TgaParts {
    uint8_t type = 2;
    uint16_t width = 2, height = 1;
    uint8_t bits = 24;
    uint8_t descriptor = 0;
    uint8_t mapType = 0;
    uint16_t mapFirst = 0, mapLength = 0;
    uint8_t mapEntryBits = 0;
    Bytes id, map, data;
};
Bytes make_tga(const TgaParts& s) {
    Bytes b(18);
    b[0] = uint8_t(s.id.size()), b[1] = s.mapType, b[2] = s.type;
    put16(b, 3, s.mapFirst), put16(b, 5, s.mapLength);
    b[7] = s.mapEntryBits;
    put16(b, 12, s.width), put16(b, 14, s.height);
    b[16] = s.bits, b[17] = s.descriptor;
    for (const Bytes* part : {&s.id, &s.map, &s.data}) b.insert(b.end(), part->begin(), part->end());
    return b;
}

std::string fixture(const std::string& name) { return std::string(ZOLT_FIXTURES) + "/targa/" + name; }

class Targa : public PictureFileTest {
protected:
    Image* read(const Bytes& b) { return keep(read_tga_bytes(b)); }
};

// A few colours with alpha, in rows that hold runs and single pixels.
std::vector<Rgba> sample(int32_t w, int32_t h) {
    std::vector<Rgba> c;
    for (int32_t i = 0; i < w * h; ++i) {
        const int32_t k = (i % 7 < 3) ? 0 : i;  // a run of three at the start of every seven
        c.push_back({uint8_t(k * 37), uint8_t(255 - k * 5), uint8_t(k * k), uint8_t(k * 11 + 3)});
    }
    return c;
}

// ---- Round trips ----------------------------------------------------------------------------------

// Each form written and read back gives the picture, with the header the writer promises.
TEST_F(Targa, RoundTripsAtEveryDepthAndCoding) {
    const std::vector<Rgba> in = sample(9, 4);
    for (const bool alpha : {false, true})
        for (const int16_t runLength : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(std::string(alpha ? "32" : "24") + (runLength ? " run-length" : " plain"));
            Image* source = picture(9, 4, in, alpha);
            const std::string path = dir + "/round.tga";
            ASSERT_EQ(write_tga(source, path.c_str(), runLength), 0);
            const Bytes f = read_file(path);
            ASSERT_GE(f.size(), 18u);
            EXPECT_EQ(f[2], runLength ? 10 : 2);
            EXPECT_EQ(f[3] | f[4] << 8, 59);  // the first colour map index, though there is no map
            EXPECT_EQ(f[12] | f[13] << 8, 9);
            EXPECT_EQ(f[14] | f[15] << 8, 4);
            EXPECT_EQ(f[16], alpha ? 32 : 24);
            EXPECT_EQ(f[17], alpha ? 8 : 0);
            if (!runLength) EXPECT_EQ(f.size(), 18u + 9 * 4 * (alpha ? 4 : 3));
            Image* back = read(f);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->formatName, "TARGA");
            EXPECT_EQ(back->fileBits, alpha ? 32 : 24);
            EXPECT_EQ(back->hasAlpha, alpha ? 1 : 0);
            if (alpha) {
                EXPECT_EQ(pixels_with_alpha(back), in);
            } else {
                std::vector<Rgb> want;
                for (const Rgba& p : in) want.push_back({p[0], p[1], p[2]});
                EXPECT_EQ(pixels(back), want);
            }
        }
    EXPECT_TRUE(notes().empty());
}

// Packets: repeats of at most 128 and literals ended by a run of three, each ending with the row.
TEST_F(Targa, RunLengthPackets) {
    auto encode = [](const std::vector<uint8_t>& greys) {
        Bytes row;
        for (uint8_t g : greys) row.insert(row.end(), {g, g, g});
        Bytes out(greys.size() * 4 + 8);
        out.resize(size_t(tga_rle_encode_row24(out.data(), row.data(), int32_t(greys.size()))));
        return out;
    };
    // The headers of the packets, each followed by its pixels.
    auto headers = [](const Bytes& coded) {
        std::vector<int> h;
        for (size_t i = 0; i < coded.size();) {
            h.push_back(coded[i]);
            i += 1 + 3 * ((coded[i] & 128) ? 1 : (coded[i] & 127) + 1);
        }
        return h;
    };
    EXPECT_EQ(headers(encode(std::vector<uint8_t>(300, 9))), (std::vector<int>{255, 255, 128 | 43}));
    std::vector<uint8_t> different(300);
    for (size_t i = 0; i < different.size(); ++i) different[i] = uint8_t(i % 251 + 1);
    EXPECT_EQ(headers(encode(different)), (std::vector<int>{126, 126, 45}));
    // A B C C C D: literal A B, three C, literal D.
    EXPECT_EQ(encode({1, 2, 3, 3, 3, 4}), (Bytes{1, 1, 1, 1, 2, 2, 2, 128 | 2, 3, 3, 3, 0, 4, 4, 4}));
    EXPECT_EQ(encode({5}), (Bytes{0, 5, 5, 5}));
    // The pixel after the row counts as zeros: two zeros at the end are not a run of three.
    EXPECT_EQ(encode({7, 0, 0}), (Bytes{0, 7, 7, 7, 128 | 1, 0, 0, 0}));

    Bytes row32 = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 5};
    Bytes out(32);
    out.resize(size_t(tga_rle_encode_row32(out.data(), row32.data(), 3)));
    EXPECT_EQ(out, (Bytes{128 | 1, 1, 2, 3, 4, 0, 1, 2, 3, 5}));
}

// ---- Reading --------------------------------------------------------------------------------------

// Packets run on from one row into the next; data that ends early reads as zeros.
TEST_F(Targa, RunLengthDecoding) {
    struct Case {
        const char* what;
        Bytes data;
        std::vector<Rgb> want;  // top row first; the file's rows are bottom first
    };
    const Rgb a{3, 2, 1}, b{6, 5, 4}, z{0, 0, 0};
    const std::vector<Case> cases = {
        {"repeat across rows", {128 | 2, 1, 2, 3, 0, 4, 5, 6}, {a, b, a, a}},
        {"literal across rows", {3, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}, {a, b, a, b}},
        {"ends inside a literal", {3, 1, 2, 3, 4, 5}, {z, z, a, {0, 5, 4}}},
        {"ends before a packet", {128 | 1, 1, 2, 3}, {z, z, a, a}},
        {"ends inside a repeat pixel", {128 | 3, 1, 2}, {z, z, z, z}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* im = read(make_tga({.type = 10, .width = 2, .height = 2, .data = c.data}));
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(pixels(im), c.want);
    }
    EXPECT_TRUE(notes().empty());
}

// 16- and 15-bit pixels widen each 5-bit field to 8 bits; the top bit is ignored.
TEST_F(Targa, SixteenBitPixels) {
    for (const uint8_t bits : {uint8_t(16), uint8_t(15)}) {
        SCOPED_TRACE(int(bits));
        Image* im = read(make_tga({.width = 4, .bits = bits, .data = {0xFF, 0x7F, 0x1F, 0x00, 0xE0, 0x83, 0x10, 0x42}}));
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(pixels(im), (std::vector<Rgb>{{255, 255, 255}, {0, 0, 255}, {0, 255, 0}, {132, 132, 132}}));
        EXPECT_EQ(im->fileBits, bits);
    }
}

// Bottom-first rows and the same picture stored top first (descriptor bit 5) load alike.
TEST_F(Targa, RowOrder) {
    const Bytes rows = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    Image* bottom = read(make_tga({.width = 1, .height = 3, .data = rows}));
    Image* top = read(make_tga({.width = 1, .height = 3, .descriptor = 0x20, .data = {3, 3, 3, 2, 2, 2, 1, 1, 1}}));
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(pixels(bottom), (std::vector<Rgb>{{3, 3, 3}, {2, 2, 2}, {1, 1, 1}}));
    EXPECT_EQ(pixels(top), pixels(bottom));
}

// Colour-mapped files take each index through the map, whose entry i is index first + i;
// indexes outside the map are black.
TEST_F(Targa, ColourMappedFiles) {
    struct Case {
        const char* what;
        TgaParts parts;
        std::vector<Rgb> want;
    };
    const std::vector<Case> cases = {
        {"24-bit entries", {.type = 1, .width = 3, .bits = 8, .mapType = 1, .mapLength = 2, .mapEntryBits = 24,
                            .map = {10, 20, 30, 40, 50, 60}, .data = {1, 0, 7}},
         {{60, 50, 40}, {30, 20, 10}, {0, 0, 0}}},
        {"32-bit entries skip their fourth byte", {.type = 1, .width = 2, .bits = 8, .mapType = 1, .mapLength = 2,
                                                   .mapEntryBits = 32, .map = {1, 2, 3, 99, 4, 5, 6, 99}, .data = {1, 0}},
         {{6, 5, 4}, {3, 2, 1}}},
        {"16-bit entries", {.type = 1, .width = 2, .bits = 8, .mapType = 1, .mapLength = 2, .mapEntryBits = 16,
                            .map = {0xFF, 0x7F, 0x00, 0x7C}, .data = {0, 1}},
         {{255, 255, 255}, {255, 0, 0}}},
        {"15-bit entries are two bytes", {.type = 1, .width = 1, .bits = 8, .mapType = 1, .mapLength = 2,
                                          .mapEntryBits = 15, .map = {0, 0, 0x1F, 0}, .data = {1}},
         {{0, 0, 255}}},
        {"first index 5", {.type = 1, .width = 3, .bits = 8, .mapType = 1, .mapFirst = 5, .mapLength = 1,
                           .mapEntryBits = 24, .map = {9, 8, 7}, .data = {5, 0, 4}},
         {{7, 8, 9}, {0, 0, 0}, {0, 0, 0}}},
        {"run-length indexes", {.type = 9, .width = 3, .bits = 8, .mapType = 1, .mapLength = 1, .mapEntryBits = 24,
                                .map = {1, 2, 3}, .data = {128 | 2, 0}},
         {{3, 2, 1}, {3, 2, 1}, {3, 2, 1}}},
        {"an id field before the map", {.type = 1, .width = 1, .bits = 8, .mapType = 1, .mapLength = 1,
                                        .mapEntryBits = 24, .id = {'i', 'd'}, .map = {1, 2, 3}, .data = {0}},
         {{3, 2, 1}}},
        {"a true-colour file's map is passed over", {.type = 2, .width = 1, .mapType = 1, .mapLength = 2,
                                                     .mapEntryBits = 15, .map = {9, 9, 9, 9}, .data = {1, 2, 3}},
         {{3, 2, 1}}},
        {"a map type 0 file has no map", {.type = 2, .width = 1, .mapType = 0, .mapLength = 200,
                                          .mapEntryBits = 24, .data = {1, 2, 3}},
         {{3, 2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* im = read(make_tga(c.parts));
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(pixels(im), c.want);
    }
    EXPECT_TRUE(notes().empty());
}

// A lying or unsupported header gives its note, no image and no block left behind.
TEST_F(Targa, LyingHeadersAreRefusedWithTheirNote) {
    const TgaParts good{.width = 2, .height = 2, .data = Bytes(12, 7)};
    const Bytes goodFile = make_tga(good);
    struct Case {
        const char* what;
        Bytes file;
        const char* note;
        const char* reason;  // the log's line
    };
    auto with = [&](auto change) {
        TgaParts s = good;
        change(s);
        return make_tga(s);
    };
    const char* corrupted = "TGA file looks corrupted";
    const char* unsupported = "TGA file of this kind is not supported";
    const std::vector<Case> cases = {
        {"17 bytes", Bytes(goodFile.begin(), goodFile.begin() + 17), "TGA file header truncated.",
         "TGA file header read failed."},
        {"width 0", with([](TgaParts& s) { s.width = 0; }), corrupted, "width or height 0"},
        {"height 0", with([](TgaParts& s) { s.height = 0; }), corrupted, "width or height 0"},
        {"grey image type", with([](TgaParts& s) { s.type = 3; }), unsupported, "image type"},
        {"8-bit true colour", with([](TgaParts& s) { s.bits = 8; }), unsupported, "bits per pixel"},
        {"mapped without a map", with([](TgaParts& s) { s.type = 1, s.bits = 8; }), corrupted,
         "colour-mapped file without a colour map"},
        {"mapped, map of 0 entries", with([](TgaParts& s) { s.type = 1, s.bits = 8, s.mapType = 1, s.mapEntryBits = 24; }),
         corrupted, "colour-mapped file without a colour map"},
        {"mapped, 12-bit entries",
         with([](TgaParts& s) { s.type = 1, s.bits = 8, s.mapType = 1, s.mapLength = 1, s.mapEntryBits = 12; }),
         unsupported, "colour map entry size"},
        {"mapped, 16-bit indexes",
         with([](TgaParts& s) { s.type = 9, s.bits = 16, s.mapType = 1, s.mapLength = 1, s.mapEntryBits = 24; }),
         unsupported, "colour index size"},
        {"map past the end",
         with([](TgaParts& s) { s.type = 1, s.bits = 8, s.mapType = 1, s.mapLength = 9000, s.mapEntryBits = 24; }),
         corrupted, "colour map past the end of the file"},
        {"id past the end", [&] {
             Bytes b = make_tga({.width = 1});
             b[0] = 200;
             return b;
         }(),
         corrupted, "colour map past the end of the file"},
    };
    const int64_t blocks = live_blocks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes().clear();
        log_since();
        EXPECT_EQ(read(c.file), nullptr);
        EXPECT_EQ(notes(), std::vector<std::string>{c.note});
        EXPECT_NE(log_since().find(c.reason), std::string::npos);
        EXPECT_EQ(live_blocks(), blocks);
    }
    notes().clear();
    EXPECT_NE(read(make_tga(good)), nullptr);
    EXPECT_TRUE(notes().empty());
}

// The footer is optional; a new-style file's footer is only logged.
TEST_F(Targa, FooterIsOptionalAndOnlyLogged) {
    const Bytes tiny = make_tga({.width = 1, .data = {1, 2, 3}});
    ASSERT_EQ(tiny.size(), 21u);
    Image* im = read(tiny);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(pixels(im), (std::vector<Rgb>{{3, 2, 1}}));

    Bytes marked = make_tga({.width = 1, .data = {1, 2, 3}});
    const std::string footer = std::string(8, '\0') + "truevision-xfile" + ".";
    marked.insert(marked.end(), footer.begin(), footer.end());
    marked.push_back(0);
    log_since();
    im = read(marked);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(pixels(im), (std::vector<Rgb>{{3, 2, 1}}));
    const std::string logged = log_since();
    EXPECT_NE(logged.find("TGA is a TRUEVISION-XFILE.\n"), std::string::npos);
    EXPECT_NE(logged.find("ImgType: 2  is \"TARGA: RGB, uncompressed\"\n"), std::string::npos);
}

// The loader sends Targa files here and keeps the image it was to replace when one is refused.
TEST_F(Targa, LoadImageFileReadsOrKeeps) {
    const std::string good = dir + "/good.tga", bad = dir + "/bad.tga";
    write_file(good, make_tga({.width = 1, .data = {1, 2, 3}}));
    write_file(bad, make_tga({.width = 0, .data = {1, 2, 3}}));
    Image* loaded = keep(load_image_file(nullptr, good.c_str()));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->formatName, "TARGA");
    EXPECT_EQ(load_image_file(loaded, bad.c_str()), loaded);
    EXPECT_EQ(notes(), std::vector<std::string>{"TGA file looks corrupted"});
    EXPECT_EQ(pixels(loaded), (std::vector<Rgb>{{3, 2, 1}}));
}

TEST_F(Targa, WriterRefusals) {
    Image* im = picture(2, 2, std::vector<Rgb>(4, Rgb{1, 2, 3}));
    EXPECT_EQ(write_tga(im, (dir + "/no/such/folder.tga").c_str(), 1), 1);
    EXPECT_EQ(notes(), std::vector<std::string>{load_message_text(37)});
    EXPECT_EQ(im->pixels, nullptr);  // left unlocked

    // The header's sides are 16 bits.
    notes().clear();
    Image* wide = keep(alloc_image(65536, 1, "wide"));
    ASSERT_NE(wide, nullptr);
    unlock_image(wide);
    const std::string path = dir + "/wide.tga";
    EXPECT_EQ(write_tga(wide, path.c_str(), 1), 1);
    EXPECT_EQ(notes(), std::vector<std::string>{"Targa files cannot hold pictures wider or taller than 65535 pixels."});
    EXPECT_FALSE(std::ifstream(path).good());

    if (access("/dev/full", W_OK) == 0) {
        for (const int16_t runLength : {int16_t(0), int16_t(1)}) {
            notes().clear();
            EXPECT_EQ(write_tga(im, "/dev/full", runLength), 1);
            EXPECT_EQ(notes(), std::vector<std::string>{load_message_text(26)});
        }
    }
}

// ---- Other programs' files ------------------------------------------------------------------------

// Files ImageMagick and netpbm made load with the pixels of the pictures they were made from.
TEST_F(Targa, ReadsPeerFixtures) {
    struct Case {
        const char* file;
        const char* source;
        int16_t bits;
    };
    for (const Case& c : {Case{"im_top.tga", "rgb.ppm", 24}, Case{"im_top_rle.tga", "rgb.ppm", 24},
                          Case{"im_mapped.tga", "six.ppm", 8},
                          Case{"nb_mapped_rle.tga", "six.ppm", 8}, Case{"nb_rgb.tga", "rgb.ppm", 24},
                          Case{"im_alpha32.tga", "alpha.pam", 32}, Case{"im_alpha32_rle.tga", "alpha.pam", 32}}) {
        SCOPED_TRACE(c.file);
        const Netpbm want = parse_netpbm(read_file(fixture(c.source)));
        ASSERT_GT(want.width, 0);
        Image* im = read(read_file(fixture(c.file)));
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->fileBits, c.bits);
        EXPECT_EQ(im->width, want.width);
        EXPECT_EQ(im->height, want.height);
        if (c.bits == 32) {
            EXPECT_EQ(pixels_with_alpha(im), want.pixels);
        } else {
            EXPECT_EQ(pixels(im), want.rgb());
        }
    }
}

// What we write, ImageMagick and netpbm read as the same pixels, alpha included.
TEST_F(Targa, PeersReadWhatWeWrite) {
    if (!have_tool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
    const std::vector<Rgba> in = sample(13, 6);
    for (const bool alpha : {false, true})
        for (const int16_t runLength : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(std::string(alpha ? "32" : "24") + (runLength ? " run-length" : " plain"));
            const std::string path = dir + "/ours.tga";
            ASSERT_EQ(write_tga(picture(13, 6, in, alpha), path.c_str(), runLength), 0);
            // ImageMagick keeps a Targa file's row order as its orientation and applies it only when
            // asked.
            const Netpbm theirs = imagemagick_reads(path, "-auto-orient");
            ASSERT_EQ(theirs.width, 13);
            ASSERT_EQ(theirs.height, 6);
            std::vector<Rgba> want = in;
            if (!alpha)
                for (Rgba& p : want) p[3] = 255;
            EXPECT_EQ(theirs.pixels, want);
            if (have_tool("tgatoppm")) {
                const std::string ppm = dir + "/netpbm.ppm";
                ASSERT_EQ(std::system(("tgatoppm '" + path + "' > '" + ppm + "' 2>/dev/null").c_str()), 0);
                const Netpbm netpbm = parse_netpbm(read_file(ppm));
                Netpbm ours;
                ours.pixels = want;
                EXPECT_EQ(netpbm.rgb(), ours.rgb());
            }
        }
}

}  // namespace
