// What the area engines share: the target and snapshot pixels by image position, the mask byte,
// the operation region grown by an engine's reach, and the two mask blends.
#pragma once

#include <algorithm>
#include <cstdint>

#include "areas/state.h"
#include "core/image.h"
#include "core/state.h"
#include "display/coords.h"
#include "display/render_tables.h"
#include "effects/state.h"

namespace area_access {

inline bool in_target(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < core.targetWidth && y < core.targetHeight;
}
inline int32_t index_of(int32_t x, int32_t y) { return core.targetRows[y] + x; }
inline uint8_t* target_at(uint8_t* pixels, int32_t x, int32_t y) { return pixels + size_t(index_of(x, y)) * 4; }

// The unchanged pixel at image position (x, y); null outside the snapshot.
inline const uint8_t* snapshot_at(int32_t x, int32_t y) {
    const int32_t sx = x - core.snapshotX, sy = y - core.snapshotY;
    if (sx < 0 || sy < 0 || sx >= core.snapshotWidth || sy >= core.snapshotHeight) return nullptr;
    return core.snapshotPixels + size_t(core.snapshotRows[sy] + sx) * 4;
}

// A value as a byte, whatever its width.
inline int32_t byte_of(int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, 255)); }

inline int32_t grey(int32_t r, int32_t g, int32_t b) { return luma(uint8_t(r), uint8_t(g), uint8_t(b)); }

// r grown by gx left and right and gy up and down, inside the image. A negative reach counts as
// its size: the engines that take one still move pixels that far.
inline AreaRect grown(const AreaRect& r, int64_t gx, int64_t gy, const Image* image) {
    const int64_t ax = gx < 0 ? -gx : gx, ay = gy < 0 ? -gy : gy;
    const auto cx = [&](int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, image->width - 1)); };
    const auto cy = [&](int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, image->height - 1)); };
    return {cx(r.x1 - ax), cy(r.y1 - ay), cx(r.x2 + ax), cy(r.y2 + ay)};
}

inline AreaRect whole(const Image* image) { return {0, 0, image->width - 1, image->height - 1}; }

inline void set_view_rect(const AreaRect& r, int32_t view) {
    areas.areaViewRect = {image_to_view_x(r.x1, view), image_to_view_y(r.y1, view), image_to_view_x(r.x2, view),
                          image_to_view_y(r.y2, view)};
}

// areaRect inside the target: the rows and columns an engine walks.
inline AreaRect walked() {
    const AreaRect& r = areas.areaRect;
    return {std::max(r.x1, 0), std::max(r.y1, 0), std::min(r.x2, core.targetWidth - 1),
            std::min(r.y2, core.targetHeight - 1)};
}

// The blend of most engines: without opOnAlpha each colour channel moves from old to c by m;
// with it only the alpha byte moves, to the first component of c.
inline void blend_first(uint8_t* p, int32_t m, int32_t r, int32_t g, int32_t b) {
    if (effects.opOnAlpha) {
        p[3] = uint8_t((p[3] * (255 - m) + r * m) / 255);
        return;
    }
    p[0] = uint8_t((p[0] * (255 - m) + r * m) / 255);
    p[1] = uint8_t((p[1] * (255 - m) + g * m) / 255);
    p[2] = uint8_t((p[2] * (255 - m) + b * m) / 255);
}

// The neighbourhood blend: with opOnAlpha each component is blended with the old alpha and the
// grey of the three is the new alpha.
inline void blend_grey(uint8_t* p, int32_t m, int32_t r, int32_t g, int32_t b) {
    if (effects.opOnAlpha) {
        const int32_t a = p[3];
        p[3] = uint8_t(lumaTables.red[size_t((r * m + a * (255 - m)) / 255)] +
                       lumaTables.green[size_t((g * m + a * (255 - m)) / 255)] +
                       lumaTables.blue[size_t((b * m + a * (255 - m)) / 255)]);
        return;
    }
    p[0] = uint8_t((r * m + p[0] * (255 - m)) / 255);
    p[1] = uint8_t((g * m + p[1] * (255 - m)) / 255);
    p[2] = uint8_t((b * m + p[2] * (255 - m)) / 255);
}

}  // namespace area_access
