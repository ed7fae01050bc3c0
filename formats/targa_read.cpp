/*
 * Turns Targa bytes into an Image. read_tga loads the stream into one memory block and hands it to
 * read_tga_bytes, which parses the header, lets header_fault reject what the row loop cannot
 * handle, builds an RGB colour map and fills the image row by row. Rows pass through one buffer in
 * file order and are rearranged into 4-byte pixels with red first. Faults found before alloc_image
 * leave nothing to release, while short pixel data still gives a picture. The run-length state
 * outlives each row, so rows must be decoded in file order.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "formats/bmp.h"
#include "formats/targa.h"

namespace {

constexpr const char* kTruncated = "TGA file header truncated.";
constexpr const char* kCorrupted = "TGA file looks corrupted";
constexpr const char* kUnsupported = "TGA file of this kind is not supported";

// Fields stand in file order; the four bytes between mapEntryBits and width are skipped and have
// no field.
struct Header {
    uint8_t idLength = 0;
    uint8_t mapType = 0;
    uint8_t type = 0;
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    uint16_t width = 0, height = 0;
    uint8_t bits = 0;
    uint8_t descriptor = 0;
    bool mapped() const { return type == 1 || type == 9; }
    bool runLength() const { return type == 9 || type == 10; }
    // The colour map's bytes: entries are whole bytes each, and only a map of type 1 is there.
    size_t map_bytes() const { return mapType == 1 ? size_t(mapLength) * ((mapEntryBits + 7) / 8) : 0; }
};

// Logs the exact reason but shows the user the broader note; the null result lets a caller return
// it directly.
Image* refuse(const char* note, const char* reason) {
    log_printf("TGA refused: %s\n", reason);
    show_note(note, nullptr);
    return nullptr;
}

// Called before header_fault has judged the type, so the default case can be reached.
const char* type_name(uint8_t type) {
    switch (type) {
        case 1: return "TARGA: Color mapped, uncompressed";
        case 2: return "TARGA: RGB, uncompressed";
        case 9: return "TARGA: Color mapped, RLE compressed";
        case 10: return "TARGA: RGB, RLE compressed";
        default: return "unknown !!";
    }
}

// A 5-bit field widened to 8 bits by repeating its top bits, so 31 becomes 255.
uint8_t widen5(uint32_t v) { return uint8_t(v * 8 + v / 4); }

// Red is bits 10 to 14, green 5 to 9, blue 0 to 4; bit 15 is ignored, so 15-bit and 16-bit values
// share this path. 0x7C00 gives 255, 0, 0.
void from16(uint8_t* rgb, uint16_t v) {
    rgb[0] = widen5((v >> 10) & 31), rgb[1] = widen5((v >> 5) & 31), rgb[2] = widen5(v & 31);
}

// Why the header cannot be read as a picture, or null when it can.
const char* header_fault(const Header& h, const char** note) {
    *note = kUnsupported;
    if (h.type != 1 && h.type != 2 && h.type != 9 && h.type != 10) return "image type";
    if (h.mapped()) {
        *note = kCorrupted;
        // Without this test map_bytes() could be 0 and the map would be read from an empty range.
        if (h.mapType != 1 || h.mapLength == 0) return "colour-mapped file without a colour map";
        *note = kUnsupported;
        if (h.mapEntryBits != 15 && h.mapEntryBits != 16 && h.mapEntryBits != 24 && h.mapEntryBits != 32)
            return "colour map entry size";
        if (h.bits != 8) return "colour index size";
    } else if (h.bits != 15 && h.bits != 16 && h.bits != 24 && h.bits != 32) {
        return "bits per pixel";
    }
    *note = kCorrupted;
    if (h.width == 0 || h.height == 0) return "width or height 0";
    return nullptr;
}

}  // namespace

bool tga_read_rle_pixels(uint8_t* out, uint32_t count, plat::ByteReader& in, uint32_t bytesPerPixel,
                         TgaRunState& s) {
    // i counts bytes written to out. Each break leaves it at the first byte the data could not
    // supply, where the zero fill starts.
    uint32_t i = 0;
    while (i < count) {
        if (s.mode == TgaRunState::Mode::Idle) {
            if (in.remaining() == 0) break;
            const uint8_t h = in.u8();
            // The low seven bits hold the pixel count less one: a header of 0x82 with 3-byte
            // pixels means 3 pixels, total 9.
            s.total = ((h & 127u) + 1) * bytesPerPixel;
            s.done = 0;
            if (h & 128) {
                // A pixel cut short by the end of the data is not repeated.
                if (in.remaining() < bytesPerPixel) {
                    // Using up the leftover bytes keeps a later call from taking them for a packet
                    // header.
                    in.skip(in.remaining());
                    break;
                }
                s.mode = TgaRunState::Mode::Repeat;
                for (uint32_t k = 0; k < bytesPerPixel; ++k) s.pixel[k] = in.u8();
            } else {
                s.mode = TgaRunState::Mode::Literal;
            }
        }
        // Stops at whichever ends first, the request or the packet. With 3 bytes wanted and a
        // packet of 9, n is 3 and the next call goes on from done = 3.
        const uint32_t n = std::min(count - i, s.total - s.done);
        if (s.mode == TgaRunState::Mode::Repeat) {
            // Counting from s.done keeps the channel order right when a packet resumes.
            for (uint32_t k = 0; k < n; ++k) out[i + k] = s.pixel[(s.done + k) % bytesPerPixel];
        } else {
            const std::span<const uint8_t> bytes = in.view(std::min<size_t>(n, in.remaining()));
            std::copy(bytes.begin(), bytes.end(), out + i);
            // The state stays Literal here, so the next call gets an empty view and answers zeros
            // too.
            if (bytes.size() < n) {
                i += uint32_t(bytes.size());
                break;
            }
        }
        i += n;
        s.done += n;
        if (s.done == s.total) s.mode = TgaRunState::Mode::Idle;
    }
    if (i == count) return true;
    std::fill(out + i, out + count, 0);
    return false;
}

Image* read_tga_bytes(std::span<const uint8_t> bytes) {
    plat::ByteReader in(bytes);
    log_printf("Reading TGA file.\n");
    plat::ByteReader head = in.sub(18);
    if (head.overrun()) {
        log_printf("TGA file header read failed.\n");
        show_note(kTruncated, nullptr);
        return nullptr;
    }
    Header h;
    // Comma operators run left to right, so these reads follow the file's byte order.
    h.idLength = head.u8(), h.mapType = head.u8(), h.type = head.u8();
    h.mapFirst = head.u16le(), h.mapLength = head.u16le(), h.mapEntryBits = head.u8();
    head.skip(4);
    h.width = head.u16le(), h.height = head.u16le();
    h.bits = head.u8(), h.descriptor = head.u8();
    log_printf("TGA: type %u, %u x %u, %u bits, descriptor 0x%02X, map type %u of %u entries of %u bits from %u\n",
               h.type, h.width, h.height, h.bits, h.descriptor, h.mapType, h.mapLength, h.mapEntryBits, h.mapFirst);

    // The footer is optional: a small file without one is still a Targa file.
    if (bytes.size() >= 18 + 26) {
        // The footer is the last 26 bytes, with the mark after its first 8. It affects only the
        // log.
        const std::span<const uint8_t> footer = bytes.subspan(bytes.size() - 26);
        constexpr const char* kMark = "TRUEVISION-XFILE";
        bool marked = true;
        for (size_t i = 0; i < 16; ++i) marked = marked && std::toupper(footer[8 + i]) == kMark[i];
        if (marked) {
            log_printf("TGA is a TRUEVISION-XFILE.\n");
            log_printf("ImgType: %d  is \"%s\"\n", h.type, type_name(h.type));
        }
    }

    const char* note = nullptr;
    if (const char* fault = header_fault(h, &note)) return refuse(note, fault);
    const size_t mapStart = 18 + size_t(h.idLength);
    const size_t dataStart = mapStart + h.map_bytes();
    // An id of 10 bytes and 256 entries of 24 bits put the pixels at 18 + 10 + 768 = 796. A start
    // equal to the file size passes, leaving no pixel data.
    if (dataStart > bytes.size()) return refuse(kCorrupted, "colour map past the end of the file");

    // The colour map, entry i standing for index mapFirst + i; indexes outside it are black.
    std::array<std::array<uint8_t, 3>, 256> map{};
    if (h.mapped()) {
        plat::ByteReader entries = in.range(mapStart, h.map_bytes());
        const uint32_t entryBytes = (h.mapEntryBits + 7) / 8;
        // Pixel indexes have 8 bits, so entries from 256 up are dropped; dataStart still counts
        // them, so the pixels are found all the same.
        for (uint32_t i = 0; i < h.mapLength && h.mapFirst + i < 256; ++i) {
            uint8_t* c = map[h.mapFirst + i].data();
            if (entryBytes == 2) {
                from16(c, entries.u16le());
            } else {
                const uint8_t b = entries.u8(), g = entries.u8(), r = entries.u8();
                c[0] = r, c[1] = g, c[2] = b;
                // The fourth byte is passed over, since the map keeps only three channels.
                if (entryBytes == 4) entries.skip(1);
            }
        }
    }

    Image* image = alloc_image(h.width, h.height, "itga");
    if (!image) return nullptr;
    if (lock_image(image) != 0) {
        free_image(image);
        message_box(27);
        return nullptr;
    }
    image->formatName = "TARGA";
    image->fileBits = h.bits;
    progress_begin("Reading TGA", h.height, 5);

    // Rounding up gives 15-bit pixels two bytes: (15 + 7) / 8 = 2.
    const uint32_t bpp = (h.bits + 7) / 8;
    // With bit 0x20 set the file's first row is the top one; otherwise row 0 of the file goes to
    // image row height - 1.
    const bool topFirst = (h.descriptor & 0x20) != 0;
    std::vector<uint8_t> row(size_t(h.width) * bpp);
    plat::ByteReader data = in.range(dataStart, bytes.size() - dataStart);
    TgaRunState runs;
    bool whole = true;
    for (int32_t j = 0; j < h.height; ++j) {
        progress_update(j);
        if (h.runLength()) {
            // The call stands left of && so that it runs even after a failure; otherwise the
            // buffer would keep the last decoded row and repeat it down the picture.
            whole = tga_read_rle_pixels(row.data(), uint32_t(row.size()), data, bpp, runs) && whole;
        } else {
            whole = data.copy_to(row) && whole;
        }
        uint8_t* p = image_pixel(image, 0, topFirst ? j : h.height - 1 - j);
        const uint8_t* q = row.data();
        for (int32_t x = 0; x < h.width; ++x, p += 4, q += bpp) {
            if (h.mapped()) {
                // Only three bytes are copied; the fourth byte of the pixel is written for 32-bit
                // files alone.
                std::memcpy(p, map[q[0]].data(), 3);
            } else if (bpp == 2) {
                from16(p, uint16_t(q[0] | q[1] << 8));
            } else {
                p[0] = q[2], p[1] = q[1], p[2] = q[0];
                if (bpp == 4) p[3] = q[3];
            }
        }
    }
    if (!whole) log_printf("TGA pixel data ends early; the rest reads as 0.\n");
    // 15-bit and 16-bit files do not set this, as from16 drops their top bit.
    if (h.bits == 32) image->hasAlpha = 1;
    unlock_image(image);
    progress_end();
    return image;
}

Image* read_tga(std::FILE* file) {
    // Nothing a picture within the image limit needs lies further in: the header, the id, a colour
    // map and at most five bytes a pixel (a packet header and a pixel of four).
    const int64_t limit = (int64_t(1) << 20) + 5 * core.imageMaxPixels;
    uint8_t* data;
    size_t size;
    const bool read = bmp_read_stream(file, limit, 12016, &data, &size);
    // Closed before the result is checked, so a failed read closes the stream as well.
    if (file) std::fclose(file);
    if (!read) {
        message_box(43);
        return nullptr;
    }
    Image* image = read_tga_bytes(std::span<const uint8_t>(data, size));
    // The block must last until read_tga_bytes returns, because the span points into it.
    if (data) mem_free_numbered(data);
    return image;
}
