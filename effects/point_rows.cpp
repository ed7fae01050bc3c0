#include "effects/point_rows.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>

#include "core/parallel_rows.h"

int16_t parallel_point_rows(uint8_t* pixels, const int32_t* rows, const uint8_t* mask, int32_t x1, int32_t y1,
                            int32_t x2, int32_t y2, PointWorker worker, bool everyPixel,
                            const std::function<int16_t(int32_t)>& progress, int32_t threads) {
    if (y2 < y1 || x2 < x1) return progress(0) != 0 ? 1 : 0;
    const size_t rowBytes = size_t(x2 - x1 + 1) * 4, count = size_t(y2 - y1 + 1);
    // Every byte of the copy is written before it is read, so it is left unfilled.
    std::unique_ptr<uint8_t[]> work(new (std::nothrow) uint8_t[rowBytes * count]);
    std::unique_ptr<std::atomic<bool>[]> ready(new (std::nothrow) std::atomic<bool>[count]);
    if (!work || !ready) return 2;
    for (size_t i = 0; i < count; ++i) ready[i].store(false, std::memory_order_relaxed);
    auto target = [&](int32_t y) { return pixels + (int64_t(rows[y]) + x1) * 4; };
    auto row = [&](int32_t y) {
        uint8_t* p = work.get() + rowBytes * size_t(y - y1);
        std::memcpy(p, target(y), rowBytes);
        const uint8_t* m = mask + rows[y] + x1;
        for (int32_t i = 0; i <= x2 - x1; ++i, p += 4)
            if (everyPixel || m[i]) worker(p, x1 + i, y, m[i]);
        ready[size_t(y - y1)].store(true, std::memory_order_release);
    };
    // The finished rows from the top down; a row is finished only once its worker is done with it.
    size_t placed = 0;
    auto place = [&] {
        for (; placed < count && ready[placed].load(std::memory_order_acquire); ++placed)
            std::memcpy(target(y1 + int32_t(placed)), work.get() + rowBytes * placed, rowBytes);
    };
    const int16_t answer = parallel_rows(
        y1, y2, row,
        [&](int32_t done) {
            place();
            return progress(done);
        },
        threads);
    if (answer == 0) place();
    return answer;
}
