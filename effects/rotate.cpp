// Every real value here is single precision, each result rounded when stored: the pictures
// depend on it (the file is built without contraction of floating-point operations).
#include "effects/rotate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "areas/state.h"
#include "core/image.h"
#include "core/memory.h"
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

// One destination pixel from its source position, every corner tested against the target (for
// the mask) and the snapshot (for the colour). In place o is the target's pixel as it is (read
// for the blend); new image, o is null.
inline void sample_plain(const RowFrame& f, float sx, float sy, const uint8_t* o, uint8_t* dst) {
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
    if (m == 0) {
        for (int ch = 0; ch < 4; ++ch) dst[ch] = o ? o[ch] : 0;
        return;
    }
    if (o) {
        // Every term is a byte times a weight of at most 256: the quotient is a shift.
        for (int ch = 0; ch < 4; ++ch) dst[ch] = uint8_t((o[ch] * (256 - m) + byte_of_sum(c[ch]) * m) >> 8);
    } else {
        for (int ch = 0; ch < 3; ++ch) dst[ch] = uint8_t(byte_of_sum(c[ch]));
        dst[3] = uint8_t(m);
    }
}

// One destination row: columns x1..x2 of row y. In place, old holds the target's row as it is
// (read for the blend) and dst gets the blended row; new image, old is null.
void rotate_row_plain(const RowFrame& f, int32_t y, int32_t x1, int32_t x2, const uint8_t* old, uint8_t* dst) {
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
        for (int32_t i = 0; i < n; ++i, dst += 4)
            sample_plain(f, sxs[i], sys[i], old ? old + int64_t(x0 + i - x1) * 4 : nullptr, dst);
    }
}

