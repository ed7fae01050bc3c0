// Rendering a large picture without a window against a plain copy of the same bytes, in the
// same run: the x_copy counter is a render's time over the copy's.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "app/app_reset.h"
#include "bench/copy_baseline.h"
#include "core/image.h"
#include "core/memory.h"
#include "display/render.h"
#include "display/scan_lines.h"

namespace {
constexpr int32_t kWidth = kBenchWidth;
constexpr int32_t kHeight = kBenchHeight;

BENCHMARK(BM_MemcpyPixels)->Unit(benchmark::kMillisecond)->UseRealTime();

// A picture with varied colours, so the dithered modes take both their paths.
Image* picture(int32_t width = kWidth, int32_t height = kHeight) {
    Image* image = alloc_image(width, height, "bench");
    uint8_t* p = image->pixels;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x, p += 4) {
            p[0] = uint8_t(x * 7 + y);
            p[1] = uint8_t(x ^ y);
            p[2] = uint8_t(y * 3 - x);
        }
    unlock_image(image);
    return image;
}

// Each render hands back the previous DIB, as a view does, so the copy and the render both
// write memory touched before.
void BM_Render(benchmark::State& state) {
    app_state_reset();
    Image* image = picture();
    const auto mode = int16_t(state.range(0));
    MemHandle dib = 0;
    double seconds = 0, copies = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dib = render_image_dib(image, 0, dib, mode, 0, kHeight - 1);
        benchmark::DoNotOptimize(dib);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        copies += copy_seconds();
        state.ResumeTiming();
    }
    state.counters["x_copy"] = seconds / copies;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kWidth) * kHeight * 4);
    vmem_free(dib);
    free_image(image);
    app_state_reset();
}
BENCHMARK(BM_Render)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

// The threaded modes at a few thread counts, to see where threads stop paying on this machine.
void BM_RenderThreads(benchmark::State& state) {
    scan_lines_set_threads(int32_t(state.range(1)));
    BM_Render(state);
    scan_lines_set_threads(0);
}
BENCHMARK(BM_RenderThreads)
    ->ArgsProduct({{1, 3, 4, 5, 6, 7}, {1, 2, 4, 8, 15}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Smaller pictures (a sequence frame's 640 x 480 first), one thread against all (0): where
// waking threads starts to pay.
void BM_RenderFrame(benchmark::State& state) {
    const auto kFrameWidth = int32_t(state.range(2)), kFrameHeight = kFrameWidth / 4 * 3;
    app_state_reset();
    scan_lines_set_threads(int32_t(state.range(1)));
    Image* image = picture(kFrameWidth, kFrameHeight);
    const auto mode = int16_t(state.range(0));
    MemHandle dib = 0;
    for (auto _ : state) {
        dib = render_image_dib(image, 0, dib, mode, 0, kFrameHeight - 1);
        benchmark::DoNotOptimize(dib);
    }
    vmem_free(dib);
    free_image(image);
    scan_lines_set_threads(0);
    app_state_reset();
}
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{0, 2, 4, 5, 6, 7}, {1, 0}, {256, 640, 1280, 2560}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
}  // namespace
