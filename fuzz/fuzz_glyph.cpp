// The glyph rasteriser on arbitrary outline bytes: the bitmap of a w x h box given by the first
// eight bytes (width, height, origin x, origin y, little-endian 16-bit) from the outline in the
// rest. A malformed outline is refused; none is read or written outside its bytes and the bitmap,
// and no tracked block is left behind.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/app_reset.h"
#include "areas/glyph_raster.h"
#include "core/memory.h"
#include "platform/headless/test_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (plat::headless::start(), app_state_reset(), std::atexit(mem_reset), true);
    (void)started;
    if (size < 8) return 0;
    auto u16 = [&](size_t at) { return uint16_t(data[at] | (data[at + 1] << 8)); };
    // Small boxes keep each run quick; the checks are the same at any size.
    const int32_t w = 1 + u16(0) % 256, h = 1 + u16(2) % 256;
    const int32_t originX = int16_t(u16(4)), originY = int16_t(u16(6));
    const size_t outlineSize = size - 8;
    const int32_t rowBytes = (w + 31) / 32 * 4;
    std::vector<uint8_t> buffer(std::max<size_t>(outlineSize, size_t(rowBytes) * size_t(h)));
    std::copy(data + 8, data + size, buffer.begin());

    GlyphPolygons polygons;
    const bool wellFormed = glyph_polygons(buffer.data(), outlineSize, polygons);
    int64_t points = 0;
    for (int32_t n : polygons.counts) {
        if (n < 2) __builtin_trap();  // every contour is closed by its start and first point
        points += n;
    }
    if (points != int64_t(polygons.points.size())) __builtin_trap();

    const int64_t blocks = memPlacesInUse;
    const int16_t answer = glyph_outline_to_bitmap(buffer.data(), outlineSize, w, h, rowBytes, originX, originY);
    if ((answer == 0) != wellFormed) __builtin_trap();
    if (memPlacesInUse != blocks) __builtin_trap();
    return 0;
}
