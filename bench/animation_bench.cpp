// Writing 100 frames of 640 x 480 as a 24-bit AVI file and as an FLC file (also 1000 frames, whose
// cost should be ten times that of 100), each against writing the same number of bytes, frame by
// frame, as a plain file in the same run. The FLC is written one call a frame (the sequence
// run's way) and in one call for all frames (the film export's way).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_reset.h"
#include "bench/ratio.h"
#include "core/image.h"
#include "formats/avi.h"
#include "formats/flic.h"
#include "platform/headless/test_api.h"

namespace {
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kFrames = 100;
constexpr int64_t kPixels = int64_t(kWidth) * kHeight;

std::string path(const char* what) { return "/tmp/zolt_animation_bench_" + std::to_string(getpid()) + what; }

// Two pictures the frames alternate between, so that no frame repeats the one before it.
Image* picture(int k) {
    static Image* images[2] = {};
    if (!images[0]) {
        plat::headless::start();
        app_state_reset();
        for (int i = 0; i < 2; ++i) {
            images[i] = alloc_image(kWidth, kHeight, "bench");
            lock_image(images[i]);
            for (int64_t p = 0; p < kPixels * 4; ++p) images[i]->pixels[p] = uint8_t(p * 7 + p / 2560 + i * 50);
            unlock_image(images[i]);
        }
    }
    return images[k & 1];
}

// The bytes of each file: the AVI's headers, chunks and index; the FLC's header, first frame with
// its palette, later frames and ring frame.
constexpr int64_t kAviFrame = 8 + kPixels * 3;
constexpr int64_t kAviBytes = 4096 + kFrames * kAviFrame + 8 + 16 * kFrames;
constexpr int64_t flc_bytes(int64_t frames) { return 128 + 16 + 778 + 6 + kPixels + frames * (22 + kPixels); }

// A plain file of total bytes written in frames of frame bytes.
void plain_write(benchmark::State& state, int64_t total, int64_t frame) {
    picture(0);
    const std::vector<uint8_t> buffer(size_t(frame), 7);
    const std::string out = path(".plain");
    for (auto _ : state) {
        std::FILE* f = std::fopen(out.c_str(), "wb");
        for (int64_t done = 0; done < total; done += frame)
            benchmark::DoNotOptimize(std::fwrite(buffer.data(), 1, size_t(std::min(frame, total - done)), f));
        std::fclose(f);
    }
    std::remove(out.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * total);
}

void BM_PlainWriteAviBytes(benchmark::State& state) { plain_write(state, kAviBytes, kAviFrame); }
BENCHMARK(BM_PlainWriteAviBytes)->Unit(benchmark::kMillisecond);

void BM_WriteAvi24(benchmark::State& state) {
    picture(0);
    const std::string out = path(".avi");
    for (auto _ : state) {
        AviWriter* writer = nullptr;
        for (int k = 0; k < kFrames; ++k) benchmark::DoNotOptimize(avi_write_image(&writer, out.c_str(), picture(k), 24, 0));
        benchmark::DoNotOptimize(avi_close(writer));
    }
    std::remove(out.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * kAviBytes);
}
BENCHMARK(BM_WriteAvi24)->Unit(benchmark::kMillisecond);

void BM_PlainWriteFlcBytes(benchmark::State& state) { plain_write(state, flc_bytes(state.range(0)), 22 + kPixels); }
BENCHMARK(BM_PlainWriteFlcBytes)->Arg(kFrames)->Arg(10 * kFrames)->Unit(benchmark::kMillisecond);

void BM_WriteFlc(benchmark::State& state) {
    picture(0);
    const std::string out = path(".flc");
    const int32_t frames = int32_t(state.range(0));
    for (auto _ : state)
        for (int k = 0; k < frames; ++k) benchmark::DoNotOptimize(write_flic_frame(picture(k), out.c_str(), k, frames));
    std::remove(out.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * flc_bytes(frames));
}
BENCHMARK(BM_WriteFlc)->Arg(kFrames)->Arg(10 * kFrames)->Unit(benchmark::kMillisecond);

// The film export's path: the same frames in one call, reduced ahead on the row pool and
// written in order (the same file as BM_WriteFlc's).
void BM_WriteFlcFrames(benchmark::State& state) {
    picture(0);
    const std::string out = path(".flcs");
    const int32_t frames = int32_t(state.range(0));
    const std::function<Image*(int32_t)> frameOf = [](int32_t k) { return picture(k); };
    for (auto _ : state) benchmark::DoNotOptimize(write_flic_frames(frames, frameOf, out.c_str()));
    std::remove(out.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * flc_bytes(frames));
}
BENCHMARK(BM_WriteFlcFrames)->Arg(kFrames)->Arg(10 * kFrames)->Unit(benchmark::kMillisecond);

ZOLT_BENCH_RATIO(BM_WriteAvi24, BM_PlainWriteAviBytes);
ZOLT_BENCH_RATIO(BM_WriteFlc, BM_PlainWriteFlcBytes);
ZOLT_BENCH_RATIO(BM_WriteFlcFrames, BM_PlainWriteFlcBytes);
[[maybe_unused]] const bool tenTimesTheFrames = bench_ratio("BM_WriteFlc/1000", "BM_WriteFlc/100");
[[maybe_unused]] const bool tenTimesTheBatch = bench_ratio("BM_WriteFlcFrames/1000", "BM_WriteFlcFrames/100");

}  // namespace
