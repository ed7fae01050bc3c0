// Every real value here is single precision, each result rounded when stored: the pictures
// depend on it (the file is built without contraction of floating-point operations).
#include "effects/rotate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "areas/state.h"
#include "core/image.h"
#include "core/parallel_rows.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/text.h"
#include "effects/geometry_run.h"
#include "effects/state.h"

RotateWork rotateWork;

namespace {

constexpr float kDegreesPerRadian = 57.2957795f;

// A position far outside any picture still truncates to an integer the bounds tests refuse.
int32_t whole(float v) { return v > 1e9f ? 1000000000 : v < -1e9f ? -1000000000 : int32_t(v); }

float aspect_of(const Image& image) {
    if (!image.xResNum || !image.xResDen || !image.yResNum || !image.yResDen) return 1.0f;
    const float y = float(image.yResNum) / float(image.yResDen);
    const float x = float(image.xResNum) / float(image.xResDen);
    return y / x;
}

}  // namespace

int16_t rotate_setup(Image* image, int32_t view) {
    RotateWork& w = rotateWork;
    const int32_t W = image->width, H = image->height;
    w.aspect = aspect_of(*image);
    float a = float(effects.rotateAngle) / kDegreesPerRadian;
    w.cos = std::cos(a), w.sin = std::sin(a);
    const AreaRect r = areas.areaRect;
    const int32_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    float minX = float(r.x1), maxX = float(r.x2), minY = float(r.y1), maxY = float(r.y2);
    const int32_t corners[4][2] = {{r.x1, r.y1}, {r.x1, r.y2}, {r.x2, r.y2}, {r.x2, r.y1}};
    for (const auto& c : corners) {
        const int32_t dx = c[0] - cx, dy = c[1] - cy;
        const float t = float(dx) * w.aspect;
        const float p = t * w.cos, q = float(dy) * w.sin;
        const float d = p - q;
        const float X = float(cx) + d / w.aspect;
        const float u = t * w.sin, v = float(dy) * w.cos;
        const float s = float(cy) + u;
        const float Y = s + v;
        if (X < minX) minX = X;
        if (X > maxX) maxX = X;
        if (Y < minY) minY = Y;
        if (Y > maxY) maxY = Y;
    }
    w.boxLeft = whole(minX), w.boxTop = whole(minY);
    w.boxRight = whole(maxX + 0.99f), w.boxBottom = whole(maxY + 0.99f);
    // The box reaches at most a few times the picture's size beyond it, so these sums fit.
    areas.areaRect = {clamp_long(w.boxLeft - 1, 0, W - 1), clamp_long(w.boxTop - 1, 0, H - 1),
                      clamp_long(w.boxRight + 1, 0, W - 1), clamp_long(w.boxBottom + 1, 0, H - 1)};
    effects.opExtent = areas.areaRect;
    geometry_set_view_rect(view);
    a = -float(effects.rotateAngle) / kDegreesPerRadian;
    w.cos = std::cos(a), w.sin = std::sin(a);
    return 0;
}

