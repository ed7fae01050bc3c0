// The plain copy of a 4000 x 3000 picture's bytes that the picture benchmarks are measured
// against in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

constexpr int32_t kBenchWidth = 4000;
constexpr int32_t kBenchHeight = 3000;

inline void BM_MemcpyPixels(benchmark::State& state) {
    std::vector<uint8_t> from(size_t(kBenchWidth) * kBenchHeight * 4, 7);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}
