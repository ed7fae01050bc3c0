/*
 * Paints tiles or cells over the selection. A set-up widens the rectangle saved as the snapshot,
 * then the matching area function walks a grid and blends into the target by the mask. Source
 * colours come from the snapshot, so no tile picks up what another has just painted; only
 * transparent cells start from the target itself. Pixelize and Point Cellular share a grid through
 * the selection's centre, while Random Tile steps from the area's top left corner. A cancelled run
 * answers 1 without undoing what it has painted.
 */
#include "effects/tiles.h"

#include <algorithm>

#include "core/progress.h"
#include "core/random.h"
#include "effects/area_access.h"

using namespace area_access;

namespace {

// Sizes below 1 would never step on; the catalogue's ranges bound them.
int32_t step_of(int32_t v) { return std::clamp(v, 1, 100); }
// Keeps divisors above 0: half a cell size of 1 is 0, and a cell may have no pixel in the
// snapshot.
int32_t nz(int32_t v) { return v == 0 ? 1 : v; }

// The snapshot colour at (x, y), or in alpha mode the grey of its alpha; false outside it.
bool snapshot_colour(int32_t x, int32_t y, int32_t c[3]) {
    const uint8_t* p = snapshot_at(x, y);
    if (!p) return false;
    if (effects.opOnAlpha)
        c[0] = c[1] = c[2] = p[3];
    else
        c[0] = p[0], c[1] = p[1], c[2] = p[2];
    return true;
}

// The first cell corner at or before lo on the grid of step w through centre c; last likewise.
int32_t grid_first(int32_t lo, int32_t c, int32_t w) { return ((lo - c - w + 1) / w) * w + c; }
// Division truncates towards zero, which rounds the first corner down and the last one up while c
// lies between lo and hi. With c = 50 and w = 20, lo = 9 gives -60 / 20 = -3, corner -10; hi = 91
// gives 60 / 20 = 3, corner 110.
int32_t grid_last(int32_t hi, int32_t c, int32_t w) { return ((hi - c + w - 1) / w) * w + c; }

// Visits the cells that cover areaRect, with the progress of a cell row; false when cancelled.
template <class Cell>
bool each_cell(int32_t W, int32_t H, Cell cell) {
    const AreaRect& r = areas.areaRect;
    const int32_t gx0 = grid_first(r.x1, areas.areaCenterX, W), gx1 = grid_last(r.x2, areas.areaCenterX, W);
    const int32_t gy0 = grid_first(r.y1, areas.areaCenterY, H), gy1 = grid_last(r.y2, areas.areaCenterY, H);
    for (int32_t cy = gy0; cy <= gy1; cy += H) {
        // The first row can start above the area and the last below it, so only rows strictly
        // inside report. Cancelling takes effect between rows, not within a cell.
        if (r.y1 < cy && cy < r.y2 && progress_update(cy - r.y1) != 0) return false;
        for (int32_t cx = gx0; cx <= gx1; cx += W) cell(cx, cy);
    }
    return true;
}

struct Mean {
    int32_t c[3];
};
// Counts only pixels the snapshot holds, so a cell cut by the image border is not darkened; with
// none the mean is 0.
Mean cell_mean(int32_t cx, int32_t cy, int32_t W, int32_t H) {
    int64_t s[3] = {0, 0, 0};
    int32_t n = 0, c[3];
    for (int32_t y = cy; y < cy + H; ++y)
        for (int32_t x = cx; x < cx + W; ++x)
            if (snapshot_colour(x, y, c)) s[0] += c[0], s[1] += c[1], s[2] += c[2], ++n;
    n = nz(n);
    return {{int32_t(s[0] / n), int32_t(s[1] / n), int32_t(s[2] / n)}};
}

// The 0 outside the target lets cells overhang it: callers skip such a pixel before they form its
// address.
int32_t mask_at(const uint8_t* mask, int32_t x, int32_t y) { return in_target(x, y) ? mask[index_of(x, y)] : 0; }

}  // namespace

