// TIFF reading and writing: the layout we write, round trips, files libtiff's tools and
// ImageMagick made, every depth and layout the reader decodes, and the refusals of broken files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_reset.h"
#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/state.h"
#include "formats/image_load.h"
#include "formats/tiff.h"
#include "platform/headless/test_api.h"

namespace hl = plat::headless;

namespace {

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;

std::vector<std::string> notes;

Bytes read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
std::string fixture(const std::string& name) { return std::string(ZOLT_FIXTURES) + "/tiff/" + name; }
bool have(const char* tool) { return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0; }

// A netpbm picture (P4, P5 or P6) as its pixels; greys scaled to 0..255.
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<Rgb> pixels;
};
Picture parse_pnm(const Bytes& b) {
    Picture p;
    size_t at = 2;
    auto number = [&] {
        while (at < b.size() && (std::isspace(b[at]) || b[at] == '#'))
            if (b[at] == '#') while (at < b.size() && b[at] != '\n') ++at;
            else ++at;
        int v = 0;
        while (at < b.size() && std::isdigit(b[at])) v = v * 10 + (b[at++] - '0');
        return v;
    };
    const char kind = char(b.at(1));
    p.width = number(), p.height = number();
    const int maxval = kind == '4' ? 1 : number();
    ++at;
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            if (kind == '4') {
                const uint8_t v = (b.at(at + size_t(y) * size_t((p.width + 7) / 8) + size_t(x) / 8) >> (7 - x % 8)) & 1 ? 0 : 255;
                p.pixels.push_back({v, v, v});
            } else if (kind == '5') {
                const uint8_t v = uint8_t(b.at(at + size_t(y) * p.width + x) * 255 / maxval);
                p.pixels.push_back({v, v, v});
            } else {
                const size_t i = at + (size_t(y) * p.width + x) * 3;
                p.pixels.push_back({b.at(i), b.at(i + 1), b.at(i + 2)});
            }
        }
    return p;
}

