// FLI and FLC animations: every chunk kind decoded from hand-made files, the frame choice, broken
// files refused or cut short without harm, loading into a film frame array, the frames the
// writer adds, read back by our reader and by ffmpeg, and all frames written in one call as the
// frame-by-frame calls write them.
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/app_reset.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/state.h"
#include "display/output_reduction.h"
#include "display/render.h"
#include "display/state.h"
#include "film/film_store.h"
#include "formats/file_commands.h"
#include "formats/flic.h"
#include "formats/image_load.h"
#include "platform/headless/responders.h"
#include "platform/headless/test_api.h"

namespace hl = plat::headless;

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<std::string> told;  // notes and message texts, in order
int32_t chosenFrame = 1;  // the 1-based frame the frame choice answers
int32_t totalFramesNow = 7;
int32_t animMillisNow = 70;

void put16(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void put32(Bytes& b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }
uint32_t get16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t get32(const Bytes& b, size_t at) { return get16(b, at) | get16(b, at + 2) << 16; }

struct Chunk {
    uint16_t type;
    Bytes data;
    uint32_t size = 0;  // 0: the true size
};
struct Frame {
    std::vector<Chunk> chunks;
    uint16_t type = 0xF1FA;
    uint32_t size = 0;  // 0: the true size
};

// A FLIC file: the 128-byte header and the frames as given.
Bytes flic(uint16_t magic, uint16_t width, uint16_t height, const std::vector<Frame>& frames, int32_t nframes = -1) {
    Bytes body;
    for (const Frame& f : frames) {
        Bytes chunks;
        for (const Chunk& c : f.chunks) {
            put32(chunks, c.size ? c.size : uint32_t(c.data.size() + 6));
            put16(chunks, c.type);
            chunks.insert(chunks.end(), c.data.begin(), c.data.end());
        }
        put32(body, f.size ? f.size : uint32_t(chunks.size() + 16));
        put16(body, f.type);
        put16(body, uint16_t(f.chunks.size()));
        body.resize(body.size() + 8, 0);
        body.insert(body.end(), chunks.begin(), chunks.end());
    }
    Bytes b;
    put32(b, uint32_t(128 + body.size()));
    put16(b, magic);
    put16(b, uint16_t(nframes < 0 ? int32_t(frames.size()) : nframes));
    put16(b, width);
    put16(b, height);
    put16(b, 8);
    b.resize(128, 0);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The palette of most files here: entry i is (i, 255 - i, i / 2), so red names the index.
Chunk palette256() {
    Bytes d;
    put16(d, 1);
    d.push_back(0), d.push_back(0);
    for (int i = 0; i < 256; ++i) d.push_back(uint8_t(i)), d.push_back(uint8_t(255 - i)), d.push_back(uint8_t(i / 2));
    return {4, d};
}
Chunk copy(const Bytes& indexes) { return {16, indexes}; }
Chunk byte_run(const Bytes& lines) { return {15, lines}; }
// A frame of one chunk.
Frame one(uint16_t type, const Bytes& data) { return Frame{{Chunk{type, data}}}; }

Bytes read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
void write_bytes(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

bool have_tool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

// Every pixel's red value, which names its palette index with palette256.
Bytes reds(Image* image) {
    Bytes out;
    lock_image(image);
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x) out.push_back(image_pixel(image, x, y)[0]);
    unlock_image(image);
    return out;
}

class Flic : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
        told.clear();
        messagePresenter.showNote = [](const std::string& note) { told.push_back(note); };
        messagePresenter.showMessage = [](const std::string&, const std::string& text, const std::string*) {
            told.push_back(text);
        };
        // The frame choice as a running sequence makes it, without the dialog.
        core.sequenceRunning = 1;
        chosenFrame = 1;
        totalFramesNow = 7;
        animMillisNow = 70;
        hooks.currentFrame = []() -> int32_t { return chosenFrame - 1; };
        hooks.totalFrames = []() -> int32_t { return totalFramesNow; };
        hooks.animMillis = []() -> int32_t { return animMillisNow; };
        hooks.filmAllocFrameArray = film_alloc_frame_array;
        hooks.filmFreeFrameArray = film_free_frame_array;
        dir = "/tmp/zolt_flic_test_" + std::to_string(getpid());
        std::system(("mkdir -p " + dir).c_str());
        blocks = memPlacesInUse;
    }
    void TearDown() override {
        parallel_rows_set_threads(0);
        for (Image* image : images) free_image(image);
        images.clear();
        EXPECT_EQ(memPlacesInUse, blocks) << "a tracked block was left behind";
        std::system(("rm -rf " + dir).c_str());
        app_state_reset();
        hl::stop();
    }
    Image* keep(Image* image) {
        if (image) images.push_back(image);
        return image;
    }
    // Reads frame (1-based) of the file's bytes as an image.
    Image* load(const Bytes& file, int32_t frame = 1) {
        const std::string path = dir + "/in.flc";
        write_bytes(path, file);
        chosenFrame = frame;
        return keep(read_flic(std::fopen(path.c_str(), "rb"), path.c_str()));
    }
    // A picture of default-palette colours, so that the reduction to 256 colours is exact.
    Image* picture(int32_t w, int32_t h, int seed) {
        std::array<uint8_t, 256> r{}, g{}, b{};
        palette_fill_default(r.data(), g.data(), b.data());
        Image* im = keep(alloc_image(w, h, "test"));
        lock_image(im);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = size_t(x * 7 + y * 13 + seed * 29) % 256;
                uint8_t* p = image_pixel(im, x, y);
                p[0] = r[i], p[1] = g[i], p[2] = b[i];
            }
        unlock_image(im);
        return im;
    }
    // Noise with flat runs, so that the error chain takes long and short paths and clamps at both
    // ends.
    Image* noisy(int32_t w, int32_t h, uint32_t seed) {
        Image* im = keep(alloc_image(w, h, "test"));
        lock_image(im);
        uint8_t* p = im->pixels;
        for (int64_t i = 0; i < int64_t(w) * h; ++i, p += 4) {
            seed = seed * 1664525u + 1013904223u;
            const bool flat = (seed >> 28) < 3;
            for (int c = 0; c < 4; ++c) p[c] = flat ? uint8_t(c * 60 + 10) : uint8_t(seed >> (c * 6 + 5));
        }
        unlock_image(im);
        return im;
    }
    // The file of frames written one call each, frame k being frames[k], until one fails: the
    // answer of the last call, the file and what was told.
    struct Written {
        int16_t answer = 0;
        Bytes file;
        std::vector<std::string> told;
    };
    // Only a file of the test's folder is removed before and read after: not /dev/full.
    bool ours(const std::string& path) const { return path.rfind(dir + "/", 0) == 0; }
    Written frame_by_frame(const std::vector<Image*>& frames, const std::string& path) {
        told.clear();
        if (ours(path)) std::remove(path.c_str());
        Written w;
        for (size_t k = 0; k < frames.size() && w.answer == 0; ++k)
            w.answer = write_flic_frame(frames[k], path.c_str(), int32_t(k), int32_t(frames.size()));
        if (ours(path)) w.file = read_bytes(path);
        w.told = told;
        return w;
    }
    // The same in one call; asked: the frames the call asked for, in order.
    Written in_one_call(const std::vector<Image*>& frames, const std::string& path, std::vector<int32_t>* asked = nullptr,
                        std::vector<int32_t>* before = nullptr) {
        told.clear();
        if (ours(path)) std::remove(path.c_str());
        Written w;
        w.answer = write_flic_frames(
            int32_t(frames.size()),
            [&](int32_t k) {
                if (asked) asked->push_back(k);
                return frames[size_t(k)];
            },
            path.c_str(), [&](int32_t k) {
                if (before) before->push_back(k);
            });
        if (ours(path)) w.file = read_bytes(path);
        w.told = told;
        return w;
    }
    // The image's pixels as red, green, blue bytes, rows top first.
    static Bytes rgb(Image* image) {
        Bytes out;
        lock_image(image);
        for (int32_t y = 0; y < image->height; ++y)
            for (int32_t x = 0; x < image->width; ++x) {
                const uint8_t* p = image_pixel(image, x, y);
                out.insert(out.end(), {p[0], p[1], p[2]});
            }
        unlock_image(image);
        return out;
    }
    // The picture as the writer stores it: reduced to the 256 colours of the output palette.
    static Bytes reduced(Image* image) {
        std::array<uint8_t, 256> r{}, g{}, b{};
        lock_image(image);
        uint8_t* indexes = reduce_image_for_output(image, r.data(), g.data(), b.data(), 1, 0);
        unlock_image(image);
        Bytes out;
        for (int64_t i = 0; i < int64_t(image->width) * image->height; ++i)
            out.insert(out.end(), {r[indexes[i]], g[indexes[i]], b[indexes[i]]});
        mem_free_numbered(indexes);
        return out;
    }
    // ffmpeg's frames of the file, each as red, green, blue bytes.
    std::vector<Bytes> ffmpeg_frames(const std::string& path, int32_t w, int32_t h) {
        const std::string raw = dir + "/frames.rgb";
        const std::string command = "ffmpeg -v error -y -i '" + path + "' -f rawvideo -pix_fmt rgb24 '" + raw + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const Bytes all = read_bytes(raw);
        std::vector<Bytes> frames;
        const size_t frameBytes = size_t(w) * h * 3;
        for (size_t at = 0; at + frameBytes <= all.size(); at += frameBytes)
            frames.emplace_back(all.begin() + std::ptrdiff_t(at), all.begin() + std::ptrdiff_t(at + frameBytes));
        EXPECT_EQ(all.size() % frameBytes, 0u);
        return frames;
    }
    std::string dir;
    std::vector<Image*> images;
    int64_t blocks = 0;
};

