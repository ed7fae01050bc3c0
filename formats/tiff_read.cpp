#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/progress.h"
#include "core/state.h"
#include "formats/bmp.h"
#include "formats/byte_order.h"
#include "formats/state.h"
#include "formats/tiff.h"
#include "formats/tiff_ccitt.h"
#include "formats/tiff_lzw.h"
#include "platform/byte_reader.h"

namespace {

constexpr const char* kEarlyEnd = "Early end of file";
constexpr const char* kDamaged = "The TIFF picture data is damaged; the rest of the picture is black.";

enum Compression : uint32_t { kNone = 1, kCcitt = 2, kLzw = 5, kPackBits = 32773 };
enum Photometric : uint32_t { kWhiteIsZero = 0, kRgb = 2, kCmyk = 5 };

// A BYTE and a SHORT value stand at the start of an entry's 4-byte value field.
uint8_t tiff_entry_byte(std::span<const uint8_t, 4> field) { return field[0]; }
uint16_t tiff_entry_short(std::span<const uint8_t, 4> field) {
    return formats.fileByteOrder ? uint16_t(field[0] << 8 | field[1]) : uint16_t(field[1] << 8 | field[0]);
}

// One directory entry as the file has it.
struct Field {
    bool present = false;
    uint16_t type = 0;
    uint32_t count = 0;
    uint32_t value = 0;  // the whole value field as a number: the value, or where the values are
    size_t at = 0;       // where the value field is in the file
};

// The file, its byte order and where its header is, with the entries the reader uses.
struct Tiff {
    plat::ByteReader file;
    bool bigEndian = false;
    size_t base = 0;  // 128 behind a Macintosh header: every offset counts from the header
    // Where the strips are read from: the file, or a copy with the bits of each byte reversed
    // when the file fills its bytes from the lowest bit.
    plat::ByteReader data;

    Field width, height, bitsPerSample, compression, photometric, fillOrder, stripOffsets, samplesPerPixel,
        rowsPerStrip, xResolution, yResolution, planar, predictor, colorMap;

    uint16_t u16(plat::ByteReader& in) const { return bigEndian ? in.u16be() : in.u16le(); }
    uint32_t u32(plat::ByteReader& in) const { return bigEndian ? in.u32be() : in.u32le(); }

