/*
 * Writes an Image as an 18-byte header followed by its rows, bottom row first. write_tga locks the
 * image, opens the file and gets two row buffers; each row is then packed blue first and, when
 * asked, coded by encode_row into the second buffer before it is written. Once the ImageWriting
 * object exists, every exit goes through its finish or fail. Each row is coded on its own, so no
 * packet crosses a row's end.
 */
#include <array>
#include <cstring>
#include <string>

#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "formats/byte_order.h"
#include "formats/file_write.h"
#include "formats/state.h"
#include "formats/targa.h"

namespace {

// Packets for pixels of Bytes bytes; the pixel after the row's last counts as zeros, and a run of
// three equal pixels ends a literal packet.
template <int Bytes>
int32_t encode_row(uint8_t* out, const uint8_t* row, int32_t pixels) {
    if (pixels <= 0) return 0;
    static constexpr uint8_t kZeros[Bytes] = {};
    // same(cur, cur + 1) may ask for the pixel after the last, and gets zeros instead of a read
    // past the row. A row ending in two zero pixels thus passes for a run of three, but only the
    // two are coded.
    auto at = [&](int32_t i) { return i < pixels ? row + int64_t(i) * Bytes : kZeros; };
    auto same = [&](int32_t a, int32_t b) { return std::memcmp(at(a), at(b), Bytes) == 0; };
    uint8_t* o = out;
    int32_t start = 0, count = 0;  // the packet buffer: pixels start .. start + count - 1
    bool repeat = false;
    // The high bit marks a repeat, followed by one pixel; count 128 gives 255, the largest header.
    auto put_repeat = [&] {
        *o++ = uint8_t((count - 1) | 128);
        std::memcpy(o, at(start), Bytes);
        o += Bytes;
        count = 0;
    };
    auto put_literal = [&] {
        *o++ = uint8_t(count - 1);
        std::memcpy(o, at(start), size_t(count) * Bytes);
        o += size_t(count) * Bytes;
        count = 0;
    };
    int32_t prev = 0;
    // At the top of each turn the packet holds pixels before prev, while prev itself still waits
    // to be added. For A A A B, the turn at B adds the third A and writes header 0x82 and A; B is
    // then left for the code after the loop.
    for (int32_t cur = 1; cur < pixels; ++cur) {
        if (count == 0) {
            start = prev, count = 1;
            repeat = same(cur, prev);
        } else if (repeat) {
            ++count;
            if (!same(cur, prev) || count == 128) put_repeat();
        } else if ((same(prev, cur) && same(cur, cur + 1)) || count == 127) {
            // The waiting pixel opens the next packet. A B C C C writes A B here and starts a
            // repeat at the first C, whereas the pair in A B C C D stays in the literal. Stopping
            // at 127 leaves room for the pixel added after the loop, so no count passes 128.
            put_literal();
            start = prev, count = 1;
            repeat = same(cur, prev);
        } else {
            ++count;
        }
        prev = cur;
    }
    // The last pixel is still waiting here, also when the row has only one. After a finished
    // repeat, `repeat` is still true, so a count of 1 must be tested to make a lone pixel a
    // literal.
    if (count == 0) start = prev;
    ++count;
    if (count == 1 || !repeat) put_literal();
    else put_repeat();
    return int32_t(o - out);
}

// Shifts put the low byte first on any host: 640 becomes 0x80, 0x02.
void put16(uint8_t* at, uint32_t v) { at[0] = uint8_t(v), at[1] = uint8_t(v >> 8); }


}  // namespace

int32_t tga_rle_encode_row24(uint8_t* out, const uint8_t* row, int32_t pixels) {
    return encode_row<3>(out, row, pixels);
}
int32_t tga_rle_encode_row32(uint8_t* out, const uint8_t* row, int32_t pixels) {
    return encode_row<4>(out, row, pixels);
}

int16_t write_tga(Image* image, const char* path, int16_t runLength) {
    if (!image || !path) return 1;
    detect_host_byte_order();
    formats.fileByteOrder = 0;
    // The header holds the sides in 16 bits.
    if (image->width > 65535 || image->height > 65535) {
        show_note("Targa files cannot hold pictures wider or taller than 65535 pixels.", nullptr);
        return 1;
    }
    if (lock_image(image) != 0) {
        unlock_image(image);
        message_box(22);
        return 1;
    }
    ImageWriting w(image);
    w.file = std::fopen(path, "wb");
    if (!w.file) {
        message_box_extra(37, 0, path);
        return w.finish(1);
    }
    const bool alpha = image->hasAlpha != 0;
    const int32_t bytes = alpha ? 4 : 3;
    const int32_t width = image->width, height = image->height;
    // Bytes left at 0 mean no id and no colour map, so pixel data starts at byte 18.
    std::array<uint8_t, 18> h{};
    h[2] = runLength ? 10 : 2;
    put16(&h[3], 59);
    put16(&h[12], uint32_t(width));
    put16(&h[14], uint32_t(height));
    h[16] = uint8_t(bytes * 8);
    // Eight attribute bits a pixel: the alpha channel, as readers of 32-bit files expect it.
    h[17] = alpha ? 8 : 0;
    if (!w.write(h.data(), h.size())) return w.fail(26);
    const int64_t blockBytes = (int64_t(width) + 256) * 4;
    uint8_t* packed = w.block(blockBytes, 12014);
    // A packet header for each pixel at worst.
    uint8_t* encoded = w.block((int64_t(width) + 256) * 5, 12015);
    if (!packed || !encoded) return w.fail(22);
    std::memset(packed, 0, size_t(blockBytes));

    const std::string title = std::string("Saving ") + (alpha ? "32-bit " : "24-bit ") + "Targa";
    progress_begin(title.c_str(), height, 4);
    w.progress = true;
    // Going from the last row up matches the header, whose descriptor leaves the top-first bit
    // 0x20 clear.
    for (int32_t y = height - 1; y >= 0; --y) {
        if ((height - 1 - y) % 4 == 0) progress_update(height - 1 - y);
        const uint8_t* p = image_pixel(image, 0, y);
        uint8_t* q = packed;
        for (int32_t x = 0; x < width; ++x, p += 4, q += bytes) {
            q[0] = p[2], q[1] = p[1], q[2] = p[0];
            if (alpha) q[3] = p[3];
        }
        const uint8_t* out = packed;
        size_t n = size_t(width) * size_t(bytes);
        if (runLength) {
            n = size_t(alpha ? tga_rle_encode_row32(encoded, packed, width) : tga_rle_encode_row24(encoded, packed, width));
            out = encoded;
        }
        if (!w.write(out, n)) return w.fail(26);
    }
    return w.finish(0);
}
