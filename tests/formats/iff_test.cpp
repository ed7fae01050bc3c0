// IFF ILBM and TRIM files: the 24-plane BODY both ways with netpbm as the peer, ByteRun1 packing,
// the BMHD fields and resolutions, and the refusal of broken chunk structures.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "core/state.h"
#include "formats/file_commands.h"
#include "formats/iff.h"
#include "formats/image_load.h"
#include "formats/state.h"
#include "iff_test_util.h"

namespace {

using namespace ifftest;

std::string fixture(const char* name) { return std::string(ZOLT_FIXTURES) + "/iff/" + name; }

// Mixed content: runs, a gradient and noise, so that rows pack into every kind of group.
std::vector<Rgb> varied(int32_t w, int32_t h) {
    std::vector<Rgb> c;
    uint32_t s = 12345;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            s = s * 214013 + 2531011;
            const uint8_t noise = uint8_t(s >> 16);
            if (y % 3 == 0) c.push_back({200, 10, uint8_t(x < w / 2 ? 10 : 250)});
            else if (y % 3 == 1) c.push_back({uint8_t(x * 7), uint8_t(255 - x * 3), uint8_t(y * 40)});
            else c.push_back({noise, uint8_t(noise * 3), uint8_t(noise ^ 0x5A)});
        }
    return c;
}

// ByteRun1 as every reader decodes it: n >= 0 copies n + 1 bytes, -127..-1 repeats, -128 skips.
Bytes unpack(const Bytes& packed) {
    Bytes out;
    for (size_t i = 0; i < packed.size();) {
        const int8_t n = int8_t(packed[i++]);
        if (n >= 0) out.insert(out.end(), packed.begin() + long(i), packed.begin() + long(i) + n + 1), i += size_t(n) + 1;
        else if (n != -128) out.insert(out.end(), size_t(1 - n), packed[i++]);
    }
    return out;
}

class Iff : public IffTest {
protected:
    Image* read(const Bytes& b) { return keep(read_iff_bytes(b, "test.iff")); }
    Image* read_path(const std::string& path) { return keep(read_iff(std::fopen(path.c_str(), "rb"), path.c_str())); }
};

// ---- ByteRun1 -------------------------------------------------------------------------------------

