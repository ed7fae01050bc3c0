// Runs a render's scan lines on several threads where that cannot change a byte: independent
// lines on the core row pool; lines that wait on each other (error chains, which chain_blocks.h
// runs in blocks of columns on a few threads of scan_lines' own, started once and asleep between
// runs, each helper sure of a thread) in order on the calling thread.
#pragma once

#include <cstdint>
#include <functional>

enum class LineOrder {
    Serial,       // each line needs all of the one before
    Independent,  // no line reads what another writes
};

struct ScanLines {
    int32_t lines = 0;  // lines 0 .. lines - 1, in the serial order
    int32_t width = 0;  // columns of a line
    LineOrder order = LineOrder::Serial;
    std::function<void(int32_t j)> part;  // runs line j
    // Called on the calling thread only, once for every line in order, before it runs the line
    // or after another thread took it, with the lines finished so far (j itself on one thread).
    std::function<void(int32_t j, int32_t done)> before;
};

void run_scan_lines(const ScanLines& lines);

// The helpers a run may have.
constexpr int32_t kMostHelpers = 11;

// Runs helper(0) .. helper(count - 1) (count at most kMostHelpers) each on a thread of its own, all at
// once, while the calling thread runs main, so they may wait on each other and on main. False,
// with nothing run, when the threads are taken (a run nested in one, or one on another thread)
// or cannot be started: the caller then runs its work alone.
bool run_with_helpers(int32_t count, const std::function<void(int32_t)>& helper, const std::function<void()>& main);

// The threads a run may use now (at least 1).
int32_t scan_lines_threads();

// For tests: the threads a run may use; 0 (the start) for all cores, 1 for the serial order.
void scan_lines_set_threads(int32_t threads);
