// Fonts of the window-system layer: logical fonts made from a face name through fontconfig and
// rendered with FreeType, text drawing into a surface, text measures, and glyph outlines in the
// native quadratic form.
//
// Heights, as logical fonts always had them: a negative height is the character height (the em
// size) in pixels, a positive height the cell height (ascent + descent), 0 the system font's size.
// Either is clamped to kMaxFontHeight. Every font call takes a stale or 0 handle as the system font.
//
// Text is UTF-8; a byte that is not part of a well-formed UTF-8 sequence stands for itself as a
// Latin-1 character, so the 8-bit texts of settings and area files still show. A character the
// face has no glyph for shows the face's missing glyph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi.h"
#include "platform/types.h"

namespace plat {

constexpr int32_t kMaxFontHeight = 2000;
constexpr int32_t kFontNormal = 400;
constexpr int32_t kFontBold = 700;

struct LogFont {
    int32_t height = 0;      // see above
    int32_t escapement = 0;  // angle of the baseline, tenths of a degree counter-clockwise
    int32_t weight = kFontNormal;  // 1..1000; 600 and above is bold
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    bool antialias = true;  // grey-scale coverage blended onto the surface; off: 1-bit glyphs
    std::string face;       // family name; an unknown one falls back to the default sans face
};

// Never fails for want of a face: an unknown name gives the default sans face. 0 only when the
// font table is full (kMaxFonts live fonts).
constexpr size_t kMaxFonts = 10000;
Hfont create_font(const LogFont& lf);
// false for 0, a stale handle or the system font, which is never deleted.
bool delete_font(Hfont font);
// The interface font: DejaVu Sans with a 12-pixel character height (cell height 14).
Hfont system_font();
// The family name of the face the font ended up with.
std::string font_face_name(Hfont font);
// Scalable TrueType family names, sorted without regard to case, for the font chooser.
std::vector<std::string> enum_font_faces();
// Deletes every created font (the system font stays): each test starts clean.
void fonts_reset();

struct TextMetrics {
    int32_t height = 0;  // ascent + descent
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internal_leading = 0;  // height - character height
    int32_t external_leading = 0;  // extra line gap the face asks for
    int32_t ave_char_width = 0;
    int32_t max_char_width = 0;
};

struct TextSize {
    int32_t width = 0;   // the sum of the advances, unrotated
    int32_t height = 0;  // the cell height, also for an empty text
};

TextMetrics font_text_metrics(Hfont font);
TextSize font_text_extent(Hfont font, std::string_view text);

// Draws text with its cell's top-left corner at (x, y) + origin, along the font's escapement.
// Opaque fills the text's extent box with bk_color first; transparent leaves what is there.
// Nothing outside clip (device pixels, intersected with the surface) is touched. Answers the box
// of the pixels it changed (empty when none).
Rect font_draw_text(Surface& surface, int32_t x, int32_t y, std::string_view text, Hfont font,
                    Colorref text_color, Colorref bk_color, bool opaque, const Rect& clip,
                    Point origin = {});

// ---- Glyph outlines ----
// All coordinates are 16.16 fixed point (whole pixels in the upper 16 bits), relative to the pen
// position on the baseline, x to the right and y UP, at the font's own size after the 2 x 2 matrix:
// a point (x, y) of the face's outline becomes (m11 x + m21 y, m12 x + m22 y). The font's
// escapement plays no part here; synthetic bold and italic do.

struct GlyphMatrix {
    int32_t m11 = 0x10000, m12 = 0, m21 = 0, m22 = 0x10000;  // 16.16; the default is the identity
};

struct GlyphMetrics {
    uint32_t black_box_x = 1;  // bounding box of the transformed outline, whole pixels, at least 1
    uint32_t black_box_y = 1;
    Point origin;              // the box's top-left corner from the pen position, x right, y up
    int16_t cell_inc_x = 0;    // the advance vector mapped by the matrix, whole pixels, y up
    int16_t cell_inc_y = 0;
};

struct FixedPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const FixedPoint&) const = default;
};

constexpr uint16_t kOutlineLine = 1;    // a polyline: straight lines through each point
constexpr uint16_t kOutlineQSpline = 2; // quadratic B-spline: off-curve control points, the last
                                        // point on the curve; between two consecutive control
                                        // points the on-curve point is their midpoint
constexpr uint32_t kOutlinePolygon = 24;

struct OutlineCurve {
    uint16_t kind = kOutlineLine;
    std::vector<FixedPoint> points;
};

// A closed contour: from start through every curve's points and back to start.
struct OutlineContour {
    FixedPoint start;
    std::vector<OutlineCurve> curves;
};

// false when the outline cannot be had: the face has cubic outlines (only TrueType faces are
// offered), or the transformed glyph leaves the 16-bit pixel range. A blank glyph (a space) has
// no contours, a 1 x 1 box at the pen position and its advance.
bool glyph_outline(Hfont font, uint32_t ch, const GlyphMatrix& matrix, GlyphMetrics& metrics,
                   std::vector<OutlineContour>& contours);

// The same outline as bytes, all little-endian: per contour a 16-byte header (byte length of the
// contour, header included, uint32; kOutlinePolygon, uint32; start x, y, int32 16.16), then its
// curves, each kind (uint16), point count n (uint16) and n points (x, y int32 16.16).
// buffer null or size 0: answers the bytes needed. Otherwise writes when size is enough and
// answers the bytes written. -1 when the outline cannot be had or the buffer is too small.
int64_t glyph_outline_native(Hfont font, uint32_t ch, const GlyphMatrix& matrix,
                             GlyphMetrics& metrics, uint8_t* buffer, size_t size);

// ---- Text through device contexts ----
// The context's font (chosen with select_object; 0 or a deleted one is the system font), its text
// colour (default black), background colour (white) and background mode (opaque) apply, and so
// do its viewport origin and clip. (x, y) is the top-left corner of the text's cell.
enum BkMode : int32_t { TRANSPARENT = 1, OPAQUE = 2 };
// Each answers the previous value; CLR_INVALID, or 0 for the mode, for a stale context or mode.
Colorref set_text_color(Hdc dc, Colorref color);
Colorref set_bk_color(Hdc dc, Colorref color);
int32_t set_bk_mode(Hdc dc, int32_t mode);
bool text_out(Hdc dc, int32_t x, int32_t y, std::string_view text);  // false for a stale context
bool get_text_extent(Hdc dc, std::string_view text, TextSize* size);
bool get_text_metrics(Hdc dc, TextMetrics* metrics);
// glyph_outline_native for the context's font.
int64_t get_glyph_outline(Hdc dc, uint32_t ch, const GlyphMatrix& matrix,
                          GlyphMetrics& metrics, uint8_t* buffer, size_t size);

}  // namespace plat
