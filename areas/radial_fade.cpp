#include "areas/radial_fade.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "areas/state.h"
#include "core/parallel_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

int64_t nz(int64_t v) { return v == 0 ? 1 : v; }

// d of a pixel whose squared horizontal distance in radii is across: the per-pixel formula
// every faster path must agree with.
int64_t distance_of(double across, double dy2) {
    const double distance = 1000.0 * std::sqrt(across + dy2);
    return distance >= 4e18 ? int64_t(4e18) : int64_t(distance);
}

// d for n pixels, each known to be below 2^31, so a packed 32-bit truncation gives the same.
void distances(const double* across, double dy2, int64_t n, int32_t* d) {
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128d add = _mm_set1_pd(dy2), scale = _mm_set1_pd(1000.0);
    for (; i + 2 <= n; i += 2) {
        const __m128d s = _mm_add_pd(_mm_loadu_pd(across + i), add);
        const __m128d distance = _mm_mul_pd(scale, _mm_sqrt_pd(s));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), _mm_cvttpd_epi32(distance));
    }
#endif
    for (; i < n; ++i) d[i] = int32_t(distance_of(across[i], dy2));
}

// The fade's bytes, 0 beyond G, level up to inner, (G - d) * level / (G - E) between.
struct Fade {
    int64_t G, E, inner, level;
    uint8_t at(int64_t d) const {
        if (d > G) return 0;
        if (d <= inner) return uint8_t(level);
        return uint8_t((G - d) * level / nz(G - E));
    }
};

// Whether fade_band_below_4000 applies: d, the divisor G - E and the level small enough for the
// single-precision bounds below.
bool single_precision_fits(const Fade& f) {
    return f.G < 4000 && f.E < f.G && f.G - f.E <= 4000 && f.level >= 0 && f.level <= 255;
}

// out[i] = the fade at the d of across[i], every d known to lie in (inner, G], in single
// precision. Below 4000 the square root's error is under 0.0011, so a d more than 1/256 from a
// whole number truncates as the exact one does; the few nearer are worked out exactly. The
// quotient (G - d) * level / q, at most 255 with q at most 4000, is off by under 5e-5 through
// the reciprocal, while a fraction not 0 is at least 1/q from the next whole number: 1/8192
// added lifts an exact quotient over its whole number and no other over the next.
void fade_band_below_4000(const Fade& f, const float* acrossF, const double* across, double dy2, int64_t n,
                          uint8_t* out) {
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128 add = _mm_set1_ps(float(dy2)), scale = _mm_set1_ps(1000.0f);
    const __m128 low = _mm_set1_ps(1.0f / 256), high = _mm_set1_ps(1.0f - 1.0f / 256);
    const __m128 G = _mm_set1_ps(float(f.G)), level = _mm_set1_ps(float(f.level));
    const __m128 reciprocal = _mm_set1_ps(1.0f / float(f.G - f.E)), lift = _mm_set1_ps(1.0f / 8192);
    alignas(16) int32_t exact[4];
    for (; i + 4 <= n; i += 4) {
        const __m128 s = _mm_add_ps(_mm_loadu_ps(acrossF + i), add);
        const __m128 distance = _mm_mul_ps(_mm_sqrt_ps(s), scale);
        __m128i d = _mm_cvttps_epi32(distance);
        __m128 whole = _mm_cvtepi32_ps(d);
        const __m128 fraction = _mm_sub_ps(distance, whole);
        const int unsure = _mm_movemask_ps(_mm_or_ps(_mm_cmplt_ps(fraction, low), _mm_cmpgt_ps(fraction, high)));
        if (unsure != 0) {
            _mm_store_si128(reinterpret_cast<__m128i*>(exact), d);
            for (int lane = 0; lane < 4; ++lane)
                if (unsure & (1 << lane)) exact[lane] = int32_t(distance_of(across[i + lane], dy2));
            whole = _mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(exact)));
        }
        const __m128 product = _mm_mul_ps(_mm_sub_ps(G, whole), level);
        const __m128i v = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(product, reciprocal), lift));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, v), _mm_setzero_si128());
        const int32_t four = _mm_cvtsi128_si32(bytes);
        std::memcpy(out + i, &four, 4);
    }
#endif
    for (; i < n; ++i) out[i] = f.at(distance_of(across[i], dy2));
}

// The first i in [from, to) where d exceeds limit (d rises with i), else to.
int64_t first_beyond(const double* across, double dy2, int64_t from, int64_t to, int64_t limit) {
    while (from < to) {
        const int64_t mid = from + (to - from) / 2;
        if (distance_of(across[mid], dy2) <= limit)
            from = mid + 1;
        else
            to = mid;
    }
    return from;
}

// dst[n - 1 - i] = src[i].
void reverse_copy(uint8_t* dst, const uint8_t* src, int64_t n) {
    int64_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
        v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
        v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 16 - i), v);
    }
#endif
    for (; i < n; ++i) dst[n - 1 - i] = src[i];
}

// Keeps line's byte where the mask's is set.
void keep_where_set(uint8_t* row, const uint8_t* line, int64_t n) {
    for (int64_t i = 0; i < n; ++i) row[i] = uint8_t(line[i] & -uint8_t(row[i] != 0));
}

}  // namespace