TEST_F(Iff, ByteRun1PacksAsTheGroupRulesSay) {
    struct Case {
        const char* what;
        Bytes row;
        Bytes packed;
    };
    const std::vector<Case> cases = {
        {"one byte", {9}, {0, 9}},
        {"128 equal", Bytes(128, 7), {0x81, 7}},
        {"129 equal", Bytes(129, 7), {0x81, 7, 0, 7}},
        {"two equal inside literals stay literal", {1, 2, 2, 3}, {3, 1, 2, 2, 3}},
        {"three equal start a run", {1, 2, 2, 2, 3}, {0, 1, 0xFE, 2, 0, 3}},
        {"two equal at a group's start are a run", {4, 4, 5, 6}, {0xFF, 4, 1, 5, 6}},
        {"a run then one byte", {4, 4, 5}, {0xFF, 4, 0, 5}},
        {"two equal at the end stay literal", {1, 2, 2}, {2, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out(iff_byterun1_bound(c.row.size()));
        out.resize(iff_pack_byterun1_row(out.data(), c.row.data(), c.row.size()));
        EXPECT_EQ(out, c.packed);
    }
}

// Any row unpacks to itself, within the bound, in groups of at most 128 bytes.
TEST_F(Iff, ByteRun1RoundTripsWithinItsBound) {
    uint32_t s = 99;
    for (size_t length : {1u, 2u, 3u, 127u, 128u, 129u, 255u, 256u, 300u, 1000u}) {
        for (int kind = 0; kind < 4; ++kind) {
            Bytes row(length);
            for (size_t i = 0; i < length; ++i) {
                s = s * 214013 + 2531011;
                const uint8_t r = uint8_t(s >> 16);
                row[i] = kind == 0 ? r : kind == 1 ? uint8_t(r & 1) : kind == 2 ? uint8_t(i / 2) : uint8_t((i % 5) < 2);
            }
            SCOPED_TRACE(std::to_string(length) + " kind " + std::to_string(kind));
            Bytes out(iff_byterun1_bound(length));
            out.resize(iff_pack_byterun1_row(out.data(), row.data(), length));
            EXPECT_EQ(unpack(out), row);
            for (size_t i = 0; i < out.size();) {
                const int8_t n = int8_t(out[i]);
                ASSERT_NE(n, -128);
                i += n >= 0 ? size_t(n) + 2 : 2;
            }
        }
    }
}

// ---- netpbm ---------------------------------------------------------------------------------------

// Files ppmtoilbm made (24 planes, packed and unpacked, with an odd-sized ANNO before the BODY)
// load with the pixels of the PPMs they were made from.
TEST_F(Iff, ReadsNetpbmFixtures) {
    for (auto [iff, ppm] : {std::pair{"rgb24.iff", "rgb.ppm"}, {"rgb24raw.iff", "rgb.ppm"}, {"wide24.iff", "wide.ppm"}}) {
        SCOPED_TRACE(iff);
        const Ppm want = parse_ppm(read_file(fixture(ppm)));
        ASSERT_GT(want.width, 0);
        Image* im = read_path(fixture(iff));
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->formatName, "IFF/ILBM");
        EXPECT_EQ(im->fileBits, 24);
        EXPECT_EQ(im->width, want.width);
        EXPECT_EQ(im->height, want.height);
        EXPECT_EQ(pixels(im), want.pixels);
        EXPECT_EQ(im->pixels, nullptr);
        // ppmtoilbm writes the aspect 10:10.
        EXPECT_EQ(im->xResNum, 10);
        EXPECT_EQ(im->yResNum, 10);
    }
    EXPECT_TRUE(told().empty());
}

// ppmtoilbm's 24-plane form of a larger picture, made now, loads with the right pixels.
TEST_F(Iff, ReadsWhatPpmtoilbmWrites) {
    if (!have_tool("ppmtoilbm")) GTEST_SKIP() << "netpbm is not installed";
    for (int32_t w : {1, 17, 70}) {
        SCOPED_TRACE(w);
        const std::vector<Rgb> in = varied(w, 9);
        write_file(dir + "/in.ppm", make_ppm(w, 9, in));
        for (const char* compress : {"-compress", "-nocompress"}) {
            const std::string cmd = std::string("ppmtoilbm -24force ") + compress + " " + dir + "/in.ppm > " + dir +
                                    "/in.iff 2>/dev/null";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
            Image* im = read_path(dir + "/in.iff");
            ASSERT_NE(im, nullptr);
            EXPECT_EQ(pixels(im), in);
        }
    }
    // Its colour-mapped form (the default for a few colours) is not one the program reads.
    write_file(dir + "/few.ppm", make_ppm(2, 1, {{1, 2, 3}, {200, 100, 0}}));
    ASSERT_EQ(std::system(("ppmtoilbm " + dir + "/few.ppm > " + dir + "/few.iff 2>/dev/null").c_str()), 0);
    EXPECT_EQ(read_path(dir + "/few.iff"), nullptr);
    EXPECT_EQ(told(), std::vector<std::string>{"IFF/ILBM other than 24-bit not supported."});
}

// What we write, ilbmtoppm reads as the same pixels, and so do we.
TEST_F(Iff, IlbmtoppmReadsWhatWeWrite) {
    if (!have_tool("ilbmtoppm")) GTEST_SKIP() << "netpbm is not installed";
    for (auto [w, h] : {std::pair{1, 1}, {17, 3}, {37, 6}, {300, 7}}) {
        SCOPED_TRACE(w);
        const std::vector<Rgb> in = varied(w, h);
        const std::string iff = dir + "/ours.iff", ppm = dir + "/theirs.ppm";
        ASSERT_EQ(write_iff(picture(w, h, in), iff.c_str(), 0), 0);
        ASSERT_EQ(std::system(("ilbmtoppm " + iff + " > " + ppm + " 2>/dev/null").c_str()), 0);
        const Ppm theirs = parse_ppm(read_file(ppm));
        EXPECT_EQ(theirs.width, w);
        EXPECT_EQ(theirs.height, h);
        EXPECT_EQ(theirs.pixels, in);
        Image* back = read_path(iff);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(pixels(back), in);
    }
    EXPECT_TRUE(told().empty());
}

// ---- What we write --------------------------------------------------------------------------------

// FORM, BMHD and BODY as laid down: the fields, plane rows of ((w + 15) / 16) * 2 bytes, the pad
// byte after an odd BODY counted by the FORM and not by the BODY.
TEST_F(Iff, WrittenLayout) {
    // One pixel with only red bit 0 set: 23 plane rows {0, 0} pack to 2 bytes, one {0x80, 0} to 3.
    Image* one = picture(1, 1, {{1, 0, 0}});
    set_image_resolution(one, 300, 1, 300, 1);
    const std::string path = dir + "/one.iff";
    ASSERT_EQ(write_iff(one, path.c_str(), 0), 0);
    const Bytes f = read_file(path);
    const Bytes head = form("ILBM", {bmhd({.width = 1, .height = 1, .xAspect = 150, .yAspect = 150})});
    ASSERT_EQ(f.size(), head.size() + 8 + 49 + 1);
    EXPECT_EQ(Bytes(f.begin() + 8, f.begin() + long(head.size())), Bytes(head.begin() + 8, head.end()));
    EXPECT_EQ(be32_at(f, 4), f.size() - 8);
    EXPECT_EQ(std::string(f.begin() + 40, f.begin() + 44), "BODY");
    EXPECT_EQ(be32_at(f, 44), 49u);
    EXPECT_EQ(Bytes(f.begin() + 48, f.begin() + 53), (Bytes{1, 0x80, 0, 0xFF, 0}));
    EXPECT_EQ(f.back(), 0);

    // 17 pixels: plane rows of 4 bytes, each black row one run of 4.
    ASSERT_EQ(write_iff(picture(17, 1, std::vector<Rgb>(17, Rgb{0, 0, 0})), path.c_str(), 0), 0);
    const Bytes g = read_file(path);
    EXPECT_EQ(be32_at(g, 44), 48u);
    for (size_t i = 48; i < g.size(); i += 2) EXPECT_EQ(g[i], 0xFD) << i;

    // The aspect comes from the resolution halved until it fits a byte; 0 becomes 1.
    struct Aspect {
        int32_t xNum, xDen, yNum, yDen;
        uint8_t xAspect, yAspect;
    };
    for (const Aspect& a : {Aspect{300, 1, 300, 1, 150, 150}, Aspect{72, 1, 600, 1, 150, 18},
                            Aspect{0, 0, 5, 0, 5, 1}, Aspect{1000, 10, 100000, 1, 195, 1}}) {
        set_image_resolution(one, a.xNum, a.xDen, a.yNum, a.yDen);
        ASSERT_EQ(write_iff(one, path.c_str(), 1), 0);
        const Bytes t = read_file(path);
        EXPECT_EQ(std::string(t.begin() + 8, t.begin() + 12), "TRIM");
        EXPECT_EQ(t[30], 1);  // ByteRun1 also in TRIM forms
        EXPECT_EQ(t[34], a.xAspect) << a.xNum << " " << a.yNum;
        EXPECT_EQ(t[35], a.yAspect) << a.xNum << " " << a.yNum;
    }
}

// A grey picture is written as MONO, one coloured pixel makes it RGBT; both read back whole,
// with the resolution that the aspect carries.
TEST_F(Iff, TrimFormsChooseTheirChunk) {
    std::vector<Rgb> grey;
    for (int i = 0; i < 19 * 7; ++i) grey.push_back(Rgb{uint8_t(i * 5), uint8_t(i * 5), uint8_t(i * 5)});
    std::vector<Rgb> coloured = grey;
    coloured[0] = {1, 2, 3};
    for (const auto& [in, id] : {std::pair{grey, "MONO"}, {coloured, "RGBT"}}) {
        SCOPED_TRACE(id);
        Image* im = picture(19, 7, in);
        set_image_resolution(im, 72, 1, 96, 1);
        const std::string path = dir + "/t.trm";
        ASSERT_EQ(write_iff(im, path.c_str(), 1), 0);
        const Bytes f = read_file(path);
        EXPECT_EQ(std::string(f.begin() + 40, f.begin() + 44), id);
        EXPECT_EQ(be32_at(f, 44) % 2, 0u);
        EXPECT_EQ(be32_at(f, 4), f.size() - 8);
        EXPECT_EQ(be32_at(f, 44), f.size() - 48);
        Image* back = read_path(path);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->formatName, "IFF/TRIM");
        EXPECT_EQ(back->fileBits, 24);
        EXPECT_EQ(pixels(back), in);
        EXPECT_EQ(back->xResNum, 72);
        EXPECT_EQ(back->yResNum, 96);
    }
}