// ---- Chunk decoders ---------------------------------------------------------------------------

// Each chunk kind on a 4 x 3 picture: the indices after the frame chosen, frame 0 always
// setting palette256 and a known picture.
TEST_F(Flic, EachChunkKindDecodes) {
    const Bytes base = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Frame first{{palette256(), copy(base)}};
    struct Case {
        const char* name;
        std::vector<Frame> later;  // frames after the first; the last of them is shown
        Bytes expected;
    };
    const Case cases[] = {
        {"copy: the picture as stored", {}, base},
        {"copy shorter than the picture: the rest stays",
         {Frame{{copy({40, 41})}}},
         {40, 41, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"byte run: a repeat, then a literal copy, per line",
         {Frame{{byte_run({2, 3, 20, 0xFF, 21, 1, 4, 22, 2, 2, 23, 2, 24})}}},
         {20, 20, 20, 21, 22, 22, 22, 22, 23, 23, 24, 24}},
        {"byte run past the line's end: the rest is dropped, the next line untouched",
         {Frame{{byte_run({1, 9, 30, 1, 4, 31, 1, 4, 32})}}},
         {30, 30, 30, 30, 31, 31, 31, 31, 32, 32, 32, 32}},
        {"byte delta: line 1, skip 1, copy 2 bytes; line 2 a run of 3",
         {one(12, {1, 0, 2, 0, 1, 1, 2, 50, 51, 1, 0, 0xFD, 60})},
         {1, 2, 3, 4, 5, 50, 51, 8, 60, 60, 60, 12}},
        {"word delta: skip 2 lines, then a run and a copy of words",
         {one(7, {1, 0, 0xFE, 0xFF, 2, 0, 0, 0xFF, 70, 71, 0, 1, 72, 73})},
         {1, 2, 3, 4, 5, 6, 7, 8, 70, 71, 72, 73}},
        {"word delta: the last-pixel word sets line 0's last pixel",
         {one(7, {1, 0, 0x42, 0x80, 1, 0, 1, 1, 80, 81})},
         {1, 80, 81, 0x42, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"clear screen", {one(13, {})}, Bytes(12, 0)},
        {"a clear after a delta clears what the delta wrote",
         {one(13, {}), one(12, {1, 0, 1, 0, 1, 1, 2, 50, 51}), Frame{{{13, {}}, copy({60})}}, one(13, {})},
         Bytes(12, 0)},
        {"a delta after a clear draws on black", {one(13, {}), one(12, {2, 0, 1, 0, 1, 0, 0xFE, 70})},
         {0, 0, 0, 0, 0, 0, 0, 0, 70, 70, 0, 0}},
        {"postage stamp and an unknown chunk are passed over",
         {Frame{{{18, {1, 2, 3, 4, 5}}, {0x77, {9, 9}}, copy({90, 91})}}},
         {90, 91, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"a prefix chunk before the frame is passed over",
         {Frame{{{1, {1, 2, 3}}}, 0xF100}, Frame{{copy({95})}}},
         {95, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Frame> frames{first};
        frames.insert(frames.end(), c.later.begin(), c.later.end());
        int32_t shown = 0;  // prefix chunks are no frames
        for (const Frame& f : frames) shown += f.type == 0xF1FA;
        Image* image = load(flic(0xAF12, 4, 3, frames, shown), shown);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(reds(image), c.expected);
        EXPECT_EQ(image->formatName, "FLI/FLC");
        EXPECT_EQ(image->fileBits, 8);
        EXPECT_EQ(image->sourceFrame, shown - 1);
        EXPECT_TRUE(told.empty()) << told.front();
    }
}

// An animation using every chunk kind and changing its palette, frame for frame as ffmpeg
// decodes it (prefix, stamp and unknown chunks passed over as well).
TEST_F(Flic, HandMadeAnimationDecodesAsFfmpegDecodesIt) {
    if (!have_tool("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    Bytes runs;  // 8 x 4: each line a run of 5 and a copy of 3
    for (uint8_t y = 0; y < 4; ++y) runs.insert(runs.end(), {2, 5, uint8_t(10 + y), 0xFD, 20, 21, uint8_t(22 + y)});
    Bytes dark;  // entries 10..13 in 64 levels, below 16: ffmpeg fills the low bits of higher ones
    put16(dark, 1);
    dark.insert(dark.end(), {10, 4, 15, 0, 0, 0, 15, 0, 0, 0, 15, 5, 5, 5});
    Bytes copyAll;
    for (int i = 0; i < 32; ++i) copyAll.push_back(uint8_t(100 + i));
    const std::vector<Frame> frames = {
        Frame{{{1, {0, 0, 0}}}, 0xF100},
        Frame{{palette256(), byte_run(runs)}},
        // No last-pixel word: ffmpeg puts that pixel in its row padding, not in the picture.
        one(7, {2, 0, 0xFF, 0xFF, 1, 0, 2, 0xFE, 30, 31, 1, 0, 1, 2, 32, 33, 34, 35}),
        Frame{{{11, dark}, {12, {1, 0, 2, 0, 2, 0, 2, 40, 41, 3, 0xFE, 42, 1, 4, 3, 43, 44, 45, 46}}}},
        Frame{{{18, {1, 2, 3}}, {13, {}}}},
        Frame{{copy(copyAll), {0x33, {9}}}},
    };
    const Bytes file = flic(0xAF12, 8, 4, frames, 5);
    const std::string path = dir + "/every.flc";
    write_bytes(path, file);
    const std::vector<Bytes> decoded = ffmpeg_frames(path, 8, 4);
    ASSERT_EQ(decoded.size(), 5u);
    for (int32_t k = 0; k < 5; ++k) {
        Image* image = load(file, k + 1);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(rgb(image), decoded[size_t(k)]) << "frame " << k;
    }
    EXPECT_TRUE(told.empty());
}

// Palette packets: 64-level components are shifted to 8 bits, packets skip entries, a count of
// 0 means 256, and nothing is written past the 256th entry.
TEST_F(Flic, PalettePackets) {
    auto colours = [&](const Chunk& chunk) {
        Bytes d;
        for (int i = 0; i < 256; ++i) d.push_back(uint8_t(i));
        Image* image = load(flic(0xAF12, 16, 16, {Frame{{palette256(), chunk, copy(d)}}}));
        EXPECT_NE(image, nullptr);
        return image ? rgb(image) : Bytes{};
    };
    auto entry = [](const Bytes& rgbs, int i) { return std::array<uint8_t, 3>{rgbs[i * 3], rgbs[i * 3 + 1], rgbs[i * 3 + 2]}; };
    using E = std::array<uint8_t, 3>;

    Bytes d64;
    put16(d64, 1);
    d64.insert(d64.end(), {5, 2, 63, 0, 1, 10, 20, 30});
    const Bytes c64 = colours({11, d64});
    EXPECT_EQ(entry(c64, 5), (E{252, 0, 4}));
    EXPECT_EQ(entry(c64, 6), (E{40, 80, 120}));
    EXPECT_EQ(entry(c64, 7), (E{7, 248, 3}));

    Bytes two;  // skip 0, count 16; skip 16, count 16
    put16(two, 2);
    for (int p = 0; p < 2; ++p) {
        two.insert(two.end(), {uint8_t(p ? 16 : 0), 16});
        for (int i = 0; i < 16; ++i) two.insert(two.end(), {200, 201, 202});
    }
    const Bytes c2 = colours({4, two});
    EXPECT_EQ(entry(c2, 0), (E{200, 201, 202}));
    EXPECT_EQ(entry(c2, 15), (E{200, 201, 202}));
    EXPECT_EQ(entry(c2, 16), (E{16, 239, 8}));
    EXPECT_EQ(entry(c2, 32), (E{200, 201, 202}));
    EXPECT_EQ(entry(c2, 47), (E{200, 201, 202}));
    EXPECT_EQ(entry(c2, 48), (E{48, 207, 24}));

    Bytes all;  // one packet of count 0: 256 entries
    put16(all, 1);
    all.insert(all.end(), {0, 0});
    for (int i = 0; i < 256; ++i) all.insert(all.end(), {uint8_t(255 - i), 1, 2});
    const Bytes c256 = colours({4, all});
    EXPECT_EQ(entry(c256, 0), (E{255, 1, 2}));
    EXPECT_EQ(entry(c256, 255), (E{0, 1, 2}));

    Bytes past;  // skip 250, then 10 entries: only 250..255 exist
    put16(past, 2);
    past.insert(past.end(), {250, 10});
    for (int i = 0; i < 10; ++i) past.insert(past.end(), {9, 9, 9});
    past.insert(past.end(), {0, 0});
    const Bytes cpast = colours({4, past});
    EXPECT_EQ(entry(cpast, 249), (E{249, 6, 124}));
    EXPECT_EQ(entry(cpast, 250), (E{9, 9, 9}));
    EXPECT_EQ(entry(cpast, 255), (E{9, 9, 9}));
    EXPECT_TRUE(told.empty());
}

// An FLI whose first frame is a byte run and whose later frames are byte deltas: the frame chosen
// is the picture after it, and a choice past the end shows the last frame; a palette change in a
// later frame recolours the frames from there on.
TEST_F(Flic, FrameChoiceDecodesTheFramesUpToIt) {
    std::vector<Frame> frames{Frame{{palette256(), byte_run({1, 4, 0, 1, 4, 0, 1, 4, 0})}}};
    for (uint8_t k = 1; k < 5; ++k) frames.push_back(one(12, {0, 0, 1, 0, 1, 0, 1, k}));  // line 0, pixel 0 = k
    Bytes changed;
    put16(changed, 1);
    changed.insert(changed.end(), {3, 1, 100, 100, 100});
    frames[2].chunks.insert(frames[2].chunks.begin(), Chunk{4, changed});
    const Bytes file = flic(0xAF11, 4, 3, frames);
    struct Case {
        int32_t choose;
        uint8_t pixel0;  // red of pixel 0
        int16_t sourceFrame;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{2, 1, 1}, Case{3, 2, 2}, Case{4, 100, 3}, Case{10, 4, 4}}) {
        SCOPED_TRACE(c.choose);
        Image* image = load(file, c.choose);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(reds(image)[0], c.pixel0);
        EXPECT_EQ(reds(image)[1], 0);
        EXPECT_EQ(image->sourceFrame, c.sourceFrame);
    }
    core.sequenceRunning = 0;  // the "SelFrame" dialog, cancelled: no image, nothing told
    hl::respond_to_dialog("SelFrame", [](plat::Hwnd d) { hl::press(d, 2); });
    EXPECT_EQ(load(file, 1), nullptr);
}

// ---- Broken files -----------------------------------------------------------------------------

// What each broken file gives: no image after the message, or the picture as far as it decoded.
// Nothing is written outside the picture and no block is left behind (the fixture checks).
TEST_F(Flic, BrokenFiles) {
    const Bytes base = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Frame first{{palette256(), copy(base)}};
    auto with = [&](std::vector<Frame> later) {
        later.insert(later.begin(), first);
        return flic(0xAF12, 4, 3, later);
    };
    const Bytes hugeChunk = with({Frame{{Chunk{16, {77}, 0xFF000007}}}});
    const Bytes hugeRun = with({Frame{{Chunk{15, {1, 2, 3}, 0xFFF00009}}}});
    struct Case {
        const char* name;
        Bytes file;
        int32_t choose;
        const char* message;  // first thing told, "" for nothing
        bool image;
        Bytes expected;  // indices when there is an image
    };
    const Case cases[] = {
        {"header cut short", Bytes(100, 0), 1, "Could not get the file header.", false, {}},
        {"no FLIC magic", [&] { Bytes b = with({}); b[4] = 0x13; return b; }(), 1,
         "File is not recognized as a .FLI or .FLC image.", false, {}},
        {"no width", flic(0xAF12, 0, 3, {first}), 1, "Not enough memory for new image.", false, {}},
        {"a chunk smaller than its head ends the frame", with({Frame{{{16, {}, 3}}}}), 2, "", true, base},
        {"a frame head smaller than itself ends the decoding", with({Frame{{copy({66})}, 0xF1FA, 8}}), 2, "", true, base},
        {"frames missing: the last one there is shown", with({}), 5, "", true, base},
        {"no frames counted: the first frame still shows", flic(0xAF12, 4, 3, {first}, 0), 1, "", true, base},
        {"byte delta past the last line fails the chunk", with({one(12, {2, 0, 2, 0, 1, 0, 1, 9})}), 2, "", true,
         base},
        {"byte delta run past the line fails the chunk", with({one(12, {0, 0, 1, 0, 1, 3, 2, 9, 9})}), 2, "",
         true, base},
        {"word delta with more lines than the picture", with({one(7, {5, 0, 0xFF, 0xFF, 0, 0, 0, 0})}), 2,
         "Decompression over-run in file.", true, base},
        {"word delta skipping below the picture writes no last pixel",
         with({one(7, {1, 0, 0xF0, 0xFF, 0x42, 0x80, 0, 0})}), 2, "Decompression over-run in file.", true, base},
        {"word delta run past the line's end is cut there",
         with({one(7, {2, 0, 1, 0, 3, 0xFE, 80, 81, 1, 0, 0, 1, 82, 83})}), 2, "Decompression over-run in file.",
         true, {1, 2, 3, 80, 82, 83, 7, 8, 9, 10, 11, 12}},
        {"word delta packet type 01 fails the chunk", with({one(7, {1, 0, 0, 0x40})}), 2, "", true, base},
        {"a chunk larger than the file reads what there is", hugeChunk, 2, "", true,
         {77, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"a byte run larger than the file", hugeRun, 2, "", true, {3, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"a file that ends inside a chunk", [&] { Bytes b = with({Frame{{copy({70, 71, 72})}}}); b.resize(b.size() - 1); return b; }(),
         2, "", true, {70, 71, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"a file that ends inside a frame head", [&] { Bytes b = with({}); b.insert(b.end(), {1, 2, 3}); return b; }(), 2,
         "", true, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        Image* image = load(c.file, c.choose);
        EXPECT_EQ(told.empty() ? std::string() : told.front(), c.message);
        ASSERT_EQ(image != nullptr, c.image);
        if (image) EXPECT_EQ(reds(image), c.expected);
    }
}

// ---- Into the film ----------------------------------------------------------------------------

// The first frames fill a film frame array; the film's counters change only once the animation
// has been read, and a file that cannot be read leaves them as they were.
TEST_F(Flic, ReadsTheFirstFramesIntoAFilmArray) {
    auto animation = [](int frames) {
        std::vector<Frame> f{Frame{{palette256(), copy(Bytes(6, 0))}}};
        for (int k = 1; k < frames; ++k) f.push_back(Frame{{copy({uint8_t(k)})}});
        return flic(0xAF12, 3, 2, f);
    };
    struct Case {
        int frames;
        int32_t total;
        int32_t expectTotal;
    };
    for (const Case& c : {Case{20, 7, 7}, Case{4, 7, 4}}) {
        SCOPED_TRACE(c.frames);
        const std::string path = dir + "/film.flc";
        write_bytes(path, animation(c.frames));
        int32_t total = c.total, width = 96, height = 72;
        Image** frames = read_flic_into_film(path.c_str(), total, width, height);
        ASSERT_NE(frames, nullptr);
        EXPECT_EQ(total, c.expectTotal);
        EXPECT_EQ(width, 3);
        EXPECT_EQ(height, 2);
        for (int32_t k = 0; k < total; ++k) EXPECT_EQ(reds(frames[k])[0], k) << k;
        EXPECT_EQ(frames[total], nullptr);
        film_free_frame_array(frames, total);
    }
    for (const char* path : {"/nonexistent/film.flc", "broken"}) {
        SCOPED_TRACE(path);
        const std::string file = std::string(path) == "broken" ? dir + "/broken.flc" : path;
        write_bytes(dir + "/broken.flc", Bytes(60, 1));
        int32_t total = 7, width = 96, height = 72;
        told.clear();
        EXPECT_EQ(read_flic_into_film(file.c_str(), total, width, height), nullptr);
        EXPECT_EQ(total, 7);
        EXPECT_EQ(width, 96);
        EXPECT_EQ(height, 72);
        ASSERT_FALSE(told.empty());
    }
}

// ---- Writer -----------------------------------------------------------------------------------

// Frames written one call at a time read back exactly, through our reader and through ffmpeg,
// which also shows the ring frame (the first frame again) at the end. Widths that are no
// multiple of 4 are stored as literal byte runs, which ffmpeg reads as we do.
TEST_F(Flic, WrittenFramesReadBackExactly) {
    struct Case {
        int32_t width, height;
        uint16_t magic;
    };
    for (const Case& c : {Case{320, 200, 0xAF11}, Case{8, 5, 0xAF12}, Case{7, 3, 0xAF12}}) {
        SCOPED_TRACE(c.width);
        const std::string path = dir + "/out" + std::to_string(c.width) + ".flc";
        totalFramesNow = 3;
        std::vector<Image*> sources;
        for (int k = 0; k < 3; ++k) {
            sources.push_back(picture(c.width, c.height, k));
            ASSERT_EQ(write_flic_frame(sources.back(), path.c_str(), k, totalFramesNow), 0);
        }
        const Bytes file = read_bytes(path);
        EXPECT_EQ(get32(file, 0), file.size());
        EXPECT_EQ(get16(file, 4), c.magic);
        EXPECT_EQ(get16(file, 6), 3u);
        for (int k = 0; k < 3; ++k) {
            Image* back = load(file, k + 1);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(rgb(back), reduced(sources[size_t(k)])) << k;
        }
        if (!have_tool("ffmpeg")) continue;
        const std::vector<Bytes> frames = ffmpeg_frames(path, c.width, c.height);
        ASSERT_EQ(frames.size(), 4u);
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(frames[k], reduced(sources[k % 3])) << k;
    }
    EXPECT_TRUE(told.empty()) << told.front();
}

// The header and frame layout as created: FLI speed in 1/70 s, the FLC offsets, and frame 0 of
// a one-frame sequence followed by its ring frame.
TEST_F(Flic, CreatedFileLayout) {
    struct Case {
        int32_t width, height, millis;
        uint32_t jiffies;
    };
    for (const Case& c : {Case{320, 200, 70, 4}, Case{320, 200, 10, 7}, Case{640, 480, 70, 70}}) {
        SCOPED_TRACE(c.millis);
        const std::string path = dir + "/layout.flc";
        animMillisNow = c.millis;
        totalFramesNow = 5;
        ASSERT_EQ(write_flic_frame(picture(c.width, c.height, 0), path.c_str(), 0, totalFramesNow), 0);
        const Bytes f = read_bytes(path);
        const uint32_t wh = uint32_t(c.width * c.height);
        ASSERT_EQ(f.size(), 128 + 16 + 778 + 6 + wh);
        EXPECT_EQ(get32(f, 0), f.size());
        EXPECT_EQ(get16(f, 6), 1u);
        EXPECT_EQ(get16(f, 12), 8u);
        EXPECT_EQ(get32(f, 16), c.jiffies);
        const bool fli = c.width == 320;
        EXPECT_EQ(get32(f, 80), fli ? 0u : 128u);
        EXPECT_EQ(get32(f, 84), fli ? 0u : 128 + wh + 800);
        EXPECT_EQ(get32(f, 128), wh + 800);
        EXPECT_EQ(get16(f, 132), 0xF1FAu);
        EXPECT_EQ(get16(f, 134), 2u);
        EXPECT_EQ(get32(f, 144), 778u);
        EXPECT_EQ(get16(f, 148), 4u);
        EXPECT_EQ(get16(f, 150), 1u);  // one packet of 256 colours
        EXPECT_EQ(get16(f, 152), 0u);
        EXPECT_EQ(get32(f, 922), wh + 6);
        EXPECT_EQ(get16(f, 926), 16u);
    }
    totalFramesNow = 1;
    const std::string path = dir + "/one.flc";
    ASSERT_EQ(write_flic_frame(picture(8, 4, 0), path.c_str(), 0, totalFramesNow), 0);
    const Bytes f = read_bytes(path);
    ASSERT_EQ(f.size(), 928u + 2 * 32 + 22);
    EXPECT_EQ(get16(f, 6), 1u);
    EXPECT_EQ(get32(f, 960), 32u + 22);
    EXPECT_TRUE(std::equal(f.begin() + 928, f.begin() + 960, f.end() - 32));
}

// Appending: frame 1 overwrites the ring frame, an animation of another size or a frame beyond
// the file's end is refused with the file unchanged, and a path with no file starts a new one.
TEST_F(Flic, AppendingFrames) {
    const std::string path = dir + "/add.flc";
    totalFramesNow = 1;
    ASSERT_EQ(write_flic_frame(picture(8, 4, 0), path.c_str(), 0, totalFramesNow), 0);
    totalFramesNow = 2;
    ASSERT_EQ(write_flic_frame(picture(8, 4, 1), path.c_str(), 1, totalFramesNow), 0);
    Bytes f = read_bytes(path);
    EXPECT_EQ(get16(f, 6), 2u);
    EXPECT_EQ(f.size(), 928u + 32 + 2 * (22 + 32));  // frame 0, frame 1 and a new ring frame
    EXPECT_EQ(get32(f, 0), f.size());

    struct Refusal {
        const char* name;
        Image* image;
        int32_t frame;
        std::vector<std::string> told;
    };
    const Refusal refusals[] = {
        {"another size", picture(9, 4, 0), 2, {"FLIC size is different, cannot add."}},
        {"beyond the frames there", picture(8, 4, 0), 5, {"Frame save without previous frames.", "Problem positioning FLICK"}},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        told.clear();
        EXPECT_EQ(write_flic_frame(r.image, path.c_str(), r.frame, totalFramesNow), 1);
        EXPECT_EQ(told, r.told);
        EXPECT_EQ(read_bytes(path), f);
    }

    // Saving frame 1 again over a file of three frames and a ring frame: the file ends behind it.
    totalFramesNow = 3;
    told.clear();
    ASSERT_EQ(write_flic_frame(picture(8, 4, 2), path.c_str(), 2, totalFramesNow), 0);
    totalFramesNow = 7;
    ASSERT_EQ(write_flic_frame(picture(8, 4, 3), path.c_str(), 1, totalFramesNow), 0);
    f = read_bytes(path);
    EXPECT_EQ(get16(f, 6), 2u);
    EXPECT_EQ(f.size(), 928u + 32 + 22 + 32);
    EXPECT_EQ(get32(f, 0), f.size());

    const std::string fresh = dir + "/fresh.flc";
    ASSERT_EQ(write_flic_frame(picture(8, 4, 0), fresh.c_str(), 3, totalFramesNow), 0);
    EXPECT_EQ(get16(read_bytes(fresh), 6), 1u);
    EXPECT_TRUE(told.empty());
}

// The next frame goes where the last write left off only while the file is as that write left
// it: a file cut back since then is read again, and a frame past its end is refused as before.
TEST_F(Flic, AFileChangedBetweenFramesIsReadAgain) {
    const std::string path = dir + "/changed.flc";
    totalFramesNow = 4;
    ASSERT_EQ(write_flic_frame(picture(8, 4, 0), path.c_str(), 0, totalFramesNow), 0);
    ASSERT_EQ(write_flic_frame(picture(8, 4, 1), path.c_str(), 1, totalFramesNow), 0);
    const Bytes twoFrames = read_bytes(path);
    ASSERT_EQ(write_flic_frame(picture(8, 4, 2), path.c_str(), 2, totalFramesNow), 0);
    write_bytes(path, twoFrames);
    told.clear();
    EXPECT_EQ(write_flic_frame(picture(8, 4, 3), path.c_str(), 3, totalFramesNow), 1);
    EXPECT_EQ(told, (std::vector<std::string>{"Frame save without previous frames.", "Problem positioning FLICK"}));
    EXPECT_EQ(read_bytes(path), twoFrames);
}

// The 16-bit fields of the header cannot hold a larger picture.
TEST_F(Flic, RefusesAPictureWiderThanTheHeaderHolds) {
    const std::string path = dir + "/wide.flc";
    Image* wide = keep(alloc_image(70000, 1, "test"));
    unlock_image(wide);
    EXPECT_EQ(write_flic_frame(wide, path.c_str(), 0, totalFramesNow), 1);
    EXPECT_EQ(told, std::vector<std::string>{"The image is too large for a FLIC file."});
    EXPECT_EQ(access(path.c_str(), F_OK), -1);
}

// The FLIC output type of a sequence run adds the frame being generated to the one file.
TEST_F(Flic, TheFlicOutputTypeAddsTheFrameBeingGenerated) {
    hooks.sequenceOutputType = []() -> int16_t { return 12; };
    totalFramesNow = 2;
    const std::string path = dir + "/sequence.flc";
    for (int32_t frame = 0; frame < 2; ++frame) {
        chosenFrame = frame + 1;
        Image* image = picture(8, 2, frame);
        image->modified = 1;
        ASSERT_EQ(save_image_as_type(image, path.c_str()), 0);
        EXPECT_EQ(image->modified, 0);
    }
    const Bytes f = read_bytes(path);
    EXPECT_EQ(get16(f, 6), 2u);
    EXPECT_EQ(f.size(), 928u + 16 + 2 * (22 + 16));
}

// ---- All frames in one call -------------------------------------------------------------------

// The frames 0 .. n - 1, for frames() below.
std::vector<int32_t> first_frames(int32_t n) {
    std::vector<int32_t> out;
    for (int32_t k = 0; k < n; ++k) out.push_back(k);
    return out;
}

// The film export's writer reduces frames ahead on threads and writes them in order: its file is
// the frame-by-frame file byte for byte, for one frame, two, and more than two windows of them
// (a window holds at most two frames a core), on one thread, two and every core, in the default
// palette and in greys, for an FLI, an FLC whose rows are stored whole and one whose rows are
// byte runs. Frames repeat pictures, next to each other and further apart; the pictures are left
// unlocked and the shared palette holds the output palette, as the calls leave them. ffmpeg
// decodes every frame and the ring frame of the longest.
TEST_F(Flic, AllFramesInOneCallWriteTheFrameByFrameFile) {
    const int32_t cores = int32_t(std::max(1u, std::thread::hardware_concurrency()));
    struct Size {
        int32_t width, height;
    };
    for (const Size size : {Size{320, 200}, Size{24, 9}, Size{37, 11}}) {
        std::vector<Image*> pictures;
        for (uint32_t i = 0; i < 3; ++i) pictures.push_back(noisy(size.width, size.height, 17 * i + uint32_t(size.width)));
        for (const int16_t choose : {0, 1}) {
            display.chooseColors = choose;
            for (const int32_t count : {1, 2, 4 * cores + 5}) {
                std::vector<Image*> frames;
                for (int32_t k = 0; k < count; ++k) frames.push_back(pictures[size_t(k / 2 % 3)]);
                const std::string path = dir + "/frames.flc";
                const auto palette = [] { return core.palrr ? Bytes(core.palrr, core.palrr + 256) : Bytes(); };
                const auto spoil_palette = [] {
                    if (core.palrr) std::fill_n(core.palrr, 256, uint8_t(0x5A));
                };
                parallel_rows_set_threads(1);
                spoil_palette();
                const Written serial = frame_by_frame(frames, path);
                ASSERT_EQ(serial.answer, 0);
                const Bytes serialPalette = palette();
                for (const int32_t threads : {1, 2, cores}) {
                    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", chooseColors " +
                                 std::to_string(choose) + ", " + std::to_string(count) + " frames, " +
                                 std::to_string(threads) + " threads");
                    parallel_rows_set_threads(threads);
                    spoil_palette();
                    std::vector<int32_t> asked, before;
                    const Written batch = in_one_call(frames, path, &asked, &before);
                    EXPECT_EQ(batch.answer, 0);
                    EXPECT_EQ(batch.file.size(), serial.file.size());
                    EXPECT_TRUE(batch.file == serial.file) << "the files differ";
                    EXPECT_EQ(batch.told, std::vector<std::string>{});
                    EXPECT_EQ(asked, first_frames(count));
                    EXPECT_EQ(before, first_frames(count));
                    EXPECT_EQ(palette(), serialPalette);
                    for (Image* picture : pictures) EXPECT_EQ(picture->pixels, nullptr);
                }
                if (choose != 0 || count < 3 || size.width != 37 || !have_tool("ffmpeg")) continue;
                const std::vector<Bytes> decoded = ffmpeg_frames(path, size.width, size.height);
                ASSERT_EQ(decoded.size(), size_t(count) + 1);
                for (int32_t k = 0; k <= count; ++k)
                    EXPECT_TRUE(decoded[size_t(k)] == reduced(frames[size_t(k % count)])) << "frame " << k;
            }
        }
    }
}

// A frame the frame-by-frame calls refuse ends the one call there, with the same answer, the same
// note and the same file: the frames before it, the header counting them. A frame without an
// image is refused without a word; one too large for the header, as frame 0, before a file is
// made. No frame after the refused one is asked for, and a picture that only later frames show
// stays locked as it was.
TEST_F(Flic, AFrameRefusedMidwayEndsTheCallWhereTheCallsEnd) {
    const int32_t cores = int32_t(std::max(1u, std::thread::hardware_concurrency()));
    Image* a = noisy(24, 9, 1);
    Image* b = noisy(24, 9, 2);
    Image* otherSize = noisy(25, 9, 3);
    Image* wide = keep(alloc_image(70000, 1, "test"));
    unlock_image(wide);
    Image* lockedAfter = noisy(24, 9, 4);
    lock_image(lockedAfter);
    struct Refused {
        const char* name;
        Image* image;
        std::vector<std::string> told;
    };
    const Refused refusals[] = {
        {"another size", otherSize, {"FLIC size is different, cannot add."}},
        {"too large", wide, {"The image is too large for a FLIC file."}},
        {"no image", nullptr, {}},
    };
    const std::string path = dir + "/refused.flc";
    for (const Refused& r : refusals)
        for (const int32_t at : {0, 1, 2, 2 * cores + 3, 4 * cores + 4}) {
            if (at == 0 && r.image == otherSize) continue;  // frame 0 sets the size
            std::vector<Image*> frames;
            for (int32_t k = 0; k < at; ++k) frames.push_back(k % 3 == 1 ? b : a);
            frames.push_back(r.image);
            for (int32_t k = 0; k < 2 * cores + 2; ++k) frames.push_back(k % 2 ? a : lockedAfter);
            parallel_rows_set_threads(1);
            const Written serial = frame_by_frame(frames, path);
            ASSERT_EQ(serial.answer, 1);
            ASSERT_EQ(serial.told, r.told);
            for (const int32_t threads : {1, 2, cores}) {
                SCOPED_TRACE(std::string(r.name) + " at frame " + std::to_string(at) + ", " + std::to_string(threads) +
                             " threads");
                parallel_rows_set_threads(threads);
                std::vector<int32_t> asked, before;
                const Written batch = in_one_call(frames, path, &asked, &before);
                EXPECT_EQ(batch.answer, 1);
                EXPECT_EQ(batch.told, r.told);
                EXPECT_TRUE(batch.file == serial.file) << "the files differ";
                EXPECT_EQ(asked, first_frames(at + 1));
                EXPECT_EQ(before, first_frames(at + 1));
                EXPECT_EQ(a->pixels, nullptr);
                EXPECT_EQ(b->pixels, nullptr);
                EXPECT_NE(lockedAfter->pixels, nullptr);
            }
        }
    unlock_image(lockedAfter);
}

// A write that fails is a failure told, never an animation written: at the close, when the whole
// file waited in the stream's buffer, and at a frame's rows in the middle of the frames, after
// which no frame is written. Pictures asked for ahead of the failure and never written are left
// as they were.
TEST_F(Flic, AFailedWriteEndsTheCallWithAFailure) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    Image* small = noisy(8, 5, 1);
    ASSERT_EQ(in_one_call({small, small}, "/dev/full").answer, 1);
    EXPECT_FALSE(told.empty());
    EXPECT_EQ(small->pixels, nullptr);

    // Frames of 10 kB: the buffer goes out, and fails, before frame 30, when the frames after
    // it have been asked for.
    Image* a = noisy(100, 100, 2);
    Image* b = noisy(100, 100, 3);
    Image* lockedAfter = noisy(100, 100, 4);
    lock_image(lockedAfter);
    std::vector<Image*> frames;
    for (int32_t k = 0; k < 100; ++k) frames.push_back(k >= 30 ? lockedAfter : k % 2 ? b : a);
    std::vector<int32_t> before;
    const Written batch = in_one_call(frames, "/dev/full", nullptr, &before);
    EXPECT_EQ(batch.answer, 1);
    EXPECT_FALSE(batch.told.empty());
    ASSERT_FALSE(before.empty());
    EXPECT_LT(before.back(), 30);
    EXPECT_EQ(a->pixels, nullptr);
    EXPECT_EQ(b->pixels, nullptr);
    EXPECT_NE(lockedAfter->pixels, nullptr);
    unlock_image(lockedAfter);
}

// A FLIC holds at most 65535 frames: the one call writes them and refuses the next, as the calls do.
TEST_F(Flic, TheOneCallRefusesTheFrameAfterTheLastAFlicHolds) {
    Image* dot = noisy(4, 1, 5);
    const std::string path = dir + "/many.flc";
    int32_t lastAsked = -1;
    told.clear();
    EXPECT_EQ(write_flic_frames(0x10000 + 3, [&](int32_t k) { return lastAsked = k, dot; }, path.c_str()), 1);
    EXPECT_EQ(told, std::vector<std::string>{"A FLIC file holds at most 65535 frames."});
    EXPECT_EQ(lastAsked, 0xFFFF);
    const Bytes f = read_bytes(path);
    EXPECT_EQ(get16(f, 6), 0xFFFFu);
    EXPECT_EQ(get32(f, 0), 928u + 4 + 0xFFFEu * (22 + 4));
    EXPECT_EQ(f.size(), get32(f, 0));
}

// Load Image reads a FLIC file through the loader's table.
TEST_F(Flic, LoadImageReadsAFlicFrame) {
    const std::string path = dir + "/load.fli";
    write_bytes(path, flic(0xAF11, 4, 3, {Frame{{palette256(), copy({9, 8, 7})}}}));
    Image* image = keep(load_image_file(nullptr, path.c_str()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->formatName, "FLI/FLC");
    EXPECT_EQ(reds(image)[0], 9);
}

}  // namespace
