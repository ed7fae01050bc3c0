// The RIFF chunk writer: sizes put right when a chunk is finished, pad bytes after odd sizes, and
// no size that wraps past 32 bits.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/riff_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using plat::fourcc;
using plat::RiffChunk;

std::string temp_path(const char* name) { return "/tmp/zolt_riff_" + std::to_string(getpid()) + name; }
Bytes read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
uint32_t get32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }

// A list holding an odd chunk: the chunk's head gets its true size and a pad byte follows it; the
// list's size counts its type, the chunk and the pad.
TEST(RiffWriter, FinishedChunksCarryTheirSizeAndPad) {
    const std::string path = temp_path("nested.riff");
    plat::RiffWriter w;
    ASSERT_TRUE(w.create(path.c_str()));
    RiffChunk list{fourcc("LIST"), 0, fourcc("abcd")};
    RiffChunk odd{fourcc("odd "), 0};
    ASSERT_TRUE(w.create_chunk(list));
    EXPECT_EQ(list.dataStart, 8);
    ASSERT_TRUE(w.create_chunk(odd));
    EXPECT_EQ(odd.dataStart, 20);
    ASSERT_TRUE(w.write("xyz", 3));
    ASSERT_TRUE(w.finish_chunk(odd));
    EXPECT_EQ(w.position(), 24);
    ASSERT_TRUE(w.finish_chunk(list));
    ASSERT_TRUE(w.close());
    const Bytes f = read_bytes(path);
    ASSERT_EQ(f.size(), 24u);
    EXPECT_EQ(get32(f, 4), 16u);  // "abcd", the 8-byte head, 3 bytes and the pad
    EXPECT_EQ(get32(f, 16), 3u);
    EXPECT_EQ(f[23], 0);
    std::remove(path.c_str());
}

// A chunk whose data would pass 2^32 - 1 bytes cannot be finished, so its size never wraps to a
// small number; the file is sparse, so this costs no disk.
TEST(RiffWriter, AChunkPastFourGigabytesIsRefused) {
    const std::string path = temp_path("large.riff");
    plat::RiffWriter w;
    ASSERT_TRUE(w.create(path.c_str()));
    RiffChunk big{fourcc("big "), 0};
    ASSERT_TRUE(w.create_chunk(big));
    ASSERT_TRUE(w.seek(8 + (int64_t(1) << 32)));
    ASSERT_TRUE(w.write("x", 1));
    EXPECT_FALSE(w.finish_chunk(big));
    EXPECT_EQ(big.size, 0u);
    EXPECT_TRUE(w.close());
    std::ifstream f(path, std::ios::binary);
    char head[8] = {};
    f.read(head, 8);
    EXPECT_EQ(get32(Bytes(head, head + 8), 4), 0u);
    std::remove(path.c_str());
}

}  // namespace
