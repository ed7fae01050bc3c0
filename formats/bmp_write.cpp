#include <algorithm>
#include <array>
#include <cstring>

#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "display/output_reduction.h"
#include "display/state.h"
#include "formats/bmp.h"
#include "formats/file_write.h"

namespace {

void put16(uint8_t* at, uint32_t v) { at[0] = uint8_t(v), at[1] = uint8_t(v >> 8); }
void put32(uint8_t* at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); }

// The 14-byte file header and the 40-byte info header of a bottom-up, uncompressed bitmap.
std::array<uint8_t, 54> headers(const Image* image, int16_t bits, uint32_t colors, uint32_t rowBytes) {
    std::array<uint8_t, 54> h{};
    const uint32_t pixelBytes = rowBytes * uint32_t(image->height);
    h[0] = 'B', h[1] = 'M';
    put32(&h[2], colors * 4 + pixelBytes + 54);
    put32(&h[10], colors * 4 + 54);
    put32(&h[14], 40);
    put32(&h[18], uint32_t(image->width));
    put32(&h[22], uint32_t(image->height));
    put16(&h[26], 1);
    put16(&h[28], uint16_t(bits));
    put32(&h[34], pixelBytes);
    put32(&h[46], colors);
    put32(&h[50], colors);
    return h;
}


}  // namespace

int16_t write_bmp(Image* image, const char* path, int16_t bits) {
    if (!image || !path || (bits != 24 && bits != 8 && bits != 4 && bits != 1)) return 1;
    lock_image(image);
    ImageWriting w(image);
    const uint32_t rowBytes = uint32_t((int64_t(image->width) * bits + 31) / 32 * 4);
    const uint32_t colors = bits == 24 ? 0 : 1u << bits;

    w.file = std::fopen(path, "wb");
    if (!w.file) {
        show_note("Unable to Create file.", nullptr);
        return w.finish(1);
    }
    const std::array<uint8_t, 54> h = headers(image, bits, colors, rowBytes);
    if (!w.write(h.data(), h.size())) return w.fail(26);
    // Rows go out a piece at a time, a quarter megabyte or one row if longer; a spare word past
    // the piece takes the 24-bit loop's last whole-word store.
    const int32_t width = image->width, height = image->height;
    const int32_t piece = int32_t(std::clamp<int64_t>((int64_t(1) << 18) / rowBytes, 1, height));
    const int64_t pieceBytes = int64_t(piece) * rowBytes;
    uint8_t* rows = w.block(pieceBytes + 1024, 12017);
    if (!rows) {
        show_note("Not enough memory for save", nullptr);
        return w.finish(1);
    }
    std::memset(rows, 0, size_t(pieceBytes) + 1024);

    if (bits == 24) {
        progress_begin("Saving BMP", height, 5);
        w.progress = true;
        for (int32_t first = 0; first < height; first += piece) {
            const int32_t n = std::min(piece, height - first);
            for (int32_t k = first; k < first + n; ++k) {
                if (k % 8 == 0) progress_update(k);
                const uint8_t* p = image_pixel(image, 0, height - 1 - k);
                uint8_t* out = rows + int64_t(k - first) * rowBytes;
                // Each pixel's word puts a 0 after its blue byte: the next pixel's red, or the
                // row's padding (always 0), or the next row's first byte, all written after.
                for (int32_t x = 0; x < width; ++x) {
                    uint32_t v;
                    std::memcpy(&v, p + int64_t(x) * 4, 4);
                    const uint32_t bgr = (v >> 16 & 0xFF) | (v & 0xFF00) | (v & 0xFF) << 16;
                    std::memcpy(out + int64_t(x) * 3, &bgr, 4);
                }
            }
            if (!w.write(rows, size_t(int64_t(n) * rowBytes))) return w.fail(26);
        }
        return w.finish(0);
    }

    // Without the program's shared palette buffers (a tool, a test) the writer keeps its own.
    std::array<uint8_t, 256> ownRed{}, ownGreen{}, ownBlue{};
    const bool shared = core.palrr && core.palgg && core.palbb;
    uint8_t* red = shared ? core.palrr : ownRed.data();
    uint8_t* green = shared ? core.palgg : ownGreen.data();
    uint8_t* blue = shared ? core.palbb : ownBlue.data();
    const int16_t form = bits == 8 ? 1 : bits == 4 ? 3 : 5;
    const uint8_t* indexes = w.keep(reduce_image_for_output(image, red, green, blue, form, display.chooseColors));
    if (!indexes) return w.finish(1);
    progress_begin("Saving BMP", height, 5);
    w.progress = true;
    std::array<uint8_t, 4 * 256> table{};
    for (uint32_t i = 0; i < colors; ++i)
        table[i * 4] = blue[i], table[i * 4 + 1] = green[i], table[i * 4 + 2] = red[i];
    if (!w.write(table.data(), size_t(colors) * 4)) return w.fail(26);
    for (int32_t first = 0; first < height; first += piece) {
        const int32_t n = std::min(piece, height - first);
        std::memset(rows, 0, size_t(int64_t(n) * rowBytes));
        for (int32_t k = first; k < first + n; ++k) {
            if (k % 8 == 0) progress_update(k);
            const uint8_t* in = indexes + int64_t(height - 1 - k) * width;
            uint8_t* row = rows + int64_t(k - first) * rowBytes;
            for (int32_t x = 0; x < width; ++x) {
                if (bits == 8) row[x] = in[x];
                else if (bits == 4) row[x / 2] |= uint8_t((in[x] & 15) << ((x & 1) ? 0 : 4));
                else if (in[x]) row[x / 8] |= uint8_t(0x80 >> (x % 8));
            }
        }
        if (!w.write(rows, size_t(int64_t(n) * rowBytes))) return w.fail(26);
    }
    return w.finish(0);
}
