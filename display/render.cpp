#include "display/render.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/image.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "display/chain_blocks.h"
#include "display/chain_lines.h"
#include "display/render_tables.h"
#include "display/scan_lines.h"
#include "display/state.h"
#include "display/views.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/window.h"

namespace {

constexpr DisplayModeForm kModes[kDisplayModes] = {{24, 0}, {8, 256}, {8, 256}, {4, 16},
                                                   {4, 16}, {1, 2},   {24, 0},  {8, 64}};

struct Palette {
    uint8_t red[256], green[256], blue[256];
};
const Palette& default_palette() {
    static const Palette p = [] {
        Palette q{};
        palette_fill_default(q.red, q.green, q.blue);
        return q;
    }();
    return p;
}

// v + half the error from below and from the previous pixel, limited to a byte.
inline int diffuse(int v, int row, int carry) {
    const int d = v + (row + carry) / 2;
    return d < 0 ? 0 : d > 255 ? 255 : d;
}

// What a line of pixel work needs; the error rows are passed apart, since they may move between
// scan lines.
struct Line {
    const uint8_t* src;      // the image row
    const int32_t* columns;  // image column of each output column
    int32_t width;           // W
    bool alpha;
    uint8_t* out;
};

inline const uint8_t* pixel(const Line& l, int32_t x) { return l.src + int64_t(l.columns[x]) * 4; }

using Carries = DitherCarries;
struct Rgb {
    int r, g, b;
};
struct ErrorRows {
    int16_t *r, *g, *b;
};

// The three diffused channels of column x; an alpha view diffuses the alpha with the red row
// and carry and shows it in all three.
inline Rgb diffused(const Line& l, const ErrorRows& rows, int32_t x, const Carries& c) {
    const uint8_t* p = pixel(l, x);
    if (l.alpha) {
        const int v = diffuse(p[3], rows.r[x], c.r);
        return {v, v, v};
    }
    return {diffuse(p[0], rows.r[x], c.r), diffuse(p[1], rows.g[x], c.g), diffuse(p[2], rows.b[x], c.b)};
}

// The error against what is shown goes whole into the row and the carry.
inline void keep_errors(const ErrorRows& rows, int32_t x, Carries& c, Rgb v, Rgb shown) {
    rows.r[x] = int16_t(c.r = v.r - shown.r);
    rows.g[x] = int16_t(c.g = v.g - shown.g);
    rows.b[x] = int16_t(c.b = v.b - shown.b);
}

// x runs 0 .. W - 1 rightwards, W - 1 .. 0 leftwards.
template <bool Right>
inline int32_t column(const Line& l, int32_t i) {
    return Right ? i : l.width - 1 - i;
}

// The 24-bit blue, green, red of an RGBA word, in its low three bytes.
inline uint64_t bgr(uint32_t rgba) { return __builtin_bswap32(rgba) >> 8; }

// Writes eight pixels' 24 bytes as three words; streamed past the cache for large pictures,
// which would only push the picture out of it (a copy of that size does the same).
inline void put_bgr8(uint8_t* out, const uint8_t* p, bool stream) {
    uint32_t v[8];
    std::memcpy(v, p, 32);
    const uint64_t t0 = bgr(v[0]), t1 = bgr(v[1]), t2 = bgr(v[2]), t3 = bgr(v[3]);
    const uint64_t t4 = bgr(v[4]), t5 = bgr(v[5]), t6 = bgr(v[6]), t7 = bgr(v[7]);
    const uint64_t q[3] = {t0 | t1 << 24 | t2 << 48, t2 >> 16 | t3 << 8 | t4 << 32 | t5 << 56,
                           t5 >> 8 | t6 << 16 | t7 << 40};
#if defined(__x86_64__)
    if (stream) {
        for (int i = 0; i < 3; ++i) {
            long long w;
            std::memcpy(&w, &q[i], 8);
            _mm_stream_si64(reinterpret_cast<long long*>(out + 8 * i), w);
        }
        return;
    }
#endif
    (void)stream;
    std::memcpy(out, q, 24);
}

void line_rgb24(const Line& l, bool identity, bool stream) {
    uint8_t* out = l.out;
    if (l.alpha) {
        for (int32_t x = 0; x < l.width; ++x, out += 3) out[0] = out[1] = out[2] = pixel(l, x)[3];
        return;
    }
    int32_t x = 0;
    if (identity) {
        const uint8_t* p = l.src;
        for (; x + 8 <= l.width; x += 8, p += 32, out += 24) put_bgr8(out, p, stream);
    }
    for (; x < l.width; ++x, out += 3) {
        const uint8_t* p = pixel(l, x);
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
    }
}

template <bool Right>
void line_256(const Line& l, const ErrorRows& rows) {
    const Palette& pal = default_palette();
    Carries c;
    for (int32_t i = 0; i < l.width; ++i) {
        const int32_t x = column<Right>(l, i);
        const Rgb v = diffused(l, rows, x, c);
        int index;
        if (((v.r ^ v.g) & 224) == 0 && ((v.g ^ v.b) & 224) == 0)
            index = greyIndexBySum[size_t(v.r + v.g + v.b)];
        else
            index = cubeIndexRed[size_t(v.r)] + cubeIndexGreen[size_t(v.g)] + cubeIndexBlue[size_t(v.b)];
        keep_errors(rows, x, c, v, {pal.red[index], pal.green[index], pal.blue[index]});
        l.out[x] = uint8_t(index);
    }
}

void line_grey256(const Line& l) {
    for (int32_t x = 0; x < l.width; ++x) {
        const uint8_t* p = pixel(l, x);
        l.out[x] = uint8_t(l.alpha ? p[3] : luma(p[0], p[1], p[2]));
    }
}

// Two pixels a byte, the left one in the high nibble; a byte is stored when its second pixel in
// the direction of travel is done, a half byte left at the end of a rightward line after it.
template <bool Right>
struct NibblePacker {
    uint8_t held = 0;
    bool pending = false;
    inline void put(uint8_t* out, int32_t x, int index) {
        if (Right) {
            if ((x & 1) == 0) {
                held = uint8_t(index << 4);
                pending = true;
            } else {
                out[x / 2] = uint8_t(held | index);
                pending = false;
            }
        } else {
            if (x & 1) {
                held = uint8_t(index);
            } else {
                out[x / 2] = uint8_t(index << 4 | held);
                held = 0;
            }
        }
    }
    inline void finish(uint8_t* out, int32_t width) {
        if (pending) out[(width - 1) / 2] = held;
    }
};

template <bool Right>
void line_16(const Line& l, const ErrorRows& rows) {
    NibblePacker<Right> pack;
    Carries c;
    for (int32_t i = 0; i < l.width; ++i) {
        const int32_t x = column<Right>(l, i);
        const Rgb v = diffused(l, rows, x, c);
        const int index = color16Index[size_t(64 * (v.r >> 5) + 8 * (v.g >> 5) + (v.b >> 5))];
        const Rgb8 shown = palette16[size_t(index)];
        keep_errors(rows, x, c, v, {shown.r, shown.g, shown.b});
        pack.put(l.out, x, index);
    }
    pack.finish(l.out, l.width);
}

inline int grey_of(const Line& l, const uint8_t* p) { return l.alpha ? p[3] : luma(p[0], p[1], p[2]); }

template <bool Right>
void line_grey16(const Line& l, int16_t* row) {
    NibblePacker<Right> pack;
    int carry = 0;
    for (int32_t i = 0; i < l.width; ++i) {
        const int32_t x = column<Right>(l, i);
        const int v = diffuse(grey_of(l, pixel(l, x)), row[x], carry);
        const int index = v >> 4;
        row[x] = int16_t(carry = v - 17 * index);
        pack.put(l.out, x, index);
    }
    pack.finish(l.out, l.width);
}

template <bool Right>
void line_mono(const Line& l, int16_t* row) {
    int carry = 0;
    uint8_t bits = 0;
    bool pending = false;
    for (int32_t i = 0; i < l.width; ++i) {
        const int32_t x = column<Right>(l, i);
        const int v = diffuse(grey_of(l, pixel(l, x)), row[x], carry);
        const bool on = v > 127;
        row[x] = int16_t(carry = on ? v - 255 : v);
        if (on) bits |= uint8_t(128 >> (x & 7));
        pending = true;
        if ((x & 7) == (Right ? 7 : 0)) {
            l.out[x / 8] = bits;
            bits = 0;
            pending = false;
        }
    }
    // A partial byte left at the line's end; a byte just stored is not stored again as 0.
    if (pending) l.out[(Right ? l.width - 1 : 0) / 8] = bits;
}

// What a 5-6-5 display would show of a diffused value.
inline int shown5(int v) { return (v & 248) + ((v & 248) >> 5); }
inline int shown6(int v) { return (v & 252) + ((v & 252) >> 6); }

void line_rgb16(const Line& l, const ErrorRows& rows, Carries& c) {
    uint8_t* out = l.out;
    for (int32_t x = 0; x < l.width; ++x, out += 3) {
        // Each channel diffused on its own, also from the alpha byte.
        const uint8_t* p = pixel(l, x);
        const int sr = l.alpha ? p[3] : p[0], sg = l.alpha ? p[3] : p[1], sb = l.alpha ? p[3] : p[2];
        const Rgb v{diffuse(sr, rows.r[x], c.r), diffuse(sg, rows.g[x], c.g), diffuse(sb, rows.b[x], c.b)};
        keep_errors(rows, x, c, v, {shown5(v.r), shown6(v.g), shown5(v.b)});
        out[0] = uint8_t(v.b);
        out[1] = uint8_t(v.g);
        out[2] = uint8_t(v.r);
    }
}

// Columns x0 .. x1 - 1, the carry kept between the parts of a line.
void line_grey64(const Line& l, int16_t* row, int32_t x0, int32_t x1, int32_t& carry) {
    for (int32_t x = x0; x < x1; ++x) {
        const int grey = grey_of(l, pixel(l, x));
        const int index = diffuse(grey, row[x], carry) >> 2;
        // Against the value before diffusion, unlike the other modes.
        row[x] = int16_t(carry = grey - grey64_level(index));
        l.out[x] = uint8_t(index);
    }
}

// The chains of a whole render, one table lookup on each carry's path. Their rows start at
// zero, so every error stays within +-255, the span the chain tables cover.

// The greys a grey chain reads of columns x0 .. x1 - 1, fetched apart from it.
void greys_of_line(const Line& l, int32_t x0, int32_t x1, uint8_t* grey) {
    for (int32_t x = x0; x < x1; ++x) grey[x] = uint8_t(grey_of(l, pixel(l, x)));
}

// Two indices a byte, the left one high; an odd last pixel leaves the low half 0.
void pack_nibbles(const uint8_t* index, int32_t width, uint8_t* out) {
    int32_t x = 0;
    for (; x + 1 < width; x += 2) out[x / 2] = uint8_t(index[x] << 4 | index[x + 1]);
    if (x < width) out[x / 2] = uint8_t(index[x] << 4);
}

// Eight pixels a byte, the left one in the top bit; a partial last byte padded with 0.
void pack_bits(const uint8_t* index, int32_t width, uint8_t* out) {
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        uint8_t b = 0;
        for (int32_t i = 0; i < 8; ++i) b = uint8_t(b << 1 | index[x + i]);
        out[x / 8] = b;
    }
    if (x < width) {
        uint8_t b = 0;
        for (int32_t i = 0; i < 8; ++i) b = uint8_t(b << 1 | (x + i < width ? index[x + i] : 0));
        out[x / 8] = b;
    }
}

