#include "display/scan_lines.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/parallel_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Below this many pixels, waking threads costs more than they give (measured: 256 x 192 lines
// of mode 0 took 60 us alone, 100 us on all cores; 640 x 480 400 us alone, 200 us on all).
constexpr int64_t kMinPixelsForThreads = int64_t(1) << 17;
// Columns a wavefront line finishes before the next line may follow: few enough hand-overs a
// line that they cost little, enough blocks a line that every core finds one.
constexpr int32_t kWaveColumns = 512;
// A wavefront stalls every line behind one whose thread is preempted; on a busy machine more
// than four threads were measured slower than four (and than one at fifteen).
constexpr int32_t kWaveThreads = 4;
// Narrower lines give too few blocks to overlap: 640 and 1280 columns ran slower or no faster
// on threads, 2560 in 40% of the time.
constexpr int32_t kMinWaveWidth = 4 * kWaveColumns;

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

// Threads for runs whose lines wait on each other. The core row pool runs a call on its caller
// when its workers are taken, which would leave a waiting line on the only thread that could
// finish what it waits for; these give every helper a thread of its own, or refuse the run.
class Helpers {
public:
    static constexpr int32_t kMost = kMostHelpers;

    bool run(int32_t count, const std::function<void(int32_t)>& helper, const std::function<void()>& main) {
        if (count < 1 || count > kMost || closed_.load()) return false;
        // Never waits: a run from inside one (a progress update) or from another thread goes alone.
        if (taken_.exchange(true, std::memory_order_acquire)) return false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            try {
                while (threads_.size() < size_t(count))
                    threads_.emplace_back(&Helpers::work, this, int32_t(threads_.size()), generation_);
            } catch (const std::exception&) {
                if (threads_.size() < size_t(count)) {
                    taken_.store(false, std::memory_order_release);
                    return false;
                }
            }
            task_ = &helper;
            wanted_ = count;
            active_ = count;
            ++generation_;
        }
        wake_.notify_all();
        main();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            idle_.wait(lock, [this] { return active_ == 0; });
            task_ = nullptr;
        }
        taken_.store(false, std::memory_order_release);
        return true;
    }
    // A forked child has none of the threads.
    void close() { closed_ = true; }

private:
    void work(int32_t index, uint64_t seen) {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            if (index >= wanted_) continue;
            const std::function<void(int32_t)>* task = task_;
            lock.unlock();
            (*task)(index);
            lock.lock();
            if (--active_ == 0) idle_.notify_one();
        }
    }

    std::atomic<bool> taken_{false}, closed_{false};
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<std::thread> threads_;
    const std::function<void(int32_t)>* task_ = nullptr;
    int32_t wanted_ = 0, active_ = 0;
    uint64_t generation_ = 0;
};

// Never destroyed: the threads sleep through the program's exit rather than be joined by a
// static's destructor that later statics' renders would outlive.
Helpers& helpers() {
    static Helpers* h = [] {
        auto* made = new Helpers;
        pthread_atfork(nullptr, nullptr, [] { helpers().close(); });
        return made;
    }();
    return *h;
}

bool scan_lines_pay(int32_t lines, int32_t width) { return int64_t(lines) * width >= kMinPixelsForThreads; }

// Independent lines on the core row pool; the calling thread tells `before` of every line
// taken so far, in order, whenever it reports.
void run_independent(const ScanLines& s, int32_t threads) {
    std::atomic<int32_t> started{0};
    std::atomic<int32_t> done{0};
    int32_t told = 0;
    auto tell = [&](int32_t upTo) {
        for (; told <= upTo; ++told) s.before(told, done.load(std::memory_order_relaxed));
    };
    parallel_rows(
        0, s.lines - 1,
        [&](int32_t j) {
            started.fetch_add(1, std::memory_order_relaxed);
            int32_t carry = 0;
            s.part(j, 0, s.width, carry);
            done.fetch_add(1, std::memory_order_relaxed);
        },
        [&](int32_t) -> int16_t {
            // Rows are handed out in order, so the next one is at most `started`.
            tell(std::min(started.load(std::memory_order_relaxed), s.lines - 1));
            return 0;
        },
        threads);
    tell(s.lines - 1);
}

// False when no helper could be had.
bool run_wavefront(const ScanLines& s, int32_t threads) {
    std::vector<Reached> reached(size_t(s.lines));  // the columns each line has finished
    std::atomic<int32_t> next{0};
    std::atomic<int32_t> done{0};
    auto run_line = [&](int32_t j) {
        int32_t carry = 0;
        for (int32_t x0 = 0; x0 < s.width; x0 += kWaveColumns) {
            const int32_t x1 = std::min(x0 + kWaveColumns, s.width);
            if (j > 0) wait_for(reached[size_t(j - 1)], x1);
            s.part(j, x0, x1, carry);
            reached[size_t(j)].x.store(x1, std::memory_order_release);
            reached[size_t(j)].x.notify_all();
        }
        done.fetch_add(1, std::memory_order_relaxed);
    };
    // Lines are taken in order, so a line's predecessor is always running (on a thread of its
    // own) or done.
    auto work = [&](int32_t) {
        for (int32_t j; (j = next.fetch_add(1)) < s.lines;) run_line(j);
    };
    // The calling thread hears of every line in order, those the others took since its last
    // line included, so a caller's updates fall on the lines they would on one thread.
    auto lead = [&] {
        int32_t told = 0;
        auto tell = [&](int32_t upTo) {
            for (; told <= upTo; ++told) s.before(told, done.load(std::memory_order_relaxed));
        };
        for (int32_t j; (j = next.fetch_add(1)) < s.lines;) {
            tell(j);
            run_line(j);
        }
        tell(s.lines - 1);
    };
    return run_with_helpers(threads - 1, work, lead);
}

}  // namespace

bool run_with_helpers(int32_t count, const std::function<void(int32_t)>& helper, const std::function<void()>& main) {
    return helpers().run(count, helper, main);
}

void scan_lines_set_threads(int32_t threads) { threadSetting = std::max(threads, 0); }

int32_t scan_lines_threads() {
    const int32_t threads = threadSetting.load();
    // The machine's count read once: the library reads it from the system's files on every call.
    static const int32_t machine = int32_t(std::max(1u, std::thread::hardware_concurrency()));
    return threads > 0 ? threads : machine;
}

void run_scan_lines(const ScanLines& s) {
    int32_t threads = scan_lines_threads();
    if (s.order == LineOrder::Serial || !scan_lines_pay(s.lines, s.width)) threads = 1;
    if (s.order == LineOrder::Wavefront) threads = s.width < kMinWaveWidth ? 1 : std::min(threads, kWaveThreads);
    threads = std::min(threads, std::max(s.lines, 1));

    if (threads > 1 && s.order == LineOrder::Independent) {
        run_independent(s, threads);
        return;
    }
    if (threads > 1 && s.order == LineOrder::Wavefront && run_wavefront(s, threads)) return;
    for (int32_t j = 0; j < s.lines; ++j) {
        s.before(j, j);
        int32_t carry = 0;
        s.part(j, 0, s.width, carry);
    }
}
