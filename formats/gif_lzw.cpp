#include "formats/gif_lzw.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kMaxCodes = 4096;

// Codes least significant bit first from joined data; 64 bits are kept, so a code of up to 12
// bits needs at most one refill.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> data) : p_(data.data()), end_(data.data() + data.size()) {}
    // False when the data ends before width bits.
    bool read(uint32_t width, uint32_t& code) {
        if (bits_ < width) {
            refill();
            if (bits_ < width) return false;
        }
        code = uint32_t(acc_) & ((1u << width) - 1);
        acc_ >>= width;
        bits_ -= width;
        return true;
    }

private:
    void refill() {
        if (end_ - p_ >= 8) {
            uint64_t v = 0;
            for (int i = 0; i < 8; ++i) v |= uint64_t(p_[i]) << (8 * i);
            acc_ |= v << bits_;
            const uint32_t taken = (63 - bits_) / 8;
            p_ += taken;
            bits_ += taken * 8;
            return;
        }
        while (bits_ <= 56 && p_ < end_) {
            acc_ |= uint64_t(*p_++) << bits_;
            bits_ += 8;
        }
    }
    const uint8_t* p_;
    const uint8_t* end_;
    uint64_t acc_ = 0;
    uint32_t bits_ = 0;
};

// Places decoded strings into rows and hands each full row on.
class RowWriter {
public:
    RowWriter(int32_t width, int32_t rows, uint8_t* buffer, GifRowSink sink, void* context)
        : width_(width), rows_(rows), buffer_(buffer), sink_(sink), context_(context) {}
    // The string of code, length bytes long, followed back through the prefixes.
    void put(uint32_t code, uint32_t length, GifLzwTables& t) {
        if (row_ >= rows_) return;
        const int32_t room = width_ - column_;
        if (int32_t(length) <= room) {
            uint8_t* o = buffer_ + column_ + length;
            for (uint32_t k = length; k > 1; --k) {
                *--o = t.suffix[code];
                code = t.prefix[code];
            }
            *--o = uint8_t(code);
            column_ += int32_t(length);
            if (column_ == width_) next_row();
            return;
        }
        uint8_t* o = t.spill + length;
        for (uint32_t k = length; k > 1; --k) {
            *--o = t.suffix[code];
            code = t.prefix[code];
        }
        *--o = uint8_t(code);
        for (uint32_t done = 0; done < length && row_ < rows_;) {
            const uint32_t n = std::min<uint32_t>(length - done, uint32_t(width_ - column_));
            std::memcpy(buffer_ + column_, t.spill + done, n);
            done += n;
            column_ += int32_t(n);
            if (column_ == width_) next_row();
        }
    }

    // Hands on the part of a row that the data ended in.
    void finish() {
        if (column_ > 0 && row_ < rows_) sink_(context_, row_, buffer_, column_);
    }

private:
    void next_row() {
        sink_(context_, row_, buffer_, width_);
        ++row_;
        column_ = 0;
    }
    int32_t width_, rows_;
    uint8_t* buffer_;
    GifRowSink sink_;
    void* context_;
    int32_t row_ = 0, column_ = 0;
};

}  // namespace

namespace {

GifLzwEnd decode_codes(uint32_t minCodeSize, BitReader& in, RowWriter& out, GifLzwTables& t) {
    const uint32_t clear = 1u << minCodeSize, end = clear + 1;
    for (uint32_t i = 0; i < clear; ++i) t.suffix[i] = t.first[i] = uint8_t(i), t.length[i] = 1, t.prefix[i] = 0;
    uint32_t width = minCodeSize + 1, next = clear + 2, grow = clear * 2;
    constexpr uint32_t kNone = UINT32_MAX;
    uint32_t prev = kNone;
    for (;;) {
        uint32_t code;
        if (!in.read(width, code)) return GifLzwEnd::DataEnded;
        if (code == clear) {
            width = minCodeSize + 1, next = clear + 2, grow = clear * 2;
            prev = kNone;
            continue;
        }
        if (code == end) return GifLzwEnd::EndCode;
        if (prev == kNone) {
            // After a clear only the roots are known.
            if (code >= clear) return GifLzwEnd::BadCode;
            out.put(code, 1, t);
            prev = code;
            // An encoder counts the entry it makes after this code already; with one-bit roots that
            // entry, 4, needs the next width.
            if (next >= grow) ++width, grow *= 2;
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes)) return GifLzwEnd::BadCode;
        if (next < kMaxCodes) {
            // A code not yet defined (only the next one can be) stands for the previous string
            // and its own first byte.
            t.prefix[next] = uint16_t(prev);
            t.suffix[next] = code == next ? t.first[prev] : t.first[code];
            t.first[next] = t.first[prev];
            t.length[next] = uint16_t(t.length[prev] + 1);
            ++next;
            if (next >= grow && width < 12) ++width, grow *= 2;
        }
        out.put(code, t.length[code], t);
        prev = code;
    }
}

}  // namespace