// By k: mode 6's next biased carry of a 5-bit and a 6-bit channel; mode 7's level less
// kCarryBias and its index.
struct WideChains {
    std::array<uint32_t, kChainKeys> carry5, carry6;
    std::array<int32_t, kChainKeys> level64, index64;
};
const WideChains& wide_chains() {
    static const WideChains w = [] {
        WideChains q{};
        for (size_t i = 0; i < size_t(kChainKeys); ++i) {
            const int v = colourChain.value[i];
            q.carry5[i] = uint32_t(v - shown5(v) + kCarryBias);
            q.carry6[i] = uint32_t(v - shown6(v) + kCarryBias);
            q.index64[i] = v >> 2;
            q.level64[i] = grey64_level(v >> 2) - kCarryBias;
        }
        return q;
    }();
    return w;
}

// Mode 6's lines: every line rightwards from the carries the line before left, the three
// channels chains of their own, so one loop overlaps them in the core.
struct Rgb16Chain {
    using State = ColourCarries;
    const Line l;  // copies, so no store of a step can be taken to change them
    const ColourRows rows;
    const uint32_t* c5 = wide_chains().carry5.data();
    const uint32_t* c6 = wide_chains().carry6.data();
    const int32_t* value = colourChain.value.data();
    State guess() const { return {kCarryBias, kCarryBias, kCarryBias}; }
    [[gnu::always_inline]] State step(int32_t x, State c) const {
        const uint8_t* p = pixel(l, x);
        const int32_t r2 = 2 * p[l.alpha ? 3 : 0], g2 = 2 * p[l.alpha ? 3 : 1], b2 = 2 * p[l.alpha ? 3 : 2];
        const uintptr_t kr = chain_key(chain_step_biased(r2, rows.in[0][x]), c.r);
        const uintptr_t kg = chain_key(chain_step_biased(g2, rows.in[1][x]), c.g);
        const uintptr_t kb = chain_key(chain_step_biased(b2, rows.in[2][x]), c.b);
        c = {c5[kr], c6[kg], c5[kb]};
        rows.out[0][x] = uint16_t(c.r);
        rows.out[1][x] = uint16_t(c.g);
        rows.out[2][x] = uint16_t(c.b);
        uint8_t* out = l.out + int64_t(x) * 3;
        out[0] = uint8_t(value[kb]);
        out[1] = uint8_t(value[kg]);
        out[2] = uint8_t(value[kr]);
        return c;
    }
    State after(int32_t x) const { return {rows.out[0][x], rows.out[1][x], rows.out[2][x]}; }
};

