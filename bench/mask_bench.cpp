// The ellipse selection of a 4000 x 3000 picture with edge fade and grow (the rasteriser, then
// the shaping) against filling the same mask bytes with memset, in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/app_reset.h"
#include "areas/area_tools.h"
#include "areas/mask.h"
#include "areas/rasterise.h"
#include "areas/state.h"
#include "areas/transparency.h"
#include "bench/ratio.h"
#include "core/image.h"

namespace {
// Times building an ellipse mask, with and without the shaping step, against a memset of as many
// bytes. All three report the full 12,000,000 mask bytes per iteration, so their rates compare
// directly. The two ellipse benchmarks work through the shared areas state: they reset it,
// allocate the picture, set the geometry, and reset it again at the end so that no setting reaches
// the next benchmark.
constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

void BM_MemsetMask(benchmark::State& state) {
    std::vector<uint8_t> mask(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        std::memset(mask.data(), 255, mask.size());
        // Without these two the compiler could drop the memset, since nothing reads the mask.
        benchmark::DoNotOptimize(mask.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(mask.size()));
}
BENCHMARK(BM_MemsetMask)->Unit(benchmark::kMillisecond);

void BM_EllipseWithEdgeFadeAndGrow(benchmark::State& state) {
    app_state_reset();
    Image* image = alloc_image(kWidth, kHeight, "bench");
    unlock_image(image);
    areas.AreaMode = kToolEllipse;
    areas.TranEdge = 50;
    areas.TranGrow = 90;
    for (auto _ : state) {
        // Set again for each pass, so that both steps start from the same geometry whatever the
        // shaping leaves behind. The box is inclusive: columns 10 to 3989 are 3980 wide, twice the
        // radius of 1990.
        areas.areaCenterX = kWidth / 2, areas.areaCenterY = kHeight / 2;
        areas.areaRadiusX = kWidth / 2 - 10, areas.areaRadiusY = kHeight / 2 - 10;
        areas.areaRect = {10, 10, kWidth - 11, kHeight - 11};
        mask_fill_ellipse(image);
        mask_shape_transparency(image);
        benchmark::DoNotOptimize(areas.maskPixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    free_image(image);
    app_state_reset();
}
BENCHMARK(BM_EllipseWithEdgeFadeAndGrow)->Unit(benchmark::kMillisecond);

// The rasteriser alone, to tell its share from the shaping's.
void BM_EllipseFill(benchmark::State& state) {
    app_state_reset();
    Image* image = alloc_image(kWidth, kHeight, "bench");
    unlock_image(image);
    areas.areaCenterX = kWidth / 2, areas.areaCenterY = kHeight / 2;
    areas.areaRadiusX = kWidth / 2 - 10, areas.areaRadiusY = kHeight / 2 - 10;
    for (auto _ : state) {
        mask_fill_ellipse(image);
        benchmark::ClobberMemory();
    }
    // Counts the whole picture, though the ellipse covers only about 78 percent of it.
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    free_image(image);
    app_state_reset();
}
BENCHMARK(BM_EllipseFill)->Unit(benchmark::kMillisecond);
}  // namespace

// The macro turns both names into text, so after renaming a benchmark these lines still compile
// but no longer match it.
ZOLT_BENCH_RATIO(BM_EllipseWithEdgeFadeAndGrow, BM_MemsetMask);
ZOLT_BENCH_RATIO(BM_EllipseFill, BM_MemsetMask);