    // A single value: a BYTE or SHORT stands at the start of the field.
    uint32_t scalar(const Field& f, uint32_t fallback) const {
        if (!f.present) return fallback;
        plat::ByteReader v = file.range(f.at, 4);
        const std::span<const uint8_t> field = v.view(4);
        if (field.size() != 4) return f.value;
        if (f.count == 1 && f.type == 1) return tiff_entry_byte(field.first<4>());
        if (f.count == 1 && f.type == 3) return tiff_entry_short(field.first<4>());
        return f.value;
    }
    static size_t element_size(const Field& f) { return f.type == 1 ? 1 : f.type == 3 ? 2 : 4; }
    // Where a field's values are: inside the field when they fit there.
    uint64_t values_at(const Field& f) const {
        return uint64_t(f.count) * element_size(f) <= 4 ? f.at : uint64_t(f.value) + base;
    }
    bool values_inside(const Field& f) const {
        return values_at(f) + uint64_t(f.count) * element_size(f) <= file.size();
    }
    // Value i of a field whose values were found inside the file.
    uint32_t element(const Field& f, uint32_t i) const {
        const size_t n = element_size(f);
        plat::ByteReader v = file.range(size_t(values_at(f) + uint64_t(i) * n), n);
        return n == 1 ? v.u8() : n == 2 ? u16(v) : u32(v);
    }
    uint64_t strip_offset(uint32_t i) const { return uint64_t(element(stripOffsets, i)) + base; }
};

// What the directory says, checked against the file.
struct Layout {
    uint32_t width = 0, height = 0;
    uint64_t bits = 1;
    uint32_t compression = kNone, photometric = kRgb, planar = 1, predictor = 1, samples = 1, fillOrder = 1;
    uint32_t strips = 0, rowsPerStrip = 0;
    int64_t rowBytes = 0;
    bool whiteIsZero() const { return photometric == kWhiteIsZero; }
    bool chunky() const { return planar == 1 || samples == 1; }
};

void keep(Tiff& t, uint16_t tag, const Field& f) {
    switch (tag) {
        case 256: t.width = f; break;
        case 257: t.height = f; break;
        case 258: t.bitsPerSample = f; break;
        case 259: t.compression = f; break;
        case 262: t.photometric = f; break;
        case 266: t.fillOrder = f; break;
        case 273: t.stripOffsets = f; break;
        case 277: t.samplesPerPixel = f; break;
        case 278: t.rowsPerStrip = f; break;
        case 282: t.xResolution = f; break;
        case 283: t.yResolution = f; break;
        case 284: t.planar = f; break;
        case 317: t.predictor = f; break;
        case 320: t.colorMap = f; break;
        default: break;
    }
}

// The header and the first directory; answers why the file is refused, or null.
const char* read_directory(Tiff& t) {
    auto order_at = [&](size_t at) {
        plat::ByteReader mark = t.file.range(at, 2);
        const uint8_t a = mark.u8(), b = mark.u8();
        if (mark.overrun() || a != b || (a != 'I' && a != 'M')) return false;
        t.bigEndian = a == 'M';
        return true;
    };
    if (!order_at(0)) {
        if (!order_at(128)) return "no byte order mark at 0 or 128";
        t.base = 128;
        log_printf("File has a Mac header.\n");
    }
    formats.fileByteOrder = t.bigEndian ? 1 : 0;
    plat::ByteReader head = t.file.range(t.base + 4, 4);  // after the version, 42, which some writers get wrong
    const uint64_t ifd = uint64_t(t.u32(head)) + t.base;
    if (head.overrun()) return "header cut short";
    plat::ByteReader count = t.file.range(size_t(std::min<uint64_t>(ifd, SIZE_MAX)), 2);
    const uint16_t entries = t.u16(count);
    if (count.overrun()) return "directory outside the file";
    plat::ByteReader dir = t.file.range(size_t(ifd) + 2, size_t(entries) * 12);
    if (dir.overrun()) return "directory cut short";
    for (uint16_t i = 0; i < entries; ++i) {
        const size_t at = size_t(ifd) + 2 + size_t(i) * 12;
        const uint16_t tag = t.u16(dir);
        Field f;
        f.present = true;
        f.type = t.u16(dir);
        f.count = t.u32(dir);
        f.value = t.u32(dir);
        f.at = at + 8;
        keep(t, tag, f);
    }
    return nullptr;
}

// The layout from the entries; answers why the file is refused, or null.
const char* make_layout(const Tiff& t, Layout& l) {
    l.width = t.scalar(t.width, 0);
    l.height = t.scalar(t.height, 0);
    if (l.width == 0 || l.height == 0) return "no width or height";
    if (t.bitsPerSample.present && t.bitsPerSample.count > 1) {
        if (!t.values_inside(t.bitsPerSample)) return "bits per sample outside the file";
        l.bits = 0;
        for (uint32_t i = 0; i < t.bitsPerSample.count; ++i) l.bits += t.element(t.bitsPerSample, i);
    } else {
        l.bits = t.scalar(t.bitsPerSample, 1);
    }
    l.compression = t.scalar(t.compression, kNone);
    l.photometric = t.scalar(t.photometric, kRgb);
    l.samples = t.scalar(t.samplesPerPixel, 1);
    l.planar = t.scalar(t.planar, 1);
    l.predictor = t.scalar(t.predictor, 1);
    l.fillOrder = t.scalar(t.fillOrder, 1);
    if (t.colorMap.present && !t.values_inside(t.colorMap)) return "colour map outside the file";
    l.strips = t.stripOffsets.present ? t.stripOffsets.count : 0;
    if (l.strips == 0) return "no strips";
    if (!t.values_inside(t.stripOffsets)) return "strip offsets outside the file";
    const uint64_t first = t.strip_offset(0);
    if (first == t.base) return "no strips";
    if (first >= t.file.size()) return "first strip outside the file";
    // A single strip holds the picture whatever RowsPerStrip says; TIFF's default is all rows.
    const uint32_t rows = t.scalar(t.rowsPerStrip, l.height);
    l.rowsPerStrip = l.strips == 1 ? l.height : std::clamp<uint32_t>(rows, 1, l.height);
    l.rowBytes = int64_t((uint64_t(l.width) * std::min<uint64_t>(l.bits, 64) + 7) / 8);
    return nullptr;
}

// Why the picture data cannot be decoded, for the note; null when it can.
std::string unsupported(const Layout& l) {
    const bool known = l.compression == kNone || l.compression == kCcitt || l.compression == kLzw ||
                       l.compression == kPackBits;
    if (!known) return "compression " + std::to_string(l.compression);
    if (!l.chunky()) {
        if (l.compression == kNone && l.bits >= 1 && l.bits <= 8) return {};
        return "separate planes of " + std::to_string(l.bits) + " bits";
    }
    if (l.compression == kCcitt && l.bits != 1) return "CCITT data of " + std::to_string(l.bits) + " bits";
    switch (l.bits) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 24: return {};
        case 32:
            if (l.photometric == kRgb || l.photometric == kCmyk || l.photometric == kWhiteIsZero) return {};
            return "32 bits of photometric interpretation " + std::to_string(l.photometric);
        default: return std::to_string(l.bits) + " bits a pixel";
    }
}

