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

namespace {

// Below this many pixels, waking threads costs more than they give (measured: 256 x 192 lines
// of mode 0 took 60 us alone, 100 us on all cores; 640 x 480 400 us alone, 200 us on all).
constexpr int64_t kMinPixelsForThreads = int64_t(1) << 17;
std::atomic<int32_t> threadSetting{0};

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
            s.part(j);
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
    threads = std::min(threads, std::max(s.lines, 1));

    if (threads > 1 && s.order == LineOrder::Independent) {
        run_independent(s, threads);
        return;
    }
    for (int32_t j = 0; j < s.lines; ++j) {
        s.before(j, j);
        s.part(j);
    }
}
