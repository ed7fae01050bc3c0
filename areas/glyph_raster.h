// Glyph outlines in TrueType's native form (platform/font.h: contours of straight and quadratic
// records, 16.16 fixed point, y up, relative to the pen position) turned into polygons: straight
// records as they are, quadratic segments flattened by integer forward differencing. The polygons
// are filled on screen by the platform's polygon fill (the Font tool's preview) or into a 1-bit
// bitmap of the glyph's box by an even-odd scan-line fill (its mask).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

// The whole part of a 16.16 value rounded to the nearest integer, a half rounding up.
int32_t fixed_round(int32_t v);
// (a + b) / 2 of two 16.16 values, truncated toward zero.
int32_t fixed_midpoint(int32_t a, int32_t b);

// The polygons of one glyph: its points, whole pixels, contour after contour, and each contour's
// point count. Each contour is closed by the start point and a copy of its first point.
struct GlyphPolygons {
    std::vector<plat::Point> points;
    std::vector<int32_t> counts;
};

// One quadratic segment, a to c controlled by b: 16.16 values at depth -1 (straight from the
// outline), 64ths of a pixel in the recursive calls at depth >= 0.
struct QSpline {
    plat::Point a, b, c;
};
// Appends the segment's points at parameters 1/n .. 1 (the end included, the start not), whole
// pixels: n is 2 to 256, more for a more curved segment. At depth -1 counter grows by n; 1, with
// nothing appended, when it would pass 257; else 0.
int16_t glyph_flatten_qspline(std::vector<plat::Point>& out, const QSpline& spline, int32_t depth,
                              int32_t& counter);

// The polygons of a native outline, y as the outline has it (up). False when the bytes are not a
// well-formed outline (a contour length that does not fit, a record past its contour, an unknown
// record kind or contour type); out is then left empty.
bool glyph_polygons(const uint8_t* outline, size_t size, GlyphPolygons& out);

// Fills the outline's contours into the context with its brush (even-odd) and outlines them with
// its pen, y turned downwards, at the context's origin, which the caller puts at the pen position.
// 1 for a malformed outline, else 0.
int16_t glyph_outline_polygons(plat::Hdc dc, const uint8_t* outline, size_t size);

// Fills the outline into a 1-bit bitmap of its w x h box (h 0 taken as 1) whose top-left corner
// is (originX, originY) of the outline (y up): rows of rowBytes bytes from the top, pixel x in bit
// 128 >> (x % 8) of byte x / 8. The bitmap is written over the buffer, which must hold the larger
// of size and h x rowBytes bytes. 0; 1 for a malformed outline or when the row table cannot be had.
int16_t glyph_outline_to_bitmap(uint8_t* buffer, size_t size, int32_t w, int32_t h, int32_t rowBytes,
                                int32_t originX, int32_t originY);

// The even-odd fill of contours (bitmap coordinates, y down) into a cleared w x h bitmap: the
// crossings of every edge, the spans between them, then every edge drawn again so that strokes
// thinner than a pixel stay visible. 1 when the row table ("polo") cannot be allocated.
int16_t glyph_fill_contours(uint8_t* bitmap, const plat::Point* points, const int32_t* counts,
                            int32_t contours, int32_t w, int32_t h, int32_t rowBytes);
// The two edge passes of that fill; rows is the table of each row's byte offset.
void glyph_mark_crossings(plat::Point from, plat::Point to, uint8_t* bitmap, int32_t w, int32_t h,
                          const uint32_t* rows);
void glyph_draw_edge(plat::Point from, plat::Point to, uint8_t* bitmap, int32_t w, int32_t h,
                     const uint32_t* rows);