int16_t random_tile_setup(Image* image, int32_t view) {
    // A pixel painted at X is read from X - dx, and dx reaches about half the move, so this growth
    // covers the sources.
    effects.opExtent = grown(areas.areaRect, effects.randomTileMoveX, effects.randomTileMoveY, image);
    set_view_rect(effects.opExtent, view);
    return 0;
}

int16_t pixelize_setup(Image* image, int32_t) {
    // A cell on the area's edge can overhang it by up to its size less one pixel; its mean needs
    // those pixels too.
    effects.opExtent = grown(areas.areaRect, step_of(effects.pixelizeWidth), step_of(effects.pixelizeHeight), image);
    return 0;
}

int16_t cellular_setup(Image* image, int32_t) {
    const int32_t W = step_of(effects.cellularWidth), H = step_of(effects.cellularHeight);
    effects.opExtent = grown(areas.areaRect, W, H, image);
    return 0;
}

int16_t random_tile_area(uint8_t* pixels, uint8_t* mask) {
    const AreaRect r = walked();
    const int32_t bg[3] = {byte_of(effects.randomTileRed), byte_of(effects.randomTileGreen),
                           byte_of(effects.randomTileBlue)};
    // The background goes first, because tiles that shrink or move apart leave gaps that show it.
    for (int32_t y = r.y1; y <= r.y2; ++y)
        for (int32_t x = r.x1; x <= r.x2; ++x)
            if (mask[index_of(x, y)]) {
                uint8_t* p = target_at(pixels, x, y);
                p[0] = uint8_t(bg[0]), p[1] = uint8_t(bg[1]), p[2] = uint8_t(bg[2]);
            }

    random_seed(5);
    const int64_t SX = step_of(effects.randomTileSizeX), SY = step_of(effects.randomTileSizeY);
    const int64_t MX = effects.randomTileMoveX, MY = effects.randomTileMoveY;
    const int64_t C = std::clamp(effects.randomTileSizeChange, 0, 100);
    const int32_t line = effects.randomTileLineWidth;
    const AreaRect& a = areas.areaRect;
    for (int32_t ty = a.y1; ty <= a.y2; ty += int32_t(SY)) {
        if (progress_update(ty - a.y1) != 0) return 1;
        for (int32_t tx = a.x1; tx <= a.x2; tx += int32_t(SX)) {
            // Four numbers are drawn for each tile even when nothing varies. With the fixed seed,
            // another count or order of draws would change the whole pattern.
            const int64_t r1 = random_next(), r2 = random_next(), r3 = random_next(), r4 = random_next();
            // With size 20 and change 50, a draw of 0 gives 20 + (0 - 10) * 50 / 100 = 15 and
            // 32767 gives 25. Moves are centred likewise: 30 gives -15 to 15.
            const int32_t w = int32_t(SX + (SX * r1 / 32767 - SX / 2) * C / 100);
            const int32_t h = int32_t(SY + (SY * r2 / 32767 - SY / 2) * C / 100);
            const int32_t dx = int32_t(MX * r3 / 32767 - MX / 2), dy = int32_t(MY * r4 / 32767 - MY / 2);
            for (int32_t y = ty; y <= ty + h; ++y)
                for (int32_t x = tx; x <= tx + w; ++x) {
                    const int32_t X = x + dx, Y = y + dy;
                    const int32_t m = mask_at(mask, X, Y);
                    if (m == 0) continue;
                    int32_t c[3] = {0, 0, 0};
                    // The loops include tx + w, so a line of 2 with w = 20 covers offsets 0, 1, 19
                    // and 20. Line pixels stay black and need no source.
                    const bool edge = x - tx < line || y - ty < line || tx + w - x < line || ty + h - y < line;
                    if (!edge && !snapshot_colour(x, y, c)) continue;
                    blend_first(target_at(pixels, X, Y), m, c[0], c[1], c[2]);
                }
        }
    }
    return 0;
}

