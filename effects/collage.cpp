/*
 * Mixes a second image into the target. A set-up first picks a source and fixes the redrawn
 * extent, and its area worker then reads the choice back through fix_source. The workers differ
 * only in the lambdas they hand to walk, which visits the rows, blends by source alpha times mask
 * weight and stops on cancel. Merge and the stretched case of Add Images and Subtract map pixels
 * through Stretch and sample with bilinear; Place and the near-equal case copy pixels 1:1. A
 * worker answers 1 when it has no source or is cancelled, otherwise 0.
 */
#include "effects/collage.h"

#include <cmath>
#include <cstdlib>

#include "core/messages.h"
#include "core/progress.h"
#include "core/text.h"
#include "effects/area_access.h"

using namespace area_access;

namespace {

constexpr int16_t kMessageNoResultMemory = 70;

// The choice is stored in core.sourceImage and not returned, because the area worker that runs
// later reads it from there. A source already chosen is kept.
void choose_default_source() {
    if (!core.sourceImage && core.imageCount > 0 && !core.theimgs.empty()) core.sourceImage = core.theimgs[0];
}

int16_t extent_setup(Image* image, int32_t view) {
    choose_default_source();
    // A stretched or shifted read can reach any pixel of the source, so when the target is its own
    // source the extent must be the whole image, not just the selection's box.
    effects.opExtent = core.sourceImage == image ? whole(image) : areas.areaRect;
    set_view_rect(effects.opExtent, view);
    return 0;
}

// The source as the engines read it.
struct Source {
    const uint8_t* pixels = nullptr;
    const int32_t* rows = nullptr;
    int32_t w = 0, h = 0;
    bool opaque = false;  // the target as its own source without alpha
    const uint8_t* at(int32_t x, int32_t y) const { return pixels + size_t(rows[y] + x) * 4; }
    int32_t alpha(const uint8_t* p) const { return opaque ? 255 : p[3]; }
};

// Fills s with the pixels to read, or answers false when there is no source or it cannot be
// locked; callers then return 1 before touching the target.
bool fix_source(Source& s) {
    Image* src = core.sourceImage;
    if (!src) return false;
    // The target is overwritten while the source is read, so a self-merge reads the snapshot;
    // otherwise later pixels would sample ones already blended.
    if (src == core.targetImage) {
        image_make_alpha_opaque(src);
        s = {core.snapshotPixels, core.snapshotRows, core.snapshotWidth, core.snapshotHeight, src->hasAlpha == 0};
        return true;
    }
    if (lock_image(src) != 0) {
        message_box(kMessageNoResultMemory);
        return false;
    }
    image_make_alpha_opaque(src);
    s = {src->pixels, src->rowTable, src->width, src->height, false};
    return true;
}

struct Sample {
    int32_t a = 0;
    int32_t c[3] = {0, 0, 0};
};

// The bilinear sample with 8-bit fractions; a neighbour outside the source or transparent takes
// the old colour, one outside also alpha 0.
Sample bilinear(const Source& s, double sx, double sy, const int32_t old[3]) {
    const int32_t ix = int32_t(sx), iy = int32_t(sy);
    // Fractions in 1/256 steps: sx = 10.25 gives ix 10 and qx 64, so column 10 weighs 192 and
    // column 11 weighs 64. The four products add up to 65536 whatever the fractions are.
    const int32_t qx = int32_t((sx - ix) * 256), qy = int32_t((sy - iy) * 256);
    const int32_t w[4] = {(256 - qx) * (256 - qy), qx * (256 - qy), (256 - qx) * qy, qx * qy};
    const int32_t S = nonzero_long(w[0] + w[1] + w[2] + w[3]);
    int64_t sa = 0, sc[3] = {0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const int32_t x = ix + (k & 1), y = iy + (k >> 1);
        int32_t a = 0;
        const int32_t* c = old;
        int32_t own[3];
        if (x >= 0 && x < s.w && y >= 0 && y < s.h) {
            const uint8_t* p = s.at(x, y);
            a = s.alpha(p);
            // Only a neighbour with some alpha contributes its own colour, so the hidden colour of
            // transparent pixels does not bleed into soft edges.
            if (a != 0) own[0] = p[0], own[1] = p[1], own[2] = p[2], c = own;
        }
        sa += int64_t(w[k]) * a;
        for (int i = 0; i < 3; ++i) sc[i] += int64_t(w[k]) * c[i];
    }
    Sample out;
    out.a = byte_of(sa / S);
    if (out.a != 0)
        for (int i = 0; i < 3; ++i) out.c[i] = byte_of(sc[i] / S);
    return out;
}

// The common walk: every eighth image row reports progress; combine gives the new colour and
// the source weight of a masked pixel, or false to leave it.
template <class Row, class Combine>
int16_t walk(uint8_t* pixels, const uint8_t* mask, bool allWeights, Row row, Combine combine) {
    const AreaRect r = walked();
    for (int32_t y = r.y1; y <= r.y2; ++y) {
        if (y % 8 == 0 && progress_update(y - areas.areaRect.y1) != 0) return 1;
        row(y);
        for (int32_t x = r.x1; x <= r.x2; ++x) {
            const int32_t k = index_of(x, y);
            const int32_t m = allWeights ? 255 : mask[k];
            if (m == 0) continue;
            uint8_t* p = pixels + size_t(k) * 4;
            // In an alpha run the alpha byte stands in for all three channels, so combine works
            // the same way and grey folds the three results back into one byte.
            const int32_t old[3] = {effects.opOnAlpha ? p[3] : p[0], effects.opOnAlpha ? p[3] : p[1],
                                    effects.opOnAlpha ? p[3] : p[2]};
            Sample s;
            if (!combine(x, y, old, s)) continue;
            // Alpha 128 under a full mask gives weight 128; source 200 over old 100 then becomes
            // (128 * 200 + 127 * 100) / 255 = 150.
            const int32_t w = s.a * m / 255;
            int32_t c[3];
            for (int i = 0; i < 3; ++i) c[i] = (w * s.c[i] + (255 - w) * old[i]) / 255;
            if (effects.opOnAlpha)
                p[3] = uint8_t(grey(c[0], c[1], c[2]));
            else
                p[0] = uint8_t(c[0]), p[1] = uint8_t(c[1]), p[2] = uint8_t(c[2]);
        }
    }
    return 0;
}

// Maps target coordinates to source coordinates so that the selection's box spans the whole
// source. With a source 200 wide and radius 50, the column 50 left of the centre maps to 0 and the
// one 25 right of it to 150. The divisors pass through nonzero_long because a radius can be 0.
struct Stretch {
    int32_t halfW, halfH, rx2, ry2;
    explicit Stretch(const Source& s)
        : halfW((s.w + 1) / 2),
          halfH((s.h + 1) / 2),
          rx2(nonzero_long(2 * areas.areaRadiusX)),
          ry2(nonzero_long(2 * areas.areaRadiusY)) {}
    double sx(const Source& s, int32_t x) const { return double(x - areas.areaCenterX) / rx2 * s.w + halfW; }
    double sy(const Source& s, int32_t y) const { return double(y - areas.areaCenterY) / ry2 * s.h + halfH; }
};

// Add Images and Subtract: 1:1 from the selection's corner when the sizes nearly match, else
// stretched like Merge; combine takes the source and old value of a channel.
template <class Channel>
int16_t combine_area(uint8_t* pixels, uint8_t* mask, Channel channel) {
    Source s;
    if (!fix_source(s)) return 1;
    const Stretch st(s);
    // A difference of up to 2 pixels counts as the same size, which avoids blurring the source by
    // a minimal stretch; the clamps below then repeat the last row or column where the box is
    // larger.
    const bool exact = std::abs(s.w - st.rx2) <= 2 && std::abs(s.h - st.ry2) <= 2;
    double sy = 0;
    return walk(
        pixels, mask, false, [&](int32_t y) { sy = st.sy(s, y); },
        [&](int32_t x, int32_t y, const int32_t old[3], Sample& out) {
            Sample src;
            if (exact) {
                const uint8_t* p = s.at(clamp_long(x - areas.areaRect.x1, 0, s.w - 1),
                                        clamp_long(y - areas.areaRect.y1, 0, s.h - 1));
                src.a = s.alpha(p);
                src.c[0] = p[0], src.c[1] = p[1], src.c[2] = p[2];
            } else {
                src = bilinear(s, st.sx(s, x), sy, old);
            }
            // A transparent source pixel has no colour to combine, so the target pixel stays as it
            // is.
            if (src.a == 0) return false;
            out.a = src.a;
            for (int i = 0; i < 3; ++i) out.c[i] = channel(src.c[i], old[i]);
            return true;
        });
}

}  // namespace