template <typename LineOf>
struct Rgb16Lines {
    using State = ColourCarries;
    static constexpr bool kSerpentine = false;
    static constexpr bool kCarriesOn = true;
    static constexpr int32_t kSegments = 1;
    LineOf line_of;
    ChainRowSets sets;
    template <bool Right>
    Rgb16Chain chain(int32_t j) const {
        return {line_of(j), sets.colour(j)};
    }
    void begin(int32_t, int32_t, int32_t) const {}
    void finish(int32_t, int32_t, int32_t, State) const {}
};

// Mode 7's lines: every line rightwards from a zero carry, its error against the grey before
// diffusion; the greys fetched apart (`fetch(j, x0, x1, grey)`) into room for two lines
// chain_stride apart.
struct Grey64Chain {
    using State = uintptr_t;
    const uint8_t* grey;  // copies, as in GreyLineChain
    const uint16_t* in;
    uint16_t* out;
    uint8_t* index;  // the DIB line
    const int32_t* level = wide_chains().level64.data();
    const int32_t* index64 = wide_chains().index64.data();
    State guess() const { return kCarryBias; }
    [[gnu::always_inline]] State step(int32_t x, State carry) const {
        const int32_t g = grey[x];
        const uintptr_t k = chain_key(chain_step_biased(2 * g, in[x]), carry);
        carry = uintptr_t(uint32_t(g - level[k]));
        out[x] = uint16_t(carry);
        index[x] = uint8_t(index64[k]);
        return carry;
    }
    State after(int32_t x) const { return out[x]; }
};

