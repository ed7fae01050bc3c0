// Decoding one 1920 x 1080 GIF file held in memory: our reader against giflib's, in the same run.
// giflib answers palette indexes; its run with the colour lookup into 32-bit pixels does the work
// our reader does. Writing a 4000 x 3000 picture: our writer against giflib's encoder given the
// indexes of our own reduction made in its loop (x_giflib), so both quantise and encode the same
// picture alike; against giflib's own quantiser and encoder (x_giflib_quantise); and our LZW coder
// alone against giflib's on the same indexes in memory (x_giflib_encode).
#include <benchmark/benchmark.h>

#include <gif_lib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_reset.h"
#include "bench/ratio.h"
#include "core/image.h"
#include "core/memory.h"
#include "display/output_reduction.h"
#include "display/state.h"
#include "formats/bmp.h"
#include "formats/gif.h"
#include "formats/gif_lzw.h"
#include "platform/headless/test_api.h"

namespace {
// Builds each input once and times giflib and our own code on it. file() supplies the three read
// benchmarks, write_picture() the three file writers and reduced() the two in-memory coders; they
// keep their result in a static because the benchmark library may enter a benchmark function
// several times while it settles the iteration count. The writing benchmarks leave their seconds
// per iteration under a name in IterationClock, so the giflib ones have to be registered above
// ours. If a baseline was filtered out, its ratio counter is simply absent.
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

// A photograph-like picture (smooth gradients with fine detail), dithered to the default palette
// by our writer, so the codes run to 12 bits with clears as in real files.
const std::vector<uint8_t>& file() {
    // The picture goes through a real file because write_gif takes a path; it is then read back
    // and removed, so no disk time enters the read loops. If the file can't be opened, the vector
    // stays empty.
    static const std::vector<uint8_t> bytes = [] {
        plat::headless::start();
        app_state_reset();
        Image* im = alloc_image(kWidth, kHeight, "bench");
        lock_image(im);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                uint8_t* p = image_pixel(im, x, y);
                // The ramps stay inside a byte: at x = 1919 red is 1919 * 255 / 1920 = 254. Blue
                // does too, with at most 63 from the first term and 127 from the second.
                p[0] = uint8_t(x * 255 / kWidth), p[1] = uint8_t(y * 255 / kHeight);
                p[2] = uint8_t((x / 7 + y / 5) % 64 + ((x * y) >> 14) % 128);
            }
        unlock_image(im);
        // The process id keeps two runs at the same time from writing over each other's file.
        const std::string path = "/tmp/zolt_gif_bench_" + std::to_string(getpid()) + ".gif";
        display.chooseColors = 0;
        write_gif(im, path.c_str());
        free_image(im);
        std::vector<uint8_t> out;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            // c is an int so that EOF stays distinct from a byte of 255.
            for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(uint8_t(c));
            std::fclose(f);
        }
        std::remove(path.c_str());
        return out;
    }();
    return bytes;
}

// The source giflib reads from: at counts the bytes already handed out and never passes the size,
// so size() - at can't wrap. The vector is borrowed and has to outlive the GifFileType.
struct Memory {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};
// giflib's input callback. A request past the end gets what is left: with 10 bytes remaining, a
// request for 16 returns 10 and the next one returns 0, which giflib takes as a failed read.
int read_memory(GifFileType* gif, GifByteType* out, int n) {
    auto& m = *static_cast<Memory*>(gif->UserData);
    const size_t count = std::min(size_t(n), m.bytes->size() - m.at);
    std::memcpy(out, m.bytes->data() + m.at, count);
    m.at += count;
    return int(count);
}

