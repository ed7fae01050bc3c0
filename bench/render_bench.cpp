// Rendering a large picture without a window against a plain copy of the same bytes, in the
// same run.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

#include "app/app_reset.h"
#include "bench/copy_baseline.h"
#include "core/image.h"
#include "core/memory.h"
#include "display/render.h"

namespace {
constexpr int32_t kWidth = kBenchWidth;
constexpr int32_t kHeight = kBenchHeight;

BENCHMARK(BM_MemcpyPixels)->Unit(benchmark::kMillisecond);

// A picture with varied colours, so the dithered modes take both their paths.
Image* picture() {
    Image* image = alloc_image(kWidth, kHeight, "bench");
    uint8_t* p = image->pixels;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x, p += 4) {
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
    for (auto _ : state) {
        dib = render_image_dib(image, 0, dib, mode, 0, kHeight - 1);
        benchmark::DoNotOptimize(dib);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kWidth) * kHeight * 4);
    vmem_free(dib);
    free_image(image);
    app_state_reset();
}
BENCHMARK(BM_Render)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
}  // namespace