// Types 6 and 14 of Save Image as write ILBM and TRIM, and loading finds them by their bytes.
TEST_F(Iff, SavedAndLoadedThroughTheFileCommands) {
    const std::vector<Rgb> in = varied(23, 11);
    Image* im = picture(23, 11, in);
    for (int16_t type : {6, 14}) {
        SCOPED_TRACE(type);
        formats.saveType = type;
        const std::string path = dir + "/saved" + std::to_string(type);
        ASSERT_EQ(save_image_as_type(im, path.c_str()), 0);
        Image* back = keep(load_image_file(nullptr, path.c_str()));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->formatName, type == 6 ? "IFF/ILBM" : "IFF/TRIM");
        EXPECT_EQ(pixels(back), in);
    }
    EXPECT_TRUE(told().empty());
}

TEST_F(Iff, WriterRefusals) {
    Image* im = picture(2, 2, std::vector<Rgb>(4, Rgb{1, 2, 3}));
    EXPECT_EQ(write_iff(im, (dir + "/no/such/folder.iff").c_str(), 0), 1);
    EXPECT_EQ(told(), std::vector<std::string>{"Unable to Create file."});
    EXPECT_EQ(im->pixels, nullptr);
    // BMHD keeps the sides in 16 bits.
    told().clear();
    Image* wide = keep(alloc_image(65536, 1, "wide"));
    ASSERT_NE(wide, nullptr);
    unlock_image(wide);
    EXPECT_EQ(write_iff(wide, (dir + "/wide.iff").c_str(), 0), 1);
    EXPECT_EQ(told(), std::vector<std::string>{"IFF files hold pictures of at most 65535 x 65535 pixels."});
    if (access("/dev/full", W_OK) == 0) {
        for (int16_t trim : {0, 1}) {
            told().clear();
            EXPECT_EQ(write_iff(picture(300, 300, varied(300, 300)), "/dev/full", trim), 1);
            EXPECT_EQ(told(), std::vector<std::string>{trim ? "Problem writing image chunk." : "Problem writing IFF line."});
            // Small enough to sit in the stream's buffer: only the close finds the disk full.
            told().clear();
            EXPECT_EQ(write_iff(im, "/dev/full", trim), 1);
            EXPECT_EQ(told(), std::vector<std::string>{"Problem writing file"});
        }
    }
}