// A TIFF file: the header, one directory in ascending tag order, values that do not fit in
// their field, then the strips. Fields are found by tag in `field`.
struct Entry {
    uint16_t tag, type;
    std::vector<uint32_t> values;
};
struct Built {
    Bytes bytes;
    std::map<uint16_t, size_t> field;  // where each entry's value field is
    size_t firstStrip = 0;
};
constexpr uint16_t kByte = 1, kShort = 3, kLong = 4, kRational = 5;
Built build_tiff(std::vector<Entry> entries, const std::vector<Bytes>& strips, bool big = false) {
    auto size_of = [](uint16_t type) -> size_t { return type == kByte ? 1 : type == kShort ? 2 : type == kRational ? 8 : 4; };
    if (!strips.empty()) {
        entries.push_back({273, kLong, std::vector<uint32_t>(strips.size(), 0)});
        std::vector<uint32_t> counts;
        for (const Bytes& s : strips) counts.push_back(uint32_t(s.size()));
        entries.push_back({279, kLong, counts});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    auto count_of = [](const Entry& e) { return uint32_t(e.type == kRational ? e.values.size() / 2 : e.values.size()); };
    const size_t ifdSize = 2 + 12 * entries.size() + 4;
    size_t valuesAt = 8 + ifdSize;
    std::vector<size_t> where(entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t n = count_of(entries[i]) * size_of(entries[i].type);
        if (n > 4) where[i] = valuesAt, valuesAt += n + (n & 1);
    }
    std::vector<uint32_t> offsets;
    size_t at = valuesAt;
    for (const Bytes& s : strips) offsets.push_back(uint32_t(at)), at += s.size();
    for (Entry& e : entries)
        if (e.tag == 273 && !strips.empty()) e.values = offsets;
    Built out;
    Bytes& b = out.bytes;
    b.assign(valuesAt, 0);
    auto put = [&](size_t pos, uint32_t v, size_t n) {
        for (size_t k = 0; k < n; ++k) b[pos + k] = uint8_t(v >> (8 * (big ? n - 1 - k : k)));
    };
    b[0] = b[1] = big ? 'M' : 'I';
    put(2, 42, 2), put(4, 8, 4), put(8, uint32_t(entries.size()), 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const size_t pos = 10 + 12 * i;
        put(pos, e.tag, 2), put(pos + 2, e.type, 2), put(pos + 4, count_of(e), 4);
        out.field[e.tag] = pos + 8;
        size_t v = where[i] ? where[i] : pos + 8;
        if (where[i]) put(pos + 8, uint32_t(where[i]), 4);
        const size_t n = e.type == kRational ? 4 : size_of(e.type);
        for (uint32_t value : e.values) put(v, value, n), v += n;
    }
    out.firstStrip = valuesAt;
    for (const Bytes& s : strips) b.insert(b.end(), s.begin(), s.end());
    return out;
}
// The entries of a picture of the given bits a sample, with the usual defaults.
std::vector<Entry> basic(uint32_t width, uint32_t height, std::vector<uint32_t> bits, uint32_t photometric,
                         uint32_t compression = 1) {
    std::vector<Entry> e = {{256, kLong, {width}}, {257, kLong, {height}}, {258, kShort, bits},
                            {259, kShort, {compression}}, {262, kShort, {photometric}},
                            {277, kShort, {uint32_t(bits.size())}}};
    return e;
}
void put32le(Bytes& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
}
// The file with the 32-bit number at `at` (an entry's field when `at` is a tag's) set to v.
Bytes patched(Built b, size_t at, uint32_t v) {
    put32le(b.bytes, at, v);
    return b.bytes;
}
Bytes cut(Bytes b, size_t drop) {
    b.resize(b.size() - drop);
    return b;
}
Bytes lzw(const Bytes& data) {
    Bytes out(2 * data.size() + 16);
    out.resize(size_t(tiff_lzw_encode_strip(out, data)));
    return out;
}

class Tiff : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
        notes.clear();
        messagePresenter.showNote = [](const std::string& note) { notes.push_back(note); };
        dir = "/tmp/zolt_tiff_test_" + std::to_string(getpid());
        std::system(("mkdir -p " + dir).c_str());
    }
    void TearDown() override {
        for (Image* image : images) free_image(image);
        if (logFile) std::fclose(logFile), logFile = nullptr;
        std::system(("rm -rf " + dir).c_str());
        app_state_reset();
        hl::stop();
    }
    Image* keep(Image* image) {
        if (image) images.push_back(image);
        return image;
    }
    Image* read(const Bytes& b) { return keep(read_tiff_bytes(b)); }
    Image* read_fixture(const std::string& name) {
        const Bytes b = read_file(fixture(name));
        EXPECT_FALSE(b.empty()) << name;
        return read(b);
    }
    Image* picture(int32_t w, int32_t h, uint32_t seed = 1) {
        Image* im = keep(alloc_image(w, h, "test"));
        lock_image(im);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                uint8_t* p = image_pixel(im, x, y);
                seed = seed * 214013 + 2531011;
                // Smooth with some noise, so LZW finds strings and still fills its table.
                p[0] = uint8_t(x * 3 + y), p[1] = uint8_t(y * 5 - x), p[2] = uint8_t((seed >> 16) & 0x3F);
            }
        unlock_image(im);
        return im;
    }
    std::vector<Rgb> pixels(Image* image) {
        std::vector<Rgb> out;
        lock_image(image);
        for (int32_t y = 0; y < image->height; ++y)
            for (int32_t x = 0; x < image->width; ++x) {
                const uint8_t* p = image_pixel(image, x, y);
                out.push_back({p[0], p[1], p[2]});
            }
        unlock_image(image);
        return out;
    }
    // The log lines written while f runs.
    template <class F>
    std::string logged(F f) {
        logFile = std::tmpfile();
        f();
        std::string text;
        std::rewind(logFile);
        for (int c; (c = std::fgetc(logFile)) != EOF;) text += char(c);
        std::fclose(logFile);
        logFile = nullptr;
        return text;
    }
    std::string dir;
    std::vector<Image*> images;
};

uint32_t le16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t le32(const Bytes& b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// ---- Writing ------------------------------------------------------------------------------------

// The layout: 14 entries and pixel data at 204 uncompressed; 15 entries, 27 rows a strip and the
// one strip at 216 with LZW for 100 x 20; three rows a strip at 1000 pixels wide, with the two
// arrays before the strips.
TEST_F(Tiff, WritesTheLayoutItPromises) {
    Image* im = picture(100, 20);
    const std::string path = dir + "/layout.tif";
    ASSERT_EQ(write_tiff(im, path.c_str(), 0), 0);
    Bytes f = read_file(path);
    ASSERT_EQ(f.size(), 204u + 100 * 20 * 3);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 8), (Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}));
    EXPECT_EQ(le16(f, 8), 14u);
    const std::vector<uint32_t> plainTags = {254, 255, 256, 257, 258, 259, 262, 273, 277, 279, 282, 283, 284, 296};
    for (size_t i = 0; i < plainTags.size(); ++i) EXPECT_EQ(le16(f, 10 + 12 * i), plainTags[i]);
    EXPECT_EQ(le32(f, 10 + 12 * 7 + 8), 204u);  // StripOffsets
    EXPECT_EQ(le32(f, 10 + 12 * 9 + 8), 100u * 20 * 3);  // StripByteCounts
    EXPECT_EQ(le32(f, 10 + 12 * 4 + 8), 30u + 12 * 14);  // BitsPerSample's three values
    EXPECT_EQ(Bytes(f.begin() + 198, f.begin() + 204), (Bytes{8, 0, 8, 0, 8, 0}));

    ASSERT_EQ(write_tiff(im, path.c_str(), 1), 0);
    f = read_file(path);
    EXPECT_EQ(le16(f, 8), 15u);
    EXPECT_EQ(le16(f, 10 + 12 * 9), 278u);
    EXPECT_EQ(le32(f, 10 + 12 * 9 + 8), 27u);  // R = 8000 / 300 + 1
    EXPECT_EQ(le32(f, 10 + 12 * 7 + 4), 1u);   // one strip
    EXPECT_EQ(le32(f, 10 + 12 * 7 + 8), 216u);
    EXPECT_EQ(le32(f, 10 + 12 * 10 + 8), f.size() - 216);  // StripByteCounts
    EXPECT_EQ(Bytes(f.begin() + 216, f.begin() + 218), (Bytes{0x80, 0x00}));  // the clear code first

    ASSERT_EQ(write_tiff(picture(1000, 8), path.c_str(), 1), 0);
    f = read_file(path);
    EXPECT_EQ(le32(f, 10 + 12 * 9 + 8), 3u);
    EXPECT_EQ(le32(f, 10 + 12 * 7 + 4), 3u);  // 8 rows in strips of 3
    EXPECT_EQ(le32(f, 10 + 12 * 7 + 8), 216u);
    EXPECT_EQ(le32(f, 10 + 12 * 10 + 8), 216u + 12);
    uint32_t next = 216 + 24;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(le32(f, 216 + 4 * i), next);
        next += le32(f, 228 + 4 * i);
    }
    EXPECT_EQ(next, f.size());
}

