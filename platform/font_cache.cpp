// The FreeType side of fonts: the library, the open faces, the font handle table with each font's
// size and metrics, and the per-font cache of rendered glyphs.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "platform/font_internal.h"
#include "platform/gdi_internal.h"

namespace plat {
namespace font_detail {
namespace {

// Turns font handles into FreeType faces set to a pixel size, with metrics and rendered glyphs
// ready for drawing. A create call runs build_record, which matches a face, opens or reuses it,
// gives the record its own size object and fills the metrics. Drawing code then goes from
// font_record to font_glyph_image, which answers from the record's cache or activates the size,
// loads the outline and renders it. Records of the same file share one face, and a face has one
// current size and one glyph slot, so a size must be activated before a load and the slot used
// before the next one.
constexpr int32_t kSystemFontHeight = -12;
constexpr size_t kGlyphCacheBytes = size_t(8) << 20;  // per font
constexpr size_t kGlyphCacheCount = 2048;
constexpr size_t kLargestCachedGlyph = size_t(256) << 10;

// A record owns its size object but only borrows its face. Faces are never closed when a font
// goes, since other records may still use them.
struct Tables {
    FT_Library lib = nullptr;
    bool lib_tried = false;
    std::map<std::pair<std::string, int>, FT_Face> faces;  // kept open for the whole run
    std::map<Hfont, std::unique_ptr<FontRecord>> fonts;
    std::unique_ptr<FontRecord> system;
    Hfont system_handle = 0;
};

// Declared ahead because tables() registers its address while its own body calls tables().
bool font_exists(Hfont font);

Tables& tables() {
    static Tables t;
    // Font handles share the drawing objects' counter, and select_object and delete_object pass
    // them on here; no font handle exists before this runs.
    static const bool hooked = (gdi_set_font_hooks(&font_exists, &delete_font), true);
    (void)hooked;
    return t;
}

bool font_exists(Hfont font) {
    Tables& t = tables();
    // system_handle stays 0 until the system font is built, so without the test for 0 a null
    // handle would pass as a font.
    return font != 0 && (font == t.system_handle || t.fonts.count(font) != 0);
}

// Initialisation is tried once; after a failure each later call answers null and no face opens.
FT_Library library() {
    Tables& t = tables();
    if (!t.lib_tried) {
        t.lib_tried = true;
        if (FT_Init_FreeType(&t.lib) != 0) t.lib = nullptr;
    }
    return t.lib;
}

FT_Face open_face(const std::string& file, int index) {
    Tables& t = tables();
    auto key = std::make_pair(file, index);
    if (auto it = t.faces.find(key); it != t.faces.end()) return it->second;
    FT_Face face = nullptr;
    if (file.empty() || !library() || FT_New_Face(library(), file.c_str(), index, &face) != 0 ||
        !FT_IS_SCALABLE(face)) {
        if (face) FT_Done_Face(face);
        face = nullptr;
    }
    if (face) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    t.faces.emplace(key, face);  // a failed file is remembered as null too
    return face;
}

int32_t round_px(double v) { return int32_t(std::lround(v)); }

// Scales the face's design units to pixels by em / upem. The handle's metrics and the line
// positions below and through the text are settled here once, so em and synth_bold must be set
// before.
void fill_metrics(FontRecord& f) {
    TextMetrics& m = f.metrics;
    if (!f.face) {
        // No face at all: keep the layout sane; nothing is drawn.
        m.height = std::max(1, round_px(f.em * 1.2));
        m.ascent = round_px(f.em);
        m.descent = m.height - m.ascent;
        m.internal_leading = m.height - round_px(f.em);
        m.ave_char_width = std::max(1, round_px(f.em / 2));
        m.max_char_width = std::max(1, round_px(f.em));
        return;
    }
    FT_Face face = f.face;
    double upem = face->units_per_EM ? face->units_per_EM : 2048;
    double scale = f.em / upem;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    double asc = face->ascender, desc = -face->descender;
    // The cell comes from the OS/2 Windows values when present; version 0xFFFF is FreeType's mark
    // for a face without that table.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        asc = os2->usWinAscent;
        desc = os2->usWinDescent;
    }
    if (asc + desc <= 0) {
        asc = upem * 0.8;
        desc = upem * 0.2;
    }
    m.height = std::max(1, round_px((asc + desc) * scale));
    m.ascent = std::clamp(round_px(asc * scale), 0, m.height);
    // Taken as the remainder so that ascent + descent equals height after rounding: 10.4 and 2.4
    // give height 13, ascent 10, descent 3, where rounding each alone would add up to 12.
    m.descent = m.height - m.ascent;
    m.internal_leading = std::max(0, m.height - round_px(f.em));
    if (hhea) {
        // Only the part of the line gap not already inside the cell counts: gap 200, cell 2400 and
        // hhea span 2300 leave 100 units.
        double gap = hhea->Line_Gap - ((asc + desc) - (hhea->Ascender - hhea->Descender));
        m.external_leading = std::max(0, round_px(gap * scale));
    }
    int32_t bold_extra = f.synth_bold ? std::max(1, round_px(f.em / 24)) : 0;
    double ave = os2 && os2->version != 0xFFFF ? os2->xAvgCharWidth : 0;
    // 0 tells build_record to measure a glyph instead; that advance already holds the bold
    // widening, so none is added here.
    m.ave_char_width = ave > 0 ? std::max(1, round_px(ave * scale) + bold_extra) : 0;
    m.max_char_width = std::max(1, round_px(face->max_advance_width * scale) + bold_extra);