// ---- Reading --------------------------------------------------------------------------------------

// BMHD aspects: 10:11 and 1:1 at 320 x 400 or 384 x 480 count as 88:52; the resolution is the
// inverse ratio; a DPI chunk sets it outright; a zero aspect leaves the default.
TEST_F(Iff, ResolutionFromAspectAndDpi) {
    struct Case {
        uint16_t w, h;
        uint8_t xAspect, yAspect;
        Bytes dpi;
        int32_t xRes, yRes;
    };
    const Case cases[] = {
        {320, 400, 10, 11, {}, 52, 88},
        {384, 480, 1, 1, {}, 52, 88},
        {320, 200, 10, 11, {}, 11, 10},
        {4, 4, 0, 7, {}, 200, 200},
        {4, 4, 10, 11, {0, 150, 0, 0}, 150, 10},
        {4, 4, 0, 0, {0, 72, 1, 44}, 72, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::vector<Bytes> chunks = {bmhd({.width = c.w, .height = c.h, .xAspect = c.xAspect, .yAspect = c.yAspect})};
        if (!c.dpi.empty()) chunks.push_back(chunk("DPI ", c.dpi));
        Image* im = read(form("ILBM", chunks));
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->xResNum, c.xRes);
        EXPECT_EQ(im->yResNum, c.yRes);
        EXPECT_EQ(im->xResDen, 1);
        EXPECT_EQ(im->yResDen, 1);
    }
}

