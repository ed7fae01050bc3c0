// Relief, Variance and Perspective over a whole 4000 x 3000 picture, each as its engine runs in
// the area driver (the snapshot is the engines' source), against a plain pass that reads the
// snapshot and mask and writes the target, and against ImageMagick's -emboss and -distort
// Perspective on the same picture where the tool is installed (its times include reading the
// picture from a PPM file and starting the program).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app_reset.h"
#include "areas/state.h"
#include "core/image.h"
#include "core/parallel_rows.h"
#include "core/state.h"
#include "effects/card_placement.h"
#include "effects/neighbourhood.h"
#include "effects/state.h"

namespace {
constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;
constexpr size_t kPixels = size_t(kWidth) * kHeight;

struct Picture {
    Image* image = nullptr;
    std::vector<uint8_t> mask, snapshot;
    std::vector<int32_t> rows;

    Picture() : mask(kPixels, 255), rows(kHeight) {
        app_state_reset();
        image = alloc_image(kWidth, kHeight, "bench");
        lock_image(image);
        for (size_t i = 0; i < kPixels * 4; ++i) image->pixels[i] = uint8_t(i * 7 + i / 4093);
        snapshot.assign(image->pixels, image->pixels + kPixels * 4);
        for (int32_t y = 0; y < kHeight; ++y) rows[size_t(y)] = y * kWidth;
        core.targetImage = image;
        core.targetPixels = image->pixels, core.targetRows = image->rowTable;
        core.targetWidth = kWidth, core.targetHeight = kHeight;
        core.snapshotPixels = snapshot.data(), core.snapshotRows = rows.data();
        core.snapshotX = core.snapshotY = 0, core.snapshotWidth = kWidth, core.snapshotHeight = kHeight;
        areas.areaRect = {0, 0, kWidth - 1, kHeight - 1};
        areas.areaCenterX = kWidth / 2, areas.areaCenterY = kHeight / 2;
        areas.areaRadiusX = kWidth / 2, areas.areaRadiusY = kHeight / 2;
    }
    ~Picture() {
        free_image(image);
        app_state_reset();
    }
};

// Reads each snapshot pixel and mask byte and writes the target's colours: the least an area
// engine does.
void BM_PlainPass(benchmark::State& state) {
    Picture picture;
    for (auto _ : state) {
        uint8_t* p = picture.image->pixels;
        const uint8_t* s = picture.snapshot.data();
        const uint8_t* m = picture.mask.data();
        for (size_t i = 0; i < kPixels; ++i, p += 4, s += 4)
            if (m[i]) p[0] = uint8_t(255 - s[0]), p[1] = uint8_t(255 - s[1]), p[2] = uint8_t(255 - s[2]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);

// Argument: the threads the rows are shared among (0: as many as the machine has, at most 8).
void BM_Relief(benchmark::State& state) {
    Picture picture;
    parallel_rows_set_threads(int32_t(state.range(0)));
    effects.reliefDepth = 4;
    for (auto _ : state) {
        relief_area(picture.image->pixels, picture.mask.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Relief)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Variance(benchmark::State& state) {
    Picture picture;
    effects.varianceRadius = int32_t(state.range(0));
    parallel_rows_set_threads(int32_t(state.range(1)));
    for (auto _ : state) {
        variance_area(picture.image->pixels, picture.mask.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Variance)->Args({2, 1})->Args({2, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// The card turned 30 degrees about Y and 20 about X at three quarters of the picture's size.
void BM_Perspective(benchmark::State& state) {
    Picture picture;
    core.sourceImage = picture.image;
    parallel_rows_set_threads(int32_t(state.range(0)));
    effects.perspectiveRotX = 20, effects.perspectiveRotY = 30;
    effects.perspectivePosZ = 480, effects.perspectiveZoomH = effects.perspectiveZoomV = 360;
    for (auto _ : state) {
        perspective_area(picture.image->pixels, picture.mask.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Perspective)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same picture as a PPM file for ImageMagick, made once.
const std::string& ppm_path() {
    static const std::string path = [] {
        const std::string p = "/tmp/zolt_texture_bench_" + std::to_string(::getpid()) + ".ppm";
        Picture picture;
        if (FILE* f = std::fopen(p.c_str(), "wb")) {
            std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
            std::vector<uint8_t> rgb(kPixels * 3);
            for (size_t i = 0; i < kPixels; ++i)
                for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = picture.image->pixels[i * 4 + c];
            std::fwrite(rgb.data(), 1, rgb.size(), f);
            std::fclose(f);
        }
        std::atexit([] { std::remove(ppm_path().c_str()); });
        return p;
    }();
    return path;
}

void magick(benchmark::State& state, const std::string& operation) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    const std::string command = "convert " + ppm_path() + " " + operation + " null: 2>/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
}
void BM_MagickEmboss(benchmark::State& state) { magick(state, "-emboss 1"); }
BENCHMARK(BM_MagickEmboss)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// Reading alone, to take out of the two timings above and below.
void BM_MagickReadOnly(benchmark::State& state) { magick(state, ""); }
BENCHMARK(BM_MagickReadOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
void BM_MagickPerspective(benchmark::State& state) {
    magick(state, "-virtual-pixel transparent -distort Perspective '0,0 400,300 3999,0 3300,500 0,2999 600,2600 3999,2999 3500,2400'");
}
BENCHMARK(BM_MagickPerspective)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
