// The colour tools on a 4000 x 3000 picture against the plain copy of its bytes in the same run:
// a flood fill that covers the whole picture, one over a comb whose every other row leaves a
// pending seed at each tooth, and the colour key in both tolerance modes.
#include <benchmark/benchmark.h>

#include "app/app_reset.h"
#include "areas/color_key.h"
#include "areas/flood_fill.h"
#include "areas/state.h"
#include "bench/copy_baseline.h"
#include "core/image.h"

namespace {

// A picture painted by at(x, y) -> 0 or 1: two colours 9 apart in every channel.
template <class At>
Image* picture(At at) {
    app_state_reset();
    Image* image = alloc_image(kBenchWidth, kBenchHeight, "bench");
    for (int64_t i = 0; i < int64_t(kBenchWidth) * kBenchHeight; ++i) {
        const uint8_t v = at(int32_t(i % kBenchWidth), int32_t(i / kBenchWidth)) ? 100 : 109;
        image->pixels[i * 4] = image->pixels[i * 4 + 1] = image->pixels[i * 4 + 2] = v;
    }
    unlock_image(image);
    areas.keyRangeRgb = {4, 4, 4};
    areas.keyRangeHsl = {10, 10, 4};
    return image;
}

void done(benchmark::State& state, Image* image) {
    state.SetBytesProcessed(int64_t(state.iterations()) * kBenchWidth * kBenchHeight * 4);
    free_image(image);
    app_state_reset();
}

void BM_FloodFillWholePicture(benchmark::State& state) {
    Image* image = picture([](int32_t, int32_t) { return true; });
    for (auto _ : state) {
        areas.areaCenterX = kBenchWidth / 2, areas.areaCenterY = kBenchHeight / 2;
        mask_flood_fill(image);
        benchmark::ClobberMemory();
    }
    done(state, image);
}

void BM_FloodFillComb(benchmark::State& state) {
    Image* image = picture([](int32_t x, int32_t y) { return y % 2 == 0 || x % 2 == 0; });
    for (auto _ : state) {
        areas.areaCenterX = 0, areas.areaCenterY = 0;
        mask_flood_fill(image);
        benchmark::ClobberMemory();
    }
    done(state, image);
}

void BM_ColorKey(benchmark::State& state) {
    Image* image = picture([](int32_t x, int32_t y) { return (x ^ y) & 1; });
    areas.keyUseHsl = int16_t(state.range(0));
    areas.keyColor = {100, 100, 100};
    for (auto _ : state) {
        mask_color_key(image);
        benchmark::ClobberMemory();
    }
    done(state, image);
}

}  // namespace

BENCHMARK(BM_MemcpyPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFillWholePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFillComb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
