// A bounded reader over bytes that came from outside: files, clipboard data, callers' buffers.
//
// Every read is checked against the end of the bytes; none touches memory outside them. A read
// that runs past the end answers 0 (or an empty span), moves the position to the end and sets
// the overrun flag. The flag is sticky: it stays set for the reader's life, whatever is read or
// sought afterwards, so a reader can read a whole record and test the flag once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace plat {

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // Null data reads as no bytes, whatever the size.
    ByteReader(const uint8_t* data, size_t size) : bytes_(data ? std::span(data, size) : std::span<const uint8_t>()) {}

    size_t size() const { return bytes_.size(); }
    size_t pos() const { return pos_; }
    size_t remaining() const { return bytes_.size() - pos_; }
    // True once any read, skip, seek, view or sub-range has run past the end.
    bool overrun() const { return overrun_; }

    // Integers, little-endian (le) or big-endian (be). Past the end: 0, position at the end.
    uint8_t u8() { return uint8_t(le(1)); }
    uint16_t u16le() { return uint16_t(le(2)); }
    uint16_t u16be() { return uint16_t(be(2)); }
    uint32_t u32le() { return uint32_t(le(4)); }
    uint32_t u32be() { return uint32_t(be(4)); }
    uint64_t u64le() { return le(8); }
    uint64_t u64be() { return be(8); }
    int16_t i16le() { return int16_t(u16le()); }
    int16_t i16be() { return int16_t(u16be()); }
    int32_t i32le() { return int32_t(u32le()); }
    int32_t i32be() { return int32_t(u32be()); }

    // Moves n bytes on, or to an absolute position. Past the end: false, position at the end.
    bool skip(size_t n) { return seek_to(n <= remaining() ? pos_ + n : SIZE_MAX); }
    bool seek(size_t pos) { return seek_to(pos); }

    // The next n bytes, in place. Fewer left: an empty span, position at the end.
    std::span<const uint8_t> view(size_t n) {
        if (n > remaining()) return fail(), std::span<const uint8_t>();
        const std::span<const uint8_t> out = bytes_.subspan(pos_, n);
        pos_ += n;
        return out;
    }
    // Everything from the position on; the position goes to the end. Never overruns.
    std::span<const uint8_t> rest() { return view(remaining()); }
    // Fills out with the next out.size() bytes. Fewer left: out all zeros, false.
    bool copy_to(std::span<uint8_t> out) {
        const std::span<const uint8_t> in = view(out.size());
        for (size_t i = 0; i < out.size(); ++i) out[i] = in.empty() ? 0 : in[i];
        return !in.empty() || out.empty();
    }

    // A reader over the next n bytes (a chunk); this reader moves past them. When fewer are
    // left, the chunk holds what there is and both readers have the flag set.
    ByteReader sub(size_t n) {
        ByteReader out = range(pos_, n);
        if (out.overrun_) fail();
        else pos_ += n;
        return out;
    }
    // A reader over bytes [offset, offset + n) clipped to these bytes, its flag set when they
    // run past the end; this reader is left as it was.
    ByteReader range(size_t offset, size_t n) const {
        const size_t start = offset < size() ? offset : size();
        const size_t have = size() - start;
        ByteReader out(bytes_.subspan(start, n < have ? n : have));
        out.overrun_ = n > have || offset > size();
        return out;
    }

private:
    void fail() {
        pos_ = bytes_.size();
        overrun_ = true;
    }
    bool seek_to(size_t pos) {
        if (pos > bytes_.size()) return fail(), false;
        pos_ = pos;
        return true;
    }
    uint64_t le(size_t n) {
        if (n > remaining()) return fail(), 0;
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= uint64_t(bytes_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }
    uint64_t be(size_t n) {
        if (n > remaining()) return fail(), 0;
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v = (v << 8) | bytes_[pos_ + i];
        pos_ += n;
        return v;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool overrun_ = false;
};

}  // namespace plat
