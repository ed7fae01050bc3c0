// Text measuring and drawing into a surface: glyph coverage blended in the text colour over an
// optional opaque cell box, along the font's escapement, clipped to a rectangle.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/font_internal.h"

namespace plat {
namespace font_detail {

// Decodes the UTF-8 character at i and moves i past it. The caller must have i below text.size().
// A malformed sequence yields its first byte as the character and moves i by one, so loops over
// text still advance and the following bytes are tried afresh.
uint32_t next_char(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    size_t len = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    // Covers plain ASCII, a stray continuation byte (length 0) and a sequence cut off by the end
    // of the text, before any byte past the end could be read.
    if (len <= 1 || i + len > text.size()) {
        ++i;
        return b0;
    }
    // The shift leaves the payload bits of the lead byte: 5, 4 or 3 for lengths 2, 3 and 4. E2 82
    // AC gives 2, then 0x82, then 0x20AC.
    uint32_t cp = b0 & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest code point that needs each length, so overlong forms fall back to single bytes: C0
    // 80 comes out as 0xC0 and then 0x80, not as 0.
    static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return b0;
    }
    i += len;
    return cp;
}

}  // namespace font_detail

using namespace font_detail;

namespace {

int32_t clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Sums unrotated advances in 64 bits, so long text cannot wrap; font_text_extent clamps the sum,
// while drawing uses it whole.
int64_t text_width(FontRecord& f, std::string_view text) {
    int64_t w = 0;
    for (size_t i = 0; i < text.size();) w += font_glyph_image(f, font_glyph_index(f, next_char(text, i)), false).advance;
    return w;
}

// Mixes each channel as (over * a + under * (255 - a)) / 255, where adding 127 rounds to nearest:
// 10 over 0 at coverage 90 is 900 / 255 = 3.53 and gives 4. The mixed result has a top byte of
// 0xFF.
uint32_t blend(uint32_t under, uint32_t over, uint8_t a) {
    if (a == 255) return over;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
        out |= ((o * a + u * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// The box of pixels a call changed, device coordinates, right and bottom exclusive.
struct Touched {
    Rect box;
    // Grows the box to enclose another rectangle. Empty ones are dropped first, because callers
    // pass clipped ranges that may have turned inside out.
    void add(int64_t left, int64_t top, int64_t right, int64_t bottom) {
        if (right <= left || bottom <= top) return;
        Rect r{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};  // already clipped
        box = box.empty() ? r
                          : Rect{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                                 std::max(box.bottom, r.bottom)};
    }
};

void blit_coverage(Surface& s, const Rect& c, Touched& t, int64_t x0, int64_t y0, const GlyphImage& g,
                   uint32_t pixel) {
    // Clipping is done in 64 bits, so a glyph far off the surface gives an empty range before any
    // coordinate is narrowed.
    int64_t left = std::max<int64_t>(x0, c.left), right = std::min<int64_t>(x0 + g.width, c.right);
    int64_t top = std::max<int64_t>(y0, c.top), bottom = std::min<int64_t>(y0 + g.height, c.bottom);
    t.add(left, top, right, bottom);
    for (int64_t y = top; y < bottom; ++y) {
        // Coverage rows are packed g.width bytes apart with no padding, counted from the unclipped
        // top y0.
        const uint8_t* row = g.coverage.data() + size_t(y - y0) * size_t(g.width);
        for (int64_t x = left; x < right; ++x) {
            uint8_t a = row[x - x0];
            if (a) s.at(int32_t(x), int32_t(y)) = blend(s.at(int32_t(x), int32_t(y)), pixel, a);
        }
    }
}

void fill_box(Surface& s, const Rect& c, Touched& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
              uint32_t pixel) {
    x0 = std::max<int64_t>(x0, c.left), x1 = std::min<int64_t>(x1, c.right);
    y0 = std::max<int64_t>(y0, c.top), y1 = std::min<int64_t>(y1, c.bottom);
    t.add(x0, y0, x1, y1);
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) s.at(int32_t(x), int32_t(y)) = pixel;
}

// The frame of rotated text: along the baseline d, and "down" the cell n, both unit vectors on
// the screen (y down), from the cell's top-left corner p.
struct Frame {
    double px, py, dx, dy, nx, ny;
};

// Fills the pixels whose centres lie in [u0, u1) x [v0, v1) of the frame.
void fill_band(Surface& s, const Rect& c, Touched& t, const Frame& fr, double u0, double u1, double v0, double v1,
               uint32_t pixel) {
    if (u1 <= u0 || v1 <= v0) return;
    double xs[4], ys[4];
    int k = 0;
    for (double u : {u0, u1})
        for (double v : {v0, v1}) {
            // A frame point (u, v) lies at p + u * d + v * n; the four corners bound the pixels
            // worth testing.
            xs[k] = fr.px + u * fr.dx + v * fr.nx;
            ys[k++] = fr.py + u * fr.dy + v * fr.ny;
        }
    double lo_x = *std::min_element(xs, xs + 4), hi_x = *std::max_element(xs, xs + 4);
    double lo_y = *std::min_element(ys, ys + 4), hi_y = *std::max_element(ys, ys + 4);
    // The limits of 1e12 are applied before the cast, since converting a double outside the
    // int64_t range is undefined.
    int64_t x0 = std::max<int64_t>(c.left, int64_t(std::floor(std::max(lo_x, -1e12))));
    int64_t x1 = std::min<int64_t>(c.right, int64_t(std::ceil(std::min(hi_x, 1e12))) + 1);
    int64_t y0 = std::max<int64_t>(c.top, int64_t(std::floor(std::max(lo_y, -1e12))));
    int64_t y1 = std::min<int64_t>(c.bottom, int64_t(std::ceil(std::min(hi_y, 1e12))) + 1);
    // Records the whole clipped bounding box, which for a slanted band also takes in pixels the
    // test below leaves alone.
    t.add(x0, y0, x1, y1);
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) {
            double qx = x + 0.5 - fr.px, qy = y + 0.5 - fr.py;
            // Dot products turn the pixel centre back into frame coordinates, which works because
            // d and n are perpendicular unit vectors. The half-open test keeps bands sharing an
            // edge from both claiming a pixel.
            double u = qx * fr.dx + qy * fr.dy, v = qx * fr.nx + qy * fr.ny;
            if (u >= u0 && u < u1 && v >= v0 && v < v1) s.at(int32_t(x), int32_t(y)) = pixel;
        }
}

void draw_straight(Surface& s, const Rect& c, Touched& t, FontRecord& f, int64_t x, int64_t y, std::string_view text,
                   int64_t width, uint32_t fg, uint32_t bg, bool opaque) {
    const TextMetrics& m = f.metrics;
    if (opaque) fill_box(s, c, t, x, y, x + width, y + m.height, bg);
    // A glyph's ink stays within a few ems of its pen position.
    const int64_t reach = int64_t(f.em) * 3 + 4;
    int64_t pen = x, base = y + m.ascent;
    // Skips all glyphs when the baseline is too far above or below the clip for any ink to reach
    // it.
    if (base + reach >= c.top && base - reach < c.bottom) {
        // Stops once the pen is more than reach past the right edge; this relies on later glyphs
        // not moving back left.
        for (size_t i = 0; i < text.size() && pen - reach < c.right;) {
            uint32_t gi = font_glyph_index(f, next_char(text, i));
            // Glyphs left of the clip are still looked up, because their advances place the ones
            // after them.
            bool visible = pen + reach >= c.left;
            const GlyphImage& g = font_glyph_image(f, gi, visible);
            if (visible) blit_coverage(s, c, t, pen + g.left, base + g.top, g, fg);
            pen += g.advance;
        }
    }
    // The lines use the full width measured beforehand, so they are complete even if the glyph
    // loop stopped early or never ran. They come last and cover the glyphs.
    if (f.lf.underline)
        fill_box(s, c, t, x, base + f.underline_pos, x + width, base + f.underline_pos + f.underline_size, fg);
    if (f.lf.strike_out) fill_box(s, c, t, x, base + f.strike_pos, x + width, base + f.strike_pos + f.strike_size, fg);
}

void draw_rotated(Surface& s, const Rect& c, Touched& t, FontRecord& f, int64_t x, int64_t y, std::string_view text,
                  int64_t width, double angle, uint32_t fg, uint32_t bg, bool opaque) {
    const TextMetrics& m = f.metrics;
    const double cs = std::cos(angle), sn = std::sin(angle);
    // The screen's y runs down, hence the minus: at 90 degrees d is (0, -1), so text climbs, and n
    // is (1, 0), so the cell's down points right.
    const Frame fr{double(x), double(y), cs, -sn, sn, cs};
    if (opaque) fill_band(s, c, t, fr, 0, double(width), 0, m.height, bg);
    const double reach = f.em * 3 + 4;
    double pen_x = fr.px + m.ascent * fr.nx, pen_y = fr.py + m.ascent * fr.ny;
    // Rotation in 16.16 fixed point, where 65536 is 1. FreeType's y runs up, so the signs differ
    // from the frame's.
    const FT_Matrix rot{FT_Fixed(std::lround(cs * 65536)), FT_Fixed(std::lround(-sn * 65536)),
                        FT_Fixed(std::lround(sn * 65536)), FT_Fixed(std::lround(cs * 65536))};
    GlyphImage img;
    for (size_t i = 0; i < text.size();) {
        uint32_t gi = font_glyph_index(f, next_char(text, i));
        int32_t advance = font_glyph_image(f, gi, false).advance;
        // Tests both axes and never ends the loop early, since a rotated pen can enter the clip
        // from any side.
        bool visible = pen_x + reach >= c.left && pen_x - reach < c.right && pen_y + reach >= c.top &&
                       pen_y - reach < c.bottom;
        if (visible && font_activate(f)) {
            if (FT_GlyphSlot slot = font_load_glyph(f, gi, true); slot && slot->outline.n_points > 0) {
                // Rotation must precede the translation, or the subpixel offset would be rotated
                // too.
                FT_Outline_Transform(&slot->outline, &rot);
                double fx = std::floor(pen_x), fy = std::floor(pen_y);
                // The pen's fraction goes into the outline in 1/64 pixel units, and the whole part
                // into the blit. A pen_x of 10.25 shifts by 16 and blits from 10; y is negated for
                // FreeType's upward axis.
                FT_Outline_Translate(&slot->outline, FT_Pos(std::lround((pen_x - fx) * 64)),
                                     FT_Pos(-std::lround((pen_y - fy) * 64)));
                if (font_render_slot(slot, f.lf.antialias, img))
                    blit_coverage(s, c, t, int64_t(fx) + img.left, int64_t(fy) + img.top, img, fg);
            }
        }
        pen_x += advance * fr.dx;
        pen_y += advance * fr.dy;
    }
    if (f.lf.underline)
        fill_band(s, c, t, fr, 0, double(width), m.ascent + f.underline_pos, m.ascent + f.underline_pos + f.underline_size, fg);
    if (f.lf.strike_out)
        fill_band(s, c, t, fr, 0, double(width), m.ascent + f.strike_pos, m.ascent + f.strike_pos + f.strike_size, fg);
}

}  // namespace

// Measures along the baseline whatever the escapement; the height is the font's cell height, even
// for empty text.
TextSize font_text_extent(Hfont font, std::string_view text) {
    FontRecord& f = font_record(font);
    return TextSize{clamp32(text_width(f, text)), f.metrics.height};
}

Rect font_draw_text(Surface& surface, int32_t x, int32_t y, std::string_view text, Hfont font,
                    Colorref text_color, Colorref bk_color, bool opaque, const Rect& clip, Point origin) {
    Touched t;
    // Refuses a surface whose buffer is smaller than its stated size, as the drawing helpers index
    // it without further checks.
    if (surface.width <= 0 || surface.height <= 0 ||
        surface.pixels.size() < size_t(surface.width) * size_t(surface.height))
        return t.box;
    // Every helper clips to this rectangle, which keeps all pixel access inside the surface. The
    // clip is in device coordinates and is not moved by origin.
    Rect c{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, surface.width),
           std::min(clip.bottom, surface.height)};
    if (c.empty()) return t.box;
    FontRecord& f = font_record(font);
    int64_t width = text_width(f, text);
    int64_t ox = int64_t(x) + origin.x, oy = int64_t(y) + origin.y;
    uint32_t fg = surface_pixel(text_color), bg = surface_pixel(bk_color);
    // Brings tenths of a degree into 0 to 3599; the added turn handles negative remainders, so
    // -900 becomes 2700. Whole turns give 0 and take the unrotated path.
    int32_t esc = ((f.lf.escapement % 3600) + 3600) % 3600;
    if (esc == 0)
        draw_straight(surface, c, t, f, ox, oy, text, width, fg, bg, opaque);
    else
        draw_rotated(surface, c, t, f, ox, oy, text, width, esc * M_PI / 1800.0, fg, bg, opaque);
    return t.box;
}

}  // namespace plat
