// Shared working parts of the font files: the face lookup, the font records of the handle table
// and the glyph loading that both the text renderer and the outline query use.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/font.h"

namespace plat::font_detail {

// ---- Face lookup (font_match.cpp) ----
struct FaceMatch {
    std::string file;  // empty: nothing found
    int index = 0;
    std::string family;
    bool bold = false;    // the face itself is bold
    bool italic = false;  // the face itself is italic or oblique
};
// Best scalable face for the name, preferring TrueType; an unknown name gives the default sans.
FaceMatch match_face(const std::string& name, int32_t weight, bool italic);
std::vector<std::string> list_outline_faces();

// ---- Font records (font_cache.cpp) ----
struct GlyphImage {
    int32_t advance = 0;  // whole pixels along the baseline
    bool rendered = false;
    int32_t left = 0;     // bitmap's top-left from the pen position, y down
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> coverage;  // width x height, 0..255
};

struct FontRecord {
    LogFont lf;
    FT_Face face = nullptr;  // shared; owned by the face cache
    FT_Size size = nullptr;  // this font's own size object on the face
    double em = 0;           // character height in pixels
    bool synth_bold = false;
    bool synth_italic = false;
    std::string family;
    TextMetrics metrics;
    // Lines below and through the text, pixels from the baseline, y down.
    int32_t underline_pos = 0;
    int32_t underline_size = 1;
    int32_t strike_pos = 0;
    int32_t strike_size = 1;
    std::unordered_map<uint32_t, GlyphImage> glyphs;  // by glyph index, unrotated text only
    size_t glyph_bytes = 0;
};

// Never null: a stale or 0 handle gives the system font (whose face may be null only when the
// machine has no font at all; such a font draws nothing and measures advances as 0).
FontRecord& font_record(Hfont font);
// Makes the font's size current on its face; false when it has no face.
bool font_activate(FontRecord& f);
uint32_t font_glyph_index(FontRecord& f, uint32_t ch);
// Loads a glyph outline into the face's slot at the font's size, with synthetic bold and italic
// applied. hinted: for text drawing on the pixel grid; else the exact outline. The font must be
// active. nullptr when the glyph has no outline.
FT_GlyphSlot font_load_glyph(FontRecord& f, uint32_t glyph_index, bool hinted);
// Renders the slot's outline into out's coverage and placement (pixels from the pen, y down).
bool font_render_slot(FT_GlyphSlot slot, bool antialias, GlyphImage& out);
// The advance (and with want_image the coverage) of an unrotated glyph, cached per font.
const GlyphImage& font_glyph_image(FontRecord& f, uint32_t glyph_index, bool want_image);

// ---- Text (font_text.cpp) ----
// One character of text from position i: a well-formed UTF-8 sequence gives its code point; any
// other byte stands for itself (Latin-1). Advances i past what it read.
uint32_t next_char(std::string_view text, size_t& i);

}  // namespace plat::font_detail
