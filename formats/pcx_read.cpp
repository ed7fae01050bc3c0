/*
 * Decodes PCX files into images of four bytes a pixel. The stream is first taken into memory, up
 * to a limit worked out from its header, and the header is checked before any picture buffer is
 * allocated. Each row is expanded into a line buffer holding all its planes and turned into
 * colours according to the layout; 8-bit indexes instead wait in a buffer of their own, since
 * their palette follows the pixels. An 8-bit file also overwrites the shared palette in core when
 * its buffers exist.
 */
#include <algorithm>
#include <array>
#include <cstring>

#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "formats/bmp.h"
#include "formats/byte_order.h"
#include "formats/pcx.h"
#include "formats/state.h"

namespace {

constexpr const char* kTruncated = "Truncated PCX file";
constexpr const char* kCorrupted = "PCX file looks corrupted";
constexpr const char* kUnsupported = "PCX file of this kind is not supported";

// Holds the first 70 bytes of the 128-byte header; the rest is not looked at.
struct Header {
    uint8_t manufacturer = 0, version = 0, encoding = 0, bits = 0;
    uint16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0, hres = 0, vres = 0;
    std::array<uint8_t, 48> palette{};
    uint8_t reserved = 0, planes = 0;
    uint16_t bytesPerLine = 0, paletteType = 0;
    // Both edges belong to the picture: xmin 0 and xmax 319 give 320. In 32 bits the full range
    // gives 65536 without wrapping, and reversed edges give 0 or less, which read_pcx_bytes
    // refuses.
    int32_t width() const { return int32_t(xmax) - int32_t(xmin) + 1; }
    int32_t height() const { return int32_t(ymax) - int32_t(ymin) + 1; }
};

// The reads must stay in the file's field order. The reader comes by value, so the caller's own is
// not advanced.
Header parse(plat::ByteReader in) {
    Header h;
    h.manufacturer = in.u8(), h.version = in.u8(), h.encoding = in.u8(), h.bits = in.u8();
    h.xmin = in.u16le(), h.ymin = in.u16le(), h.xmax = in.u16le(), h.ymax = in.u16le();
    h.hres = in.u16le(), h.vres = in.u16le();
    in.copy_to(h.palette);
    h.reserved = in.u8(), h.planes = in.u8();
    h.bytesPerLine = in.u16le(), h.paletteType = in.u16le();
    return h;
}

// The layouts with a decoder: one to four 1-bit planes, one plane of 2-, 4- or 8-bit indexes,
// three 8-bit planes of red, green and blue, and a fourth of alpha.
enum class Layout { BitPlanes, Packed, Indexed8, Colour, None };
Layout layout_of(const Header& h) {
    if (h.bits == 1 && h.planes >= 1 && h.planes <= 4) return Layout::BitPlanes;
    if ((h.bits == 2 || h.bits == 4) && h.planes == 1) return Layout::Packed;
    if (h.bits == 8 && h.planes == 1) return Layout::Indexed8;
    if (h.bits == 8 && (h.planes == 3 || h.planes == 4)) return Layout::Colour;
    return Layout::None;
}

// The note is for the person, the reason for the log only. The null answer lets a caller refuse
// and return in one statement.
Image* refuse(const char* note, const char* reason) {
    if (reason) log_printf("PCX refused: %s\n", reason);
    show_note(note, nullptr);
    return nullptr;
}

// What each path out shares: the buffers go and the progress level ends.
struct Reading {
    // Set only once the image is locked, because finish unlocks whatever stands here.
    Image* image = nullptr;
    uint8_t* line = nullptr;
    uint8_t* indexes = nullptr;
    bool progress = false;
    // Frees the buffers but never the image: a path that gives up after alloc_image has to free
    // that itself.
    Image* finish(Image* answer) {
        if (line) line = static_cast<uint8_t*>(mem_free_numbered(line));
        if (indexes) indexes = static_cast<uint8_t*>(mem_free_numbered(indexes));
        if (progress) progress_end();
        if (image) unlock_image(image);
        return answer;
    }
};

}  // namespace

// A byte below 192 stands for itself; from 192 up its low six bits count repeats of the next byte.
// C3 07 gives 07 07 07, and a single F0 has to be coded as C1 F0. A count of 0 writes nothing, yet
// the loop still ends: past the data both bytes read as 255, a run of 63.
void pcx_read_line(uint8_t* out, uint32_t count, plat::ByteReader& in) {
    uint32_t n = 0;
    while (n < count) {
        const uint8_t c = in.remaining() ? in.u8() : 255;
        if (c < 192) {
            out[n++] = c;
            continue;
        }
        const uint8_t v = in.remaining() ? in.u8() : 255;
        // With 8 of 10 bytes filled, a run of 5 writes 2; the other 3 are dropped, not carried
        // into the next row.
        const uint32_t run = std::min<uint32_t>(c & 63u, count - n);
        std::memset(out + n, v, run);
        n += run;
    }
}