// Both compressions read back as the picture, at sizes of one strip, many strips and a last strip
// of one row, with the resolution as written.
TEST_F(Tiff, RoundTrips) {
    struct Size {
        int32_t w, h;
    };
    for (Size s : {Size{1, 1}, Size{7, 5}, Size{100, 20}, Size{1000, 7}, Size{3, 3000}}) {
        for (int16_t compression : {0, 1}) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " compression " + std::to_string(compression));
            Image* im = picture(s.w, s.h, uint32_t(s.w * 7 + s.h));
            set_image_resolution(im, 300, 2, 72, 1);
            const std::string path = dir + "/round.tif";
            ASSERT_EQ(write_tiff(im, path.c_str(), compression), 0);
            EXPECT_EQ(im->pixels, nullptr);
            Image* back = read(read_file(path));
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->fileBits, 24);
            EXPECT_EQ(back->formatName, "TIFF");
            EXPECT_EQ(pixels(back), pixels(im));
            EXPECT_EQ(std::vector<int32_t>({back->xResNum, back->xResDen, back->yResNum, back->yResDen}),
                      std::vector<int32_t>({300, 2, 72, 1}));
        }
    }
    EXPECT_TRUE(notes.empty());
}

TEST_F(Tiff, WriterFailuresGiveTheirMessage) {
    Image* im = picture(4, 4);
    EXPECT_EQ(write_tiff(im, (dir + "/no/such/folder.tif").c_str(), 1), 1);
    EXPECT_EQ(core.messageText, load_message_text(37));
    EXPECT_EQ(im->pixels, nullptr);
    if (access("/dev/full", W_OK) == 0) {
        for (int16_t compression : {0, 1}) {
            core.messageText.clear();
            EXPECT_EQ(write_tiff(picture(400, 300), "/dev/full", compression), 1);
            EXPECT_EQ(core.messageText, load_message_text(26));
            // Small enough to stay in the stream's buffer: only the close finds the disk full.
            core.messageText.clear();
            EXPECT_EQ(write_tiff(im, "/dev/full", compression), 1);
            EXPECT_EQ(core.messageText, load_message_text(26));
        }
    }
}

// ---- Files of the standard tools ------------------------------------------------------------------

// Every fixture (see tests/fixtures/tiff/README.md) gives the picture it was made from.
TEST_F(Tiff, ReadsFilesOfTheStandardTools) {
    struct Case {
        const char* tiff;
        const char* picture;
        int16_t bits;
    };
    const std::vector<Case> cases = {
        {"rgb_ii.tif", "rgb.ppm", 24},          {"rgb_mm.tif", "rgb.ppm", 24},
        {"rgb_mac.tif", "rgb.ppm", 24},         {"rgb_lzw.tif", "rgb.ppm", 24},
        {"rgb_lzw_pred_mm.tif", "rgb.ppm", 24}, {"rgb_lzw_strips.tif", "rgb.ppm", 24},
        {"rgb_packbits.tif", "rgb.ppm", 24},    {"rgb_packbits_strips.tif", "rgb.ppm", 24},
        {"rgb_strips.tif", "rgb.ppm", 24},      {"rgba_lzw.tif", "rgb.ppm", 32},
        {"pal8.tif", "rgb.ppm", 8},             {"pal8_lzw.tif", "rgb.ppm", 8},
        {"pal4.tif", "pal.ppm", 4},             {"pal4_lzw.tif", "pal.ppm", 4},
        {"grey8.tif", "grey.pgm", 8},           {"grey8_lzw_pred.tif", "grey.pgm", 8},
        {"grey4.tif", "grey4.pgm", 4},          {"grey2.tif", "grey2.pgm", 2},
        {"grey2_lzw.tif", "grey2.pgm", 2},      {"bw_minisblack.tif", "bw.pbm", 1},
        {"bw_miniswhite.tif", "bw.pbm", 1},     {"bw_packbits.tif", "bw.pbm", 1},
        {"bw_lzw.tif", "bw.pbm", 1},            {"ccitt.tif", "ccitt.pbm", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiff);
        const Picture want = parse_pnm(read_file(fixture(c.picture)));
        Image* im = read_fixture(c.tiff);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->fileBits, c.bits);
        ASSERT_EQ(im->width, want.width);
        ASSERT_EQ(im->height, want.height);
        EXPECT_EQ(pixels(im), want.pixels);
    }
    EXPECT_TRUE(notes.empty());
}

