/*
 * Scans a picture's pixels in passes, taking a colour whenever it lies farther from those already
 * taken than a falling threshold. While the threshold is above 8 a grid of 64 x 64 x 64 colour
 * cells gives the distance; below that a tree of exact colours tells what is still missing.
 * palette_add_color keeps the chosen lists, the grid and an active tree in step, and
 * palette_nearest_index later reads the same tables. All of it shares the one state st, so a new
 * selection replaces the previous one.
 */
#include "display/palette_select.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/text.h"

namespace {

constexpr int64_t kCellCount = 64 * 64 * 64;
// The tree: 256 red marks, 256 x 256 block numbers by red and green, 256 blocks of 256 indices.
constexpr int64_t kTreeMarks = 0;
constexpr int64_t kTreePairs = 256;
constexpr int64_t kTreeBlocks = 256 + 256 * 256;
// In bytes: 256 + 65536 + 65536 = 131328 entries of two bytes each are 262656.
constexpr int64_t kTreeBytes = 0x40200;
constexpr int16_t kTreeBlockLimit = 256;

struct SelectState {
    SelectedPalette* record = nullptr;  // the selection being filled
    uint8_t chosenRed[256]{};
    uint8_t chosenGreen[256]{};
    uint8_t chosenBlue[256]{};
    int32_t chosenCount = 0;
    int32_t colorLevels[64]{};
    int32_t colorLevelSquares[64]{};
    uint8_t* cellDistanceTable = nullptr;    // 32 x 32 x 32 distances of cell differences
    uint8_t* cellNearestDistance = nullptr;  // per cell; 255 nothing recorded, 254 by a full search
    uint8_t* cellNearestIndex = nullptr;     // per cell
    int32_t selectionRadius = 0;
    int16_t* exactColorTree = nullptr;
    int16_t exactTreeBlocks = 0;
    int16_t exactTreeState = 1;  // 1 build before use, 0 built, -1 cannot be had
    int16_t exactTreeActive = 0;  // holds every chosen colour; new ones go in at once
};
SelectState st;

// Drops the low two bits of each channel, so 4 x 4 x 4 neighbouring colours share a cell: (200,
// 100, 50) gives 50 * 4096 + 25 * 64 + 12 = 206412. Channels must be 0 .. 255.
inline int32_t cell_of(int32_t r, int32_t g, int32_t b) { return (r >> 2) * 4096 + (g >> 2) * 64 + (b >> 2); }

// Reads colorLevelSquares, which must be filled first. The table does not depend on the picture,
// so it is built once and kept until palette_free_tables.
void fill_distance_table() {
    progress_begin("-Initializing Color Space-", 32, 1);
    for (int32_t i = 0; i < 32; ++i) {
        for (int32_t j = 0; j < 32; ++j)
            for (int32_t k = 0; k < 32; ++k) {
                const int32_t d = sqrt_nearest_long(st.colorLevelSquares[i] + st.colorLevelSquares[j] +
                                                    st.colorLevelSquares[k]);
                // The largest difference, 31 in all three channels, is about 217 (level 31 is
                // 125), so no entry reaches the 255 that marks an empty cell.
                st.cellDistanceTable[i * 1024 + j * 32 + k] = uint8_t(std::min(d, 255));
            }
        progress_update(i);
    }
    progress_end();
}

}  // namespace

int32_t palette_tree_alloc() {
    if (!st.exactColorTree) st.exactColorTree = static_cast<int16_t*>(mem_alloc_numbered(kTreeBytes, 12065));
    if (st.exactColorTree) return 0;
    show_note("Not enough memory for 24-bit palette selection", nullptr);
    return -2;
}

// State 1 makes the next lookup allocate and build again from the colours chosen by then.
int32_t palette_tree_free() {
    if (st.exactColorTree) st.exactColorTree = static_cast<int16_t*>(mem_free_named(st.exactColorTree, "treearea"));
    st.exactTreeState = 1;
    st.exactTreeActive = 0;
    return 0;
}

// Blocks are handed out in order to each new red and green pair. In an empty tree (10, 20, 30)
// sets mark 10, gives the pair at 256 + 10 * 256 + 20 block 0, and stores its index at 65792 + 30.
int32_t palette_tree_insert(int32_t r, int32_t g, int32_t b, int32_t index) {
    int16_t* tree = st.exactColorTree;
    if (!tree) return 0;
    tree[kTreeMarks + r] = int16_t(r);
    int16_t& pair = tree[kTreePairs + r * 256 + g];
    if (pair == -1) {
        if (st.exactTreeBlocks >= kTreeBlockLimit) return 0;  // more pairs than colours: cannot happen
        pair = st.exactTreeBlocks++;
    }
    int16_t& entry = tree[kTreeBlocks + int64_t(pair) * 256 + b];
    if (entry == -1) entry = int16_t(index);
    return 0;
}

