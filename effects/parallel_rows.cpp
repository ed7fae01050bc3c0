/*
 * Calls row once for each number of an inclusive range, on the calling thread alone or shared with
 * a pool that lives for this one call. Threads draw row numbers from a common counter, so a slow
 * row does not hold up the others. progress runs only on the calling thread, between its own rows;
 * a non-zero answer stops further rows, and the pool is joined before the return.
 */
#include "effects/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {
// Below this many rows the threads cost more than they give.
constexpr int32_t kMinRowsForThreads = 16;
std::atomic<int32_t> defaultThreads{0};

int32_t machine_threads() { return int32_t(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 1024)); }
}  // namespace

void parallel_rows_set_threads(int32_t threads) { defaultThreads = threads < 0 ? 0 : threads; }

int16_t parallel_rows(int32_t first, int32_t last, const std::function<void(int32_t)>& row,
                      const std::function<int16_t(int32_t)>& progress, int32_t threads) {
    if (last < first) return progress(0) != 0 ? 1 : 0;
    const int64_t rows = int64_t(last) - first + 1;
    if (threads <= 0) threads = defaultThreads;
    if (threads <= 0) threads = machine_threads();
    if (rows < kMinRowsForThreads) threads = 1;
    // More threads than rows, or than the machine could ever run, only cost their start.
    threads = int32_t(std::min<int64_t>({threads, rows, 1024}));
    if (threads == 1) {
        for (int32_t y = first; y <= last; ++y) {
            if (progress(y - first) != 0) return 1;
            row(y);
        }
        return 0;
    }

    // Each thread steps the counter past last once before it leaves; 64 bits keep that from
    // wrapping when last is near the int32_t limit.
    std::atomic<int64_t> next{first};
    std::atomic<int64_t> done{0};
    std::atomic<bool> stop{false};
    auto work = [&] {
        while (!stop.load(std::memory_order_relaxed)) {
            const int64_t y = next.fetch_add(1);
            if (y > last) break;
            row(int32_t(y));
            // Pairs with the acquire load below: when progress sees a count, the writes of the
            // rows counted are visible to it.
            done.fetch_add(1, std::memory_order_release);
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads - 1));
    for (int32_t i = 1; i < threads; ++i) pool.emplace_back(work);

    // The calling thread takes rows too, and reports between them.
    int16_t answer = 0;
    int64_t reported = -1;
    while (true) {
        const int64_t d = done.load(std::memory_order_acquire);
        if (d != reported) {
            reported = d;
            if (progress(int32_t(d)) != 0) {
                answer = 1;
                break;
            }
        }
        const int64_t y = next.fetch_add(1);
        // Other threads may still be working rows here, and progress gets no closing call after
        // the joins.
        if (y > last) break;
        row(int32_t(y));
        done.fetch_add(1, std::memory_order_release);
    }
    stop.store(true);
    for (std::thread& t : pool) t.join();
    return answer;
}