    double ul_size = face->underline_thickness > 0 ? face->underline_thickness : upem / 14;
    double ul_pos = face->underline_position != 0 ? face->underline_position : -upem / 10;
    f.underline_size = std::max(1, round_px(ul_size * scale));
    // FreeType gives the centre of the underline with y up; this is its top edge with y down. At
    // em 12 and upem 2048 without face values, the centre is 1.2 below the baseline and the size
    // 1, so 0.7 rounds to 1.
    f.underline_pos = round_px(-ul_pos * scale - f.underline_size / 2.0);
    // Keep the line inside the cell, where an opaque background covers it.
    f.underline_pos = std::clamp(f.underline_pos, 0, std::max(0, m.descent - f.underline_size));
    double st_size = os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0 ? os2->yStrikeoutSize : ul_size;
    double st_pos = os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0 ? os2->yStrikeoutPosition
                                                                               : upem * 0.3;
    f.strike_size = std::max(1, round_px(st_size * scale));
    f.strike_pos = -round_px(st_pos * scale);
}

// Normalises the request, finds and opens a face, then works out em, the size object and the
// metrics in that order. It must not call font_record, which runs it while the system font is
// still unset.
std::unique_ptr<FontRecord> build_record(const LogFont& in) {
    auto f = std::make_unique<FontRecord>();
    f->lf = in;
    LogFont& lf = f->lf;
    lf.height = std::clamp(lf.height, -kMaxFontHeight, kMaxFontHeight);
    if (lf.height == 0) lf.height = kSystemFontHeight;
    lf.weight = lf.weight <= 0 ? kFontNormal : std::min(lf.weight, 1000);
    // The remainder keeps its sign: -4500 becomes -900.
    lf.escapement %= 3600;

    FaceMatch match = match_face(lf.face, lf.weight, lf.italic);
    f->face = open_face(match.file, match.index);
    f->family = match.family;
    if (f->face && f->family.empty() && f->face->family_name) f->family = f->face->family_name;
    // Style is synthesised only where the matched face lacks it, so a real bold face is not
    // thickened twice.
    f->synth_bold = lf.weight >= 600 && !match.bold;
    f->synth_italic = lf.italic && !match.italic;

    if (lf.height < 0) {
        f->em = -lf.height;
    } else if (f->face) {
        double upem = f->face->units_per_EM ? f->face->units_per_EM : 2048;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_OS2));
        double cell = os2 && os2->version != 0xFFFF ? double(os2->usWinAscent) + os2->usWinDescent
                                                    : double(f->face->ascender) - f->face->descender;
        // A cell height is turned into the em that yields it: height 20 with upem 2048 and a cell
        // of 2560 units gives em 16.
        f->em = cell > 0 ? lf.height * upem / cell : lf.height;
    } else {
        f->em = lf.height / 1.2;
    }
    f->em = std::max(f->em, 1.0);

    // The new size must be active before FT_Set_Char_Size, which changes the face's current size
    // and would otherwise resize another font. At 72 dpi a point is a pixel, so em 12 is passed as
    // 768 in 26.6 units.
    if (f->face && (FT_New_Size(f->face, &f->size) != 0 || FT_Activate_Size(f->size) != 0 ||
                    FT_Set_Char_Size(f->face, 0, FT_F26Dot6(std::lround(f->em * 64)), 72, 72) != 0)) {
        if (f->size) FT_Done_Size(f->size);
        f->size = nullptr;
        // The record goes on as one without a face; the face itself stays open in the table for
        // others.
        f->face = nullptr;
    }
    fill_metrics(*f);
    if (f->face && f->metrics.ave_char_width == 0) {
        // Faces without the average in their tables: measure an "x".
        f->metrics.ave_char_width = std::max(1, font_glyph_image(*f, font_glyph_index(*f, 'x'), false).advance);
    }
    return f;
}

// Must run before a record is erased, as FontRecord's destructor does not release the FreeType
// size.
void destroy_record(FontRecord& f) {
    if (f.size) FT_Done_Size(f.size);
    f.size = nullptr;
}

}  // namespace

// The reference stays good until that font is deleted or the fonts are reset; the system record is
// kept for the whole run.
FontRecord& font_record(Hfont font) {
    Tables& t = tables();
    if (font != 0) {
        if (auto it = t.fonts.find(font); it != t.fonts.end()) return *it->second;
    }
    if (!t.system) {
        t.system_handle = gdi_new_handle();
        LogFont lf;
        lf.face = "DejaVu Sans";
        lf.height = kSystemFontHeight;
        t.system = build_record(lf);
    }
    return *t.system;
}

bool font_activate(FontRecord& f) {
    return f.face && f.size && FT_Activate_Size(f.size) == 0;
}

