// Logical palettes: made from entries, selected into contexts, realised. The surfaces hold true
// colour, so a palette only decides which colours palette-index references and DIB_PAL_COLORS
// tables stand for.
#include <algorithm>

#include "platform/gdi_internal.h"

namespace plat {

namespace {
Hpalette realizedPalette = 0;  // the palette the display shows since the last realisation
}

void gdi_palette_reset() { realizedPalette = 0; }

Hpalette create_palette(const PaletteEntry* entries, int32_t count) {
    if (!entries || count < 1 || count > kMaxPaletteEntries) return 0;
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjKind::palette;
    o->entries.assign(entries, entries + count);
    return gdi_add_object(std::move(o));
}

Hpalette select_palette(Hdc h, Hpalette palette, bool) {
    DcState* dc = gdi_dc(h);
    if (!dc) return 0;
    if (palette) {
        const GdiObject* o = gdi_object(palette);
        if (!o || o->kind != ObjKind::palette) return 0;
    }
    const Hpalette old = dc->palette;
    if (old == palette) return old;
    if (palette) gdi_hold(palette);
    dc->palette = palette;
    if (old) gdi_let_go(old);
    return old;
}

int32_t realize_palette(Hdc h) {
    DcState* dc = gdi_dc(h);
    if (!dc || !dc->palette) return 0;
    const GdiObject* o = gdi_held_object(dc->palette);
    if (!o || dc->palette == realizedPalette) return 0;
    realizedPalette = dc->palette;
    return int32_t(o->entries.size());
}

}  // namespace plat
