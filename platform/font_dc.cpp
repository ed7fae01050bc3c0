// Text calls on device contexts: the context's text state and font, then the surface renderer.
#include <utility>

#include "platform/font.h"
#include "platform/gdi_internal.h"

namespace plat {

// Each call looks up the context with gdi_dc and answers its failure value when there is none. The
// setters swap one field of that state, and text_out reads the fields at the moment of drawing.
// The font is kept as a handle and resolved on use, so a font deleted while selected falls back to
// the system font.
static_assert(TRANSPARENT == kBkTransparent && OPAQUE == kBkOpaque);

Colorref set_text_color(Hdc h, Colorref color) {
    DcState* dc = gdi_dc(h);
    return dc ? std::exchange(dc->text_color, color) : CLR_INVALID;
}

Colorref set_bk_color(Hdc h, Colorref color) {
    DcState* dc = gdi_dc(h);
    return dc ? std::exchange(dc->bk_color, color) : CLR_INVALID;
}

int32_t set_bk_mode(Hdc h, int32_t mode) {
    DcState* dc = gdi_dc(h);
    // An unknown mode leaves the context unchanged; 0 is neither mode, so it cannot be mistaken
    // for a previous value.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->bk_mode, mode);
}

bool text_out(Hdc h, int32_t x, int32_t y, std::string_view text) {
    DcState* dc = gdi_dc(h);
    if (!dc) return false;
    DrawTarget target(*dc);
    // The context is valid but has nothing to draw on, which still counts as success.
    if (!target.ok()) return true;
    // Palette-relative colours resolve through the context, as every other drawing call does.
    Colorref fg = colorref_of_pixel(gdi_pixel_of(*dc, dc->text_color));
    Colorref bg = colorref_of_pixel(gdi_pixel_of(*dc, dc->bk_color));
    Rect r = font_draw_text(target.surface(), x, y, text, dc->font, fg, bg, dc->bk_mode == OPAQUE,
                            target.clip(), dc->viewport_org);
    // Passes on only the box the renderer reports as changed.
    target.touch(r.left, r.top, r.right, r.bottom);
    return true;
}

bool get_text_extent(Hdc h, std::string_view text, TextSize* size) {
    DcState* dc = gdi_dc(h);
    if (!dc || !size) return false;
    *size = font_text_extent(dc->font, text);
    return true;
}

bool get_text_metrics(Hdc h, TextMetrics* metrics) {
    DcState* dc = gdi_dc(h);
    if (!dc || !metrics) return false;
    *metrics = font_text_metrics(dc->font);
    return true;
}

int64_t get_glyph_outline(Hdc h, uint32_t ch, const GlyphMatrix& matrix, GlyphMetrics& metrics,
                          uint8_t* buffer, size_t size) {
    DcState* dc = gdi_dc(h);
    if (!dc) return -1;
    return glyph_outline_native(dc->font, ch, matrix, metrics, buffer, size);
}

}  // namespace plat