template <typename LineOf, typename Fetch>
struct Grey64Lines {
    using State = uintptr_t;
    static constexpr bool kSerpentine = false;
    static constexpr bool kCarriesOn = false;
    static constexpr int32_t kSegments = kChainSegments;
    LineOf line_of;
    Fetch fetch;
    ChainRowSets sets;
    uint8_t* greys;
    int32_t width;
    uint8_t* grey(int32_t j) const { return line_room(greys, j, width); }
    template <bool Right>
    Grey64Chain chain(int32_t j) const {
        return {grey(j), sets.in(j), sets.out(j), line_of(j).out};
    }
    void begin(int32_t j, int32_t x0, int32_t x1) const { fetch(j, x0, x1, grey(j)); }
    void finish(int32_t, int32_t, int32_t, State) const {}
};

}  // namespace

DisplayModeForm display_mode_form(int16_t mode) { return kModes[mode >= 0 && mode < kDisplayModes ? mode : 0]; }

void render_color_table(int16_t mode, uint8_t* table, bool exactPalette16) {
    auto put = [&](int i, int r, int g, int b) {
        table[i * 4] = uint8_t(b);
        table[i * 4 + 1] = uint8_t(g);
        table[i * 4 + 2] = uint8_t(r);
        table[i * 4 + 3] = 0;
    };
    switch (mode) {
    case 1: {
        const Palette& p = default_palette();
        for (int i = 0; i < 256; ++i) put(i, p.red[i], p.green[i], p.blue[i]);
        break;
    }
    case 2:
        for (int i = 0; i < 256; ++i) put(i, i, i, i);
        break;
    case 3: {
        // One below the palette, 0 staying 0 (255 shows as 254, 128 as 127).
        auto shown = [&](int v) { return exactPalette16 || !v ? v : v - 1; };
        for (int i = 0; i < 16; ++i)
            put(i, shown(palette16[size_t(i)].r), shown(palette16[size_t(i)].g), shown(palette16[size_t(i)].b));
        break;
    }
    case 4:
        for (int i = 0; i < 16; ++i) put(i, i * 17, i * 17, i * 17);
        break;
    case 5:
        put(0, 0, 0, 0);
        put(1, 255, 255, 255);
        break;
    case 7:
        for (int i = 0; i < 64; ++i) put(i, grey64_level(i), grey64_level(i), grey64_level(i));
        break;
    default:
        break;
    }
}

