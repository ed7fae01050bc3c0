/*
 * Paints a source image onto the target as a flat card seen in perspective, then fades the result
 * by the transparency settings. perspective_setup picks a source and makes the whole image the
 * area; perspective_area refreshes the placement, maps each target pixel back into the source and
 * records in the mask which pixels were placed. From those it derives the area's box, centre and
 * radii, which perspective_fade_placed needs when it blends the placed pixels with the snapshot.
 * The snapshot has to hold the target's pixels from before the run.
 */
#include "effects/card_placement.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/progress.h"
#include "core/text.h"
#include "display/state.h"
#include "effects/area_access.h"
#include "effects/outline_preview.h"

using namespace area_access;

namespace {

constexpr int16_t kMessageNoResultMemory = 70;

int32_t nz(int32_t v) { return v == 0 ? 1 : v; }

// The weight along one axis for the breakpoints a0..a3 of the ramps.
int32_t ramp(int32_t p, const int32_t a[4], int32_t L) {
    // A trapezoid: 0 outside a[0]..a[3], L between a[1] and a[2], linear in between. With a = {0,
    // 25, 75, 100} and L = 255, p = 10 gives 102.
    if (p < a[0] || p > a[3]) return 0;
    if (p < a[1]) return (p - a[0]) * L / nz(a[1] - a[0]);
    if (p > a[2]) return (a[3] - p) * L / nz(a[3] - a[2]);
    return L;
}

void breakpoints(int32_t lo, int32_t hi, int32_t E, int32_t G, int32_t a[4]) {
    // G shrinks the span from both ends, not at all at 100 and down to its middle at 0. E sets the
    // ramp length, up to half the span at 100. For 0..200 with E = 50 and G = 80 the breakpoints
    // are 20, 60, 140 and 180.
    const int32_t g = (hi - lo) * (100 - G) / 200;
    a[0] = lo + g;
    a[3] = hi - g;
    // E = 1 gets no ramp here; perspective_fade_placed softens the boundary pixels for it instead.
    a[1] = E <= 1 ? a[0] : a[0] + (a[3] - a[0]) * E / 200;
    a[2] = a[3] - (a[1] - a[0]);
}

}  // namespace

int16_t perspective_setup(Image* image, int32_t view) {
    // Without a chosen source the first image in the list is taken.
    if (!core.sourceImage && core.imageCount > 0 && !core.theimgs.empty()) core.sourceImage = core.theimgs[0];
    areas.areaRect = effects.opExtent = whole(image);
    set_view_rect(effects.opExtent, view);
    return 0;
}

