// The rows of a point engine shared among threads, for the point drivers and engines whose
// worker reads only the snapshot, the mask and its own pixel and writes only that pixel (the
// path blurs and the warps): each row may be worked on any thread and the picture is that of one
// thread walking the rows in order.
#pragma once

#include <cstdint>
#include <functional>

#include "effects/engine.h"

// Walks rows y1..y2, columns x1..x2 of the target (pixels and mask laid out by rows, the row
// table's entries in pixels) as the point drivers do: worker(pixel, x, y, mask byte) for every
// pixel when everyPixel, else for those whose mask byte is not 0. Each row is worked in a copy and
// put into the target on the calling thread, so that a paint during progress never reads a row a
// worker is writing. progress and threads as in parallel_rows; 1 when progress answered non-zero
// (every worker has stopped; the rows put in so far stay, for the driver to restore), 0 done, 2
// when the working copy could not be had (nothing was changed).
int16_t parallel_point_rows(uint8_t* pixels, const int32_t* rows, const uint8_t* mask, int32_t x1, int32_t y1,
                            int32_t x2, int32_t y2, PointWorker worker, bool everyPixel,
                            const std::function<int16_t(int32_t)>& progress, int32_t threads = 0);
