#include "formats/tiff_lzw.h"

#include <cstring>

#include "core/log.h"
#include "core/memory.h"
#include "core/progress.h"
#include "platform/invariant.h"

namespace {

constexpr int32_t kFirstFree = 258;
constexpr int32_t kTableSize = 4096;

// ---- Encoder --------------------------------------------------------------------------------------

// Open addressing over a prime number of slots, each holding code << 20 | prefix << 8 | byte;
// 0 is an empty slot, since no stored code is below 258.
constexpr int32_t kSlots = 5003;
// h + k * k for k up to this many are distinct slots; after them the probe walks on one slot at a
// time, so it always meets an empty slot: the table never holds more than 3837 pairs.
constexpr int32_t kSquareProbes = (kSlots - 1) / 2;

int32_t encode_width(int32_t next) { return next < 512 ? 9 : next < 1024 ? 10 : next < 2048 ? 11 : 12; }

struct CodeWriter {
    std::span<uint8_t> out;
    size_t count = 0;
    uint32_t pending = 0;  // the low `bits` bits are not yet in a whole byte
    int32_t bits = 0;
    void put(uint32_t code, int32_t width) {
        pending = (pending << width) | code;
        bits += width;
        while (bits >= 8) {
            bits -= 8;
            ZOLT_INVARIANT(count < out.size());
            out[count++] = uint8_t(pending >> bits);
        }
        pending &= (1u << bits) - 1;
    }
    // The byte being filled counts, even when no bit of it is used yet.
    int32_t finish() {
        ZOLT_INVARIANT(count < out.size());
        out[count] = uint8_t(pending << (8 - bits));
        return int32_t(count + 1);
    }
};

// ---- Decoder --------------------------------------------------------------------------------------

// A table string is a run of bytes the strip already produced: the previous code's string and
// the first byte after it.
struct Entry {
    int64_t at = 0;
    int32_t length = 0;
};
Entry decodeTable[kTableSize];

int32_t decode_width(int32_t next) { return next <= 510 ? 9 : next <= 1022 ? 10 : next <= 2046 ? 11 : 12; }

}  // namespace

int32_t tiff_lzw_encode_strip(std::span<uint8_t> out, std::span<const uint8_t> data) {
    ZOLT_INVARIANT(out.size() >= 2 * data.size() + 16);
    auto* table = static_cast<uint32_t*>(mem_alloc_numbered(kSlots * sizeof(uint32_t), 12043));
    if (!table) return -2;
    std::memset(table, 0, kSlots * sizeof(uint32_t));
    CodeWriter w{out};
    w.put(kTiffLzwClear, 9);
    if (data.empty()) {
        w.put(kTiffLzwEnd, 9);
        mem_free_numbered(table);
        return w.finish();
    }
    int32_t next = kFirstFree;
    uint32_t prefix = data[0];
    for (size_t i = 1; i < data.size(); ++i) {
        const uint32_t c = data[i];
        const uint32_t key = prefix << 8 | c;
        int32_t h = int32_t(((c << 5) ^ prefix) % kSlots);
        bool found = false;
        for (int32_t k = 1;; ++k) {
            const uint32_t e = table[h];
            if (e == 0) break;
            if ((e & 0xFFFFF) == key) {
                prefix = e >> 20;
                found = true;
                break;
            }
            ZOLT_INVARIANT(k <= kSquareProbes + kSlots);
            h += k <= kSquareProbes ? 2 * k - 1 : 1;
            if (h >= kSlots) h -= kSlots;
        }
        if (found) continue;
        w.put(prefix, encode_width(next));
        table[h] = uint32_t(next) << 20 | key;
        if (++next > 4094) {
            w.put(kTiffLzwClear, 12);
            std::memset(table, 0, kSlots * sizeof(uint32_t));
            next = kFirstFree;
        }
        prefix = c;
    }
    w.put(prefix, encode_width(next));
    // The decoder adds an entry for the code just written before it reads the end code, and
    // reads that in the width its larger table asks for.
    w.put(kTiffLzwEnd, encode_width(next + 1));
    mem_free_numbered(table);
    return w.finish();
}

