// The main of every benchmark program: Google Benchmark's own run, then the ratios that the
// benchmarks registered with bench_ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio.h"

namespace {

// The list is a function-local static, built on the first call. Benchmark files call bench_ratio
// while their own globals are being initialised, before main and in no fixed order between files,
// so a plain global here might not exist yet.
std::vector<std::pair<std::string, std::string>>& ratios() {
    static std::vector<std::pair<std::string, std::string>> list;
    return list;
}

// Keeps each benchmark's real time per iteration: the median when repetitions give one, else the
// last run of that name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            // With repetitions the library also reports aggregates such as the mean and the
            // standard deviation; of these only the median is kept.
            if (aggregate && run.aggregate_name != "median") continue;
            const std::string name = run.run_name.str();
            // Once a name has a median, a later single run can't replace it.
            if (!aggregate && medians_.count(name)) continue;
            (aggregate ? medians_ : times_)[name] = run.GetAdjustedRealTime();
            // print_ratios reads only times_, so the median has to overwrite the last repetition's
            // time there too.
            if (aggregate) times_[name] = run.GetAdjustedRealTime();
            units_[name] = run.time_unit;
        }
    }

    void print_ratios() const {
        bool any = false;
        for (const auto& [name, time] : times_) {
            for (const auto& [prefix, baseline] : ratios()) {
                if (name.compare(0, prefix.size(), prefix) != 0) continue;
                // A prefix has to end at the name's end or at a slash: BM_WriteFlc takes
                // BM_WriteFlc/1000 but not BM_WriteFlcFrames/1000.
                if (name.size() > prefix.size() && name[prefix.size()] != '/') continue;
                // The baseline with the same arguments, else the baseline itself.
                const std::string suffix = name.substr(prefix.size());
                // For BM_WriteFlc/1000 registered as BM_WriteFlc, the suffix /1000 leads to
                // BM_PlainWriteFlcBytes/1000. Registered under its full name, the suffix is empty
                // and the baseline is looked up exactly as given.
                auto it = times_.find(baseline + suffix);
                if (it == times_.end()) it = times_.find(baseline);
                // A baseline that was filtered out or ended in an error has no time, so its ratio
                // is left out.
                if (it == times_.end() || it->first == name) continue;
                const double a = time * benchmark::GetTimeUnitMultiplier(units_.at(name));
                const double b = it->second * benchmark::GetTimeUnitMultiplier(units_.at(it->first));
                if (!any) std::printf("\nRatios to baselines of this run (real time):\n");
                any = true;
                std::printf("  %-56s %8.2fx  %s\n", name.c_str(), b > 0 ? a / b : 0.0, it->first.c_str());
            }
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
    std::map<std::string, benchmark::TimeUnit> units_;
};

}  // namespace

// The constant result lets a namespace-scope variable be initialised by the call, which registers
// the pair before main runs.
bool bench_ratio(const std::string& name, const std::string& baseline) {
    ratios().emplace_back(name, baseline);
    return true;
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize takes the flags it knows out of argv; whatever is left over ends the program with
    // 1 before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
