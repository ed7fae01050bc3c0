// AVI files: the headers, the movi list and the index of a small file field by field, the index
// growing, the refusals (no frame, no DIB, a frame past the size limit), and every frame as
// ffmpeg decodes it, 24-bit and 8-bit with its palette.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_reset.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/state.h"
#include "display/render.h"
#include "display/state.h"
#include "formats/avi.h"
#include "formats/file_write.h"
#include "platform/headless/test_api.h"

namespace hl = plat::headless;

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void put32(Bytes& b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }
uint32_t get32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
std::string code(const Bytes& b, size_t at) { return std::string(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + 4)); }

Bytes read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
bool have_tool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

int32_t stride(int32_t width, int bits) { return (width * bits + 31) / 32 * 4; }

// A packed DIB: the 40-byte header, clrUsed colour entries (entry i is blue i, green 255 - i,
// red i / 2) and the bits, bottom row first; pixel (x, y) of frame k takes a value of its own.
Bytes dib(int32_t width, int32_t height, int bits, int frame, uint32_t sizeImage = 0) {
    const uint32_t colours = bits == 8 ? 256 : 0;
    const int32_t rowBytes = stride(width, bits);
    Bytes b;
    for (uint32_t v : {40u, uint32_t(width), uint32_t(height)}) put32(b, v);
    put16(b, 1);
    put16(b, uint16_t(bits));
    put32(b, 0);
    put32(b, sizeImage ? sizeImage : uint32_t(rowBytes * height));
    for (uint32_t v : {0u, 0u, colours, colours}) put32(b, v);
    for (uint32_t i = 0; i < colours; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0});
    for (int32_t row = 0; row < height; ++row)
        for (int32_t i = 0; i < rowBytes; ++i) b.push_back(i < width * bits / 8 ? uint8_t(row * 40 + i * 3 + frame * 17) : 0);
    return b;
}

// What ffmpeg should give for the DIB: red, green, blue, rows top first, no padding.
Bytes rgb_of(const Bytes& d) {
    const int32_t width = int32_t(get32(d, 4)), height = int32_t(get32(d, 8)), bits = d[14];
    const size_t bitsAt = 40 + 4 * get32(d, 32);
    Bytes out;
    for (int32_t y = 0; y < height; ++y) {
        const size_t row = bitsAt + size_t(height - 1 - y) * size_t(stride(width, bits));
        for (int32_t x = 0; x < width; ++x) {
            if (bits == 24) {
                out.insert(out.end(), {d[row + x * 3 + 2], d[row + x * 3 + 1], d[row + x * 3]});
            } else {
                const size_t entry = 40 + 4 * size_t(d[row + x]);
                out.insert(out.end(), {d[entry + 2], d[entry + 1], d[entry]});
            }
        }
    }
    return out;
}

class Avi : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
        hooks.animMillis = []() -> int32_t { return 70; };
        dir = "/tmp/zolt_avi_test_" + std::to_string(getpid());
        std::system(("mkdir -p " + dir).c_str());
    }
    void TearDown() override {
        std::system(("rm -rf " + dir).c_str());
        app_state_reset();
        hl::stop();
    }
    // Writes the frames into a new file; answers avi_close's code.
    int32_t write(const std::string& path, const std::vector<Bytes>& frames, uint32_t micros = 0) {
        AviWriter* w = nullptr;
        EXPECT_EQ(avi_create_video(&w, path.c_str(), frames.front().data(), micros), kAviOk);
        if (!w) return kAviFileFailed;
        for (const Bytes& f : frames) EXPECT_EQ(avi_write_frame(w, f.data(), nullptr, kAviKeyFrame), kAviOk);
        return avi_close(w);
    }
    // ffmpeg's frames of the file as red, green, blue bytes each.
    std::vector<Bytes> ffmpeg_frames(const std::string& path, int32_t width, int32_t height) {
        const std::string raw = dir + "/frames.rgb";
        const std::string command = "ffmpeg -v error -y -i '" + path + "' -f rawvideo -pix_fmt rgb24 '" + raw + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const Bytes all = read_bytes(raw);
        const size_t frameBytes = size_t(width) * height * 3;
        std::vector<Bytes> frames;
        for (size_t at = 0; at + frameBytes <= all.size(); at += frameBytes)
            frames.emplace_back(all.begin() + std::ptrdiff_t(at), all.begin() + std::ptrdiff_t(at + frameBytes));
        return frames;
    }
    // ffprobe's count of video frames.
    int ffprobe_frames(const std::string& path) {
        const std::string out = dir + "/count.txt";
        const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                    "stream=nb_read_frames -of csv=p=0 '" + path + "' > '" + out + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const Bytes text = read_bytes(out);
        return std::atoi(std::string(text.begin(), text.end()).c_str());
    }
    std::string dir;
};