using Palette = std::array<uint8_t, 256>;
struct Palettes {
    Palette red{}, green{}, blue{};
};

// The colour map's high bytes, or a grey ramp of 2 to the power of the bits entries. Entries the
// map lacks stay black.
Palettes make_palette(const Tiff& t, const Layout& l) {
    Palettes p;
    if (t.colorMap.present) {
        const uint32_t n = t.colorMap.count / 3;
        for (uint32_t i = 0; i < std::min<uint32_t>(n, 256); ++i) {
            p.red[i] = uint8_t(t.element(t.colorMap, i) >> 8);
            p.green[i] = uint8_t(t.element(t.colorMap, n + i) >> 8);
            p.blue[i] = uint8_t(t.element(t.colorMap, 2 * n + i) >> 8);
        }
    } else if (l.bits <= 8) {
        const int32_t n = 1 << l.bits;
        for (int32_t i = 0; i < n; ++i) p.red[i] = p.green[i] = p.blue[i] = uint8_t(i * 255 / (n - 1));
    }
    return p;
}

// Opaque pixels from 24-bit RGB, the differences of a predictor added up on the way when asked.
// The picture comes unfilled, so alpha is written with every pixel.
void put_rgb(uint8_t* out, const uint8_t* row, int32_t width, bool differenced) {
    int32_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint32_t kOpaque = 0xFF000000u;
        if (differenced) {
            uint32_t r = 0, g = 0, b = 0;
            for (; x < width; ++x, out += 4, row += 3) {
                r += row[0], g += row[1], b += row[2];
                const uint32_t px = (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16 | kOpaque;
                std::memcpy(out, &px, 4);
            }
            return;
        }
        // Four pixels from three words.
        for (; x + 4 <= width; x += 4, out += 16, row += 12) {
            uint32_t w[3];
            std::memcpy(w, row, 12);
            const uint32_t px[4] = {w[0] | kOpaque, w[0] >> 24 | w[1] << 8 | kOpaque, w[1] >> 16 | w[2] << 16 | kOpaque,
                                    w[2] >> 8 | kOpaque};
            std::memcpy(out, px, 16);
        }
    } else if (differenced) {
        uint8_t r = 0, g = 0, b = 0;
        for (; x < width; ++x, out += 4, row += 3) {
            r = uint8_t(r + row[0]), g = uint8_t(g + row[1]), b = uint8_t(b + row[2]);
            out[0] = r, out[1] = g, out[2] = b, out[3] = 255;
        }
        return;
    }
    for (; x < width; ++x, out += 4, row += 3) out[0] = row[0], out[1] = row[1], out[2] = row[2], out[3] = 255;
}

