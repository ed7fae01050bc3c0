// The device-independent bitmap calls on any header, colour table and bits, with wild source and
// destination rectangles, plus stretches between two memory contexts.
//
// Input: a fixed record (header fields, flags, table length, the arguments of every call), then
// the colour table bytes, then the bits: whatever is left, handed over in a buffer of exactly
// that size so the address sanitizer sees any read past it. A record cut short reads as zeros
// from the first field that does not fit. Each call's answer must agree with dib_check.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/gdi.h"
#include "platform/gdi_internal.h"

namespace {

struct Rect8 {
    int32_t x, y, w, h, xs, ys, ws, hs;
};
Rect8 read_rect(plat::ByteReader& r) {
    Rect8 v;
    v.x = r.i32le(), v.y = r.i32le(), v.w = r.i32le(), v.h = r.i32le();
    v.xs = r.i32le(), v.ys = r.i32le(), v.ws = r.i32le(), v.hs = r.i32le();
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plat;
    ByteReader r(data, size);
    DibHeader h;
    h.width = r.i32le();
    h.height = r.i32le();
    h.bit_count = r.u16le();
    h.colors_used = r.u32le();
    h.compression = r.u32le();
    const uint8_t flags = r.u8();
    const uint32_t size_field = r.u32le();
    const uint16_t table_entries = r.u16le();
    if (flags & 2) h.size = size_field;  // else the honest 40
    if (flags & 8) h.planes = uint16_t(size_field >> 16);
    const int32_t usage = (flags & 1) ? DIB_PAL_COLORS : DIB_RGB_COLORS;

    const uint32_t first_scan = r.u32le(), scans = r.u32le();
    const Rect8 to_device = read_rect(r);
    const uint32_t dev_first = r.u32le(), dev_scans = r.u32le();
    const Rect8 stretch = read_rect(r);
    const int32_t stretch_rop = r.u8() % 11;  // 0 and 10 are unknown operations
    const Rect8 blt = read_rect(r);
    const int32_t blt_rop = r.u8() % 11;
    const int32_t org_x = int16_t(r.u16le()), org_y = int16_t(r.u16le());

    std::vector<uint8_t> info(kDibHeaderBytes);
    dib_write_header(h, info.data());
    // The header helpers on the raw input: a read of what was written gives it back.
    DibHeader raw, back;
    if (dib_read_header(data, size, &raw) != (size >= kDibHeaderBytes)) __builtin_trap();
    if (!dib_read_header(info.data(), info.size(), &back) || back.width != h.width ||
        back.height != h.height || back.bit_count != h.bit_count || back.size != h.size ||
        back.colors_used != h.colors_used || back.compression != h.compression)
        __builtin_trap();
    if (dib_stride(raw.width, raw.bit_count) < 0 || dib_stride(h.width, h.bit_count) < 0) __builtin_trap();
    const std::span<const uint8_t> table = r.sub(size_t(table_entries) * (usage == DIB_PAL_COLORS ? 2 : 4)).rest();
    info.insert(info.end(), table.begin(), table.end());
    if ((flags & 4) && !info.empty()) info.pop_back();  // one byte short of what it claims
    const std::span<const uint8_t> rest = r.rest();
    const std::vector<uint8_t> bits(rest.begin(), rest.end());
    const uint8_t* ip = info.data();
    const uint8_t* bp = bits.empty() ? nullptr : bits.data();

    gdi_reset();
    const Hdc dc = create_compatible_dc(0);
    const Hbitmap bmp = create_compatible_bitmap(dc, 64, 48);
    select_object(dc, bmp);
    const Hdc dc2 = create_compatible_dc(dc);
    const Hbitmap bmp2 = create_compatible_bitmap(dc, 40, 30);
    select_object(dc2, bmp2);
    if (usage == DIB_PAL_COLORS) {
        PaletteEntry entries[20];
        for (int i = 0; i < 20; ++i) entries[i] = {uint8_t(i * 13), uint8_t(255 - i), uint8_t(i), 0};
        select_palette(dc, create_palette(entries, 20), false);
    }
    if (flags & 16) set_viewport_org(dc, org_x, org_y);
    if (flags & 32) intersect_clip_rect(dc, 3, 2, 50, 40);

    // A refused call must leave the picture as it was.
    const Surface& picture = *gdi_bitmap_surface(bmp);
    std::vector<uint32_t> before = picture.pixels;
    auto unchanged_if_refused = [&](int32_t answer) {
        if (answer == 0 && picture.pixels != before) __builtin_trap();
        before = picture.pixels;
    };
    const int64_t rows = h.height < 0 ? -int64_t(h.height) : int64_t(h.height);
    const int32_t set = set_dib_bits(dc, bmp, first_scan, scans, bp, bits.size(), ip, info.size(), usage);
    if (set < 0 || set > rows) __builtin_trap();
    if ((set != 0) != (dib_check(bp, bits.size(), ip, info.size(), usage, first_scan, scans) == DibRefusal::None))
        __builtin_trap();
    unchanged_if_refused(set);
    const int32_t drawn = set_dib_bits_to_device(dc, to_device.x, to_device.y, to_device.w, to_device.h,
                                                 to_device.xs, to_device.ys, dev_first, dev_scans, bp,
                                                 bits.size(), ip, info.size(), usage);
    if (drawn < 0 || drawn > rows) __builtin_trap();
    if (drawn != 0 && dib_check(bp, bits.size(), ip, info.size(), usage, dev_first, dev_scans) != DibRefusal::None)
        __builtin_trap();
    unchanged_if_refused(drawn);
    const int32_t stretched = stretch_dib_bits(dc, stretch.x, stretch.y, stretch.w, stretch.h, stretch.xs,
                                               stretch.ys, stretch.ws, stretch.hs, bp, bits.size(), ip,
                                               info.size(), usage, stretch_rop);
    if (stretched != 0 && stretched != rows) __builtin_trap();
    if (stretched != 0 && dib_check(bp, bits.size(), ip, info.size(), usage, 0, UINT32_MAX) != DibRefusal::None)
        __builtin_trap();
    unchanged_if_refused(stretched);
    // Between two contexts, and within one (overlapping rectangles read the picture as it was).
    stretch_blt(dc2, blt.x, blt.y, blt.w, blt.h, dc, blt.xs, blt.ys, blt.ws, blt.hs, blt_rop);
    stretch_blt(dc, blt.y, blt.x, blt.h, blt.w, dc, blt.ys, blt.xs, blt.hs, blt.ws, blt_rop);
    stretch_blt(dc, blt.x, blt.y, blt.w, blt.h, dc2, blt.xs, blt.ys, blt.ws, blt.hs, blt_rop);
    gdi_reset();
    return 0;
}
