// Rows shared among threads: every row done once, progress only on the calling thread, a cancel
// that has every worker stopped before it answers, the same threads kept from call to call, and
// calls made while the workers are taken (from a row, from progress, from another thread) that
// finish rather than wait for themselves.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/parallel_rows.h"

namespace {

TEST(ParallelRows, EveryRowOnceAndProgressOnTheCallingThread) {
    for (int32_t threads : {1, 3, 8}) {
        std::vector<int> hits(500, 0);
        const std::thread::id caller = std::this_thread::get_id();
        bool elsewhere = false;
        int32_t lastDone = -1;
        const int16_t answer = parallel_rows(
            10, 509, [&](int32_t y) { hits[size_t(y - 10)] += 1; },
            [&](int32_t done) -> int16_t {
                if (std::this_thread::get_id() != caller) elsewhere = true;
                EXPECT_GE(done, lastDone);
                lastDone = done;
                return 0;
            },
            threads);
        EXPECT_EQ(answer, 0);
        EXPECT_FALSE(elsewhere);
        EXPECT_EQ(std::vector<int>(500, 1), hits) << threads;
    }
}

TEST(ParallelRows, ACancelStopsEveryWorkerBeforeItAnswers) {
    std::atomic<int> rowsDone{0};
    int calls = 0;
    const int16_t answer = parallel_rows(
        0, 99999,
        [&](int32_t) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            rowsDone.fetch_add(1);
        },
        [&](int32_t) -> int16_t { return ++calls == 5 ? 1 : 0; }, 4);
    EXPECT_EQ(answer, 1);
    const int atReturn = rowsDone.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(rowsDone.load(), atReturn);  // nobody writes after the answer
    EXPECT_LT(atReturn, 1000);
}

TEST(ParallelRows, NoRowsStillAsksForProgress) {
    int calls = 0;
    EXPECT_EQ(parallel_rows(5, 4, [](int32_t) { FAIL(); }, [&](int32_t) -> int16_t { return ++calls, 0; }), 0);
    EXPECT_EQ(calls, 1);
}


// Each thread that ever ran a row counts itself once.
std::atomic<int> threadsSeen{0};
struct Seen {
    Seen() { threadsSeen.fetch_add(1); }
};
thread_local Seen seen;

TEST(ParallelRows, KeepsItsThreadsFromCallToCall) {
    constexpr int32_t kThreads = 4;
    auto call = [] {
        std::vector<int> hits(64, 0);
        EXPECT_EQ(parallel_rows(
                      0, 63,
                      [&](int32_t y) {
                          (void)&seen;
                          std::this_thread::sleep_for(std::chrono::microseconds(100));
                          hits[size_t(y)] += 1;
                      },
                      [](int32_t) -> int16_t { return 0; }, kThreads),
                  0);
        EXPECT_EQ(std::vector<int>(64, 1), hits);
    };
    call();
    const int afterFirst = threadsSeen.load();
    for (int i = 0; i < 30; ++i) call();
    // Threads started per call would each count anew; the pool's workers counted already, or
    // a few more of them join late that were asleep during the first call.
    EXPECT_LE(threadsSeen.load(), afterFirst + kThreads);
}

// A call from inside a row, or from a progress report (which may dispatch messages that start
// another run), does every one of its rows and returns, at every thread count.
TEST(ParallelRows, CallsMadeInsideACallFinish) {
    enum class From { row, progress };
    for (From from : {From::row, From::progress})
        for (int32_t threads : {1, 2, 8}) {
            std::vector<std::atomic<int>> inner(size_t(40 * 50));
            std::vector<int> outer(40, 0);
            std::atomic<int> nested{0};
            auto nest = [&](int32_t y) {
                EXPECT_EQ(parallel_rows(
                              0, 49, [&](int32_t x) { inner[size_t(y * 50 + x)].fetch_add(1); },
                              [](int32_t) -> int16_t { return 0; }, threads),
                          0);
                nested.fetch_add(1);
            };
            int32_t reports = 0;
            const int16_t answer = parallel_rows(
                0, 39,
                [&](int32_t y) {
                    if (from == From::row) nest(y);
                    outer[size_t(y)] += 1;
                },
                [&](int32_t) -> int16_t {
                    if (from == From::progress && reports < 40) nest(reports);
                    ++reports;
                    return 0;
                },
                threads);
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(std::vector<int>(40, 1), outer);
            if (from == From::row) {
                EXPECT_EQ(nested.load(), 40);
                for (size_t i = 0; i < inner.size(); ++i) EXPECT_EQ(inner[i].load(), 1) << i;
            } else {
                for (int32_t y = 0; y < nested.load(); ++y)
                    for (int32_t x = 0; x < 50; ++x) EXPECT_EQ(inner[size_t(y * 50 + x)].load(), 1);
            }
        }
}

// Two threads calling at once while the other holds the workers: both finish with all their rows.
TEST(ParallelRows, CallsFromTwoThreadsAtOnceBothFinish) {
    for (int round = 0; round < 20; ++round) {
        std::vector<std::atomic<int>> a(300), b(300);
        auto run = [](std::vector<std::atomic<int>>& hits) {
            EXPECT_EQ(parallel_rows(
                          0, 299,
                          [&](int32_t y) {
                              std::this_thread::sleep_for(std::chrono::microseconds(5));
                              hits[size_t(y)].fetch_add(1);
                          },
                          [](int32_t) -> int16_t { return 0; }, 4),
                      0);
        };
        std::thread other([&] { run(b); });
        run(a);
        other.join();
        for (size_t i = 0; i < 300; ++i) EXPECT_TRUE(a[i].load() == 1 && b[i].load() == 1) << i;
    }
}

// After a cancel the workers are free for the next call, which does all its rows.
TEST(ParallelRows, ACallAfterACancelDoesEveryRow) {
    for (int32_t threads : {2, 8}) {
        int calls = 0;
        EXPECT_EQ(parallel_rows(
                      0, 9999, [](int32_t) { std::this_thread::sleep_for(std::chrono::microseconds(20)); },
                      [&](int32_t) -> int16_t { return ++calls == 3 ? 1 : 0; }, threads),
                  1);
        std::vector<std::atomic<int>> hits(500);
        EXPECT_EQ(parallel_rows(
                      0, 499, [&](int32_t y) { hits[size_t(y)].fetch_add(1); },
                      [](int32_t) -> int16_t { return 0; }, threads),
                  0);
        for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].load(), 1) << i;
    }
}

// A forked child has none of the parent's workers: its calls run on its own thread and finish.
TEST(ParallelRows, AForkedChildsCallsFinish) {
    EXPECT_EQ(parallel_rows(0, 99, [](int32_t) {}, [](int32_t) -> int16_t { return 0; }, 4), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);  // a call waiting for workers that are not there
        std::vector<int> hits(100, 0);
        const int16_t answer = parallel_rows(
            0, 99, [&](int32_t y) { hits[size_t(y)] += 1; }, [](int32_t) -> int16_t { return 0; }, 4);
        _exit(answer == 0 && hits == std::vector<int>(100, 1) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