int16_t pixelize_area(uint8_t* pixels, uint8_t* mask) {
    const int32_t W = step_of(effects.pixelizeWidth), H = step_of(effects.pixelizeHeight);
    const int32_t edge = effects.pixelizeEdgeWidth;
    const int32_t border[3] = {byte_of(effects.pixelizeRed), byte_of(effects.pixelizeGreen),
                               byte_of(effects.pixelizeBlue)};
    const bool done = each_cell(W, H, [&](int32_t cx, int32_t cy) {
        const Mean mean = cell_mean(cx, cy, W, H);
        for (int32_t y = cy; y < cy + H; ++y)
            for (int32_t x = cx; x < cx + W; ++x) {
                const int32_t m = mask_at(mask, x, y);
                if (m == 0) continue;
                // With width 20 and edge 2, columns 0 and 1 are border and 2 to 19 the mean; the
                // next cell's border closes the right side.
                const int32_t* c = x - cx < edge || y - cy < edge ? border : mean.c;
                blend_first(target_at(pixels, x, y), m, c[0], c[1], c[2]);
            }
    });
    return done ? 0 : 1;
}

int16_t cellular_area(uint8_t* pixels, uint8_t* mask) {
    const int32_t W = step_of(effects.cellularWidth), H = step_of(effects.cellularHeight);
    // Squared distance from the cell's middle to its corner: 100 + 100 = 200 for 20 by 20. It is a
    // divisor below, so it must not be 0.
    const int64_t D = int64_t(nz(H / 2)) * nz(H / 2) + int64_t(nz(W / 2)) * nz(W / 2);
    const int64_t fade = effects.cellularFadeIn;
    const bool discrete = effects.cellularDiscreteEdge != 0, transparent = effects.cellularTransparent != 0;
    const int32_t edgeColour[3] = {byte_of(effects.cellularRed), byte_of(effects.cellularGreen),
                                   byte_of(effects.cellularBlue)};
    const bool done = each_cell(W, H, [&](int32_t cx, int32_t cy) {
        // The right and lower corners belong to the neighbouring cells. If one of the four is off
        // the mask, the whole cell is left as it was.
        if (discrete && !(mask_at(mask, cx, cy) && mask_at(mask, cx + W, cy) && mask_at(mask, cx, cy + H) &&
                          mask_at(mask, cx + W, cy + H)))
            return;
        const Mean mean = transparent ? Mean{} : cell_mean(cx, cy, W, H);
        for (int32_t y = cy; y < cy + H; ++y)
            for (int32_t x = cx; x < cx + W; ++x) {
                const int32_t m = mask_at(mask, x, y);
                if (m == 0) continue;
                uint8_t* p = target_at(pixels, x, y);
                // With fade 50 in a 20 by 20 cell, the corner has 200 * 50 / 50 = D, the pure edge
                // colour; the middle of the left side has 100, an even mix.
                const int64_t ddy = y - cy - H / 2, ddx = x - cx - W / 2;
                // A fade below 0 from a file would push colours past the edge colour's far side.
                const int64_t d = std::clamp<int64_t>((ddy * ddy + ddx * ddx) * fade / 50, 0, D);
                int32_t base[3];
                if (!transparent)
                    base[0] = mean.c[0], base[1] = mean.c[1], base[2] = mean.c[2];
                else if (effects.opOnAlpha)
                    base[0] = base[1] = base[2] = p[3];
                else
                    base[0] = p[0], base[1] = p[1], base[2] = p[2];
                int32_t c[3];
                // The weights are not negative and add up to D, so the result stays between the
                // base and the edge colour.
                for (int k = 0; k < 3; ++k) c[k] = int32_t((edgeColour[k] * d + base[k] * (D - d)) / D);
                blend_first(p, m, c[0], c[1], c[2]);
            }
    });
    return done ? 0 : 1;
}
