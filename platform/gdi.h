// Drawing: device contexts, pens, brushes, shapes, bitmaps, device-independent bitmaps and
// logical palettes, rasterised in software into plat::Surface buffers.
//
// Coordinates are logical: the viewport origin of the device context is added to every point.
// Rectangles include left and top and exclude right and bottom. Every call checks its handles;
// a stale or null handle draws nothing and answers 0 or false.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace plat {

using Hgdiobj = uint32_t;  // any pen, brush, bitmap or palette handle

// A colour reference with 0x01 in the top byte names an entry of the palette selected into the
// device context; without one (or past its end) it draws black.
constexpr Colorref palette_index(uint16_t index) { return 0x01000000u | index; }
constexpr Colorref CLR_INVALID = 0xFFFFFFFFu;

// ---- wiring for the window model and the presenters ------------------------------------------
// The window model answers a window's client surface, or null for a window that is gone; it is
// asked on every drawing call, so a context outliving its window draws nothing.
void gdi_set_window_surface_lookup(Surface* (*lookup)(Hwnd));
// Called after a drawing call changed a window's surface, with the touched rectangle in client
// coordinates, so the presenter can show it.
void gdi_set_surface_changed_hook(void (*hook)(Hwnd, const Rect&));
// A context on a window's client surface; clip (client coordinates) is a paint's invalid
// rectangle, null for none.
Hdc gdi_create_window_dc(Hwnd window, const Rect* clip);
void gdi_release_dc(Hdc dc);

// ---- device contexts -------------------------------------------------------------------------
// A memory context draws into the bitmap selected into it; it starts with a 1 x 1 stock bitmap.
Hdc create_compatible_dc(Hdc reference);  // reference may be 0
bool delete_dc(Hdc dc);

// Raster modes for pens and shape interiors (fill_rect and frame_rect always copy).
enum Rop2 : int32_t {
    R2_COPYPEN = 1,  // the colour
    R2_XORPEN = 2,   // colour xor destination, red, green and blue only
    R2_NOT = 3,      // destination inverted, whatever the colour
};
int32_t set_rop2(Hdc dc, int32_t mode);  // answers the previous mode, 0 on failure
int32_t get_rop2(Hdc dc);

enum PolyFillMode : int32_t { ALTERNATE = 1, WINDING = 2 };
int32_t set_poly_fill_mode(Hdc dc, int32_t mode);  // answers the previous mode, 0 on failure

bool set_viewport_org(Hdc dc, int32_t x, int32_t y, Point* old = nullptr);
bool get_viewport_org(Hdc dc, Point* origin);