TiffStripResult tiff_lzw_decode_strip(plat::ByteReader in, std::span<uint8_t> destination, int32_t firstRow,
                                      int64_t rowBytes) {
    uint8_t* out = destination.data();
    const int64_t size = int64_t(destination.size());
    int64_t o = 0;
    auto finish = [&](TiffStripEnd end) {
        // Whole-word copies may have run up to 7 bytes ahead.
        if (o < size) std::memset(out + o, 0, size_t(std::min<int64_t>(8, size - o)));
        return TiffStripResult{o, end};
    };
    uint32_t pending = 0;
    int32_t bits = 0;
    int32_t next = kFirstFree;
    int32_t width = 9;
    bool fresh = true;  // no previous code: the strip's start or just after a clear code
    int64_t prevAt = 0;
    int32_t prevLen = 0;
    // Every code but a clear code adds at least a byte, and encoders clear only a full table.
    const int64_t codeBudget = 2 * size + 16;
    int64_t codes = 0;
    int32_t shownRow = -1;
    while (o < size) {
        while (bits < width) {
            if (in.remaining() == 0) return finish(TiffStripEnd::EndOfData);
            pending = (pending << 8) | in.u8();
            bits += 8;
        }
        bits -= width;
        const int32_t code = int32_t(pending >> bits) & ((1 << width) - 1);
        pending &= (1u << bits) - 1;
        if (++codes > codeBudget) {
            log_printf("LZW codes go on past the strip's %lld bytes\n", static_cast<long long>(size));
            return finish(TiffStripEnd::Damaged);
        }
        if ((codes & 63) == 0 && rowBytes > 0) {
            const int32_t row = firstRow + int32_t(o / rowBytes);
            if (row != shownRow) progress_update(shownRow = row);
        }
        if (code == kTiffLzwEnd) return finish(TiffStripEnd::EndCode);
        if (code == kTiffLzwClear) {
            next = kFirstFree;
            width = 9;
            fresh = true;
            continue;
        }
        if (fresh) {
            if (code > 255) {
                log_printf("LZW code %d where a byte must follow a clear code\n", int(code));
                return finish(TiffStripEnd::Damaged);
            }
            prevAt = o, prevLen = 1;
            out[o++] = uint8_t(code);
            fresh = false;
            continue;
        }
        int64_t at = 0;
        int32_t length = 1;
        if (code < 256) {
            at = -1;
        } else if (code < next) {
            at = decodeTable[code].at, length = decodeTable[code].length;
        } else if (code == next) {
            at = prevAt, length = prevLen + 1;  // the string being defined: the previous one and its first byte
        } else {
            log_printf("LZW code %d past the table's %d\n", int(code), int(next));
            return finish(TiffStripEnd::Damaged);
        }
        if (next >= kTableSize) {
            log_printf("LZW Table over-run\n");
            return finish(TiffStripEnd::Damaged);
        }
        if (prevLen + 1 > kTableSize) {
            log_printf("LZW Entry too long\n");
            return finish(TiffStripEnd::Damaged);
        }
        decodeTable[next] = {prevAt, prevLen + 1};
        width = decode_width(++next);
        prevAt = o, prevLen = length;
        if (at < 0) {
            out[o++] = uint8_t(code);
            continue;
        }
        if (o + length > size) {
            log_printf("LZW area piece over-run\n");
            // What fits is still the picture's.
            for (; o < size; ++o, ++at) out[o] = out[at];
            return finish(TiffStripEnd::Full);
        }
        uint8_t* d = out + o;
        const uint8_t* s = out + at;
        if (o - at >= 8 && o + length + 8 <= size) {
            for (int32_t j = 0; j < length; j += 8) std::memcpy(d + j, s + j, 8);
        } else {
            for (int32_t j = 0; j < length; ++j) d[j] = s[j];
        }
        o += length;
    }
    return finish(TiffStripEnd::Full);
}
