// Decoding one 1920 x 1080 GIF file held in memory: our reader against giflib's, in the same run.
// giflib answers palette indexes; its run with the colour lookup into 32-bit pixels does the work
// our reader does.
#include <benchmark/benchmark.h>

#include <gif_lib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_reset.h"
#include "core/image.h"
#include "display/state.h"
#include "formats/bmp.h"
#include "formats/gif.h"
#include "platform/headless/test_api.h"

namespace {
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

// A photograph-like picture (smooth gradients with fine detail), dithered to the default palette
// by our writer, so the codes run to 12 bits with clears as in real files.
const std::vector<uint8_t>& file() {
    static const std::vector<uint8_t> bytes = [] {
        plat::headless::start();
        app_state_reset();
        Image* im = alloc_image(kWidth, kHeight, "bench");
        lock_image(im);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                uint8_t* p = image_pixel(im, x, y);
                p[0] = uint8_t(x * 255 / kWidth), p[1] = uint8_t(y * 255 / kHeight);
                p[2] = uint8_t((x / 7 + y / 5) % 64 + ((x * y) >> 14) % 128);
            }
        unlock_image(im);
        const std::string path = "/tmp/zolt_gif_bench_" + std::to_string(getpid()) + ".gif";
        display.chooseColors = 0;
        write_gif(im, path.c_str());
        free_image(im);
        std::vector<uint8_t> out;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(uint8_t(c));
            std::fclose(f);
        }
        std::remove(path.c_str());
        return out;
    }();
    return bytes;
}

struct Memory {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};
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
    if (gif && DGifSlurp(gif) == GIF_OK) {
        const ColorMapObject* map = gif->SColorMap;
        const GifByteType* in = gif->SavedImages[0].RasterBits;
        for (int32_t i = 0; i < kWidth * kHeight; ++i) {
            const GifColorType& c = map->Colors[in[i]];
            pixels.push_back(c.Red | c.Green << 8 | c.Blue << 16 | 0xFF000000u);
        }
    }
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
    if (ours != giflib_pixels(bytes)) state.SkipWithError("our reader and giflib disagree");
    for (auto _ : state) {
        Image* im = read_gif_bytes(bytes);
        benchmark::DoNotOptimize(im);
        free_image(im);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadGif)->Unit(benchmark::kMillisecond);

void BM_GiflibIndexes(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = file();
    for (auto _ : state) {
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
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        Memory m{&bytes};
        int error = 0;
        GifFileType* gif = DGifOpen(&m, read_memory, &error);
        if (!gif || DGifSlurp(gif) != GIF_OK) state.SkipWithError("giflib could not read the file");
        const ColorMapObject* map = gif->SColorMap;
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

}  // namespace
