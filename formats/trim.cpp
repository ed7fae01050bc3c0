#include "formats/trim.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"

namespace {

constexpr int32_t kTile = 16;

bool trimThreads = true;

// Error e (any int) brought into -128..127, then 0, -1, 1, -2, 2 ... as 0, 1, 2, 3, 4 ...
uint8_t fold(int32_t e) {
    const int32_t s = int8_t(uint8_t(e & 0xFF));
    return uint8_t(s >= 0 ? 2 * s : -2 * s - 1);
}
int32_t unfold(uint32_t code) { return (code & 1) ? -int32_t(code + 1) / 2 : int32_t(code / 2); }

// Inside the picture: W, N and NW are the left, upper and upper-left values of the same channel.
// The first row predicts from W (the first pixel from 0), the first column from N.
inline uint8_t predict_inside(uint8_t w, uint8_t n, uint8_t nw) {
    // Chosen by a mask, not a branch: which neighbour wins is as hard to foresee as the picture.
    const uint32_t pickN = 0u - uint32_t(std::abs(int32_t(w) - nw) < std::abs(int32_t(n) - nw));
    return uint8_t(w ^ ((w ^ n) & pickN));
}

int64_t tile_count(int64_t side) { return (side + kTile - 1) / kTile; }

// Tier widths P1..P4 of a coded block (0 where the block has fewer tiers) and their thresholds.
struct Tiers {
    std::array<int32_t, 4> width{};
    int32_t t1 = 0, t2 = 0, t3 = 0;
    static Tiers of(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
        Tiers t;
        t.width = {p1, p2, p3, p4};
        t.t1 = (1 << p1) - 1;
        t.t2 = std::min(t.t1 + (1 << p2) - 1, 256);
        t.t3 = std::min(t.t2 + (1 << p3) - 1, 256);
        return t;
    }
};

class BitWriter {
public:
    explicit BitWriter(uint8_t* out) : out_(out) {}
    void put(uint32_t value, int32_t width) {
        acc_ = (acc_ << width) | value;
        bits_ += width;
        while (bits_ >= 8) {
            bits_ -= 8;
            out_[n_++] = uint8_t(acc_ >> bits_);
        }
    }
    // Completes the last byte with 0 bits; answers the bytes written.
    int32_t finish() {
        if (bits_ > 0) out_[n_++] = uint8_t(acc_ << (8 - bits_));
        bits_ = 0;
        return n_;
    }

private:
    uint8_t* out_;
    int32_t n_ = 0;
    uint32_t acc_ = 0;
    int32_t bits_ = 0;
};

inline void put_value(BitWriter& bits, int32_t v, const Tiers& t) {
    const auto& p = t.width;
    if (v < t.t1) return bits.put(uint32_t(v), p[0]);
    bits.put(uint32_t(t.t1), p[0]);  // the escape: t1 is all ones in p[0] bits
    if (p[1] == 8) return bits.put(uint32_t(v - t.t1), 8);
    if (v < t.t2) return bits.put(uint32_t(v - t.t1), p[1]);
    bits.put((1u << p[1]) - 1, p[1]);
    if (p[2] == 8) return bits.put(uint32_t(v - t.t2), 8);
    if (v < t.t3) return bits.put(uint32_t(v - t.t2), p[2]);
    bits.put((1u << p[2]) - 1, p[2]);
    bits.put(uint32_t(v - t.t3), 8);
}

// Bits most significant first from the bytes a block may use, a span taken from the reader once;
// bits past its end read as 0. at counts the bits taken; the whole bytes they touch are those a
// reader taking a byte whenever bits run short would take.
struct BitSpan {
    std::span<const uint8_t> bytes;
    uint64_t at = 0;
    // The next 57 bits or more, at the top of the word.
    uint64_t window() const {
        const size_t byte = size_t(at >> 3);
        uint64_t word = 0;
        if (byte + 8 <= bytes.size()) [[likely]] {
            std::memcpy(&word, &bytes[byte], 8);
            if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
        } else {
            for (size_t k = 0; k < 8; ++k) word = word << 8 | (byte + k < bytes.size() ? bytes[byte + k] : 0);
        }
        return word << (at & 7);
    }
    size_t consumed() const { return size_t((at + 7) / 8); }
};

// The header's tier widths; false for a header the format does not have. Fill and raw are not
// asked here.
bool tiers_of_header(plat::ByteReader& in, uint8_t first, Tiers& tiers) {
    const int32_t a = first >> 4, b = first & 15;
    if (b == 8) {
        if (a < 1 || a > 7) return false;
        tiers = Tiers::of(a, 8, 0, 0);
        return true;
    }
    if (a < 1 || b < a || b > 7) return false;
    const uint8_t second = in.u8();
    if (second == 0x80) {
        tiers = Tiers::of(a, b, 8, 0);
        return true;
    }
    const int32_t c = second >> 4;
    if ((second & 15) != 8 || c < b || c > 7) return false;
    tiers = Tiers::of(a, b, c, 8);
    return true;
}

// The value whose code starts at the top of bits (at least 29 of them), tier by tier, and its
// code's length; past 255 where the stream holds a value no encoder writes.
int32_t slow_value(uint64_t bits, const Tiers& t, int32_t& length) {
    const auto& p = t.width;
    length = 0;
    auto take = [&](int32_t width) {
        const int32_t v = int32_t((bits << length) >> (64 - width));
        length += width;
        return v;
    };
    int32_t v = take(p[0]);
    if (v != (1 << p[0]) - 1) return v;
    v = take(p[1]);
    if (p[1] == 8 || v != (1 << p[1]) - 1) return t.t1 + v;
    v = take(p[2]);
    if (p[2] == 8 || v != (1 << p[2]) - 1) return t.t2 + v;
    return t.t3 + take(p[3]);
}

// For each kPeekBits-bit pattern the values it holds whole (at most three, none past 255) in
// bytes 0..2, the bits they take in bits 24..27 and their count in bits 28..29; 0 where the first
// value is longer than the pattern or past 255, for slow_value.
constexpr int32_t kPeekBits = 12;
using ValueTable = std::array<uint32_t, 1 << kPeekBits>;

ValueTable make_value_table(const Tiers& t) {
    ValueTable table{};
    for (uint32_t pattern = 0; pattern < table.size(); ++pattern) {
        // Zeros follow the pattern: a value that reads into them is longer than it and left out.
        const uint64_t bits = uint64_t(pattern) << (64 - kPeekBits);
        uint32_t entry = 0, count = 0;
        int32_t used = 0;
        while (count < 3) {
            int32_t length = 0;
            const int32_t v = slow_value(bits << used, t, length);
            if (used + length > kPeekBits || v > 255) break;
            entry |= uint32_t(v) << (8 * count);
            used += length, ++count;
        }
        table[pattern] = count ? entry | uint32_t(used) << 24 | count << 28 : 0;
    }
    return table;
}

// Tables of the tier widths a header can name (P1 <= P2 <= P3 <= 7), each made the first time a
// block asks for it.
constexpr int32_t kTableSlots = 8 * 8 * 8;
const ValueTable& value_table(const Tiers& t) {
    static std::array<std::once_flag, kTableSlots> made;
    static std::array<std::unique_ptr<ValueTable>, kTableSlots> tables;
    const auto& p = t.width;
    const size_t slot = size_t(p[0] * 64 + (p[1] & 7) * 8 + (p[2] & 7));
    std::call_once(made[slot], [&] { tables[slot] = std::make_unique<ValueTable>(make_value_table(t)); });
    return *tables[slot];
}

// Codes one channel into out (without the pad byte); answers its length.
int64_t trim_encode_channel(const Image* image, int32_t channel, uint8_t* codes, uint8_t* out, int32_t& step) {
    const int32_t width = image->width, height = image->height;
    std::array<int64_t, 256> counts{};
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = image->pixels + int64_t(image->rowTable[y]) * 4 + channel;
        const uint8_t* up = y > 0 ? image->pixels + int64_t(image->rowTable[y - 1]) * 4 + channel : nullptr;
        uint8_t* code = codes + int64_t(y) * width;
        code[0] = fold(int32_t(row[0]) - (up ? up[0] : 0));
        if (!up)
            for (int32_t x = 1; x < width; ++x) code[x] = fold(int32_t(row[x * 4]) - row[(x - 1) * 4]);
        else
            for (int32_t x = 1; x < width; ++x)
                code[x] = fold(int32_t(row[x * 4]) - predict_inside(row[(x - 1) * 4], up[x * 4], up[(x - 1) * 4]));
        for (int32_t x = 0; x < width; ++x) ++counts[code[x]];
        if (y % kTile == kTile - 1 || y == height - 1) progress_update(++step);
    }

