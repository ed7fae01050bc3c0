// The TIFF LZW codec on hand-made code streams and on round trips: code widths one code early,
// table resets, the end code's width, and streams that are cut or damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "app/app_reset.h"
#include "core/memory.h"
#include "formats/tiff_lzw.h"
#include "platform/headless/test_api.h"

namespace hl = plat::headless;

namespace {

using Bytes = std::vector<uint8_t>;

// Codes packed most significant bit first, each in the width given.
Bytes pack(const std::vector<std::pair<int, int>>& codes) {
    Bytes out;
    uint32_t pending = 0;
    int bits = 0;
    for (auto [code, width] : codes) {
        pending = pending << width | uint32_t(code);
        bits += width;
        while (bits >= 8) out.push_back(uint8_t(pending >> (bits -= 8)));
        pending &= (1u << bits) - 1;
    }
    if (bits) out.push_back(uint8_t(pending << (8 - bits)));
    return out;
}

// The codes of a stream read the way a decoder does: the width follows the table, which a clear
// code empties and every other code after the first grows.
std::vector<std::pair<int, int>> unpack(const Bytes& b) {
    std::vector<std::pair<int, int>> codes;
    size_t bit = 0;
    int next = 258;
    bool fresh = true;
    while (true) {
        const int width = next <= 510 ? 9 : next <= 1022 ? 10 : next <= 2046 ? 11 : 12;
        if (bit + size_t(width) > b.size() * 8) break;
        int code = 0;
        for (int i = 0; i < width; ++i, ++bit) code = code << 1 | ((b[bit / 8] >> (7 - bit % 8)) & 1);
        codes.push_back({code, width});
        if (code == 257) break;
        if (code == 256) {
            next = 258, fresh = true;
            continue;
        }
        if (!fresh) ++next;
        fresh = false;
    }
    return codes;
}

Bytes encode(const Bytes& data) {
    Bytes out(2 * data.size() + 16);
    const int32_t n = tiff_lzw_encode_strip(out, data);
    EXPECT_GT(n, 0);
    out.resize(size_t(std::max(n, 0)));
    return out;
}

struct Decoded {
    Bytes bytes;
    TiffStripEnd end;
};
Decoded decode(const Bytes& stream, size_t size) {
    Bytes out(size, 0xEE);
    const TiffStripResult r = tiff_lzw_decode_strip(plat::ByteReader(stream), out, 0, 1);
    EXPECT_LE(r.produced, int64_t(size));
    // Nothing past what was produced is left as anything but zero or untouched.
    for (size_t i = size_t(r.produced); i < size; ++i) EXPECT_TRUE(out[i] == 0 || out[i] == 0xEE) << i;
    out.resize(size_t(r.produced));
    return {out, r.end};
}

Bytes noise(size_t n, uint32_t seed) {
    Bytes b(n);
    for (uint8_t& v : b) v = uint8_t((seed = seed * 214013 + 2531011) >> 16);
    return b;
}

class TiffLzw : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
    }
    void TearDown() override {
        app_state_reset();
        hl::stop();
    }
};

