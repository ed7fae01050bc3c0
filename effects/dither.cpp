/*
 * Adds interpolated noise to the selected pixels, or writes the mask into the alpha channel.
 * Dither keeps just two grid rows of random offsets per channel, one above and one below the
 * current pixel row, and moves them down as the walk crosses a grid line, so rows must be visited
 * from top to bottom. Make Alpha covers the whole target instead of the selection's box and
 * samples the source's grey value bilinearly when luminance is wanted. Both workers answer 1 on
 * cancel or after showing a failure message.
 */
#include "effects/dither.h"

#include <algorithm>

#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/random.h"
#include "core/text.h"
#include "effects/area_access.h"

using namespace area_access;

namespace {

constexpr int16_t kMessageNoMemory = 22;
constexpr int16_t kMessageNoResultMemory = 70;
constexpr const char* kRowNames[6] = {"rhi1", "ghi1", "bhi1", "rhi2", "ghi2", "bhi2"};

// The grid steps: below 1 they would divide by zero, so the catalogue's range holds.
int32_t grid_step(int32_t v) { return std::clamp(v, 1, 100); }

// The six noise rows of one run, freed whatever way it ends.
struct NoiseRows {
    int32_t* row[6] = {};
    // Stops at the first failure; the rows obtained so far are released by the destructor, and the
    // untouched entries are still null.
    bool alloc(int64_t count) {
        for (int i = 0; i < 6; ++i) {
            row[i] = static_cast<int32_t*>(mem_alloc(count * 4, kRowNames[i]));
            if (!row[i]) return false;
        }
        return true;
    }
    ~NoiseRows() {
        for (int32_t*& r : row)
            if (r) mem_free(r);
    }
};

}  // namespace

int16_t dither_setup(Image*, int32_t view) {
    effects.opExtent = areas.areaRect;
    set_view_rect(effects.opExtent, view);
    return 0;
}

int16_t dither_area(uint8_t* pixels, uint8_t* mask) {
    const int32_t Xd = grid_step(effects.ditherWidth), Yd = grid_step(effects.ditherHeight);
    const int32_t W = core.targetWidth;
    NoiseRows rows;
    // The rows are indexed by image column with only every Xd-th entry used. The extra Xd entries
    // hold the grid point right of the last column: with W 10 and Xd 4, column 9 reads points 8
    // and 12.
    if (!rows.alloc(int64_t(W) + Xd)) {
        message_box(kMessageNoMemory);
        return 1;
    }
    int32_t** up = rows.row;       // red, green, blue of the upper grid row
    int32_t** down = rows.row + 3;  // and of the lower one
    // The clamp keeps an extreme setting within 32 bits before nonzero_long. An amount of 20 gives
    // 51.
    const int64_t amp = nonzero_long(int32_t(std::clamp<int64_t>(int64_t(effects.ditherAmount) * 255 / 100, -1 << 24, 1 << 24)));
    const int64_t half = amp / 2;
    // Centres the noise around 0: with amp 51, a random value of 0 gives -25 and 32767 gives 26.
    const auto draw = [&] { return int32_t(amp * random_next() / 32767 - half); };
    random_seed(3);
    // Fills both grid rows before the walk, because a selection that starts in the middle of a
    // cell needs its upper and lower points at once.
    for (int32_t g = 0; g < W + Xd; g += Xd)
        for (int i = 0; i < 6; ++i) rows.row[i][g] = draw();

    const AreaRect r = walked();
    const bool keepGray = effects.ditherKeepGray != 0;
    for (int32_t y = r.y1; y <= r.y2; ++y) {
        if (y % 8 == 0 && progress_update(y - areas.areaRect.y1) != 0) return 1;
        // Cells are aligned to the image's origin, not to the selection.
        const int32_t v = y % Yd;
        // On a grid line the lower row becomes the upper one, which keeps the noise continuous
        // between cells, and a new lower row is drawn. This happens regardless of the mask, so the
        // mask's shape does not alter the noise sequence.
        if (v == 0)
            for (int32_t g = 0; g < W + Xd; g += Xd)
                for (int c = 0; c < 3; ++c) up[c][g] = down[c][g], down[c][g] = draw();
        // The grid column at or left of the first pixel: x1 = 13 with Xd 5 gives 10.
        const int32_t e = r.x1 - r.x1 % Xd;
        int32_t UL[3], UR[3], LL[3], LR[3];
        for (int c = 0; c < 3; ++c) UL[c] = up[c][e], UR[c] = up[c][e + Xd], LL[c] = down[c][e], LR[c] = down[c][e + Xd];
        for (int32_t x = r.x1; x <= r.x2; ++x) {
            const int32_t u = x % Xd;
            // The corners of the first cell are already loaded, so shifting them at x == e would
            // skip a cell. This step also has to precede the mask test, or unselected pixels on a
            // grid column would leave stale corners.
            if (u == 0 && x != e)
                for (int c = 0; c < 3; ++c)
                    UL[c] = UR[c], UR[c] = up[c][x + Xd], LL[c] = LR[c], LR[c] = down[c][x + Xd];
            const int32_t m = mask[index_of(x, y)];
            if (m == 0) continue;
            // The weights always add up to Xd * Yd. In a 4 by 4 cell, u = 1 and v = 0 give 12 and
            // 4 for the upper corners, that is three quarters left and one quarter right. They are
            // 64-bit because weight times offset can exceed 32 bits.
            const int64_t w00 = int64_t(Xd - u) * (Yd - v), w10 = int64_t(u) * (Yd - v), w01 = int64_t(Xd - u) * v,
                          w11 = int64_t(u) * v;
            const int64_t S = w00 + w10 + w01 + w11;
            int32_t n[3];
            for (int c = 0; c < 3; ++c) {
                // Reusing the first channel's offset shifts all three equally, so the noise adds
                // no tint.
                if (c > 0 && keepGray) {
                    n[c] = n[0];
                    continue;
                }
                n[c] = int32_t((w00 * UL[c] + w10 * UR[c] + w01 * LL[c] + w11 * LR[c]) / S);
            }
            uint8_t* p = target_at(pixels, x, y);
            const int32_t R = byte_of(int64_t(p[0]) + n[0]), G = byte_of(int64_t(p[1]) + n[1]),
                          B = byte_of(int64_t(p[2]) + n[2]);
            if (effects.opOnAlpha) {
                const int32_t a = p[3];
                // Each channel is blended with the old alpha before its table lookup; both terms
                // are bytes and the weights add up to 255, so the index stays within 0 to 255.
                p[3] = uint8_t(lumaTables.blue[size_t((a * (255 - m) + B * m) / 255)] +
                               lumaTables.green[size_t((a * (255 - m) + G * m) / 255)] +
                               lumaTables.red[size_t((a * (255 - m) + R * m) / 255)]);
            } else {
                p[0] = uint8_t((p[0] * (255 - m) + R * m) / 255);
                p[1] = uint8_t((p[1] * (255 - m) + G * m) / 255);
                p[2] = uint8_t((p[2] * (255 - m) + B * m) / 255);
            }
        }
    }
    return 0;
}