    // Codes of equal count keep their numeric order, so a picture always gives the same stream.
    std::array<uint8_t, 256> order{};
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](uint8_t l, uint8_t r) { return counts[l] > counts[r]; });
    std::array<uint8_t, 256> rank{};
    std::array<uint8_t, 256> codeBlock{};
    for (int32_t k = 0; k < 256; ++k) {
        rank[order[k]] = uint8_t(k);
        codeBlock[k] = fold(int32_t(order[k]) - (k > 0 ? order[k - 1] : 0));
    }
    int64_t length = trim_encode_block(codeBlock.data(), 256, out);

    std::array<uint8_t, kTile * kTile> values{};
    for (int32_t top = 0; top < height; top += kTile) {
        const int32_t rows = std::min(kTile, height - top);
        for (int32_t left = 0; left < width; left += kTile) {
            const int32_t columns = std::min(kTile, width - left);
            int32_t n = 0;
            for (int32_t y = top; y < top + rows; ++y) {
                const uint8_t* code = codes + int64_t(y) * width + left;
                for (int32_t x = 0; x < columns; ++x) values[n++] = rank[code[x]];
            }
            length += trim_encode_block(values.data(), n, out + length);
        }
        progress_update(++step);
    }
    return length;
}

bool write_pieces(std::FILE* file, const uint8_t* data, int64_t length) {
    for (int64_t at = 0; at < length; at += 1024) {
        const size_t piece = size_t(std::min<int64_t>(1024, length - at));
        if (std::fwrite(data + at, 1, piece, file) != piece) return false;
    }
    return true;
}

