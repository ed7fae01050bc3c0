// Shares the rows of an engine among threads while the calling thread reports progress (and so
// dispatches messages) and hears a cancel. For engines whose rows are independent: each row is
// computed from unchanged inputs and written only to its own output, so the pixels are those of
// a one-thread run whatever the number of threads. The worker threads are started on first use
// and kept for later calls until the program exits.
#pragma once

#include <cstdint>
#include <functional>

// Runs row(y) once for every y in first..last. progress(done) is called on the calling thread
// only, with the number of rows finished so far (0 first), never more than about once a row;
// when it answers non-zero every worker stops after its current row and this answers 1 once all
// of them have ended, so the caller may then restore or free what they wrote. 0 when all rows
// are done. threads 0 means the number set below; 1 runs on the calling thread. A call made while
// the workers are taken (from inside a row, from a progress callback, or from another thread)
// runs on its calling thread.
int16_t parallel_rows(int32_t first, int32_t last, const std::function<void(int32_t)>& row,
                      const std::function<int16_t(int32_t)>& progress, int32_t threads = 0);

// The number of threads a call with threads 0 uses: 0 (the start) for as many as the machine
// offers (hardware_concurrency). Tests set 1 to have the one-thread pixels to compare with.
void parallel_rows_set_threads(int32_t threads);