namespace {

// What every row of one run reads, copied out of the shared state once so that the loops keep
// it in registers (a byte store may alias any global).
struct RowFrame {
    float aspect, cos, sin;
    int32_t cx, cy;
    int32_t tw, th;
    const int32_t* targetRows;
    const uint8_t* mask;
    const uint8_t* snapshot;
    const int32_t* snapshotRows;
    int32_t snapX, snapY, snapW, snapH;
    // Source corners whose four neighbours all lie in the target and the snapshot.
    int32_t loX, hiX, loY, hiY;
};

RowFrame row_frame(const uint8_t* mask) {
    const RotateWork& w = rotateWork;
    RowFrame f{w.aspect, w.cos, w.sin, areas.areaCenterX, areas.areaCenterY, core.targetWidth, core.targetHeight,
               core.targetRows, mask, core.snapshotPixels, core.snapshotRows, core.snapshotX, core.snapshotY,
               core.snapshotWidth, core.snapshotHeight, 0, 0, 0, 0};
    f.loX = std::max(0, f.snapX), f.hiX = std::min(f.tw, f.snapX + f.snapW) - 2;
    f.loY = std::max(0, f.snapY), f.hiY = std::min(f.th, f.snapY + f.snapH) - 2;
    return f;
}

// The weights of a sample always sum to 256 * 256, so a sum of weighted bytes over that is a
// shift; floor and truncation part only below zero, which the byte clamp takes to 0 either way.
inline int32_t byte_of_sum(int32_t sum) {
    const int32_t v = sum >> 16;
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

constexpr int32_t kChunk = 64;
// Rows worked together, a strip of kChunk columns at a time.
constexpr int32_t kBand = 4;

// One destination row: columns x1..x2 of row y. In place, old holds the target's row as it is
// (read for the blend) and dst gets the blended row; new image, old is null.
void rotate_row(const RowFrame& f, int32_t y, int32_t x1, int32_t x2, const uint8_t* old, uint8_t* dst) {
    const float dy = float(y - f.cy);
    const float dyS = dy * f.sin, dyC = dy * f.cos;
    const float fcx = float(f.cx), fcy = float(f.cy);
    float sxs[kChunk], sys[kChunk];
    for (int32_t x0 = x1; x0 <= x2; x0 += kChunk) {
        const int32_t n = std::min(kChunk, x2 - x0 + 1);
        // The source positions, each step rounded as written.
        for (int32_t i = 0; i < n; ++i) {
            const float t = float(x0 + i - f.cx) * f.aspect;
            const float p = t * f.cos;
            const float e = p - dyS;
            const float g = e / f.aspect;
            sxs[i] = g + fcx;
            const float u = t * f.sin;
            const float h = u + dyC;
            sys[i] = h + fcy;
        }
        for (int32_t i = 0; i < n; ++i, dst += 4) {
            const float sx = sxs[i], sy = sys[i];
            const int32_t ix = whole(sx), iy = whole(sy);
            const int32_t qx = int32_t((sx - float(ix)) * 256.0f), qy = int32_t((sy - float(iy)) * 256.0f);
            const int32_t w0 = (256 - qx) * (256 - qy), w1 = qx * (256 - qy), w2 = (256 - qx) * qy, w3 = qx * qy;
            int32_t m = 0, c[4] = {0, 0, 0, 0};
            if (ix >= f.loX && ix <= f.hiX && iy >= f.loY && iy <= f.hiY) {
                const int32_t t0 = f.targetRows[iy] + ix, t1 = f.targetRows[iy + 1] + ix;
                m = w0 * f.mask[t0] + w1 * f.mask[t0 + 1] + w2 * f.mask[t1] + w3 * f.mask[t1 + 1];
                const uint8_t* s0 = f.snapshot + (int64_t(f.snapshotRows[iy - f.snapY]) + (ix - f.snapX)) * 4;
                const uint8_t* s1 = f.snapshot + (int64_t(f.snapshotRows[iy + 1 - f.snapY]) + (ix - f.snapX)) * 4;
                for (int ch = 0; ch < 4; ++ch) c[ch] = w0 * s0[ch] + w1 * s0[4 + ch] + w2 * s1[ch] + w3 * s1[4 + ch];
            } else {
                const int32_t weights[4] = {w0, w1, w2, w3};
                const int32_t px[4] = {ix, ix + 1, ix, ix + 1}, py[4] = {iy, iy, iy + 1, iy + 1};
                for (int k = 0; k < 4; ++k) {
                    if (px[k] >= 0 && px[k] < f.tw && py[k] >= 0 && py[k] < f.th)
                        m += weights[k] * f.mask[f.targetRows[py[k]] + px[k]];
                    const int32_t col = px[k] - f.snapX, row = py[k] - f.snapY;
                    if (col < 0 || col >= f.snapW || row < 0 || row >= f.snapH) continue;
                    const uint8_t* s = f.snapshot + (int64_t(f.snapshotRows[row]) + col) * 4;
                    for (int ch = 0; ch < 4; ++ch) c[ch] += weights[k] * s[ch];
                }
            }
            m = byte_of_sum(m);
            const uint8_t* o = old ? old + int64_t(x0 + i - x1) * 4 : nullptr;
            if (m == 0) {
                for (int ch = 0; ch < 4; ++ch) dst[ch] = o ? o[ch] : 0;
                continue;
            }
            if (o) {
                // Every term is a byte times a weight of at most 256: the quotient is a shift.
                for (int ch = 0; ch < 4; ++ch) dst[ch] = uint8_t((o[ch] * (256 - m) + byte_of_sum(c[ch]) * m) >> 8);
            } else {
                for (int ch = 0; ch < 3; ++ch) dst[ch] = uint8_t(byte_of_sum(c[ch]));
                dst[3] = uint8_t(m);
            }
        }
    }
}

}  // namespace

int16_t rotate_area(uint8_t* pixels, uint8_t* mask) {
    const RotateWork& w = rotateWork;
    const bool inPlace = effects.rotateInPlace != 0;
    const AreaRect r = areas.areaRect;
    Image* out = nullptr;
    int32_t x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
    if (!inPlace) {
        const int64_t width = int64_t(w.boxRight) - w.boxLeft + 1, height = int64_t(w.boxBottom) - w.boxTop + 1;
        out = geometry_new_image(width, height, "irot");
        if (!out) return 1;
        x1 = w.boxLeft, y1 = w.boxTop, x2 = w.boxRight, y2 = w.boxBottom;
    }
    // In place the rows are worked into a copy and put into the target on this thread, a band as
    // soon as it is finished, so that a paint during the run never reads a row a worker is
    // writing; without the copy, one thread writes the target directly. The copy is left
    // unfilled: every byte of it is written before it is read.
    const size_t rowBytes = size_t(x2 - x1 + 1) * 4;
    const int32_t rows = y2 - y1 + 1, bands = (rows + kBand - 1) / kBand;
    std::unique_ptr<uint8_t[]> work;
    std::unique_ptr<std::atomic<bool>[]> ready;
    int32_t threads = 0;
    if (inPlace) {
        work.reset(new (std::nothrow) uint8_t[rowBytes * size_t(rows)]);
        ready.reset(new (std::nothrow) std::atomic<bool>[size_t(bands)]);
        if (!work || !ready) work.reset(), ready.reset(), threads = 1;
        for (int32_t b = 0; ready && b < bands; ++b) ready[b].store(false, std::memory_order_relaxed);
    }
    const RowFrame frame = row_frame(mask);
    auto target_at = [&](int32_t x, int32_t y) { return pixels + (int64_t(core.targetRows[y]) + x) * 4; };
    // A band of rows a strip of columns at a time, so that the sources of one strip, read by
    // every row of the band, stay in the cache.
    auto band = [&](int32_t b) {
        const int32_t ya = y1 + b * kBand, yb = std::min(ya + kBand - 1, y2);
        for (int32_t xa = x1; xa <= x2; xa += kChunk) {
            const int32_t xb = std::min(xa + kChunk - 1, x2);
            const size_t along = size_t(xa - x1) * 4;
            for (int32_t y = ya; y <= yb; ++y) {
                if (!inPlace)
                    rotate_row(frame, y, xa, xb, nullptr, out->pixels + int64_t(out->rowTable[y - y1]) * 4 + along);
                else if (work)
                    rotate_row(frame, y, xa, xb, target_at(xa, y), work.get() + rowBytes * size_t(y - y1) + along);
                else
                    rotate_row(frame, y, xa, xb, target_at(xa, y), target_at(xa, y));
            }
        }
        if (work) ready[b].store(true, std::memory_order_release);
    };
    // The finished bands from the top down go into the target; no worker reads a finished band.
    int32_t placed = 0;
    auto place = [&] {
        if (!work) return;
        for (; placed < bands && ready[placed].load(std::memory_order_acquire); ++placed)
            for (int32_t y = y1 + placed * kBand; y <= std::min(y1 + placed * kBand + kBand - 1, y2); ++y)
                std::memcpy(target_at(x1, y), work.get() + rowBytes * size_t(y - y1), rowBytes);
    };
    progress_begin_cancellable("Rotate", rows, 5);
    auto progress = [&](int32_t done) {
        place();
        return progress_update(std::min(done * kBand, rows));
    };
    if (parallel_rows(0, bands - 1, band, progress, threads) != 0) {
        progress_end();
        geometry_drop_new_image(out);
        return 1;
    }
    progress_end();
    if (inPlace) {
        place();
        return 0;
    }
    return geometry_hand_new_image(out);
}
