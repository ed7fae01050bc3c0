#include "core/parallel_rows.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Below this many rows the threads cost more than they give.
constexpr int32_t kMinRowsForThreads = 16;
constexpr int32_t kMostThreads = 1024;
std::atomic<int32_t> defaultThreads{0};
// Set when the pool is joined at exit (a later call, from a static destroyed after it, runs
// alone), and in a forked child, which has none of the workers.
std::atomic<bool> poolClosed{false};
bool forkedChild = false;
// A forked child's thread objects, kept so that its exit neither joins nor destroys them.
std::vector<std::thread>* abandoned = nullptr;
void after_fork_in_child() {
    forkedChild = true;
    poolClosed = true;
}
// On a pool worker always, on a calling thread while it shares rows: a call from there would
// wait for workers that are busy with the call it is inside, so it runs on its own thread.
thread_local bool sharing = false;

// Read once: the library reads it from the system's files on every call.
int32_t machine_threads() {
    static const int32_t threads = int32_t(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMostThreads));
    return threads;
}

struct Job {
    int64_t last = 0;
    const std::function<void(int32_t)>* row = nullptr;
    std::atomic<int64_t> next{0};
    std::atomic<int64_t> done{0};
    std::atomic<bool> stop{false};

    // Rows until none is left or the caller stops the job.
    void take_rows() {
        while (!stop.load(std::memory_order_relaxed)) {
            const int64_t y = next.fetch_add(1);
            if (y > last) break;
            (*row)(int32_t(y));
            done.fetch_add(1, std::memory_order_release);
        }
    }
};

// Workers that sleep between calls; one call holds them at a time.
class Pool {
public:
    Pool() { pthread_atfork(nullptr, nullptr, after_fork_in_child); }
    ~Pool() {
        if (forkedChild) {
            abandoned = new std::vector<std::thread>(std::move(workers_));
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        poolClosed = true;
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }
    // False when another call holds the workers.
    bool try_take() { return owner_.try_lock(); }
    void give_back() { owner_.unlock(); }
    // The first `helpers` workers (started now if there are fewer) join the job; when no more
    // threads can be had, those there are.
    void start(Job& job, int32_t helpers) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            try {
                while (workers_.size() < size_t(helpers))
                    workers_.emplace_back(&Pool::work, this, int32_t(workers_.size()), generation_);
            } catch (const std::exception&) {
                helpers = int32_t(workers_.size());
            }
            job_ = &job;
            wanted_ = helpers;
            active_ = helpers;
            ++generation_;
        }
        wake_.notify_all();
    }
    // Once every worker of the job has left it.
    void finish() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return active_ == 0; });
        job_ = nullptr;
    }

private:
    void work(int32_t index, uint64_t seen) {
        sharing = true;
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return closing_ || generation_ != seen; });
            if (closing_) return;
            seen = generation_;
            if (index >= wanted_) continue;
            Job* job = job_;
            lock.unlock();
            job->take_rows();
            lock.lock();
            if (--active_ == 0) idle_.notify_one();
        }
    }

    std::mutex owner_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<std::thread> workers_;
    Job* job_ = nullptr;
    int32_t wanted_ = 0, active_ = 0;
    uint64_t generation_ = 0;
    bool closing_ = false;
};

Pool& pool() {
    static Pool p;
    return p;
}

int16_t one_thread(int32_t first, int32_t last, const std::function<void(int32_t)>& row,
                   const std::function<int16_t(int32_t)>& progress) {
    for (int32_t y = first; y <= last; ++y) {
        if (progress(y - first) != 0) return 1;
        row(y);
    }
    return 0;
}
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
    threads = int32_t(std::min<int64_t>({threads, rows, kMostThreads}));
    if (threads == 1 || sharing || poolClosed.load()) return one_thread(first, last, row, progress);
    Pool& workers = pool();
    if (!workers.try_take()) return one_thread(first, last, row, progress);

    Job job;
    job.last = last;
    job.row = &row;
    job.next.store(first);
    sharing = true;
    // However this thread leaves, no worker is still in the job and the pool is free again.
    struct End {
        Job& job;
        Pool& workers;
        ~End() {
            job.stop.store(true);
            workers.finish();
            workers.give_back();
            sharing = false;
        }
    } end{job, workers};
    workers.start(job, threads - 1);

    // The calling thread takes rows too, and reports between them.
    int64_t reported = -1;
    while (true) {
        const int64_t d = job.done.load(std::memory_order_acquire);
        if (d != reported) {
            reported = d;
            if (progress(int32_t(d)) != 0) return 1;
        }
        const int64_t y = job.next.fetch_add(1);
        if (y > last) return 0;
        row(int32_t(y));
        job.done.fetch_add(1, std::memory_order_release);
    }
}