int16_t merge_setup(Image* image, int32_t view) { return extent_setup(image, view); }
int16_t add_images_setup(Image* image, int32_t view) { return extent_setup(image, view); }
int16_t subtract_setup(Image* image, int32_t view) { return extent_setup(image, view); }

// Replaces the selection's box with one of the source's size around the same centre, cut to the
// image. This has to come before opExtent, which is taken from the new box. A source 100 wide
// centred on 200 gives columns 150 to 250.
int16_t place_setup(Image* image, int32_t view) {
    choose_default_source();
    const Image* src = core.sourceImage ? core.sourceImage : image;
    const int32_t hw = nonzero_long(src->width / 2), hh = nonzero_long(src->height / 2);
    const int32_t W = image->width, H = image->height;
    const int32_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    areas.areaRect = {clamp_long(cx - hw, 0, W - 1), clamp_long(cy - hh, 0, H - 1), clamp_long(cx + hw, 0, W - 1),
                      clamp_long(cy + hh, 0, H - 1)};
    effects.opExtent = core.sourceImage == image ? whole(image) : areas.areaRect;
    set_view_rect(effects.opExtent, view);
    return 0;
}

int16_t merge_area(uint8_t* pixels, uint8_t* mask) {
    Source s;
    if (!fix_source(s)) return 1;
    const Stretch st(s);
    const bool warp = effects.mergeWarp != 0;
    const AreaRect r = walked();
    double sy = 0;
    int32_t tl = 0, tr = 1, sl = 0, sr = 0;
    return walk(
        pixels, mask, false,
        [&](int32_t y) {
            sy = st.sy(s, y);
            if (!warp) return;
            // The bounds start reversed so that the first masked pixel sets both.
            tl = areas.areaRect.x2, tr = areas.areaRect.x1;
            for (int32_t x = r.x1; x <= r.x2; ++x)
                if (mask[index_of(x, y)]) tl = std::min(tl, x), tr = std::max(tr, x);
            // A row with no masked pixel or only one has no width; the replacement keeps tr - tl
            // at 1, so the division in the pixel step stays defined.
            if (tr <= tl) tl = (areas.areaRect.x2 + areas.areaRect.x1) / 2, tr = tl + 1;
            // sy can fall outside the source, so the row is clamped before its outline is scanned.
            const int32_t row = clamp_long(int32_t(sy), 0, s.h - 1);
            sl = s.w - 1, sr = 0;
            for (int32_t x = 0; x < s.w; ++x)
                if (s.alpha(s.at(x, row))) sl = std::min(sl, x), sr = std::max(sr, x);
            // A fully transparent source row has no outline either, so its middle column is used.
            if (sr < sl) sl = sr = s.w / 2;
        },
        [&](int32_t x, int32_t, const int32_t old[3], Sample& out) {
            // Maps the masked span of this row onto the visible span of the source row: with tl
            // 10, tr 110, sl 20 and sr 70, column 60 reads source column 45.
            const double sx = warp ? double(sr - sl) / (tr - tl) * (x - tl) + sl : st.sx(s, x);
            out = bilinear(s, sx, sy, old);
            return out.a != 0;
        });
}

