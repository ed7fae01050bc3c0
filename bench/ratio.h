// Ratios of a benchmark to its baseline in the same run, in two forms. bench_ratio names the
// baseline of a benchmark, and the shared main prints every such ratio after the run (medians
// when there are repetitions). IterationClock keeps the time of a benchmark's last run by name,
// and a later one reports its own time over the baseline's as a counter; the baseline is
// registered first, so each repetition compares with the baseline just measured.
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

// Registers that every benchmark whose name starts with name (an argument suffix such as "/100"
// is matched too) is compared with the benchmark called baseline. Answers true, so it can
// initialise a static at namespace scope.
bool bench_ratio(const std::string& name, const std::string& baseline);

#define ZOLT_BENCH_RATIO(name, baseline) \
    [[maybe_unused]] static const bool zoltRatio_##name = bench_ratio(#name, #baseline)
