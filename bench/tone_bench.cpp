// Brightness over a whole 4000 x 3000 picture through a full mask, against a plain pass that
// reads the same mask and pixel bytes and writes the same pixel bytes, in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/app_reset.h"
#include "core/image.h"
#include "effects/level_tables.h"
#include "effects/tone.h"

namespace {
constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;
constexpr size_t kPixels = size_t(kWidth) * kHeight;

struct Picture {
    Image* image = nullptr;
    std::vector<uint8_t> mask;

    explicit Picture(uint8_t weight) : mask(kPixels, weight) {
        app_state_reset();
        level_tables_alloc();
        image = alloc_image(kWidth, kHeight, "bench");
        lock_image(image);
        for (size_t i = 0; i < kPixels * 4; ++i) image->pixels[i] = uint8_t(i * 7 + i / 4093);
    }
    ~Picture() {
        free_image(image);
        app_state_reset();
    }
};

// Inverts the colours where the mask is set: the same bytes read and written, no tables.
void BM_PlainPass(benchmark::State& state) {
    Picture picture(255);
    for (auto _ : state) {
        uint8_t* p = picture.image->pixels;
        const uint8_t* m = picture.mask.data();
        for (size_t i = 0; i < kPixels; ++i, p += 4)
            if (m[i]) p[0] = uint8_t(255 - p[0]), p[1] = uint8_t(255 - p[1]), p[2] = uint8_t(255 - p[2]);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels) * 5);
}
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);

void BM_Brightness(benchmark::State& state) {
    Picture picture(uint8_t(state.range(0)));
    level_tables_setup(kLevelBrightness, 30);
    for (auto _ : state) {
        level_tables_apply(picture.image, picture.mask.data(), 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels) * 5);
}
// Full weight, and a weight that blends every pixel.
BENCHMARK(BM_Brightness)->Arg(255)->Arg(128)->Unit(benchmark::kMillisecond);
}  // namespace