namespace {

// Makes the three error rows at least `width` wide (W rounded up to 32 when they grow).
// False, after the note, when they cannot all be had.
bool ensure_error_rows(int32_t width) {
    if (width > display.ditherRowWidth) {
        display.rdith = static_cast<int16_t*>(mem_free(display.rdith));
        display.gdith = static_cast<int16_t*>(mem_free(display.gdith));
        display.bdith = static_cast<int16_t*>(mem_free(display.bdith));
        display.ditherRowWidth = int32_t((int64_t(width) + 31) / 32 * 32);
    }
    const int64_t bytes = 2 * int64_t(display.ditherRowWidth);
    if (!display.rdith) display.rdith = static_cast<int16_t*>(mem_alloc(bytes, "rdith"));
    if (!display.gdith) display.gdith = static_cast<int16_t*>(mem_alloc(bytes, "gdith"));
    if (!display.bdith) display.bdith = static_cast<int16_t*>(mem_alloc(bytes, "bdith"));
    if (display.rdith && display.gdith && display.bdith) return true;
    show_note("Not enough memory to render", nullptr);
    return false;
}

// entry i = from + i * span / count, within 0 .. limit - 1; 64-bit so large pictures do not
// overflow, and limited so a zoom box outside the picture cannot read outside it.
std::vector<int32_t> make_map(int32_t count, int64_t from, int64_t span, int32_t limit) {
    std::vector<int32_t> map(static_cast<size_t>(count), 0);
    for (int32_t i = 0; i < count; ++i) {
        const int64_t v = from + int64_t(i) * span / count;
        map[size_t(i)] = int32_t(std::clamp<int64_t>(v, 0, limit - 1));
    }
    return map;
}

}  // namespace

bool render_error_rows(int32_t width) { return ensure_error_rows(width); }

