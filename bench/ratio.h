// Ratios of a benchmark to its baseline in the same run: each benchmark keeps the time of its
// last run by name, and a later one reports its own time over the baseline's as a counter. The
// baseline is registered first, so each repetition compares with the baseline just measured.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

inline std::map<std::string, double>& bench_seconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

// Started before a benchmark's loop; stop() after it keeps the time an iteration took.
class IterationClock {
public:
    void stop(const benchmark::State& state, const std::string& name) const {
        const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        bench_seconds()[name] = total / double(state.iterations() ? state.iterations() : 1);
    }
    // Keeps this benchmark's time under name and reports it over the baseline's as counter.
    void stop_and_compare(benchmark::State& state, const std::string& name, const std::string& baseline,
                          const std::string& counter) const {
        stop(state, name);
        const auto it = bench_seconds().find(baseline);
        if (it != bench_seconds().end() && it->second > 0) state.counters[counter] = bench_seconds()[name] / it->second;
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};
