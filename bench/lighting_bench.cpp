// The lighting and colour engines over a 2000 x 1500 selection, each against a plain pass that
// reads the same mask and pixel bytes and writes the same pixel bytes, in the same run. The
// engines are called as their drivers call them: row by row, where the mask is set.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/app_reset.h"
#include "areas/state.h"
#include "core/image.h"
#include "core/state.h"
#include "effects/asterize.h"
#include "effects/color_analysis.h"
#include "effects/engine.h"
#include "effects/refraction.h"
#include "effects/refraction_profiles.h"
#include "effects/state.h"

namespace {
// Times effect engines over one generated picture whose mask selects every pixel. Each benchmark
// builds a Picture, which resets the program's state and points the shared core and areas state at
// its own buffers, then sets its effect's options, then loops. Engines that work on single pixels
// are driven through points() or colours(); the sampling and histogram ones take the whole picture
// in one call. The picture isn't refilled between iterations, so a pass starts from what the one
// before left.
constexpr int32_t kWidth = 2000;
constexpr int32_t kHeight = 1500;
constexpr size_t kPixels = size_t(kWidth) * kHeight;

// Only one may exist at a time, because the constructor points process-wide state at this object's
// vectors.
struct Picture {
    Image* image = nullptr;
    std::vector<uint8_t> mask;
    std::vector<int32_t> rows;
    std::vector<int32_t> bins = std::vector<int32_t>(768);

    Picture() : mask(kPixels, 255), rows(size_t(kHeight)) {
        app_state_reset();
        image = alloc_image(kWidth, kHeight, "bench");
        lock_image(image);
        // Stepping by 7 alone would give a channel only 64 different values, as its bytes lie 4
        // apart and 28 shares the factor 4 with 256. The second term shifts the pattern by one
        // every 4093 bytes and so reaches the rest.
        for (size_t i = 0; i < kPixels * 4; ++i) image->pixels[i] = uint8_t(i * 7 + i / 4093);
        // Row starts count pixels, not bytes: row 2 starts at 4000.
        for (int32_t y = 0; y < kHeight; ++y) rows[size_t(y)] = y * kWidth;
        core.targetRows = rows.data();
        // One block of 768 counters, 256 for each channel.
        core.rhis = bins.data(), core.ghis = bins.data() + 256, core.bhis = bins.data() + 512;
        // The right and bottom edges are inclusive, hence 1999 and 1499.
        areas.areaRect = {0, 0, kWidth - 1, kHeight - 1};
        // The ellipse fills the selection.
        areas.areaCenterX = kWidth / 2, areas.areaCenterY = kHeight / 2;
        areas.areaRadiusX = kWidth / 2, areas.areaRadiusY = kHeight / 2;
    }
    ~Picture() {
        // The pointers are cleared before the vectors behind them are destroyed, so the shared
        // state isn't left pointing at freed memory.
        core.targetRows = nullptr;
        core.rhis = core.ghis = core.bhis = nullptr;
        free_image(image);
        app_state_reset();
    }
    // Calls w with coordinates and mask strength. p moves on for unselected pixels too, which
    // keeps it in step with x and y.
    void points(PointWorker w) {
        uint8_t* p = image->pixels;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x, p += 4)
                if (const int32_t m = mask[size_t(y) * kWidth + size_t(x)]) w(p, x, y, m);
    }
    void colours(ColorWorker w) {
        uint8_t* p = image->pixels;
        for (size_t i = 0; i < kPixels; ++i, p += 4)
            if (mask[i]) w(p, mask[i]);
    }
};

// Five bytes a pixel, four of colour and one of mask: 15,000,000 an iteration.
void report(benchmark::State& state) { state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels) * 5); }

// Inverts the colours where the mask is set: the same bytes read and written, no engine.
void BM_PlainPass(benchmark::State& state) {
    Picture picture;
    for (auto _ : state) {
        uint8_t* p = picture.image->pixels;
        const uint8_t* m = picture.mask.data();
        for (size_t i = 0; i < kPixels; ++i, p += 4)
            if (m[i]) p[0] = uint8_t(255 - p[0]), p[1] = uint8_t(255 - p[1]), p[2] = uint8_t(255 - p[2]);
        benchmark::ClobberMemory();
    }
    report(state);
}
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);

void BM_Asterize(benchmark::State& state) {
    Picture picture;
    // Options are set after Picture is built, because its constructor runs app_state_reset.
    effects.asterizeTaper = 1, effects.asterizeCenterGlow = 1;
    for (auto _ : state) {
        // The setup is timed with the pass, once for the whole picture and not for each pixel.
        asterize_setup();
        picture.points(asterize_pixel);
        benchmark::ClobberMemory();
    }
    report(state);
}
BENCHMARK(BM_Asterize)->Unit(benchmark::kMillisecond);

void BM_Annular(benchmark::State& state) {
    Picture picture;
    for (auto _ : state) {
        annular_setup();
        picture.points(annular_pixel);
        benchmark::ClobberMemory();
    }
    report(state);
}
BENCHMARK(BM_Annular)->Unit(benchmark::kMillisecond);

void BM_Refraction(benchmark::State& state) {
    Picture picture;
    // The preset is loaded once, outside the timed loop, and after the reset in the constructor.
    refraction_load_preset(1);
    for (auto _ : state) {
        refraction_setup();
        picture.points(refraction_pixel);
        benchmark::ClobberMemory();
    }
    report(state);
}
BENCHMARK(BM_Refraction)->Unit(benchmark::kMillisecond);

void BM_Colorize(benchmark::State& state) {
    Picture picture;
    for (auto _ : state) {
        picture.colours(colorize_pixel);
        benchmark::ClobberMemory();
    }
    report(state);
}
BENCHMARK(BM_Colorize)->Unit(benchmark::kMillisecond);

void BM_ColorSample(benchmark::State& state) {
    Picture picture;
    effects.sampleIncludeExtremes = 1;
    for (auto _ : state) {
        // Gets the whole mask and walks the picture itself, so this time has no per-pixel call
        // from the benchmark.
        color_sample_area(picture.image->pixels, picture.mask.data());
        benchmark::ClobberMemory();
    }
    report(state);
}
BENCHMARK(BM_ColorSample)->Unit(benchmark::kMillisecond);

void BM_HistogramGather(benchmark::State& state) {
    Picture picture;
    for (auto _ : state) {
        histogram_gather_area(picture.image->pixels, picture.mask.data());
        benchmark::ClobberMemory();
    }
    report(state);
}
BENCHMARK(BM_HistogramGather)->Unit(benchmark::kMillisecond);
}  // namespace
