// Basic types of the window-system layer: handles, geometry, colours and the pixel surface that
// every window and memory bitmap draws into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Handles are small integers looked up in tables; 0 is "none", and a stale handle looks up as none.
using Hwnd = uint32_t;
using Hdc = uint32_t;
using Hbitmap = uint32_t;
using Hpalette = uint32_t;
using Hpen = uint32_t;
using Hbrush = uint32_t;
using Hfont = uint32_t;
using Hmenu = uint32_t;
using Hcursor = uint32_t;
using Hicon = uint32_t;
using Hdrop = uint32_t;

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// right and bottom are exclusive, as every drawing call of the layer takes them.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// A colour reference: red in the lowest byte, then green, then blue.
using Colorref = uint32_t;
constexpr Colorref rgb(uint8_t r, uint8_t g, uint8_t b) {
    return Colorref(r) | (Colorref(g) << 8) | (Colorref(b) << 16);
}
constexpr uint8_t red_of(Colorref c) { return uint8_t(c & 0xFF); }
constexpr uint8_t green_of(Colorref c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t blue_of(Colorref c) { return uint8_t((c >> 16) & 0xFF); }

// Surface pixels are 0xAARRGGBB words (alpha always 0xFF), the layout a Qt RGB32 image uses.
constexpr uint32_t surface_pixel(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}
constexpr uint32_t surface_pixel(Colorref c) { return surface_pixel(red_of(c), green_of(c), blue_of(c)); }
constexpr Colorref colorref_of_pixel(uint32_t p) {
    return rgb(uint8_t((p >> 16) & 0xFF), uint8_t((p >> 8) & 0xFF), uint8_t(p & 0xFF));
}

struct Surface {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // row after row, top row first

    void resize(int32_t w, int32_t h, uint32_t fill = surface_pixel(255, 255, 255)) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(size_t(width) * size_t(height), fill);
    }
    bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t& at(int32_t x, int32_t y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

}  // namespace plat