int16_t make_alpha_setup(Image* image, int32_t view) {
    // Every alpha byte of the image is rewritten, including those outside the selection, so the
    // extent is the whole image.
    effects.opExtent = whole(image);
    if (effects.makeAlphaWithSourceLuminance && !core.sourceImage && core.imageCount > 0 && !core.theimgs.empty())
        core.sourceImage = core.theimgs[0];
    set_view_rect(effects.opExtent, view);
    return 0;
}

int16_t make_alpha_area(uint8_t* pixels, uint8_t* mask) {
    // Without a source the luminance option has no effect and the mask alone becomes the alpha.
    const bool withLuminance = effects.makeAlphaWithSourceLuminance != 0 && core.sourceImage;
    const uint8_t* src = nullptr;
    const int32_t* srcRows = nullptr;
    int32_t srcW = 0, srcH = 0;
    if (withLuminance) {
        Image* s = core.sourceImage;
        if (s == core.targetImage) {
            src = core.snapshotPixels, srcRows = core.snapshotRows, srcW = core.snapshotWidth, srcH = core.snapshotHeight;
        } else {
            if (lock_image(s) != 0) {
                message_box(kMessageNoResultMemory);
                return 1;
            }
            src = s->pixels, srcRows = s->rowTable, srcW = s->width, srcH = s->height;
        }
        image_make_alpha_opaque(s);
    }
    const int32_t halfW = (srcW + 1) / 2, halfH = (srcH + 1) / 2;
    const int32_t rx2 = nonzero_long(2 * areas.areaRadiusX), ry2 = nonzero_long(2 * areas.areaRadiusY);
    const auto lum_at = [&](int32_t x, int32_t y) -> int32_t {
        // Neighbours outside the source count as black, so the alpha fades out at its border.
        if (x < 0 || y < 0 || x >= srcW || y >= srcH) return 0;
        const uint8_t* p = src + size_t(srcRows[y] + x) * 4;
        return grey(p[0], p[1], p[2]);
    };
    // The loop below runs over all target rows, so the progress total is the image's height.
    progress_set_total(core.targetHeight);
    for (int32_t y = 0; y < core.targetHeight; ++y) {
        if (y % 8 == 0 && progress_update(y) != 0) return 1;
        const double sy = double(y - areas.areaCenterY) / ry2 * srcH + halfH;
        const int32_t iy = int32_t(sy), qy = int32_t((sy - iy) * 256);
        for (int32_t x = 0; x < core.targetWidth; ++x) {
            const int32_t k = index_of(x, y);
            int32_t m = mask[k];
            if (withLuminance && m != 0) {
                const double sx = double(x - areas.areaCenterX) / rx2 * srcW + halfW;
                const int32_t ix = int32_t(sx), qx = int32_t((sx - ix) * 256);
                const int32_t w00 = (256 - qx) * (256 - qy), w10 = qx * (256 - qy), w01 = (256 - qx) * qy, w11 = qx * qy;
                const int64_t sum = int64_t(w00) * lum_at(ix, iy) + int64_t(w10) * lum_at(ix + 1, iy) +
                                    int64_t(w01) * lum_at(ix, iy + 1) + int64_t(w11) * lum_at(ix + 1, iy + 1);
                const int32_t lum = byte_of(sum / nonzero_long(w00 + w10 + w01 + w11));
                // The luminance scales the mask: 128 under a mask of 128 gives 64.
                m = lum * m / 255;
            }
            pixels[size_t(k) * 4 + 3] = uint8_t(m);
        }
    }
    // Set only after the last row, so a cancelled run does not reach it.
    core.targetImage->hasAlpha = 1;
    return 0;
}