// giflib's pixels of the file, as the words our pictures hold.
std::vector<uint32_t> giflib_pixels(const std::vector<uint8_t>& bytes) {
    Memory m{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&m, read_memory, &error);
    std::vector<uint32_t> pixels;
    // On a failed open or decode the result stays empty, so the comparison in BM_ReadGif fails
    // instead of passing unnoticed.
    if (gif && DGifSlurp(gif) == GIF_OK) {
        const ColorMapObject* map = gif->SColorMap;
        const GifByteType* in = gif->SavedImages[0].RasterBits;
        for (int32_t i = 0; i < kWidth * kHeight; ++i) {
            const GifColorType& c = map->Colors[in[i]];
            // Red goes in the lowest byte and the top byte is 255: red 10, green 20, blue 30 give
            // 0xFF1E140A. The comparison covers the top byte too, so our reader must also set it
            // to 255.
            pixels.push_back(c.Red | c.Green << 8 | c.Blue << 16 | 0xFF000000u);
        }
    }
    // Closing also frees SavedImages and the colour map, so the pixels have to be copied out
    // before this.
    if (gif) DGifCloseFile(gif, &error);
    return pixels;
}

void BM_ReadGif(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = file();
    // Measured only when it decodes what giflib decodes.
    Image* check = read_gif_bytes(bytes);
    lock_image(check);
    std::vector<uint32_t> ours(size_t(kWidth) * kHeight);
    std::memcpy(ours.data(), check->pixels, ours.size() * 4);
    free_image(check);
    // The sizes are compared as well as the words. An error set before the loop keeps the loop
    // from running, so no time is reported for a wrong decode.
    if (ours != giflib_pixels(bytes)) state.SkipWithError("our reader and giflib disagree");
    for (auto _ : state) {
        Image* im = read_gif_bytes(bytes);
        benchmark::DoNotOptimize(im);
        // Allocating and freeing the picture are part of the measured time, as giflib's own open
        // and close are in its loops.
        free_image(im);
    }
    // Items are pixels, which makes the rates of the three read benchmarks directly comparable.
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadGif)->Unit(benchmark::kMillisecond);