void render_dib_line(int16_t mode, const uint8_t* source, const int32_t* columns, int32_t width, bool rightward,
                     DitherCarries& carries, uint8_t* out) {
    const Line line{source, columns, width, false, out};
    const ErrorRows er{display.rdith, display.gdith, display.bdith};
    switch (mode) {
    case 1: rightward ? line_256<true>(line, er) : line_256<false>(line, er); break;
    case 2: line_grey256(line); break;
    case 3: rightward ? line_16<true>(line, er) : line_16<false>(line, er); break;
    case 4: rightward ? line_grey16<true>(line, er.r) : line_grey16<false>(line, er.r); break;
    case 5: rightward ? line_mono<true>(line, er.r) : line_mono<false>(line, er.r); break;
    case 6: line_rgb16(line, er, carries); break;
    case 7: {
        int32_t carry = 0;
        line_grey64(line, er.r, 0, width, carry);
        break;
    }
    default: line_rgb24(line, false, false); break;
    }
}

int16_t palette_fill_default(uint8_t* red, uint8_t* green, uint8_t* blue) {
    int n = 0;
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 7; ++j)
            for (int k = 0; k <= 3; ++k, ++n) {
                red[n] = uint8_t(i * 255 / 6);
                green[n] = uint8_t(j * 255 / 7);
                blue[n] = uint8_t(k * 85);
            }
    for (; n < 256; ++n) red[n] = green[n] = blue[n] = uint8_t((n - 224) * 255 / 31);
    return 0;
}

