// Cloning a large picture against a plain copy of the same bytes, in the same run.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

#include "bench/copy_baseline.h"
#include "core/image.h"
#include "display/image_list.h"

namespace {
constexpr int32_t kWidth = kBenchWidth;
constexpr int32_t kHeight = kBenchHeight;

BENCHMARK(BM_MemcpyPixels)->Unit(benchmark::kMillisecond);

// Like the copy above, the clone writes into memory it has touched before: the allocator
// hands back the freed block of the previous iteration.
void BM_CloneImage(benchmark::State& state) {
    Image* source = alloc_image(kWidth, kHeight, "bench");
    lock_image(source);
    std::memset(source->pixels, 7, size_t(kWidth) * kHeight * 4);
    unlock_image(source);
    for (auto _ : state) {
        Image* clone = clone_image(source);
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        image_list_remove(clone);
        free_image(clone);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kWidth) * kHeight * 4);
    free_image(source);
    mem_reset();
}
BENCHMARK(BM_CloneImage)->Unit(benchmark::kMillisecond);
}  // namespace
