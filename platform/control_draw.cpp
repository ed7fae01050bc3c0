// Drawing helpers of the controls' plain look, and the UTF-8 stepping the edit control uses.
#include "platform/control_internal.h"

namespace plat::ctl {

// The brush lives only for this call, and an empty rectangle makes none.
void fill(Hdc dc, const Rect& r, Colorref c) {
    if (r.empty()) return;
    const Hbrush b = create_solid_brush(c);
    fill_rect(dc, r, b);
    delete_object(b);
}

void frame(Hdc dc, const Rect& r, Colorref c) {
    if (r.empty()) return;
    const Hbrush b = create_solid_brush(c);
    frame_rect(dc, r, b);
    delete_object(b);
}

void hline(Hdc dc, int32_t x0, int32_t x1, int32_t y, Colorref c) { fill(dc, Rect{x0, y, x1, y + 1}, c); }
void vline(Hdc dc, int32_t x, int32_t y0, int32_t y1, Colorref c) { fill(dc, Rect{x, y0, x + 1, y1}, c); }

namespace {

void bevel(Hdc dc, const Rect& r, bool pressed) {
    frame(dc, r, kDark);
    // Under 4 pixels there is no room for the outline and a bevel inside it, so the outline stands
    // alone.
    if (r.width() < 4 || r.height() < 4) return;
    const Rect in = inset(r, 1);
    if (pressed) {
        hline(dc, in.left, in.right, in.top, kShadow);
        vline(dc, in.left, in.top, in.bottom, kShadow);
        return;
    }
    // Two pixels of light at the top and left, two of shadow at the bottom and right.
    for (int32_t i = 0; i < 2; ++i) {
        // Each light line ends one pixel earlier than the one before, and each shadow line starts
        // one later, which makes slanted corners. In a 10-pixel square the light rows cover x 0 to
        // 8 and 0 to 7, the shadow rows 0 to 9 and 1 to 9.
        hline(dc, in.left, in.right - 1 - i, in.top + i, kLight);
        vline(dc, in.left + i, in.top, in.bottom - 1 - i, kLight);
        hline(dc, in.left + i, in.right, in.bottom - 1 - i, kShadow);
        vline(dc, in.right - 1 - i, in.top + i, in.bottom, kShadow);
    }
}

}  // namespace

void button_face(Hdc dc, const Rect& r, bool pressed) {
    fill(dc, r, kFace);
    bevel(dc, r, pressed);
}

void focus_rect(Hdc dc, const Rect& r) {
    if (r.empty()) return;
    for (int32_t x = r.left; x < r.right; x += 2) {
        set_pixel(dc, x, r.top, kDark);
        set_pixel(dc, x, r.bottom - 1, kDark);
    }
    for (int32_t y = r.top; y < r.bottom; y += 2) {
        set_pixel(dc, r.left, y, kDark);
        set_pixel(dc, r.right - 1, y, kDark);
    }
}

void line(Hdc dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colorref c) {
    const Hpen pen = create_pen(PS_SOLID, 1, c);
    const Hgdiobj old = select_object(dc, pen);
    move_to(dc, x0, y0);
    line_to(dc, x1, y1);
    // The old pen goes back first: a pen must not be deleted while it is selected into a context.
    select_object(dc, old);
    delete_object(pen);
}

void disc(Hdc dc, const Rect& box, Colorref inside, Colorref outline) {
    const Hpen pen = create_pen(PS_SOLID, 1, outline);
    const Hbrush brush = create_solid_brush(inside);
    const Hgdiobj oldPen = select_object(dc, pen);
    const Hgdiobj oldBrush = select_object(dc, brush);
    ellipse(dc, box.left, box.top, box.right, box.bottom);
    // Both old objects go back before the pen and the brush are deleted.
    select_object(dc, oldPen);
    select_object(dc, oldBrush);
    delete_object(pen);
    delete_object(brush);
}

void framed_field(Hdc dc, const Rect& r, Colorref ground) {
    fill(dc, r, ground);
    frame(dc, r, kShadow);
}

// "Save &As" becomes "Save As" with mnemonic 5, an offset into the resulting text. "&&" gives one
// '&' and marks nothing, a '&' at the very end stays as text, and of several marks the first
// counts. With noPrefix the text is taken whole.
Label parse_label(std::string_view text, bool noPrefix) {
    Label l;
    if (noPrefix) {
        l.text = std::string(text);
        return l;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && l.mnemonic < 0) l.mnemonic = int32_t(l.text.size());
        }
        l.text += text[i];
    }
    return l;
}

