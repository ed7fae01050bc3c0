// Point rows shared among threads: only finished rows go into the target, and a cancel stops
// every worker before it answers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "effects/point_rows.h"

namespace {

// A point worker that marks its pixel with its position, slowly enough for a cancel to land.
void mark(uint8_t* p, int32_t x, int32_t y, int32_t weight) {
    std::this_thread::sleep_for(std::chrono::microseconds(2));
    p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(weight), p[3] = 1;
}

// Shared point rows put only finished rows into the target: selected pixels (or all) marked,
// the rest as they were, and after a cancel every row either whole or untouched, none written
// once the call has answered.
TEST(ParallelPointRows, RowsGoInWholeAndACancelStopsThem) {
    constexpr int32_t kW = 40, kH = 300;
    std::vector<int32_t> rows(kH);
    for (int32_t y = 0; y < kH; ++y) rows[size_t(y)] = (kH - 1 - y) * kW;  // rows stored bottom up
    std::vector<uint8_t> mask(size_t(kW) * kH);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = uint8_t(i % 3 == 0 ? 0 : i);
    for (bool everyPixel : {true, false})
        for (int32_t threads : {1, 2, 4}) {
            for (int cancelAt : {0, 6}) {
                std::vector<uint8_t> pixels(size_t(kW) * kH * 4, 9);
                int calls = 0;
                const int16_t answer = parallel_point_rows(
                    pixels.data(), rows.data(), mask.data(), 5, 10, 34, 289, mark, everyPixel,
                    [&](int32_t) -> int16_t { return ++calls == cancelAt ? 1 : 0; }, threads);
                EXPECT_EQ(answer, cancelAt ? 1 : 0);
                const std::vector<uint8_t> atAnswer = pixels;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                EXPECT_EQ(pixels, atAnswer) << "written after the answer";
                for (int32_t y = 0; y < kH; ++y) {
                    int worked = 0;
                    for (int32_t x = 0; x < kW; ++x) {
                        const uint8_t* p = &pixels[(size_t(rows[size_t(y)]) + x) * 4];
                        const uint8_t m = mask[size_t(rows[size_t(y)]) + x];
                        const bool inside = x >= 5 && x <= 34 && y >= 10 && y <= 289;
                        if (p[3] == 1) {
                            ++worked;
                            EXPECT_TRUE(inside && (everyPixel || m != 0)) << x << "," << y;
                            EXPECT_EQ(p[0], uint8_t(x));
                            EXPECT_EQ(p[1], uint8_t(y));
                            EXPECT_EQ(p[2], m);
                        } else {
                            EXPECT_EQ(p[0], 9);
                            if (!cancelAt && inside) EXPECT_FALSE(everyPixel || m != 0) << x << "," << y;
                        }
                    }
                    if (cancelAt && worked > 0)
                        for (int32_t x = 5; x <= 34; ++x)
                            if (everyPixel || mask[size_t(rows[size_t(y)]) + x])
                                EXPECT_EQ(pixels[(size_t(rows[size_t(y)]) + x) * 4 + 3], 1) << "a part row " << y;
                }
            }
        }
}

}  // namespace
