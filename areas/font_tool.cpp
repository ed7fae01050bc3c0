/*
 * Edits the typed text, previews it in a view with its handles and turns it into the selection
 * mask. Key presses change areas.textin and redraw the preview. font_draw_preview and
 * font_build_mask both walk the characters, fetch each outline under the matrix made from
 * areas.Rot, areas.Mag and areas.Shear, and advance a pen by the glyph's cell increments. The
 * preview works in view pixels and leaves the handle points in areas for the mouse code, while the
 * mask works in image pixels; font_mask_from_anchor carries the anchor from one to the other.
 */
#include "areas/font_tool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "areas/area_mouse.h"
#include "areas/glyph_cache.h"
#include "areas/glyph_raster.h"
#include "areas/mask.h"
#include "areas/state.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/coords.h"
#include "display/paint.h"
#include "display/state.h"
#include "display/views.h"
#include "platform/common_dialogs.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {
using namespace plat;

// The glyph work block holds the outline, then the bitmap made over it, and this much to spare.
constexpr int64_t kGlyphBlockSpare = 272;
constexpr Colorref kHandleGrey = rgb(127, 127, 127);
constexpr Colorref kWhite = rgb(255, 255, 255);

// Each key's character without and with Shift (US layout); 0 types nothing.
using KeyMap = std::array<std::array<char, 2>, 256>;
// Entries not set here stay 0. Digit and letter keys have virtual key codes equal to their ASCII
// characters, so those serve as the index.
constexpr KeyMap make_key_map() {
    KeyMap m{};
    m[VK_SPACE] = {' ', ' '};
    constexpr const char* shiftedDigits = ")!@#$%^&*(";
    for (int d = 0; d < 10; ++d) m[size_t('0' + d)] = {char('0' + d), shiftedDigits[d]};
    for (int c = 0; c < 26; ++c) m[size_t('A' + c)] = {char('a' + c), char('A' + c)};
    m[VK_MULTIPLY] = {'*', '*'};
    constexpr const char* punctuation = ";:=+,<-_.>/?`~";
    // The string holds pairs, plain then shifted, for keys 186 to 192: key 187 takes the second
    // pair, '=' and '+'.
    for (int k = 0; k < 7; ++k) m[size_t(186 + k)] = {punctuation[2 * k], punctuation[2 * k + 1]};
    constexpr const char* brackets = "[{\\|]}'\"";
    // Pairs again, for keys 219 to 222; key 220 gives the backslash and the bar.
    for (int k = 0; k < 4; ++k) m[size_t(219 + k)] = {brackets[2 * k], brackets[2 * k + 1]};
    return m;
}
constexpr KeyMap fontKeyMap = make_key_map();