int16_t perspective_fade_placed(Image* target, uint8_t* mask) {
    if (!mask) return 1;
    const int32_t L = std::clamp(areas.TranLevel, 0, 255), E = std::clamp(areas.TranEdge, 0, 100),
                  G = std::clamp(areas.TranGrow, 0, 100);
    // Full level, no edge and full size would change nothing, so the placement stays as painted.
    if (E == 0 && G == 100 && L == 255) return 0;
    const int32_t W = target->width, H = target->height;
    const AreaRect& r = areas.areaRect;
    const int32_t x1 = clamp_long(r.x1, 0, W - 1), x2 = clamp_long(r.x2, 0, W - 1);
    const int32_t y1 = clamp_long(r.y1, 0, H - 1), y2 = clamp_long(r.y2, 0, H - 1);
    uint8_t* pixels = target->pixels;
    const bool onAlpha = effects.opOnAlpha != 0;
    const auto blend = [&](int32_t x, int32_t y, int32_t k) {
        // The target already holds the placed pixel, so k = 255 keeps it and k = 0 brings back the
        // snapshot's. Both are read at the same x and y, which needs a snapshot that starts at the
        // image's corner.
        uint8_t* n = pixels + size_t(target->rowTable[y] + x) * 4;
        const uint8_t* o = core.snapshotPixels + size_t(core.snapshotRows[y] + x) * 4;
        if (onAlpha) {
            n[3] = uint8_t((o[3] * (255 - k) + n[3] * k) / 255);
            return;
        }
        for (int c = 0; c < 3; ++c) n[c] = uint8_t((o[c] * (255 - k) + n[c] * k) / 255);
    };
    const auto mask_at = [&](int32_t x, int32_t y) -> uint8_t& { return mask[size_t(target->rowTable[y] + x)]; };

    // With no edge and full size every placed pixel gets the same weight, so no row or column
    // spans are needed.
    if (E == 0 && G == 100) {
        for (int32_t y = y1; y <= y2; ++y)
            for (int32_t x = x1; x <= x2; ++x)
                if (mask_at(x, y)) mask_at(x, y) = uint8_t(L), blend(x, y, L);
        return 0;
    }
    std::vector<int32_t> xp1, xp2, yp1, yp2;
    try {
        // Each span starts reversed (first past the end, last at -1), so the first placed pixel
        // sets both ends.
        xp1.assign(size_t(H), W), xp2.assign(size_t(H), -1), yp1.assign(size_t(W), H), yp2.assign(size_t(W), -1);
    } catch (const std::bad_alloc&) {
        // Without memory for the spans the placement simply stays unfaded.
        return 0;
    }
    // The spans are gathered in a pass of their own because the next pass rewrites the mask they
    // are read from.
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x)
            if (mask_at(x, y)) {
                xp1[size_t(y)] = std::min(xp1[size_t(y)], x), xp2[size_t(y)] = std::max(xp2[size_t(y)], x);
                yp1[size_t(x)] = std::min(yp1[size_t(x)], y), yp2[size_t(x)] = std::max(yp2[size_t(x)], y);
            }
    for (int32_t y = y1; y <= y2; ++y) {
        int32_t a[4];
        breakpoints(xp1[size_t(y)], xp2[size_t(y)], E, G, a);
        for (int32_t x = x1; x <= x2; ++x) {
            if (!mask_at(x, y)) continue;
            int32_t b[4];
            breakpoints(yp1[size_t(x)], yp2[size_t(x)], E, G, b);
            // The row's and the column's ramps multiply, so corners fade faster than sides: at L =
            // 255, 127 on both axes gives 63.
            int32_t m = ramp(x, a, L) * ramp(y, b, L) / 255;
            mask_at(x, y) = uint8_t(m);
            if (E == 1) {
                // The image border is tested first, which keeps the four neighbour reads inside
                // the mask.
                const bool boundary = x == 0 || x == W - 1 || y == 0 || y == H - 1 || !mask_at(x - 1, y) ||
                                      !mask_at(x + 1, y) || !mask_at(x, y - 1) || !mask_at(x, y + 1);
                if (boundary) {
                    // Held at 1 or more, since pixels visited later take a mask byte of 0 for a
                    // neighbour that is not placed.
                    m = m / 2 == 0 ? 1 : m / 2;
                    mask_at(x, y) = uint8_t(m);
                }
            }
            blend(x, y, m);
        }
    }
    return 0;
}

