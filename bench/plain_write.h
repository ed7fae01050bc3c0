// The fwrite baseline of the file benchmarks: the same number of bytes written to a new file
// once an iteration, its time kept under "fwrite" for the writers' x_fwrite ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/ratio.h"

inline void plain_write(benchmark::State& state, int64_t bytes, const std::string& out) {
    const std::vector<uint8_t> buffer(static_cast<size_t>(bytes), 7);
    const IterationClock clock;
    for (auto _ : state) {
        std::FILE* f = std::fopen(out.c_str(), "wb");
        benchmark::DoNotOptimize(std::fwrite(buffer.data(), 1, buffer.size(), f));
        std::fclose(f);
    }
    clock.stop(state, "fwrite");
    std::remove(out.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