#if defined(__x86_64__)
// The same row four pixels at a time. The positions are the same single-precision steps. A
// sample whose corners all lie inside both pictures sums its weighted bytes as
// (256 - qy) * ((256 - qx) * a + qx * b) + qy * ((256 - qx) * c + qx * d), which is the plain
// four-weight sum regrouped in exact 32-bit integers; the shift is arithmetic and the clamp the
// same, so the bytes are equal. Samples with every corner outside the target have no mask; the
// others go through sample_plain.
__attribute__((target("sse4.1"))) void rotate_row_sse41(const RowFrame& f, int32_t y, int32_t x1, int32_t x2,
                                                         const uint8_t* old, uint8_t* dst) {
    const float dy = float(y - f.cy);
    const __m128 dyS = _mm_set1_ps(dy * f.sin), dyC = _mm_set1_ps(dy * f.cos);
    const __m128 aspect = _mm_set1_ps(f.aspect), cs = _mm_set1_ps(f.cos), sn = _mm_set1_ps(f.sin);
    const __m128 fcx = _mm_set1_ps(float(f.cx)), fcy = _mm_set1_ps(float(f.cy)), scale = _mm_set1_ps(256.0f);
    const __m128i loX = _mm_set1_epi32(f.loX), hiX = _mm_set1_epi32(f.hiX);
    const __m128i loY = _mm_set1_epi32(f.loY), hiY = _mm_set1_epi32(f.hiY);
    const __m128i lastX = _mm_set1_epi32(f.tw - 1), lastY = _mm_set1_epi32(f.th - 1), minusOne = _mm_set1_epi32(-1);
    const __m128i steps = _mm_setr_epi32(0, 1, 2, 3), full = _mm_set1_epi32(256), zero = _mm_setzero_si128();
    const __m128i byteMax = _mm_set1_epi32(255);
    // Top pair and bottom pair of a sample as 16-bit words, each channel's left and right byte side by side.
    const __m128i topPairs = _mm_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
    const __m128i bottomPairs = _mm_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
    const int32_t n = x2 - x1 + 1;
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i xs = _mm_add_epi32(_mm_set1_epi32(x1 + i - f.cx), steps);
        const __m128 t = _mm_mul_ps(_mm_cvtepi32_ps(xs), aspect);
        const __m128 sx = _mm_add_ps(_mm_div_ps(_mm_sub_ps(_mm_mul_ps(t, cs), dyS), aspect), fcx);
        const __m128 sy = _mm_add_ps(_mm_add_ps(_mm_mul_ps(t, sn), dyC), fcy);
        // Truncation as whole() gives it wherever a corner can lie inside; past 2^31 it gives
        // INT_MIN, outside as whole()'s limit is.
        const __m128i ix = _mm_cvttps_epi32(sx), iy = _mm_cvttps_epi32(sy);
        const uint8_t* o = old ? old + int64_t(i) * 4 : nullptr;
        uint8_t* d = dst + int64_t(i) * 4;
        const __m128i outside =
            _mm_or_si128(_mm_or_si128(_mm_cmplt_epi32(ix, loX), _mm_cmpgt_epi32(ix, hiX)),
                         _mm_or_si128(_mm_cmplt_epi32(iy, loY), _mm_cmpgt_epi32(iy, hiY)));
        if (_mm_movemask_epi8(outside) != 0) {
            const __m128i away =
                _mm_or_si128(_mm_or_si128(_mm_cmplt_epi32(ix, minusOne), _mm_cmpgt_epi32(ix, lastX)),
                             _mm_or_si128(_mm_cmplt_epi32(iy, minusOne), _mm_cmpgt_epi32(iy, lastY)));
            if (_mm_movemask_epi8(away) == 0xFFFF) {
                // No corner in the target: a mask of 0.
                const __m128i kept = o ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(o)) : zero;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d), kept);
                continue;
            }
            alignas(16) float px[4], py[4];
            _mm_store_ps(px, sx), _mm_store_ps(py, sy);
            for (int k = 0; k < 4; ++k) sample_plain(f, px[k], py[k], o ? o + 4 * k : nullptr, d + 4 * k);
            continue;
        }
        const __m128i qx = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(sx, _mm_cvtepi32_ps(ix)), scale));
        const __m128i qy = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(sy, _mm_cvtepi32_ps(iy)), scale));
        // Words 256 - qx and qx in each lane (qx lies in -255..255), for the horizontal pairs.
        const __m128i wx = _mm_or_si128(_mm_sub_epi32(full, qx), _mm_slli_epi32(qx, 16));
        alignas(16) int32_t cx[4], cy[4], wxs[4], qys[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(cx), ix), _mm_store_si128(reinterpret_cast<__m128i*>(cy), iy);
        _mm_store_si128(reinterpret_cast<__m128i*>(wxs), wx), _mm_store_si128(reinterpret_cast<__m128i*>(qys), qy);
        // The mask of the four samples, a lane each.
        uint64_t maskTop = 0, maskBottom = 0;
        __m128i colour[4];
        for (int k = 0; k < 4; ++k) {
            const int32_t t0 = f.targetRows[cy[k]] + cx[k], t1 = f.targetRows[cy[k] + 1] + cx[k];
            uint16_t a, b;
            std::memcpy(&a, f.mask + t0, 2), std::memcpy(&b, f.mask + t1, 2);
            maskTop |= uint64_t(a) << (16 * k), maskBottom |= uint64_t(b) << (16 * k);
            const uint8_t* s0 = f.snapshot + (int64_t(f.snapshotRows[cy[k] - f.snapY]) + (cx[k] - f.snapX)) * 4;
            const uint8_t* s1 = f.snapshot + (int64_t(f.snapshotRows[cy[k] + 1 - f.snapY]) + (cx[k] - f.snapX)) * 4;
            const __m128i p = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s0)),
                                                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s1)));
            const __m128i w = _mm_set1_epi32(wxs[k]);
            const __m128i top = _mm_madd_epi16(_mm_shuffle_epi8(p, topPairs), w);
            const __m128i bottom = _mm_madd_epi16(_mm_shuffle_epi8(p, bottomPairs), w);
            const __m128i sum = _mm_add_epi32(_mm_mullo_epi32(top, _mm_set1_epi32(256 - qys[k])),
                                              _mm_mullo_epi32(bottom, _mm_set1_epi32(qys[k])));
            colour[k] = _mm_min_epi32(_mm_max_epi32(_mm_srai_epi32(sum, 16), zero), byteMax);
        }
        const __m128i top = _mm_madd_epi16(_mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(maskTop)), zero), wx);
        const __m128i bottom = _mm_madd_epi16(_mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(maskBottom)), zero), wx);
        const __m128i msum = _mm_add_epi32(_mm_mullo_epi32(top, _mm_sub_epi32(full, qy)), _mm_mullo_epi32(bottom, qy));
        alignas(16) int32_t ms[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(ms),
                        _mm_min_epi32(_mm_max_epi32(_mm_srai_epi32(msum, 16), zero), byteMax));
        for (int k = 0; k < 4; ++k) {
            const int32_t m = ms[k];
            __m128i v;
            if (o) {
                // Words old and new of each channel, weighted 256 - m and m; a mask of 0 keeps the old.
                int32_t before;
                std::memcpy(&before, o + 4 * k, 4);
                const __m128i pair = _mm_or_si128(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(before)), _mm_slli_epi32(colour[k], 16));
                v = _mm_srli_epi32(_mm_madd_epi16(pair, _mm_set1_epi32((m << 16) | (256 - m))), 8);
            } else {
                v = m == 0 ? zero : _mm_insert_epi32(colour[k], m, 3);
            }
            const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(v, v), zero));
            std::memcpy(d + 4 * k, &bytes, 4);
        }
    }
    if (i < n) rotate_row_plain(f, y, x1 + i, x2, old ? old + int64_t(i) * 4 : nullptr, dst + int64_t(i) * 4);
}

