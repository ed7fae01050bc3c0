// The plain copy of a 4000 x 3000 picture's bytes that the picture benchmarks are measured
// against in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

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

// The median of seven copies of `bytes` between blocks already written once, timed beside a
// benchmark so that its ratio compares two things measured under the same load.
inline double copy_seconds(int64_t bytes = int64_t(kBenchWidth) * kBenchHeight * 4) {
    std::vector<uint8_t> from(size_t(bytes), 7), to(size_t(bytes), 1);
    std::vector<double> t;
    for (int i = 0; i < 7; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(t.begin(), t.begin() + 3, t.end());
    return t[3];
}
