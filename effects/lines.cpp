/*
 * Draws two patterns whose lines follow the brightness of the snapshot. A set-up first stores a
 * grown rectangle in effects.opExtent; the matching area worker then writes the pixels. The net's
 * worker copies that extent into areas.areaRect as its last step, so its set-up must have run
 * before it. Brightness is read from the snapshot and not from the image being written, so lines
 * already drawn cannot bend later ones. A nonzero answer from progress_update ends a worker with 1
 * and leaves the lines drawn so far in place.
 */
#include "effects/lines.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/progress.h"
#include "effects/area_access.h"

using namespace area_access;

namespace {

// At least 1, because lined_area divides by this height and steps its band loop by it.
int32_t band_height() { return std::clamp(effects.linedHeight, 1, 100); }
int32_t pen_size() { return std::clamp(effects.net3dLineWidth, 0, 20); }

}  // namespace

int16_t lined_setup(Image* image, int32_t) {
    const int32_t h = band_height();
    const AreaRect& a = areas.areaRect;
    const auto cx = [&](int32_t v) { return std::clamp(v, 0, image->width - 1); };
    const auto cy = [&](int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, image->height - 1)); };
    // Bands spread only up and down, so only the rows grow: rows 100 to 200 with a height of 10
    // become 90 to 210, cut to the image. The sums are 64-bit so that an extreme row cannot
    // overflow before the clamp.
    effects.opExtent = {cx(a.x1), cy(int64_t(a.y1) - h), cx(a.x2), cy(int64_t(a.y2) + h)};
    return 0;
}

int16_t lined_area(uint8_t* pixels, uint8_t* mask) {
    const int32_t h = band_height();
    const AreaRect& a = areas.areaRect;
    const AreaRect r = walked();
    const int32_t cy = areas.areaCenterY;
    const int32_t line[3] = {byte_of(effects.linedRed), byte_of(effects.linedGreen), byte_of(effects.linedBlue)};
    const int32_t back[3] = {byte_of(effects.linedBackRed), byte_of(effects.linedBackGreen),
                             byte_of(effects.linedBackBlue)};
    const bool placeBack = effects.linedPlaceBackground != 0;
    const bool onAlpha = effects.opOnAlpha != 0;
    // Bands are counted from the selection's centre row. Integer division drops the fraction, so
    // the added h - 1 rounds away from the centre on both sides and no row is missed: with cy 50,
    // h 8 and rows 30 to 70, b0 is 26 and b1 is 74.
    const int32_t b0 = ((a.y1 - cy - h + 1) / h) * h + cy, b1 = ((a.y2 - cy + h - 1) / h) * h + cy;
    for (int32_t b = b0; b <= b1; b += h) {
        // The first band can start above the selection and the last one below it, so progress is
        // reported only for band tops strictly inside, which keeps the value positive.
        if (a.y1 < b && b < a.y2 && progress_update(b - a.y1) != 0) return 1;
        // Where the region was clamped at the image's top or bottom the band's middle lies past
        // the snapshot: the nearest snapshot row stands in.
        const int32_t mid = b + h / 2;
        const int32_t sampleRow = std::clamp(mid, core.snapshotY, core.snapshotY + core.snapshotHeight - 1);
        for (int32_t x = r.x1; x <= r.x2; ++x) {
            const uint8_t* sp = snapshot_at(x, sampleRow);
            if (!sp) continue;
            const int32_t sample[3] = {onAlpha ? sp[3] : sp[0], onAlpha ? sp[3] : sp[1], onAlpha ? sp[3] : sp[2]};
            const int32_t s = sample[0] + sample[1] + sample[2];
            // Half the line's thickness in whole rows. The sum s reaches 765, so k reaches h / 2:
            // with h 10, s 400 gives 4000 / 1530 = 2.
            const int32_t k = s * h / 1530;
            const int32_t yt = mid - k, yb = mid + k;
            // The part of the half thickness that k dropped, in 256ths, used to soften the two
            // edge rows. For s 400 and h 10 it is 669 % 256 = 157, about 0.61 of a row.
            const int32_t f = (s * h * 128 / 765) % 256;
            for (int32_t y = std::max(b, 0); y <= std::min(b + h - 1, core.targetHeight - 1); ++y) {
                const int32_t m = mask[index_of(x, y)];
                if (m == 0) continue;
                uint8_t* p = target_at(pixels, x, y);
                int32_t c[3];
                for (int i = 0; i < 3; ++i) {
                    // With k 0 both edges fall on the middle row and no row is solid; that row
                    // alone is blended by f, so a black sample, with f 0, shows no line.
                    if (yt < y && y < yb) {
                        c[i] = line[i];
                    } else if (y == yt || y == yb) {
                        // The edge mixes with the pixel's present value when no background colour
                        // is placed, so it is read before blend_first writes the pixel.
                        const int32_t bg = placeBack ? back[i] : onAlpha ? p[3] : p[i];
                        c[i] = byte_of((line[i] * f + bg * (256 - f)) / 256);
                    } else {
                        // Without a background colour the rest of the column takes the sample of
                        // the band's middle row, not the colour each row had.
                        c[i] = placeBack ? back[i] : sample[i];
                    }
                }
                blend_first(p, m, c[0], c[1], c[2]);
            }
        }
    }
    return 0;
}