// Chunk order and the BODY's edges: CMAP and unknown chunks are passed over, a DPI before the
// BMHD has no picture to go to, a short BODY leaves its last rows black, rows past the height
// and a mask plane are read past, and an ILBM without compression reads its plane rows raw.
TEST_F(Iff, BodyForms) {
    const std::vector<Rgb> in = varied(19, 3);
    const Bytes raw = raw_planes(19, 3, in);
    struct Case {
        const char* what;
        std::vector<Bytes> chunks;
        size_t blackRows;
    };
    const std::vector<Case> cases = {
        {"raw", {bmhd({.width = 19, .height = 3, .compression = 0}), chunk("BODY", raw)}, 0},
        {"cmap, dpi and unknown chunks around", {chunk("DPI ", {0, 1, 0, 1}), chunk("CMAP", {1, 2, 3}),
          bmhd({.width = 19, .height = 3, .compression = 0}), chunk("XTRA", {}), chunk("BODY", raw),
          chunk("CAMG", {0, 0, 0, 0})}, 0},
        {"one row short", {bmhd({.width = 19, .height = 3, .compression = 0}),
                           chunk("BODY", Bytes(raw.begin(), raw.begin() + long(raw.size() * 2 / 3)))}, 1},
        {"rows past the height", {bmhd({.width = 19, .height = 2, .compression = 0}), chunk("BODY", raw)}, 0},
        {"mask plane", {bmhd({.width = 19, .height = 3, .masking = 1, .compression = 0}),
                        chunk("BODY", raw_planes(19, 3, in, true))}, 0},
        {"empty body", {bmhd({.width = 19, .height = 3, .compression = 0}), chunk("BODY", {})}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* im = read(form("ILBM", c.chunks));
        ASSERT_NE(im, nullptr);
        std::vector<Rgb> want(in.begin(), in.begin() + long(size_t(im->width) * im->height));
        for (size_t i = want.size() - c.blackRows * 19; i < want.size(); ++i) want[i] = {0, 0, 0};
        EXPECT_EQ(pixels(im), want);
        // The picture comes unfilled: rows the BODY reached and rows it did not are opaque alike.
        for (const picture_files::Rgba& p : picture_files::pixels_with_alpha(im)) ASSERT_EQ(p[3], 255);
        EXPECT_EQ(im->xResNum, 200);
    }
    EXPECT_TRUE(told().empty());
}

// A ByteRun1 BODY far longer than the read buffer decodes rows in place between refills and byte
// by byte across them: every row as written.
TEST_F(Iff, LongBodiesAcrossReadPieces) {
    const int32_t w = 1531, h = 260;
    const std::vector<Rgb> in = varied(w, h);
    const std::string path = dir + "/long.iff";
    ASSERT_EQ(write_iff(picture(w, h, in), path.c_str(), 0), 0);
    const Bytes file = read_file(path);
    ASSERT_GT(file.size(), size_t(2) << 18);
    Image* whole = read(file);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(pixels(whole), in);
    EXPECT_TRUE(told().empty());
}

// Plane rows turned into pixels on worker threads give the pixels of one thread: a run-length
// body of more rows than the workers' ring holds, and a raw body that ends inside a band.
TEST_F(Iff, BodiesOnWorkerThreadsMatchOneThread) {
    const int32_t w = 301, h = 900;
    const std::vector<Rgb> in = varied(w, h);
    const std::string path = dir + "/threads.iff";
    ASSERT_EQ(write_iff(picture(w, h, in), path.c_str(), 0), 0);
    const Bytes raw = raw_planes(w, h, in);
    const int32_t rowsKept = 517;
    struct Case {
        const char* what;
        Bytes file;
        int32_t rows;  // rows the body reaches; the rest are black
    };
    const std::vector<Case> cases = {
        {"run-length", read_file(path), h},
        {"raw, cut inside a band",
         form("ILBM", {bmhd({.width = uint16_t(w), .height = uint16_t(h), .compression = 0}),
                       chunk("BODY", Bytes(raw.begin(), raw.begin() + long(raw.size() / h * rowsKept)))}),
         rowsKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rgb> want = in;
        std::fill(want.begin() + long(size_t(c.rows) * w), want.end(), Rgb{0, 0, 0});
        Image* threaded = read(c.file);
        iff_set_threads(false);
        Image* single = read(c.file);
        iff_set_threads(true);
        ASSERT_NE(threaded, nullptr);
        ASSERT_NE(single, nullptr);
        EXPECT_EQ(pixels(threaded), want);
        EXPECT_EQ(pixels(single), want);
    }
}

// A ByteRun1 BODY with no-op controls, a literal run past the row's end and a repeat past it.
TEST_F(Iff, ByteRun1BodyEdges) {
    // 8 pixels: rows of 2 bytes. Red bit 0 row: a no-op, then 3 literal bytes of which the third
    // falls past the row; the other 23 rows: a repeat of 5 zero bytes.
    Bytes body = {0x80, 2, 0xA5, 0x0F, 0xEE};
    for (int p = 1; p < 24; ++p) body.insert(body.end(), {0xFC, 0});
    Image* im = read(form("ILBM", {bmhd({.width = 8, .height = 1}), chunk("BODY", body)}));
    ASSERT_NE(im, nullptr);
    std::vector<Rgb> want;
    for (int x = 0; x < 8; ++x) want.push_back({uint8_t((0xA5 >> (7 - x)) & 1), 0, 0});
    EXPECT_EQ(pixels(im), want);
}

// A broken or refused file gives its note or message, no image and no block left behind.
TEST_F(Iff, BrokenChunkStructuresAreRefused) {
    const std::vector<Rgb> in = varied(4, 2);
    const Bytes body = chunk("BODY", raw_planes(4, 2, in));
    const Bytes head = bmhd({.width = 4, .height = 2, .compression = 0});
    const Bytes good = form("ILBM", {head, body});
    const std::string truncated = "File is truncated.";
    const std::string corrupted = "IFF file looks corrupted\n";
    auto cut = [](const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + long(n)); };
    Bytes extraAfterForm = form("ILBM", {head, body}, int64_t(4 + head.size() + 8 + 10));
    struct Case {
        const char* what;
        Bytes file;
        std::string told;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "Incorrect file type."},
        {"not a form", {'I', 'L', 'B', 'M', 0, 0, 0, 4, 'I', 'L', 'B', 'M'}, "Incorrect file type."},
        {"a sound form", form("8SVX", {chunk("VHDR", Bytes(20, 0))}), "Incorrect file type."},
        {"form header cut", cut(good, 10), truncated},
        {"form size 0", form("ILBM", {head, body}, 0), corrupted + "form size below 4"},
        {"chunk size past the file", form("ILBM", {head, chunk("BODY", {1, 2}, 1000)}), truncated},
        {"huge chunk size", form("ILBM", {head, chunk("BODY", {1, 2}, 0xFFFFFFFF)}), truncated},
        {"huge size before the header", form("ILBM", {chunk("ANNO", {}, 0xFFFFFFF0), head, body}), truncated},
        {"body cut short", cut(good, good.size() - 7), truncated},
        {"chunk past its form", extraAfterForm, corrupted + "a chunk runs past the end of its form"},
        {"bmhd of size 0", form("ILBM", {chunk("BMHD", {}), body}), corrupted + "BMHD chunk shorter than 20 bytes"},
        {"two bmhd", form("ILBM", {head, head, body}), corrupted + "a second BMHD chunk"},
        {"no pixels", form("ILBM", {bmhd({.width = 0, .height = 2}), body}), corrupted + "BMHD gives a picture of no pixels"},
        {"8 planes", form("ILBM", {bmhd({.width = 4, .height = 2, .planes = 8}), body}),
         "IFF/ILBM other than 24-bit not supported."},
        {"compression 2", form("ILBM", {bmhd({.width = 4, .height = 2, .compression = 2}), body}),
         "IFF/ILBM compression other than run length encoding not supported."},
        {"past the image limit", form("ILBM", {bmhd({.width = 65535, .height = 65535}), body}),
         "Not enough memory for new image."},
        {"no bmhd", form("ILBM", {chunk("CMAP", {1, 2, 3}), body}), "Could not get the file header."},
        {"a list of forms", form("ILBM", {form("ILBM", {head, body})}, -1, "LIST"), "Could not get the file header."},
        {"trim data of garbage", form("TRIM", {head, chunk("RGBT", {0x77, 1, 2, 3})}),
         corrupted + "TRIM block header unknown"},
        {"trim data cut", form("TRIM", {head, chunk("RGBT", {0x80, 1, 2, 3})}), corrupted + "TRIM data ends early"},
        {"empty trim chunk", form("TRIM", {head, chunk("MONO", {})}), corrupted + "TRIM data ends early"},
    };
    const int64_t blocks = live_blocks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        told().clear();
        EXPECT_EQ(read(c.file), nullptr);
        EXPECT_EQ(told(), std::vector<std::string>{c.told});
        EXPECT_EQ(live_blocks(), blocks);
    }
    told().clear();
    Image* im = read(good);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(pixels(im), in);
    EXPECT_TRUE(told().empty());
}