// Turns one row of the file's pixel bytes into picture row y, every byte of it.
struct RowDecoder {
    const Layout& l;
    const Palettes& p;
    // With the predictor's differences added up first; the row may be changed.
    void put_decoded(Image* image, int32_t y, uint8_t* row) const {
        if (l.bits == 24 && !l.whiteIsZero()) {
            put_rgb(image_pixel(image, 0, y), row, int32_t(l.width), l.predictor == 2);
            return;
        }
        undo_predictor(row);
        put(image, y, row);
    }
    void put(Image* image, int32_t y, const uint8_t* row) const {
        uint8_t* out = image_pixel(image, 0, y);
        const int32_t width = int32_t(l.width);
        const bool invert = l.whiteIsZero();
        auto index = [&](uint32_t v, uint32_t top, uint8_t* px) {
            if (invert) v = top - v;
            px[0] = p.red[v], px[1] = p.green[v], px[2] = p.blue[v], px[3] = 255;
        };
        switch (l.bits) {
            case 1:
                for (int32_t x = 0; x < width; ++x, out += 4) index((row[x >> 3] >> (7 - (x & 7))) & 1, 1, out);
                break;
            case 2:
                for (int32_t x = 0; x < width; ++x, out += 4) index((row[x >> 2] >> (6 - 2 * (x & 3))) & 3, 3, out);
                break;
            case 4:
                for (int32_t x = 0; x < width; ++x, out += 4) index((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15, 15, out);
                break;
            case 8:
                for (int32_t x = 0; x < width; ++x, out += 4) index(row[x], 255, out);
                break;
            case 24:
                if (invert) {
                    for (int32_t x = 0; x < width; ++x, out += 4, row += 3)
                        out[0] = uint8_t(255 - row[0]), out[1] = uint8_t(255 - row[1]), out[2] = uint8_t(255 - row[2]),
                        out[3] = 255;
                } else {
                    put_rgb(out, row, width, false);
                }
                break;
            case 32:
                if (l.photometric == kCmyk) {
                    for (int32_t x = 0; x < width; ++x, out += 4, row += 4) {
                        const int32_t k = row[3];
                        out[0] = uint8_t(std::max(0, 255 - row[0] - k));
                        out[1] = uint8_t(std::max(0, 255 - row[1] - k));
                        out[2] = uint8_t(std::max(0, 255 - row[2] - k));
                        out[3] = 255;
                    }
                } else if (invert) {
                    for (int32_t x = 0; x < width; ++x, out += 4, row += 4)
                        out[0] = uint8_t(255 - row[0]), out[1] = uint8_t(255 - row[1]), out[2] = uint8_t(255 - row[2]),
                        out[3] = 255;
                } else {
                    for (int32_t x = 0; x < width; ++x, out += 4, row += 4)
                        out[0] = row[0], out[1] = row[1], out[2] = row[2], out[3] = 255;
                }
                break;
            default: break;
        }
    }
    // Horizontal differencing of 8-bit samples: each adds to the one before it in its channel,
    // in every channel of the pixel (CMYK's black too).
    void undo_predictor(uint8_t* row) const {
        if (l.predictor != 2 || (l.bits != 8 && l.bits != 24 && l.bits != 32)) return;
        const int64_t step = int64_t(l.bits / 8);
        const int64_t end = int64_t(l.width) * step;
        for (int64_t i = step; i < end; ++i) row[i] = uint8_t(row[i] + row[i - step]);
    }
};

// How the picture data went: which rows it filled, whether the file ended first.
struct Decoding {
    std::vector<uint8_t> filled;
    bool ranOut = false;
    bool damaged = false;
};

// Uncompressed rows, strip by strip; rows past the last strip follow it.
void read_chunky(const Tiff& t, const Layout& l, const RowDecoder& rows, Image* image, uint8_t* buffer, Decoding& d) {
    for (uint32_t k = 0; k < l.height; ++k) {
        const uint32_t s = std::min(k / l.rowsPerStrip, l.strips - 1);
        const uint64_t at = t.strip_offset(s) + uint64_t(k - s * l.rowsPerStrip) * uint64_t(l.rowBytes);
        if (at >= t.data.size()) {
            d.ranOut = true;
            continue;
        }
        // A row the file cuts short reads as zeros from there.
        const std::span<const uint8_t> part = t.data.range(size_t(at), size_t(l.rowBytes)).rest();
        std::memset(std::copy(part.begin(), part.end(), buffer), 0, size_t(l.rowBytes) - part.size());
        if (part.size() < size_t(l.rowBytes)) d.ranOut = true;
        rows.put(image, int32_t(k), buffer);
        d.filled[k] = 1;
        progress_update(int32_t(k + 1));
    }
}

// Rows of bits planes one after the other, plane 0 the lowest bit of each pixel's index.
void read_bit_planes(const Tiff& t, const Layout& l, const Palettes& p, Image* image, uint8_t* buffer, Decoding& d) {
    const uint64_t planeBytes = (uint64_t(l.width) + 7) / 8;
    const uint64_t first = t.strip_offset(0);
    const uint32_t top = (1u << l.bits) - 1;
    std::vector<uint8_t> index(l.width);
    for (uint32_t k = 0; k < l.height; ++k) {
        std::fill(index.begin(), index.end(), 0);
        bool any = false;
        for (uint32_t m = 0; m < l.bits; ++m) {
            const uint64_t at = first + (uint64_t(m) + uint64_t(l.bits) * k) * planeBytes;
            if (at >= t.data.size()) {
                d.ranOut = true;
                continue;
            }
            const std::span<const uint8_t> part = t.data.range(size_t(at), size_t(planeBytes)).rest();
            std::memset(std::copy(part.begin(), part.end(), buffer), 0, size_t(planeBytes) - part.size());
            if (part.size() < planeBytes) d.ranOut = true;
            any = true;
            for (uint32_t x = 0; x < l.width; ++x)
                if ((buffer[x >> 3] >> (7 - (x & 7))) & 1) index[x] = uint8_t(index[x] + (1u << m));
        }
        if (!any) continue;
        uint8_t* out = image_pixel(image, 0, int32_t(k));
        for (uint32_t x = 0; x < l.width; ++x, out += 4) {
            const uint32_t v = l.whiteIsZero() ? top - index[x] : index[x];
            out[0] = p.red[v], out[1] = p.green[v], out[2] = p.blue[v], out[3] = 255;
        }
        d.filled[k] = 1;
        progress_update(int32_t(k + 1));
    }
}

// The rows strip i gave (r) put into the picture from its buffer: a row cut short is shown with
// zeros for what it lacks.
void place_strip(const Layout& l, const RowDecoder& rows, Image* image, uint8_t* buffer, uint64_t y0,
                 const TiffStripResult& r, Decoding& d) {
    const int64_t done = (r.produced + l.rowBytes - 1) / l.rowBytes;
    if (r.produced < done * l.rowBytes) std::memset(buffer + r.produced, 0, size_t(done * l.rowBytes - r.produced));
    for (int64_t k = 0; k < done; ++k) {
        rows.put_decoded(image, int32_t(y0 + k), buffer + k * l.rowBytes);
        d.filled[size_t(y0 + k)] = 1;
    }
}

void note_end(const TiffStripResult& r, Decoding& d) {
    if (r.end == TiffStripEnd::EndOfData) d.ranOut = true;
    if (r.end == TiffStripEnd::Damaged) d.damaged = true;
}

// The strips the picture's rows reach.
uint32_t strips_used(const Layout& l) {
    return uint32_t(std::min<uint64_t>(l.strips, (uint64_t(l.height) + l.rowsPerStrip - 1) / l.rowsPerStrip));
}

// PackBits and CCITT strips, each decompressed into the strip buffer and its rows decoded at once.
void read_compressed(const Tiff& t, const Layout& l, const RowDecoder& rows, Image* image, uint8_t* buffer,
                     Decoding& d) {
    for (uint32_t i = 0; i < strips_used(l); ++i) {
        const uint64_t y0 = uint64_t(i) * l.rowsPerStrip;
        const uint32_t count = uint32_t(std::min<uint64_t>(l.rowsPerStrip, l.height - y0));
        const uint64_t at = t.strip_offset(i);
        if (at >= t.data.size()) {
            log_printf("TIFF strip %u starts past the end of the file\n", unsigned(i));
            d.ranOut = true;
            continue;
        }
        const std::span<uint8_t> strip(buffer, size_t(count * l.rowBytes));
        const plat::ByteReader data = t.data.range(size_t(at), t.data.size() - size_t(at));
        TiffStripResult r;
        if (l.compression == kPackBits) r = tiff_read_packbits_strip(data, strip);
        else r = tiff_read_ccitt_strip(data, strip, l.rowBytes, int32_t(l.width), l.photometric != kWhiteIsZero);
        note_end(r, d);
        place_strip(l, rows, image, buffer, y0, r, d);
        progress_update(int32_t(y0 + count));
    }
}

// LZW strips in bands on the row pool: band b takes strips b, b + bands, ..., each band with a
// strip buffer of its own, and each strip writes only its own rows. Log lines wait in their
// strip's note and are written in strip order afterwards, so the pixels and the log are those of
// one thread. A single band logs at once and shows progress inside its strips.
void read_lzw(const Tiff& t, const Layout& l, const RowDecoder& rows, Image* image, uint8_t* buffers,
              int32_t bands, int64_t bufferBytes, Decoding& d) {
    struct Strip {
        TiffStripResult r;
        bool pastEnd = false;
        TiffLzwNote note;
    };
    const uint32_t n = strips_used(l);
    std::vector<Strip> strips(n);
    auto band = [&](int32_t b) {
        uint8_t* buffer = buffers + int64_t(b) * bufferBytes;
        for (uint32_t i = uint32_t(b); i < n; i += uint32_t(bands)) {
            const uint64_t y0 = uint64_t(i) * l.rowsPerStrip;
            const uint32_t count = uint32_t(std::min<uint64_t>(l.rowsPerStrip, l.height - y0));
            const uint64_t at = t.strip_offset(i);
            Strip& s = strips[i];
            if (at >= t.data.size()) {
                if (bands == 1) log_printf("TIFF strip %u starts past the end of the file\n", unsigned(i));
                s.pastEnd = true;
                continue;
            }
            const std::span<uint8_t> strip(buffer, size_t(count * l.rowBytes));
            s.r = tiff_lzw_decode_strip(t.data.range(size_t(at), t.data.size() - size_t(at)), strip, int32_t(y0),
                                        l.rowBytes, bands > 1 ? &s.note : nullptr);
            place_strip(l, rows, image, buffer, y0, s.r, d);
            if (bands == 1) progress_update(int32_t(y0 + count));
        }
    };
    parallel_rows(0, bands - 1, band, [&](int32_t done) {
        progress_update(int32_t(int64_t(l.height) * done / bands));
        return int16_t(0);
    });
    for (uint32_t i = 0; i < n; ++i) {
        if (strips[i].pastEnd) {
            if (bands > 1) log_printf("TIFF strip %u starts past the end of the file\n", unsigned(i));
            d.ranOut = true;
            continue;
        }
        if (strips[i].note.text[0]) log_printf("%s", strips[i].note.text);
        note_end(strips[i].r, d);
    }
    progress_update(int32_t(l.height));
}

// How many bands of LZW strips: four a core, so that strips of uneven cost even out, when the
// picture is large enough to be worth the threads and their buffers stay within 32 MB.
int32_t lzw_bands(const Layout& l, int64_t bufferBytes) {
    if (int64_t(l.height) * l.rowBytes < (int64_t(1) << 18)) return 1;
    const int64_t cores = std::max<int64_t>(1, std::thread::hardware_concurrency());
    return int32_t(std::clamp<int64_t>(std::min<int64_t>(4 * cores, (int64_t(32) << 20) / bufferBytes), 1,
                                       strips_used(l)));
}

// The byte with its bits in the other order, for files that fill bytes from the lowest bit.
constexpr std::array<uint8_t, 256> kReversedBits = [] {
    std::array<uint8_t, 256> r{};
    for (int v = 0; v < 256; ++v)
        for (int b = 0; b < 8; ++b)
            if (v & (1 << b)) r[size_t(v)] |= uint8_t(0x80 >> b);
    return r;
}();

// A tracked block that goes when the reading ends, however it ends.
struct OwnedBlock {
    uint8_t* bytes = nullptr;
    ~OwnedBlock() {
        if (bytes) mem_free_numbered(bytes);
    }
};

int32_t strip_buffer_number(uint32_t compression) {
    return compression == kLzw ? 12029 : compression == kPackBits ? 12030 : compression == kCcitt ? 12031 : 12032;
}

const char* compression_name(uint32_t c) {
    switch (c) {
        case kNone: return "None";
        case kCcitt: return "CCITT";
        case kLzw: return "LZW";
        case kPackBits: return "PACKBITS";
        default: return "unknown";
    }
}

// A resolution the image can keep: both numerators and denominators set and within 32 bits.
void take_resolution(const Tiff& t, Image* image) {
    if (!t.xResolution.present || !t.yResolution.present) return;
    uint32_t v[4];
    for (int i = 0; i < 2; ++i) {
        plat::ByteReader r = t.file.range(size_t(uint64_t((i ? t.yResolution : t.xResolution).value) + t.base), 8);
        v[2 * i] = t.u32(r), v[2 * i + 1] = t.u32(r);
        if (r.overrun()) {
            log_printf("TIFF resolution outside the file is ignored\n");
            return;
        }
    }
    if (v[0] == 0 || v[2] == 0) return;
    if (v[1] == 0 || v[3] == 0 || *std::max_element(v, v + 4) > uint32_t(INT32_MAX)) {
        log_printf("TIFF resolution %u/%u by %u/%u is ignored\n", v[0], v[1], v[2], v[3]);
        return;
    }
    set_image_resolution(image, int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3]));
}

}  // namespace

