/*
 * Answers a glyph's outline from a map and asks the font only on a miss. A miss fetches the bytes
 * in two calls, counts itself and stores the result, failures included, under everything that
 * shapes the outline. The map, its byte total and the miss count live in one static Cache shared
 * by all callers, so calls must not overlap.
 */
#include "areas/glyph_cache.h"

#include <compare>
#include <map>
#include <string>

namespace {

constexpr size_t kMostGlyphs = 4096;
constexpr size_t kMostBytes = size_t(16) << 20;

// What makes an outline: the font's face, size, weight and slant (underline and strike-out draw
// nothing of the outline), the character and the matrix.
struct Key {
    std::string face;
    int32_t height = 0;
    int32_t weight = 0;
    bool italic = false;
    uint32_t ch = 0;
    int32_t m11 = 0, m12 = 0, m21 = 0, m22 = 0;
    auto operator<=>(const Key&) const = default;
};

struct Cache {
    std::map<Key, std::shared_ptr<const CachedGlyph>> glyphs;
    size_t bytes = 0;
    size_t misses = 0;
};
Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

std::shared_ptr<const CachedGlyph> glyph_cache_outline(plat::Hfont font, const plat::LogFont& lf, uint32_t ch,
                                                       const plat::GlyphMatrix& matrix) {
    Cache& c = cache();
    Key key{lf.face, lf.height, lf.weight, lf.italic, ch, matrix.m11, matrix.m12, matrix.m21, matrix.m22};
    if (auto it = c.glyphs.find(key); it != c.glyphs.end()) return it->second;

    ++c.misses;
    auto glyph = std::make_shared<CachedGlyph>();
    // The first call only measures; a negative answer leaves ok false. An answer of 0 is no
    // failure: ok then rests on the second call answering 0 too.
    const int64_t need = plat::glyph_outline_native(font, ch, matrix, glyph->metrics, nullptr, 0);
    if (need >= 0) {
        glyph->outline.resize(size_t(need));
        glyph->ok = plat::glyph_outline_native(font, ch, matrix, glyph->metrics, glyph->outline.data(),
                                               glyph->outline.size()) == need;
        if (!glyph->ok) glyph->outline.clear();
    }
    const size_t size = glyph->outline.size() + sizeof(CachedGlyph) + sizeof(Key) + key.face.size();
    // Clearing before the insert keeps the new glyph. Pointers handed out earlier stay valid,
    // since their holders share ownership.
    if (c.glyphs.size() >= kMostGlyphs || c.bytes + size > kMostBytes) glyph_cache_clear();
    c.bytes += size;
    c.glyphs.emplace(std::move(key), glyph);
    return glyph;
}

size_t glyph_cache_count() { return cache().glyphs.size(); }
size_t glyph_cache_misses() { return cache().misses; }

void glyph_cache_clear() {
    cache().glyphs.clear();
    cache().bytes = 0;
}