// Sizes that are lenient on purpose: a FORM size past the file whose chunks are whole (the walk
// ends at the file's end), a last pad byte missing, and slack of a few bytes at the form's end.
TEST_F(Iff, LenientFormEnds) {
    const std::vector<Rgb> in = varied(4, 2);
    const Bytes head = bmhd({.width = 4, .height = 2, .compression = 0});
    const Bytes body = chunk("BODY", raw_planes(4, 2, in));
    Bytes oddLast = form("ILBM", {head, body, chunk("ANNO", {'a', 'b', 'c'})});
    oddLast.pop_back();
    Bytes slack = form("ILBM", {head, body, Bytes{0, 0, 0, 0}});
    for (const Bytes& file : {form("ILBM", {head, body}, 100000), oddLast, slack}) {
        Image* im = read(file);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(pixels(im), in);
    }
    EXPECT_TRUE(told().empty());
}

// A file that is loaded replaces nothing when it is refused.
TEST_F(Iff, ARefusedFileChangesNothingOpen) {
    Image* old = picture(3, 3, std::vector<Rgb>(9, Rgb{9, 9, 9}));
    const std::string path = dir + "/broken.iff";
    write_file(path, form("ILBM", {bmhd({.width = 4, .height = 2}), chunk("BODY", {1, 2}, 5000)}));
    EXPECT_EQ(load_image_file(old, path.c_str()), old);
    EXPECT_EQ(told(), std::vector<std::string>{"File is truncated."});
    EXPECT_EQ(core.messageExtra, path);
    EXPECT_EQ(pixels(old), std::vector<Rgb>(9, Rgb{9, 9, 9}));
}

