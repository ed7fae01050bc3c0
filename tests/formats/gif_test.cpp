// GIF reading and writing: the LZW coder both ways, images placed by their descriptors and
// interlace passes, early ends and broken codes, and files that ImageMagick, netpbm and giflib
// made or read back.
#include "formats/gif.h"

#include <random>

#include "formats/gif_lzw.h"
#include "formats/image_load.h"
#include "tests/formats/picture_file_test.h"

namespace {
using namespace picture_files;

// ---- Building files -------------------------------------------------------------------------------

// Codes packed least significant bit first at the widths a decoder reads them: each code after the
// first one following a clear adds an entry, and after each code the width grows when the next
// entry has reached 2 to the width, up to 12 bits.
class CodeWriter {
public:
    explicit CodeWriter(int minCodeSize) : m_(minCodeSize) { reset(); }
    CodeWriter& code(uint32_t c) {
        for (uint32_t i = 0; i < width_; ++i) bit((c >> i) & 1);
        if (c == (1u << m_)) return reset(), *this;
        if (!afterClear_ && next_ < 4096) ++next_;
        afterClear_ = false;
        if (next_ >= (1u << width_) && width_ < 12) ++width_;
        return *this;
    }
    Bytes bytes() const { return out_; }

private:
    void reset() {
        width_ = uint32_t(m_) + 1, next_ = (1u << m_) + 2;
        afterClear_ = true;
    }
    void bit(uint32_t b) {
        if (bits_ % 8 == 0) out_.push_back(0);
        out_.back() |= uint8_t(b << (bits_ % 8));
        ++bits_;
    }
    int m_;
    uint32_t width_ = 0, next_ = 0, bits_ = 0;
    bool afterClear_ = true;
    Bytes out_;
};

// Valid image data of the indexes, from our own encoder: the code size byte and the sub-blocks.
Bytes encode(const Bytes& indexes, int32_t codeSize = 8) {
    struct Io {
        const Bytes* in;
        size_t at = 0;
        Bytes out;
    } io{&indexes};
    const int32_t answer = gif_lzw_encode(
        codeSize, [](void* c) { auto& s = *static_cast<Io*>(c); return s.at < s.in->size() ? int32_t((*s.in)[s.at++]) : -1; },
        [](void* c, uint8_t b) { static_cast<Io*>(c)->out.push_back(b); return int32_t(0); }, &io);
    EXPECT_EQ(answer, 0);
    return io.out;
}
// Raw code bytes as the code size byte and sub-blocks of up to 255 bytes (then the terminator).
Bytes as_data(int codeSize, const Bytes& raw, bool terminated = true) {
    Bytes b{uint8_t(codeSize)};
    for (size_t i = 0; i < raw.size(); i += 255) {
        const size_t n = std::min<size_t>(255, raw.size() - i);
        b.push_back(uint8_t(n));
        b.insert(b.end(), raw.begin() + long(i), raw.begin() + long(i + n));
    }
    if (terminated) b.push_back(0);
    return b;
}

// Table entry i: (i, 2i, 255 - i).
Rgb colour(int i) { return {uint8_t(i), uint8_t(2 * i), uint8_t(255 - i)}; }
Bytes table(int entries, int shift = 0) {
    Bytes t;
    for (int i = 0; i < entries; ++i) {
        const Rgb c = colour(i + shift);
        t.insert(t.end(), c.begin(), c.end());
    }
    return t;
}

struct ImageParts {
    uint16_t left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int localBits = 0;  // a local table of 2^localBits entries shifted by 100, 0 for none
    Bytes data;         // code size byte and sub-blocks
};
struct GifParts {
    uint16_t width = 0, height = 0;
    int globalBits = 8;  // 0 for no global table
    uint8_t reserved = 0;
    std::vector<ImageParts> images;
    Bytes before;  // blocks before the first image (extensions)
    bool trailer = true;
};
Bytes make_gif(const GifParts& s) {
    Bytes b = {'G', 'I', 'F', '8', '7', 'a', 0, 0, 0, 0, 0, 0, s.reserved};
    put16(b, 6, s.width), put16(b, 8, s.height);
    b[10] = s.globalBits ? uint8_t(0x80 | (s.globalBits - 1)) : 0;
    if (s.globalBits) {
        const Bytes t = table(1 << s.globalBits);
        b.insert(b.end(), t.begin(), t.end());
    }
    b.insert(b.end(), s.before.begin(), s.before.end());
    for (const ImageParts& i : s.images) {
        Bytes d = {0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        put16(d, 1, i.left), put16(d, 3, i.top), put16(d, 5, i.width), put16(d, 7, i.height);
        d[9] = uint8_t((i.interlaced ? 0x40 : 0) | (i.localBits ? 0x80 | (i.localBits - 1) : 0));
        if (i.localBits) {
            const Bytes t = table(1 << i.localBits, 100);
            d.insert(d.end(), t.begin(), t.end());
        }
        d.insert(d.end(), i.data.begin(), i.data.end());
        b.insert(b.end(), d.begin(), d.end());
    }
    if (s.trailer) b.push_back(';');
    return b;
}
// A picture of one image covering the screen.
Bytes simple_gif(uint16_t w, uint16_t h, const Bytes& indexes, bool interlaced = false) {
    return make_gif({.width = w, .height = h, .images = {{.width = w, .height = h, .interlaced = interlaced, .data = encode(indexes)}}});
}

std::vector<Rgb> colours_of(const Bytes& indexes, int shift = 0) {
    std::vector<Rgb> c;
    for (uint8_t i : indexes) c.push_back(colour(i + shift));
    return c;
}

// The image data sub-block lengths of a file we wrote (one image after a 256-entry table).
std::vector<int> sub_blocks(const Bytes& f) {
    std::vector<int> n;
    for (size_t i = 792; i < f.size() && f[i] != 0; i += f[i] + 1) n.push_back(f[i]);
    return n;
}

std::string fixture(const std::string& name) { return std::string(ZOLT_FIXTURES) + "/gif/" + name; }

class Gif : public PictureFileTest {
protected:
    Image* read(const Bytes& b) { return keep(read_gif_bytes(b)); }
};

// ---- The coder ------------------------------------------------------------------------------------

struct Decoded {
    GifLzwEnd end;
    Bytes indexes;
};
Decoded decode(const Bytes& raw, int minCodeSize, int32_t width, int32_t rows) {
    static GifLzwTables tables;
    Decoded d{};
    Bytes row(size_t(std::max(width, 1)));
    std::pair<Bytes*, int32_t> sink{&d.indexes, width};
    d.end = gif_lzw_decode(
        minCodeSize, raw, width, rows, row.data(), tables,
        [](void* c, int32_t, const uint8_t* r, int32_t n) {
            auto& p = *static_cast<std::pair<Bytes*, int32_t>*>(c);
            p.first->insert(p.first->end(), r, r + n);
        },
        &sink);
    return d;
}
// The joined sub-blocks of encoded data.
Bytes joined(const Bytes& data) {
    Bytes raw;
    for (size_t i = 1; i < data.size() && data[i] != 0; i += data[i] + 1)
        raw.insert(raw.end(), data.begin() + long(i) + 1, data.begin() + long(i) + 1 + data[i]);
    return raw;
}

// Our encoder's data decodes to the indexes whatever their length, through table fills and clear
// codes, in sub-blocks of 254 or 255 bytes but the last, none longer than 255.
TEST_F(Gif, CoderRoundTrips) {
    std::mt19937 random(7);
    for (const size_t length : {size_t(1), size_t(2), size_t(300), size_t(4000), size_t(40000), size_t(200000)})
        for (const int range : {1, 3, 256}) {
            SCOPED_TRACE(std::to_string(length) + " pixels of " + std::to_string(range) + " values");
            Bytes in(length);
            for (uint8_t& v : in) v = uint8_t(random() % unsigned(range));
            const Bytes data = encode(in);
            ASSERT_EQ(data[0], 8);
            std::vector<int> blocks;
            for (size_t i = 1; i < data.size() && data[i] != 0; i += data[i] + 1) blocks.push_back(data[i]);
            ASSERT_EQ(data.back(), 0);
            for (size_t i = 0; i + 2 < blocks.size(); ++i) EXPECT_GE(blocks[i], 254);
            const Decoded d = decode(joined(data), 8, int32_t(length), 1);
            EXPECT_EQ(d.end, GifLzwEnd::EndCode);
            EXPECT_EQ(d.indexes, in);
        }
    // Data ending at every place around a full block buffer is still split into sub-blocks of
    // at most 255 bytes.
    for (size_t length = 180; length < 260; ++length) {
        Bytes in(length);
        for (size_t i = 0; i < length; ++i) in[i] = uint8_t(i * 7);
        const Bytes data = encode(in);
        for (size_t i = 1; i < data.size() && data[i] != 0; i += data[i] + 1) EXPECT_LE(data[i], 255);
        EXPECT_EQ(decode(joined(data), 8, int32_t(length), 1).indexes, in);
    }
}

// A decoder adds an entry for the last code before it reads the end code, and may widen there:
// the end code must come in that width. With no pair of pixels twice, every pixel is a code; after
// five table fills of 3839 codes and 255 more the end code, were it 9 bits, would end on a byte
// and the decoder would find its tenth bit missing.
TEST_F(Gif, EndCodeHasTheDecodersWidth) {
    // Blocks of 256 pixels stepping by a different odd number each: no pair comes twice.
    Bytes in;
    for (int step = 1; in.size() < 19600; step += 2)
        for (int j = 0; j < 256; ++j) in.push_back(uint8_t(step * j));
    for (size_t length = 19440; length <= 19460; ++length) {
        const Bytes part(in.begin(), in.begin() + long(length));
        const Decoded d = decode(joined(encode(part)), 8, int32_t(length), 1);
        ASSERT_EQ(d.end, GifLzwEnd::EndCode) << length;
        ASSERT_EQ(d.indexes, part);
    }
    if (!have_tool("giftopnm")) return;
    const Bytes part(in.begin(), in.begin() + 19450);
    const std::string path = dir + "/edge.gif", ppm = dir + "/edge.ppm";
    write_file(path, make_gif({.width = 19450, .height = 1, .images = {{.width = 19450, .height = 1, .data = encode(part)}}}));
    ASSERT_EQ(std::system(("giftopnm '" + path + "' > '" + ppm + "' 2>/dev/null").c_str()), 0);
    EXPECT_EQ(parse_netpbm(read_file(ppm)).rgb(), colours_of(part));
}

// The first pixel alone: the clear code, the pixel and the end code, 9 bits each.
TEST_F(Gif, OnePixelCodes) {
    EXPECT_EQ(encode({0}), (Bytes{8, 4, 0x00, 0x01, 0x04, 0x04, 0}));
    EXPECT_EQ(encode({}), (Bytes{8, 3, 0x00, 0x03, 0x02, 0}));  // clear, end
    struct Sink {
        static int32_t fails(void*, uint8_t) { return -3; }
        static int32_t none(void*) { return -1; }
        static int32_t broken(void*) { return -7; }
        static int32_t ok(void*, uint8_t) { return 0; }
    };
    EXPECT_EQ(gif_lzw_encode(8, Sink::none, Sink::fails, nullptr), -3);
    EXPECT_EQ(gif_lzw_encode(8, Sink::broken, Sink::ok, nullptr), -7);
    EXPECT_EQ(gif_lzw_encode(0, Sink::none, Sink::ok, nullptr), -3);
    EXPECT_EQ(gif_lzw_encode(10, Sink::none, Sink::ok, nullptr), -3);
}

// Code streams of every kind a decoder must take or refuse.
TEST_F(Gif, DecodesCodeStreams) {
    struct Case {
        const char* what;
        int m;
        std::vector<uint32_t> codes;
        GifLzwEnd end;
        Bytes want;
    };
    const std::vector<Case> cases = {
        {"roots", 2, {4, 1, 2, 3, 5}, GifLzwEnd::EndCode, {1, 2, 3}},
        // 6 is the next free code: the previous string and its own first byte.
        {"code equal to the next free one", 2, {4, 1, 6, 5}, GifLzwEnd::EndCode, {1, 1, 1}},
        {"a defined string", 2, {4, 1, 2, 6, 5}, GifLzwEnd::EndCode, {1, 2, 1, 2}},
        {"clear in the middle", 2, {4, 1, 2, 4, 3, 6, 5}, GifLzwEnd::EndCode, {1, 2, 3, 3, 3}},
        {"no clear at the start", 2, {1, 2, 5}, GifLzwEnd::EndCode, {1, 2}},
        {"code size 1", 1, {2, 1, 0, 4, 3}, GifLzwEnd::EndCode, {1, 0, 1, 0}},
        {"code above the next free one", 2, {4, 1, 7, 5}, GifLzwEnd::BadCode, {1}},
        {"a string code straight after a clear", 2, {4, 6, 5}, GifLzwEnd::BadCode, {}},
        // The last byte's 7 padding bits read as two more codes 0 before the data ends.
        {"no end code", 2, {4, 1, 2}, GifLzwEnd::DataEnded, {1, 2, 0, 0}},
        {"code size 0", 0, {1, 0, 2}, GifLzwEnd::BadCodeSize, {}},
        {"code size 9", 9, {512, 1, 513}, GifLzwEnd::BadCodeSize, {}},
        {"code size 12", 12, {4096, 1}, GifLzwEnd::BadCodeSize, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodeWriter w(std::clamp(c.m, 1, 11));
        for (uint32_t code : c.codes) w.code(code);
        const Decoded d = decode(w.bytes(), c.m, 1, 100);
        EXPECT_EQ(d.end, c.end);
        EXPECT_EQ(d.indexes, c.want);
    }

    // A table filled to 4096 entries without a clear goes on with 12-bit codes and no new entries.
    CodeWriter w(8);
    w.code(256);
    Bytes want;
    for (int i = 0; i < 5000; ++i) w.code(uint32_t(i % 256)), want.push_back(uint8_t(i % 256));
    w.code(4095);  // the last entry made: 3838 entries after 258, (3837 % 256, 3838 % 256)
    want.insert(want.end(), {uint8_t(3837 % 256), uint8_t(3838 % 256)});
    w.code(257);
    const Decoded d = decode(w.bytes(), 8, int32_t(want.size()), 1);
    EXPECT_EQ(d.end, GifLzwEnd::EndCode);
    EXPECT_EQ(d.indexes, want);
}

// ---- Writing --------------------------------------------------------------------------------------

// A picture written and read back is the same; the file is GIF 87a with the one layout we write.
TEST_F(Gif, RoundTrip) {
    std::vector<Rgb> in;
    for (int i = 0; i < 300 * 7; ++i) in.push_back(colour((i * 13 + i / 300) % 200));
    display.chooseColors = 2;
    const std::string path = dir + "/round.gif";
    ASSERT_EQ(write_gif(picture(300, 7, in), path.c_str()), 0);
    const Bytes f = read_file(path);
    ASSERT_GT(f.size(), 800u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 6), "GIF87a");
    EXPECT_EQ(Bytes(f.begin() + 6, f.begin() + 13), (Bytes{0x2C, 0x01, 7, 0, 0xF7, 0, 0}));
    EXPECT_EQ(Bytes(f.begin() + 781, f.begin() + 792), (Bytes{0x2C, 0, 0, 0, 0, 0x2C, 0x01, 7, 0, 0, 8}));
    EXPECT_EQ(f.back(), ';');
    EXPECT_EQ(f[f.size() - 2], 0);
    for (const int n : sub_blocks(f)) EXPECT_LE(n, 255);
    Image* back = read(f);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->formatName, "GIF");
    EXPECT_EQ(back->fileBits, 8);
    EXPECT_EQ(pixels(back), in);
    EXPECT_TRUE(notes().empty());
}

// One black pixel is index 0 of the default palette: 04 00 01 04 04, then the end of the data and
// the trailer. A grey palette still writes 256 entries; the log lists each.
TEST_F(Gif, SmallestFileAndPaletteChoice) {
    display.chooseColors = 0;
    const std::string path = dir + "/one.gif";
    ASSERT_EQ(write_gif(picture(1, 1, std::vector<Rgb>{{0, 0, 0}}), path.c_str()), 0);
    const Bytes f = read_file(path);
    ASSERT_EQ(f.size(), 792u + 7);
    EXPECT_EQ(Bytes(f.begin() + 791, f.end()), (Bytes{8, 4, 0x00, 0x01, 0x04, 0x04, 0, ';'}));

    display.chooseColors = 1;
    log_since();
    ASSERT_EQ(write_gif(picture(2, 1, std::vector<Rgb>{{10, 10, 10}, {200, 200, 200}}), path.c_str()), 0);
    const Bytes g = read_file(path);
    EXPECT_EQ(g[10], 0xF7);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(Bytes(g.begin() + 13 + 3 * i, g.begin() + 16 + 3 * i), Bytes(3, uint8_t(i)));
    const std::string logged = log_since();
    size_t lines = 0;
    for (size_t at = 0; (at = logged.find(" Saved at ", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 256u);
    EXPECT_NE(logged.find(" Saved at 255 RR= 255 GG= 255 BB= 255\n"), std::string::npos);
}

TEST_F(Gif, WriterRefusals) {
    Image* im = picture(2, 2, std::vector<Rgb>(4, Rgb{1, 2, 3}));
    EXPECT_EQ(write_gif(im, (dir + "/no/such/folder.gif").c_str()), 1);
    EXPECT_EQ(notes(), std::vector<std::string>{"Unable to open output file."});
    EXPECT_EQ(im->pixels, nullptr);  // left unlocked

    notes().clear();
    Image* wide = keep(alloc_image(65536, 1, "wide"));
    ASSERT_NE(wide, nullptr);
    unlock_image(wide);
    EXPECT_EQ(write_gif(wide, (dir + "/wide.gif").c_str()), 1);
    EXPECT_EQ(notes(), std::vector<std::string>{"GIF files cannot hold pictures wider or taller than 65535 pixels."});

    if (access("/dev/full", W_OK) == 0) {
        // Small enough to sit in the buffers until the end, and large enough to fill them early.
        for (const int32_t side : {2, 200}) {
            notes().clear();
            EXPECT_EQ(write_gif(picture(side, side, std::vector<Rgb>(size_t(side * side), Rgb{1, 2, 3})), "/dev/full"), 1);
            EXPECT_EQ(notes(), std::vector<std::string>{load_message_text(26)});
        }
    }
}

// ---- Reading --------------------------------------------------------------------------------------

// Interlaced rows come in passes from rows 0, 4, 2 and 1 with steps 8, 8, 4 and 2; a short image
// has empty passes, which are passed over.
TEST_F(Gif, InterlacedHeightsOneToTen) {
    for (uint16_t h = 1; h <= 10; ++h) {
        SCOPED_TRACE(h);
        // Data row n holds the index n; the picture's rows then show the order.
        std::vector<int> order;
        for (int start : {0, 4, 2, 1})
            for (int y = start; y < h; y += (start == 0 || start == 4) ? 8 : start == 2 ? 4 : 2) order.push_back(y);
        Bytes data;
        for (int n = 0; n < h; ++n) data.insert(data.end(), {uint8_t(n), uint8_t(n)});
        Image* im = read(simple_gif(2, h, data, true));
        ASSERT_NE(im, nullptr);
        std::vector<Rgb> want(size_t(2 * h));
        for (int n = 0; n < h; ++n) want[size_t(2 * order[size_t(n)])] = want[size_t(2 * order[size_t(n)] + 1)] = colour(n);
        EXPECT_EQ(pixels(im), want);
        if (h == 10) EXPECT_EQ(order, (std::vector<int>{0, 8, 4, 2, 6, 1, 3, 5, 7, 9}));
    }
    EXPECT_TRUE(notes().empty());
}

// Images go where their descriptors put them, clipped to the screen, over those before them, each
// with its own local table or the global one; pixels no image reaches stay as made.
TEST_F(Gif, ImagesArePlacedByTheirDescriptors) {
    const Bytes four = {1, 2, 3, 4};
    const Bytes two = {7, 8};
    struct Case {
        const char* what;
        GifParts parts;
        std::vector<Rgb> want;  // 3 x 2 screen
    };
    const Rgb made{0, 0, 0};
    const std::vector<Case> cases = {
        {"smaller, at an offset", {.width = 3, .height = 2, .images = {{.left = 1, .top = 1, .width = 2, .height = 1, .data = encode(two)}}},
         {made, made, made, made, colour(7), colour(8)}},
        {"wider and taller than the screen", {.width = 3, .height = 2, .images = {{.left = 2, .top = 0, .width = 2, .height = 2, .data = encode(four)}}},
         {made, made, colour(1), made, made, colour(3)}},
        {"wholly outside", {.width = 3, .height = 2, .images = {{.left = 5, .top = 9, .width = 2, .height = 2, .data = encode(four)}}},
         {made, made, made, made, made, made}},
        {"width 0", {.width = 3, .height = 2, .images = {{.width = 0, .height = 2, .data = encode(four)}}},
         {made, made, made, made, made, made}},
        {"more data than pixels", {.width = 3, .height = 2, .images = {{.width = 1, .height = 1, .data = encode(four)}}},
         {colour(1), made, made, made, made, made}},
        {"second over first, local then global", {.width = 3, .height = 2, .images = {
             {.width = 3, .height = 2, .localBits = 8, .data = encode({0, 1, 2, 3, 4, 5})},
             {.left = 1, .top = 0, .width = 1, .height = 2, .data = encode(two)}}},
         {colour(100), colour(7), colour(102), colour(103), colour(8), colour(105)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* im = read(make_gif(c.parts));
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->width, 3);
        EXPECT_EQ(im->height, 2);
        EXPECT_EQ(pixels(im), c.want);
    }
    EXPECT_TRUE(notes().empty());
}

// Tables: a two-entry table for one bit per pixel; indexes past a table are black.
TEST_F(Gif, ColourTables) {
    Image* im = read(make_gif({.width = 3, .height = 1, .globalBits = 1, .images = {{.width = 3, .height = 1, .data = encode({1, 0, 9})}}}));
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->fileBits, 1);
    EXPECT_EQ(pixels(im), (std::vector<Rgb>{colour(1), colour(0), {0, 0, 0}}));
    Image* none = read(make_gif({.width = 1, .height = 1, .globalBits = 0, .images = {{.width = 1, .height = 1, .data = encode({5})}}}));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->fileBits, 1);
    EXPECT_EQ(pixels(none), (std::vector<Rgb>{{0, 0, 0}}));
}

// Extensions are skipped whatever their label; files that end without a trailer, inside an
// extension or inside the data give the picture as far as it was decoded.
TEST_F(Gif, BlocksAndEarlyEnds) {
    const Bytes extensions = {'!', 0xF9, 4, 1, 2, 3, 4, 0, '!', 0x01, 2, 'h', 'i', 3, 'a', 'b', 'c', 0};
    const ImageParts whole{.width = 2, .height = 1, .data = encode({3, 4})};
    const std::vector<Rgb> want = {colour(3), colour(4)};
    struct Case {
        const char* what;
        Bytes file;
        std::vector<Rgb> want;
        std::vector<std::string> told;
    };
    const Rgb made{0, 0, 0};
    const Bytes plain = make_gif({.width = 2, .height = 1, .images = {whole}});
    Bytes cutInside = plain;
    cutInside.resize(plain.size() - 5);  // the data's last bytes, its terminator and the trailer
    CodeWriter noEnd(8);
    noEnd.code(256).code(3);
    const std::vector<Case> cases = {
        {"extensions first", make_gif({.width = 2, .height = 1, .images = {whole}, .before = extensions}), want, {}},
        {"no trailer", make_gif({.width = 2, .height = 1, .images = {whole}, .trailer = false}), want, {}},
        {"ends inside an extension", [&] {
             Bytes b = make_gif({.width = 2, .height = 1, .images = {whole}, .trailer = false});
             b.insert(b.end(), {'!', 0xFE, 9, 'x'});
             return b;
         }(),
         want, {}},
        {"data without an end code", make_gif({.width = 2, .height = 1, .images = {{.width = 2, .height = 1, .data = as_data(8, noEnd.bytes())}}}),
         {colour(3), made}, {"Premature end of data in GIF, Part 3"}},
        {"ends inside a sub-block", cutInside, {made, made}, {"Premature EOF in GIF, Part 3"}},
        {"ends at a sub-block length", [&] {
             Bytes b = make_gif({.width = 2, .height = 1, .images = {{.width = 2, .height = 1,
                                                                       .data = as_data(8, noEnd.bytes(), false)}}, .trailer = false});
             return b;
         }(),
         {colour(3), made}, {"Premature end of data in GIF, Part 3"}},
        {"a code past the table", make_gif({.width = 2, .height = 1, .images = {{.width = 2, .height = 1,
                                                                                  .data = as_data(8, CodeWriter(8).code(256).code(3).code(300).bytes())}}}),
         {colour(3), made}, {"Invalid GIF image data"}},
        {"code size 12, then a good image", make_gif({.width = 2, .height = 1, .images = {
                                                 {.width = 2, .height = 1, .data = as_data(12, {0, 0, 0, 0})}, whole}}),
         want, {"Invalid GIF image data"}},
        {"each note once a file", make_gif({.width = 2, .height = 1, .images = {
                                        {.width = 2, .height = 1, .data = as_data(0, {0})},
                                        {.width = 2, .height = 1, .data = as_data(8, noEnd.bytes())},
                                        {.width = 2, .height = 1, .data = as_data(9, {0})},
                                        {.width = 2, .height = 1, .data = as_data(8, noEnd.bytes())}}}),
         {colour(3), made}, {"Invalid GIF image data", "Premature end of data in GIF, Part 3"}},
        {"an unknown block ends the blocks", [&] {
             Bytes b = make_gif({.width = 2, .height = 1, .images = {whole}, .trailer = false});
             b.push_back('?');
             const Bytes more = make_gif({.width = 2, .height = 1, .images = {{.width = 2, .height = 1, .data = encode({9, 9})}}});
             b.insert(b.end(), more.begin() + 13 + 768, more.end());
             return b;
         }(),
         want, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes().clear();
        Image* im = read(c.file);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(pixels(im), c.want);
        EXPECT_EQ(notes(), c.told);
    }
}

// A broken screen gives its note, no image and no block left behind; the loader keeps the image
// it was to replace.
TEST_F(Gif, BrokenScreensAreRefused) {
    const Bytes good = simple_gif(2, 1, {1, 2});
    auto with = [&](size_t at, uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    struct Case {
        const char* what;
        Bytes file;
        const char* note;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "Not GIF file"},
        {"not G", with(0, 'g'), "Not GIF file"},
        {"reserved byte 49", with(12, 49), "Invalid GIF format"},
        {"width 0", with(6, 0), "Invalid GIF format"},
        {"height 0", with(8, 0), "Invalid GIF format"},
        {"12 bytes", Bytes(good.begin(), good.begin() + 12), "Invalid GIF format"},
    };
    const int64_t blocks = live_blocks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes().clear();
        EXPECT_EQ(read(c.file), nullptr);
        EXPECT_EQ(notes(), std::vector<std::string>{c.note});
        EXPECT_EQ(live_blocks(), blocks);
    }

    const std::string path = dir + "/good.gif", bad = dir + "/bad.gif";
    write_file(path, good);
    write_file(bad, with(12, 49));
    notes().clear();
    Image* loaded = keep(load_image_file(nullptr, path.c_str()));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->formatName, "GIF");
    EXPECT_EQ(load_image_file(loaded, bad.c_str()), loaded);
    EXPECT_EQ(notes(), std::vector<std::string>{"Invalid GIF format"});
    EXPECT_EQ(pixels(loaded), (std::vector<Rgb>{colour(1), colour(2)}));
}

// ---- Other programs' files ------------------------------------------------------------------------

// Files ImageMagick, netpbm and giflib's gifbuild made load with the pixels they were made from.
TEST_F(Gif, ReadsPeerFixtures) {
    struct Case {
        const char* file;
        const char* source;
    };
    for (const Case& c : {Case{"im_six.gif", "six.ppm"}, Case{"nb_six.gif", "six.ppm"},
                          Case{"im_tall_interlaced.gif", "tall.ppm"}, Case{"nb_tall_interlaced.gif", "tall.ppm"},
                          Case{"im_noise.gif", "im_noise.ppm"}, Case{"nb_noise.gif", "noise.ppm"},
                          Case{"gb_two.gif", "two.ppm"}}) {
        SCOPED_TRACE(c.file);
        const Netpbm want = parse_netpbm(read_file(fixture(c.source)));
        ASSERT_GT(want.width, 0);
        Image* im = read(read_file(fixture(c.file)));
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->width, want.width);
        EXPECT_EQ(im->height, want.height);
        EXPECT_EQ(pixels(im), want.rgb());
    }
    EXPECT_TRUE(notes().empty());
}