int16_t to16(int64_t v) {
    return int16_t(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}
int32_t to32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A null text counts as empty, and the search for its end stops at kFontTextChars.
int32_t text_length(const char* text) { return text ? int32_t(strnlen(text, size_t(kFontTextChars))) : 0; }

Colorref font_colour() {
    const auto& c = areas.FontColor;
    // Channels are held to 0..255 first, as a plain cast would wrap 256 to 0.
    auto byte = [](int16_t v) { return uint8_t(std::clamp<int16_t>(v, 0, 255)); };
    return rgb(byte(c[0]), byte(c[1]), byte(c[2]));
}

// The view the text is typed in, found by its window (closing an earlier view renumbers the
// views), or -1 when it has gone or shows no image.
int32_t typing_view() {
    const int32_t v = view_find(areas.fontView);
    if (v < 0 || !display.viewimgs[size_t(v)]) return -1;
    areas.fontViewIndex = v;
    return v;
}

// The text's view painted from its cached picture, which removes the old preview, and the
// preview drawn again.
void redraw_preview() {
    const int32_t v = typing_view();
    if (v < 0) return;
    // The cached picture has to go down first, or the old preview would remain under the new one.
    view_repaint_from_cache(areas.fontView);
    font_draw_preview(v, display.viewimgs[size_t(v)], areas.fontAnchorX, areas.fontAnchorY, areas.textin);
}

// A handle's small square, drawn on from the line's end at (x, y).
void handle_square(Hdc dc, int32_t x, int32_t y) {
    line_to(dc, x + 3, y);
    line_to(dc, x + 3, y + 3);
    line_to(dc, x, y + 3);
    line_to(dc, x + 1, y);
}

// The handles of a text with its baseline from the anchor a to b and height h (font units)
// under the view-scaled transform: they are stored and their guide lines drawn.
void place_handles(Hdc dc, Point a, int64_t bx, int64_t by, int32_t h, const FontTransform& t) {
    const int64_t dx = bx - a.x, dy = by - a.y;
    // At least 1, because the rotation handle's offset is divided by it.
    const int64_t L = std::max<int64_t>(1, std::llround(std::sqrt(double(dx) * dx + double(dy) * dy)));
    const int64_t d = L + core.screenWidthDiv25;
    areas.fontAnchorX = to16(a.x), areas.fontAnchorY = to16(a.y);
    areas.fontBaseEndX = to16(bx), areas.fontBaseEndY = to16(by);
    // The rotation handle continues the baseline past its end by screenWidthDiv25 pixels: with 76
    // there, a level baseline of 100 puts it 176 from the anchor.
    areas.fontRotateX = to16(a.x + dx * d / L), areas.fontRotateY = to16(a.y + dy * d / L);
    // The top is the transform applied to a point h straight up. Font y grows upwards and view y
    // downwards, hence the minus. With m21 = 0.5, m22 = 1 and h = 40 it lies 20 right of and 40
    // above the anchor.
    const int64_t tx = a.x + int64_t(std::trunc(h * t.m21)), ty = a.y + int64_t(std::trunc(-h * t.m22));
    areas.fontTopX = to16(tx), areas.fontTopY = to16(ty);
    // drag_shear places this handle by the same half again; the two have to agree or the handle
    // would jump when the preview is redrawn.
    areas.fontShearX = to16(tx + (tx - a.x) / 2), areas.fontShearY = to16(ty + (ty - a.y) / 2);
    areas.fontCornerX = to16(bx + tx - a.x), areas.fontCornerY = to16(by + ty - a.y);

    const Hpen pen = create_pen(PS_SOLID, 1, kHandleGrey);
    const Hgdiobj oldPen = select_object(dc, pen);
    const int32_t oldRop = set_rop2(dc, R2_XORPEN);
    move_to(dc, areas.fontAnchorX, areas.fontAnchorY);
    line_to(dc, areas.fontRotateX, areas.fontRotateY);
    handle_square(dc, areas.fontRotateX, areas.fontRotateY);
    move_to(dc, areas.fontAnchorX, areas.fontAnchorY);
    line_to(dc, areas.fontShearX, areas.fontShearY);
    handle_square(dc, areas.fontShearX, areas.fontShearY);
    move_to(dc, areas.fontTopX, areas.fontTopY);
    line_to(dc, areas.fontCornerX, areas.fontCornerY);
    line_to(dc, areas.fontBaseEndX, areas.fontBaseEndY);
    // The old mode and pen go back before the pen is deleted, since GDI objects must not be
    // deleted while selected into a device context.
    set_rop2(dc, oldRop);
    select_object(dc, oldPen);
    delete_object(pen);
}

// The text's height for its handles: the character height of the font.
int32_t text_height(Hfont font) {
    const TextMetrics tm = font_text_metrics(font);
    // Ascent without internal leading, so 32 less 7 gives 25. When that is no use the requested
    // height serves, made positive because a LOGFONT height may be negative, and 20 stands in for
    // zero.
    int32_t h = tm.ascent - tm.internal_leading;
    if (h <= 1) h = std::abs(areas.fontLogFont.height);
    return h == 0 ? 20 : h;
}

// Copies a glyph's bitmap, its top-left pixel at (left, top) of the mask, into the mask: clipped
// to the image, set bits become 255.
void copy_glyph_bits(const uint8_t* bits, int32_t w, int32_t h, int32_t rowBytes, int64_t left, int64_t top) {
    const int64_t W = areas.maskWidth, H = areas.maskHeight;
    const int64_t r0 = std::max<int64_t>(0, -top), r1 = std::min<int64_t>(h, H - top);
    // The ranges are clipped in advance, so the loops need no test per pixel. A glyph 20 wide at
    // left = -5 copies columns 5 to 19; a range wholly outside comes out empty.
    const int64_t k0 = std::max<int64_t>(0, -left), k1 = std::min<int64_t>(w, W - left);
    for (int64_t r = r0; r < r1; ++r) {
        const uint8_t* row = bits + r * rowBytes;
        uint8_t* to = areas.maskPixels + (top + r) * W + left;
        // The highest bit is the leftmost pixel: k = 10 tests the value 32 in byte 1. Clear bits
        // leave the mask alone, so overlapping glyphs join and do not erase each other.
        for (int64_t k = k0; k < k1; ++k)
            if (row[k >> 3] & (128 >> (k & 7))) to[k] = 255;
    }
}

// Fills one glyph into the mask with its pen position at (x, y): 0, or 1 when its block cannot be
// had or its outline is malformed.
int16_t glyph_into_mask(const CachedGlyph& g, int64_t x, int64_t y) {
    const int32_t w = int32_t(std::min<uint32_t>(g.metrics.black_box_x, INT32_MAX / 2));
    const int32_t h = int32_t(std::max<uint32_t>(1, std::min<uint32_t>(g.metrics.black_box_y, INT32_MAX / 2)));
    // The glyph's origin.y counts upwards from the baseline: a pen at y = 200 with an origin of 30
    // starts the bitmap at row 170.
    const int64_t left = x + g.metrics.origin.x, top = y - g.metrics.origin.y;
    // A glyph wholly beside the image sets nothing: it need not be filled.
    if (left >= areas.maskWidth || top >= areas.maskHeight || left + w <= 0 || top + h <= 0) return 0;
    // Rows are padded to whole groups of 32 bits: a width of 32 takes 4 bytes and 33 takes 8.
    const int32_t rowBytes = int32_t((int64_t(w) + 31) / 32 * 4);
    // Outline and bitmap use the same block one after the other, so it must fit the larger of the
    // two.
    const int64_t room = std::max<int64_t>(int64_t(g.outline.size()), int64_t(rowBytes) * h);
    auto* block = static_cast<uint8_t*>(mem_alloc(room + kGlyphBlockSpare, "font"));
    if (!block) return 1;
    if (!g.outline.empty()) std::memcpy(block, g.outline.data(), g.outline.size());
    const int16_t answer = glyph_outline_to_bitmap(block, g.outline.size(), w, h, rowBytes, g.metrics.origin.x,
                                                   g.metrics.origin.y);
    if (answer == 0) copy_glyph_bits(block, w, h, rowBytes, left, top);
    mem_free(block);
    return answer;
}

void bounds_from_mask() {
    const int32_t W = areas.maskWidth, H = areas.maskHeight;
    // right stays at -1 when no pixel is set, which gives an empty rectangle at the origin below.
    // The bounds include their last row and column.
    int32_t left = W, right = -1, top = H, bottom = -1;
    for (int32_t y = 0; y < H; ++y) {
        const uint8_t* row = areas.maskPixels + int64_t(y) * W;
        for (int32_t x = 0; x < W; ++x) {
            if (!row[x]) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) left = right = top = bottom = 0;
    areas.areaRect = {left, top, right, bottom};
    areas.areaCenterX = (left + right) / 2;
    areas.areaCenterY = (top + bottom) / 2;
}

}  // namespace

int32_t fixed_from_double(double x) {
    // 16.16 fixed point, rounded down: 1.5 becomes 98304. The limits are tested before the cast,
    // because converting a double outside the integer's range is undefined.
    const double v = std::floor(x * 65536.0);
    if (!(v > double(INT32_MIN))) return INT32_MIN;  // NaN too
    if (v >= double(INT32_MAX)) return INT32_MAX;
    return int32_t(v);
}

FontTransform font_transform(double sx, double sy) {
    // Rot is in degrees and turns clockwise on the screen, while font space has y upwards, hence
    // the minus. At 90 the baseline direction becomes (0, -1), straight down the view.
    const double a = double(areas.Rot) * (-std::numbers::pi / 180.0);
    const double c = std::cos(a), s = std::sin(a);
    const double mx = areas.Mag[0], my = areas.Mag[1], h = areas.Shear;
    // m11 and m12 are where a unit along the baseline goes, m21 and m22 a unit of height. The
    // shear leans the height before the turn, Mag[1] scales the leaned height, and sx and sy come
    // last, on the x and y results.
    return FontTransform{mx * c * sx, mx * s * sy, (h * c - s) * my * sx, (h * s + c) * my * sy};
}

GlyphMatrix glyph_matrix_of(const FontTransform& t) {
    return GlyphMatrix{fixed_from_double(t.m11), fixed_from_double(t.m12), fixed_from_double(t.m21),
                       fixed_from_double(t.m22)};
}

char font_key_char(uint32_t key, bool shift) { return key < 256 ? fontKeyMap[key][shift ? 1 : 0] : 0; }

int16_t font_handle_key(int16_t keyUp, uint32_t key, int16_t) {
    if (key >= 256 || key == VK_SHIFT || key == VK_CAPITAL) return 0;
    // Calls without keyUp set are passed over, so one keystroke is not counted twice.
    if (!keyUp || !areas.fontTyping) return 0;
    const int32_t v = typing_view();
    if (v < 0) {
        // The view has gone or shows no image, so there is nothing left to type into.
        areas.fontTyping = 0;
        return 0;
    }
    if (key == VK_RETURN) {
        // While a run is busy Return is refused and typing stays on, so the text can still be
        // applied later.
        if (core.runBusy) {
            show_busy_note();
            return 0;
        }
        core.areaButtonDown = 0;
        areas.fontTyping = 0;
        area_selection_finished(areas.fontView, int16_t(v));
        return 0;
    }
    if (!areas.textin) return 0;
    int32_t length = text_length(areas.textin);
    if (key == VK_BACK) {
        if (length == 0) return 0;
        areas.textin[--length] = 0;
        areas.fontTextLength = length;
        redraw_preview();
        return 0;
    }
    bool shift = get_key_state(VK_SHIFT) < 0;
    // Caps Lock reverses Shift for letters alone, so both together type a small letter and digits
    // are unaffected. The low bit of the key state is the toggle; a negative state means the key
    // is down.
    if (key >= 'A' && key <= 'Z' && (get_key_state(VK_CAPITAL) & 1)) shift = !shift;
    const char ch = font_key_char(key, shift);
    // textin needs room for kFontTextChars characters and the closing zero written below.
    if (!ch || length >= kFontTextChars) return 0;
    areas.textin[length++] = ch;
    areas.textin[length] = 0;
    areas.fontTextLength = length;
    redraw_preview();
    return 0;
}

int16_t font_choose_style() {
    if (!areas.fontDialogOpened) {
        areas.fontDialogOpened = 1;
        // The dialog starts from FontColor the first time and afterwards from the colour last
        // accepted in it.
        areas.fontDialogColor = font_colour();
    }
    FontDialogRequest request;
    request.owner = core.mainWindow;
    request.font = areas.fontLogFont;
    request.color = areas.fontDialogColor;
    request.effects = true;
    FontDialogAnswer answer;
    const bool chosen = font_dialog(request, answer) && answer.ok;
    core.areaButtonDown = 0;
    if (chosen) {
        areas.fontLogFont = answer.font;
        areas.fontDialogColor = answer.color;
        // A Colorref holds red in its low byte, then green, then blue. Cancelling leaves the font
        // and both colours unchanged.
        areas.FontColor = {int16_t(answer.color & 0xFF), int16_t((answer.color >> 8) & 0xFF),
                           int16_t((answer.color >> 16) & 0xFF)};
    }
    if (areas.fontTyping) redraw_preview();
    return 0;
}

int16_t font_draw_preview(int32_t v, Image* image, int32_t anchorX, int32_t anchorY, const char* text) {
    // The first preview of all resets the shape; later calls keep what the drags have set.
    if (!areas.fontPreviewDone) {
        areas.fontPreviewDone = 1;
        areas.Rot = 0.0f;
        areas.Mag = {1.0f, 1.0f};
        areas.Shear = 0.0f;
    }
    if (v < 0 || v >= display.viewCount || !image || image->width < 1 || image->height < 1) return 1;
    const Hwnd window = display.viewWnds[size_t(v)];
    const int32_t n = text_length(text);
    const double W = image->width, H = image->height;
    // View pixels per image pixel, found by mapping both edges so that the scroll offset cancels:
    // edges at 10 and 210 for a width of 400 give 0.5.
    const double sx = (double(image_to_view_x(image->width, v)) - image_to_view_x(0, v)) / W;
    const double sy = (double(image_to_view_y(image->height, v)) - image_to_view_y(0, v)) / H;
    const FontTransform t = font_transform(sx, sy);
    const GlyphMatrix glyphMatrix = glyph_matrix_of(t);

    const Hdc dc = get_dc(window);
    if (!dc) return 1;
    const Rect client = get_client_rect(window);
    select_clip_rect(dc, &client);
    const Hfont font = create_font(areas.fontLogFont);
    const Hpen pen = create_pen(PS_SOLID, 1, font_colour());
    const Hbrush brush = create_solid_brush(font_colour());
    const Hgdiobj oldPen = select_object(dc, pen);
    const Hgdiobj oldBrush = select_object(dc, brush);

    // With no text one "A" is measured, so the handles have a size, and nothing drawn.
    const char* glyphs = n > 0 ? text : "A";
    const int32_t count = n > 0 ? n : 1;
    int64_t x = anchorX, y = anchorY;
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        const auto glyph = glyph_cache_outline(font, areas.fontLogFont, uint8_t(glyphs[i]), glyphMatrix);
        // A glyph without an outline ends the drawing, and the handles then stay where they were.
        // The clean-up below still runs.
        if (!glyph->ok) {
            ok = false;
            break;
        }
        if (n > 0) {
            // The outline's points are relative to the glyph's own origin, so the viewport origin
            // is moved to the pen for each glyph. It has to return to zero before place_handles,
            // which draws in window coordinates.
            set_viewport_org(dc, to32(x), to32(y));
            glyph_outline_polygons(dc, glyph->outline.data(), glyph->outline.size());
        }
        x += glyph->metrics.cell_inc_x;
        // Cell increments count upwards, so they are subtracted here; on a turned baseline this is
        // what moves the pen up or down the view.
        y -= glyph->metrics.cell_inc_y;
    }
    set_viewport_org(dc, 0, 0);
    if (ok) place_handles(dc, Point{anchorX, anchorY}, x, y, text_height(font), t);

    // The earlier brush and pen are selected back first, so that ours are free to be deleted.
    select_object(dc, oldBrush);
    select_object(dc, oldPen);
    delete_object(brush);
    delete_object(pen);
    delete_font(font);
    release_dc(window, dc);
    return ok ? 0 : 1;
}

