// Brightness over a whole 4000 x 3000 picture through a full mask, against a plain pass that
// reads the same mask and pixel bytes and writes the same pixel bytes, in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/app_reset.h"
#include "bench/ratio.h"
#include "areas/state.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/state.h"
#include "display/state.h"
#include "effects/level_tables.h"
#include "effects/state.h"
#include "effects/tone.h"
#include "operations/dispatch.h"
#include "operations/runner.h"
#include "operations/state.h"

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

// The engine alone at full weight, the baseline of the driver's runs.
void BM_BrightnessEngine(benchmark::State& state) {
    Picture picture(255);
    level_tables_setup(kLevelBrightness, 30);
    for (auto _ : state) {
        level_tables_apply(picture.image, picture.mask.data(), 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels) * 5);
}
BENCHMARK(BM_BrightnessEngine)->Unit(benchmark::kMillisecond);

// The whole run's driver over the picture in a view: the undo snapshot, the row walk through the
// row table and the mask, the progress of every row.
void BM_BrightnessDriver(benchmark::State& state) {
    Picture picture(255);
    display.viewCount = 1;
    display.viewimgs = {picture.image};
    display.viewWnds = {0};
    display.vtype = {0};
    areas.maskHandle = vmem_alloc(int32_t(kPixels), "mask");
    std::memset(vmem_lock(areas.maskHandle), 255, kPixels);
    vmem_unlock(areas.maskHandle);
    areas.maskWidth = kWidth;
    areas.maskHeight = kHeight;
    areas.areaRect = {0, 0, kWidth - 1, kHeight - 1};
    core.currentOp = 3172;
    core.undoWant = int32_t(state.range(0));
    effects.brightnessAmount = 30;
    level_tables_setup(kLevelBrightness, 30);
    operations.opWorkers = find_engine(3172, OpDriver::color)->workers;
    unlock_image(picture.image);
    for (auto _ : state) {
        if (drive_color_op(0, 0) != 0) state.SkipWithError("the run failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels) * 5);
    vmem_free(areas.maskHandle);
    areas.maskHandle = 0;
    lock_image(picture.image);
}
// Undo levels 3 (the snapshot kept) and 0 (saved for a cancel, then dropped).
BENCHMARK(BM_BrightnessDriver)->Arg(3)->Arg(0)->Unit(benchmark::kMillisecond);
ZOLT_BENCH_RATIO(BM_BrightnessDriver, BM_BrightnessEngine);
}  // namespace
