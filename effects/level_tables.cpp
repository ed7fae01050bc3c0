#include "effects/level_tables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "areas/state.h"
#include "core/image.h"
#include "core/memory.h"
#include "display/render_tables.h"
#include "effects/state.h"

namespace {
constexpr int64_t kTableBytes = 256 * sizeof(int32_t);

int16_t alloc_table(int32_t*& table, const char* name) {
    if (!table) table = static_cast<int32_t*>(mem_alloc(kTableBytes, name));
    return table ? 0 : 1;
}

void free_table(int32_t*& table, const char* name) {
    if (table) table = static_cast<int32_t*>(mem_free_named(table, name));
}

bool tables_ready() { return effects.rhist && effects.ghist && effects.bhist; }

// The tables as bytes, cut to 0..255 once a pass, so no entry however written indexes past the
// luma table or wraps a byte; colour entries also shifted into their place in a pixel word.
struct PassTables {
    std::array<uint8_t, 256> r, g, b;
    std::array<uint32_t, 256> wordR, wordG, wordB;

    PassTables() {
        for (int32_t v = 0; v < 256; ++v) {
            r[size_t(v)] = uint8_t(std::clamp(effects.rhist[v], 0, 255));
            g[size_t(v)] = uint8_t(std::clamp(effects.ghist[v], 0, 255));
            b[size_t(v)] = uint8_t(std::clamp(effects.bhist[v], 0, 255));
            wordR[size_t(v)] = r[size_t(v)];
            wordG[size_t(v)] = uint32_t(g[size_t(v)]) << 8;
            wordB[size_t(v)] = uint32_t(b[size_t(v)]) << 16;
        }
    }
};

// With both terms in 0..255 the quotient is too, so the byte never wraps.
inline uint8_t blend(int32_t mapped, int32_t old, int32_t w) {
    return uint8_t((w * mapped + (255 - w) * old) / 255);
}

// Only the red luma table, for all three: the sum is then 3 * floor(v / 3) when the tables agree.
inline uint8_t red_luma_sum(uint8_t r, uint8_t g, uint8_t b) {
    return uint8_t(lumaTables.red[r] + lumaTables.red[g] + lumaTables.red[b]);
}

// Full weight gives the table's value exactly, so the pixel is rebuilt as one word (red in the
// low byte).
static_assert(std::endian::native == std::endian::little);
inline void colour_full(uint8_t* p, const PassTables& t) {
    uint32_t word;
    std::memcpy(&word, p, 4);
    word = t.wordR[word & 0xFF] | t.wordG[(word >> 8) & 0xFF] | t.wordB[(word >> 16) & 0xFF] | (word & 0xFF000000u);
    std::memcpy(p, &word, 4);
}

inline void colour_pixel(uint8_t* p, int32_t w, const PassTables& t) {
    if (w == 255) return colour_full(p, t);
    p[0] = blend(t.r[p[0]], p[0], w);
    p[1] = blend(t.g[p[1]], p[1], w);
    p[2] = blend(t.b[p[2]], p[2], w);
}

inline void alpha_pixel(uint8_t* p, int32_t w, const PassTables& t) {
    const uint8_t a = p[3];
    const uint8_t nr = blend(t.r[a], a, w);
    const uint8_t ng = blend(t.g[a], a, w);
    const uint8_t nb = blend(t.b[a], a, w);
    p[3] = red_luma_sum(nr, ng, nb);
}

// Whole mask words of 255 or 0 are taken eight pixels at a time: a full selection costs one
// test a word, not one a pixel.
void colour_row(uint8_t* pixels, const uint8_t* mask, int32_t count, const PassTables& t) {
    int32_t x = 0;
    if (!mask) {
        for (; x < count; ++x) colour_full(pixels + int64_t(x) * 4, t);
        return;
    }
    for (; x + 8 <= count; x += 8) {
        uint64_t word;
        std::memcpy(&word, mask + x, 8);
        uint8_t* p = pixels + int64_t(x) * 4;
        if (word == ~uint64_t(0)) {
            for (int32_t k = 0; k < 8; ++k) colour_full(p + k * 4, t);
        } else if (word != 0) {
            for (int32_t k = 0; k < 8; ++k)
                if (mask[x + k]) colour_pixel(p + k * 4, mask[x + k], t);
        }
    }
    for (; x < count; ++x)
        if (mask[x]) colour_pixel(pixels + int64_t(x) * 4, mask[x], t);
}

void alpha_row(uint8_t* pixels, const uint8_t* mask, int32_t count, const PassTables& t) {
    for (int32_t x = 0; x < count; ++x) {
        const int32_t w = mask ? mask[x] : 255;
        if (w) alpha_pixel(pixels + int64_t(x) * 4, w, t);
    }
}

void any_row(uint8_t* pixels, const uint8_t* mask, int32_t count, int16_t onAlpha, const PassTables& t) {
    if (onAlpha)
        alpha_row(pixels, mask, count, t);
    else
        colour_row(pixels, mask, count, t);
}

}  // namespace

