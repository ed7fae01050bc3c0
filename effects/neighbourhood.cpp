/*
 * Computes four filters that give each masked pixel a value from the snapshot pixels around it. A
 * set-up records the grown region in effects.opExtent and the view; the matching area function
 * then hands a per-pixel lambda to walk, which finds the snapshot position, runs the rows in
 * parallel and passes on the answer of parallel_rows. The lambdas share only values they read, and
 * each writes just its own target pixel through blend_grey. Neighbours come from the snapshot, so
 * the result does not depend on the order of the rows.
 */
#include "effects/neighbourhood.h"

#include <algorithm>
#include <cstdlib>

#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/progress.h"
#include "core/text.h"
#include "effects/area_access.h"

using namespace area_access;

namespace {

constexpr int16_t kRefused = 2;
constexpr int16_t kMessageNoChange = 65;

// The catalogue's ranges, so a setting from a file or trend cannot reach far.
int32_t variance_radius() { return std::clamp(effects.varianceRadius, 0, 10); }

int16_t grow_setup(Image* image, int32_t view, int32_t reach) {
    effects.opExtent = grown(areas.areaRect, reach, reach, image);
    set_view_rect(effects.opExtent, view);
    return 0;
}

// The frame of the four engines: masked pixels only, each given its snapshot position and the
// pointer to its snapshot pixel. Every row reads the snapshot and writes only itself, so the
// rows are shared among threads with the pixels of a one-thread run.
template <class Pixel>
int16_t walk(uint8_t* pixels, const uint8_t* mask, const Pixel& pixel) {
    const AreaRect r = walked();
    // An empty region counts as done, and parallel_rows is not started.
    if (r.y1 > r.y2) return 0;
    const auto row = [&](int32_t y) {
        const int32_t start = core.targetRows[y];
        const int32_t sy = y - core.snapshotY;
        // Target pixels that the snapshot does not cover are left unchanged, here by row and below
        // by column.
        if (sy < 0 || sy >= core.snapshotHeight) return;
        for (int32_t x = r.x1; x <= r.x2; ++x) {
            // The mask is indexed by the target's row table, like the pixels, and not by snapshot
            // position.
            const int32_t m = mask[start + x];
            if (m == 0) continue;
            const int32_t sx = x - core.snapshotX;
            if (sx < 0 || sx >= core.snapshotWidth) continue;
            const uint8_t* p = core.snapshotPixels + size_t(core.snapshotRows[sy] + sx) * 4;
            pixel(pixels + size_t(start + x) * 4, m, sx, sy, p);
        }
    };
    return parallel_rows(r.y1, r.y2, row, [](int32_t done) { return progress_update(done); });
}

// Snapshot neighbours by offset, valid only where the caller tested the edge.
inline const uint8_t* left_of(const uint8_t* p) { return p - 4; }
inline const uint8_t* right_of(const uint8_t* p) { return p + 4; }
// Goes through the row table and not a fixed stride, so nothing is assumed about how rows lie in
// memory. It needs sy > 0, and down_of needs sy below the last row.
inline const uint8_t* up_of(int32_t sx, int32_t sy) {
    return core.snapshotPixels + size_t(core.snapshotRows[sy - 1] + sx) * 4;
}
inline const uint8_t* down_of(int32_t sx, int32_t sy) {
    return core.snapshotPixels + size_t(core.snapshotRows[sy + 1] + sx) * 4;
}

inline int32_t height_of(const uint8_t* p) { return grey(p[0], p[1], p[2]); }

}  // namespace

int16_t derivative_setup(Image* image, int32_t view) { return grow_setup(image, view, 1); }
int16_t relief_setup(Image* image, int32_t view) {
    // With Depth 0 every difference is multiplied away and relief_area would paint flat 127, so
    // the operation is refused before any region is set. A running sequence gets the refusal
    // without the message box.
    if (effects.reliefDepth == 0) {
        if (!core.sequenceRunning) message_box(kMessageNoChange);
        return kRefused;
    }
    return grow_setup(image, view, 3);
}
int16_t variance_setup(Image* image, int32_t view) { return grow_setup(image, view, variance_radius()); }
int16_t elevations_setup(Image* image, int32_t view) { return grow_setup(image, view, 5); }