// Files are recognised by their first bytes, also behind a Macintosh header, and read from the
// stream, which is closed.
TEST_F(Tiff, LoadsThroughTheImageLoader) {
    for (const char* name : {"rgb_mm.tif", "rgb_mac.tif"}) {
        SCOPED_TRACE(name);
        Image* im = keep(load_image_file(nullptr, fixture(name).c_str()));
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->formatName, "TIFF");
        EXPECT_EQ(im->pixels, nullptr);
        EXPECT_EQ(pixels(im), parse_pnm(read_file(fixture("rgb.ppm"))).pixels);
    }
}

// libtiff's tools and ImageMagick read what we write as the same pixels; files libtiff writes in
// one long strip read back as their pixels, with table resets in noise and strings thousands of
// bytes long in one colour.
TEST_F(Tiff, TheStandardToolsAgree) {
    if (!have("convert") || !have("tiffinfo") || !have("tiffcp")) GTEST_SKIP() << "ImageMagick or libtiff's tools missing";
    Image* plain = picture(301, 203);
    lock_image(plain);
    for (int64_t i = 0; i < 301 * 203; ++i) plain->pixels[i * 4] = 9, plain->pixels[i * 4 + 1] = 200, plain->pixels[i * 4 + 2] = 77;
    unlock_image(plain);
    for (auto [im, compression] : {std::pair{picture(301, 203), 0}, std::pair{picture(301, 203), 1}, std::pair{plain, 1}}) {
        SCOPED_TRACE(compression);
        const std::string ours = dir + "/ours.tif", ppm = dir + "/theirs.ppm";
        ASSERT_EQ(write_tiff(im, ours.c_str(), compression), 0);
        ASSERT_EQ(std::system(("tiffinfo -D " + ours + " >/dev/null 2>" + dir + "/err").c_str()), 0);
        EXPECT_EQ(read_file(dir + "/err"), Bytes{}) << "tiffinfo complains";
        ASSERT_EQ(std::system(("convert " + ours + " -depth 8 ppm:" + ppm + " 2>/dev/null").c_str()), 0);
        EXPECT_EQ(parse_pnm(read_file(ppm)).pixels, pixels(im));
        // One strip of the whole picture, from libtiff's own encoder.
        const std::string one = dir + "/one.tif";
        ASSERT_EQ(std::system(("tiffcp -c lzw -r 1000 " + ours + " " + one).c_str()), 0);
        Image* back = read(read_file(one));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(pixels(back), pixels(im));
    }
    EXPECT_TRUE(notes.empty());
}

