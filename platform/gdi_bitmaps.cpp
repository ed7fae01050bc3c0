// Bitmaps, and the blits between contexts: bit_blt, stretch_blt and pat_blt.
//
// Pixel rule of a stretch: a destination span of n pixels running from edge e (forwards for a
// positive size, backwards from e - 1 for a negative one) takes, at its i-th pixel, source
// pixel j = (2i + 1) * m / 2n of a source span of m running the same way from its own edge:
// the source pixel under the destination pixel's centre. Equal sizes copy pixel for pixel.
#include <algorithm>
#include <vector>

#include "platform/gdi_internal.h"

namespace plat {

namespace {

bool uses_source(int32_t rop) {
    return rop == SRCCOPY || rop == SRCINVERT || rop == SRCAND || rop == SRCPAINT || rop == NOTSRCCOPY;
}

bool known_rop(int32_t rop) { return rop >= SRCCOPY && rop <= WHITENESS; }

inline uint32_t apply_rop(int32_t rop, uint32_t s, uint32_t d, uint32_t p) {
    uint32_t v;
    switch (rop) {
    case SRCCOPY: v = s; break;
    case SRCINVERT: v = s ^ d; break;
    case SRCAND: v = s & d; break;
    case SRCPAINT: v = s | d; break;
    case NOTSRCCOPY: v = ~s; break;
    case DSTINVERT: v = ~d; break;
    case PATCOPY: v = p; break;
    case BLACKNESS: v = 0; break;
    default: v = 0x00FFFFFFu; break;
    }
    return v | 0xFF000000u;
}

// Pixel j of a span of m pixels starting at edge e, for destination pixel i of a span of n.
int64_t span_source(int64_t i, int64_t n, int64_t e, int64_t m) {
    const int64_t an = n < 0 ? -n : n, am = m < 0 ? -m : m;
    const __int128 j = (__int128(2) * i + 1) * am / (__int128(2) * an);
    return m > 0 ? e + int64_t(j) : e - 1 - int64_t(j);
}

// A surface read through its own copy when it is also the destination, so overlapping blits
// read the picture as it was.
class SurfaceSource : public BlitSource {
public:
    SurfaceSource(const Surface* s, bool copy) {
        if (copy) {
            copy_ = *s;
            s = &copy_;
        }
        surface_ = s;
        width = s->width;
        height = s->height;
    }
    bool gather(int64_t y, const int64_t* cols, size_t n, uint32_t* out) override {
        const uint32_t* row = &surface_->pixels[size_t(y) * size_t(surface_->width)];
        for (size_t k = 0; k < n; ++k) out[k] = row[cols[k]];
        return true;
    }

private:
    const Surface* surface_;
    Surface copy_;
};

}  // namespace

bool gdi_stretch(DcState& dc, int64_t x, int64_t y, int64_t width, int64_t height, BlitSource* src,
                 int64_t x_src, int64_t y_src, int64_t width_src, int64_t height_src, int32_t rop) {
    if (!known_rop(rop)) return false;
    const bool need_source = uses_source(rop);
    if (need_source && !src) return false;
    if (!need_source) {
        width_src = width;
        height_src = height;
    }
    if (width == 0 || height == 0 || width_src == 0 || height_src == 0) return true;
    uint32_t pattern = 0;
    if (rop == PATCOPY) {
        const GdiObject* brush = gdi_held_object(dc.brush);
        if (!brush || brush->style != kBrushSolid) return true;
        pattern = gdi_pixel_of(dc, brush->color);
    }
    DrawTarget target(dc);
    if (!target.ok()) return true;
    const Rect& clip = target.clip();

    // Destination columns and rows inside the clip, with the source pixel each one takes.
    const int64_t dl = std::max<int64_t>(width > 0 ? x : x + width, clip.left);
    const int64_t dr = std::min<int64_t>(width > 0 ? x + width : x, clip.right);
    const int64_t dt = std::max<int64_t>(height > 0 ? y : y + height, clip.top);
    const int64_t db = std::min<int64_t>(height > 0 ? y + height : y, clip.bottom);
    if (dl >= dr || dt >= db) return true;
    std::vector<int64_t> dxs, sxs;
    dxs.reserve(size_t(dr - dl));
    sxs.reserve(size_t(dr - dl));
    for (int64_t dx = dl; dx < dr; ++dx) {
        const int64_t i = width > 0 ? dx - x : x - 1 - dx;
        const int64_t sx = span_source(i, width, x_src, width_src);
        if (need_source && (sx < 0 || sx >= src->width)) continue;
        dxs.push_back(dx);
        sxs.push_back(sx);
    }
    if (dxs.empty()) return true;
    std::vector<uint32_t> line(dxs.size());
    int64_t loaded = -1;
    bool have = false;
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    Surface& s = target.surface();
    for (int64_t dy = dt; dy < db; ++dy) {
        const int64_t i = height > 0 ? dy - y : y - 1 - dy;
        const int64_t sy = span_source(i, height, y_src, height_src);
        if (need_source) {
            if (sy < 0 || sy >= src->height) continue;
            if (sy != loaded) {
                have = src->gather(sy, sxs.data(), sxs.size(), line.data());
                loaded = sy;
            }
            if (!have) continue;
        }
        uint32_t* row = &s.pixels[size_t(dy) * size_t(s.width)];
        if (rop == SRCCOPY) {
            for (size_t k = 0; k < dxs.size(); ++k) row[dxs[k]] = line[k] | 0xFF000000u;
        } else {
            for (size_t k = 0; k < dxs.size(); ++k)
                row[dxs[k]] = apply_rop(rop, line[k], row[dxs[k]], pattern);
        }
        top = std::min(top, dy);
        bottom = std::max(bottom, dy + 1);
    }
    if (top < bottom) target.touch(dxs.front(), top, dxs.back() + 1, bottom);
    return true;
}

Hbitmap create_compatible_bitmap(Hdc, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxBitmapPixels) return 0;
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjKind::bitmap;
    o->bitmap.resize(width, height, surface_pixel(0, 0, 0));
    return gdi_add_object(std::move(o));
}