int16_t derivative_area(uint8_t* pixels, uint8_t* mask) {
    // The multiplier is not clamped, so the products are kept in 64 bits.
    const int64_t M = effects.derivativeMultiply;
    const bool add = effects.derivativeAddToImage != 0, signedGray = effects.derivativeSignedOnGray != 0;
    return walk(pixels, mask, [&](uint8_t* t, int32_t m, int32_t sx, int32_t sy, const uint8_t* p) {
        int32_t out[3];
        for (int c = 0; c < 3; ++c) {
            // The sum of the steps from the left and upper neighbours; at the snapshot's left or
            // top edge the missing step counts as 0. A value of 120 with 100 to the left and 110
            // above gives 20 + 10 = 30.
            int64_t d = 0;
            if (sx > 0) d += p[c] - left_of(p)[c];
            if (sy > 0) d += p[c] - up_of(sx, sy)[c];
            const int64_t v = signedGray ? M * d : std::abs(M * d);
            const int32_t cur = effects.opOnAlpha ? t[3] : t[c];
            // Adding to the image takes the place of the 127 base, even in signed mode. With d 30
            // and M 2 the signed result is 187 on grey, or the present value plus 60 when added.
            // The present value comes from the target, the differences from the snapshot.
            out[c] = byte_of(v + (add ? cur : signedGray ? 127 : 0));
        }
        blend_grey(t, m, out[0], out[1], out[2]);
    });
}

int16_t relief_area(uint8_t* pixels, uint8_t* mask) {
    const int64_t depth = effects.reliefDepth;
    const bool onAlpha = effects.opOnAlpha != 0;
    return walk(pixels, mask, [&](uint8_t* t, int32_t m, int32_t sx, int32_t sy, const uint8_t* p) {
        // s gathers brightness rising to the right and downwards, and n counts the neighbours that
        // exist, so that border pixels are averaged over fewer.
        int32_t s = 0, n = 0;
        const auto q = [&](int c) -> int32_t { return onAlpha ? p[3] : p[c]; };
        // The sums of the three channels, each centre value weighed against its neighbour.
        if (sx > 0) {
            const uint8_t* o = left_of(p);
            s += q(0) - o[0] + q(1) - o[1] + q(2) - o[2], ++n;
        }
        if (sx < core.snapshotWidth - 1) {
            const uint8_t* o = right_of(p);
            s += o[0] - q(0) + o[1] - q(1) + o[2] - q(2), ++n;
        }
        if (sy > 0) {
            const uint8_t* o = up_of(sx, sy);
            s += q(0) - o[0] + q(1) - o[1] + q(2) - o[2], ++n;
        }
        if (sy < core.snapshotHeight - 1) {
            const uint8_t* o = down_of(sx, sy);
            s += o[0] - q(0) + o[1] - q(1) + o[2] - q(2), ++n;
        }
        // Division by n gives the mean step and by 3 the step per channel; 127 is level ground. On
        // a grey ramp rising by 10 a pixel to the right, s is 60 and n is 4, so Depth 3 gives 45 /
        // 3 = 15 and a result of 142. A snapshot of one pixel has n 0, hence the divisor of at
        // least 1.
        const int64_t v = (s * depth / std::max(n, 1)) / 3;
        const int32_t g = byte_of(v + 127);
        blend_grey(t, m, g, g, g);
    });
}