// ---- Bodies in memory and on worker threads -------------------------------------------------------

// The pixels a BODY gives as the reader decodes it, worked out the plain way: the plane bytes in
// order (a packed body unpacked as far as its bytes go, no-op controls passed over) and the rest
// of the picture's planes zero.
std::vector<Rgb> pixels_of_body(int32_t w, int32_t h, const Bytes& body, bool packed) {
    const size_t rowBytes = (size_t(w) + 15) / 16 * 2;
    Bytes planes;
    for (size_t i = 0; i < body.size() && packed;) {
        const int8_t n = int8_t(body[i++]);
        if (n >= 0) {
            const size_t count = std::min(size_t(n) + 1, body.size() - i);
            planes.insert(planes.end(), body.begin() + long(i), body.begin() + long(i + count)), i += count;
        } else if (n != -128 && i < body.size()) {
            planes.insert(planes.end(), size_t(1 - n), body[i++]);
        }
    }
    if (!packed) planes = body;
    planes.resize(size_t(h) * 24 * rowBytes, 0);
    std::vector<Rgb> out(size_t(w) * h, Rgb{0, 0, 0});
    for (int32_t y = 0; y < h; ++y)
        for (int plane = 0; plane < 24; ++plane)
            for (int32_t x = 0; x < w; ++x)
                if ((planes[(size_t(y) * 24 + plane) * rowBytes + size_t(x) / 8] >> (7 - x % 8)) & 1)
                    out[size_t(y) * w + x][plane / 8] |= uint8_t(1 << (plane % 8));
    return out;
}

// The BODY chunk's bytes of a written file.
Bytes body_of(const Bytes& file) {
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint32_t size = be32_at(file, at + 4);
        if (std::equal(file.begin() + long(at), file.begin() + long(at) + 4, "BODY"))
            return Bytes(file.begin() + long(at) + 8, file.begin() + long(at + 8 + size));
        at += 8 + size + (size & 1);
    }
    return {};
}

// Rows turned into pixels 128 and 8 at a time and one by one, across the widths where one step
// gives way to the next, from packed and raw bodies, with and without a mask plane.
TEST_F(Iff, EveryWidthAcrossThePixelSteps) {
    for (int32_t w : {1, 7, 8, 9, 16, 17, 120, 127, 128, 129, 136, 143, 255, 256, 257, 383, 1000}) {
        SCOPED_TRACE(w);
        const int32_t h = 3;
        const std::vector<Rgb> in = varied(w, h);
        const std::string path = dir + "/w.iff";
        ASSERT_EQ(write_iff(picture(w, h, in), path.c_str(), 0), 0);
        const uint16_t uw = uint16_t(w);
        for (const Bytes& file : {read_file(path),
                                  form("ILBM", {bmhd({.width = uw, .height = h, .compression = 0}),
                                                chunk("BODY", raw_planes(w, h, in))}),
                                  form("ILBM", {bmhd({.width = uw, .height = h, .masking = 1, .compression = 0}),
                                                chunk("BODY", raw_planes(w, h, in, true))})}) {
            Image* im = read(file);
            ASSERT_NE(im, nullptr);
            EXPECT_EQ(pixels(im), in);
        }
    }
    EXPECT_TRUE(told().empty());
}

