// Writing and reading a 4000 x 3000 photograph-like picture in the two IFF forms, the 24-plane
// ILBM (argument 0) and TRIM (argument 1), against writing and reading its raw 24-bit pixel bytes
// as a plain file in the same run; x_fwrite and x_fread give each repetition's ratio, and the
// ratios printed at the end compare the medians of the repetitions. The other counters give the
// file's size as a fraction of the raw bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/app_reset.h"
#include "core/image.h"
#include "formats/iff.h"
#include "bench/plain_write.h"
#include "bench/ratio.h"
#include "platform/headless/test_api.h"

namespace {
constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;
constexpr int64_t kRawBytes = int64_t(kWidth) * kHeight * 3;

// The file of each form: 0 ILBM, 1 TRIM.
const std::string& path(int form = 1) {
    static const std::string p[2] = {"/tmp/zolt_iff_bench_" + std::to_string(getpid()) + ".iff",
                                     "/tmp/zolt_iff_bench_" + std::to_string(getpid()) + ".trm"};
    return p[form];
}

uint8_t clamp_byte(double v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Smooth shading in each channel, a few hard-edged shapes and a little sensor noise; and the
// files of both forms written from it that the read benchmark reads.
Image* picture() {
    static Image* image = [] {
        plat::headless::start();
        app_state_reset();
        Image* im = alloc_image(kWidth, kHeight, "bench");
        lock_image(im);
        uint32_t s = 1;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                uint8_t* p = image_pixel(im, x, y);
                const double shade = 60 * std::sin(x / 310.0) * std::cos(y / 190.0) + 30 * std::sin((x + 2 * y) / 97.0);
                const bool shape = (x / 500 + y / 400) % 3 == 0 && (x % 500) < 350 && (y % 400) < 260;
                for (int c = 0; c < 3; ++c) {
                    s = s * 214013 + 2531011;
                    const double noise = double((s >> 16) % 9) - 4;
                    const double base = shape ? 40 + 70 * c : 110 + 25 * c;
                    p[c] = clamp_byte(base + shade * (1 + 0.3 * c) + noise);
                }
            }
        unlock_image(im);
        // The names are made first, so that they outlive the removal at exit.
        path();
        std::atexit([] {
            for (int form : {0, 1}) std::remove(path(form).c_str());
        });
        for (int form : {0, 1}) write_iff(im, path(form).c_str(), int16_t(form));
        return im;
    }();
    return image;
}

int64_t file_bytes(int form) {
    struct stat st {};
    return ::stat(path(form).c_str(), &st) == 0 ? int64_t(st.st_size) : 0;
}

void BM_PlainWrite(benchmark::State& state) {
    picture();
    plain_write(state, kRawBytes, path() + ".plain");
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

void BM_IffWrite(benchmark::State& state) {
    Image* im = picture();
    const int form = int(state.range(0));
    const std::string out = path(form) + ".out";
    const IterationClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(write_iff(im, out.c_str(), int16_t(form)));
    clock.stop_and_compare(state, "write" + std::to_string(form), "fwrite", "x_fwrite");
    std::remove(out.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * kRawBytes);
    state.counters["file_bytes"] = double(file_bytes(form));
    state.counters["of_raw"] = double(file_bytes(form)) / double(kRawBytes);
}
BENCHMARK(BM_IffWrite)->ArgName("trim")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state) {
    picture();
    const std::string raw = path() + ".raw";
    {
        const std::vector<uint8_t> buffer(static_cast<size_t>(kRawBytes), 7);
        std::FILE* f = std::fopen(raw.c_str(), "wb");
        std::fwrite(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
    }
    std::vector<uint8_t> buffer(static_cast<size_t>(kRawBytes));
    const IterationClock clock;
    for (auto _ : state) {
        std::FILE* f = std::fopen(raw.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
        std::fclose(f);
        benchmark::ClobberMemory();
    }
    clock.stop(state, "fread");
    std::remove(raw.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * kRawBytes);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_IffRead(benchmark::State& state) {
    picture();
    const std::string& file = path(int(state.range(0)));
    const IterationClock clock;
    for (auto _ : state) {
        Image* im = read_iff(std::fopen(file.c_str(), "rb"), file.c_str());
        benchmark::DoNotOptimize(im);
        free_image(im);
    }
    clock.stop_and_compare(state, "read" + std::to_string(state.range(0)), "fread", "x_fread");
    state.SetBytesProcessed(int64_t(state.iterations()) * kRawBytes);
}
BENCHMARK(BM_IffRead)->ArgName("trim")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

ZOLT_BENCH_RATIO(BM_IffWrite, BM_PlainWrite);
ZOLT_BENCH_RATIO(BM_IffRead, BM_PlainRead);

}  // namespace