// A 3-frame 24-bit file: every header field, the filler up to the movi list at 4096, the chunks
// in order and the index with absolute offsets.
TEST_F(Avi, ThreeFrameFileFieldByField) {
    const std::string path = dir + "/three.avi";
    const std::vector<Bytes> frames = {dib(5, 3, 24, 0), dib(5, 3, 24, 1), dib(5, 3, 24, 2)};
    ASSERT_EQ(write(path, frames), kAviOk);
    const Bytes f = read_bytes(path);
    const uint32_t image = 16 * 3;  // three rows of 15 bytes padded to 16
    ASSERT_EQ(f.size(), 4096u + 3 * (8 + image) + 8 + 3 * 16);
    EXPECT_EQ(code(f, 0), "RIFF");
    EXPECT_EQ(get32(f, 4), f.size() - 8);
    EXPECT_EQ(code(f, 8), "AVI ");
    EXPECT_EQ(code(f, 12), "LIST");
    EXPECT_EQ(get32(f, 16), 144u + 40);
    EXPECT_EQ(code(f, 20), "hdrl");
    EXPECT_EQ(code(f, 24), "avih");
    EXPECT_EQ(get32(f, 28), 56u);
    const uint32_t mainHeader[14] = {70000, 0, 0, 0x10, 3, 0, 1, 0, 5, 3, 0, 0, 0, 0};
    for (size_t i = 0; i < 14; ++i) EXPECT_EQ(get32(f, 32 + 4 * i), mainHeader[i]) << "main header field " << i;
    EXPECT_EQ(code(f, 88), "LIST");
    EXPECT_EQ(get32(f, 92), 68u + 40);
    EXPECT_EQ(code(f, 96), "strl");
    EXPECT_EQ(code(f, 100), "strh");
    EXPECT_EQ(get32(f, 104), 48u);
    EXPECT_EQ(code(f, 108), "vids");
    const uint32_t streamHeader[11] = {0, 0, 0, 0, 70000, 1000000, 0, 3, image, 0, 0};
    for (size_t i = 0; i < 11; ++i) EXPECT_EQ(get32(f, 112 + 4 * i), streamHeader[i]) << "stream header field " << i + 1;
    EXPECT_EQ(code(f, 156), "strf");
    EXPECT_EQ(get32(f, 160), 40u);
    EXPECT_TRUE(std::equal(f.begin() + 164, f.begin() + 204, frames[0].begin()));
    EXPECT_EQ(code(f, 204), "JUNK");
    EXPECT_EQ(get32(f, 208), 4096u - 184 - 40);
    EXPECT_EQ(code(f, 4084), "LIST");
    const uint32_t moviEnd = 4096 + 3 * (8 + image);
    EXPECT_EQ(get32(f, 4088), moviEnd - 4092);
    EXPECT_EQ(code(f, 4092), "movi");
    for (uint32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const uint32_t at = 4096 + k * (8 + image);
        EXPECT_EQ(code(f, at), "00db");
        EXPECT_EQ(get32(f, at + 4), image);
        EXPECT_TRUE(std::equal(f.begin() + at + 8, f.begin() + at + 8 + image, frames[k].begin() + 40));
        const size_t entry = moviEnd + 8 + 16 * k;
        EXPECT_EQ(code(f, entry), "00db");
        EXPECT_EQ(get32(f, entry + 4), kAviKeyFrame);
        EXPECT_EQ(get32(f, entry + 8), at);
        EXPECT_EQ(get32(f, entry + 12), image);
    }
    EXPECT_EQ(code(f, moviEnd), "idx1");
    EXPECT_EQ(get32(f, moviEnd + 4), 48u);

    if (!have_tool("ffmpeg") || !have_tool("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
    EXPECT_EQ(ffprobe_frames(path), 3);
    const std::vector<Bytes> decoded = ffmpeg_frames(path, 5, 3);
    ASSERT_EQ(decoded.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(decoded[k], rgb_of(frames[k])) << k;
}

// 8-bit frames carry their 256-entry colour table in the format block, which ffmpeg applies.
TEST_F(Avi, EightBitFramesWithTheirPalette) {
    const std::string path = dir + "/eight.avi";
    const std::vector<Bytes> frames = {dib(6, 2, 8, 0), dib(6, 2, 8, 1)};
    ASSERT_EQ(write(path, frames, 40000), kAviOk);
    const Bytes f = read_bytes(path);
    EXPECT_EQ(get32(f, 160), 1064u);  // strf: the header and 256 entries
    EXPECT_EQ(code(f, 164 + 1064), "JUNK");
    EXPECT_EQ(get32(f, 164 + 1064 + 4), 2848u);
    EXPECT_EQ(get32(f, 32), 40000u);
    EXPECT_EQ(get32(f, 128), 40000u);  // dwScale
    if (!have_tool("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    const std::vector<Bytes> decoded = ffmpeg_frames(path, 6, 2);
    ASSERT_EQ(decoded.size(), 2u);
    for (size_t k = 0; k < 2; ++k) EXPECT_EQ(decoded[k], rgb_of(frames[k])) << k;
}

// An odd chunk size is followed by a pad byte the index does not count; the next chunk starts on
// an even offset. A 257th chunk grows the index, and every entry is written.
TEST_F(Avi, OddChunksAreFollowedByAPadAndTheIndexGrows) {
    const std::string odd = dir + "/odd.avi";
    ASSERT_EQ(write(odd, {dib(5, 3, 24, 0, 45), dib(5, 3, 24, 1, 45)}), kAviOk);
    Bytes f = read_bytes(odd);
    EXPECT_EQ(get32(f, 4100), 45u);
    EXPECT_EQ(f[4096 + 8 + 45], 0);
    EXPECT_EQ(code(f, 4096 + 54), "00db");
    const size_t idx = 4096 + 2 * 54;
    EXPECT_EQ(code(f, idx), "idx1");
    EXPECT_EQ(get32(f, idx + 8 + 8), 4096u);
    EXPECT_EQ(get32(f, idx + 8 + 12), 45u);
    EXPECT_EQ(get32(f, idx + 8 + 16 + 8), 4096u + 54);

    const std::string many = dir + "/many.avi";
    ASSERT_EQ(write(many, std::vector<Bytes>(257, dib(1, 1, 24, 0))), kAviOk);
    f = read_bytes(many);
    const size_t end = 4096 + 257 * 12;
    EXPECT_EQ(code(f, end), "idx1");
    EXPECT_EQ(get32(f, end + 4), 257u * 16);
    EXPECT_EQ(get32(f, end + 8 + 256 * 16 + 8), 4096u + 256 * 12);
    EXPECT_EQ(get32(f, 48), 257u);  // dwTotalFrames
    EXPECT_EQ(f.size(), end + 8 + 257 * 16);
}

// A temporary file of many megabytes goes to the disk while it is written, before it is put in
// place: every frame still stands where its index entry says, byte for byte, and the file ends
// with the index.
TEST_F(Avi, AFileSyncedWhileItGrowsHoldsEveryFrameWhereItsIndexSays) {
    const Bytes first = dib(1000, 1000, 24, 0);
    const uint32_t image = get32(first, 20);
    std::vector<Bytes> frames;
    for (int k = 0; k < 8; ++k) {  // 24 MB: the disk is asked to catch up at 8 and 16
        frames.push_back(first);
        std::fill(frames.back().begin() + 40, frames.back().begin() + 40 + 4096, uint8_t(k + 1));
    }
    const std::string path = dir + "/large.avi";
    const SaveBeside file(path);
    ASSERT_TRUE(file.made());
    ASSERT_EQ(write(file.temporary, frames), kAviOk);
    ASSERT_TRUE(file.put());
    const Bytes f = read_bytes(path);
    const size_t moviEnd = 4096 + frames.size() * (8 + image);
    ASSERT_EQ(f.size(), moviEnd + 8 + 16 * frames.size());
    EXPECT_EQ(get32(f, 48), uint32_t(frames.size()));
    EXPECT_EQ(code(f, moviEnd), "idx1");
    for (size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(k);
        const size_t entry = moviEnd + 8 + 16 * k;
        const size_t at = get32(f, entry + 8);
        EXPECT_EQ(at, 4096 + k * (8 + image));
        EXPECT_EQ(code(f, at), "00db");
        EXPECT_EQ(get32(f, at + 4), image);
        EXPECT_TRUE(std::equal(f.begin() + std::ptrdiff_t(at + 8), f.begin() + std::ptrdiff_t(at + 8 + image),
                               frames[k].begin() + 40));
    }
}

// What is refused: a close with no frame (the data has no place), a frame without a DIB, a
// stream that does not exist, and a frame that would take the file past its limit, after which
// the file still closes as a valid AVI of the frames before it.
TEST_F(Avi, Refusals) {
    const std::vector<Bytes> frames = {dib(5, 3, 24, 0), dib(5, 3, 24, 1), dib(5, 3, 24, 2)};
    AviWriter* w = nullptr;
    const std::string empty = dir + "/empty.avi";
    ASSERT_EQ(avi_create_video(&w, empty.c_str(), frames[0].data(), 0), kAviOk);
    EXPECT_EQ(avi_write_frame(w, nullptr, nullptr, kAviKeyFrame), kAviNoDib);
    EXPECT_EQ(avi_write_chunk(w, 1, frames[0].data(), 4, "db", 0), kAviBadStream);
    EXPECT_EQ(avi_close(w), kAviFileFailed);
    EXPECT_EQ(access(empty.c_str(), F_OK), 0);

    EXPECT_EQ(avi_create_video(&w, (dir + "/no/such/folder.avi").c_str(), frames[0].data(), 0), kAviCannotCreate);

    const std::string limited = dir + "/limited.avi";
    w = nullptr;
    ASSERT_EQ(avi_create_video(&w, limited.c_str(), frames[0].data(), 0), kAviOk);
    avi_set_file_limit(w, 4096 + 2 * 56 + 8 + 2 * 16);  // room for two frames and their index
    EXPECT_EQ(avi_write_frame(w, frames[0].data(), nullptr, kAviKeyFrame), kAviOk);
    EXPECT_EQ(avi_write_frame(w, frames[1].data(), nullptr, kAviKeyFrame), kAviOk);
    EXPECT_EQ(avi_write_frame(w, frames[2].data(), nullptr, kAviKeyFrame), kAviFileFailed);
    EXPECT_EQ(avi_close(w), kAviOk);
    const Bytes f = read_bytes(limited);
    EXPECT_EQ(f.size(), 4096u + 2 * 56 + 8 + 2 * 16);
    EXPECT_EQ(get32(f, 48), 2u);
    if (!have_tool("ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    EXPECT_EQ(ffprobe_frames(limited), 2);
}

// Pictures written through the display rendering, frame for frame as rendered: 24-bit frames are
// the pixels, 8-bit ones (grey-scale palette) the rendering's greys.
TEST_F(Avi, ImagesAsFrames) {
    if (!have_tool("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    struct Case {
        int16_t bits;
        int16_t chooseColors;
    };
    for (const Case& c : {Case{24, 0}, Case{8, 1}}) {
        SCOPED_TRACE(c.bits);
        display.chooseColors = c.chooseColors;
        const std::string path = dir + "/images" + std::to_string(c.bits) + ".avi";
        AviWriter* w = nullptr;
        std::vector<Bytes> expected;
        for (int k = 0; k < 3; ++k) {
            Image* image = alloc_image(7, 3, "test");
            lock_image(image);
            Bytes pixels;
            for (int32_t y = 0; y < 3; ++y)
                for (int32_t x = 0; x < 7; ++x) {
                    uint8_t* p = image_pixel(image, x, y);
                    const uint8_t v = uint8_t(x * 30 + y * 7 + k * 11);
                    p[0] = v, p[1] = c.bits == 24 ? uint8_t(255 - v) : v, p[2] = c.bits == 24 ? uint8_t(v / 3) : v;
                    pixels.insert(pixels.end(), {p[0], p[1], p[2]});
                }
            unlock_image(image);
            // 8-bit frames hold the rendering's greys, which need not be the pixels' own.
            const MemHandle rendered = render_image_dib(image, 0, 0, c.bits == 24 ? 0 : 2, 0, 2);
            const auto* bytes = static_cast<const uint8_t*>(vmem_lock(rendered));
            const Bytes packed(bytes, bytes + 40 + 4 * get32(Bytes(bytes, bytes + 40), 32) + 3 * size_t(stride(7, c.bits)));
            vmem_unlock(rendered);
            vmem_free(rendered);
            expected.push_back(rgb_of(packed));
            if (c.bits == 24) EXPECT_EQ(expected.back(), pixels);
            EXPECT_EQ(avi_write_image(&w, path.c_str(), image, c.bits, 0), kAviOk);
            free_image(image);
        }
        ASSERT_EQ(avi_close(w), kAviOk);
        const std::vector<Bytes> decoded = ffmpeg_frames(path, 7, 3);
        ASSERT_EQ(decoded.size(), 3u);
        for (size_t k = 0; k < 3; ++k) EXPECT_EQ(decoded[k], expected[k]) << k;
    }
}

}  // namespace