// The value at x of a row from its error and the value w to its left and the row above (null for
// the picture's first row).
inline uint8_t value_at(const uint8_t* up, int32_t x, uint8_t w, uint8_t error) {
    if (!up) return uint8_t((x == 0 ? 0 : w) + error);
    return uint8_t((x == 0 ? up[0] : predict_inside(w, up[x], up[x - 1])) + error);
}

// Turns the errors of kGroup rows (or fewer at the bottom) into values in place, row r one pixel
// behind row r - 1: each row waits only on the value to its left, so the rows' chains run side
// by side. up is the row above the first, null for the picture's first row.
constexpr int32_t kGroup = 4;
void reconstruct_rows(uint8_t* first, const uint8_t* up, int32_t rows, int32_t width) {
    uint8_t* row[kGroup];
    const uint8_t* above[kGroup];
    uint8_t w[kGroup] = {};
    for (int32_t r = 0; r < rows; ++r) {
        row[r] = first + int64_t(r) * width;
        above[r] = r == 0 ? up : row[r - 1];
    }
    auto step = [&](int32_t r, int32_t x) { row[r][x] = w[r] = value_at(above[r], x, w[r], row[r][x]); };
    // Row r is at x = t - r; in the middle every row has a pixel and none is the first.
    const int32_t middle = rows == kGroup && up ? width : 0;
    int32_t t = 0;
    for (; t < kGroup && t < width + rows - 1; ++t)
        for (int32_t r = 0; r < rows; ++r)
            if (t - r >= 0 && t - r < width) step(r, t - r);
    for (; t < middle; ++t)
        for (int32_t r = 0; r < kGroup; ++r) {
            const int32_t x = t - r;
            row[r][x] = w[r] = uint8_t(predict_inside(w[r], above[r][x], above[r][x - 1]) + row[r][x]);
        }
    for (; t < width + rows - 1; ++t)
        for (int32_t r = 0; r < rows; ++r)
            if (t - r >= 0 && t - r < width) step(r, t - r);
}

#if defined(__SSE2__)
// 16 x 16 bytes transposed in place: each round pairs vector k with k + 8, which rotates the
// 8 bits of a byte's place (vector, byte) by one; four rounds swap the halves.
inline void transpose16(__m128i (&v)[16]) {
    for (int32_t round = 0; round < 4; ++round) {
        __m128i t[16];
        for (int32_t k = 0; k < 8; ++k) {
            t[2 * k] = _mm_unpacklo_epi8(v[k], v[k + 8]);
            t[2 * k + 1] = _mm_unpackhi_epi8(v[k], v[k + 8]);
        }
        for (int32_t k = 0; k < 16; ++k) v[k] = t[k];
    }
}

// Turns the errors of 16 rows at least 16 wide into values in place; up is the row above. Lane r
// of a vector is row r one pixel behind row r - 1, so a step works out a diagonal of 16 pixels
// and a lane's upper neighbours are the lane before it one and two steps back. The rows are
// read and written 16 steps at a time, turned into diagonals and back by a transpose.
void reconstruct_16(uint8_t* first, const uint8_t* up, int32_t width) {
    uint8_t* row[16];
    const uint8_t* above[16];
    for (int32_t r = 0; r < 16; ++r) {
        row[r] = first + int64_t(r) * width;
        above[r] = r == 0 ? up : row[r - 1];
    }
    auto scalar = [&](int32_t r, int32_t x) {
        const uint8_t n = above[r][x];
        row[r][x] = uint8_t((x == 0 ? n : predict_inside(row[r][x - 1], n, above[r][x - 1])) + row[r][x]);
    };
    // The corner where some rows have not started.
    for (int32_t t = 0; t < 16; ++t)
        for (int32_t r = 0; r <= t; ++r) scalar(r, t - r);
    alignas(16) uint8_t w0[16], n0[16];
    for (int32_t r = 0; r < 16; ++r) w0[r] = row[r][15 - r], n0[r] = above[r][15 - r];
    __m128i w = _mm_load_si128(reinterpret_cast<const __m128i*>(w0));    // each lane's last value
    __m128i nw = _mm_load_si128(reinterpret_cast<const __m128i*>(n0));   // the step before's N
    const __m128i lane0 = _mm_cvtsi32_si128(0xFF), zero = _mm_setzero_si128();
    int32_t t0 = 16;
    for (; t0 + 16 <= width; t0 += 16) {
        __m128i v[16];
        for (int32_t r = 0; r < 16; ++r) v[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row[r] + t0 - r));
        transpose16(v);
        __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + t0));
        for (int32_t j = 0; j < 16; ++j) {
            const __m128i n = _mm_or_si128(_mm_slli_si128(w, 1), _mm_and_si128(u, lane0));
            u = _mm_srli_si128(u, 1);
            const __m128i a = _mm_or_si128(_mm_subs_epu8(w, nw), _mm_subs_epu8(nw, w));
            const __m128i b = _mm_or_si128(_mm_subs_epu8(n, nw), _mm_subs_epu8(nw, n));
            // W unless |W - NW| < |N - NW|.
            const __m128i keepW = _mm_cmpeq_epi8(_mm_subs_epu8(b, a), zero);
            const __m128i pred = _mm_or_si128(_mm_and_si128(keepW, w), _mm_andnot_si128(keepW, n));
            w = v[j] = _mm_add_epi8(pred, v[j]);
            nw = n;
        }
        transpose16(v);
        for (int32_t r = 0; r < 16; ++r) _mm_storeu_si128(reinterpret_cast<__m128i*>(row[r] + t0 - r), v[r]);
    }
    // The rest of the diagonals, where some rows have ended.
    for (int32_t t = t0; t < width + 15; ++t)
        for (int32_t r = 0; r < 16; ++r)
            if (t - r < width) scalar(r, t - r);
}