void font_draw_handles(Hwnd window) {
    const Hdc dc = get_dc(window);
    if (!dc) return;
    const Rect client = get_client_rect(window);
    select_clip_rect(dc, &client);
    // White under XOR inverts what it crosses, so a second call with the same points restores the
    // picture. The points are read from areas, so a caller that moves them must call once before
    // the change and once after.
    set_rop2(dc, R2_XORPEN);
    const Hpen pen = create_pen(PS_SOLID, 1, kWhite);
    const Hgdiobj oldPen = select_object(dc, pen);
    move_to(dc, areas.fontAnchorX, areas.fontAnchorY);
    line_to(dc, areas.fontShearX, areas.fontShearY);
    move_to(dc, areas.fontAnchorX, areas.fontAnchorY);
    line_to(dc, areas.fontRotateX, areas.fontRotateY);
    move_to(dc, areas.fontTopX, areas.fontTopY);
    line_to(dc, areas.fontCornerX, areas.fontCornerY);
    line_to(dc, areas.fontBaseEndX, areas.fontBaseEndY);
    select_object(dc, oldPen);
    delete_object(pen);
    release_dc(window, dc);
}

int16_t font_build_mask(Image* image, int32_t x, int32_t y, const char* text) {
    const int32_t n = text_length(text);
    if (n == 0 || !image) return 1;
    if (!image->pixels && lock_image(image) != 0) {
        message_box(60);
        return 1;
    }
    const int32_t W = image->width, H = image->height;
    if (mask_make(W, H, 0) != 0) return 1;

    const Hfont font = create_font(areas.fontLogFont);
    // No view scale is passed, as the pen and the mask count in image pixels.
    const GlyphMatrix glyphMatrix = glyph_matrix_of(font_transform());
    int64_t px = x, py = y;
    int16_t answer = 0;
    // The first failure ends the loop with the mask partly filled; areaRect and the centre are
    // then left as they were.
    for (int32_t i = 0; i < n && answer == 0; ++i) {
        const auto glyph = glyph_cache_outline(font, areas.fontLogFont, uint8_t(text[i]), glyphMatrix);
        if (!glyph->ok || glyph_into_mask(*glyph, px, py) != 0) answer = 1;
        px += glyph->metrics.cell_inc_x;
        py -= glyph->metrics.cell_inc_y;
    }
    delete_font(font);
    if (answer != 0) return answer;
    bounds_from_mask();
    return 0;
}

int16_t font_mask_from_anchor(Image* image, int32_t v) {
    if (!image) return 1;
    areas.areaCenterX = view_to_image_x(areas.fontAnchorX, v);
    areas.areaCenterY = view_to_image_y(areas.fontAnchorY, v);
    // The position is stored along with the image size it belongs to, which lets the Font tool put
    // the text at the same relative place in an image of another size.
    areas.fontPosX = areas.areaCenterX;
    areas.fontPosY = areas.areaCenterY;
    areas.fontRefWidth = image->width;
    areas.fontRefHeight = image->height;
    return font_build_mask(image, areas.areaCenterX, areas.areaCenterY, areas.textin);
}