int16_t place_area(uint8_t* pixels, uint8_t* mask) {
    Source s;
    if (!fix_source(s)) return 1;
    const int32_t halfW = (s.w + 1) / 2, halfH = (s.h + 1) / 2;
    // Unless placing is limited to the area, each pixel of the walked box gets full weight and
    // only the source's alpha shapes the result.
    return walk(
        pixels, mask, effects.placeOnlyInArea == 0, [](int32_t) {},
        [&](int32_t x, int32_t y, const int32_t[3], Sample& out) {
            // The selection's centre reads source column halfW, so a source 100 wide starts at
            // column 0, 50 pixels to the left; the clamp repeats the edge beyond it.
            const uint8_t* p = s.at(clamp_long(halfW + x - areas.areaCenterX, 0, s.w - 1),
                                    clamp_long(halfH + y - areas.areaCenterY, 0, s.h - 1));
            out.a = s.alpha(p);
            out.c[0] = p[0], out.c[1] = p[1], out.c[2] = p[2];
            return true;
        });
}

int16_t add_images_area(uint8_t* pixels, uint8_t* mask) {
    const bool absolute = effects.addImagesAbsolute != 0;
    // Source 200 and old 100 give 300 before byte_of in absolute mode, and 150 as an average.
    return combine_area(pixels, mask,
                        [absolute](int32_t s, int32_t old) { return byte_of(absolute ? s + old : (s + old) / 2); });
}

int16_t subtract_area(uint8_t* pixels, uint8_t* mask) {
    const bool onGray = effects.subtractSignedOnGray != 0;
    // On gray, equal values give 127 and the sign of the difference survives: old 100 minus source
    // 150 gives 77. The other mode gives 50 whichever value is larger.
    return combine_area(pixels, mask,
                        [onGray](int32_t s, int32_t old) { return byte_of(onGray ? old - s + 127 : std::abs(s - old)); });
}
