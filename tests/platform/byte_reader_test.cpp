// The bounded reader every reader of outside bytes goes through.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/byte_reader.h"

using namespace plat;

namespace {

const std::vector<uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xFF, 0xFE};

TEST(ByteReader, IntegersReadInEitherByteOrder) {
    // Guards against swapped byte orders and signed reads that do not sign-extend.
    struct Case {
        const char* what;
        std::function<uint64_t(ByteReader&)> read;
        size_t at;
        uint64_t expect;
        size_t width;
    };
    const Case cases[] = {
        {"u8", [](ByteReader& r) { return r.u8(); }, 8, 0xFF, 1},
        {"u16le", [](ByteReader& r) { return r.u16le(); }, 0, 0x0201, 2},
        {"u16be", [](ByteReader& r) { return r.u16be(); }, 0, 0x0102, 2},
        {"u32le", [](ByteReader& r) { return r.u32le(); }, 0, 0x04030201, 4},
        {"u32be", [](ByteReader& r) { return r.u32be(); }, 0, 0x01020304, 4},
        {"u64le", [](ByteReader& r) { return r.u64le(); }, 0, 0x0807060504030201, 8},
        {"u64be", [](ByteReader& r) { return r.u64be(); }, 0, 0x0102030405060708, 8},
        {"i16le", [](ByteReader& r) { return uint64_t(int64_t(r.i16le())); }, 8, uint64_t(int64_t(-257)), 2},
        {"i16be", [](ByteReader& r) { return uint64_t(int64_t(r.i16be())); }, 8, uint64_t(int64_t(-2)), 2},
        {"i32le", [](ByteReader& r) { return uint64_t(int64_t(r.i32le())); }, 6, uint64_t(int64_t(int32_t(0xFEFF0807))), 4},
        {"i32be", [](ByteReader& r) { return uint64_t(int64_t(r.i32be())); }, 6, uint64_t(int64_t(int32_t(0x0708FFFE))), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteReader r(kBytes);
        ASSERT_TRUE(r.seek(c.at));
        EXPECT_EQ(c.read(r), c.expect);
        EXPECT_EQ(r.pos(), c.at + c.width);
        EXPECT_FALSE(r.overrun());
    }
}

TEST(ByteReader, ReadsEndExactlyAtTheEndAndAnswerZeroPastIt) {
    // Guards against an off-by-one at the end and against a partial value assembled from the
    // last bytes of a read that does not fit.
    struct Case {
        const char* what;
        std::function<uint64_t(ByteReader&)> read;
        size_t width;
    };
    const Case cases[] = {
        {"u8", [](ByteReader& r) { return r.u8(); }, 1},
        {"u16le", [](ByteReader& r) { return r.u16le(); }, 2},
        {"u32be", [](ByteReader& r) { return r.u32be(); }, 4},
        {"u64le", [](ByteReader& r) { return r.u64le(); }, 8},
    };
    const std::vector<uint8_t> ones(8, 0xFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteReader exact{std::span(ones).first(c.width)};
        EXPECT_EQ(c.read(exact), ~uint64_t(0) >> (64 - 8 * c.width));
        EXPECT_EQ(exact.remaining(), 0u);
        EXPECT_FALSE(exact.overrun());
        EXPECT_EQ(c.read(exact), 0u);  // one past
        EXPECT_TRUE(exact.overrun());

        ByteReader short_by_one{std::span(ones).first(c.width - 1)};
        EXPECT_EQ(c.read(short_by_one), 0u);
        EXPECT_TRUE(short_by_one.overrun());
        EXPECT_EQ(short_by_one.remaining(), 0u);  // what was left is not handed out piecemeal
    }
}

TEST(ByteReader, TheOverrunFlagStaysSetWhileReadsInsideStillWork) {
    ByteReader r(kBytes);
    EXPECT_TRUE(r.skip(kBytes.size()));
    EXPECT_FALSE(r.overrun());
    EXPECT_EQ(r.u8(), 0u);
    EXPECT_TRUE(r.overrun());
    ASSERT_TRUE(r.seek(1));
    EXPECT_EQ(r.u8(), 0x02);
    EXPECT_TRUE(r.overrun());
}

TEST(ByteReader, SeekAndSkipPastTheEndStopAtTheEnd) {
    // Guards against a position past the end, and a skip whose sum wraps round to a small one.
    struct Case {
        const char* what;
        std::function<bool(ByteReader&)> move;
        bool ok;
        size_t pos;
    };
    const Case cases[] = {
        {"seek to the end", [](ByteReader& r) { return r.seek(10); }, true, 10},
        {"seek one past", [](ByteReader& r) { return r.seek(11); }, false, 10},
        {"skip to the end", [](ByteReader& r) { return r.skip(7); }, true, 10},
        {"skip one past", [](ByteReader& r) { return r.skip(8); }, false, 10},
        {"skip that wraps", [](ByteReader& r) { return r.skip(SIZE_MAX - 1); }, false, 10},
        {"seek far", [](ByteReader& r) { return r.seek(SIZE_MAX); }, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteReader r(kBytes);
        r.skip(3);
        EXPECT_EQ(c.move(r), c.ok);
        EXPECT_EQ(r.pos(), c.pos);
        EXPECT_EQ(r.overrun(), !c.ok);
    }
}

TEST(ByteReader, BytesViewedOrCopiedOnlyWhenAllAreThere) {
    ByteReader r(kBytes);
    r.skip(2);
    const std::span<const uint8_t> v = r.view(3);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], 0x03);
    EXPECT_EQ(v.data(), kBytes.data() + 2);  // in place
    uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_TRUE(r.copy_to(out));
    EXPECT_EQ(out[0], 0x06);
    EXPECT_EQ(out[3], 0xFF);
    EXPECT_EQ(r.rest().size(), 1u);
    EXPECT_FALSE(r.overrun());

    ByteReader s(kBytes);
    s.skip(8);
    EXPECT_TRUE(s.view(3).empty());
    EXPECT_TRUE(s.overrun());
    ByteReader t(kBytes);
    t.skip(8);
    std::fill(std::begin(out), std::end(out), uint8_t(9));
    EXPECT_FALSE(t.copy_to(out));
    EXPECT_EQ(out[0], 0u);  // never the bytes that happened to be there
    EXPECT_EQ(out[3], 0u);
    EXPECT_TRUE(t.overrun());

    // Null data reads as nothing, whatever size comes with it.
    ByteReader none(nullptr, 100);
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.u8(), 0u);
    EXPECT_TRUE(none.overrun());
}

