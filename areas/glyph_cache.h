// The Font tool's glyph outlines, kept by character, transform and font: every key typed redraws
// the whole text, and a long text would otherwise ask the font for every glyph again each time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/font.h"

struct CachedGlyph {
    bool ok = false;  // false: the font cannot give this glyph's outline (kept too, so it is asked once)
    plat::GlyphMetrics metrics;
    std::vector<uint8_t> outline;  // the native outline bytes (platform/font.h)
};

// The glyph of character ch of the font lf describes, under the matrix; font is a font made from
// lf, asked only when the glyph is not kept yet. Never null. The cache holds a bounded number of
// glyphs and bytes; past either it starts afresh, so answers outlive it only by their own pointer.
std::shared_ptr<const CachedGlyph> glyph_cache_outline(plat::Hfont font, const plat::LogFont& lf, uint32_t ch,
                                                       const plat::GlyphMatrix& matrix);

// How many glyphs are kept, and how many times the font was asked (for tests).
size_t glyph_cache_count();
size_t glyph_cache_misses();
void glyph_cache_clear();