// Never builds, and would still answer from a tree left by an earlier selection;
// palette_nearest_index therefore checks exactTreeActive before calling it.
int32_t palette_tree_find(int32_t r, int32_t g, int32_t b) {
    const int16_t* tree = st.exactColorTree;
    if (!tree || tree[kTreeMarks + r] == -1) return -1;
    const int16_t pair = tree[kTreePairs + r * 256 + g];
    if (pair == -1) return -1;
    return tree[kTreeBlocks + int64_t(pair) * 256 + b];
}

int32_t palette_tree_build() {
    if (!st.exactColorTree) return 0;
    st.exactTreeBlocks = 0;
    // Everything returns to -1 before the inserts, since block numbers start again at 0 and would
    // otherwise meet old entries.
    std::fill_n(st.exactColorTree, kTreeBytes / 2, int16_t(-1));
    for (int32_t i = 0; i < st.chosenCount; ++i)
        palette_tree_insert(st.chosenRed[i], st.chosenGreen[i], st.chosenBlue[i], i);
    st.exactTreeActive = 1;
    st.exactTreeState = 0;
    return 0;
}

int32_t palette_tree_lookup(int32_t r, int32_t g, int32_t b) {
    if (st.exactTreeState == -1) return -2;
    if (st.exactTreeState == 1) {
        if (palette_tree_alloc() != 0) {
            // Remembered, so that the allocation and its note are not repeated for every further
            // pixel.
            st.exactTreeState = -1;
            return -2;
        }
        palette_tree_build();
    }
    return palette_tree_find(r, g, b);
}

int32_t palette_add_color(int32_t r, int32_t g, int32_t b, int32_t index) {
    if (index < 0 || index > 255) return 0;
    if (st.record) {
        st.record->red[index] = uint8_t(r);
        st.record->green[index] = uint8_t(g);
        st.record->blue[index] = uint8_t(b);
    }
    st.chosenRed[index] = uint8_t(r);
    st.chosenGreen[index] = uint8_t(g);
    st.chosenBlue[index] = uint8_t(b);
    // Kept current, so a tree built during the selection holds this selection's colours only.
    st.chosenCount = std::max(st.chosenCount, index + 1);
    // Without this the running pass would add the same colour again at its next pixel.
    if (st.exactTreeActive) palette_tree_insert(r, g, b, index);
    if (!st.cellDistanceTable || !st.cellNearestDistance || !st.cellNearestIndex) return 0;

    const int32_t r6 = r >> 2, g6 = g >> 2, b6 = b >> 2;
    // The upper bounds are exclusive, and the box is cut at the edges of the grid.
    const int32_t radius = st.selectionRadius;
    const int32_t r0 = std::max(r6 - radius, 0), r1 = std::min(r6 + radius + 1, 64);
    const int32_t g0 = std::max(g6 - radius, 0), g1 = std::min(g6 + radius + 1, 64);
    const int32_t b0 = std::max(b6 - radius, 0), b1 = std::min(b6 + radius + 1, 64);
    for (int32_t cr = r0; cr < r1; ++cr) {
        // The red difference is taken one larger, which at the greatest radius of 30 gives row 31,
        // the table's last.
        const int32_t redRow = (std::abs(cr - r6) + 1) * 1024;
        for (int32_t cg = g0; cg < g1; ++cg) {
            // The green difference is taken two larger; a radius of 30 would pass the 32 rows.
            const int32_t greenRow = std::min(std::abs(cg - g6) + 2, 31) * 32;
            const uint8_t* distances = st.cellDistanceTable + redRow + greenRow;
            const int32_t cells = cr * 4096 + cg * 64;
            for (int32_t cb = b0; cb < b1; ++cb) {
                const uint8_t d = distances[std::abs(cb - b6)];
                // On equal distances the colour added earlier keeps the cell.
                if (d < st.cellNearestDistance[cells + cb]) {
                    st.cellNearestDistance[cells + cb] = d;
                    st.cellNearestIndex[cells + cb] = uint8_t(index);
                }
            }
        }
    }
    return 0;
}

// Tries the exact tree, then the cell, then every chosen colour. A cell answers for all 64 colours
// in it, so the result there is near but not necessarily the nearest.
int16_t palette_nearest_index(int32_t r, int32_t g, int32_t b) {
    if (st.exactTreeActive) {
        const int32_t index = palette_tree_find(r, g, b);
        if (index >= 0) return int16_t(index);
    }
    const int32_t cell = cell_of(r, g, b);
    const bool cells = st.cellNearestDistance && st.cellNearestIndex;
    if (cells && st.cellNearestDistance[cell] != 255) return st.cellNearestIndex[cell];
    int32_t best = 0;
    int32_t bestDistance = 0;
    for (int32_t i = 0; i < st.chosenCount; ++i) {
        const int32_t d = sqrt_nearest_long(square_long(b - st.chosenBlue[i]) + square_long(g - st.chosenGreen[i]) +
                                            square_long(r - st.chosenRed[i]));
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
        if (d == 0) break;
    }
    if (cells && st.chosenCount > 0) {
        // Stores the search result for the whole cell, so it is not searched again. 254 is no
        // longer empty, yet a colour added nearby with a smaller distance still replaces it.
        st.cellNearestDistance[cell] = 254;
        st.cellNearestIndex[cell] = uint8_t(best);
    }
    return int16_t(best);
}