TEST(ByteReader, ChunksAreReadersOfTheirOwnBytes) {
    ByteReader r(kBytes);
    r.skip(1);
    ByteReader chunk = r.sub(4);
    EXPECT_EQ(r.pos(), 5u);
    EXPECT_EQ(chunk.size(), 4u);
    EXPECT_EQ(chunk.u32be(), 0x02030405u);
    // The chunk's end is its own: the parent's next byte is out of its reach.
    EXPECT_EQ(chunk.u8(), 0u);
    EXPECT_TRUE(chunk.overrun());
    EXPECT_FALSE(r.overrun());
    EXPECT_EQ(r.u8(), 0x06);

    // A chunk running past its parent holds what there is; both know it was cut.
    ByteReader cut = r.sub(100);
    EXPECT_EQ(cut.size(), 4u);
    EXPECT_TRUE(cut.overrun());
    EXPECT_EQ(cut.u16be(), 0x0708u);  // what is there still reads
    EXPECT_TRUE(r.overrun());
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteReader, RangesAreClippedAndLeaveTheirParentAlone) {
    // Guards against offset + n wrapping round, and a range starting past the end.
    struct Case {
        const char* what;
        size_t offset, n;
        size_t size;
        bool overrun;
    };
    const Case cases[] = {
        {"inside", 2, 3, 3, false},
        {"to the end", 7, 3, 3, false},
        {"one past", 7, 4, 3, true},
        {"empty at the end", 10, 0, 0, false},
        {"starting past the end", 11, 0, 0, true},
        {"huge length", 2, SIZE_MAX, 8, true},
        {"huge offset", SIZE_MAX, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteReader r(kBytes);
        r.skip(4);
        const ByteReader part = r.range(c.offset, c.n);
        EXPECT_EQ(part.size(), c.size);
        EXPECT_EQ(part.overrun(), c.overrun);
        EXPECT_EQ(r.pos(), 4u);
        EXPECT_FALSE(r.overrun());
    }
    ByteReader r(kBytes);
    EXPECT_EQ(r.range(7, 2).u16le(), 0xFF08u);
}

}  // namespace