// Hand-made streams: literals, table strings, the string being defined (KwKwK), a repeated clear
// code; a strip that starts with the clear code decodes as one without it.
TEST_F(TiffLzw, DecodesHandMadeStreams) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> codes;
        Bytes want;
    };
    const std::vector<Case> cases = {
        {"literals", {{256, 9}, {'a', 9}, {'b', 9}, {257, 9}}, {'a', 'b'}},
        {"table string", {{256, 9}, {'a', 9}, {'b', 9}, {258, 9}, {257, 9}}, {'a', 'b', 'a', 'b'}},
        {"string being defined", {{256, 9}, {'a', 9}, {258, 9}, {259, 9}, {257, 9}}, {'a', 'a', 'a', 'a', 'a', 'a'}},
        {"no leading clear", {{'a', 9}, {'b', 9}, {258, 9}, {257, 9}}, {'a', 'b', 'a', 'b'}},
        {"clear twice", {{256, 9}, {256, 9}, {'x', 9}, {257, 9}}, {'x'}},
        {"clear mid-stream", {{256, 9}, {'a', 9}, {'b', 9}, {256, 9}, {'c', 9}, {258, 9}, {257, 9}},
         {'a', 'b', 'c', 'c', 'c'}},
        {"no end code", {{256, 9}, {'q', 9}}, {'q'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = decode(pack(c.codes), 64);
        EXPECT_EQ(d.bytes, c.want);
        EXPECT_EQ(d.end, std::string(c.what) == "no end code" ? TiffStripEnd::EndOfData : TiffStripEnd::EndCode);
    }
}

// The width grows when the decoder's table reaches 511 entries: a 10-bit code after 253 strings.
TEST_F(TiffLzw, ReadsTheWiderCodeOneEntryEarly) {
    std::vector<std::pair<int, int>> codes = {{256, 9}};
    Bytes want;
    // Each literal after the first adds an entry: 258 + 253 = 511 after 254 literals.
    for (int i = 0; i < 254; ++i) codes.push_back({i, 9}), want.push_back(uint8_t(i));
    codes.push_back({258, 10});  // the first entry, "\0\1"
    codes.push_back({257, 10});
    want.insert(want.end(), {0, 1});
    const Decoded d = decode(pack(codes), 1000);
    EXPECT_EQ(d.bytes, want);
    EXPECT_EQ(d.end, TiffStripEnd::EndCode);
}

// Streams no encoder writes stop the strip with what came before: a code past the table, a
// table string right after a clear code, a stream of clear codes, a cut stream.
TEST_F(TiffLzw, StopsOnDamagedStreams) {
    struct Case {
        const char* what;
        Bytes stream;
        Bytes want;
        TiffStripEnd end;
    };
    Bytes clears;
    for (int i = 0; i < 200; ++i) clears.insert(clears.end(), {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00});
    const std::vector<Case> cases = {
        {"code past the table", pack({{256, 9}, {'a', 9}, {'b', 9}, {300, 9}, {'c', 9}}), {'a', 'b'}, TiffStripEnd::Damaged},
        {"string after a clear", pack({{256, 9}, {'a', 9}, {256, 9}, {258, 9}}), {'a'}, TiffStripEnd::Damaged},
        {"only clear codes", clears, {}, TiffStripEnd::Damaged},
        {"cut inside a code", Bytes{0x80, 0x18}, {}, TiffStripEnd::EndOfData},
        {"empty", Bytes{}, {}, TiffStripEnd::EndOfData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = decode(c.stream, 64);
        EXPECT_EQ(d.bytes, c.want);
        EXPECT_EQ(d.end, c.end);
    }
}

// A destination smaller than the stream takes what fits, the string across its end cut there.
TEST_F(TiffLzw, StopsAtTheDestinationsEnd) {
    const Bytes data(100, 'z');
    const Decoded d = decode(encode(data), 37);
    EXPECT_EQ(d.bytes, Bytes(37, 'z'));
    EXPECT_EQ(d.end, TiffStripEnd::Full);
}

// 8000 equal bytes become a short run of growing strings and come back exactly.
TEST_F(TiffLzw, EqualBytesEncodeShort) {
    const Bytes data(8000, 0x5A);
    const Bytes stream = encode(data);
    EXPECT_LT(stream.size(), 200u);
    const auto codes = unpack(stream);
    EXPECT_EQ(codes.front(), (std::pair<int, int>{256, 9}));
    EXPECT_EQ(codes.back().first, 257);
    EXPECT_EQ(decode(stream, data.size()).bytes, data);
}

// A strip whose codes fill the table to 4094 entries has a clear code in 12 bits next, after
// which codes are 9 bits again; it decodes back exactly.
TEST_F(TiffLzw, ResetsAFullTableWithATwelveBitClear) {
    const Bytes data = noise(20000, 1);
    const Bytes stream = encode(data);
    const auto codes = unpack(stream);
    size_t clears = 0;
    for (size_t i = 1; i + 1 < codes.size(); ++i) {
        if (codes[i].first != 256) continue;
        ++clears;
        EXPECT_EQ(codes[i].second, 12);
        EXPECT_EQ(codes[i - 1].second, 12);
        EXPECT_EQ(codes[i + 1].second, 9);
    }
    EXPECT_GE(clears, 3u);
    EXPECT_EQ(decode(stream, data.size() + 10).bytes, data);
}

// Every length ends with the end code where the decoder looks for it, also when the last code
// brings the decoder's table to a new width (511, 1023 and 2047 entries).
TEST_F(TiffLzw, EndCodeIsFoundAtEveryLength) {
    const Bytes all = noise(2100, 9);
    for (size_t n = 1; n <= all.size(); ++n) {
        const Bytes data(all.begin(), all.begin() + long(n));
        const Decoded d = decode(encode(data), n + 50);
        ASSERT_EQ(d.end, TiffStripEnd::EndCode) << n;
        ASSERT_EQ(d.bytes, data) << n;
    }
}

// Mixed data of every kind round-trips; the hash table's block is given back each time.
TEST_F(TiffLzw, RoundTrips) {
    const int64_t blocks = memPlacesInUse;
    Bytes mixed = noise(30000, 3);
    for (size_t i = 0; i < mixed.size(); i += 700) std::fill(mixed.begin() + long(i), mixed.begin() + long(std::min(i + 300, mixed.size())), uint8_t(i));
    for (const Bytes& data : {Bytes{7}, Bytes{1, 2}, Bytes(3, 0), mixed, Bytes(70000, 0)}) {
        SCOPED_TRACE(data.size());
        EXPECT_EQ(decode(encode(data), data.size()).bytes, data);
    }
    EXPECT_EQ(memPlacesInUse, blocks);
}

}  // namespace
