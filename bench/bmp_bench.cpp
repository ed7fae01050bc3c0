// Reading and writing a 4000 x 3000 24-bit BMP, each against reading or writing the same number of
// bytes as a plain file, in the same run; x_fread and x_fwrite give each repetition's ratio, and
// the ratios printed at the end compare the medians of the repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_reset.h"
#include "core/image.h"
#include "formats/bmp.h"
#include "bench/plain_write.h"
#include "bench/ratio.h"
#include "platform/headless/test_api.h"

namespace {
constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

const std::string& path() {
    static const std::string p = "/tmp/zolt_bmp_bench_" + std::to_string(getpid()) + ".bmp";
    return p;
}

// The picture, and the file written from it that the read benchmarks read.
Image* picture() {
    static Image* image = [] {
        plat::headless::start();
        app_state_reset();
        Image* im = alloc_image(kWidth, kHeight, "bench");
        lock_image(im);
        for (int64_t i = 0; i < int64_t(kWidth) * kHeight * 4; ++i) im->pixels[i] = uint8_t(i * 7 + i / 4000);
        unlock_image(im);
        // The name is made first, so that it outlives the removal at exit.
        path();
        std::atexit([] { std::remove(path().c_str()); });
        write_bmp(im, path().c_str(), 24);
        return im;
    }();
    return image;
}
int64_t file_bytes() { return 54 + int64_t(kWidth) * 3 * kHeight; }

void BM_PlainRead(benchmark::State& state) {
    picture();
    std::vector<uint8_t> buffer(static_cast<size_t>(file_bytes()));
    const IterationClock clock;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path().c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
        std::fclose(f);
        benchmark::ClobberMemory();
    }
    clock.stop(state, "fread");
    state.SetBytesProcessed(int64_t(state.iterations()) * file_bytes());
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_ReadBmp(benchmark::State& state) {
    picture();
    const IterationClock clock;
    for (auto _ : state) {
        Image* im = read_bmp(std::fopen(path().c_str(), "rb"));
        benchmark::DoNotOptimize(im);
        free_image(im);
    }
    clock.stop_and_compare(state, "read", "fread", "x_fread");
    state.SetBytesProcessed(int64_t(state.iterations()) * file_bytes());
}
BENCHMARK(BM_ReadBmp)->Unit(benchmark::kMillisecond);

void BM_PlainWrite(benchmark::State& state) {
    picture();
    plain_write(state, file_bytes(), path() + ".plain");
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

void BM_WriteBmp(benchmark::State& state) {
    Image* im = picture();
    const std::string out = path() + ".out";
    const IterationClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(write_bmp(im, out.c_str(), 24));
    clock.stop_and_compare(state, "write", "fwrite", "x_fwrite");
    std::remove(out.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * file_bytes());
}
BENCHMARK(BM_WriteBmp)->Unit(benchmark::kMillisecond);

ZOLT_BENCH_RATIO(BM_ReadBmp, BM_PlainRead);
ZOLT_BENCH_RATIO(BM_WriteBmp, BM_PlainWrite);

}  // namespace