// What we write, ImageMagick and netpbm read as the same pixels, and giflib calls it 87a.
TEST_F(Gif, PeersReadWhatWeWrite) {
    if (!have_tool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
    std::mt19937 random(3);
    std::vector<Rgb> in;
    for (int i = 0; i < 131 * 67; ++i) in.push_back(colour(int(random() % 180)));
    display.chooseColors = 2;
    const std::string path = dir + "/ours.gif";
    ASSERT_EQ(write_gif(picture(131, 67, in), path.c_str()), 0);
    const Netpbm theirs = imagemagick_reads(path);
    EXPECT_EQ(theirs.width, 131);
    EXPECT_EQ(theirs.height, 67);
    EXPECT_EQ(theirs.rgb(), in);
    if (have_tool("giftopnm")) {
        const std::string ppm = dir + "/netpbm.ppm";
        ASSERT_EQ(std::system(("giftopnm '" + path + "' > '" + ppm + "' 2>/dev/null").c_str()), 0);
        EXPECT_EQ(parse_netpbm(read_file(ppm)).rgb(), in);
    }
    if (have_tool("giftext")) {
        const std::string text = dir + "/giftext.txt";
        ASSERT_EQ(std::system(("giftext '" + path + "' > '" + text + "' 2>&1").c_str()), 0);
        const Bytes t = read_file(text);
        const std::string s(t.begin(), t.end());
        EXPECT_NE(s.find("Width = 131, Height = 67"), std::string::npos) << s;
        EXPECT_NE(s.find("GIF file terminated normally"), std::string::npos) << s;
    }
    const Bytes f = read_file(path);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 6), "GIF87a");
}