#if defined(__GNUC__)
// Ranks below 32, nearly all of them, by two 16-byte table look-ups.
__attribute__((target("ssse3"))) void ranks_to_errors_ssse3(uint8_t* p, int64_t count,
                                                             const std::array<uint8_t, 256>& error) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(error.data()));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(error.data() + 16));
    const __m128i fifteen = _mm_set1_epi8(15), top = _mm_set1_epi8(31);
    int64_t k = 0;
    for (; k + 16 <= count; k += 16) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(r, top), r)) != 0xFFFF) {
            for (int64_t j = k; j < k + 16; ++j) p[j] = error[p[j]];
            continue;
        }
        const __m128i upper = _mm_cmpgt_epi8(r, fifteen);
        const __m128i e = _mm_or_si128(_mm_and_si128(upper, _mm_shuffle_epi8(hi, r)),
                                       _mm_andnot_si128(upper, _mm_shuffle_epi8(lo, r)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), e);
    }
    for (; k < count; ++k) p[k] = error[p[k]];
}
#define TRIM_HAVE_SSSE3_PATH 1
bool have_ssse3() {
    static const bool yes = __builtin_cpu_supports("ssse3");
    return yes;
}
#endif
#endif

// Each rank of count bytes replaced by its error.
void ranks_to_errors(uint8_t* p, int64_t count, const std::array<uint8_t, 256>& error) {
#if defined(TRIM_HAVE_SSSE3_PATH)
    if (have_ssse3()) return ranks_to_errors_ssse3(p, count, error);
#endif
    for (int64_t k = 0; k < count; ++k) p[k] = error[p[k]];
}

// How many rows of a channel hold their ranks, for a thread that works the values out behind the
// decoding; kStopped when the decoding stopped on a fault.
constexpr int32_t kStopped = -1;
using RowsReady = std::atomic<int32_t>;

// Turns a channel's ranks into values in place, from the top row down, a row of tiles at a time;
// with ready, each once its ranks are in place.
void reconstruct_channel(uint8_t* out, int32_t width, int32_t height, const std::array<uint8_t, 256>& error,
                         RowsReady* ready = nullptr) {
    for (int32_t top = 0; top < height; top += kTile) {
        const int32_t rows = std::min(kTile, height - top);
        if (ready) {
            int32_t have = ready->load(std::memory_order_acquire);
            while (have != kStopped && have < top + rows) {
                ready->wait(have, std::memory_order_acquire);
                have = ready->load(std::memory_order_acquire);
            }
            if (have == kStopped) return;
        }
        uint8_t* a = out + int64_t(top) * width;
        ranks_to_errors(a, int64_t(rows) * width, error);
#if defined(__SSE2__)
        if (top > 0 && rows == 16 && width >= 16) {
            reconstruct_16(a, a - width, width);
            continue;
        }
#endif
        for (int32_t y = top; y < top + rows; y += kGroup) {
            uint8_t* g = out + int64_t(y) * width;
            reconstruct_rows(g, y > 0 ? g - width : nullptr, std::min(kGroup, top + rows - y), width);
        }
    }
}

// Room a block's values need past their count: the decoder stores whole words of values.
constexpr int32_t kSlack = 16;

// The fields of the first tier, p bits each, from the top of window: the first k of them into
// out (k bytes and more, at most 16).
template <int32_t P>
inline void first_tier_fields(uint64_t window, uint8_t* out) {
#if defined(__SSE2__)
    if constexpr (P == 4) {
        // Nibbles: the window's bytes in stream order, each split into its high and low half.
        const __m128i x = _mm_cvtsi64_si128(int64_t(__builtin_bswap64(window)));
        const __m128i low = _mm_set1_epi8(0x0F);
        const __m128i hi = _mm_and_si128(_mm_srli_epi16(x, 4), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(hi, _mm_and_si128(x, low)));
        return;
    }
#endif
    constexpr int32_t k = std::min(56 / P, 16);
    for (int32_t j = 0; j < k; ++j) out[j] = uint8_t(window >> (64 - P * (j + 1)) & ((1u << P) - 1));
}

