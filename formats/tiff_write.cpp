/*
 * Saves a picture as a TIFF of 8-bit RGB, either one uncompressed run of rows or a series of LZW
 * strips. write_tiff lays out the header and directory in memory through Header and writes them
 * first, then pack_rows feeds it the pixels. LZW strip lengths are known only after encoding, so
 * their places go out as zeros and are patched at the end. The shared formats.fileByteOrder must
 * be set before the first directory entry is made.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "formats/byte_order.h"
#include "formats/file_write.h"
#include "formats/state.h"
#include "formats/tiff.h"
#include "formats/tiff_lzw.h"

namespace {

enum Type : uint16_t { kShort = 3, kLong = 4, kRational = 5 };

// The 32-bit value field whose first two bytes, in the file's order, hold v.
uint32_t tiff_short_field(uint16_t v) { return formats.fileByteOrder ? uint32_t(v) << 16 : v; }

// The header and the directory, numbers in the file's order, which is this machine's.
struct Header {
    // Sized for everything before the pixel data before any put, since the puts do not grow it.
    std::vector<uint8_t> bytes;
    void put16(size_t at, uint32_t v) {
        const uint16_t x = swap16_for_file(uint16_t(v));
        // Copied because directory numbers fall on offsets that are not multiples of four.
        std::memcpy(&bytes[at], &x, 2);
    }
    void put32(size_t at, uint32_t v) {
        const uint32_t x = swap32_for_file(v);
        std::memcpy(&bytes[at], &x, 4);
    }
    void entry(size_t& at, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        put16(at, tag);
        put16(at + 2, type);
        put32(at + 4, count);
        // A lone SHORT sits in the first two bytes of the field: 5 in a big-endian file is stored
        // as 00 05 00 00. Other values, offsets included, fill all four.
        put32(at + 8, type == kShort && count == 1 ? tiff_short_field(uint16_t(value)) : value);
        at += 12;
    }
};


// Drops the fourth byte of each pixel; out needs rows * width * 3 bytes.
void pack_rows(const Image* image, int32_t firstRow, int32_t rows, uint8_t* out) {
    for (int32_t y = firstRow; y < firstRow + rows; ++y) {
        const uint8_t* p = image_pixel(image, 0, y);
        for (int32_t x = 0; x < image->width; ++x, p += 4, out += 3) out[0] = p[0], out[1] = p[1], out[2] = p[2];
    }
}

}  // namespace

int16_t write_tiff(Image* image, const char* path, int16_t compression) {
    if (!image || !path) return 1;
    lock_image(image);
    detect_host_byte_order();
    formats.fileByteOrder = formats.hostByteOrder;
    ImageWriting w(image);
    w.file = std::fopen(path, "wb");
    if (!w.file) return w.fail(37);
    const int32_t width = image->width, height = image->height;
    progress_begin("Saving TIFF file", height, 5);
    w.progress = true;

    const bool lzw = compression != 0;
    // StripByteCounts goes into uncompressed files too: TIFF requires it, and libtiff warns
    // about every file without it.
    const uint32_t m = lzw ? 15 : 14;
    // Just over 8000 bytes a strip, and at least one row: a width of 1000 gives 8000 / 3000 + 1 =
    // 3 rows.
    const uint32_t rowsPerStrip = uint32_t(8000 / (3 * int64_t(width)) + 1);
    const uint32_t strips = lzw ? uint32_t((int64_t(height) + rowsPerStrip - 1) / rowsPerStrip) : 1;
    // Four bytes of offset and four of length per strip; a single strip keeps both inside its
    // entries.
    const uint32_t arrays = lzw && strips > 1 ? 8 * strips : 0;
    // 36 is 8 of header, 2 of entry count, 4 of next-directory offset, 16 of resolutions and 6 of
    // bit depths.
    const uint32_t dataAt = 36 + 12 * m + arrays;

    Header h;
    h.bytes.assign(dataAt, 0);
    const bool big = formats.fileByteOrder != 0;
    h.bytes[0] = h.bytes[1] = big ? 'M' : 'I';
    h.put16(2, 42);
    h.put32(4, 8);
    h.put16(8, m);
    size_t at = 10;
    // Tags must ascend, and the number of entries made must equal m, because the offsets below
    // depend on it.
    h.entry(at, 254, kLong, 1, 0);
    h.entry(at, 255, kShort, 1, 1);
    h.entry(at, 256, kLong, 1, uint32_t(width));
    h.entry(at, 257, kLong, 1, uint32_t(height));
    h.entry(at, 258, kShort, 3, 30 + 12 * m);
    h.entry(at, 259, kShort, 1, lzw ? 5 : 1);
    h.entry(at, 262, kShort, 1, 2);
    // With one strip this is the data's own offset, as arrays is 0; with more it points to the
    // offset array.
    h.entry(at, 273, kLong, strips, 36 + 12 * m);
    h.entry(at, 277, kShort, 1, 3);
    size_t byteCountField = 0;
    if (lzw) {
        h.entry(at, 278, kLong, 1, rowsPerStrip);
        byteCountField = at + 8;
        h.entry(at, 279, kLong, strips, strips > 1 ? 36 + 12 * m + 4 * strips : 0);
    } else {
        h.entry(at, 279, kLong, 1, uint32_t(int64_t(width) * height * 3));
    }
    h.entry(at, 282, kRational, 1, 14 + 12 * m);
    h.entry(at, 283, kRational, 1, 22 + 12 * m);
    h.entry(at, 284, kShort, 1, 1);
    h.entry(at, 296, kShort, 1, 1);
    h.put32(at, 0);
    h.put32(14 + 12 * m, uint32_t(image->xResNum));
    h.put32(18 + 12 * m, uint32_t(image->xResDen));
    h.put32(22 + 12 * m, uint32_t(image->yResNum));
    h.put32(26 + 12 * m, uint32_t(image->yResDen));
    for (int i = 0; i < 3; ++i) h.put16(30 + 12 * m + 2 * i, 8);
    if (!w.write(h.bytes.data(), h.bytes.size())) return w.fail(26);

    if (!lzw) {
        uint8_t* row = w.block(int64_t(width) * 3, 12040);
        if (!row) return w.fail(27);
        for (int32_t y = 0; y < height; ++y) {
            if (y % 8 == 0) progress_update(y);
            pack_rows(image, y, 1, row);
            if (!w.write(row, size_t(width) * 3)) return w.fail(26);
        }
        return w.finish(0);
    }

    const int64_t stripBytes = int64_t(rowsPerStrip) * width * 3;
    uint8_t* strip = w.block(stripBytes, 12041);
    // Twice the raw size plus 16 leaves the encoder room for data that grows; the span passed
    // below keeps the same proportion.
    uint8_t* codes = w.block(2 * stripBytes + 16, 12042);
    if (!strip || !codes) return w.fail(27);
    std::vector<uint32_t> offsets, lengths;
    uint64_t next = dataAt;
    for (uint32_t i = 0; i < strips; ++i) {
        const int32_t y0 = int32_t(i * rowsPerStrip);
        const int32_t rows = std::min<int32_t>(int32_t(rowsPerStrip), height - y0);
        pack_rows(image, y0, rows, strip);
        progress_update(y0 + rows);
        const int64_t raw = int64_t(rows) * width * 3;
        const int32_t length = tiff_lzw_encode_strip(std::span(codes, size_t(2 * raw + 16)), std::span(strip, size_t(raw)));
        if (length < 0) return w.fail(27);
        // Offsets are 32-bit: a file that outgrows them cannot be written.
        if (next + uint64_t(length) > UINT32_MAX) return w.fail(26);
        if (!w.write(codes, size_t(length))) return w.fail(26);
        offsets.push_back(uint32_t(next));
        lengths.push_back(uint32_t(length));
        next += uint64_t(length);
    }
    if (strips == 1) {
        const uint32_t x = swap32_for_file(lengths[0]);
        if (!w.write_at(long(byteCountField), &x, 4)) return w.fail(26);
    } else {
        // Offsets then lengths, as entries 273 and 279 expect: 10 strips put them at 216 and 256,
        // with data from 296.
        std::vector<uint32_t> both(offsets);
        both.insert(both.end(), lengths.begin(), lengths.end());
        for (uint32_t& v : both) v = swap32_for_file(v);
        if (!w.write_at(long(36 + 12 * m), both.data(), both.size() * 4)) return w.fail(26);
    }
    return w.finish(0);
}
