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
#include "formats/byte_order.h"
#include "formats/file_write.h"
#include "formats/pcx.h"
#include "formats/state.h"

namespace {

void put16(uint8_t* at, uint32_t v) { at[0] = uint8_t(v), at[1] = uint8_t(v >> 8); }

// The shared record, with the coded line buffer the lines go through.
struct Writing : ImageWriting {
    using ImageWriting::ImageWriting;
    uint8_t* encoded = nullptr;
    // Codes one plane's line and writes it.
    bool put_line(const uint8_t* bytes, uint32_t count) {
        const uint32_t n = pcx_encode_line(encoded, bytes, count);
        return write(encoded, n);
    }
};

}  // namespace

uint32_t pcx_encode_line(uint8_t* out, const uint8_t* in, uint32_t count) {
    uint8_t* o = out;
    for (uint32_t i = 0; i < count;) {
        const uint8_t v = in[i];
        uint32_t run = 1;
        while (run < 63 && i + run < count && in[i + run] == v) ++run;
        if (run > 1 || v >= 192) *o++ = uint8_t(192 + run);
        *o++ = v;
        i += run;
    }
    return uint32_t(o - out);
}

int16_t write_pcx(Image* image, const char* path, int16_t bits) {
    if (!image || !path) return 1;
    detect_host_byte_order();
    formats.fileByteOrder = 0;
    if (bits != 8 && bits != 4 && bits != 1) bits = 24;
    if (image->width > 65535 || image->height > 65535) {
        show_note("PCX files cannot hold pictures wider or taller than 65535 pixels.", nullptr);
        return 1;
    }
    lock_image(image);
    Writing w(image);
    const int32_t width = image->width, height = image->height;

    // Without the program's shared palette buffers (a tool, a test) the writer keeps its own.
    std::array<uint8_t, 256> ownRed{}, ownGreen{}, ownBlue{};
    const bool shared = core.palrr && core.palgg && core.palbb;
    uint8_t* red = shared ? core.palrr : ownRed.data();
    uint8_t* green = shared ? core.palgg : ownGreen.data();
    uint8_t* blue = shared ? core.palbb : ownBlue.data();
    const int16_t form = bits == 8 ? 1 : bits == 4 ? 3 : bits == 1 ? 5 : 0;
    const uint8_t* reduced = w.keep(reduce_image_for_output(image, red, green, blue, form, display.chooseColors));
    if (!reduced) return w.finish(1);

    // 24 bits are three 8-bit planes of red, green and blue, the form other programs read.
    const uint32_t bytesPerLine = bits == 8 || bits == 24 ? uint32_t(width) : (uint32_t(width) + 7) / 8;
    const uint32_t planeCount = bits == 4 ? 4 : bits == 24 ? 3 : 1;
    std::array<uint8_t, 128> h{};
    h[0] = 10, h[1] = 5, h[2] = 1;
    h[3] = bits == 8 || bits == 24 ? 8 : 1;
    put16(&h[8], uint32_t(width - 1));
    put16(&h[10], uint32_t(height - 1));
    put16(&h[12], 1024);
    put16(&h[14], 768);
    if (bits != 24)
        for (int i = 0; i < 16; ++i) h[16 + i * 3] = red[i], h[17 + i * 3] = green[i], h[18 + i * 3] = blue[i];
    // Some readers take a one-bit file's set bits as black whatever its palette says; with white as
    // entry 0 and black as entry 1 those readers and the ones that follow the palette agree.
    const bool blackBits = bits == 1;
    if (blackBits)
        for (int i = 0; i < 6; ++i) h[16 + i] = i < 3 ? 255 : 0;
    h[65] = uint8_t(planeCount);
    put16(&h[66], bytesPerLine);

    w.file = std::fopen(path, "wb");
    if (!w.file) {
        show_note("Could not create file.", nullptr);
        return w.finish(1);
    }
    if (!w.write(h.data(), h.size())) return w.fail(26);
    w.encoded = w.block(std::max<int64_t>(2 * int64_t(bytesPerLine), 769), 12037);
    uint8_t* planes = w.block(int64_t(bytesPerLine) * planeCount, 12038);
    if (!w.encoded || !planes) return w.fail(22);
    progress_begin("- Writing PCX File -", height, 5);
    w.progress = true;
    // Form 0 rows are blue, green, red, padded to a multiple of 4 bytes.
    const int64_t colourRow = (int64_t(width) * 3 + 3) / 4 * 4;
    for (int32_t y = 0; y < height; ++y) {
        if (y % 8 == 0) progress_update(y);
        const uint8_t* in = bits == 24 ? reduced + y * colourRow : reduced + int64_t(y) * width;
        const uint8_t* line = planes;
        if (bits == 8) {
            line = in;
        } else if (bits == 24) {
            for (int32_t x = 0; x < width; ++x)
                for (int32_t k = 0; k < 3; ++k) planes[k * bytesPerLine + uint32_t(x)] = in[x * 3 + 2 - k];
        } else {
            // Plane k holds bit k of every index, the leftmost pixel in the high bit.
            std::memset(planes, 0, size_t(bytesPerLine) * planeCount);
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t mask = uint8_t(0x80 >> (x % 8));
                const uint8_t index = blackBits ? uint8_t(!(in[x] & 1)) : in[x];
                for (uint32_t k = 0; k < planeCount; ++k)
                    if ((index >> k) & 1) planes[k * bytesPerLine + uint32_t(x) / 8] |= mask;
            }
        }
        // Each plane is coded on its own, so no run crosses from one plane into the next.
        for (uint32_t k = 0; k < planeCount; ++k)
            if (!w.put_line(line + k * bytesPerLine, bytesPerLine)) return w.fail(26);
    }
    if (bits == 8) {
        w.encoded[0] = 12;
        for (int i = 0; i < 256; ++i)
            w.encoded[1 + i * 3] = red[i], w.encoded[2 + i * 3] = green[i], w.encoded[3 + i * 3] = blue[i];
        if (!w.write(w.encoded, 769)) return w.fail(26);
    }
    return w.finish(0);
}