uint32_t font_glyph_index(FontRecord& f, uint32_t ch) {
    return f.face ? FT_Get_Char_Index(f.face, ch) : 0;  // 0 is the face's missing glyph
}

// The slot belongs to the shared face, so the next load on any font of that face overwrites it.
// Emboldening also widens the slot's advance, which callers read afterwards.
FT_GlyphSlot font_load_glyph(FontRecord& f, uint32_t glyph_index, bool hinted) {
    if (!f.face) return nullptr;
    FT_Int32 flags = FT_LOAD_NO_BITMAP;
    flags |= hinted ? (f.lf.antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO) : FT_LOAD_NO_HINTING;
    if (FT_Load_Glyph(f.face, glyph_index, flags) != 0) return nullptr;
    FT_GlyphSlot slot = f.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
    if (f.synth_bold) FT_GlyphSlot_Embolden(slot);
    if (f.synth_italic) FT_GlyphSlot_Oblique(slot);
    return slot;
}

// Both bitmap kinds end up as one byte per pixel. On failure the image is left with zero size.
bool font_render_slot(FT_GlyphSlot slot, bool antialias, GlyphImage& out) {
    out.width = out.height = 0;
    out.coverage.clear();
    if (FT_Render_Glyph(slot, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    out.left = slot->bitmap_left;
    out.top = -slot->bitmap_top;
    out.width = int32_t(bm.width);
    out.height = int32_t(bm.rows);
    out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
    for (int32_t y = 0; y < out.height; ++y) {
        const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
        uint8_t* dst = out.coverage.data() + size_t(y) * size_t(out.width);
        for (int32_t x = 0; x < out.width; ++x) {
            // Mono rows hold eight pixels a byte, leftmost in the highest bit: x = 10 reads byte 1
            // with mask 0x20.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                dst[x] = row[x];
        }
    }
    return true;
}

// Use the result before asking for another glyph: a later call may empty the cache or overwrite
// the shared scratch image.
const GlyphImage& font_glyph_image(FontRecord& f, uint32_t glyph_index, bool want_image) {
    static GlyphImage empty;
    static GlyphImage scratch;  // a glyph too large to keep
    if (!f.face) return empty;
    // An entry made for measuring holds only the advance; it serves further measuring, but a
    // request for the image renders and replaces it.
    if (auto it = f.glyphs.find(glyph_index); it != f.glyphs.end() && (it->second.rendered || !want_image))
        return it->second;
    if (!font_activate(f)) return empty;

    GlyphImage g;
    FT_GlyphSlot slot = font_load_glyph(f, glyph_index, true);
    if (slot) {
        // Rounds 26.6 to whole pixels: 480 (7.5 pixels) gives 8.
        g.advance = int32_t((slot->advance.x + 32) >> 6);
        if (want_image) {
            g.rendered = true;
            if (slot->outline.n_points > 0) font_render_slot(slot, f.lf.antialias, g);
        }
    } else {
        // A glyph that would not load is kept as a rendered blank with advance 0, so it is not
        // tried again at every draw.
        g.rendered = want_image;
    }

    if (g.coverage.size() > kLargestCachedGlyph) {
        scratch = std::move(g);
        return scratch;
    }
    // Checked before the new glyph is added, so the total can pass the byte limit by one glyph.
    // The whole cache goes at once.
    if (f.glyph_bytes > kGlyphCacheBytes || f.glyphs.size() >= kGlyphCacheCount) {
        f.glyphs.clear();
        f.glyph_bytes = 0;
    }
    GlyphImage& slot_entry = f.glyphs[glyph_index];
    f.glyph_bytes -= std::min(f.glyph_bytes, slot_entry.coverage.size());
    f.glyph_bytes += g.coverage.size() + sizeof(GlyphImage);
    slot_entry = std::move(g);
    return slot_entry;
}

}  // namespace font_detail

using namespace font_detail;

Hfont create_font(const LogFont& lf) {
    Tables& t = tables();
    if (t.fonts.size() >= kMaxFonts) return 0;
    font_record(0);  // the library and the system font first
    Hfont h = gdi_new_handle();
    t.fonts[h] = build_record(lf);
    return h;
}

bool delete_font(Hfont font) {
    Tables& t = tables();
    auto it = t.fonts.find(font);
    if (it == t.fonts.end()) return false;
    destroy_record(*it->second);
    t.fonts.erase(it);
    return true;
}

Hfont system_font() {
    font_record(0);
    return tables().system_handle;
}

std::string font_face_name(Hfont font) {
    return font_record(font).family;
}

std::vector<std::string> enum_font_faces() {
    return list_outline_faces();
}

// Size objects are released before the records that point to them. The system font keeps its
// handle, size and metrics and loses only its cached glyphs.
void fonts_reset() {
    Tables& t = tables();
    for (auto& [h, f] : t.fonts) destroy_record(*f);
    t.fonts.clear();
    if (t.system) {
        t.system->glyphs.clear();
        t.system->glyph_bytes = 0;
    }
}

TextMetrics font_text_metrics(Hfont font) {
    return font_record(font).metrics;
}

}  // namespace plat
