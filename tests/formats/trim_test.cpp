// The TRIM codec: streams worked out by hand, the block forms and their choice by cost, the
// tiles' order, the decoder's refusal of blocks the format does not have, and lossless round
// trips over varied pictures.
#include <gtest/gtest.h>

#include "formats/iff.h"
#include "formats/trim.h"
#include "iff_test_util.h"

namespace {

using namespace ifftest;

// Bits written as text ("110 01"), completed with 0 bits to whole bytes.
Bytes bits(const std::vector<std::string>& pieces) {
    std::string all;
    for (const std::string& p : pieces)
        for (char c : p)
            if (c == '0' || c == '1') all += c;
    while (all.size() % 8) all += '0';
    Bytes out;
    for (size_t i = 0; i < all.size(); i += 8) out.push_back(uint8_t(std::stoi(all.substr(i, 8), nullptr, 2)));
    return out;
}
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
std::vector<std::string> repeat(const std::string& piece, size_t n) { return std::vector<std::string>(n, piece); }
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<Rgb> grey(std::initializer_list<uint8_t> values) {
    std::vector<Rgb> out;
    for (uint8_t v : values) out.push_back({v, v, v});
    return out;
}

class Trim : public IffTest {
protected:
    // The data of the RGBT or MONO chunk that write_iff makes of the picture.
    Bytes encoded(Image* image, std::string* id = nullptr) {
        const std::string path = dir + "/t.trm";
        EXPECT_EQ(write_iff(image, path.c_str(), 1), 0);
        const Bytes f = read_file(path);
        if (f.size() < 48) return {};
        if (id) *id = std::string(f.begin() + 40, f.begin() + 44);
        return Bytes(f.begin() + 48, f.begin() + 48 + long(be32_at(f, 44)));
    }
    // The picture decoded from chunk data into a fresh w x h image.
    std::vector<Rgb> decoded(int32_t w, int32_t h, const Bytes& data, bool mono, TrimFault want = TrimFault::none) {
        Image* im = keep(alloc_image(w, h, "dec"));
        lock_image(im);
        EXPECT_EQ(trim_decode(im, data, mono ? 1 : 0), want);
        EXPECT_EQ(im->formatName, "IFF/TRIM");
        unlock_image(im);
        return pixels(im);
    }
    // The offsets at which the blocks of a channel stream begin: the code block, then the tiles.
    static std::vector<size_t> block_starts(const Bytes& data, const std::vector<int32_t>& counts) {
        plat::ByteReader in(data);
        std::vector<size_t> starts;
        std::array<uint8_t, 256> values{};
        for (int32_t n : counts) {
            starts.push_back(in.pos());
            EXPECT_EQ(trim_decode_block(in, values.data(), n), TrimFault::none);
        }
        starts.push_back(in.pos());
        return starts;
    }
};

// Two grey 2 x 2 pictures coded by hand. Each pixel's prediction, error and code; the codes
// sorted by count (ties by code); the code block as folded differences; the tile as ranks.
//
// 10 10 / 12 10: codes 20 (10 - 0), 0 (W), 4 (N, e = 2), 3 (W = 12 as |2| < |0| fails,
// e = -2). Order 0, 3, 4, 20, 1, 2, 5 ... 19, 21 ...: the code block is 0, 6, 2, 32, 37, 2, 6,
// fourteen 2s, 4, 234 2s, cheapest as tiers (2, 3, 8): 543 bits, 68 bytes. The tile's ranks
// 3, 0, 2, 1 cost 2 bytes first as tiers (1, 1, 2, 8).
//
// 10 20 / 10 20: codes 20, 20 (W = 10, e = 10), 0 (N), 0 (N = 20: |10 - 10| < |20 - 10|). Order
// 0, 20, 1 ... 19, 21 ...: the code block 0, 40, 37, eighteen 2s, 4, 234 2s is cheapest first as
// tiers (2, 8): 536 bits. The ranks 1, 1, 0, 0 take 6 bits as (1, 1, 8); (2, 8) costs as much
// bitwise and only a smaller bit cost replaces a choice, so the header of 2 bytes stays. The
// stream has 71 bytes and its pad byte.
TEST_F(Trim, StreamsWorkedOutByHand) {
    struct Case {
        std::vector<Rgb> in;
        Bytes stream;
    };
    const Case cases[] = {
        {grey({10, 10, 12, 10}),
         cat({{0x23, 0x80},
              bits(join({{"00", "11 011", "10", "11 111 00010110", "11 111 00011011", "10", "11 011"}, repeat("10", 14),
                         {"11 001"}, repeat("10", 234)})),
              {0x11, 0x28}, bits({"11 01", "0", "11 00", "10"})})},
        {grey({10, 20, 10, 20}),
         cat({{0x28},
              bits(join({{"00", "11 00100101", "11 00100010"}, repeat("10", 18), {"11 00000001"}, repeat("10", 234)})),
              {0x11, 0x80}, bits({"10", "10", "0", "0"}), {0}})},
    };
    for (const Case& c : cases) {
        std::string id;
        EXPECT_EQ(encoded(picture(2, 2, c.in), &id), c.stream);
        EXPECT_EQ(id, "MONO");
        EXPECT_EQ(decoded(2, 2, c.stream, true), c.in);
    }
    EXPECT_EQ(cases[0].stream.size(), 74u);
    EXPECT_EQ(cases[1].stream.size(), 72u);
}

// Codes of equal count may be ranked in any order: a stream that ranks code 3 before code 0
// (both counted once in the first hand-worked picture) decodes to the same pixels.
TEST_F(Trim, AnotherOrderOfEqualCountsDecodesTheSame) {
    std::array<uint8_t, 256> codeBlock{};
    std::vector<int> order = {3, 0, 4, 20};
    for (int c = 0; c < 256; ++c)
        if (c != 0 && c != 3 && c != 4 && c != 20) order.push_back(c);
    for (int k = 0; k < 256; ++k) {
        const int e = int8_t(uint8_t(order[size_t(k)] - (k ? order[size_t(k) - 1] : 0)));
        codeBlock[size_t(k)] = uint8_t(e >= 0 ? 2 * e : -2 * e - 1);
    }
    const std::array<uint8_t, 4> ranks = {3, 1, 2, 0};  // codes 20, 0, 4, 3
    Bytes stream(kTrimBlockMax * 2);
    const int32_t n = trim_encode_block(codeBlock.data(), 256, stream.data());
    stream.resize(size_t(n + trim_encode_block(ranks.data(), 4, stream.data() + n)));
    EXPECT_EQ(decoded(2, 2, stream, true), grey({10, 10, 12, 10}));
}

// ---- Blocks ---------------------------------------------------------------------------------------

TEST_F(Trim, BlockFormsAndTheirLengths) {
    struct Case {
        const char* what;
        std::vector<uint8_t> values;
        Bytes block;  // empty: only the length is checked
        size_t length;
    };
    std::vector<uint8_t> sevens(16);
    for (size_t i = 0; i < 15; ++i) sevens[i] = uint8_t(i % 7);
    sevens[15] = 255;
    uint32_t s = 5;
    std::vector<uint8_t> noise(256);
    for (uint8_t& v : noise) v = uint8_t((s = s * 214013 + 2531011) >> 16);
    const std::vector<Case> cases = {
        {"fill", std::vector<uint8_t>(200, 5), {0xF0, 5}, 2},
        {"one value", {9}, {0xF0, 9}, 2},
        // 255 in tiers (3, 8): the escape 111, then 248.
        {"255 after values below 7",
         sevens,
         cat({{0x38}, bits({"000 001 010 011 100 101 110 000 001 010 011 100 101 110 000", "111 11111000"})}),
         8},
        {"noise is raw", noise, cat({{0x80}, Bytes(noise.begin(), noise.end())}), 257},
        {"two values raw rather than coded longer", {0, 200}, {0x80, 0, 200}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out(kTrimBlockMax);
        out.resize(size_t(trim_encode_block(c.values.data(), int32_t(c.values.size()), out.data())));
        if (!c.block.empty()) {
            EXPECT_EQ(out, c.block);
        }
        EXPECT_EQ(out.size(), c.length);
        plat::ByteReader in(out);
        std::vector<uint8_t> back(c.values.size());
        EXPECT_EQ(trim_decode_block(in, back.data(), int32_t(back.size())), TrimFault::none);
        EXPECT_EQ(back, c.values);
        EXPECT_EQ(in.remaining(), 0u);
    }
}

// Whatever the values, a block is never longer than its values and one byte; values below 7 take
// at most 3 bits each besides the header; every block decodes to its values and ends on its last
// byte.
TEST_F(Trim, BlocksAreBoundedAndDecodeToTheirValues) {
    uint32_t s = 77;
    auto next = [&] { return (s = s * 214013 + 2531011) >> 16; };
    for (int32_t n : {1, 2, 3, 7, 16, 64, 100, 255, 256}) {
        for (int kind = 0; kind < 6; ++kind) {
            std::vector<uint8_t> values(static_cast<size_t>(n));
            for (uint8_t& v : values) {
                const uint32_t r = next();
                v = kind == 0   ? uint8_t(r % 7)
                    : kind == 1 ? uint8_t(r)
                    : kind == 2 ? uint8_t(r % 100 < 90 ? r % 3 : r % 256)
                    : kind == 3 ? uint8_t(r % 40)
                    : kind == 4 ? uint8_t(r % 100 < 97 ? 0 : 255)
                                : uint8_t(r % 5 == 0 ? r % 30 : r % 2);
            }
            SCOPED_TRACE(std::to_string(n) + " kind " + std::to_string(kind));
            Bytes out(kTrimBlockMax);
            const int32_t length = trim_encode_block(values.data(), n, out.data());
            EXPECT_LE(length, n + 1);
            if (kind == 0) {
                // The choice weighs the bits alone, so a two-byte header may come with them.
                EXPECT_LE(length, 2 + (3 * n + 7) / 8);
            }
            out.resize(size_t(length));
            plat::ByteReader in(out);
            std::vector<uint8_t> back(static_cast<size_t>(n));
            EXPECT_EQ(trim_decode_block(in, back.data(), n), TrimFault::none);
            EXPECT_EQ(back, values);
            EXPECT_EQ(in.remaining(), 0u);
        }
    }
}

// Every tier form a header can name, coded here value by value: blocks of runs of first-tier
// values broken by escapes into each later tier decode to their values and end on their last
// byte, whatever follows them.
TEST_F(Trim, EveryTierFormDecodes) {
    auto binary = [](int32_t v, int32_t width) {
        std::string out;
        for (int32_t b = width - 1; b >= 0; --b) out += char('0' + ((v >> b) & 1));
        return out;
    };
    // A value's code: all ones in each tier it passes, then its offset in its own.
    auto code = [&](int32_t v, const std::vector<int32_t>& widths) {
        std::string out;
        int32_t base = 0;
        for (size_t k = 0; k + 1 < widths.size(); ++k) {
            const int32_t span = (1 << widths[k]) - 1;
            if (v - base < span) return out + binary(v - base, widths[k]);
            out += binary(span, widths[k]);
            base += span;
        }
        return out + binary(v - base, 8);
    };
    std::vector<std::vector<int32_t>> forms;
    for (int32_t a = 1; a <= 7; ++a) {
        forms.push_back({a, 8});
        for (int32_t b = a; b <= 7; ++b) {
            forms.push_back({a, b, 8});
            for (int32_t c = b; c <= 7; ++c) forms.push_back({a, b, c, 8});
        }
    }
    uint32_t s = 9;
    auto next = [&] { return (s = s * 214013 + 2531011) >> 16; };
    for (const std::vector<int32_t>& widths : forms) {
        Bytes header = {uint8_t(widths[0] * 16 + (widths.size() == 2 ? 8 : widths[1]))};
        if (widths.size() == 3) header.push_back(0x80);
        if (widths.size() == 4) header.push_back(uint8_t(widths[2] * 16 + 8));
        const int32_t firstTier = (1 << widths[0]) - 1;
        for (const int32_t n : {1, 5, 17, 200, 256}) {
            for (const int32_t escapes : {0, 3, 30}) {
                SCOPED_TRACE(testing::Message() << "tiers " << widths[0] << " " << widths[1] << " " << widths.size()
                                                << ", " << n << " values, " << escapes << "% escapes");
                std::vector<uint8_t> values;
                std::vector<std::string> codes;
                for (int32_t i = 0; i < n; ++i) {
                    const uint32_t r = next();
                    const int32_t v = int32_t(r % 100) < escapes ? int32_t(firstTier + r / 100 % (256 - firstTier))
                                                                  : int32_t(r / 100 % firstTier);
                    values.push_back(uint8_t(v));
                    codes.push_back(code(v, widths));
                }
                const Bytes block = cat({header, bits(codes)});
                const Bytes data = cat({block, Bytes(40, 0xFF)});
                plat::ByteReader in(data);
                std::vector<uint8_t> back(static_cast<size_t>(n));
                ASSERT_EQ(trim_decode_block(in, back.data(), n), TrimFault::none);
                EXPECT_EQ(back, values);
                EXPECT_EQ(in.pos(), block.size());
            }
        }
    }
}

// Tiers (4, 4, 8), a photograph's usual block, are read 16 nibbles at a time: escapes and codes of
// four at every place in and across those steps, blocks ending anywhere in one, with and without
// bytes after them, decode to their values and end on their last byte.
TEST_F(Trim, NibbleCodesDecodeWhereverTheyFall) {
    auto code = [](int32_t v) {
        auto nibbles = [](int32_t x, int32_t count) {
            std::string out;
            for (int32_t b = 4 * count - 1; b >= 0; --b) out += char('0' + ((x >> b) & 1));
            return out;
        };
        if (v < 15) return nibbles(v, 1);
        if (v < 30) return nibbles(15, 1) + nibbles(v - 15, 1);
        return nibbles(0xFF, 2) + nibbles(v - 30, 2);
    };
    const std::vector<std::vector<int32_t>> specials = {
        {20}, {100}, {15, 29}, {17, 255}, {255, 31}, {30, 30, 30},
    };
    for (int32_t lead = 0; lead < 34; ++lead)
        for (size_t k = 0; k < specials.size(); ++k)
            for (const int32_t tail : {0, 1, 17, 40})
                for (const bool after : {false, true}) {
                    SCOPED_TRACE(testing::Message() << lead << " values, then special " << k << ", " << tail
                                                    << " values" << (after ? ", then bytes" : ""));
                    std::vector<uint8_t> values;
                    for (int32_t i = 0; i < lead; ++i) values.push_back(uint8_t(i * 7 % 15));
                    for (const int32_t v : specials[k]) values.push_back(uint8_t(v));
                    for (int32_t i = 0; i < tail; ++i) values.push_back(uint8_t(i % 3 == 2 ? 15 + i % 15 : i % 15));
                    std::vector<std::string> codes;
                    for (const uint8_t v : values) codes.push_back(code(v));
                    const Bytes block = cat({{0x44, 0x80}, bits(codes)});
                    const Bytes data = after ? cat({block, Bytes(40, 0xFF)}) : block;
                    plat::ByteReader in(data);
                    std::vector<uint8_t> back(values.size());
                    ASSERT_EQ(trim_decode_block(in, back.data(), int32_t(back.size())), TrimFault::none);
                    EXPECT_EQ(back, values);
                    EXPECT_EQ(in.pos(), block.size());
                }
    // A code of four past 255 after a run of short codes, and a block cut short, are refused.
    std::vector<std::string> codes(40, "0001");
    codes.push_back("1111 1111 11111111");
    const Bytes past = cat({{0x44, 0x80}, bits(codes), Bytes(30, 0)});
    const Bytes cut = cat({{0x44, 0x80}, bits(std::vector<std::string>(40, "0001"))});
    std::vector<uint8_t> values(41);
    plat::ByteReader pastIn(past), cutIn(cut);
    EXPECT_EQ(trim_decode_block(pastIn, values.data(), 41), TrimFault::badValue);
    EXPECT_EQ(trim_decode_block(cutIn, values.data(), 41), TrimFault::shortData);
}

// Headers outside the format's table, values past 255 and data that ends early are refused.
TEST_F(Trim, TheDecoderChecksHeadersValuesAndLength) {
    struct Case {
        const char* what;
        Bytes data;
        int32_t count;
        TrimFault fault;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 1, TrimFault::shortData},
        {"low half 0 beside raw and fill", {0x40, 0}, 1, TrimFault::badHeader},
        {"two tiers of width 0", {0x08, 0}, 1, TrimFault::badHeader},
        {"two tiers of width 8", {0x88, 0}, 1, TrimFault::badHeader},
        {"fill with a low half", {0xF1, 0, 0}, 1, TrimFault::badHeader},
        {"P1 above P2", {0x21, 0x80, 0}, 1, TrimFault::badHeader},
        {"P3 below P2", {0x12, 0x18, 0}, 1, TrimFault::badHeader},
        {"P4 not 8", {0x12, 0x29, 0}, 1, TrimFault::badHeader},
        {"second byte missing", {0x12}, 1, TrimFault::shortData},
        {"fill value missing", {0xF0}, 4, TrimFault::shortData},
        {"raw cut", {0x80, 1, 2}, 3, TrimFault::shortData},
        {"bits cut", {0x38, 0}, 8, TrimFault::shortData},
        // Tiers (1, 8): the escape then 255 is 1 + 255.
        {"two-tier value 256", cat({{0x18}, bits({"1 11111111"})}), 1, TrimFault::badValue},
        // Tiers (7, 7, 8): 127 + 127 + 8 bits of 255.
        {"three-tier value past 255", cat({{0x77, 0x80}, bits({"1111111 1111111 00000011"})}), 1, TrimFault::badValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::ByteReader in(c.data);
        std::vector<uint8_t> values(static_cast<size_t>(c.count));
        EXPECT_EQ(trim_decode_block(in, values.data(), c.count), c.fault);
    }
    // A channel stream that stops after its code block, or a colour chunk with one channel.
    Image* im = picture(3, 3, grey({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const Bytes mono = encoded(im);
    decoded(3, 3, Bytes(mono.begin(), mono.end() - 2), true, TrimFault::shortData);
    decoded(3, 3, mono, false, TrimFault::shortData);
}

// ---- Channel streams ------------------------------------------------------------------------------

// A flat channel: one non-zero code (the first pixel's); every tile but the first is the fill
// block of rank 0, and with the value 0 the first is one too.
TEST_F(Trim, FlatPicturesAreFillBlocks) {
    for (uint8_t v : {77, 0}) {
        SCOPED_TRACE(int(v));
        const Bytes data = encoded(picture(40, 20, std::vector<Rgb>(800, Rgb{v, v, v})));
        const std::vector<size_t> at = block_starts(data, {256, 256, 256, 128, 64, 64, 32});
        for (size_t t = v ? 2 : 1; t < 7; ++t) EXPECT_EQ(Bytes(data.begin() + long(at[t]), data.begin() + long(at[t] + 2)), (Bytes{0xF0, 0})) << t;
        EXPECT_GE(data.size(), at.back());
        EXPECT_LE(data.size(), at.back() + 1);
    }
    // 1 x 1: the code block, one fill block of rank 0 per channel (the code has the largest count).
    const Bytes one = encoded(picture(1, 1, {{5, 6, 7}}));
    const std::vector<size_t> at = block_starts(one, {256, 1});
    EXPECT_EQ(one[at[1]], 0xF0);
    EXPECT_EQ(one[at[1] + 1], 0);
}

// Tiles go along each tile row from the top: a 20 x 20 picture has 16 x 16, 4 x 16, 16 x 4, 4 x 4.
// Only the right-hand tiles hold codes other than 0, so the first and third blocks are fills.
TEST_F(Trim, TilesInRowOrder) {
    std::vector<Rgb> in(400, Rgb{0, 0, 0});
    for (int y = 0; y < 20; ++y)
        for (int x = 16; x < 20; ++x) in[size_t(y) * 20 + x] = y < 16 ? Rgb{50, 50, 50} : Rgb{90, 90, 90};
    const Bytes data = encoded(picture(20, 20, in));
    const std::vector<size_t> at = block_starts(data, {256, 256, 64, 64, 16});
    EXPECT_EQ(data[at[1]], 0xF0);
    EXPECT_NE(data[at[2]], 0xF0);
    EXPECT_EQ(data[at[3]], 0xF0);
    EXPECT_NE(data[at[4]], 0xF0);
    EXPECT_EQ(decoded(20, 20, data, true), in);
}

// Every channel stream starts at an even offset: odd streams get a pad byte, and the chunk's size
// is the sum of the padded lengths.
TEST_F(Trim, ChannelStreamsArePadded) {
    for (int32_t w : {1, 2, 3, 5, 9}) {
        SCOPED_TRACE(w);
        std::vector<Rgb> in;
        for (int i = 0; i < w * 3; ++i) in.push_back({uint8_t(i * 37), uint8_t(i * 11 + 1), uint8_t(200 - i)});
        const Bytes data = encoded(picture(w, 3, in));
        EXPECT_EQ(data.size() % 2, 0u);
        size_t at = 0;
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_EQ(at % 2, 0u);
            const std::vector<size_t> starts = block_starts(Bytes(data.begin() + long(at), data.end()), {256, w * 3});
            at += starts.back() + starts.back() % 2;
        }
        EXPECT_EQ(at, data.size());
        EXPECT_EQ(decoded(w, 3, data, false), in);
    }
}

// ---- Round trips ----------------------------------------------------------------------------------

TEST_F(Trim, RoundTripsAreLossless) {
    struct Case {
        const char* what;
        int32_t w, h;
        Rgb (*pixel)(int32_t x, int32_t y, uint32_t noise);
    };
    const Case cases[] = {
        {"noise", 61, 37, [](int32_t, int32_t, uint32_t n) { return Rgb{uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16)}; }},
        {"grey noise", 33, 17, [](int32_t, int32_t, uint32_t n) { return Rgb{uint8_t(n), uint8_t(n), uint8_t(n)}; }},
        {"flat", 48, 32, [](int32_t, int32_t, uint32_t) { return Rgb{255, 0, 128}; }},
        {"gradients", 100, 70,
         [](int32_t x, int32_t y, uint32_t) { return Rgb{uint8_t(x * 2), uint8_t(y * 3), uint8_t((x + y) * 5)}; }},
        {"steps past the wrap", 50, 20, [](int32_t x, int32_t, uint32_t) { return Rgb{uint8_t(x * 100), uint8_t(255 - x * 90), 0}; }},
        {"1 x 1", 1, 1, [](int32_t, int32_t, uint32_t) { return Rgb{9, 200, 31}; }},
        {"one column", 1, 40, [](int32_t, int32_t y, uint32_t n) { return Rgb{uint8_t(y), uint8_t(n), 7}; }},
        {"one row", 45, 1, [](int32_t x, int32_t, uint32_t n) { return Rgb{uint8_t(x), 3, uint8_t(n)}; }},
        // Big enough to be put into the picture in bands on threads.
        {"shades with a little noise", 640, 420,
         [](int32_t x, int32_t y, uint32_t n) { return Rgb{uint8_t(x / 3 + n % 5), uint8_t(y / 2 + n % 3), uint8_t((x + y) / 5 + n % 7)}; }},
        {"odd sides with flat areas and noise", 17, 33,
         [](int32_t x, int32_t y, uint32_t n) {
             return x < 8 ? Rgb{40, 40, 40} : y > 20 ? Rgb{uint8_t(n), uint8_t(n * 7), uint8_t(x)} : Rgb{uint8_t(x * 9), 10, 250};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rgb> in;
        uint32_t s = 2024;
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) in.push_back(c.pixel(x, y, (s = s * 214013 + 2531011) >> 8));
        const std::string path = dir + "/r.trm";
        ASSERT_EQ(write_iff(picture(c.w, c.h, in), path.c_str(), 1), 0);
        Image* back = keep(read_iff(std::fopen(path.c_str(), "rb"), path.c_str()));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->formatName, "IFF/TRIM");
        EXPECT_EQ(pixels(back), in);
        lock_image(back);
        EXPECT_EQ(back->pixels[3], 255);  // alpha is not coded
        unlock_image(back);
        // Channels worked out on threads of their own give the pixels of one thread.
        trim_set_threads(false);
        Image* single = keep(read_iff(std::fopen(path.c_str(), "rb"), path.c_str()));
        trim_set_threads(true);
        ASSERT_NE(single, nullptr);
        EXPECT_EQ(pixels(single), in);
    }
    EXPECT_TRUE(told().empty());
}

}  // namespace