// ImageMagick writes CMYK with LZW and Predictor 2 by default, differencing all four samples.
// Colours with a channel at 255 (no black) and greys (black only) have one CMYK form that the
// reader's rule and ImageMagick's turn back into the same colour, so those compare with the
// picture itself and with ImageMagick's reading; any picture reads as its file without the predictor.
TEST_F(Tiff, ReadsImageMagicksCmykWithThePredictor) {
    if (!have("convert") || !have("tiffinfo")) GTEST_SKIP() << "ImageMagick or libtiff's tools missing";
    const int32_t w = 29, h = 6;
    std::vector<Rgb> in;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t a = uint8_t(x * 53 + y * 29), b = uint8_t(x * 17 + y * 71 + 5);
            switch ((x + y) % 4) {
                case 0: in.push_back({a, a, a}); break;
                case 1: in.push_back({255, a, b}); break;
                case 2: in.push_back({a, 255, b}); break;
                default: in.push_back({a, b, 255}); break;
            }
        }
    std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (const Rgb& p : in) ppm.append(reinterpret_cast<const char*>(p.data()), 3);
    const std::string source = dir + "/in.ppm";
    std::ofstream(source, std::ios::binary) << ppm;
    struct Case {
        std::string picture;
        const char* options;
    };
    for (const Case& c : {Case{source, ""}, Case{fixture("rgb.ppm"), ""}, Case{source, "-define tiff:rows-per-strip=2"}}) {
        SCOPED_TRACE(c.picture + " " + c.options);
        const std::string with = dir + "/pred.tif", without = dir + "/plain.tif";
        const std::string make = "convert '" + c.picture + "' -colorspace CMYK -compress LZW " + c.options;
        ASSERT_EQ(std::system((make + " TIFF:" + with).c_str()), 0);
        ASSERT_EQ(std::system((make + " -define tiff:predictor=1 TIFF:" + without).c_str()), 0);
        ASSERT_EQ(std::system(("tiffinfo " + with + " | grep -q 'Predictor: horizontal differencing'").c_str()), 0);
        Image* predicted = read(read_file(with));
        Image* plain = read(read_file(without));
        ASSERT_NE(predicted, nullptr);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(predicted->fileBits, 32);
        EXPECT_EQ(pixels(predicted), pixels(plain));
        if (c.picture == source) {
            EXPECT_EQ(pixels(predicted), in);
            const std::string theirs = dir + "/theirs.ppm";
            ASSERT_EQ(std::system(("convert " + with + " -depth 8 ppm:" + theirs + " 2>/dev/null").c_str()), 0);
            EXPECT_EQ(parse_pnm(read_file(theirs)).pixels, in);
        }
    }
    EXPECT_TRUE(notes.empty());
}

// libtiff's FillOrder 2 reverses the bits of every stored byte of the strips, compressed or not:
// each depth and compression reads as the file it was copied from, pixels not mirrored in bytes.
TEST_F(Tiff, ReadsStripsFilledFromTheLowestBit) {
    if (!have("tiffcp") || !have("tiffinfo")) GTEST_SKIP() << "libtiff's tools missing";
    for (const char* name : {"bw_minisblack.tif", "bw_miniswhite.tif", "grey2.tif", "grey4.tif", "pal4.tif",
                             "grey8.tif", "rgb_strips.tif", "bw_lzw.tif", "grey2_lzw.tif", "pal4_lzw.tif",
                             "grey8_lzw_pred.tif", "bw_packbits.tif", "ccitt.tif"}) {
        SCOPED_TRACE(name);
        const std::string lsb = dir + "/lsb.tif";
        ASSERT_EQ(std::system(("tiffcp -f lsb2msb " + fixture(name) + " " + lsb).c_str()), 0);
        ASSERT_EQ(std::system(("tiffinfo " + lsb + " | grep -q 'FillOrder: lsb-to-msb'").c_str()), 0);
        Image* want = read_fixture(name);
        Image* got = read(read_file(lsb));
        ASSERT_NE(want, nullptr);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(pixels(got), pixels(want));
    }
    EXPECT_TRUE(notes.empty());
}

// ---- Forms the reader decodes ---------------------------------------------------------------------