// The values of a block of tiers t (first tier P bits) from bits into values, n of them (room for
// kSlack more). A step takes the fields of the first tier up to the first escape (all ones) at
// once, then the table the value the escape starts and up to two after it.
template <int32_t P>
TrimFault decode_tiers(BitSpan& bits, const Tiers& t, const ValueTable& table, uint8_t* values, int32_t n) {
    constexpr int32_t k = std::min(56 / P, 16);  // fields a window holds whole
    constexpr int32_t span = k * P;
    constexpr uint64_t fields = (uint64_t(1) << span) - 1;
    constexpr uint64_t high = [] {
        uint64_t h = 0;
        for (int32_t j = 0; j < k; ++j) h |= uint64_t(1) << (j * P + P - 1);
        return h;
    }();
    constexpr uint64_t rest = fields & ~high;
    int32_t i = 0;
    while (i < n) {
        const uint64_t window = bits.window();
        // Zero fields of the complement are the escapes: its low bits carried into the high one
        // unless all were 0, never past the field.
        const uint64_t flipped = ~(window >> (64 - span)) & fields;
        const uint64_t escapes = ~(((flipped & rest) + rest) | flipped) & high;
        const int32_t run = escapes ? (std::countl_zero(escapes) - (64 - span)) / P : k;
        first_tier_fields<P>(window, values + i);
        const int32_t take = std::min(run, n - i);
        i += take;
        bits.at += uint64_t(take) * P;
        if (i == n || run == k) continue;
        const uint32_t e = table[size_t(bits.window() >> (64 - kPeekBits))];
        if (e >> 28 && i + int32_t(e >> 28) <= n) [[likely]] {
            std::memcpy(values + i, &e, 4);
            i += int32_t(e >> 28);
            bits.at += (e >> 24) & 15;
            continue;
        }
        int32_t length = 0;
        const int32_t v = slow_value(bits.window(), t, length);
        if (v > 255) return TrimFault::badValue;
        values[i++] = uint8_t(v);
        bits.at += uint64_t(length);
    }
    return TrimFault::none;
}

#if defined(TRIM_HAVE_SSSE3_PATH)
// For each mask of the bytes of 8 to drop, the places of the others in order: a byte shuffle.
constexpr std::array<uint64_t, 256> kKeep = [] {
    std::array<uint64_t, 256> t{};
    for (uint32_t m = 0; m < 256; ++m) {
        uint64_t order = 0;
        int32_t at = 0;
        for (uint32_t k = 0; k < 8; ++k)
            if (!(m >> k & 1)) order |= uint64_t(k) << (8 * at++);
        t[m] = order;
    }
    return t;
}();
// The set bits of each byte value: the baseline instruction set has no population count.
constexpr std::array<uint8_t, 256> kOnes = [] {
    std::array<uint8_t, 256> t{};
    for (int32_t b = 0; b < 256; ++b) t[size_t(b)] = uint8_t(std::popcount(uint32_t(b)));
    return t;
}();

// A block of tiers (4, 4, 8), nearly every block of a photograph: codes of one, two or four
// nibbles, 15 the escape. A step takes the 16 nibbles at a fixed place in the stream: unless an
// escape is followed by another, every 15 starts a code of two, so where the codes begin is
// known without walking them and a step waits on no other. Others go a code at a time.
__attribute__((target("ssse3"))) TrimFault decode_nibbles(BitSpan& bits, uint8_t* values, int32_t n) {
    const uint8_t* src = bits.bytes.data();
    const size_t size = bits.bytes.size();
    auto nibble = [&](uint64_t q) -> uint32_t {
        const size_t b = size_t(q >> 1);
        const uint32_t v = b < size ? src[b] : 0;
        return q & 1 ? v & 15 : v >> 4;
    };
    int32_t i = 0;
    uint64_t q = 0;  // the nibble the next code starts at
    auto one_code = [&]() -> bool {
        uint32_t v = nibble(q);
        if (v != 15) {
            q += 1;
        } else if ((v = nibble(q + 1)) != 15) {
            v += 15, q += 2;
        } else {
            v = 30 + (nibble(q + 2) << 4 | nibble(q + 3));
            q += 4;
            if (v > 255) return false;
        }
        values[i++] = uint8_t(v);
        return true;
    };
    const __m128i low = _mm_set1_epi8(0x0F), fifteen = _mm_set1_epi8(15);
    const __m128i upperHalf = _mm_set_epi32(0x08080808, 0x08080808, 0, 0);
    // A step starts at nibble start; carry 1 when that nibble ends the code before. Neither waits
    // on the step before's bits but for carry.
    uint64_t start = 0;
    uint32_t carry = 0;
    while (i < n) {
        if (size_t(start >> 1) + 16 > size) {
            q = start + carry;
            while (i < n)
                if (!one_code()) return TrimFault::badValue;
            break;
        }
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + (start >> 1)));
        const __m128i hi = _mm_and_si128(_mm_srli_epi16(x, 4), low), lo = _mm_and_si128(x, low);
        const __m128i nib = _mm_unpacklo_epi8(hi, lo);
        const __m128i next = _mm_or_si128(_mm_srli_si128(nib, 1), _mm_slli_si128(_mm_unpackhi_epi8(hi, lo), 15));
        const __m128i esc = _mm_cmpeq_epi8(nib, fifteen);
        const uint32_t e = uint32_t(_mm_movemask_epi8(esc)) & ~carry;
        if (uint32_t(_mm_movemask_epi8(_mm_and_si128(esc, _mm_cmpeq_epi8(next, fifteen)))) & ~carry) {
            // A code of four: a code at a time to the next step's start or one past it.
            q = start + carry;
            const uint64_t end = start + 16;
            do
                if (!one_code()) return TrimFault::badValue;
            while (i < n && (q < end || (q & 15) >= 2));
            start = q & ~uint64_t(15), carry = uint32_t(q & 15);
            continue;
        }
        // The nibble after each escape is the rest of its code: each half's others moved down.
        const uint32_t rest = (e << 1 | carry) & 0xFFFF;
        const __m128i v = _mm_add_epi8(nib, _mm_and_si128(esc, next));
        const __m128i keep =
            _mm_add_epi8(_mm_set_epi64x(int64_t(kKeep[rest >> 8]), int64_t(kKeep[rest & 0xFF])), upperHalf);
        const __m128i packed = _mm_shuffle_epi8(v, keep);
        const int32_t firstCount = 8 - kOnes[rest & 0xFF];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(values + i), packed);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(values + i + firstCount), _mm_unpackhi_epi64(packed, packed));
        const int32_t count = firstCount + 8 - kOnes[rest >> 8];
        if (i + count < n) {
            i += count;
            start += 16, carry = e >> 15;
            continue;
        }
        // The block ends in this step: q goes to the start of the code after its last.
        uint32_t starts = ~rest & 0xFFFF;
        for (int32_t k = n - i; k > 0 && starts; --k) starts &= starts - 1;
        q = starts ? start + uint64_t(std::countr_zero(starts)) : start + 16 + (e >> 15);
        i = n;
    }
    bits.at = q * 4;
    return TrimFault::none;
}
#endif