// The region takes the lift both ways (a lift below 0 from a file moves points down and right)
// and the pen's reach right of and below the lifted points, so undo and redraw cover every line.
int16_t net_3d_setup(Image* image, int32_t view) {
    const int32_t reach = std::max(pen_size() - 1, 0);
    AreaRect e = grown(areas.areaRect, effects.net3dMoveX, effects.net3dMoveY, image);
    e.x2 = std::min(e.x2 + reach, image->width - 1);
    e.y2 = std::min(e.y2 + reach, image->height - 1);
    effects.opExtent = e;
    set_view_rect(e, view);
    return 0;
}

void net_3d_draw_line(uint8_t* pixels, const int32_t* rows, int32_t W, int32_t H, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, int32_t pen, int16_t r, int16_t g, int16_t b) {
    const bool onAlpha = effects.opOnAlpha != 0;
    const uint8_t grey_value = uint8_t(grey(byte_of(r), byte_of(g), byte_of(b)));
    // The ends of the square are computed in 64 bits and cut to the image, so points off the image
    // draw only the part that is inside. A pen of 0 draws nothing.
    const auto stamp = [&](int32_t x, int32_t y) {
        for (int32_t j = std::max(y, 0); j < std::min<int64_t>(int64_t(y) + pen, H); ++j)
            for (int32_t i = std::max(x, 0); i < std::min<int64_t>(int64_t(x) + pen, W); ++i) {
                uint8_t* p = pixels + size_t(rows[j] + i) * 4;
                if (onAlpha)
                    p[3] = grey_value;
                else
                    p[0] = uint8_t(r), p[1] = uint8_t(g), p[2] = uint8_t(b);
            }
    };
    // The loop runs along the longer axis, one stamp per step, so the line has no gaps; the ends
    // are swapped first because the loop only counts up. From (0, 0) to (4, 2), x 3 gives y 3 * 2
    // / 4 = 1.
    if (std::abs(int64_t(y1) - y2) < std::abs(int64_t(x1) - x2)) {
        if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
        for (int32_t x = x1; x <= x2; ++x)
            stamp(x, int32_t(int64_t(x - x1) * (y2 - y1) / std::max(x2 - x1, 1) + y1));
    } else {
        if (y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
        // Two equal end points also come here; the divisor 1 then lets the single stamp be drawn
        // without dividing by 0.
        const int32_t d = y2 - y1 == 0 ? 1 : y2 - y1;
        for (int32_t y = y1; y <= y2; ++y) stamp(int32_t(int64_t(y - y1) * (x2 - x1) / d + x1), y);
    }
}

int16_t net_3d_area(uint8_t* pixels, uint8_t* mask) {
    const AreaRect a = areas.areaRect;
    // A spacing below 1 would keep the grid loops from ever advancing.
    const int32_t Sx = std::clamp(effects.net3dSpacingX, 1, 100), Sy = std::clamp(effects.net3dSpacingY, 1, 100);
    const int64_t MX = effects.net3dMoveX, MY = effects.net3dMoveY;
    const int32_t pen = pen_size();
    const int16_t cr = int16_t(byte_of(effects.net3dRed)), cg = int16_t(byte_of(effects.net3dGreen)),
                  cb = int16_t(byte_of(effects.net3dBlue));
    const auto inside_area = [&](int32_t x, int32_t y) { return x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2; };
    const auto brightness = [&](int32_t x, int32_t y) {
        const uint8_t* p = snapshot_at(x, y);
        return p ? p[0] + p[1] + p[2] : 0;
    };
    // The mask only decides whether a grid point takes part. Its value is not a blend weight here,
    // and the lines themselves are not masked.
    const auto masked = [&](int32_t x, int32_t y) { return in_target(x, y) && mask[index_of(x, y)] != 0; };
    for (int32_t y = a.y1; y <= a.y2; y += Sy) {
        if (progress_update(y - a.y1) != 0) return 1;
        for (int32_t x = a.x1; x <= a.x2; x += Sx) {
            if (!snapshot_at(x, y) || !masked(x, y)) continue;
            const int64_t sP = brightness(x, y);
            // The lift grows with brightness: black stays in place and white moves by the full
            // setting. At x 100 with MX 20, a sum of 382 moves the point by 9, to 91.
            const int32_t px = int32_t(x - sP * MX / 765), py = int32_t(y - sP * MY / 765);
            const int32_t qx = x + Sx, ry = y + Sy;
            // Each point joins only its right and lower neighbours, so no grid edge is drawn
            // twice. The neighbour is lifted by its own brightness, which makes the lines meet
            // where its own lines start.
            if (inside_area(qx, y) && masked(qx, y)) {
                const int64_t sQ = brightness(qx, y);
                net_3d_draw_line(pixels, core.targetRows, core.targetWidth, core.targetHeight, px, py,
                                 int32_t(qx - sQ * MX / 765), int32_t(y - sQ * MY / 765), pen, cr, cg, cb);
            }
            if (inside_area(x, ry) && masked(x, ry)) {
                const int64_t sR = brightness(x, ry);
                net_3d_draw_line(pixels, core.targetRows, core.targetWidth, core.targetHeight, px, py,
                                 int32_t(x - sR * MX / 765), int32_t(ry - sR * MY / 765), pen, cr, cg, cb);
            }
        }
    }
    // The lines reach past the selection: the runner redraws this rectangle.
    areas.areaRect = effects.opExtent;
    return 0;
}
