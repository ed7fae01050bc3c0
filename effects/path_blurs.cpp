#include "effects/path_blurs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "areas/state.h"
#include "core/image.h"
#include "core/state.h"
#include "core/text.h"
#include "display/render_tables.h"
#include "effects/geometry_run.h"
#include "effects/state.h"

namespace {

constexpr double kDegree = 0.0174532925239284;

// The set-ups' working values for the engines of this run.
struct PathWork {
    int32_t width = 1, height = 1;
    int32_t keep = 0;
    int32_t vx = 0, vy = 0;  // Motion Blur
    int32_t threshold = 0;   // Shine
    double rotation = 0;     // Spiral Blur
    int32_t reach = 0;
    int32_t step = 1, length = 1;  // Explode: direction and |length|
    // The settings as the engines read them, limited to their ranges so no sum can overflow.
    int32_t len = 1, amount = 0, shineW = 0, shineH = 0, radius = 1;
    // Motion Blur's samples as offsets from the pixel (k vx / L, k vy / L) with their weights,
    // the same for every pixel, and the offsets' extremes.
    std::vector<int32_t> offX, offY, weight;
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Spiral Blur's turn (k / R) rotation for each step k of a path, with its sine and cosine,
    // the same for every pixel, and the largest turn's size.
    std::vector<double> turn, turnSin, turnCos;
    double turnMax = 0;
};
PathWork work;

struct Sums {
    int32_t w = 0, r = 0, g = 0, b = 0;
};

// The sample rule: inside the image, the snapshot and the selection.
inline bool sample(Sums& s, int32_t sx, int32_t sy, int32_t weight) {
    if (sx < 0 || sy < 0 || sx >= work.width || sy >= work.height) return false;
    const int32_t cx = sx - core.snapshotX, cy = sy - core.snapshotY;
    if (cx < 0 || cy < 0 || cx >= core.snapshotWidth || cy >= core.snapshotHeight) return false;
    if (areas.maskPixels[core.targetRows[sy] + sx] == 0) return false;
    const uint8_t* p = core.snapshotPixels + (int64_t(core.snapshotRows[cy]) + cx) * 4;
    s.w += weight;
    if (effects.opOnAlpha) {
        s.r += weight * p[3], s.g += weight * p[3], s.b += weight * p[3];
    } else {
        s.r += weight * p[0], s.g += weight * p[1], s.b += weight * p[2];
    }
    return true;
}

// Shine's samples must also be brighter than the threshold.
inline void bright_sample(Sums& s, int32_t sx, int32_t sy, int32_t weight) {
    if (sx < 0 || sy < 0 || sx >= work.width || sy >= work.height) return;
    const int32_t cx = sx - core.snapshotX, cy = sy - core.snapshotY;
    if (cx < 0 || cy < 0 || cx >= core.snapshotWidth || cy >= core.snapshotHeight) return;
    const uint8_t* p = core.snapshotPixels + (int64_t(core.snapshotRows[cy]) + cx) * 4;
    const int32_t sum = effects.opOnAlpha ? 3 * p[3] : p[0] + p[1] + p[2];
    if (sum > work.threshold) sample(s, sx, sy, weight);
}

// The finish: the centre weight w0 mixes in the pixel's own value, then mix() gives the result.
template <typename Mix>
void finish(uint8_t* pixel, const Sums& s, int32_t w0, Mix mix) {
    if (s.w <= 0) return;
    const int32_t d = s.w + w0;
    if (effects.opOnAlpha) {
        const int32_t p = pixel[3];
        const uint8_t o = uint8_t(mix(p, (s.r + w0 * p) / d));
        pixel[3] = uint8_t(luma(o, o, o));
        return;
    }
    const int32_t sums[3] = {s.r, s.g, s.b};
    for (int c = 0; c < 3; ++c) pixel[c] = uint8_t(mix(pixel[c], (sums[c] + w0 * pixel[c]) / d));
}

int32_t amount_mix(int32_t p, int32_t v, int32_t amount) {
    return clamp_byte(int16_t(clamp_long((work.keep * p + amount * v) / 100, -32768, 32767)));
}

int32_t clamp_x(int32_t v) { return clamp_long(v, 0, work.width - 1); }
int32_t clamp_y(int32_t v) { return clamp_long(v, 0, work.height - 1); }

void begin(const Image* image) {
    work.width = image->width;
    work.height = image->height;
}

}  // namespace