TiffStripResult tiff_read_packbits_strip(plat::ByteReader in, std::span<uint8_t> destination) {
    const size_t size = destination.size();
    size_t o = 0;
    // Runs of -128 add nothing: a strip may not take much more than it gives.
    const size_t budget = 3 * size + 16;
    size_t taken = 0;
    while (o < size) {
        if (in.remaining() == 0) {
            log_printf("PackBits read error (1).\n");
            return {int64_t(o), TiffStripEnd::EndOfData};
        }
        if (++taken > budget) {
            log_printf("PackBits runs go on past the strip's %zu bytes\n", size);
            return {int64_t(o), TiffStripEnd::Damaged};
        }
        const int8_t n = int8_t(in.u8());
        if (n >= 0) {
            const size_t want = size_t(n) + 1;
            const std::span<const uint8_t> bytes = in.view(std::min(want, in.remaining()));
            const size_t copy = std::min(bytes.size(), size - o);
            std::memcpy(destination.data() + o, bytes.data(), copy);
            o += copy;
            taken += bytes.size();
            if (bytes.size() < want && o < size) {
                log_printf("PackBits read error (2).\n");
                return {int64_t(o), TiffStripEnd::EndOfData};
            }
        } else if (n != -128) {
            if (in.remaining() == 0) {
                log_printf("PackBits read error (3).\n");
                return {int64_t(o), TiffStripEnd::EndOfData};
            }
            const uint8_t v = in.u8();
            const size_t copy = std::min<size_t>(size_t(1 - n), size - o);
            std::memset(destination.data() + o, v, copy);
            o += copy;
            ++taken;
        }
    }
    return {int64_t(o), TiffStripEnd::Full};
}