Image* read_pcx_bytes(std::span<const uint8_t> bytes) {
    detect_host_byte_order();
    formats.fileByteOrder = 0;
    plat::ByteReader in(bytes);
    // Splits off the header, leaving the reader at the first coded byte.
    plat::ByteReader head = in.sub(128);
    if (head.overrun()) return refuse(kTruncated, nullptr);
    const Header h = parse(head);
    if (h.manufacturer != 10) return refuse("File is not a PCX image.", "manufacturer byte");
    log_printf("READING PCX image file\n");
    log_printf("Type: %d Version: %d Encoding: %d Bits: %d\n", h.manufacturer, h.version, h.encoding, h.bits);
    log_printf("Xmin: %d Ymin: %d Xmax: %d Ymax:%d Hres:%d Vres: %d\n", h.xmin, h.ymin, h.xmax, h.ymax, h.hres, h.vres);
    log_printf("Reserved: %d Planes: %d BytesPerLine: %d PaletteType: %d\n", h.reserved, h.planes, h.bytesPerLine,
               h.paletteType);
    const int32_t width = h.width(), height = h.height();
    log_printf("Image size = %3ld x %3ld\n", long(width), long(height));

    const Layout layout = layout_of(h);
    if (layout == Layout::None) return refuse(kUnsupported, "planes and bits");
    if (width < 1 || height < 1) return refuse(kCorrupted, "Xmax or Ymax below Xmin or Ymin");
    // Each plane's line must hold the width's pixels, or decoding would read past it.
    if (int64_t(h.bytesPerLine) * 8 < int64_t(width) * h.bits) return refuse(kCorrupted, "bytes per line below the width");
    // All planes of a row are decoded in one go, so a run may cross from one plane into the next.
    // Four planes of 40 bytes make a line of 160.
    const uint32_t lineBytes = uint32_t(h.bytesPerLine) * h.planes;
    log_printf("Planes: %ld  Run Len: %ld\n", long(h.bits * h.planes), long(lineBytes));

    // The index buffer of 8-bit files is as large as the picture: the image limit comes first.
    if (!image_size_allowed(width, height)) {
        message_box(7);
        return nullptr;
    }
    Reading r;
    r.line = static_cast<uint8_t*>(mem_alloc_numbered(lineBytes, 12036));
    if (layout == Layout::Indexed8 && r.line)
        r.indexes = static_cast<uint8_t*>(mem_alloc_numbered(int64_t(width) * height, 12036));
    if (!r.line || (layout == Layout::Indexed8 && !r.indexes))
        return r.finish(refuse("Not enough memory for PCX line buffer", nullptr));
    Image* image = alloc_image(width, height, "ipcx");
    if (!image) return r.finish(nullptr);
    // r.image is still null here, so finish does not unlock the image just freed.
    if (lock_image(image) != 0) {
        free_image(image);
        message_box(27);
        return r.finish(nullptr);
    }
    r.image = image;
    image->formatName = "PCX";
    image->fileBits = int16_t(h.bits * h.planes);
    // 8-bit files take two passes over the rows, decoding and then colouring, hence twice the
    // steps.
    progress_begin("Reading PCX", layout == Layout::Indexed8 ? 2 * height : height, 5);
    r.progress = true;

    std::array<std::array<uint8_t, 3>, 256> palette{};
    // Sixteen entries are enough for the header palette: bit planes and packed pixels give indexes
    // of at most 4 bits.
    for (size_t i = 0; i < 16; ++i) std::memcpy(palette[i].data(), &h.palette[i * 3], 3);
    // Many one-bit files leave the header palette empty: their set bits are white.
    if (layout == Layout::BitPlanes && h.planes == 1 && palette[0] == palette[1])
        palette[0] = {0, 0, 0}, palette[1] = {255, 255, 255};
    const uint8_t* line = r.line;
    const size_t bpl = h.bytesPerLine;
    for (int32_t y = 0; y < height; ++y) {
        if (y % 8 == 0) progress_update(y);
        pcx_read_line(r.line, lineBytes, in);
        uint8_t* p = image_pixel(image, 0, y);
        switch (layout) {
            case Layout::BitPlanes:
                for (int32_t x = 0; x < width; ++x, p += 4) {
                    // The leftmost pixel is the high bit: x = 10 lies in byte 1, shifted down by
                    // 5.
                    const size_t at = size_t(x) / 8;
                    const int shift = 7 - x % 8;
                    uint32_t index = 0;
                    // Plane k supplies bit k of the index: bits 1, 0, 1, 1 from planes 0 to 3 give
                    // 1 + 4 + 8 = 13.
                    for (uint32_t k = 0; k < h.planes; ++k) index |= uint32_t((line[k * bpl + at] >> shift) & 1) << k;
                    std::memcpy(p, palette[index].data(), 3);
                }
                break;
            case Layout::Packed:
                for (int32_t x = 0; x < width; ++x, p += 4) {
                    // With 2 bits a pixel, x = 5 starts at bit 10: byte 1, shift 8 - 2 - 2 = 4,
                    // mask 3. A byte of 0x1B there gives index 1.
                    const uint32_t bit = uint32_t(x) * h.bits;
                    const uint32_t index = (line[bit / 8] >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1);
                    std::memcpy(p, palette[index].data(), 3);
                }
                break;
            case Layout::Indexed8:
                // Only width bytes are kept, which drops the padding when bytesPerLine is larger.
                std::memcpy(r.indexes + int64_t(y) * width, line, size_t(width));
                break;
            case Layout::Colour:
                for (int32_t x = 0; x < width; ++x, p += 4) {
                    // The planes lie one after another in the line, bytesPerLine apart, and are
                    // woven into pixels here.
                    p[0] = line[size_t(x)], p[1] = line[bpl + size_t(x)], p[2] = line[2 * bpl + size_t(x)];
                    if (h.planes == 4) p[3] = line[3 * bpl + size_t(x)];
                }
                break;
            case Layout::None: break;
        }
    }
    if (layout == Layout::Colour && h.planes == 4) image->hasAlpha = 1;

    if (layout == Layout::Indexed8) {
        // The palette is read straight on from the last row. A lead byte other than 12 is logged
        // and the bytes after it are taken all the same.
        if (in.u8() != 12) log_printf("WARNING: Palette lead in not found !\n");
        // A palette the file lacks reads as bytes of 255, as the pixels past its end do.
        for (auto& entry : palette)
            for (uint8_t& c : entry) c = in.remaining() ? in.u8() : 255;
        if (core.palrr && core.palgg && core.palbb)
            for (size_t i = 0; i < 256; ++i)
                core.palrr[i] = palette[i][0], core.palgg[i] = palette[i][1], core.palbb[i] = palette[i][2];
        // The second pass, possible only now that the palette is known. A one-byte index cannot
        // leave the 256 entries.
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* index = r.indexes + int64_t(y) * width;
            uint8_t* p = image_pixel(image, 0, y);
            for (int32_t x = 0; x < width; ++x, p += 4) std::memcpy(p, palette[index[x]].data(), 3);
            progress_update(height + y + 1);
        }
    }
    return r.finish(image);
}