void use_font(Hdc dc, Hfont font) {
    // 0 leaves the font the context has.
    if (font) select_object(dc, font);
}

// Measures with the font selected in the context, so use_font has to come first.
TextSize text_size(Hdc dc, std::string_view text) {
    TextSize s;
    get_text_extent(dc, text, &s);
    return s;
}

int32_t line_height(Hfont font) { return font_text_metrics(font ? font : system_font()).height; }

void draw_text(Hdc dc, int32_t x, int32_t y, std::string_view text, Colorref color) {
    // Only the glyphs are painted, so a ground filled earlier, such as the selection's, stays
    // visible between them.
    set_bk_mode(dc, TRANSPARENT);
    set_text_color(dc, color);
    text_out(dc, x, y, text);
}

void draw_label(Hdc dc, int32_t x, int32_t y, const Label& label, Colorref color) {
    draw_text(dc, x, y, label.text, color);
    if (label.mnemonic < 0 || size_t(label.mnemonic) >= label.text.size()) return;
    const std::string_view t = label.text;
    const size_t at = size_t(label.mnemonic);
    // The underline starts where the text before the mnemonic ends and is as wide as the whole
    // character, however many bytes it has. It lies one pixel row under the baseline row.
    const int32_t x0 = x + text_size(dc, t.substr(0, at)).width;
    const int32_t w = text_size(dc, t.substr(at, char_len_at(t, at))).width;
    TextMetrics tm;
    get_text_metrics(dc, &tm);
    hline(dc, x0, x0 + w, y + tm.ascent + 1, color);
}

// ---- UTF-8 --------------------------------------------------------------------------------------

size_t char_len_at(std::string_view s, size_t i) {
    // 0 is answered only at the end of the text; a broken or cut-off sequence answers 1, so loops
    // stepping through any bytes still move on.
    if (i >= s.size()) return 0;
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    // The high bits of the first byte give the length: 0xC3 & 0xE0 is 0xC0, so 2. A continuation
    // byte standing first matches none and gets 0, which the next line turns into a single byte.
    const size_t len = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    if (len <= 1 || i + len > s.size()) return 1;
    // Keeps the payload bits of the first byte: the mask is 0x1F for 2 bytes, 0x0F for 3, 0x07 for
    // 4. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = b0 & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 1;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The least code point each length may carry. C0 80 decodes to 0, under 0x80, so it's refused
    // as an overlong form, as are surrogates and values above 0x10FFFF.
    static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 1;
    return len;
}

size_t next_char(std::string_view s, size_t i) { return i >= s.size() ? s.size() : i + char_len_at(s, i); }

// Characters are found from the start, as the text is read; texts of an edit are short.
size_t prev_char(std::string_view s, size_t i) {
    // The last boundary strictly before i, and 0 when i is 0. Walking from the start gives the
    // same boundaries as next_char, even among broken bytes.
    if (i > s.size()) i = s.size();
    size_t last = 0;
    for (size_t j = 0; j < i; j = next_char(s, j)) last = j;
    return last;
}

size_t char_count(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i = next_char(s, i)) ++n;
    return n;
}

// The reverse of the decoding above: 0xE9 becomes C3 A9. Surrogates and values from 0x110000 give
// an empty string.
std::string utf8_of(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp < 0xE000) return out;  // no surrogates
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace plat::ctl