// trim_decode_block into values with room for kSlack more.
TrimFault decode_block(plat::ByteReader& in, uint8_t* values, int32_t n) {
    const uint8_t first = in.u8();
    if (in.overrun()) return TrimFault::shortData;
    if (first == 0xF0) {
        const uint8_t v = in.u8();
        if (in.overrun()) return TrimFault::shortData;
        std::memset(values, v, size_t(n));
        return TrimFault::none;
    }
    if (first == 0x80) {
        const std::span<const uint8_t> raw = in.view(size_t(n));
        if (raw.empty()) return TrimFault::shortData;
        std::memcpy(values, raw.data(), size_t(n));
        return TrimFault::none;
    }
    Tiers t;
    if (!tiers_of_header(in, first, t)) return in.overrun() ? TrimFault::shortData : TrimFault::badHeader;
    plat::ByteReader ahead = in;
    BitSpan bits{ahead.rest()};
    TrimFault f = TrimFault::none;
#if defined(TRIM_HAVE_SSSE3_PATH)
    if (t.width[0] == 4 && t.width[1] == 4 && t.width[2] == 8 && have_ssse3()) {
        if (f = decode_nibbles(bits, values, n); f != TrimFault::none) return f;
        in.skip(bits.consumed());
        return in.overrun() ? TrimFault::shortData : TrimFault::none;
    }
#endif
    const ValueTable& table = value_table(t);
    switch (t.width[0]) {
        case 1: f = decode_tiers<1>(bits, t, table, values, n); break;
        case 2: f = decode_tiers<2>(bits, t, table, values, n); break;
        case 3: f = decode_tiers<3>(bits, t, table, values, n); break;
        case 4: f = decode_tiers<4>(bits, t, table, values, n); break;
        case 5: f = decode_tiers<5>(bits, t, table, values, n); break;
        case 6: f = decode_tiers<6>(bits, t, table, values, n); break;
        default: f = decode_tiers<7>(bits, t, table, values, n); break;
    }
    if (f != TrimFault::none) return f;
    in.skip(bits.consumed());
    return in.overrun() ? TrimFault::shortData : TrimFault::none;
}

// Reads a channel stream's code block, after the pad byte before it; error: the error of each
// rank, as a byte added with wrap-around.
TrimFault trim_decode_codes(plat::ByteReader& in, std::array<uint8_t, 256>& error) {
    if (in.pos() % 2 != 0) in.skip(1);
    std::array<uint8_t, 256 + kSlack> codeBlock{};
    if (const TrimFault f = decode_block(in, codeBlock.data(), 256); f != TrimFault::none) return f;
    uint32_t code = 0;
    for (int32_t k = 0; k < 256; ++k) {
        code = uint32_t(int32_t(code) + unfold(codeBlock[k])) & 0xFF;
        error[k] = uint8_t(unfold(code));
    }
    return TrimFault::none;
}

// Decodes the tiles of a channel stream, each tile's ranks put at its pixels of out; with ready,
// tells it of each row of tiles done (or that the decoding stopped).
TrimFault trim_decode_tiles(plat::ByteReader& in, int32_t width, int32_t height, uint8_t* out, int32_t& step,
                            RowsReady* ready) {
    // A tile is copied out while the next decodes: read back at once, its bytes would still be
    // on their way from the decoder's stores.
    std::array<std::array<uint8_t, kTile * kTile + kSlack>, 2> ranks{};
    for (int32_t top = 0; top < height; top += kTile) {
        const int32_t rows = std::min(kTile, height - top);
        auto put = [&](const uint8_t* from, int32_t left) {
            uint8_t* to = out + int64_t(top) * width + left;
            const int32_t columns = std::min(kTile, width - left);
            if (columns == kTile) {
                for (int32_t r = 0; r < rows; ++r) std::memcpy(to + int64_t(r) * width, from + r * kTile, kTile);
                return;
            }
            for (int32_t r = 0; r < rows; ++r)
                std::memcpy(to + int64_t(r) * width, from + r * columns, size_t(columns));
        };
        int32_t k = 0;
        for (int32_t left = 0; left < width; left += kTile, ++k) {
            const int32_t columns = std::min(kTile, width - left);
            const TrimFault f = decode_block(in, ranks[size_t(k & 1)].data(), columns * rows);
            if (f != TrimFault::none) {
                if (ready) ready->store(kStopped, std::memory_order_release), ready->notify_one();
                return f;
            }
            if (left > 0) put(ranks[size_t(~k & 1)].data(), left - kTile);
        }
        put(ranks[size_t(~k & 1)].data(), (k - 1) * kTile);
        if (ready) ready->store(top + rows, std::memory_order_release), ready->notify_one();
        progress_update(++step);
    }
    return TrimFault::none;
}