// The clip rectangle narrows every drawing call. intersect_clip_rect takes logical coordinates;
// select_clip_rect replaces it with a rectangle in device coordinates, or removes it (null).
// A window's paint rectangle stays in force under both.
bool intersect_clip_rect(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
bool select_clip_rect(Hdc dc, const Rect* rect);

// ---- pens, brushes and stock objects ---------------------------------------------------------
enum PenStyle : int32_t { PS_SOLID = 0, PS_NULL = 5 };
Hpen create_pen(int32_t style, int32_t width, Colorref color);  // width 0 draws 1 pixel
Hbrush create_solid_brush(Colorref color);

enum StockObject : int32_t {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,  // 192
    GRAY_BRUSH = 2,    // 128
    DKGRAY_BRUSH = 3,  // 64
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,    // hollow: shapes get no interior
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
};
Hgdiobj get_stock_object(int32_t which);

// Selects a pen, brush or bitmap (memory contexts only; a bitmap lives in one context at a time)
// and answers the object it replaced, 0 on failure. Fonts are passed on to the font module.
Hgdiobj select_object(Hdc dc, Hgdiobj object);
// Deleting an object that a context still holds takes effect when the context lets it go; stock
// objects are never deleted.
bool delete_object(Hgdiobj object);

// ---- lines and shapes ------------------------------------------------------------------------
// Device coordinates beyond +-2^24 make a shape call draw nothing and answer false.
bool move_to(Hdc dc, int32_t x, int32_t y, Point* old = nullptr);
bool line_to(Hdc dc, int32_t x, int32_t y);  // the end pixel is not drawn
bool polyline(Hdc dc, const Point* points, int32_t count);
bool rectangle(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
bool ellipse(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The outline of the ellipse in the box, counter-clockwise on the screen from the ray through
// the start point to the ray through the end point; equal rays give the whole ellipse.
bool arc(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x_start,
         int32_t y_start, int32_t x_end, int32_t y_end);
bool polygon(Hdc dc, const Point* points, int32_t count);
// Several closed polygons filled as one area (the fill mode decides overlaps), then outlined.
bool poly_polygon(Hdc dc, const Point* points, const int32_t* counts, int32_t polygons);
bool fill_rect(Hdc dc, const Rect& rect, Hbrush brush);
bool frame_rect(Hdc dc, const Rect& rect, Hbrush brush);  // a 1-pixel frame inside the rect
Colorref set_pixel(Hdc dc, int32_t x, int32_t y, Colorref color);  // CLR_INVALID when clipped
Colorref get_pixel(Hdc dc, int32_t x, int32_t y);                   // CLR_INVALID when clipped

// ---- bitmaps and blits -----------------------------------------------------------------------
// Raster operations of the blits: S source, D destination, P the selected brush.
enum Rop : int32_t {
    SRCCOPY = 1,     // S
    SRCINVERT = 2,   // S xor D
    SRCAND = 3,      // S and D
    SRCPAINT = 4,    // S or D
    NOTSRCCOPY = 5,  // not S
    DSTINVERT = 6,   // not D
    PATCOPY = 7,     // P
    BLACKNESS = 8,
    WHITENESS = 9,
};
constexpr int32_t kMaxBitmapPixels = 1 << 25;  // larger bitmaps are refused
// A new bitmap of w x h black pixels, or 0 when a size is not positive or too large.
Hbitmap create_compatible_bitmap(Hdc reference, int32_t width, int32_t height);
bool get_bitmap_size(Hbitmap bitmap, int32_t* width, int32_t* height);
// Source pixels outside the source bitmap or window leave the destination as it was.
bool bit_blt(Hdc dst, int32_t x, int32_t y, int32_t width, int32_t height, Hdc src, int32_t x_src,
             int32_t y_src, int32_t rop);
// Nearest pixel: destination pixel i of a span of n takes source pixel (2i + 1) * m / 2n of the
// source span of m. A negative width or height runs that span from its edge backwards, so
// opposite signs mirror the picture.
bool stretch_blt(Hdc dst, int32_t x, int32_t y, int32_t width, int32_t height, Hdc src,
                 int32_t x_src, int32_t y_src, int32_t width_src, int32_t height_src, int32_t rop);
bool pat_blt(Hdc dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t rop);

// ---- device-independent bitmaps --------------------------------------------------------------
// A DIB is described by the 40-byte little-endian header below followed by its colour table:
// 4 bytes per entry (blue, green, red, 0) with DIB_RGB_COLORS, or 2-byte indices into the
// context's selected palette with DIB_PAL_COLORS. The bits come apart: rows of the picture
// padded to 4 bytes, bottom row first when the height is positive, top row first when negative.
// 1- and 4-bit rows hold the leftmost pixel in the highest bits. Entries past the table's end
// draw black. Every size is checked against the given byte counts before anything is read.
struct DibHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bit_count = 0;      // 1, 4, 8 or 24
    uint32_t compression = 0;    // only 0, uncompressed
    uint32_t size_image = 0;
    int32_t x_pels_per_meter = 0;
    int32_t y_pels_per_meter = 0;
    uint32_t colors_used = 0;    // 0: 2^bit_count for 1, 4 and 8 bits
    uint32_t colors_important = 0;
};
constexpr size_t kDibHeaderBytes = 40;
enum DibColors : int32_t { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };
// False, header untouched, when info is null or shorter than 40 bytes; no field is checked.
bool dib_read_header(const uint8_t* info, size_t info_size, DibHeader* header);
void dib_write_header(const DibHeader& header, uint8_t* out);  // writes 40 bytes
int64_t dib_stride(int32_t width, int32_t bit_count);          // bytes per row

// Why the DIB calls refuse a DIB: the first check it fails, in this order. None: taken.
enum class DibRefusal : int32_t {
    None = 0,
    HeaderTooShort,        // info null or shorter than the 40-byte header
    BadUsage,              // neither DIB_RGB_COLORS nor DIB_PAL_COLORS
    BadHeaderSize,         // the header's size under 40
    HeaderPastInfo,        // the header's size past the info bytes
    BadWidth,              // width not positive
    BadHeight,             // height 0 or -2^31
    BadPlanes,             // planes not 1
    BadBitCount,           // not 1, 4, 8 or 24 bits
    BadCompression,        // compressed
    TooManyColors,         // colours used past 2^bit_count (1, 4 and 8 bits)
    ColorTableTooShort,    // the colour table runs past the info bytes
    NoBits,                // bits null
    FirstScanPastPicture,  // first_scan not below the picture's height
    NoScans,               // no scan lines asked for
    BitsTooShort,          // the bits hold fewer scan lines than asked (cut to the picture)
};
// Answers why set_dib_bits and set_dib_bits_to_device would refuse these bytes and band of scan
// lines; for stretch_dib_bits, ask with first_scan 0 and scans UINT32_MAX (the whole picture).
// They refuse every DIB this refuses, and may also refuse their other arguments (handles,
// rectangles, raster operation).
DibRefusal dib_check(const uint8_t* bits, size_t bits_size, const uint8_t* info, size_t info_size,
                     int32_t usage, uint32_t first_scan, uint32_t scans);

// The bits hold `scans` scan lines from scan line `first_scan` on (scan line 0 is the first row
// stored). Answer: the number of scan lines set or drawn, 0 when refused. The context is only
// needed for DIB_PAL_COLORS.
int32_t set_dib_bits(Hdc dc, Hbitmap bitmap, uint32_t first_scan, uint32_t scans,
                     const uint8_t* bits, size_t bits_size, const uint8_t* info, size_t info_size,
                     int32_t usage);
// Source rectangles are in picture coordinates, (0, 0) the top-left pixel whatever the row
// order; pixels of scan lines outside the given band are not drawn.
int32_t set_dib_bits_to_device(Hdc dc, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t x_src, int32_t y_src, uint32_t first_scan, uint32_t scans,
                               const uint8_t* bits, size_t bits_size, const uint8_t* info,
                               size_t info_size, int32_t usage);
int32_t stretch_dib_bits(Hdc dc, int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t x_src, int32_t y_src, int32_t width_src, int32_t height_src,
                         const uint8_t* bits, size_t bits_size, const uint8_t* info,
                         size_t info_size, int32_t usage, int32_t rop);

// ---- logical palettes ------------------------------------------------------------------------
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
};
constexpr int32_t kMaxPaletteEntries = 4096;
Hpalette create_palette(const PaletteEntry* entries, int32_t count);  // 1..kMaxPaletteEntries
// Answers the palette it replaced (0: none); selecting 0 removes the palette.
Hpalette select_palette(Hdc dc, Hpalette palette, bool background);
// Realising makes the palette the one the display shows: the answer is its number of entries
// when it was not the realised palette already, else 0.
int32_t realize_palette(Hdc dc);

}  // namespace plat