bool get_bitmap_size(Hbitmap bitmap, int32_t* width, int32_t* height) {
    const GdiObject* o = gdi_object(bitmap);
    if (!o || o->kind != ObjKind::bitmap) return false;
    if (width) *width = o->bitmap.width;
    if (height) *height = o->bitmap.height;
    return true;
}

bool stretch_blt(Hdc dst, int32_t x, int32_t y, int32_t width, int32_t height, Hdc src,
                 int32_t x_src, int32_t y_src, int32_t width_src, int32_t height_src, int32_t rop) {
    DcState* d = gdi_dc(dst);
    if (!d) return false;
    DcState* s = gdi_dc(src);
    const Surface* surface = s ? gdi_dc_surface(*s) : nullptr;
    if (uses_source(rop) && !surface) return false;
    std::unique_ptr<SurfaceSource> source;
    if (surface) source = std::make_unique<SurfaceSource>(surface, surface == gdi_dc_surface(*d));
    return gdi_stretch(*d, dev_x(*d, x), dev_y(*d, y), width, height, source.get(),
                       s ? dev_x(*s, x_src) : x_src, s ? dev_y(*s, y_src) : y_src, width_src,
                       height_src, rop);
}

bool bit_blt(Hdc dst, int32_t x, int32_t y, int32_t width, int32_t height, Hdc src, int32_t x_src,
             int32_t y_src, int32_t rop) {
    return stretch_blt(dst, x, y, width, height, src, x_src, y_src, width, height, rop);
}

bool pat_blt(Hdc dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t rop) {
    DcState* d = gdi_dc(dc);
    if (!d || uses_source(rop)) return false;
    return gdi_stretch(*d, dev_x(*d, x), dev_y(*d, y), width, height, nullptr, 0, 0, width, height, rop);
}

}  // namespace plat