Image* read_tiff_bytes(std::span<const uint8_t> bytes) {
    detect_host_byte_order();
    Tiff t;
    t.file = plat::ByteReader(bytes);
    Layout l;
    const char* refusal = read_directory(t);
    if (!refusal) refusal = make_layout(t, l);
    if (refusal) {
        log_printf("TIFF refused: %s\n", refusal);
        message_box(36);
        return nullptr;
    }
    log_printf("COMPRESSION: %s\n", compression_name(l.compression));
    log_printf("TIFF: %u x %u, %llu bits, photometric %u, planar %u, %u strips of %u rows\n", l.width, l.height,
               static_cast<unsigned long long>(l.bits), l.photometric, l.planar, l.strips, l.rowsPerStrip);
    if (const std::string form = unsupported(l); !form.empty()) {
        if (form.starts_with("compression")) log_printf("Compression mode unsupported\n");
        show_note("This kind of TIFF image cannot be read:", form.c_str());
        return nullptr;
    }
    if (!image_size_allowed(l.width, l.height)) {
        message_box(7);
        return nullptr;
    }
    // FillOrder 2 reverses the bits of every byte of the strips as stored, before any
    // decompression, whatever the depth.
    t.data = t.file;
    OwnedBlock reversed;
    if (l.fillOrder == 2) {
        reversed.bytes = static_cast<uint8_t*>(mem_alloc_numbered(int64_t(bytes.size()), 12028));
        if (!reversed.bytes) {
            message_box(27);
            return nullptr;
        }
        std::transform(bytes.begin(), bytes.end(), reversed.bytes, [](uint8_t v) { return kReversedBits[v]; });
        t.data = plat::ByteReader(reversed.bytes, bytes.size());
    }
    // Every path writes each byte: a row, as it is decoded, or the black left for rows not reached.
    Image* image = alloc_image_unfilled(int32_t(l.width), int32_t(l.height), "itif");
    if (!image) return nullptr;
    if (lock_image(image) != 0) {
        free_image(image);
        message_box(27);
        return nullptr;
    }
    // The uncompressed readers take a row (or a bit plane's row) at a time, the others a strip.
    const bool compressed = l.compression != kNone;
    const int64_t bufferBytes =
        (compressed ? int64_t(l.rowsPerStrip) * l.rowBytes : std::max<int64_t>(l.rowBytes, (l.width + 7) / 8)) + 16;
    int32_t bands = l.compression == kLzw ? lzw_bands(l, bufferBytes) : 1;
    auto* buffer = static_cast<uint8_t*>(mem_alloc_numbered(bands * bufferBytes, strip_buffer_number(l.compression)));
    if (!buffer && bands > 1) {
        bands = 1;
        buffer = static_cast<uint8_t*>(mem_alloc_numbered(bufferBytes, strip_buffer_number(l.compression)));
    }
    if (!buffer) {
        unlock_image(image);
        free_image(image);
        message_box(27);
        return nullptr;
    }
    progress_begin("Reading TIFF", int32_t(l.height), 5);
    image->formatName = "TIFF";
    image->fileBits = int16_t(l.bits);
    const Palettes palette = make_palette(t, l);
    if (l.bits <= 8 && core.palrr && core.palgg && core.palbb) {
        std::memcpy(core.palrr, palette.red.data(), palette.red.size());
        std::memcpy(core.palgg, palette.green.data(), palette.green.size());
        std::memcpy(core.palbb, palette.blue.data(), palette.blue.size());
    }
    const RowDecoder rows{l, palette};
    Decoding d;
    d.filled.assign(l.height, 0);
    if (l.compression == kLzw) read_lzw(t, l, rows, image, buffer, bands, bufferBytes, d);
    else if (compressed) read_compressed(t, l, rows, image, buffer, d);
    else if (l.chunky()) read_chunky(t, l, rows, image, buffer, d);
    else read_bit_planes(t, l, palette, image, buffer, d);
    mem_free_numbered(buffer);

    bool complete = true;
    for (uint32_t k = 0; k < l.height; ++k) {
        if (d.filled[k]) continue;
        complete = false;
        uint8_t* p = image_pixel(image, 0, int32_t(k));
        for (uint32_t x = 0; x < l.width; ++x, p += 4) p[0] = p[1] = p[2] = 0, p[3] = 255;
    }
    progress_end();
    take_resolution(t, image);
    unlock_image(image);
    if (d.ranOut) show_note(kEarlyEnd, nullptr);
    else if (d.damaged || !complete) show_note(kDamaged, nullptr);
    return image;
}

Image* read_tiff(std::FILE* file) {
    if (file) log_printf("Opened: %d\n", fileno(file));
    // Nothing a picture within the image limit needs lies further in: directories, maps, and
    // strips of at most 32 bits a pixel, which LZW can make half as long again.
    const int64_t limit = (int64_t(1) << 24) + 8 * core.imageMaxPixels;
    uint8_t* data;
    size_t size;
    const bool read = bmp_read_stream(file, limit, 12028, &data, &size);
    if (file) std::fclose(file);
    if (!read) {
        message_box(27);
        return nullptr;
    }
    Image* image = read_tiff_bytes(std::span<const uint8_t>(data, size));
    if (data) mem_free_numbered(data);
    return image;
}