bool has_sse41() {
    static const bool has = __builtin_cpu_supports("sse4.1");
    return has;
}
#endif

using RowFunction = void (*)(const RowFrame&, int32_t, int32_t, int32_t, const uint8_t*, uint8_t*);

RowFunction row_function() {
#if defined(__x86_64__)
    if (has_sse41()) return rotate_row_sse41;
#endif
    return rotate_row_plain;
}

// The in-place work copy, a tracked block: a later run of the same size gets the pages of this
// one back already mapped, without a fault for each. Null when it cannot be had.
struct WorkBlock {
    MemHandle handle = 0;
    uint8_t* bytes = nullptr;
    explicit WorkBlock(int64_t size) {
        if (size <= 0 || (handle = vmem_alloc(size, "irwk")) == 0) return;
        bytes = static_cast<uint8_t*>(vmem_lock(handle));
        if (!bytes) release();
    }
    WorkBlock(const WorkBlock&) = delete;
    WorkBlock& operator=(const WorkBlock&) = delete;
    ~WorkBlock() { release(); }
    explicit operator bool() const { return bytes != nullptr; }
    void release() {
        if (bytes) vmem_unlock(handle);
        if (handle) vmem_free(handle);
        handle = 0, bytes = nullptr;
    }
};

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
    WorkBlock work(inPlace ? int64_t(rowBytes) * rows : 0);
    std::unique_ptr<std::atomic<bool>[]> ready;
    int32_t threads = 0;
    if (inPlace) {
        ready.reset(new (std::nothrow) std::atomic<bool>[size_t(bands)]);
        if (!work || !ready) work.release(), ready.reset(), threads = 1;
        for (int32_t b = 0; ready && b < bands; ++b) ready[b].store(false, std::memory_order_relaxed);
    }
    const RowFrame frame = row_frame(mask);
    const RowFunction rotate_row = row_function();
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
                    rotate_row(frame, y, xa, xb, target_at(xa, y), work.bytes + rowBytes * size_t(y - y1) + along);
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
                std::memcpy(target_at(x1, y), work.bytes + rowBytes * size_t(y - y1), rowBytes);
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