// A faster encoder must keep every byte: files of a noisy picture large enough for many table
// resets, with the default palette and with colours chosen from the picture.
TEST_F(Gif, NoisyPictureWritesTheSameBytes) {
    const int32_t w = 643, h = 311;
    std::vector<Rgb> in;
    uint32_t s = 9;
    for (int i = 0; i < w * h; ++i) {
        s = s * 214013 + 2531011;
        const int x = i % w, y = i / w;
        in.push_back({uint8_t(x / 3 + ((s >> 16) & 15)), uint8_t(y / 2 + ((s >> 20) & 7)), uint8_t((x + y) / 4)});
    }
    Image* source = picture(w, h, in);
    for (const auto& [choose, want] : {std::pair<int16_t, uint64_t>{0, 10846391529803486019ull}, {2, 14691352745891721154ull}}) {
        SCOPED_TRACE(choose);
        display.chooseColors = choose;
        const std::string path = dir + "/noisy.gif";
        ASSERT_EQ(write_gif(source, path.c_str()), 0);
        uint64_t hash = 14695981039346656037ull;
        for (const uint8_t b : read_file(path)) hash = (hash ^ b) * 1099511628211ull;
        EXPECT_EQ(hash, want);
    }
}

// The row coder the writer uses must give the byte coder's bytes exactly, whatever the rows'
// split, the code size and the chunks; a failing sink stops it with its error.
TEST_F(Gif, RowCoderGivesTheByteCodersBytes) {
    struct Case {
        int32_t width, height, codeSize, range;
    };
    std::mt19937 random(11);
    for (const Case c : {Case{1, 1, 8, 256}, Case{7, 3, 2, 4}, Case{640, 480, 8, 256}, Case{643, 311, 8, 16},
                         Case{1000, 300, 4, 16}, Case{4096, 70, 8, 2}, Case{3, 20000, 8, 256}, Case{5, 2, 1, 2}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " code size " + std::to_string(c.codeSize));
        Bytes in(size_t(c.width) * size_t(c.height));
        // Runs of a value now and then, so strings grow long as well as short.
        for (size_t i = 0; i < in.size(); ++i) in[i] = random() % 4 == 0 && i > 0 ? in[i - 1] : uint8_t(random() % unsigned(c.range));
        struct Io {
            Bytes out;
            int32_t rows = 0, chunks = 0, failAt = -1;
        } io;
        const auto sink = [](void* p, const uint8_t* b, size_t n) {
            auto& s = *static_cast<Io*>(p);
            if (s.chunks++ == s.failAt) return int32_t(-9);
            s.out.insert(s.out.end(), b, b + n);
            return int32_t(0);
        };
        const auto row = [](void* p, int32_t y) { EXPECT_EQ(static_cast<Io*>(p)->rows++, y); };
        ASSERT_EQ(gif_lzw_encode_rows(c.codeSize, in.data(), c.width, c.height, sink, row, &io), 0);
        EXPECT_EQ(io.out, encode(in, c.codeSize));
        EXPECT_EQ(io.rows, c.height);
        const int32_t chunks = io.chunks;
        io = Io{.failAt = chunks - 1};
        EXPECT_EQ(gif_lzw_encode_rows(c.codeSize, in.data(), c.width, c.height, sink, row, &io), -9);
        EXPECT_EQ(io.chunks, chunks);
    }
    EXPECT_EQ(gif_lzw_encode_rows(10, nullptr, 0, 0, nullptr, nullptr, nullptr), -3);
}

}  // namespace