int32_t palette_select_from_image(Image* image, SelectedPalette* palette, int32_t n, int32_t keep) {
    if (!image || !image->pixels || !palette) return -1;
    n = std::min(n, 256);  // the record holds 256
    st.exactTreeState = 1;
    st.exactTreeActive = 0;
    // This selection's colours only: nothing of a previous one reaches the tree.
    st.chosenCount = 0;
    st.record = palette;
    for (int32_t i = 0; i < 64; ++i) {
        st.colorLevels[i] = i * 255 / 63;
        st.colorLevelSquares[i] = st.colorLevels[i] * st.colorLevels[i];
    }

    if (!st.cellDistanceTable) {
        st.cellDistanceTable = static_cast<uint8_t*>(mem_alloc_numbered(32768, 12060));
        if (!st.cellDistanceTable) {
            show_note("Not enough memory for Render", nullptr);
            return -1;
        }
        fill_distance_table();
    }
    if (!st.cellNearestDistance) st.cellNearestDistance = static_cast<uint8_t*>(mem_alloc_numbered(kCellCount, 12061));
    if (!st.cellNearestIndex) st.cellNearestIndex = static_cast<uint8_t*>(mem_alloc_numbered(kCellCount, 12062));
    if (!st.cellNearestDistance || !st.cellNearestIndex) {
        st.cellNearestDistance = static_cast<uint8_t*>(mem_free_numbered(st.cellNearestDistance));
        st.cellNearestIndex = static_cast<uint8_t*>(mem_free_numbered(st.cellNearestIndex));
        show_note("Not enough memory for Render", nullptr);
        return -1;
    }
    // 255 is above every starting threshold, so a pixel in a cell no chosen colour has reached is
    // taken.
    std::memset(st.cellNearestDistance, 255, size_t(kCellCount));
    std::memset(st.cellNearestIndex, 0, size_t(kCellCount));

    // Fewer colours must lie farther apart: n = 256 gives 12, radius 16 and threshold 48; n = 16
    // gives 24, radius 28 and threshold 96. A cell is about 4 levels wide, so the radius reaches
    // past the starting threshold.
    const int32_t t0 = n < 60 ? (60 - n) * 12 / 44 + 12 : 12;
    st.selectionRadius = std::min(t0 + 4, 30);
    int32_t threshold = 4 * t0;

    int32_t chosen = 0;
    if (keep == 0) {
        palette_add_color(0, 0, 0, 0);
        chosen = 1;
    }
    progress_begin("-Spectral Color Selection-", n, 4);
    const uint8_t* pixels = image->pixels;
    const int64_t count = int64_t(image->width) * image->height;
    bool cancelled = false;
    while (chosen < n && !cancelled) {
        for (int64_t i = 0; i < count && chosen < n && !cancelled; ++i) {
            const uint8_t* p = pixels + i * 4;
            // A chosen colour's own cell holds about 9, the root of 4 * 4 + 8 * 8, because of the
            // enlarged differences; at 8 or less the grid would take it again. A lookup of -2 is
            // not -1, so without a tree these passes add nothing.
            const bool add = threshold > 8 ? st.cellNearestDistance[cell_of(p[0], p[1], p[2])] > threshold
                                           : palette_tree_lookup(p[0], p[1], p[2]) == -1;
            if (!add) continue;
            palette_add_color(p[0], p[1], p[2], chosen);
            // The colour is already stored, so it is counted even when this update cancels the
            // selection.
            cancelled = progress_update(chosen) != 0;
            ++chosen;
        }
        // From 48 the passes run at 38, 30, 24, 19, 15, 12, 9, then by the tree at 7, 5, 4 and 3.
        // At 4 and below it falls by one.
        threshold = threshold <= 4 ? threshold - 1 : threshold * 4 / 5;
        if (threshold < 3) break;
    }
    progress_end();

    palette->count = chosen;
    st.chosenCount = chosen;
    for (int32_t i = 0; i < chosen; ++i) {
        st.chosenRed[i] = palette->red[i];
        st.chosenGreen[i] = palette->green[i];
        st.chosenBlue[i] = palette->blue[i];
    }
    // Later palette_add_color calls change only the copy in st, no longer the caller's record.
    st.record = nullptr;
    return 0;
}

// The chosen colours and their count stay, so palette_nearest_index can still search them once the
// table pointers are null.
int32_t palette_free_tables() {
    st.cellNearestDistance = static_cast<uint8_t*>(mem_free_numbered(st.cellNearestDistance));
    st.cellNearestIndex = static_cast<uint8_t*>(mem_free_numbered(st.cellNearestIndex));
    st.cellDistanceTable = static_cast<uint8_t*>(mem_free_numbered(st.cellDistanceTable));
    palette_tree_free();
    return 0;
}

void palette_select_reset() { st = SelectState{}; }