int16_t level_tables_alloc() {
    int16_t failed = 0;
    failed |= alloc_table(effects.rhist, "rhist");
    failed |= alloc_table(effects.ghist, "ghist");
    failed |= alloc_table(effects.bhist, "bhist");
    return failed;
}

int16_t level_tables_free() {
    free_table(effects.rhist, "rhist");
    free_table(effects.ghist, "ghist");
    free_table(effects.bhist, "bhist");
    return 0;
}

// One pixel reads the three entries it needs, cut to 0..255 as a pass's tables are.
void level_tables_pixel(uint8_t* pixel, int32_t weight, int16_t onAlpha) {
    const int32_t w = std::clamp(weight, 0, 255);
    if (w == 0 || !tables_ready()) return;
    auto entry = [](const int32_t* table, uint8_t v) { return std::clamp(table[v], 0, 255); };
    if (!onAlpha) {
        pixel[0] = blend(entry(effects.rhist, pixel[0]), pixel[0], w);
        pixel[1] = blend(entry(effects.ghist, pixel[1]), pixel[1], w);
        pixel[2] = blend(entry(effects.bhist, pixel[2]), pixel[2], w);
        return;
    }
    const uint8_t a = pixel[3];
    const uint8_t nr = blend(entry(effects.rhist, a), a, w);
    const uint8_t ng = blend(entry(effects.ghist, a), a, w);
    const uint8_t nb = blend(entry(effects.bhist, a), a, w);
    pixel[3] = red_luma_sum(nr, ng, nb);
}

void level_tables_row(uint8_t* pixels, const uint8_t* mask, int32_t count, int16_t onAlpha) {
    if (!tables_ready() || count <= 0) return;
    any_row(pixels, mask, count, onAlpha, PassTables());
}

int16_t level_tables_apply(Image* image, const uint8_t* mask, const AreaRect& rect, int16_t onAlpha) {
    if (!image || !image->pixels || !image->rowTable || !tables_ready()) return 1;
    const int32_t left = std::max(rect.x1, 0), right = std::min(rect.x2, image->width - 1);
    const int32_t top = std::max(rect.y1, 0), bottom = std::min(rect.y2, image->height - 1);
    if (left > right || top > bottom) return 1;
    const int32_t count = right - left + 1;
    const PassTables tables;
    for (int32_t y = top; y <= bottom; ++y) {
        const int64_t start = int64_t(image->rowTable[y]) + left;
        any_row(image->pixels + start * 4, mask ? mask + start : nullptr, count, onAlpha, tables);
    }
    return 0;
}

int16_t level_tables_apply(Image* image, const uint8_t* mask, int16_t onAlpha) {
    if (!image) return 1;
    return level_tables_apply(image, mask, AreaRect{0, 0, image->width - 1, image->height - 1}, onAlpha);
}
