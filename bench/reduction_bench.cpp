// Reducing a large picture to what the file writers store, in each output form, against a plain
// copy of the same bytes in the same run: the x_copy counter is a reduction's time over the copy's.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "app/app_reset.h"
#include "bench/copy_baseline.h"
#include "core/image.h"
#include "core/memory.h"
#include "display/output_reduction.h"

namespace {

BENCHMARK(BM_MemcpyPixels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Reduce(benchmark::State& state) {
    app_state_reset();
    Image* image = alloc_image(kBenchWidth, kBenchHeight, "bench");
    uint8_t* p = image->pixels;
    for (int32_t y = 0; y < kBenchHeight; ++y)
        for (int32_t x = 0; x < kBenchWidth; ++x, p += 4) {
            p[0] = uint8_t(x * 7 + y);
            p[1] = uint8_t(x ^ y);
            p[2] = uint8_t(y * 3 - x);
        }
    const auto form = int16_t(state.range(0));
    uint8_t red[256], green[256], blue[256];
    double seconds = 0, copies = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        uint8_t* out = reduce_image_for_output(image, red, green, blue, form, 0);
        benchmark::DoNotOptimize(out);
        mem_free_numbered(out);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        copies += copy_seconds();
        state.ResumeTiming();
    }
    state.counters["x_copy"] = seconds / copies;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBenchWidth) * kBenchHeight * 4);
    unlock_image(image);
    free_image(image);
    app_state_reset();
}
BENCHMARK(BM_Reduce)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
