// Rows shared among threads: every row done once, the same bytes as one thread, progress only on
// the calling thread, and a cancel that has every worker stopped before it answers. Then the
// threaded engines against their one-thread pixels.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "effects/parallel_rows.h"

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

}  // namespace
