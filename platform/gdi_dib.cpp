// Device-independent bitmaps: the header, checked layouts, and setting or drawing their bits.
//
// Every size comes from outside the layer, so the header, the colour table and the bits are read
// through bounded readers and checked in 64 bits before a pixel is drawn: the header and colour
// table must fit the info bytes, the scan lines the bits bytes.
#include <algorithm>
#include <span>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/gdi_internal.h"
#include "platform/invariant.h"

namespace plat {

namespace {

void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool read_header(ByteReader r, DibHeader* out) {
    DibHeader h;
    h.size = r.u32le();
    h.width = r.i32le();
    h.height = r.i32le();
    h.planes = r.u16le();
    h.bit_count = r.u16le();
    h.compression = r.u32le();
    h.size_image = r.u32le();
    h.x_pels_per_meter = r.i32le();
    h.y_pels_per_meter = r.i32le();
    h.colors_used = r.u32le();
    h.colors_important = r.u32le();
    if (r.overrun()) return false;
    *out = h;
    return true;
}

// A checked DIB with the band of scan lines the bits hold.
struct DibLayout {
    int64_t width = 0;
    int64_t height = 0;   // rows of the picture
    bool top_down = false;
    int32_t bit_count = 0;
    int64_t stride = 0;
    int32_t usage = DIB_RGB_COLORS;
    uint32_t table_entries = 0;
    ByteReader table;     // exactly table_entries entries
    int64_t first = 0;    // scan lines first .. first + scans - 1
    int64_t scans = 0;
    ByteReader band;      // exactly scans * stride bytes
};

// The checks of dib_check, in its order; `out` is complete only when the answer is None.
DibRefusal dib_layout(const uint8_t* bits, size_t bits_size, const uint8_t* info, size_t info_size,
                      int32_t usage, uint32_t first_scan, uint32_t scans, DibLayout* out) {
    const ByteReader in(info, info_size);
    DibHeader h;
    if (!read_header(in, &h)) return DibRefusal::HeaderTooShort;
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return DibRefusal::BadUsage;
    if (h.size < kDibHeaderBytes) return DibRefusal::BadHeaderSize;
    if (h.size > in.size()) return DibRefusal::HeaderPastInfo;
    if (h.width <= 0) return DibRefusal::BadWidth;
    if (h.height == 0 || h.height == INT32_MIN) return DibRefusal::BadHeight;
    if (h.planes != 1) return DibRefusal::BadPlanes;
    if (h.bit_count != 1 && h.bit_count != 4 && h.bit_count != 8 && h.bit_count != 24)
        return DibRefusal::BadBitCount;
    if (h.compression != 0) return DibRefusal::BadCompression;
    DibLayout& d = *out;
    d.width = h.width;
    d.height = h.height < 0 ? -int64_t(h.height) : int64_t(h.height);
    d.top_down = h.height < 0;
    d.bit_count = h.bit_count;
    d.stride = dib_stride(h.width, h.bit_count);
    d.usage = usage;
    // A 24-bit table serves other devices only, so it is neither needed nor checked.
    if (h.bit_count != 24) {
        // An index of b bits reaches 2^b entries; a larger count is a broken header.
        const uint32_t possible = 1u << h.bit_count;
        d.table_entries = h.colors_used ? h.colors_used : possible;
        if (d.table_entries > possible) return DibRefusal::TooManyColors;
        d.table = in.range(h.size, size_t(d.table_entries) * (usage == DIB_PAL_COLORS ? 2 : 4));
        if (d.table.overrun()) return DibRefusal::ColorTableTooShort;
    }
    if (!bits) return DibRefusal::NoBits;
    ByteReader b(bits, bits_size);
    if (int64_t(first_scan) >= d.height) return DibRefusal::FirstScanPastPicture;
    if (scans == 0) return DibRefusal::NoScans;
    d.first = first_scan;
    d.scans = std::min<int64_t>(scans, d.height - first_scan);
    // Divided rather than multiplied: scans * stride may pass 64 bits for a wild header.
    if (d.scans > int64_t(b.size() / uint64_t(d.stride))) return DibRefusal::BitsTooShort;
    d.band = b.sub(size_t(d.scans * d.stride));
    ZOLT_INVARIANT(!d.band.overrun());
    return DibRefusal::None;
}

// The colour of every possible index of a 1-, 4- or 8-bit DIB; indices past the table draw
// black, and so do palette indices past the context's palette.
std::vector<uint32_t> dib_colors(const DibLayout& d, const DcState* dc) {
    if (d.bit_count == 24) return {};
    std::vector<uint32_t> colors(size_t(1) << d.bit_count, surface_pixel(0, 0, 0));
    ZOLT_INVARIANT(d.table_entries <= colors.size());
    ByteReader t = d.table;
    const GdiObject* pal = dc && dc->palette ? gdi_held_object(dc->palette) : nullptr;
    for (uint32_t i = 0; i < d.table_entries; ++i) {
        if (d.usage == DIB_RGB_COLORS) {
            const uint8_t blue = t.u8(), green = t.u8(), red = t.u8();
            t.skip(1);
            colors[i] = surface_pixel(red, green, blue);
        } else {
            const uint16_t k = t.u16le();
            if (pal && k < pal->entries.size()) {
                const PaletteEntry& e = pal->entries[k];
                colors[i] = surface_pixel(e.red, e.green, e.blue);
            }
        }
    }
    ZOLT_INVARIANT(!t.overrun());
    return colors;
}

// A picture row holds `stride` bytes, enough for every column below the width.
inline uint32_t dib_pixel(int32_t bit_count, const std::vector<uint32_t>& colors,
                          std::span<const uint8_t> row, int64_t x) {
    switch (bit_count) {
    case 24: return 0xFF000000u | (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
    case 8: return colors[row[x]];
    case 4: return colors[(x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4)];
    default: return colors[(row[x >> 3] >> (7 - (x & 7))) & 1];
    }
}

// Picture rows of a DIB whose bits hold the layout's band of scan lines.
class DibSource : public BlitSource {
public:
    DibSource(const DibLayout& d, const DcState* dc) : d_(d), colors_(dib_colors(d, dc)) {
        width = d.width;
        height = d.height;
    }
    bool gather(int64_t y, const int64_t* cols, size_t n, uint32_t* out) override {
        const int64_t scan = d_.top_down ? y : d_.height - 1 - y;
        if (scan < d_.first || scan >= d_.first + d_.scans) return false;
        ByteReader r = d_.band.range(size_t((scan - d_.first) * d_.stride), size_t(d_.stride));
        ZOLT_INVARIANT(!r.overrun());
        const std::span<const uint8_t> row = r.rest();
        if (d_.bit_count == 24) {  // the display's usual case, kept free of the depth switch
            for (size_t k = 0; k < n; ++k) out[k] = dib_pixel(24, colors_, row, cols[k]);
        } else {
            for (size_t k = 0; k < n; ++k) out[k] = dib_pixel(d_.bit_count, colors_, row, cols[k]);
        }
        return true;
    }

private:
    const DibLayout& d_;
    const std::vector<uint32_t> colors_;
};

}  // namespace

int64_t dib_stride(int32_t width, int32_t bit_count) {
    if (width <= 0 || bit_count <= 0) return 0;
    return (int64_t(bit_count) * width + 31) / 32 * 4;
}

bool dib_read_header(const uint8_t* info, size_t info_size, DibHeader* h) {
    return h && read_header(ByteReader(info, info_size), h);
}

void dib_write_header(const DibHeader& h, uint8_t* out) {
    put32(out, h.size);
    put32(out + 4, uint32_t(h.width));
    put32(out + 8, uint32_t(h.height));
    put16(out + 12, h.planes);
    put16(out + 14, h.bit_count);
    put32(out + 16, h.compression);
    put32(out + 20, h.size_image);
    put32(out + 24, uint32_t(h.x_pels_per_meter));
    put32(out + 28, uint32_t(h.y_pels_per_meter));
    put32(out + 32, h.colors_used);
    put32(out + 36, h.colors_important);
}

DibRefusal dib_check(const uint8_t* bits, size_t bits_size, const uint8_t* info, size_t info_size,
                     int32_t usage, uint32_t first_scan, uint32_t scans) {
    DibLayout d;
    return dib_layout(bits, bits_size, info, info_size, usage, first_scan, scans, &d);
}

// Picture row r goes to bitmap row r (top rows aligned); columns and rows beyond the bitmap are
// dropped.
int32_t set_dib_bits(Hdc h, Hbitmap bitmap, uint32_t first_scan, uint32_t scans, const uint8_t* bits,
                     size_t bits_size, const uint8_t* info, size_t info_size, int32_t usage) {
    GdiObject* o = gdi_object(bitmap);
    if (!o || o->kind != ObjKind::bitmap || o->stock) return 0;
    DibLayout d;
    if (dib_layout(bits, bits_size, info, info_size, usage, first_scan, scans, &d) != DibRefusal::None)
        return 0;
    const std::vector<uint32_t> colors = dib_colors(d, gdi_dc(h));
    Surface& s = o->bitmap;
    const int64_t w = std::min<int64_t>(d.width, s.width);
    ByteReader band = d.band;
    for (int64_t scan = d.first; scan < d.first + d.scans; ++scan) {
        const std::span<const uint8_t> row = band.view(size_t(d.stride));
        const int64_t y = d.top_down ? scan : d.height - 1 - scan;
        if (y >= s.height) continue;
        uint32_t* dst = &s.pixels[size_t(y) * size_t(s.width)];
        for (int64_t x = 0; x < w; ++x) dst[x] = dib_pixel(d.bit_count, colors, row, x);
    }
    ZOLT_INVARIANT(!band.overrun());
    return int32_t(d.scans);
}

int32_t set_dib_bits_to_device(Hdc h, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t x_src, int32_t y_src, uint32_t first_scan, uint32_t scans,
                               const uint8_t* bits, size_t bits_size, const uint8_t* info,
                               size_t info_size, int32_t usage) {
    DcState* dc = gdi_dc(h);
    if (!dc || width < 0 || height < 0) return 0;
    DibLayout d;
    if (dib_layout(bits, bits_size, info, info_size, usage, first_scan, scans, &d) != DibRefusal::None)
        return 0;
    DibSource src(d, dc);
    if (!gdi_stretch(*dc, dev_x(*dc, x), dev_y(*dc, y), width, height, &src, x_src, y_src, width,
                     height, SRCCOPY))
        return 0;
    return int32_t(d.scans);
}

int32_t stretch_dib_bits(Hdc h, int32_t x, int32_t y, int32_t width, int32_t height, int32_t x_src,
                         int32_t y_src, int32_t width_src, int32_t height_src, const uint8_t* bits,
                         size_t bits_size, const uint8_t* info, size_t info_size, int32_t usage,
                         int32_t rop) {
    DcState* dc = gdi_dc(h);
    if (!dc) return 0;
    DibLayout d;
    // Every scan line from the first: the whole picture.
    if (dib_layout(bits, bits_size, info, info_size, usage, 0, UINT32_MAX, &d) != DibRefusal::None)
        return 0;
    DibSource src(d, dc);
    if (!gdi_stretch(*dc, dev_x(*dc, x), dev_y(*dc, y), width, height, &src, x_src, y_src, width_src,
                     height_src, rop))
        return 0;
    return int32_t(d.height);
}

}  // namespace plat
