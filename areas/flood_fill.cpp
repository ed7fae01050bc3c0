/*
 * Marks the pixels connected to a seed whose colours match it, using the mask both as the result
 * and as the record of what has been visited, so the mask has to be zero before a fill starts.
 * mask_flood_fill prepares the mask and row offsets, flood_fill_spans takes pending seeds off a
 * stack held in areas, and scan fills outwards from each, pushing more. The bounds and centre are
 * read back from the finished mask. The seed arrays and seedsLost are shared, so two fills cannot
 * overlap.
 */
#include "areas/flood_fill.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "areas/color_key.h"
#include "areas/rasterise.h"
#include "areas/state.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"

namespace {

constexpr int32_t kFirstSeedCapacity = 1024;

// Set when a push found no memory: the fill stops and says so, never ends part-way in silence.
bool seedsLost = false;

void free_seeds() {
    if (areas.floodSeedsX) areas.floodSeedsX = static_cast<int32_t*>(mem_free_named(areas.floodSeedsX, "xfill"));
    if (areas.floodSeedsY) areas.floodSeedsY = static_cast<int32_t*>(mem_free_named(areas.floodSeedsY, "yfill"));
    areas.floodSeedCount = 0;
    areas.floodSeedCapacity = 0;
}

// color_key_match answers 0 for a match. The mask is tested first, which spares the colour test
// for filled pixels.
bool unfilled_match(const uint8_t* mask, const uint8_t* pixels, int64_t i) {
    return mask[i] == 0 && color_key_match(pixels, i) == 0;
}

// One direction of a run: from x by step until the run ends, pushing the ends of the runs met
// in the rows above and below. A neighbour row's test of the next pixel is kept for the next
// step, where that pixel is the one under the run.
void scan(uint8_t* mask, const uint8_t* pixels, const int32_t* rows, int32_t xMin, int32_t yMin, int32_t xMax,
          int32_t yMax, int32_t x, int32_t y, int32_t step) {
    const int64_t r = rows[y];
    // -1 marks a neighbour row outside the bounds; the loop below skips it.
    const int64_t other[2] = {y > yMin ? rows[y - 1] : -1, y < yMax ? rows[y + 1] : -1};
    const int32_t otherY[2] = {y - 1, y + 1};
    bool here[2] = {other[0] >= 0 && unfilled_match(mask, pixels, other[0] + x),
                    other[1] >= 0 && unfilled_match(mask, pixels, other[1] + x)};
    for (int32_t p = x;; p += step) {
        // The starting pixel is filled without a test, so the caller must know that it belongs to
        // the region.
        mask[r + p] = 255;
        const bool atEnd = step > 0 ? p >= xMax : p <= xMin;
        // atEnd comes first so that the pixel beyond the bounds is never read.
        const bool stop = atEnd || !unfilled_match(mask, pixels, r + p + step);
        for (int k = 0; k < 2; ++k) {
            if (other[k] < 0) continue;
            const bool next = !atEnd && unfilled_match(mask, pixels, other[k] + p + step);
            // A neighbour run gets its seed at its last pixel in the walking direction, or where
            // this run stops. Walking right from 2 to 6 under matching pixels 3 to 4, nothing is
            // pushed until p = 4, where here is true and next is false.
            if ((stop || !next) && here[k] && !flood_push_seed(p, otherY[k])) seedsLost = true;
            here[k] = next;
        }
        if (stop) return;
    }
}

}  // namespace

bool flood_push_seed(int32_t x, int32_t y) {
    if (!areas.floodSeedsX || !areas.floodSeedsY) {
        free_seeds();
        areas.floodSeedsX = static_cast<int32_t*>(mem_alloc(int64_t(kFirstSeedCapacity) * 4, "xfill"));
        areas.floodSeedsY = static_cast<int32_t*>(mem_alloc(int64_t(kFirstSeedCapacity) * 4, "yfill"));
        if (!areas.floodSeedsX || !areas.floodSeedsY) {
            free_seeds();
            return false;
        }
        areas.floodSeedCapacity = kFirstSeedCapacity;
    }
    if (areas.floodSeedCount >= areas.floodSeedCapacity) {
        // The first growth takes 1024 entries to 2304, the second to 4864.
        const int64_t grown = (int64_t(areas.floodSeedCapacity) + 128) * 2;
        if (grown > INT32_MAX / 4) return false;
        // Both new arrays are obtained before the old ones are touched, so a failure leaves the
        // pending seeds as they were.
        auto* xs = static_cast<int32_t*>(mem_alloc(grown * 4, "xfill"));
        auto* ys = xs ? static_cast<int32_t*>(mem_alloc(grown * 4, "yfill")) : nullptr;
        if (!ys) {
            if (xs) mem_free(xs);
            return false;
        }
        std::memcpy(xs, areas.floodSeedsX, size_t(areas.floodSeedCount) * 4);
        std::memcpy(ys, areas.floodSeedsY, size_t(areas.floodSeedCount) * 4);
        // free_seeds sets the count to zero, so it is saved first.
        const int32_t count = areas.floodSeedCount;
        free_seeds();
        areas.floodSeedsX = xs, areas.floodSeedsY = ys;
        areas.floodSeedCount = count;
        areas.floodSeedCapacity = int32_t(grown);
    }
    areas.floodSeedsX[areas.floodSeedCount] = x;
    areas.floodSeedsY[areas.floodSeedCount] = y;
    ++areas.floodSeedCount;
    return true;
}