// Hand-made files for the forms no tool here writes, and the rules of each depth.
TEST_F(Tiff, DecodesEveryForm) {
    struct Case {
        const char* what;
        Built file;
        std::vector<Rgb> want;
    };
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    std::vector<Case> cases;
    // 2-bit WhiteIsZero without a map: 0 is white and 3 black.
    cases.push_back({"2 bits white is zero", build_tiff(basic(4, 1, {2}, 0), {{0x1B}}),
                     {white, {170, 170, 170}, {85, 85, 85}, black}});
    // CMYK: each channel 255 - C - K, at least 0.
    cases.push_back({"cmyk", build_tiff(basic(2, 1, {8, 8, 8, 8}, 5), {{10, 20, 30, 40, 200, 0, 100, 60}}),
                     {{205, 195, 185}, {0, 195, 95}}});
    // 32-bit RGB skips the fourth sample.
    cases.push_back({"rgb with extra sample", build_tiff(basic(2, 1, {8, 8, 8, 8}, 2), {{1, 2, 3, 4, 5, 6, 7, 8}}),
                     {{1, 2, 3}, {5, 6, 7}}});
    // A colour map: entries of count / 3 16-bit values, their high bytes; 1 bit takes it too.
    {
        std::vector<Entry> e = basic(3, 1, {4}, 3);
        std::vector<uint32_t> map(48, 0);
        map[2] = 0xAB00, map[16 + 2] = 0xCD00, map[32 + 2] = 0xEF00, map[15] = 0xFFFF;
        e.push_back({320, kShort, map});
        cases.push_back({"colour map", build_tiff(e, {{0x2F, 0x00}}), {{0xAB, 0xCD, 0xEF}, {255, 0, 0}, black}});
        std::vector<Entry> one = basic(2, 1, {1}, 3);
        one.push_back({320, kShort, {0x1000, 0x2000, 0x3000, 0x4000, 0x5000, 0x6000}});
        cases.push_back({"1 bit with a colour map", build_tiff(one, {{0x40}}), {{0x10, 0x30, 0x50}, {0x20, 0x40, 0x60}}});
    }
    // Bit planes: row k's plane m at (m + bits x k) plane rows, plane 0 the lowest bit.
    {
        std::vector<Entry> e = basic(3, 2, {1, 1}, 1);
        e.push_back({284, kShort, {2}});
        cases.push_back({"bit planes", build_tiff(e, {{0xA0, 0x60, 0x80, 0x80}}),
                         {{85, 85, 85}, {170, 170, 170}, white, white, black, black}});
    }
    // Predictor 2 on LZW: each channel adds to the one before it in the row.
    {
        std::vector<Entry> e = basic(3, 1, {8, 8, 8}, 2, 5);
        e.push_back({317, kShort, {2}});
        cases.push_back({"predictor", build_tiff(e, {lzw({10, 20, 30, 1, 1, 1, 250, 0, 255})}),
                         {{10, 20, 30}, {11, 21, 31}, {5, 21, 30}}});
    }
    // WhiteIsZero 8-bit grey reads the same compressed or not.
    cases.push_back({"white is zero, lzw", build_tiff(basic(2, 1, {8}, 0, 5), {lzw({0, 200})}), {white, {55, 55, 55}}});
    cases.push_back({"white is zero, plain", build_tiff(basic(2, 1, {8}, 0), {{0, 200}}), {white, {55, 55, 55}}});
    // PackBits: literal runs, repeated runs, the no-op -128, a run across a row's end.
    cases.push_back({"packbits", build_tiff(basic(3, 2, {8}, 1, 32773), {{0x80, 1, 9, 8, 0xFE, 7, 0, 42}}),
                     {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}, {42, 42, 42}}});
    // Motorola order, sizes as SHORT values, no compression tag.
    {
        std::vector<Entry> e = {{256, kShort, {2}}, {257, kShort, {1}}, {258, kShort, {8, 8, 8}},
                                {262, kShort, {2}}, {277, kShort, {3}}};
        cases.push_back({"motorola", build_tiff(e, {{1, 2, 3, 4, 5, 6}}, true), {{1, 2, 3}, {4, 5, 6}}});
    }
    // Uncompressed strips that are not one after the other.
    {
        std::vector<Entry> e = basic(1, 3, {8}, 1);
        e.push_back({278, kLong, {1}});
        cases.push_back({"scattered strips", build_tiff(e, {{10, 99}, {20, 99}, {30}}), {{10, 10, 10}, {20, 20, 20}, {30, 30, 30}}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* im = read(c.file.bytes);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(pixels(im), c.want);
    }
    EXPECT_TRUE(notes.empty());
}

// The resolution as the file gives it; a zero denominator keeps the default.
TEST_F(Tiff, Resolution) {
    struct Case {
        uint32_t xn, xd, yn, yd;
        std::vector<int32_t> want;
    };
    for (const Case& c : {Case{150, 1, 75, 2, {150, 1, 75, 2}}, Case{150, 0, 75, 1, {200, 1, 200, 1}},
                          Case{0, 1, 75, 1, {200, 1, 200, 1}}, Case{0x80000000u, 1, 75, 1, {200, 1, 200, 1}}}) {
        std::vector<Entry> e = basic(1, 1, {8}, 1);
        e.push_back({282, kRational, {c.xn, c.xd}});
        e.push_back({283, kRational, {c.yn, c.yd}});
        Image* im = read(build_tiff(e, {{7}}).bytes);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(std::vector<int32_t>({im->xResNum, im->xResDen, im->yResNum, im->yResDen}), c.want);
    }
}

// ---- Broken files ---------------------------------------------------------------------------------

// Each broken directory gives message 36, an unknown form a note naming it; none leaves an image
// or a block behind, and the reason is logged.
TEST_F(Tiff, RefusesBrokenFiles) {
    const Built good = build_tiff(basic(2, 2, {8}, 1), {{1, 2, 3, 4}});
    auto with32 = [&](uint16_t tag, uint32_t v) {
        Built b = good;
        put32le(b.bytes, b.field.at(tag), v);
        return b.bytes;
    };
    auto with_count = [&](uint16_t tag, uint32_t v) {
        Built b = good;
        put32le(b.bytes, b.field.at(tag) - 4, v);
        return b.bytes;
    };
    auto without = [&](uint16_t tag) {
        std::vector<Entry> e;
        for (const Entry& x : basic(2, 2, {8}, 1))
            if (x.tag != tag) e.push_back(x);
        return build_tiff(e, tag == 273 ? std::vector<Bytes>{} : std::vector<Bytes>{{1, 2, 3, 4}}).bytes;
    };
    const std::string no36 = load_message_text(36);
    struct Case {
        const char* what;
        Bytes file;
        std::string message;  // a numbered message, or the note
        const char* logged;
    };
    const Built rgb = build_tiff(basic(2, 2, {8, 8, 8}, 2), {{1}});
    std::vector<Entry> map = basic(2, 2, {8}, 3);
    map.push_back({320, kShort, std::vector<uint32_t>(768, 0)});
    const Built mapped = build_tiff(map, {{1}});
    const std::string cannot = "This kind of TIFF image cannot be read:\n";
    std::vector<Entry> sixteen = basic(2, 2, {16}, 1);
    std::vector<Entry> planar = basic(2, 2, {8, 8, 8}, 2);
    planar.push_back({284, kShort, {2}});
    const std::vector<Case> cases = {
        {"empty", {}, no36, "no byte order mark"},
        {"not tiff", Bytes(200, 'x'), no36, "no byte order mark"},
        {"header cut", Bytes(good.bytes.begin(), good.bytes.begin() + 6), no36, "header cut short"},
        {"directory past the end", patched(good, 4, 100000), no36, "directory outside"},
        {"directory cut", Bytes(good.bytes.begin(), good.bytes.begin() + 40), no36, "directory cut short"},
        {"width 0", with32(256, 0), no36, "no width or height"},
        {"no strips", without(273), no36, "no strips"},
        {"strip count 0", with_count(273, 0), no36, "no strips"},
        {"strip offset 0", with32(273, 0), no36, "no strips"},
        {"strip past the end", with32(273, 5000), no36, "first strip outside"},
        {"strip array past the end", with_count(273, 1000), no36, "strip offsets outside"},
        {"bits array past the end", patched(rgb, rgb.field.at(258), 90000), no36, "bits per sample outside"},
        {"colour map past the end", patched(mapped, mapped.field.at(320), 90000), no36, "colour map outside"},
        {"huge size", with32(257, 0x7FFFFFFF), load_message_text(7), nullptr},
        {"compression 7", with32(259, 7), cannot + "compression 7", "Compression mode unsupported"},
        {"16 bits", build_tiff(sixteen, {{1}}).bytes, cannot + "16 bits a pixel", nullptr},
        {"planar rgb", build_tiff(planar, {{1}}).bytes, cannot + "separate planes of 24 bits", nullptr},
        {"ccitt of 8 bits", with32(259, 2), cannot + "CCITT data of 8 bits", nullptr},
    };
    // What was open stays as it was: the loader answers the image it was to replace.
    Image* open = picture(3, 2);
    const std::vector<Rgb> before = pixels(open);
    const std::string broken = dir + "/broken.tif";
    const Bytes noStrips = with_count(273, 0);
    std::ofstream(broken, std::ios::binary).write(reinterpret_cast<const char*>(noStrips.data()), long(noStrips.size()));
    EXPECT_EQ(load_image_file(open, broken.c_str()), open);
    EXPECT_EQ(pixels(open), before);
    const int64_t blocks = memPlacesInUse;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes.clear();
        core.messageText.clear();
        Image* im = nullptr;
        const std::string log = logged([&] { im = read(c.file); });
        EXPECT_EQ(im, nullptr);
        EXPECT_EQ(notes.empty() ? core.messageText : notes.front(), c.message);
        if (c.logged) EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(memPlacesInUse, blocks);
    }
    EXPECT_NE(read(good.bytes), nullptr);
}