Image* read_pcx(std::FILE* file) {
    // Nothing a picture within the image limit needs lies further in than the header, the longest
    // run-length coding of its rows (two bytes a byte) and the palette.
    std::array<uint8_t, 128> first{};
    // Stays at the header's size when no whole header can be read.
    int64_t limit = 128;
    if (file && std::fseek(file, 0, SEEK_SET) == 0 && std::fread(first.data(), 1, first.size(), file) == first.size()) {
        const Header h = parse(plat::ByteReader(first));
        // The header is not checked yet, so the row count is forced into 1..imageMaxPixels before
        // it is multiplied.
        const int64_t rows = std::min<int64_t>(h.height() > 0 ? h.height() : 1, core.imageMaxPixels);
        // 769 is the palette's lead byte and 256 * 3 colours. An 8-bit picture of 320 x 200 gets
        // 128 + 769 + 2 * 320 * 200 = 128897 bytes. The second bound stops a header with absurd
        // sizes: 8 bytes a pixel cover four planes at two coded bytes each.
        limit = std::min<int64_t>(128 + 769 + 2 * int64_t(h.bytesPerLine) * h.planes * rows,
                                  (int64_t(1) << 20) + 8 * core.imageMaxPixels);
    }
    uint8_t* data;
    size_t size;
    const bool read = bmp_read_stream(file, limit, 12016, &data, &size);
    if (file) std::fclose(file);
    if (!read) return refuse("Not enough memory for PCX line buffer", nullptr);
    // The span only borrows data; the pixels are copied into the image, so the buffer can go right
    // after.
    Image* image = read_pcx_bytes(std::span<const uint8_t>(data, size));
    if (data) mem_free_numbered(data);
    return image;
}