GifLzwEnd gif_lzw_decode(int32_t minCodeSize, std::span<const uint8_t> data, int32_t width, int32_t rows,
                         uint8_t* rowBuffer, GifLzwTables& tables, GifRowSink sink, void* context) {
    // Larger sizes would have roots beyond a palette and a table too small for them.
    if (minCodeSize < 1 || minCodeSize > 8) return GifLzwEnd::BadCodeSize;
    BitReader in(data);
    RowWriter out(std::max(width, 1), width > 0 ? rows : 0, rowBuffer, sink, context);
    const GifLzwEnd end = decode_codes(uint32_t(minCodeSize), in, out, tables);
    out.finish();
    return end;
}

namespace {

constexpr int32_t kSlots = 5003;
// The quadratic probe sequence meets only about half the slots; past it the search goes on one
// slot at a time, which finds a free one as the table never holds more than 3838 pairs.
constexpr int32_t kQuadraticProbes = (kSlots + 1) / 2;

struct Slot {
    uint16_t prefix;
    uint16_t code;  // 0: empty
    uint8_t index;
};

class Encoder {
public:
    Encoder(Slot* slots, int32_t codeSize, GifByteSink sink, void* context)
        : slots_(slots), codeSize_(codeSize), sink_(sink), context_(context) {}

    int32_t run(GifPixelSource source, void* sourceContext) {
        if (int32_t e = sink_(context_, uint8_t(codeSize_))) return e;
        reset();
        if (int32_t e = put(clear_)) return e;
        int32_t ent = source(sourceContext);
        if (ent < -1) return ent;
        if (ent == -1) return finish(-1);
        for (;;) {
            const int32_t c = source(sourceContext);
            if (c == -1) break;
            if (c < -1) return c;
            Slot* slot = find(uint32_t(ent), uint8_t(c));
            if (slot->code != 0) {
                ent = slot->code;
                continue;
            }
            if (int32_t e = put(uint32_t(ent))) return e;
            const uint32_t before = next_;
            if (next_ <= 4095) {
                *slot = Slot{uint16_t(ent), uint16_t(next_), uint8_t(c)};
                ++next_;
            }
            if (before == limit_) {
                if (width_ < 12) {
                    ++width_;
                    limit_ *= 2;
                } else {
                    if (int32_t e = put(clear_)) return e;
                    reset();
                }
            }
            ent = c;
        }
        return finish(ent);
    }

private:
    void reset() {
        clear_ = 1u << codeSize_;
        next_ = clear_ + 2;
        width_ = uint32_t(codeSize_) + 1;
        limit_ = 1u << width_;
        std::memset(static_cast<void*>(slots_), 0, sizeof(Slot) * kSlots);
    }
    // The slot holding the pair, or the empty slot where it belongs.
    Slot* find(uint32_t ent, uint8_t c) {
        int32_t i = int32_t(((uint32_t(c) << 5) ^ ent) % kSlots);
        int32_t step = 1;
        for (int32_t probe = 0;; ++probe) {
            Slot& s = slots_[i];
            if (s.code == 0 || (s.prefix == ent && s.index == c)) return &s;
            if (probe < kQuadraticProbes) {
                i = int32_t((int64_t(i) + step) % kSlots);
                step += 2;
            } else {
                i = i + 1 == kSlots ? 0 : i + 1;
            }
        }
    }
    int32_t put(uint32_t code) {
        if (bytes_ >= 254) {
            if (int32_t e = flush_block(bytes_)) return e;
        }
        acc_ |= code << bits_;
        bits_ += width_;
        while (bits_ >= 8) {
            block_[bytes_++] = uint8_t(acc_);
            acc_ >>= 8;
            bits_ -= 8;
        }
        return 0;
    }
    int32_t flush_block(int32_t n) {
        if (int32_t e = sink_(context_, uint8_t(n))) return e;
        for (int32_t i = 0; i < n; ++i)
            if (int32_t e = sink_(context_, block_[i])) return e;
        std::memmove(block_, block_ + n, size_t(bytes_ - n));
        bytes_ -= n;
        return 0;
    }
    int32_t finish(int32_t ent) {
        if (ent >= 0) {
            if (int32_t e = put(uint32_t(ent))) return e;
            // A decoder makes an entry for this code before it reads the end code, and widens when
            // that entry reaches the limit.
            if (next_ == limit_ && width_ < 12) ++width_;
        }
        if (int32_t e = put(clear_ + 1)) return e;
        if (bits_ > 0) {
            block_[bytes_++] = uint8_t(acc_);
            acc_ = 0, bits_ = 0;
        }
        while (bytes_ > 0)
            if (int32_t e = flush_block(std::min(bytes_, 255))) return e;
        return sink_(context_, 0);
    }

    Slot* slots_;
    int32_t codeSize_;
    GifByteSink sink_;
    void* context_;
    uint32_t clear_ = 0, next_ = 0, width_ = 0, limit_ = 0;
    uint8_t block_[260] = {};
    int32_t bytes_ = 0;
    uint32_t acc_ = 0, bits_ = 0;
};

}  // namespace

int32_t gif_lzw_encode(int32_t initialCodeSize, GifPixelSource source, GifByteSink sink, void* context) {
    if (initialCodeSize < 1 || initialCodeSize > 9) return -3;
    if (initialCodeSize == 1) initialCodeSize = 2;
    Slot* slots = new (std::nothrow) Slot[kSlots];
    if (!slots) return -2;
    Encoder encoder(slots, initialCodeSize, sink, context);
    const int32_t answer = encoder.run(source, context);
    delete[] slots;
    return answer;
}