// Picture data that stops early or is damaged gives what was decoded, the rest black, after one
// note; strips after a damaged one still land in their rows.
TEST_F(Tiff, KeepsWhatDamagedDataGives) {
    const Rgb black{0, 0, 0};
    Bytes rows;
    for (int i = 0; i < 4 * 3; ++i) rows.push_back(uint8_t(100 + i));
    std::vector<Rgb> full;
    for (int i = 0; i < 4; ++i) full.push_back({uint8_t(100 + 3 * i), uint8_t(101 + 3 * i), uint8_t(102 + 3 * i)});
    auto rgb = [&](uint32_t compression, uint32_t rowsPerStrip) {
        std::vector<Entry> e = basic(1, 4, {8, 8, 8}, 2, compression);
        e.push_back({278, kLong, {rowsPerStrip}});
        return e;
    };
    const Bytes packed = lzw(rows);
    // Clear, 100, 101, then 400, a code past the table.
    const Bytes badStrip = {0x80, 0x19, 0x0C, 0xB9, 0x08, 0x08};
    const Built packBits = build_tiff(rgb(32773, 2), {{5, 100, 101, 102, 103, 104, 105}, {0x80}});
    // A CCITT row of 8 white pixels above a black one.
    std::vector<Rgb> whiteRow(8, Rgb{255, 255, 255});
    whiteRow.resize(16, black);
    const char* damaged = "The TIFF picture data is damaged; the rest of the picture is black.";
    struct Case {
        const char* what;
        Bytes file;
        std::vector<Rgb> want;
        const char* note;
    };
    const std::vector<Case> cases = {
        {"lzw cut", cut(build_tiff(rgb(5, 4), {packed}).bytes, packed.size() / 2), {full[0], full[1], black, black},
         "Early end of file"},
        {"plain cut", cut(build_tiff(rgb(1, 4), {rows}).bytes, 4), {full[0], full[1], {106, 107, 0}, black},
         "Early end of file"},
        {"damaged middle strip",
         build_tiff(rgb(5, 1), {lzw({100, 101, 102}), badStrip, lzw({106, 107, 108}), lzw({109, 110, 111})}).bytes,
         {full[0], {100, 101, 0}, full[2], full[3]}, damaged},
        // A white run of 8 ("10011"), then bits that start no code; a row cut inside a 9-bit code.
        {"ccitt without a code", build_tiff(basic(8, 2, {1}, 1, 2), {{0x98, 0x00, 0x00, 0x00}}).bytes, whiteRow, damaged},
        {"ccitt cut", build_tiff(basic(8, 2, {1}, 1, 2), {{0x98, 0x4D}}).bytes, whiteRow, "Early end of file"},
        {"packbits strip past the end", patched(packBits, le32(packBits.bytes, packBits.field.at(273)) + 4, 99999),
         {full[0], full[1], black, black}, "Early end of file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes.clear();
        Image* im = read(c.file);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(pixels(im), c.want);
        EXPECT_EQ(notes, std::vector<std::string>{c.note});
    }
}

// Strips decoded on several threads must give the bytes (alpha included), the notes and the log
// lines of one thread, in order, on whole, cut and damaged files, the rows not reached opaque black.
TEST_F(Tiff, ThreadsGiveTheOneThreadPictureAndLog) {
    const int32_t w = 600, h = 300;
    const std::string written = dir + "/threads.tif";
    ASSERT_EQ(write_tiff(picture(w, h), written.c_str(), 1), 0);
    // Hand-made LZW files of 5 rows a strip, with and without the predictor, RGB and grey.
    auto made = [&](std::vector<uint32_t> bits, uint32_t photometric, uint32_t predictor) {
        std::vector<Entry> e = basic(uint32_t(w), uint32_t(h), bits, photometric, 5);
        e.push_back({278, kLong, {5}});
        e.push_back({317, kShort, {predictor}});
        std::vector<Bytes> strips;
        uint32_t seed = 7;
        for (int32_t y = 0; y < h; y += 5) {
            Bytes raw(size_t(5 * w) * bits.size());
            for (size_t i = 0; i < raw.size(); ++i) raw[i] = uint8_t((seed = seed * 214013 + 2531011) >> 29);
            strips.push_back(lzw(raw));
        }
        return build_tiff(e, strips).bytes;
    };
    const std::vector<std::pair<const char*, Bytes>> files = {
        {"written", read_file(written)},
        {"rgb predictor", made({8, 8, 8}, 2, 2)},
        {"rgb", made({8, 8, 8}, 2, 1)},
        {"grey predictor", made({8}, 1, 2)},
    };
    auto damaged = [](Bytes b) {
        for (size_t at = b.size() / 3; at < b.size(); at += b.size() / 7) b[at] = 0xFF, b[at + 1] = 0xF0;
        return b;
    };
    struct Read {
        Bytes pixels;
        std::vector<std::string> notes;
        std::string log;
    };
    auto read_with = [&](const Bytes& file, int32_t threads) {
        parallel_rows_set_threads(threads);
        notes.clear();
        Read r;
        r.log = logged([&] {
            Image* im = read(file);
            ASSERT_NE(im, nullptr);
            lock_image(im);
            r.pixels.assign(im->pixels, im->pixels + size_t(w) * h * 4);
            unlock_image(im);
        });
        r.notes = notes;
        parallel_rows_set_threads(0);
        return r;
    };
    for (const auto& [what, file] : files) {
        for (const auto& [form, bytes] : std::vector<std::pair<const char*, Bytes>>{
                 {"whole", file}, {"cut", cut(file, file.size() * 2 / 5)}, {"damaged", damaged(file)}}) {
            SCOPED_TRACE(std::string(what) + ", " + form);
            const Read one = read_with(bytes, 1), all = read_with(bytes, 0);
            EXPECT_EQ(one.pixels, all.pixels);
            EXPECT_EQ(one.notes, all.notes);
            EXPECT_EQ(one.log, all.log);
            for (size_t i = 3; i < one.pixels.size(); i += 4) ASSERT_EQ(one.pixels[i], 255) << i / 4;
            if (std::string(form) == "damaged") EXPECT_NE(one.log.find("LZW code"), std::string::npos) << one.log;
            if (std::string(form) == "cut") {
                EXPECT_EQ(one.notes, std::vector<std::string>{"Early end of file"});
                EXPECT_EQ(std::count(one.pixels.end() - w * 4, one.pixels.end(), 0), 3 * w);
            }
        }
    }
}

}  // namespace