// Bodies whose chunk ends inside a row (a packed one at several points, a raw one) and whole
// ones give the same pixels on the calling thread alone, with one worker and with a worker for
// every core: the rows before the cut as written, the cut row as far as its bytes go, then black.
TEST_F(Iff, CutAndWholeBodiesOnAnyNumberOfThreads) {
    const int32_t w = 301, h = 300;
    const std::vector<Rgb> in = varied(w, h);
    const std::string path = dir + "/threads.iff";
    ASSERT_EQ(write_iff(picture(w, h, in), path.c_str(), 0), 0);
    const Bytes packed = body_of(read_file(path));
    const Bytes raw = raw_planes(w, h, in);
    ASSERT_FALSE(packed.empty());
    struct Case {
        std::string what;
        Bytes body;
        bool packed;
    };
    std::vector<Case> cases = {{"packed", packed, true}, {"raw", raw, false},
                               {"raw cut inside a row", Bytes(raw.begin(), raw.begin() + long(raw.size() * 5 / 9)), false}};
    for (size_t k : {1u, 3u, 4u, 6u})
        cases.push_back({"packed cut at " + std::to_string(k) + "/7",
                         Bytes(packed.begin(), packed.begin() + long(packed.size() * k / 7)), true});
    const int32_t all = int32_t(std::max(3u, std::thread::hardware_concurrency()));
    for (const Case& c : cases) {
        const std::vector<Rgb> want = pixels_of_body(w, h, c.body, c.packed);
        const Bytes file = form("ILBM", {bmhd({.width = uint16_t(w), .height = uint16_t(h), .compression = uint8_t(c.packed)}),
                                         chunk("BODY", c.body)});
        for (int32_t threads : {1, 2, all}) {
            SCOPED_TRACE(c.what + " on " + std::to_string(threads) + " threads");
            iff_set_thread_count(threads);
            Image* im = read(file);
            ASSERT_NE(im, nullptr);
            EXPECT_EQ(pixels(im), want);
        }
    }
    iff_set_thread_count(0);
    EXPECT_TRUE(told().empty());
}

// A packed body longer than the reader keeps in memory for its rows (no-op controls before every
// plane row) goes on through the stream part way: every row as written, and a cut inside a row
// read in that part as far as its bytes go.
TEST_F(Iff, BodiesLongerThanTheirRoomInMemory) {
    const int32_t w = 301, h = 200;
    const std::vector<Rgb> in = varied(w, h);
    const size_t rowBytes = (size_t(w) + 15) / 16 * 2;
    Bytes body;
    const Bytes raw = raw_planes(w, h, in);
    for (size_t row = 0; row < size_t(h) * 24; ++row) {
        body.insert(body.end(), 200, 0x80);
        Bytes out(iff_byterun1_bound(rowBytes));
        out.resize(iff_pack_byterun1_row(out.data(), raw.data() + row * rowBytes, rowBytes));
        body.insert(body.end(), out.begin(), out.end());
    }
    // Past twice the raw rows, and past the stream's read buffer after that.
    ASSERT_GT(body.size(), 2 * raw.size() + 65536 + (size_t(1) << 18));
    for (const Bytes& b : {body, Bytes(body.begin(), body.begin() + long(body.size() * 8 / 9))}) {
        for (int32_t threads : {1, 2}) {
            SCOPED_TRACE(std::to_string(b.size()) + " bytes on " + std::to_string(threads) + " threads");
            iff_set_thread_count(threads);
            Image* im = read(form("ILBM", {bmhd({.width = uint16_t(w), .height = uint16_t(h)}), chunk("BODY", b)}));
            ASSERT_NE(im, nullptr);
            EXPECT_EQ(pixels(im), pixels_of_body(w, h, b, true));
        }
    }
    iff_set_thread_count(0);
    EXPECT_EQ(pixels_of_body(w, h, body, true), in);
    EXPECT_TRUE(told().empty());
}

}  // namespace
