#include "display/scan_lines.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Below this many pixels, starting threads costs more than they give.
constexpr int64_t kMinPixelsForThreads = int64_t(1) << 15;
// Columns a wavefront line finishes before the next line may follow: few enough hand-overs a
// line that they cost little, enough blocks a line that every core finds one.
constexpr int32_t kWaveColumns = 512;
// A wavefront stalls every line behind one whose thread is preempted; on a busy machine more
// than four threads were measured slower than four (and than one at fifteen).
constexpr int32_t kWaveThreads = 4;

std::atomic<int32_t> threadSetting{0};

// One a cache line, so a line's progress does not bounce with its neighbours'.
struct alignas(64) Reached {
    std::atomic<int32_t> x{0};
};

void pause() {
#if defined(__x86_64__)
    _mm_pause();
#endif
}

// Waits for the line to reach `value`: a short spin, then asleep, so a thread whose line is
// behind a preempted one gives up its core instead of spinning against it.
void wait_for(const Reached& r, int32_t value) {
    for (int32_t spins = 0; spins < 1024; ++spins) {
        if (r.x.load(std::memory_order_acquire) >= value) return;
        pause();
    }
    for (int32_t seen; (seen = r.x.load(std::memory_order_acquire)) < value;) r.x.wait(seen, std::memory_order_acquire);
}

// Threads fetching ahead of one chain: one keeps up with it, a second covers for a preempted one.
constexpr int32_t kPrepareThreads = 2;

void run_prepared(const ScanLines& s, int32_t helpers) {
    const int32_t slots = s.slots;
    std::vector<Reached> ready(static_cast<size_t>(slots));  // 1 + the line each buffer holds
    Reached chained;                            // lines the chain has finished
    std::atomic<int32_t> next{0};
    auto help = [&] {
        for (int32_t j = next.load(); j < s.lines; j = next.load()) {
            // A line is taken only once its buffer's last line is done with, so a taken line is
            // being fetched, never waiting.
            wait_for(chained, j - slots + 1);
            if (!next.compare_exchange_strong(j, j + 1)) continue;
            s.prepare(j, j % slots);
            ready[size_t(j % slots)].x.store(j + 1, std::memory_order_release);
            ready[size_t(j % slots)].x.notify_all();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(size_t(helpers));
    for (int32_t i = 0; i < helpers; ++i) pool.emplace_back(help);
    for (int32_t j = 0; j < s.lines; ++j) {
        s.before(j, j);
        // A line no helper has taken yet (they start late, or are preempted) is fetched here
        // rather than waited for.
        int32_t untaken = j;
        if (next.compare_exchange_strong(untaken, j + 1)) {
            s.prepare(j, j % slots);
        } else {
            wait_for(ready[size_t(j % slots)], j + 1);
        }
        int32_t carry = 0;
        s.part(j, 0, s.width, carry);
        chained.x.store(j + 1, std::memory_order_release);
        chained.x.notify_all();
    }
    for (std::thread& t : pool) t.join();
}

}  // namespace

void scan_lines_set_threads(int32_t threads) { threadSetting = std::max(threads, 0); }

int32_t scan_lines_threads() {
    const int32_t threads = threadSetting.load();
    return threads > 0 ? threads : int32_t(std::max(1u, std::thread::hardware_concurrency()));
}

void run_scan_lines(const ScanLines& s) {
    int32_t threads = scan_lines_threads();
    if (s.order == LineOrder::Serial || int64_t(s.lines) * s.width < kMinPixelsForThreads) threads = 1;
    if (s.order == LineOrder::Wavefront) threads = std::min(threads, kWaveThreads);
    threads = std::min(threads, std::max(s.lines, 1));

    const bool prepared = s.prepare && s.slots > 0;
    if (prepared && s.order == LineOrder::Serial && int64_t(s.lines) * s.width >= kMinPixelsForThreads &&
        scan_lines_threads() > 1) {
        run_prepared(s, std::min(kPrepareThreads, scan_lines_threads() - 1));
        return;
    }
    if (threads == 1) {
        for (int32_t j = 0; j < s.lines; ++j) {
            s.before(j, j);
            if (prepared) s.prepare(j, j % s.slots);
            int32_t carry = 0;
            s.part(j, 0, s.width, carry);
        }
        return;
    }

    const bool wave = s.order == LineOrder::Wavefront;
    // For a wavefront, the columns each line has finished.
    std::vector<Reached> reached(wave ? size_t(s.lines) : 0);

    std::atomic<int32_t> next{0};
    std::atomic<int32_t> done{0};
    auto run_line = [&](int32_t j) {
        int32_t carry = 0;
        if (!wave) {
            s.part(j, 0, s.width, carry);
        } else {
            for (int32_t x0 = 0; x0 < s.width; x0 += kWaveColumns) {
                const int32_t x1 = std::min(x0 + kWaveColumns, s.width);
                if (j > 0) wait_for(reached[size_t(j - 1)], x1);
                s.part(j, x0, x1, carry);
                reached[size_t(j)].x.store(x1, std::memory_order_release);
                reached[size_t(j)].x.notify_all();
            }
        }
        done.fetch_add(1, std::memory_order_relaxed);
    };
    // Lines are taken in order, so a wavefront line's predecessor is always running or done.
    auto work = [&] {
        for (int32_t j; (j = next.fetch_add(1)) < s.lines;) run_line(j);
    };
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads - 1));
    for (int32_t i = 1; i < threads; ++i) pool.emplace_back(work);
    // The calling thread hears of every line in order, those the others took since its last
    // line included, so a caller's updates fall on the lines they would on one thread.
    int32_t told = 0;
    auto tell = [&](int32_t upTo) {
        for (; told <= upTo; ++told) s.before(told, done.load(std::memory_order_relaxed));
    };
    for (int32_t j; (j = next.fetch_add(1)) < s.lines;) {
        tell(j);
        run_line(j);
    }
    tell(s.lines - 1);
    for (std::thread& t : pool) t.join();
}