// A byte's value depends only on its distance from the centre in columns and in rows, and d
// grows with either: so one row's values serve its mirror row about the centre, the values of
// one side serve the other, and in each row only the fading band needs square roots, the rest
// being a level and zeros found by bisection.
void mask_radial_fade(uint8_t* mask, int32_t width, int32_t l, int32_t t, int32_t r, int32_t b) {
    if (l > r || t > b) return;
    const AreaRect& a = areas.areaRect;
    const int64_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    const double rx = double(nz(std::max(std::abs(a.x2 - cx), std::abs(cx - a.x1))));
    const double ry = double(nz(std::max(std::abs(a.y2 - cy), std::abs(cy - a.y1))));
    const int64_t G = 1000 + 1000 * (int64_t(areas.TranGrow) - 100) / 100;
    const int64_t E = G + G * areas.TranEdge / (-100);
    const Fade fade{G, E, std::min(E, G), areas.TranLevel};
    const int64_t inner = fade.inner;
    // The band in single precision where that is exact; else its values listed by d, when they
    // are few enough and d fits 32 bits; else pixel by pixel.
    const bool single = single_precision_fits(fade);
    const bool listed = !single && G - inner <= (int64_t(1) << 16) && G < INT32_MAX;
    std::vector<uint8_t> fadeOf(listed ? size_t(G - inner) : 0);
    for (size_t i = 0; i < fadeOf.size(); ++i) fadeOf[i] = fade.at(inner + 1 + int64_t(i));

    // Index i stands for the columns kLo + i away from the centre.
    const int64_t kLo = cx < l ? l - cx : cx > r ? cx - r : 0;
    const int64_t kHi = std::max(std::abs(l - cx), std::abs(r - cx));
    const int64_t n = kHi - kLo + 1;
    std::vector<double> across(static_cast<size_t>(n));
    std::vector<float> acrossF(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double dx = double(kLo + i) / rx;
        across[size_t(i)] = dx * dx;
        acrossF[size_t(i)] = float(across[size_t(i)]);
    }
    const int64_t span = int64_t(r) - l + 1;
    const uint8_t plateau = uint8_t(fade.level);

    // Each row writes itself and its mirror only, so the bytes are the same on any number of
    // threads; the rows go in chunks, each with its own scratch.
    constexpr int64_t kChunk = 16;
    const auto chunk = [&](int32_t c) {
        std::vector<uint8_t> values(static_cast<size_t>(n)), line(static_cast<size_t>(span));
        std::vector<int32_t> d(static_cast<size_t>(n));
        for (int64_t y = t + c * kChunk; y <= std::min<int64_t>(b, t + c * kChunk + kChunk - 1); ++y) {
            const int64_t mirror = 2 * cy - y;
            if (y > cy && mirror >= t) continue;  // done with its mirror
            const double dy = double(y - cy) / ry;
            const double dy2 = dy * dy;
            const int64_t nIn = first_beyond(across.data(), dy2, 0, n, inner);
            const int64_t nOut = first_beyond(across.data(), dy2, nIn, n, G);
            if (single) {
                fade_band_below_4000(fade, acrossF.data() + nIn, across.data() + nIn, dy2, nOut - nIn,
                                     values.data() + nIn);
            } else if (listed) {
                distances(across.data() + nIn, dy2, nOut - nIn, d.data());
                // Raw pointers: a byte store may alias a vector's own pointer, which would be reloaded.
                const int32_t* dAt = d.data();
                const uint8_t* byD = fadeOf.data();
                const int64_t first = inner + 1;
                uint8_t* band = values.data() + nIn;
                for (int64_t i = 0, count = nOut - nIn; i < count; ++i) band[i] = byD[dAt[i] - first];
            } else {
                for (int64_t i = nIn; i < nOut; ++i) values[size_t(i)] = fade.at(distance_of(across[size_t(i)], dy2));
            }
            std::memset(values.data(), plateau, size_t(nIn));

            // The line from values: columns right of the centre count i up from 0, those left of it
            // count i down to 0 at the column nearest the centre.
            const int64_t rightFrom = std::max<int64_t>(l, cx);
            const int64_t rightCount = std::min<int64_t>(nOut, int64_t(r) - rightFrom + 1);
            if (rightCount > 0) std::memcpy(line.data() + (rightFrom - l), values.data(), size_t(rightCount));
            const int64_t leftTo = std::min<int64_t>(r, cx - 1), leftFirst = cx - leftTo - kLo;
            const int64_t leftCount = std::min<int64_t>(nOut - leftFirst, leftTo - l + 1);
            if (leftCount > 0)
                reverse_copy(line.data() + (leftTo - l) - (leftCount - 1), values.data() + leftFirst, leftCount);
            // The columns with a value, kLo + i from the centre for i < nOut; 0 elsewhere.
            const int64_t reach = kLo + nOut - 1;
            const int64_t from = nOut == 0 ? int64_t(r) + 1 : std::max<int64_t>(l, cx - reach);
            const int64_t to = nOut == 0 ? r : std::min<int64_t>(r, cx + reach);
            auto apply = [&](int64_t row) {
                uint8_t* bytes = mask + row * width;
                std::memset(bytes + l, 0, size_t(from - l));
                if (from <= to) keep_where_set(bytes + from, line.data() + (from - l), to - from + 1);
                std::memset(bytes + to + 1, 0, size_t(r - to));
            };
            apply(y);
            if (mirror > y && mirror <= b) apply(mirror);
        }
    };
    parallel_rows(0, int32_t((int64_t(b) - t) / kChunk), chunk, [](int32_t) { return int16_t(0); });
}