int16_t motion_blur_setup(Image* image, int32_t view) {
    const int32_t length = clamp_long(effects.motionBlurLength, -200, 200);
    if (effects.motionBlurAmount == 0 || length == 0) return geometry_refuse_no_change(view);
    begin(image);
    work.len = length;
    work.amount = clamp_long(effects.motionBlurAmount, -100, 100);
    const double theta = effects.motionBlurDirection * kDegree;
    work.vx = int32_t(std::sin(theta) * length);
    work.vy = -int32_t(std::cos(theta) * length);
    AreaRect& r = areas.areaRect;
    if (work.vx > 0)
        r.x2 = clamp_x(r.x2 + work.vx);
    else
        r.x1 = clamp_x(r.x1 + work.vx);
    if (work.vy > 0)
        r.y2 = clamp_y(r.y2 + work.vy);
    else
        r.y1 = clamp_y(r.y1 + work.vy);
    geometry_set_view_rect(view);
    work.keep = 100 - work.amount;
    const int32_t count = std::max(length, 0);
    work.offX.assign(size_t(count), 0), work.offY.assign(size_t(count), 0), work.weight.assign(size_t(count), 0);
    work.minX = work.maxX = work.minY = work.maxY = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t ox = k * work.vx / length, oy = k * work.vy / length;
        work.offX[size_t(k)] = ox, work.offY[size_t(k)] = oy, work.weight[size_t(k)] = (length - k) * 100 / length;
        work.minX = std::min(work.minX, ox), work.maxX = std::max(work.maxX, ox);
        work.minY = std::min(work.minY, oy), work.maxY = std::max(work.maxY, oy);
    }
    return 0;
}

void motion_blur_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t) {
    const size_t count = work.offX.size();
    const int32_t* ox = work.offX.data();
    const int32_t* oy = work.offY.data();
    const int32_t* wt = work.weight.data();
    Sums s;
    // When every sample lies inside the image and the snapshot, only the mask decides.
    const int32_t left = std::max(0, core.snapshotX), top = std::max(0, core.snapshotY);
    const int32_t right = std::min(work.width, core.snapshotX + core.snapshotWidth) - 1;
    const int32_t bottom = std::min(work.height, core.snapshotY + core.snapshotHeight) - 1;
    if (x - work.maxX >= left && x - work.minX <= right && y - work.maxY >= top && y - work.minY <= bottom &&
        !effects.opOnAlpha) {
        const uint8_t* mask = areas.maskPixels;
        for (size_t k = 0; k < count; ++k) {
            const int32_t sx = x - ox[k], sy = y - oy[k];
            if (mask[core.targetRows[sy] + sx] == 0) continue;
            const uint8_t* p =
                core.snapshotPixels + (int64_t(core.snapshotRows[sy - core.snapshotY]) + (sx - core.snapshotX)) * 4;
            const int32_t w = wt[k];
            s.w += w, s.r += w * p[0], s.g += w * p[1], s.b += w * p[2];
        }
    } else {
        for (size_t k = 0; k < count; ++k) sample(s, x - ox[k], y - oy[k], wt[k]);
    }
    const int32_t amount = work.amount;
    finish(pixel, s, 400, [amount](int32_t p, int32_t v) { return amount_mix(p, v, amount); });
}

int16_t shine_setup(Image* image, int32_t view) {
    if (effects.shineAmount == 0 || (effects.shineWidth == 0 && effects.shineHeight == 0))
        return geometry_refuse_no_change(view);
    begin(image);
    work.shineW = clamp_long(effects.shineWidth, 0, 50);
    work.shineH = clamp_long(effects.shineHeight, 0, 50);
    work.amount = clamp_long(effects.shineAmount, -100, 100);
    const int32_t w = work.shineW, h = work.shineH;
    AreaRect& r = areas.areaRect;
    r = {clamp_x(r.x1 - w), clamp_y(r.y1 - h), clamp_x(r.x2 + w), clamp_y(r.y2 + h)};
    geometry_set_view_rect(view);
    work.threshold = clamp_long(effects.shineThreshold, -1000, 1000) * 768 / 100;
    return 0;
}

