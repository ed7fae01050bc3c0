// Device-independent bitmaps: the header, checked layouts, and setting or drawing their bits.
//
// Every size comes from outside the layer, so it is checked in 64 bits before anything is read:
// the header and colour table must fit the info bytes, the scan lines the bits bytes.
#include <algorithm>
#include <vector>

#include "platform/gdi_internal.h"

namespace plat {

namespace {

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// A checked DIB: picture size, row order, stride and the colour of every possible index.
struct DibLayout {
    int64_t width = 0;
    int64_t height = 0;   // rows of the picture
    bool top_down = false;
    int32_t bit_count = 0;
    int64_t stride = 0;
    std::vector<uint32_t> colors;  // 2^bit_count surface pixels for 1, 4 and 8 bits
};

bool dib_layout(const uint8_t* info, size_t info_size, int32_t usage, const DcState* dc, DibLayout* out) {
    DibHeader h;
    if (!dib_read_header(info, info_size, &h)) return false;
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return false;
    if (h.size < kDibHeaderBytes || h.size > info_size) return false;
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN || h.planes != 1 || h.compression != 0) return false;
    if (h.bit_count != 1 && h.bit_count != 4 && h.bit_count != 8 && h.bit_count != 24) return false;
    out->width = h.width;
    out->height = h.height < 0 ? -int64_t(h.height) : int64_t(h.height);
    out->top_down = h.height < 0;
    out->bit_count = h.bit_count;
    out->stride = dib_stride(h.width, h.bit_count);
    if (h.bit_count == 24) return true;  // a table there serves other devices only
    const uint32_t possible = 1u << h.bit_count;
    const uint32_t n = h.colors_used ? h.colors_used : possible;
    if (n > possible) return false;
    const uint64_t entry = usage == DIB_PAL_COLORS ? 2 : 4;
    if (uint64_t(h.size) + uint64_t(n) * entry > info_size) return false;
    out->colors.assign(possible, surface_pixel(0, 0, 0));
    const uint8_t* table = info + h.size;
    const GdiObject* pal = dc && dc->palette ? gdi_held_object(dc->palette) : nullptr;
    for (uint32_t i = 0; i < n; ++i) {
        if (usage == DIB_RGB_COLORS) {
            const uint8_t* e = table + 4 * i;
            out->colors[i] = surface_pixel(e[2], e[1], e[0]);
        } else {
            const uint16_t k = le16(table + 2 * i);
            if (pal && k < pal->entries.size()) {
                const PaletteEntry& e = pal->entries[k];
                out->colors[i] = surface_pixel(e.red, e.green, e.blue);
            }
        }
    }
    return true;
}

inline uint32_t dib_pixel(const DibLayout& d, const uint8_t* row, int64_t x) {
    switch (d.bit_count) {
    case 24: {
        const uint8_t* p = row + 3 * x;
        return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    case 8: return d.colors[row[x]];
    case 4: return d.colors[(x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4)];
    default: return d.colors[(row[x >> 3] >> (7 - (x & 7))) & 1];
    }
}

// Picture rows of a DIB whose bits hold scan lines first .. first + scans - 1.
class DibSource : public BlitSource {
public:
    DibSource(const DibLayout& d, const uint8_t* bits, int64_t first, int64_t scans)
        : d_(d), bits_(bits), first_(first), scans_(scans) {
        width = d.width;
        height = d.height;
    }
    const uint8_t* row(int64_t y) const {
        const int64_t scan = d_.top_down ? y : d_.height - 1 - y;
        if (scan < first_ || scan >= first_ + scans_) return nullptr;
        return bits_ + (scan - first_) * d_.stride;
    }
    bool gather(int64_t y, const int64_t* cols, size_t n, uint32_t* out) override {
        const uint8_t* r = row(y);
        if (!r) return false;
        if (d_.bit_count == 24) {
            for (size_t k = 0; k < n; ++k) {
                const uint8_t* p = r + 3 * cols[k];
                out[k] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            }
        } else {
            for (size_t k = 0; k < n; ++k) out[k] = dib_pixel(d_, r, cols[k]);
        }
        return true;
    }

private:
    const DibLayout& d_;
    const uint8_t* bits_;
    int64_t first_, scans_;
};

// The band of scan lines that the bits hold, clamped to the picture; 0 scans when refused.
int64_t band_scans(const DibLayout& d, uint32_t first, uint32_t scans, size_t bits_size) {
    if (int64_t(first) >= d.height) return 0;
    const int64_t n = std::min<int64_t>(scans, d.height - first);
    if (n <= 0 || n > int64_t(bits_size / uint64_t(d.stride))) return 0;
    return n;
}

}  // namespace

int64_t dib_stride(int32_t width, int32_t bit_count) {
    if (width <= 0 || bit_count <= 0) return 0;
    return (int64_t(bit_count) * width + 31) / 32 * 4;
}

bool dib_read_header(const uint8_t* info, size_t info_size, DibHeader* h) {
    if (!info || !h || info_size < kDibHeaderBytes) return false;
    h->size = le32(info);
    h->width = int32_t(le32(info + 4));
    h->height = int32_t(le32(info + 8));
    h->planes = le16(info + 12);
    h->bit_count = le16(info + 14);
    h->compression = le32(info + 16);
    h->size_image = le32(info + 20);
    h->x_pels_per_meter = int32_t(le32(info + 24));
    h->y_pels_per_meter = int32_t(le32(info + 28));
    h->colors_used = le32(info + 32);
    h->colors_important = le32(info + 36);
    return true;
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

// Picture row r goes to bitmap row r (top rows aligned); columns and rows beyond the bitmap are
// dropped.
int32_t set_dib_bits(Hdc h, Hbitmap bitmap, uint32_t first_scan, uint32_t scans, const uint8_t* bits,
                     size_t bits_size, const uint8_t* info, size_t info_size, int32_t usage) {
    GdiObject* o = gdi_object(bitmap);
    if (!o || o->kind != ObjKind::bitmap || o->stock || !bits) return 0;
    DibLayout d;
    if (!dib_layout(info, info_size, usage, gdi_dc(h), &d)) return 0;
    const int64_t n = band_scans(d, first_scan, scans, bits_size);
    if (n == 0) return 0;
    Surface& s = o->bitmap;
    const int64_t w = std::min<int64_t>(d.width, s.width);
    for (int64_t scan = first_scan; scan < first_scan + n; ++scan) {
        const int64_t y = d.top_down ? scan : d.height - 1 - scan;
        if (y >= s.height) continue;
        const uint8_t* row = bits + (scan - first_scan) * d.stride;
        uint32_t* dst = &s.pixels[size_t(y) * size_t(s.width)];
        for (int64_t x = 0; x < w; ++x) dst[x] = dib_pixel(d, row, x);
    }
    return int32_t(n);
}

int32_t set_dib_bits_to_device(Hdc h, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t x_src, int32_t y_src, uint32_t first_scan, uint32_t scans,
                               const uint8_t* bits, size_t bits_size, const uint8_t* info,
                               size_t info_size, int32_t usage) {
    DcState* dc = gdi_dc(h);
    if (!dc || !bits || width < 0 || height < 0) return 0;
    DibLayout d;
    if (!dib_layout(info, info_size, usage, dc, &d)) return 0;
    const int64_t n = band_scans(d, first_scan, scans, bits_size);
    if (n == 0) return 0;
    DibSource src(d, bits, first_scan, n);
    if (!gdi_stretch(*dc, dev_x(*dc, x), dev_y(*dc, y), width, height, &src, x_src, y_src, width,
                     height, SRCCOPY))
        return 0;
    return int32_t(n);
}

int32_t stretch_dib_bits(Hdc h, int32_t x, int32_t y, int32_t width, int32_t height, int32_t x_src,
                         int32_t y_src, int32_t width_src, int32_t height_src, const uint8_t* bits,
                         size_t bits_size, const uint8_t* info, size_t info_size, int32_t usage,
                         int32_t rop) {
    DcState* dc = gdi_dc(h);
    if (!dc || !bits) return 0;
    DibLayout d;
    if (!dib_layout(info, info_size, usage, dc, &d)) return 0;
    if (band_scans(d, 0, uint32_t(std::min<int64_t>(d.height, UINT32_MAX)), bits_size) != d.height) return 0;
    DibSource src(d, bits, 0, d.height);
    if (!gdi_stretch(*dc, dev_x(*dc, x), dev_y(*dc, y), width, height, &src, x_src, y_src, width_src,
                     height_src, rop))
        return 0;
    return int32_t(d.height);
}

}  // namespace plat