void BM_GiflibIndexes(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = file();
    for (auto _ : state) {
        // Made anew for each pass: after one decode at stands at the end of the bytes, and a
        // second open would find nothing to read.
        Memory m{&bytes};
        int error = 0;
        GifFileType* gif = DGifOpen(&m, read_memory, &error);
        if (!gif || DGifSlurp(gif) != GIF_OK) state.SkipWithError("giflib could not read the file");
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        DGifCloseFile(gif, &error);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_GiflibIndexes)->Unit(benchmark::kMillisecond);

void BM_GiflibPixels(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = file();
    // Allocated once outside the loop, so the time holds the lookup and the stores but no
    // allocation.
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        Memory m{&bytes};
        int error = 0;
        GifFileType* gif = DGifOpen(&m, read_memory, &error);
        if (!gif || DGifSlurp(gif) != GIF_OK) state.SkipWithError("giflib could not read the file");
        const ColorMapObject* map = gif->SColorMap;
        // Packing the palette first leaves one table load per pixel. An index is a byte, so it
        // can't pass entry 255, and entries beyond ColorCount read as 0.
        uint32_t table[256] = {};
        for (int i = 0; i < map->ColorCount; ++i)
            table[i] = map->Colors[i].Red | map->Colors[i].Green << 8 | map->Colors[i].Blue << 16 | 0xFF000000u;
        const GifByteType* in = gif->SavedImages[0].RasterBits;
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = table[in[i]];
        benchmark::DoNotOptimize(pixels.data());
        DGifCloseFile(gif, &error);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_GiflibPixels)->Unit(benchmark::kMillisecond);

// ---- Writing ------------------------------------------------------------------------------------

constexpr int32_t kWriteWidth = 4000;
constexpr int32_t kWriteHeight = 3000;

// The three file writers share this path: each iteration overwrites the file, and each benchmark
// removes it after its clock has stopped.
const std::string& write_path() {
    static const std::string p = "/tmp/zolt_gif_write_bench_" + std::to_string(getpid()) + ".gif";
    return p;
}

// The reading benchmark's kind of picture at the larger size.
Image* write_picture() {
    static Image* image = [] {
        plat::headless::start();
        app_state_reset();
        // reduce() reads this setting again, so it has to be in place before the first reduction;
        // callers get the picture from here first.
        display.chooseColors = 0;
        Image* im = alloc_image(kWriteWidth, kWriteHeight, "bench");
        lock_image(im);
        for (int32_t y = 0; y < kWriteHeight; ++y)
            for (int32_t x = 0; x < kWriteWidth; ++x) {
                uint8_t* p = image_pixel(im, x, y);
                p[0] = uint8_t(x * 255 / kWriteWidth), p[1] = uint8_t(y * 255 / kWriteHeight);
                p[2] = uint8_t((x / 7 + y / 5) % 64 + ((x * y) >> 14) % 128);
            }
        unlock_image(im);
        return im;
    }();
    return image;
}

// Our reduction of the picture as the writer makes it, and its palette.
struct Reduced {
    uint8_t* indexes = nullptr;
    GifColorType colours[256] = {};
};
Reduced reduce(Image* im) {
    Reduced r;
    uint8_t red[256], green[256], blue[256];
    lock_image(im);
    r.indexes = reduce_image_for_output(im, red, green, blue, 1, display.chooseColors);
    unlock_image(im);
    // The reduction answers three separate channel arrays, while giflib wants one array of colour
    // triples.
    for (int i = 0; i < 256; ++i) r.colours[i] = {red[i], green[i], blue[i]};
    return r;
}

// giflib writes the indexes as an 87a file of one image, a line at a time.
bool giflib_write(GifFileType* gif, const GifColorType* colours, const uint8_t* indexes) {
    // Takes over gif: it is closed here whether or not the steps succeed, and a null one gives
    // false, so callers can pass the result of an open call directly. The map belongs to this
    // function and is freed at the end.
    ColorMapObject* map = GifMakeMapObject(256, colours);
    bool ok = gif && map && EGifPutScreenDesc(gif, kWriteWidth, kWriteHeight, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, kWriteWidth, kWriteHeight, false, nullptr) == GIF_OK;
    // The cast is needed because EGifPutLine takes a non-const line and masks it in place to the
    // palette's bit depth. With 256 colours the mask is 255, so the shared indexes come out
    // unchanged.
    for (int32_t y = 0; ok && y < kWriteHeight; ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(indexes + int64_t(y) * kWriteWidth), kWriteWidth) == GIF_OK;
    int error = 0;
    // The close writes the file's trailer, so a failure here means an incomplete file and counts
    // as a failed write.
    if (gif && EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    GifFreeMapObject(map);
    return ok;
}

void BM_GiflibWrite(benchmark::State& state) {
    Image* im = write_picture();
    const IterationClock clock;
    for (auto _ : state) {
        // Reduced inside the loop because write_gif reduces on each call too; moving it out would
        // leave the baseline with the encoding alone.
        Reduced r = reduce(im);
        int error = 0;
        // false lets giflib replace an existing file; with true the second iteration would fail on
        // the file left by the first.
        if (!giflib_write(EGifOpenFileName(write_path().c_str(), false, &error), r.colours, r.indexes))
            state.SkipWithError("giflib could not write the file");
        mem_free_numbered(r.indexes);
    }
    clock.stop(state, "giflib write");
    std::remove(write_path().c_str());
    state.SetItemsProcessed(int64_t(state.iterations()) * kWriteWidth * kWriteHeight);
}
BENCHMARK(BM_GiflibWrite)->Unit(benchmark::kMillisecond);

// giflib's median cut on the picture's planes (split beforehand), then its encoder.
void BM_GiflibQuantiseWrite(benchmark::State& state) {
    Image* im = write_picture();
    const size_t n = size_t(kWriteWidth) * kWriteHeight;
    std::vector<uint8_t> planes[3], indexes(n);
    lock_image(im);
    for (int c = 0; c < 3; ++c) {
        planes[c].resize(n);
        // Pixels are four bytes apart, so the green of pixel 2 comes from byte 2 * 4 + 1 = 9. The
        // fourth byte is left out.
        for (size_t i = 0; i < n; ++i) planes[c][i] = im->pixels[i * 4 + c];
    }
    unlock_image(im);
    const IterationClock clock;
    for (auto _ : state) {
        // giflib_write stores 256 colours whatever size comes back, so entries the quantiser
        // leaves unused must be zeroed. size is both input and output and is therefore set again
        // for each pass.
        GifColorType colours[256] = {};
        int size = 256, error = 0;
        if (GifQuantizeBuffer(kWriteWidth, kWriteHeight, &size, planes[0].data(), planes[1].data(), planes[2].data(),
                              indexes.data(), colours) != GIF_OK ||
            !giflib_write(EGifOpenFileName(write_path().c_str(), false, &error), colours, indexes.data()))
            state.SkipWithError("giflib could not write the file");
    }
    clock.stop(state, "giflib quantise write");
    std::remove(write_path().c_str());
    state.SetItemsProcessed(int64_t(state.iterations()) * kWriteWidth * kWriteHeight);
}
BENCHMARK(BM_GiflibQuantiseWrite)->Unit(benchmark::kMillisecond);

void BM_WriteGif(benchmark::State& state) {
    Image* im = write_picture();
    const IterationClock clock;
    for (auto _ : state)
        if (write_gif(im, write_path().c_str()) != 0) state.SkipWithError("our writer failed");
    // Stopped before the file is removed. Below 1 means our writer is faster: 90 ms against 180 ms
    // gives 0.5.
    clock.stop_and_compare(state, "write", "giflib write", "x_giflib");
    clock.stop_and_compare(state, "write", "giflib quantise write", "x_giflib_quantise");
    std::remove(write_path().c_str());
    state.SetItemsProcessed(int64_t(state.iterations()) * kWriteWidth * kWriteHeight);
}
BENCHMARK(BM_WriteGif)->Unit(benchmark::kMillisecond);

// One reduction serves both coders, so they compress identical indexes and its cost stays out of
// their times.
const Reduced& reduced() {
    static const Reduced r = reduce(write_picture());
    return r;
}

// giflib's output callback: it appends and answers the full count, since giflib takes a smaller
// one as a write error.
int write_memory(GifFileType* gif, const GifByteType* bytes, int n) {
    auto& out = *static_cast<std::vector<uint8_t>*>(gif->UserData);
    out.insert(out.end(), bytes, bytes + n);
    return n;
}

void BM_GiflibEncode(benchmark::State& state) {
    const Reduced& r = reduced();
    std::vector<uint8_t> out;
    // Room enough that appending doesn't reallocate while timed: codes have at most 12 bits, so
    // 12,000,000 pixels need about 18,000,000 bytes plus block lengths and clear codes, against
    // 24,000,000 reserved. clear() keeps the capacity.
    out.reserve(size_t(kWriteWidth) * kWriteHeight * 2);
    const IterationClock clock;
    for (auto _ : state) {
        out.clear();
        int error = 0;
        if (!giflib_write(EGifOpen(&out, write_memory, &error), r.colours, r.indexes))
            state.SkipWithError("giflib could not encode");
        benchmark::DoNotOptimize(out.data());
    }
    clock.stop(state, "giflib encode");
    state.SetItemsProcessed(int64_t(state.iterations()) * kWriteWidth * kWriteHeight);
    // The size from the last pass, as out is emptied before each one. It includes the headers and
    // the 768-byte palette.
    state.counters["file_bytes"] = double(out.size());
}
BENCHMARK(BM_GiflibEncode)->Unit(benchmark::kMillisecond);

void BM_GifLzwEncode(benchmark::State& state) {
    const Reduced& r = reduced();
    std::vector<uint8_t> out;
    out.reserve(size_t(kWriteWidth) * kWriteHeight * 2);
    // Captures nothing and reaches the vector through the context pointer, the last argument of
    // the encode call below.
    const auto sink = [](void* c, const uint8_t* bytes, size_t n) {
        auto& o = *static_cast<std::vector<uint8_t>*>(c);
        o.insert(o.end(), bytes, bytes + n);
        return int32_t(0);
    };
    const IterationClock clock;
    for (auto _ : state) {
        out.clear();
        if (gif_lzw_encode_rows(8, r.indexes, kWriteWidth, kWriteHeight, sink, nullptr, &out) != 0)
            state.SkipWithError("our coder failed");
        benchmark::DoNotOptimize(out.data());
    }
    clock.stop_and_compare(state, "encode", "giflib encode", "x_giflib_encode");
    state.SetItemsProcessed(int64_t(state.iterations()) * kWriteWidth * kWriteHeight);
    state.counters["file_bytes"] = double(out.size());
}
BENCHMARK(BM_GifLzwEncode)->Unit(benchmark::kMillisecond);

}  // namespace
