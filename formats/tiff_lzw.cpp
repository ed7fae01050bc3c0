#include "formats/tiff_lzw.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/memory.h"
#include "core/progress.h"
#include "platform/invariant.h"

namespace {

constexpr int32_t kFirstFree = 258;
constexpr int32_t kTableSize = 4096;

// ---- Encoder --------------------------------------------------------------------------------------

// Open addressing with a probe one slot at a time; each slot holds code << 20 | prefix << 8 | byte
// and 0 is an empty slot, since no stored code is below 258. A table never more than half full
// (at most 3837 pairs) keeps probes short, always ends a probe at an empty slot and stores every
// pair. Slots used since the last reset are listed, so a reset clears only those.
constexpr int32_t kSlotBits = 13;
constexpr int32_t kSlots = 1 << kSlotBits;
struct HashTable {
    uint32_t slots[kSlots];
    uint16_t used[kTableSize];
    int32_t usedCount;
    void reset() {
        for (int32_t i = 0; i < usedCount; ++i) slots[used[i]] = 0;
        usedCount = 0;
    }
};
uint32_t slot_of(uint32_t key) { return (key * 0x9E3779B1u) >> (32 - kSlotBits); }

int32_t encode_width(int32_t next) { return next < 512 ? 9 : next < 1024 ? 10 : next < 2048 ? 11 : 12; }

struct CodeWriter {
    std::span<uint8_t> out;
    size_t count = 0;
    uint64_t pending = 0;  // the low `bits` bits are not yet in a whole byte
    int32_t bits = 0;
    void put(uint32_t code, int32_t width) {
        pending = (pending << width) | code;
        bits += width;
        while (bits >= 8) {
            bits -= 8;
            ZOLT_INVARIANT(count < out.size());
            out[count++] = uint8_t(pending >> bits);
        }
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
// the first byte after it. Codes 0..255 are their byte in kBytes, which runs on past 255 for the
// word-sized copies that read past a string's end.
struct Entry {
    const uint8_t* at;
    int32_t length;
};
constexpr int32_t kCopyWord = 16;
constexpr std::array<uint8_t, 256 + kCopyWord> kBytes = [] {
    std::array<uint8_t, 256 + kCopyWord> b{};
    for (int i = 0; i < 256; ++i) b[size_t(i)] = uint8_t(i);
    return b;
}();
// One a thread, so that strips decode on several at once.
constinit thread_local std::array<Entry, kTableSize> decodeTable = [] {
    std::array<Entry, kTableSize> t{};
    for (int i = 0; i < 256; ++i) t[size_t(i)] = {&kBytes[size_t(i)], 1};
    return t;
}();

}  // namespace

int32_t tiff_lzw_encode_strip(std::span<uint8_t> out, std::span<const uint8_t> data) {
    ZOLT_INVARIANT(out.size() >= 2 * data.size() + 16);
    auto* table = static_cast<HashTable*>(mem_alloc_numbered(sizeof(HashTable), 12043));
    if (!table) return -2;
    std::memset(table, 0, sizeof(HashTable));
    CodeWriter w{out};
    w.put(kTiffLzwClear, 9);
    if (data.empty()) {
        w.put(kTiffLzwEnd, 9);
        mem_free_numbered(table);
        return w.finish();
    }
    int32_t next = kFirstFree;
    int32_t width = 9;
    uint32_t prefix = data[0];
    for (size_t i = 1; i < data.size(); ++i) {
        const uint32_t key = prefix << 8 | data[i];
        uint32_t h = slot_of(key);
        uint32_t e;
        while ((e = table->slots[h]) != 0 && (e & 0xFFFFF) != key) h = (h + 1) & (kSlots - 1);
        if (e != 0) {
            prefix = e >> 20;
            continue;
        }
        w.put(prefix, width);
        table->slots[h] = uint32_t(next) << 20 | key;
        table->used[table->usedCount++] = uint16_t(h);
        if (++next > 4094) {
            w.put(kTiffLzwClear, 12);
            table->reset();
            next = kFirstFree;
        }
        width = encode_width(next);
        prefix = data[i];
    }
    w.put(prefix, width);
    // The decoder adds an entry for the code just written before it reads the end code, and
    // reads that in the width its larger table asks for.
    w.put(kTiffLzwEnd, encode_width(next + 1));
    mem_free_numbered(table);
    return w.finish();
}

TiffStripResult tiff_lzw_decode_strip(plat::ByteReader in, std::span<uint8_t> destination, int32_t firstRow,
                                      int64_t rowBytes, TiffLzwNote* note) {
    std::array<Entry, kTableSize>& decodeTable = ::decodeTable;
    auto say = [note](const char* format, auto... values) {
        if (note) std::snprintf(note->text, sizeof note->text, format, values...);
        else log_printf(format, values...);
    };
    uint8_t* const out = destination.data();
    const int64_t size = int64_t(destination.size());
    int64_t o = 0;
    auto finish = [&](TiffStripEnd end) {
        // Word-sized copies may have run ahead of the end.
        if (o < size) std::memset(out + o, 0, size_t(std::min<int64_t>(kCopyWord, size - o)));
        return TiffStripResult{o, end};
    };
    // The strip's bytes go into `pending` whole bytes at a time; its low `bits` bits are next.
    const std::span<const uint8_t> src = in.rest();
    size_t pos = 0;
    uint64_t pending = 0;
    int32_t bits = 0;
    int32_t next = kFirstFree;
    int32_t width = 9;
    int32_t widen = 511;  // the table size at which codes grow a bit
    auto read = [&]() -> int32_t {
        if (bits < width) {
            if (pos + 8 <= src.size()) [[likely]] {
                uint64_t word;
                std::memcpy(&word, &src[pos], 8);
                if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
                const int32_t take = (63 - bits) >> 3;
                pending = pending << (8 * take) | word >> (64 - 8 * take);
                pos += size_t(take), bits += 8 * take;
            } else {
                while (bits < width && pos < src.size()) pending = pending << 8 | src[pos++], bits += 8;
                if (bits < width) return -1;
            }
        }
        bits -= width;
        return int32_t(pending >> bits) & ((1 << width) - 1);
    };
    // Every code but a clear code adds at least a byte, and encoders clear only a full table.
    const int64_t codeBudget = 2 * size + 16;
    int64_t codes = 0;
    int32_t shownRow = -1;
    auto tick = [&] {
        if ((++codes & 63) != 0) return true;
        if (codes > codeBudget) {
            say("LZW codes go on past the strip's %lld bytes\n", static_cast<long long>(size));
            return false;
        }
        const int32_t row = firstRow + int32_t(o / std::max<int64_t>(rowBytes, 1));
        if (row != shownRow && !note) progress_update(shownRow = row);
        return true;
    };
    // The strip's start and every clear code begin a table: the next code is a byte.
    while (o < size) {
        next = kFirstFree, width = 9, widen = 511;
        int32_t code;
        do {
            code = read();
            if (!tick()) return finish(TiffStripEnd::Damaged);
        } while (code == kTiffLzwClear);
        if (code < 0) return finish(TiffStripEnd::EndOfData);
        if (code == kTiffLzwEnd) return finish(TiffStripEnd::EndCode);
        if (code > 255) {
            say("LZW code %d where a byte must follow a clear code\n", int(code));
            return finish(TiffStripEnd::Damaged);
        }
        const uint8_t* prevAt = out + o;
        int32_t prevLen = 1;
        out[o++] = uint8_t(code);
        while (o < size) {
            code = read();
            if (code < 0) return finish(TiffStripEnd::EndOfData);
            if (!tick()) return finish(TiffStripEnd::Damaged);
            if (uint32_t(code - kTiffLzwClear) <= 1) [[unlikely]] {
                if (code == kTiffLzwEnd) return finish(TiffStripEnd::EndCode);
                if (code == kTiffLzwClear) break;
            }
            if (code > next || next >= kTableSize) [[unlikely]] {
                if (code > next) say("LZW code %d past the table's %d\n", int(code), int(next));
                else say("LZW Table over-run\n");
                return finish(TiffStripEnd::Damaged);
            }
            // The new entry: the previous string and the first byte of this one, which follows it.
            const Entry string = code < next ? decodeTable[size_t(code)] : Entry{prevAt, prevLen + 1};
            decodeTable[size_t(next)] = {prevAt, prevLen + 1};
            if (++next == widen && width < 12) ++width, widen = 2 * widen + 1;
            uint8_t* d = out + o;
            prevAt = d, prevLen = string.length;
            // A string that ends at least a word before this one starts, or a byte (whose word in
            // kBytes is apart from the output whatever the addresses), is copied in one word.
            if (string.length <= kCopyWord && o + kCopyWord <= size &&
                uintptr_t(d) - uintptr_t(string.at) >= uintptr_t(kCopyWord)) [[likely]] {
                std::memcpy(d, string.at, kCopyWord);
                o += string.length;
                continue;
            }
            if (o + string.length > size) {
                say("LZW area piece over-run\n");
                // What fits is still the picture's.
                for (int32_t j = 0; o < size; ++o, ++j) out[o] = string.at[j];
                return finish(TiffStripEnd::Full);
            }
            // Longer strings go 8 bytes at a time, as does the string being defined (which repeats
            // the previous string's first byte, so overlaps its copy) while its copy is 8 bytes or
            // more behind; the rest byte by byte.
            if (uintptr_t(d) - uintptr_t(string.at) >= 8 && o + string.length + 8 <= size) {
                for (int32_t j = 0; j < string.length; j += 8) std::memcpy(d + j, string.at + j, 8);
            } else {
                for (int32_t j = 0; j < string.length; ++j) d[j] = string.at[j];
            }
            o += string.length;
        }
    }
    return finish(TiffStripEnd::Full);
}