int16_t variance_area(uint8_t* pixels, uint8_t* mask) {
    const int32_t r = variance_radius();
    const int64_t mul = effects.varianceMultiply;
    const bool add = effects.varianceAddToImage != 0;
    return walk(pixels, mask, [&](uint8_t* t, int32_t m, int32_t sx, int32_t sy, const uint8_t*) {
        // The window is cut at the snapshot's edges and n counts what is left, so border pixels
        // need no made-up neighbours. At radius 10 it holds at most 441 pixels, whose sums fit
        // easily in 32 bits.
        const int32_t i0 = std::max(sx - r, 0), i1 = std::min(sx + r, core.snapshotWidth - 1);
        const int32_t j0 = std::max(sy - r, 0), j1 = std::min(sy + r, core.snapshotHeight - 1);
        const int32_t n = std::max((i1 - i0 + 1) * (j1 - j0 + 1), 1);
        int32_t sum[3] = {0, 0, 0};
        for (int32_t j = j0; j <= j1; ++j) {
            const uint8_t* o = core.snapshotPixels + size_t(core.snapshotRows[j] + i0) * 4;
            for (int32_t i = i0; i <= i1; ++i, o += 4) sum[0] += o[0], sum[1] += o[1], sum[2] += o[2];
        }
        const int32_t mean[3] = {sum[0] / n, sum[1] / n, sum[2] / n};
        // A second pass is needed because the deviations are taken from the finished mean. The
        // measure is the mean absolute deviation, not a squared one: for one 90 among eight zeros
        // the mean is 10, the deviations add up to 80 + 80 = 160, and 160 / 9 gives 17.
        int32_t dev[3] = {0, 0, 0};
        for (int32_t j = j0; j <= j1; ++j) {
            const uint8_t* o = core.snapshotPixels + size_t(core.snapshotRows[j] + i0) * 4;
            for (int32_t i = i0; i <= i1; ++i, o += 4)
                dev[0] += std::abs(mean[0] - o[0]), dev[1] += std::abs(mean[1] - o[1]), dev[2] += std::abs(mean[2] - o[2]);
        }
        int32_t out[3];
        for (int c = 0; c < 3; ++c) {
            const int32_t cur = effects.opOnAlpha ? t[3] : t[c];
            // The multiplication comes before the division so that small deviations are not
            // rounded away first. Radius 0 always gives a deviation of 0.
            out[c] = byte_of(dev[c] * mul / n + (add ? cur : 0));
        }
        blend_grey(t, m, out[0], out[1], out[2]);
    });
}

std::array<std::array<int16_t, 256>, 3> elevations_table(int32_t seaLevel) {
    const int32_t SL = std::clamp(seaLevel, 0, 255);
    std::array<std::array<int16_t, 256>, 3> t{};
    for (int32_t v = 0; v < 256; ++v) {
        if (v < SL) {
            // Below sea level the colours run from dark to lighter blue: with sea level 100,
            // height 50 gives 50, 50, 157.
            t[0][size_t(v)] = t[1][size_t(v)] = int16_t(v * 100 / nonzero_long(SL));
            t[2][size_t(v)] = int16_t(v * 195 / nonzero_long(SL) + 60);
        } else {
            // Land starts at 60, 120 for red and green and ends at 255 in all three channels. At
            // sea level 255 the span is 0 and only height 255 is land, which is why the divisor
            // goes through nonzero_long.
            const int32_t k = v - SL, L = nonzero_long(255 - SL);
            t[0][size_t(v)] = int16_t(k * 195 / L + 60);
            t[1][size_t(v)] = int16_t(k * 135 / L + 120);
            // Blue is negative until k passes about 44 percent of the span, so it needs byte_of;
            // only the upper heights fade towards white.
            t[2][size_t(v)] = int16_t(byte_of(k * 455 / L - 200));
        }
    }
    return t;
}

int16_t elevations_area(uint8_t* pixels, uint8_t* mask) {
    const auto table = elevations_table(effects.elevationsSeaLevel);
    const int64_t shading = effects.elevationsShading;
    return walk(pixels, mask, [&](uint8_t* t, int32_t m, int32_t sx, int32_t sy, const uint8_t* p) {
        // The height indexes the table, so it has to stay within 0..255.
        const int32_t e = height_of(p);
        int32_t out[3] = {table[0][size_t(e)], table[1][size_t(e)], table[2][size_t(e)]};
        if (shading != 0) {
            int32_t s = 0, n = 0;
            const bool hasLeft = sx > 0, hasUp = sy > 0;
            const bool hasRight = sx < core.snapshotWidth - 1, hasDown = sy < core.snapshotHeight - 1;
            // The slope is taken along the row, the column and one diagonal, so ground rising to
            // the right or downwards gets lighter. Each term is added only when its neighbour lies
            // in the snapshot; the diagonal ones need both edges tested.
            if (hasLeft) s += e - height_of(left_of(p)), ++n;
            if (hasUp) s += e - height_of(up_of(sx, sy)), ++n;
            if (hasLeft && hasUp) s += e - height_of(up_of(sx, sy) - 4), ++n;
            if (hasRight && hasDown) s += height_of(down_of(sx, sy) + 4) - e, ++n;
            if (n > 0) {
                // Shading counts in tenths of the mean step: a sum of 30 over 4 neighbours with
                // shading 20 gives 150 / 10 = 15, added alike to all three channels.
                const int64_t shade = (s * shading / n) / 10;
                for (int32_t& c : out) c = byte_of(c + shade);
            }
        }
        blend_grey(t, m, out[0], out[1], out[2]);
    });
}
