// Benchmarks name the baseline they are measured against; after the run, the shared main prints
// each one's real time as a ratio to its baseline's, both taken from the same run (the medians
// when there are repetitions), so a table of ratios is read off one run.
#pragma once

#include <string>

// Registers that every benchmark whose name starts with name (an argument suffix such as "/100"
// is matched too) is compared with the benchmark called baseline. Answers true, so it can
// initialise a static at namespace scope.
bool bench_ratio(const std::string& name, const std::string& baseline);

#define ZOLT_BENCH_RATIO(name, baseline) \
    [[maybe_unused]] static const bool zoltRatio_##name = bench_ratio(#name, #baseline)