MemHandle render_image_dib(Image* image, plat::Hwnd window, MemHandle previous, int16_t mode, int32_t firstRow,
                           int32_t lastRow) {
    if (!image) return 0;
    if (mode < 0 || mode >= kDisplayModes) mode = 0;

    int32_t width, height;
    bool alpha = false;
    int32_t view = -1;
    if (window) {
        const plat::Rect client = plat::get_client_rect(window);
        width = client.right - client.left + 1;
        height = client.bottom - client.top + 1;
        view = view_find(window);
        if (view >= 0 && size_t(view) < display.vtype.size() && display.vtype[size_t(view)] == 1) {
            alpha = true;
            image_make_alpha_opaque(image);
        }
    } else {
        width = image->width;
        height = image->height;
    }
    const plat::Hwnd owner = window ? window : core.mainWindow;

    const int32_t bottom = height - 1;
    int32_t scanFirst = bottom - lastRow;
    int32_t scanLast = bottom - firstRow;

    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!ensure_error_rows(width)) return 0;
    // Rows outside the picture have no scan lines.
    scanFirst = std::max(scanFirst, 0);
    scanLast = std::min(scanLast, height - 1);

    // Maps sized to this render, local: a render nested in progress_update may map the same image.
    std::vector<int32_t> columns, rows;
    const bool zoomed = view >= 0 && size_t(view) < display.vzoom.size() && display.vzoom[size_t(view)] &&
                        size_t(view) < display.zoomx1.size() && size_t(view) < display.zoomy1.size() &&
                        size_t(view) < display.zoomx2.size() && size_t(view) < display.zoomy2.size();
    if (zoomed) {
        const size_t v = size_t(view);
        columns = make_map(width, display.zoomx1[v], int64_t(display.zoomx2[v]) - display.zoomx1[v], image->width);
        rows = make_map(height, display.zoomy1[v], int64_t(display.zoomy2[v]) - display.zoomy1[v], image->height);
    } else {
        // A client of the image's size shows it pixel for pixel (the last render column repeats).
        columns = make_map(width, 0, width == image->width + 1 ? width : image->width, image->width);
        rows = make_map(height, 0, height == image->height + 1 ? height : image->height, image->height);
    }
    // Streamed stores pay only where the DIB is far larger than the cache.
    const bool stream = int64_t(width) * height * 3 >= (int64_t(8) << 20);
    bool identity = true;
    for (int32_t i = 0; i < width && identity; ++i) identity = columns[size_t(i)] == i;

    const DisplayModeForm info = kModes[mode];
    const int64_t stride = plat::dib_stride(width, info.bits);
    const int64_t tableBytes = int64_t(info.colors) * 4;
    if (previous) vmem_free(previous);
    const MemHandle dib = vmem_alloc(int64_t(plat::kDibHeaderBytes) + tableBytes + stride * height, "dib");
    uint8_t* block = dib ? static_cast<uint8_t*>(vmem_lock(dib)) : nullptr;
    if (!block) {
        if (dib) vmem_free(dib);
        message_box(0);
        return 0;
    }
    plat::DibHeader header;
    header.width = width;
    header.height = height;
    header.bit_count = uint16_t(info.bits);
    header.size_image = uint32_t(stride * height);
    header.x_pels_per_meter = 1000;
    header.y_pels_per_meter = 1000;
    header.colors_used = header.colors_important = uint32_t(info.colors);
    plat::dib_write_header(header, block);

    // An image that came locked stays so: a paint inside an operation's run must not take its
    // pixels away from the driver.
    const bool lockedHere = !image->pixels;
    if (lockedHere && lock_image(image) != 0) {
        unlock_image(image);
        vmem_unlock(dib);
        vmem_free(dib);  // not left behind for a caller that stores the 0
        plat::message_box(owner, "Cannot get real image memory", "Error", plat::MB_OK | plat::MB_ICONSTOP);
        return 0;
    }
    const uint8_t* pixels = image->pixels;
    const int64_t imageWidth = image->width;

    progress_begin("Render", scanLast - scanFirst + 1, 10);
    render_color_table(mode, block + plat::kDibHeaderBytes, false);
    uint8_t* bits = block + plat::kDibHeaderBytes + tableBytes;
    // What no line writes is zero, whatever the block held before: the padding after each
    // line's pixels, and the lines after a band's (which are stored first).
    const int64_t used = (int64_t(width) * info.bits + 7) / 8;
    for (int32_t j = 0; j < height; ++j) {
        const int64_t from = j <= scanLast - scanFirst ? used : 0;
        std::memset(bits + j * stride + from, 0, size_t(stride - from));
    }

    const bool usesRows = mode != 0 && mode != 2;
    const bool threeRows = mode == 1 || mode == 3 || mode == 6;

    // Progress every 16 scan lines, or after a quarter or a twentieth of H since the last.
    int32_t every = 0;
    if (mode == 2 || mode == 4 || mode == 7) every = height / 4;
    if (mode == 3 || mode == 5) every = height / 20;
    int32_t counted = 0;

    // The lines keep error rows of their own, so a render nested in an update cannot move them.
    const int32_t channels = threeRows ? 3 : usesRows ? 1 : 0;
    // The indices of two lines before they are packed, each block in its own columns.
    const size_t room = size_t(chain_stride(width));
    ChainVector<uint8_t> index(mode >= 3 && mode <= 5 ? 2 * room : 0);
    // The error rows of the chains.
    ChainVector<uint16_t> biasedRows(usesRows ? size_t(kChainRowSets) * size_t(channels) * room : 0, uint16_t(kCarryBias));
    const ChainRowSets rowSets{biasedRows.data(), channels, int32_t(room)};
    // Modes 4, 5 and 7: two lines' greys, and for 4 and 5 key parts.
    const bool greyChain = mode == 4 || mode == 5;
    ChainVector<uint8_t> greys(greyChain || mode == 7 ? 2 * room : 0);
    ChainVector<int16_t> greyBase(greyChain ? greys.size() : 0);
    ChainVector<uint16_t> greyBelow(greyBase.size());

    ScanLines lines;
    lines.lines = std::max(scanLast - scanFirst + 1, 0);
    lines.width = width;
    lines.order = LineOrder::Independent;
    lines.before = [&](int32_t j, int32_t done) {
        const int32_t s = scanFirst + j;
        bool update = false;
        if (mode == 0 || mode == 1 || mode == 6) {
            update = s % 16 == 0;
        } else if (counted >= every) {
            update = true;
            counted = 0;
        }
        if (update) progress_update(done);
        ++counted;
    };
    auto line_at = [&](int32_t j) {
        const int32_t s = scanFirst + j;
        const int64_t row = rows[size_t(height - 1 - s)];
        return Line{pixels + row * imageWidth * 4, columns.data(), width, alpha, bits + int64_t(j) * stride};
    };
    lines.part = [&](int32_t j) {
        const Line line = line_at(j);
        switch (mode) {
        case 0:
            line_rgb24(line, identity, stream);
#if defined(__x86_64__)
            if (stream) _mm_sfence();  // this thread's streamed stores are seen before the DIB is handed over
#endif
            break;
        case 2: line_grey256(line); break;
        }
    };
    // The chained modes: line j runs rightwards when its scan line is even.
    const std::function<void(int32_t)> tell = [&](int32_t j) { lines.before(j, j); };
    const int32_t blocks = chain_blocks_for(lines.lines, width);
    const int32_t parity = scanFirst & 1;
    auto pixels_of = [&](int32_t j) { return LinePixels{line_at(j).src, columns.data(), alpha}; };
    auto out_of = [&](int32_t j) { return line_at(j).out; };
    auto index_of = [&](int32_t j) { return line_room(index.data(), j, width); };
    auto unpacked = [](int32_t, int32_t, int32_t) {};
    auto nibbles = [&](int32_t j, int32_t x0, int32_t x1) {
        pack_nibbles(index_of(j) + x0, x1 - x0, line_at(j).out + x0 / 2);
    };
    auto bits_of = [&](int32_t j, int32_t x0, int32_t x1) {
        pack_bits(index_of(j) + x0, x1 - x0, line_at(j).out + x0 / 8);
    };
    auto fetch = [&](int32_t j, int32_t x0, int32_t x1, uint8_t* grey) {
        const Line l = line_at(j);
        identity && !alpha ? luma_of_row(l.src, x0, x1, grey) : greys_of_line(l, x0, x1, grey);
    };
    const ColourCarries none{kCarryBias, kCarryBias, kCarryBias};
    switch (mode) {
    case 1:
        run_chain_blocks(colour_lines<false>(pixels_of, out_of, unpacked, rowSets, width, parity), lines.lines, width,
                         blocks, none, tell);
        break;
    case 3:
        run_chain_blocks(colour_lines<true>(pixels_of, index_of, nibbles, rowSets, width, parity), lines.lines, width,
                         blocks, none, tell);
        break;
    case 4:
        run_chain_blocks(grey_lines(grey16Chain, fetch, index_of, nibbles, rowSets, greys.data(), greyBase.data(),
                                    greyBelow.data(), width, parity),
                         lines.lines, width, blocks, uintptr_t(kCarryBias), tell);
        break;
    case 5:
        run_chain_blocks(grey_lines(monoChain, fetch, index_of, bits_of, rowSets, greys.data(), greyBase.data(),
                                    greyBelow.data(), width, parity),
                         lines.lines, width, blocks, uintptr_t(kCarryBias), tell);
        break;
    case 6:
        run_chain_blocks(Rgb16Lines<decltype(line_at)>{line_at, rowSets}, lines.lines, width, blocks, none, tell);
        break;
    case 7:
        run_chain_blocks(Grey64Lines<decltype(line_at), decltype(fetch)>{line_at, fetch, rowSets, greys.data(), width},
                         lines.lines, width, blocks, uintptr_t(kCarryBias), tell);
        break;
    default: run_scan_lines(lines); break;
    }

    // The display's rows end as the serial chain leaves them (a nested render may have moved them).
    const bool failed = !ensure_error_rows(width);
    if (!failed) {
        int16_t* const displayRows[3] = {display.rdith, display.gdith, display.bdith};
        for (int32_t i = 0; i < channels; ++i) {
            const uint16_t* last = rowSets.last(lines.lines, i);
            for (int32_t x = 0; x < width; ++x) displayRows[i][x] = unbiased(last[x]);
        }
    }

    progress_end();
    if (lockedHere) unlock_image(image);
    vmem_unlock(dib);
    if (failed) {
        vmem_free(dib);
        return 0;
    }
    return dib;
}