int16_t perspective_area(uint8_t*, uint8_t* mask) {
    Image* target = core.targetImage;
    const int32_t W = target->width, H = target->height;
    const bool compositing = core.withAlpha && target->hasAlpha;
    progress_begin_cancellable("Perspective Placement", H, 2);

    // The preview computes the placement and leaves the outline drawn over the run's view; when
    // it cannot (the source is in no view), the placement is computed here all the same, so the
    // run never uses one left from other settings or images.
    perspective_outline_erase();
    // Set only after the erase above, which still ran with the previous view and window.
    effects.perspectiveTargetView = areas.targetViewIndex;
    if (areas.targetViewIndex >= 0 && areas.targetViewIndex < display.viewCount)
        effects.perspectiveTargetWnd = display.viewWnds[size_t(areas.targetViewIndex)];
    const int16_t show = effects.perspectiveShow;
    // Switched on just for this call and put back after it, so the user's own setting survives the
    // run.
    effects.perspectiveShow = 1;
    const int16_t refused = perspective_preview_setup();
    effects.perspectiveShow = show;
    if (refused && core.sourceImage) perspective_place(core.sourceImage, target);

    Image* sourceImage = core.sourceImage;
    const uint8_t* src;
    const int32_t* srcRows;
    int32_t Ws, Hs;
    bool opaque = false;
    if (!sourceImage || sourceImage == target) {
        // With no other image the card shows the target itself. It is read from the snapshot
        // because the loop overwrites the target's pixels as it goes.
        src = core.snapshotPixels, srcRows = core.snapshotRows, Ws = core.snapshotWidth, Hs = core.snapshotHeight;
        // Without an alpha channel the alpha bytes say nothing, so every pixel inside the source
        // counts as visible.
        opaque = !target->hasAlpha;
    } else {
        if (lock_image(sourceImage) != 0) {
            message_box(kMessageNoResultMemory);
            progress_end();
            return 1;
        }
        image_make_alpha_opaque(sourceImage);
        src = sourceImage->pixels, srcRows = sourceImage->rowTable, Ws = sourceImage->width, Hs = sourceImage->height;
    }

    const auto& M = effects.perspectiveMatrix;
    const auto& T = effects.perspectiveShift;
    // The adjugate of the 3 x 3 matrix made of M's first two columns and T, which takes target
    // positions back to the card. Dividing by the determinant is not needed, as the scale cancels
    // in the quotients by w. With M the identity and T = (0, 0, 1), sx is just u + shw.
    const double A00 = T[2] * M[1][1] - T[1] * M[2][1], A01 = T[0] * M[2][1] - T[2] * M[0][1],
                 A02 = T[1] * M[0][1] - T[0] * M[1][1];
    const double A10 = T[1] * M[2][0] - T[2] * M[1][0], A11 = T[2] * M[0][0] - T[0] * M[2][0],
                 A12 = T[0] * M[1][0] - T[1] * M[0][0];
    const double A20 = M[2][1] * M[1][0] - M[2][0] * M[1][1], A21 = M[2][0] * M[0][1] - M[2][1] * M[0][0],
                 A22 = M[1][1] * M[0][0] - M[1][0] * M[0][1];
    // The placement's determinant: a target pixel sees the card in front of the viewer only where
    // w has its sign (the card's depth there is det / w). Pixels on the horizon (w = 0) or whose
    // ray meets the card's plane behind the viewer are not placed, so nothing divides by zero
    // and no mirrored copy is painted.
    const double det = M[0][0] * A00 + M[0][1] * A10 + T[0] * A20;
    const int32_t thw = effects.perspectiveTargetHalfW, thh = effects.perspectiveTargetHalfH;
    const int32_t shw = effects.perspectiveSourceHalfW, shh = effects.perspectiveSourceHalfH;

    // Rows are independent (each writes its own pixels and mask bytes and its own span of placed
    // columns), so they are shared among threads with the pixels of a one-thread run.
    std::vector<int32_t> left(size_t(H), W), right(size_t(H), -1);
    // Rows without a placed pixel keep right at -1, which the box loop below tests.
    uint8_t* pixels = target->pixels;
    const auto row = [&](int32_t y) {
        const double v = y - thh;
        int32_t first = W, last = -1;  // kept here, not in the shared arrays, until the row ends
        for (int32_t x = 0; x < W; ++x) {
            const size_t i = size_t(target->rowTable[y] + x);
            const double u = x - thw;
            const double w = A20 * u + A21 * v + A22;
            if (!(w * det > 0)) {
                mask[i] = 0;
                continue;
            }
            const double sx = (A00 * u + A01 * v + A02) / w + shw, sy = (A10 * u + A11 * v + A12) / w + shh;
            // ix < -8 exactly when sx <= -8, ix > Ws + 8 when sx >= Ws + 9 (so also for NaN).
            if (!(sx > -8.0 && sx < Ws + 9.0 && sy > -8.0 && sy < Hs + 9.0)) {
                mask[i] = 0;
                continue;
            }
            // Rounds down for negative positions too: sx = -0.25 gives ix = -1 and kx = 192, where
            // plain truncation would give 0 and a negative fraction.
            const int32_t ix = sx >= 0 ? int32_t(sx) : int32_t(sx - 1), iy = sy >= 0 ? int32_t(sy) : int32_t(sy - 1);
            const int32_t kx = int32_t((sx - ix) * 256.0), ky = int32_t((sy - iy) * 256.0);
            // The four weights always add up to 65536. For kx = 64 and ky = 128 they are 24576,
            // 8192, 24576 and 8192.
            const int32_t wt[4] = {(256 - kx) * (256 - ky), kx * (256 - ky), (256 - kx) * ky, kx * ky};
            uint8_t* p = pixels + i * 4;
            int32_t sum[3] = {0, 0, 0};
            bool placed = false;
            for (int k = 0; k < 4; ++k) {
                // Bit 0 of k steps the column and bit 1 the row, in the order of wt.
                const int32_t cx = ix + (k & 1), cy = iy + (k >> 1);
                // A corner outside the source or fully transparent takes the target's own pixel,
                // so the card's edges blend smoothly into what lies beneath. With no visible
                // corner the sum gives that pixel back and the mask stays 0.
                const uint8_t* q = p;
                if (cx >= 0 && cx < Ws && cy >= 0 && cy < Hs) {
                    const uint8_t* s = src + size_t(srcRows[cy] + cx) * 4;
                    if (opaque || s[3] != 0) q = s, placed = true;
                }
                for (int c = 0; c < 3; ++c) sum[c] += wt[k] * q[c];
            }
            int32_t value = 255;
            if (compositing) {
                // The target's alpha limits how much of the card shows and becomes the mask value;
                // the alpha byte itself is left alone.
                const int32_t A = p[3];
                for (int c = 0; c < 3; ++c) p[c] = uint8_t((byte_of(sum[c] / 65536) * A + p[c] * (255 - A)) / 255);
                value = A;
            } else {
                for (int c = 0; c < 3; ++c) p[c] = uint8_t(byte_of(sum[c] / 65536));
            }
            if (placed) {
                mask[i] = uint8_t(value);
                first = std::min(first, x), last = std::max(last, x);
            } else {
                mask[i] = 0;
            }
        }
        left[size_t(y)] = first, right[size_t(y)] = last;
    };
    // A non-zero answer leaves before the area is updated or the fade runs.
    if (parallel_rows(0, H - 1, row, [](int32_t done) { return progress_update(done); }) != 0) {
        progress_end();
        return 1;
    }
    // Starts reversed so that the first row with placed pixels sets it. If nothing was placed, the
    // checks below turn it into the single point (0, 0).
    AreaRect box{W, H, 0, 0};
    for (int32_t y = 0; y < H; ++y) {
        if (right[size_t(y)] < 0) continue;
        box.x1 = std::min(box.x1, left[size_t(y)]), box.x2 = std::max(box.x2, right[size_t(y)]);
        box.y1 = std::min(box.y1, y), box.y2 = std::max(box.y2, y);
    }
    if (box.x2 < box.x1) box.x1 = box.x2 = 0;
    if (box.y2 < box.y1) box.y1 = box.y2 = 0;
    areas.areaRect = box;
    areas.areaCenterX = (box.x1 + box.x2) / 2, areas.areaCenterY = (box.y1 + box.y2) / 2;
    // The centre rounds down, so the larger of the two distances is needed to reach both edges:
    // for 10..21 the centre is 15 and the radius 6.
    areas.areaRadiusX = std::max(std::abs(box.x2 - areas.areaCenterX), std::abs(areas.areaCenterX - box.x1));
    areas.areaRadiusY = std::max(std::abs(box.y2 - areas.areaCenterY), std::abs(areas.areaCenterY - box.y1));
    set_view_rect(box, areas.targetViewIndex);
    // Uses the view rectangle that set_view_rect has just stored.
    areas.areaViewCenterX = (areas.areaViewRect.x1 + areas.areaViewRect.x2) / 2;
    areas.areaViewCenterY = (areas.areaViewRect.y1 + areas.areaViewRect.y2) / 2;
    // Has to come after areaRect is set, because the fade walks only that box.
    if (!core.progressCancelled && !(areas.TranEdge == 0 && areas.TranLevel == 255 && areas.TranGrow == 100))
        perspective_fade_placed(target, mask);
    progress_end();
    return core.progressCancelled ? 1 : 0;
}