// Puts rows [y0, y1) of the decoded planes (done of them) into the picture.
void put_rows(Image* image, const uint8_t* buffer, int64_t plane, int32_t done, bool mono, int32_t y0, int32_t y1) {
    const int32_t width = image->width;
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* p = image->pixels + int64_t(image->rowTable[y]) * 4;
        const int64_t at = int64_t(y) * width;
        if (done == 3) {
            const uint8_t *r = buffer + at, *g = r + plane, *b = g + plane;
            for (int32_t x = 0; x < width; ++x, p += 4) {
                const uint32_t v = uint32_t(r[x]) | uint32_t(g[x]) << 8 | uint32_t(b[x]) << 16 | 0xFF000000u;
                std::memcpy(p, &v, 4);
            }
        } else if (mono && done == 1) {
            const uint8_t* v = buffer + at;
            for (int32_t x = 0; x < width; ++x, p += 4) {
                const uint32_t g = uint32_t(v[x]) * 0x010101u | 0xFF000000u;
                std::memcpy(p, &g, 4);
            }
        } else {
            // A fault leaves the channels decoded before it.
            for (int32_t c = 0; c < done; ++c) {
                const uint8_t* v = buffer + plane * c + at;
                for (int32_t x = 0; x < width; ++x) p[x * 4 + c] = v[x];
            }
        }
    }
}

}  // namespace

const char* trim_fault_text(TrimFault fault) {
    switch (fault) {
        case TrimFault::none: return "no fault";
        case TrimFault::noMemory: return "no memory for the decode buffer";
        case TrimFault::shortData: return "TRIM data ends early";
        case TrimFault::badHeader: return "TRIM block header unknown";
        case TrimFault::badValue: return "TRIM value past 255";
    }
    return "unknown fault";
}

int32_t trim_encode_block(const uint8_t* values, int32_t n, uint8_t* out) {
    if (std::all_of(values, values + n, [&](uint8_t v) { return v == values[0]; })) {
        out[0] = 0xF0, out[1] = values[0];
        return 2;
    }
    std::array<int32_t, 257> below{};  // below[t]: how many values are less than t
    for (int32_t i = 0; i < n; ++i) ++below[values[i] + 1];
    for (int32_t t = 1; t <= 256; ++t) below[t] += below[t - 1];

    auto bytes = [](int64_t bits) { return int32_t((bits + 7) / 8); };
    int32_t best = 2 * n, bestA = 0, bestB = 0, bestC = 0;
    for (int32_t a = 1; a <= 7; ++a) {
        const int32_t t1 = (1 << a) - 1;
        const int32_t f = below[t1];
        int32_t cost = bytes(int64_t(n - f) * (a + 8) + int64_t(f) * a);
        if (cost < best) best = cost, bestA = a, bestB = 8, bestC = 0;
        for (int32_t b = a; b <= 7; ++b) {
            const int32_t t2 = std::min(t1 + (1 << b) - 1, 256);
            const int32_t s = below[t2] - f;
            int32_t r = n - f - s;
            cost = bytes(int64_t(r) * (a + b + 8) + int64_t(s) * (a + b) + int64_t(f) * a);
            if (cost < best) best = cost, bestA = a, bestB = b, bestC = 8;
            for (int32_t c = b; c <= 7; ++c) {
                const int32_t t3 = std::min(t2 + (1 << c) - 1, 256);
                const int32_t h = below[t3] - f - s;
                r = n - f - s - h;
                cost = bytes(int64_t(r) * (a + b + c + 8) + int64_t(h) * (a + b + c) + int64_t(s) * (a + b) +
                             int64_t(f) * a);
                if (cost < best) best = cost, bestA = a, bestB = b, bestC = c;
            }
        }
    }
    const int32_t header = bestB == 8 ? 1 : 2;
    if (bestA == 0 || header + best > n) {
        out[0] = 0x80;
        std::memcpy(out + 1, values, size_t(n));
        return n + 1;
    }
    Tiers tiers;
    if (bestB == 8) {
        out[0] = uint8_t(bestA * 16 + 8);
        tiers = Tiers::of(bestA, 8, 0, 0);
    } else {
        out[0] = uint8_t(bestA * 16 + bestB);
        out[1] = bestC == 8 ? 0x80 : uint8_t(bestC * 16 + 8);
        tiers = bestC == 8 ? Tiers::of(bestA, bestB, 8, 0) : Tiers::of(bestA, bestB, bestC, 8);
    }
    BitWriter bits(out + header);
    for (int32_t i = 0; i < n; ++i) put_value(bits, values[i], tiers);
    return header + bits.finish();
}