void flood_fill_row(uint8_t* mask, const uint8_t* pixels, const int32_t* rows, int32_t, int32_t, int32_t xMin,
                    int32_t yMin, int32_t xMax, int32_t yMax, int32_t x, int32_t y) {
    scan(mask, pixels, rows, xMin, yMin, xMax, yMax, x, y, 1);
    // A neighbour run that spans x can be pushed by both directions, once at either end; the seed
    // popped later then finds its pixel filled and is dropped.
    scan(mask, pixels, rows, xMin, yMin, xMax, yMax, x, y, -1);
}

int16_t flood_fill_spans(uint8_t* mask, const uint8_t* pixels, const int32_t* rows, int32_t width, int32_t height,
                         int32_t seedX, int32_t seedY) {
    // rows holds offsets in pixels: the mask uses them as they are, the image times four bytes.
    const uint8_t* seed = pixels + (int64_t(rows[seedY]) + seedX) * 4;
    color_key_set_reference(seed[0], seed[1], seed[2]);
    free_seeds();
    seedsLost = !flood_push_seed(seedX, seedY);
    // Seeds are taken from the end; one whose pixel a later run has filled has nothing left to
    // do, since every filled pixel's run and neighbours were seen when it was filled.
    while (!seedsLost && areas.floodSeedCount > 0) {
        --areas.floodSeedCount;
        const int32_t x = areas.floodSeedsX[areas.floodSeedCount], y = areas.floodSeedsY[areas.floodSeedCount];
        if (mask[int64_t(rows[y]) + x] != 0) continue;
        flood_fill_row(mask, pixels, rows, width, height, 0, 0, width - 1, height - 1, x, y);
    }
    free_seeds();
    if (seedsLost) {
        message_box(59);
        return 1;
    }
    const int16_t cancelled4 = progress_update(4);
    const int16_t cancelled5 = progress_update(5);
    return cancelled4 || cancelled5 ? 1 : 0;
}

int16_t mask_flood_fill(Image* image) {
    // Once the frame has begun, every return below goes through mask_frame_end.
    if (mask_frame_begin(image) != 0) return 1;
    const int32_t W = image->width, H = image->height;
    if (progress_update(1) != 0) {
        mask_frame_end(image);
        return 1;
    }
    uint8_t* mask = areas.maskPixels;
    std::memset(mask, 0, size_t(int64_t(W) * H));
    if (progress_update(2) != 0) {
        mask_frame_end(image);
        return 1;
    }
    // The seed is kept apart because the centre is overwritten with the middle of the region's
    // bounds at the end.
    areas.floodSeedX = areas.areaCenterX;
    areas.floodSeedY = areas.areaCenterY;
    const int32_t sx = areas.floodSeedX, sy = areas.floodSeedY;
    // The image's rows and the mask's lie alike, width apart.
    std::vector<int32_t> rows(static_cast<size_t>(H));
    for (int32_t y = 0; y < H; ++y) rows[size_t(y)] = int32_t(int64_t(y) * W);
    if (sx >= 0 && sx < W && sy >= 0 && sy < H && flood_fill_spans(mask, image->pixels, rows.data(), W, H, sx, sy) != 0) {
        mask_frame_end(image);
        return 1;
    }
    int32_t left = W, right = 0, top = H, bottom = 0;
    for (int32_t y = 0; y < H; ++y) {
        const uint8_t* row = mask + int64_t(y) * W;
        int32_t first = 0;
        while (first < W && row[first] == 0) ++first;
        if (first == W) continue;
        int32_t last = W - 1;
        while (row[last] == 0) --last;
        left = std::min(left, first), right = std::max(right, last);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    // An empty mask leaves left at W and right at 0, which is caught here. Columns 3 to 6 give the
    // centre 4, as the halving drops the remainder.
    if (right < left) left = right = 0;
    if (bottom < top) top = bottom = 0;
    areas.areaRect = {left, top, right, bottom};
    areas.areaCenterX = (left + right) / 2;
    areas.areaCenterY = (top + bottom) / 2;
    const int16_t cancelled = progress_update(4);
    mask_frame_end(image);
    return cancelled ? 1 : 0;
}
