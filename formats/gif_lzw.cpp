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

// Open addressing over 8192 slots, probed one at a time; a slot holds code << 20 | prefix << 8 |
// index, 0 when empty (no stored code is 0). At most 4094 pairs keep the table under half full,
// so probes stay short and always end. The slots used since the last clear are listed, so a
// clear empties only those.
constexpr int32_t kSlotBits = 13;
constexpr int32_t kSlots = 1 << kSlotBits;
struct Table {
    uint32_t slots[kSlots];
    uint16_t used[kMaxCodes];
    int32_t usedCount;
    void clear() {
        for (int32_t i = 0; i < usedCount; ++i) slots[used[i]] = 0;
        usedCount = 0;
    }
};
inline uint32_t slot_of(uint32_t key) { return (key * 0x9E3779B1u) >> (32 - kSlotBits); }

// Where the coded bytes go: the code size byte, each sub-block with its length, the terminator.
struct ByteOutput {
    GifByteSink sink;
    void* context;
    int32_t byte(uint8_t b) { return sink(context, b); }
    int32_t block(const uint8_t* bytes, int32_t n) {
        if (int32_t e = sink(context, uint8_t(n))) return e;
        for (int32_t i = 0; i < n; ++i)
            if (int32_t e = sink(context, bytes[i])) return e;
        return 0;
    }
};
// Gathers the bytes and hands them on in large chunks.
struct ChunkOutput {
    GifChunkSink sink;
    void* context;
    uint8_t* buffer;
    size_t fill = 0;
    static constexpr size_t kSize = 1 << 16;
    int32_t byte(uint8_t b) {
        if (fill + 1 > kSize)
            if (int32_t e = flush()) return e;
        buffer[fill++] = b;
        return 0;
    }
    int32_t block(const uint8_t* bytes, int32_t n) {
        if (fill + size_t(n) + 1 > kSize)
            if (int32_t e = flush()) return e;
        buffer[fill] = uint8_t(n);
        std::memcpy(buffer + fill + 1, bytes, size_t(n));
        fill += size_t(n) + 1;
        return 0;
    }
    int32_t flush() {
        const size_t n = fill;
        fill = 0;
        return n ? sink(context, buffer, n) : 0;
    }
};

template <class Output>
class Encoder {
public:
    Encoder(Table& table, int32_t codeSize, Output& out) : t_(table), codeSize_(codeSize), out_(out) {}

    int32_t start() {
        if (int32_t e = out_.byte(uint8_t(codeSize_))) return e;
        reset();
        return put(clear_);
    }
    // Takes the indexes that follow; ent is the string so far, -1 before the first index.
    int32_t feed(const uint8_t* in, size_t n) {
        if (n == 0) return 0;
        size_t i = 0;
        if (ent_ < 0) ent_ = in[i++];
        uint32_t ent = uint32_t(ent_);
        for (; i < n; ++i) {
            const uint32_t c = in[i];
            const uint32_t key = ent << 8 | c;
            uint32_t h = slot_of(key), e;
            while ((e = t_.slots[h]) != 0 && (e & 0xFFFFF) != key) h = (h + 1) & (kSlots - 1);
            if (e != 0) {
                ent = e >> 20;
                continue;
            }
            if (int32_t err = put(ent)) return err;
            const uint32_t before = next_;
            if (next_ <= 4095) {
                t_.slots[h] = next_ << 20 | key;
                t_.used[t_.usedCount++] = uint16_t(h);
                ++next_;
            }
            if (before == limit_) {
                if (width_ < 12) {
                    ++width_;
                    limit_ *= 2;
                } else {
                    if (int32_t err = put(clear_)) return err;
                    reset();
                }
            }
            ent = c;
        }
        ent_ = int32_t(ent);
        return 0;
    }
    int32_t finish() {
        if (ent_ >= 0) {
            if (int32_t e = put(uint32_t(ent_))) return e;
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
        return out_.byte(0);
    }

private:
    void reset() {
        clear_ = 1u << codeSize_;
        next_ = clear_ + 2;
        width_ = uint32_t(codeSize_) + 1;
        limit_ = 1u << width_;
        t_.clear();
    }
    // A sub-block goes out when 254 bytes or more wait before a code, as the files always had.
    int32_t put(uint32_t code) {
        if (bytes_ >= 254) [[unlikely]] {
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
        if (int32_t e = out_.block(block_, n)) return e;
        std::memmove(block_, block_ + n, size_t(bytes_ - n));
        bytes_ -= n;
        return 0;
    }

    Table& t_;
    int32_t codeSize_;
    Output& out_;
    int32_t ent_ = -1;
    uint32_t clear_ = 0, next_ = 0, width_ = 0, limit_ = 0;
    uint8_t block_[260] = {};
    int32_t bytes_ = 0;
    uint32_t acc_ = 0, bits_ = 0;
};

Table* new_table() {
    auto* t = new (std::nothrow) Table;
    if (t) std::memset(t, 0, sizeof(Table));
    return t;
}

}  // namespace

int32_t gif_lzw_encode(int32_t initialCodeSize, GifPixelSource source, GifByteSink sink, void* context) {
    if (initialCodeSize < 1 || initialCodeSize > 9) return -3;
    if (initialCodeSize == 1) initialCodeSize = 2;
    Table* table = new_table();
    if (!table) return -2;
    ByteOutput out{sink, context};
    Encoder<ByteOutput> encoder(*table, initialCodeSize, out);
    int32_t answer = encoder.start();
    while (answer == 0) {
        const int32_t c = source(context);
        if (c == -1) {
            answer = encoder.finish();
            break;
        }
        if (c < -1) {
            answer = c;
            break;
        }
        const uint8_t index = uint8_t(c);
        answer = encoder.feed(&index, 1);
    }
    delete table;
    return answer;
}

int32_t gif_lzw_encode_rows(int32_t initialCodeSize, const uint8_t* indexes, int32_t width, int32_t height,
                            GifChunkSink sink, GifRowDone rowDone, void* context) {
    if (initialCodeSize < 1 || initialCodeSize > 9) return -3;
    if (initialCodeSize == 1) initialCodeSize = 2;
    Table* table = new_table();
    auto* buffer = new (std::nothrow) uint8_t[ChunkOutput::kSize];
    if (!table || !buffer) {
        delete table;
        delete[] buffer;
        return -2;
    }
    ChunkOutput out{sink, context, buffer};
    Encoder<ChunkOutput> encoder(*table, initialCodeSize, out);
    int32_t answer = encoder.start();
    for (int32_t y = 0; y < height && answer == 0; ++y) {
        answer = encoder.feed(indexes + int64_t(y) * std::max(width, 0), size_t(std::max(width, 0)));
        if (answer == 0 && rowDone) rowDone(context, y);
    }
    if (answer == 0) answer = encoder.finish();
    if (answer == 0) answer = out.flush();
    delete table;
    delete[] buffer;
    return answer;
}
