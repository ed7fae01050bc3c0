#include "display/chain_blocks.h"

#include <algorithm>
#include <atomic>

#include "display/scan_lines.h"

namespace {
// Below this the threads' waking and a block's hand-overs cost more than its columns take
// (measured: 640 x 480 ran 15 to 45% slower on two blocks than alone, 1280 x 960 10 to 30%
// faster on five); below 256 columns, a block's hand-overs.
constexpr int64_t kMinPixels = int64_t(1) << 19;
std::atomic<int64_t> minPixels{kMinPixels};
// The blocks runs may take now: fewer after a run that had to stop.
std::atomic<int32_t> blockLimit{kMostChainBlocks};
std::atomic<int32_t> stopLine{-1};
std::atomic<int32_t> missLine{-1};
std::atomic<int32_t> missEvery{0};
}  // namespace

void chain_blocks_set_stop_line(int32_t line) {
    stopLine = line;
    blockLimit = kMostChainBlocks;
}
int32_t chain_blocks_stop_line() { return stopLine.load(std::memory_order_relaxed); }
void chain_blocks_set_miss_lines(int32_t line, int32_t every) {
    missLine = line;
    missEvery = every;
    blockLimit = kMostChainBlocks;
}
bool chain_blocks_miss_line(int32_t line) {
    const int32_t first = missLine.load(std::memory_order_relaxed);
    if (first < 0 || line < first) return false;
    const int32_t every = missEvery.load(std::memory_order_relaxed);
    return line == first || (every > 0 && (line - first) % every == 0);
}

void chain_blocks_set_min_pixels(int64_t pixels) { minPixels = pixels > 0 ? pixels : kMinPixels; }

int32_t chain_blocks_for(int32_t lines, int32_t width) {
    constexpr int32_t kMinColumns = 256;
    if (int64_t(lines) * width < minPixels.load(std::memory_order_relaxed)) return 1;
    const int32_t wanted = std::clamp(std::min(scan_lines_threads(), width / kMinColumns), 1, kMostChainBlocks);
    const int32_t limit = blockLimit.load();
    // A run alone tells nothing of the machine, so one held to a block by the limit lets the
    // next try two again (a stop halves them back at little cost); else the limit would stay
    // at one for good after a busy moment.
    if (limit == 1 && wanted > 1) blockLimit.store(2);
    return std::min(wanted, limit);
}

void chain_blocks_ran(int32_t blocks, bool stopped, bool slept) {
    if (stopped)
        blockLimit.store(std::max(blocks / 2, 1));
    else if (!slept && blocks >= blockLimit.load())
        blockLimit.store(std::min(blocks + 1, kMostChainBlocks));
}