void shine_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t) {
    const int32_t w = work.shineW, h = work.shineH;
    Sums s;
    for (int32_t sx = x - w; sx <= x + w; ++sx) bright_sample(s, sx, y, (w - std::abs(sx - x)) * 100 / nonzero_long(w));
    for (int32_t sy = y - h; sy <= y + h; ++sy) bright_sample(s, x, sy, (h - std::abs(sy - y)) * 100 / nonzero_long(h));
    const int32_t a = work.amount * 255 / 100;
    finish(pixel, s, w + h, [a](int32_t p, int32_t v) {
        return clamp_byte(int16_t(clamp_long(((255 - a) * p + a * v) / 255, -32768, 32767)));
    });
}

int16_t spiral_blur_setup(Image* image, int32_t view) {
    const int32_t R = clamp_long(effects.spiralBlurRadius, -200, 200);
    if (effects.spiralBlurAmount == 0 || R == 0) return geometry_refuse_no_change(view);
    begin(image);
    work.radius = R;
    work.amount = clamp_long(effects.spiralBlurAmount, -100, 100);
    work.rotation = effects.spiralBlurRotation * kDegree;
    const int32_t rx = areas.areaRadiusX, ry = areas.areaRadiusY;
    work.reach = int32_t(std::sqrt(double(ry * ry + rx * rx)));
    const int32_t m = std::max(rx, ry);
    const int32_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    areas.areaRect = {clamp_x(cx - m - R), clamp_y(cy - m - R), clamp_x(cx + m + R), clamp_y(cy + m + R)};
    geometry_set_view_rect(view);
    work.keep = 100 - work.amount;
    const size_t steps = R > 0 ? size_t(std::max(work.reach, 0)) + 1 : 0;
    work.turn.resize(steps), work.turnSin.resize(steps), work.turnCos.resize(steps);
    work.turnMax = 0;
    for (size_t k = 0; k < steps; ++k) {
        const double t = (double(k) / R) * work.rotation;
        work.turn[k] = t, work.turnSin[k] = std::sin(t), work.turnCos[k] = std::cos(t);
        work.turnMax = std::max(work.turnMax, std::abs(t));
    }
    return 0;
}

namespace {

// A path has at most this many samples: the radius is limited to it.
constexpr int32_t kMaxRadius = 200;
// How many samples ahead the reads are asked for.
constexpr int32_t kAhead = 16;

// Asks for the mask byte and the snapshot pixel sample() reads at (sx, sy), where it reads them.
inline void prefetch_sample(int32_t sx, int32_t sy) {
    if (sx < 0 || sy < 0 || sx >= work.width || sy >= work.height) return;
    const int32_t cx = sx - core.snapshotX, cy = sy - core.snapshotY;
    if (cx < 0 || cy < 0 || cx >= core.snapshotWidth || cy >= core.snapshotHeight) return;
    __builtin_prefetch(areas.maskPixels + core.targetRows[sy] + sx);
    __builtin_prefetch(core.snapshotPixels + (int64_t(core.snapshotRows[cy]) + cx) * 4);
}

// Past this size of angle the sum of two angles loses too many bits for the bound below.
constexpr double kLargestAddedAngle = 1e6;

// int32_t(v) for v = k sin(alpha) or k cos(alpha) taken from the angle sum, whose error against
// the library's own value is below margin: the truncation can only differ where v lies within
// margin of a non-zero integer, and there exact() gives the library's value.
template <typename Exact>
inline int32_t truncated(double v, double margin, Exact exact) {
    const int32_t i = int32_t(v);
    const double f = v - double(i);
    if ((i != 0 && std::abs(f) < margin) || std::abs(f) > 1.0 - margin) return exact();
    return i;
}

}  // namespace