TrimFault trim_decode_block(plat::ByteReader& in, uint8_t* values, int32_t n) {
    std::array<uint8_t, 256 + kSlack> room;
    const TrimFault f = decode_block(in, room.data(), n);
    if (f == TrimFault::none) std::memcpy(values, room.data(), size_t(n));
    return f;
}

uint32_t trim_encode(std::FILE* file, Image* image, int16_t mono) {
    const int64_t pixels = int64_t(image->width) * image->height;
    const int64_t tileRows = tile_count(image->height);
    auto* codes = static_cast<uint8_t*>(mem_alloc_numbered(pixels, 12071));
    if (!codes) {
        show_note("Not enough memory for new buffer", nullptr);
        return 0;
    }
    // The longest stream: the code block, each tile raw (one byte more than its pixels), a pad.
    const int64_t area = kTrimBlockMax + pixels + tileRows * tile_count(image->width) + 1;
    auto* out = static_cast<uint8_t*>(mem_alloc_numbered(area, 12072));
    if (!out) {
        mem_free_numbered(codes);
        show_note("Not enough memory for new compressed area.", nullptr);
        return 0;
    }
    char title[64];
    std::snprintf(title, sizeof title, "Saving TRIM [%dx%d]", int(image->width), int(image->height));
    progress_begin(title, int32_t(tileRows * (mono ? 2 : 6)), 1);
    int32_t step = 0;
    int64_t total = 0;
    for (int32_t channel = 0; channel < (mono ? 1 : 3); ++channel) {
        int64_t length = trim_encode_channel(image, channel, codes, out, step);
        if (length % 2 != 0) out[length++] = 0;
        if (!write_pieces(file, out, length)) {
            progress_end();
            show_note("Problem writing image chunk.", nullptr);
            mem_free_numbered(out);
            mem_free_numbered(codes);
            return 0;
        }
        total += length;
    }
    mem_free_numbered(out);
    mem_free_numbered(codes);
    progress_end();
    return uint32_t(total);
}

TrimFault trim_decode(Image* image, std::span<const uint8_t> data, int16_t mono) {
    image->formatName = "IFF/TRIM";
    image->fileBits = 24;
    const int32_t width = image->width, height = image->height;
    const int32_t channels = mono ? 1 : 3;
    const int64_t plane = int64_t(width) * height;
    // Every byte of the planes is written before it is read: an uncleared block, which a kept
    // block of an earlier picture can be without new pages.
    const MemHandle block = vmem_alloc(plane * channels, "M 73");
    auto* buffer = static_cast<uint8_t*>(vmem_lock(block));
    if (!buffer) {
        if (block) vmem_free(block);
        show_note("Memory alloc failed", nullptr);
        message_box(0);
        return TrimFault::noMemory;
    }
    char title[64];
    std::snprintf(title, sizeof title, "Loading TRIM [%dx%d]", int(width), int(height));
    progress_begin(title, int32_t(tile_count(height) * channels), 4);
    plat::ByteReader in(data);
    int32_t step = 0;
    TrimFault fault = TrimFault::none;
    // A channel's values are worked out from its ranks on a thread of its own a few rows behind
    // its decoding here; each thread writes only its own plane and the rows it was told are
    // ready, so the pixels are those of one thread.
    std::array<std::array<uint8_t, 256>, 3> errors{};
    std::array<RowsReady, 3> ready{};
    std::array<std::thread, 3> workers;
    int32_t done = 0;
    for (; done < channels; ++done) {
        uint8_t* out = buffer + plane * done;
        const std::array<uint8_t, 256>* error = &errors[size_t(done)];
        fault = trim_decode_codes(in, errors[size_t(done)]);
        if (fault != TrimFault::none) break;
        RowsReady* rows = &ready[size_t(done)];
        if (trimThreads) {
            try {
                workers[size_t(done)] = std::thread([=] { reconstruct_channel(out, width, height, *error, rows); });
            } catch (const std::system_error&) {
            }
        }
        const bool behind = workers[size_t(done)].joinable();
        fault = trim_decode_tiles(in, width, height, out, step, behind ? rows : nullptr);
        if (fault != TrimFault::none) break;
        if (!behind) reconstruct_channel(out, width, height, *error);
    }
    for (std::thread& t : workers)
        if (t.joinable()) t.join();
    // The rows go into the picture in bands on threads of their own, each writing only its rows.
    const int32_t bands = trimThreads && int64_t(width) * height >= (int64_t(1) << 18)
                              ? int32_t(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 8))
                              : 1;
    std::vector<std::thread> putters;
    int32_t from = 0;
    for (int32_t k = 1; k < bands; ++k) {
        const int32_t to = int32_t(int64_t(height) * k / bands);
        try {
            putters.emplace_back([=] { put_rows(image, buffer, plane, done, mono != 0, from, to); });
            from = to;
        } catch (const std::system_error&) {
            break;
        }
    }
    put_rows(image, buffer, plane, done, mono != 0, from, height);
    for (std::thread& t : putters) t.join();
    progress_end();
    vmem_unlock(block);
    vmem_free(block);
    return fault;
}

void trim_set_threads(bool on) { trimThreads = on; }