void spiral_blur_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t) {
    const int32_t R = work.radius;
    const int32_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    const int32_t ex = cx - x, ey = y - cy;
    const double d = std::sqrt(double(ex * ex + ey * ey));
    const int32_t r = int32_t(d);
    const double a0 = std::atan2(double(ex), double(ey)) - (d / R) * work.rotation;
    const int32_t n = std::min(r, work.reach);
    Sums s;
    // Only k with r - k < R give samples.
    const int32_t k0 = std::max(0, r - R + 1);
    if (k0 <= n && work.turnMax + std::abs(a0) < kLargestAddedAngle) {
        // sin and cos of turn + a0 by the angle sum: four products a sample in place of two
        // library calls. Their error is under (|turn| + |a0|) 2^-53 for the rounding of alpha
        // and a few units of 2^-53 for the products and the library's own; margin is ten times
        // that, times k.
        const double sa = std::sin(a0), ca = std::cos(a0);
        const double per = (work.turnMax + std::abs(a0)) * 1e-15 + 1e-13;
        const double* turn = work.turn.data();
        const double* ts = work.turnSin.data();
        const double* tc = work.turnCos.data();
        // The positions first, then the samples with the reads a few positions ahead already
        // asked for: the path jumps about the picture, so each read would otherwise wait.
        int32_t px[kMaxRadius], py[kMaxRadius];
        const int32_t count = n - k0 + 1;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t k = k0 + i;
            const double alpha = turn[k] + a0;
            const double margin = per * k + 1e-13;
            const double sn = ts[k] * ca + tc[k] * sa, cs = tc[k] * ca - ts[k] * sa;
            px[i] = cx + truncated(sn * k, margin, [&] { return int32_t(std::sin(alpha) * k); });
            py[i] = cy - truncated(cs * k, margin, [&] { return int32_t(std::cos(alpha) * k); });
        }
        for (int32_t i = 0; i < count; ++i) {
            if (i + kAhead < count) prefetch_sample(px[i + kAhead], py[i + kAhead]);
            sample(s, px[i], py[i], R - (r - (k0 + i)));
        }
    } else {
        for (int32_t k = k0; k <= n; ++k) {
            const double alpha = (double(k) / R) * work.rotation + a0;
            sample(s, cx + int32_t(std::sin(alpha) * k), cy - int32_t(std::cos(alpha) * k), R - (r - k));
        }
    }
    const int32_t amount = work.amount;
    finish(pixel, s, R, [amount](int32_t p, int32_t v) { return amount_mix(p, v, amount); });
}

int16_t explode_setup(Image* image, int32_t view) {
    const int32_t L = clamp_long(effects.explodeLength, -200, 200);
    if (effects.explodeAmount == 0 || L == 0) return geometry_refuse_no_change(view);
    begin(image);
    work.len = L;
    work.amount = clamp_long(effects.explodeAmount, -100, 100);
    if (L > 0) {
        AreaRect& r = areas.areaRect;
        r = {clamp_x(r.x1 - L), clamp_y(r.y1 - L), clamp_x(r.x2 + L), clamp_y(r.y2 + L)};
        geometry_set_view_rect(view);
    }
    work.step = L > 0 ? 1 : -1;
    work.length = std::abs(L);
    work.keep = 100 - work.amount;
    return 0;
}

void explode_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t) {
    const int32_t L = work.len;
    const int32_t dx = x - areas.areaCenterX, dy = y - areas.areaCenterY;
    const int32_t r = int32_t(std::sqrt(double(dx * dx + dy * dy)));
    Sums s;
    if (r != 0) {
        const double ux = double(dx) / r, uy = double(dy) / r;
        for (int32_t k = 0; k != L && k != r; k += work.step)
            sample(s, int32_t(x - ux * k), int32_t(y - uy * k), work.length - std::abs(k));
    }
    const int32_t amount = work.amount;
    finish(pixel, s, work.length, [amount](int32_t p, int32_t v) { return amount_mix(p, v, amount); });
}
