// The steps and source positions are single precision, each result rounded when stored (the file
// is built without contraction of floating-point operations).
#include "effects/resize.h"

#include <vector>

#include "areas/state.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/text.h"
#include "effects/geometry_run.h"
#include "effects/state.h"

namespace {

constexpr int16_t kMessageNoResultMemory = 70;
constexpr int32_t kProgressRows = 8;
constexpr const char* kNoteEmptyResult = "The resulting image would be empty: its new size is less than one pixel.";

int16_t extent_setup(int32_t view) {
    effects.opExtent = areas.areaRect;
    geometry_set_view_rect(view);
    return 0;
}

// A source position before the image (a reference size of 0 or below) reads its first column or
// row; one past it, the last.
struct Source {
    int32_t index, fraction;
};
Source source_of(float p, int32_t size) {
    if (!(p >= 0.0f)) return {0, 0};
    if (p >= float(size)) return {size - 1, 0};
    const int32_t c = int32_t(p);
    return {c >= size ? size - 1 : c, int32_t((p - float(c)) * 256.0f)};
}

int32_t percent_of(int32_t size, int32_t percent) { return int32_t(int64_t(size) * percent / 100); }

// The common end: the image to the list, its parent the target at the selection's corner.
int16_t hand_over(Image* image, bool assignSource) {
    if (geometry_hand_new_image(image) != 0) return 1;
    image->parent = core.targetImage;
    image->originX = areas.areaRect.x1;
    image->originY = areas.areaRect.y1;
    if (assignSource) core.sourceImage = image;
    return 0;
}

// A cancel between rows gives the new image back; the target was never changed.
bool cancelled(int32_t row, Image* image) {
    if (row % kProgressRows != 0 || progress_update(row) == 0) return false;
    geometry_drop_new_image(image);
    return true;
}


int16_t scale(const uint8_t* pixels, const uint8_t* mask, bool enlarge) {
    const int32_t oldW = effects.resizeOldWidth, oldH = effects.resizeOldHeight;
    const int32_t newW = enlarge ? effects.enlargeNewWidth : effects.reduceNewWidth;
    const int32_t newH = enlarge ? effects.enlargeNewHeight : effects.reduceNewHeight;
    const AreaRect r = areas.areaRect;
    const int64_t wn = int64_t(r.x2 - r.x1 + 1) * newW / nonzero_long(oldW);
    const int64_t hn = int64_t(r.y2 - r.y1 + 1) * newH / nonzero_long(oldH);
    // A scale that rounds the selection to nothing has no picture to make; that is no lack of
    // memory.
    if (wn < 1 || hn < 1) {
        show_note(kNoteEmptyResult, nullptr);
        return 1;
    }
    std::vector<int32_t> xval, xrac;
    Image* out = nullptr;
    if (wn >= 1 && wn <= core.imageMaxPixels) {
        try {
            xval.resize(size_t(wn));
            xrac.resize(size_t(wn));
        } catch (const std::bad_alloc&) {
            message_box(kMessageNoResultMemory);
            return 1;
        }
    }
    out = geometry_new_image(wn, hn, enlarge ? "ienl" : "ired");
    if (!out) return 1;
    const int32_t Wn = int32_t(wn), Hn = int32_t(hn);
    // nonzero_long(New - 1) with New - 1 in 64 bits: a wild size must not wrap.
    auto below = [](int32_t v) { return float(nonzero_long(int32_t(clamp_long(v, INT32_MIN + 1, INT32_MAX) - 1))); };
    const float stepX = enlarge ? float(oldW - 1) / below(newW) : float(oldW) / float(nonzero_long(newW));
    const float stepY = enlarge ? float(oldH - 1) / below(newH) : float(oldH) / float(nonzero_long(newH));
    progress_set_total(Hn);
    const int32_t tw = core.targetWidth, th = core.targetHeight;
    for (int32_t i = 0; i < Wn; ++i) {
        const Source c = source_of(stepX * float(i) + float(r.x1), tw);
        xval[size_t(i)] = c.index;
        xrac[size_t(i)] = c.fraction;
    }
    // The right-hand neighbour of each column, the last column repeating itself.
    std::vector<int32_t> xnext(xval.size());
    for (size_t i = 0; i < xval.size(); ++i) xnext[i] = xval[i] < tw - 1 ? xval[i] + 1 : xval[i];
    const int32_t* rows = core.targetRows;
    uint8_t* const outPixels = out->pixels;
    const int32_t* const outRows = out->rowTable;
    const int32_t* const cols = xval.data();
    const int32_t* const nexts = xnext.data();
    const int32_t* const fractions = xrac.data();
    auto row = [=](int32_t j) {
        const Source src = source_of(stepY * float(j) + float(r.y1), th);
        const int32_t row = src.index, qy = src.fraction;
        const int32_t s0 = rows[row];
        const int32_t s1 = row < th - 1 ? s0 + tw : s0;
        uint8_t* d = outPixels + int64_t(outRows[j]) * 4;
        for (int32_t i = 0; i < Wn; ++i, d += 4) {
            const int32_t c = cols[i], c1 = nexts[i], qx = fractions[i];
            // Fractions lie in 0..255, so the weights are non-negative and sum to 256 * 256: each
            // weighted sum over them is a shift, and already a byte.
            const int32_t w00 = (256 - qx) * (256 - qy), w10 = qx * (256 - qy), w01 = (256 - qx) * qy, w11 = qx * qy;
            const int32_t k00 = s0 + c, k10 = s0 + c1, k01 = s1 + c, k11 = s1 + c1;
            const int32_t m = (w00 * mask[k00] + w10 * mask[k10] + w01 * mask[k01] + w11 * mask[k11]) >> 16;
            if (m == 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
                continue;
            }
            const uint8_t *p00 = pixels + int64_t(k00) * 4, *p10 = pixels + int64_t(k10) * 4;
            const uint8_t *p01 = pixels + int64_t(k01) * 4, *p11 = pixels + int64_t(k11) * 4;
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = uint8_t((w00 * p00[ch] + w10 * p10[ch] + w01 * p01[ch] + w11 * p11[ch]) >> 16);
            d[3] = uint8_t(m);
        }
    };
    // The rows go only to the new image, which nothing else sees until the end. Progress at most
    // once in eight rows done.
    int32_t reported = -kProgressRows;
    auto progress = [&reported](int32_t done) -> int16_t {
        if (done != 0 && done - reported < kProgressRows) return 0;
        reported = done;
        return progress_update(done);
    };
    if (parallel_rows(0, Hn - 1, row, progress) != 0) {
        geometry_drop_new_image(out);
        return 1;
    }
    return hand_over(out, false);
}

// Clip and Clip Alpha: the rectangle pixel for pixel, the mask as alpha.
int16_t clip(const uint8_t* pixels, const uint8_t* mask, bool alpha) {
    const AreaRect r = areas.areaRect;
    const int32_t wc = r.x2 - r.x1 + 1, hc = r.y2 - r.y1 + 1;
    Image* out = geometry_new_image(wc, hc, alpha ? "iaclip" : "iclip");
    if (!out) return 1;
    const bool targetAlpha = core.targetImage && core.targetImage->hasAlpha;
    progress_set_total(hc);
    for (int32_t j = 0; j < hc; ++j) {
        if (cancelled(j, out)) return 1;
        const int32_t k0 = core.targetRows[r.y1 + j] + r.x1;
        uint8_t* d = out->pixels + int64_t(out->rowTable[j]) * 4;
        for (int32_t i = 0; i < wc; ++i, d += 4) {
            const uint8_t m = mask[k0 + i];
            const uint8_t* s = pixels + int64_t(k0 + i) * 4;
            if (m == 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
            } else if (!alpha) {
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = m;
            } else if (targetAlpha) {
                d[0] = d[1] = d[2] = s[3], d[3] = m;
            } else {
                d[0] = d[1] = d[2] = d[3] = 255;
            }
        }
    }
    return hand_over(out, (alpha ? effects.clipAlphaAssignSource : effects.clipAssignSource) != 0);
}

}  // namespace

void resize_new_sizes() {
    effects.enlargeNewWidth = percent_of(effects.resizeOldWidth, effects.enlargeWidthPercent);
    effects.enlargeNewHeight = percent_of(effects.resizeOldHeight, effects.enlargeHeightPercent);
    effects.reduceNewWidth = percent_of(effects.resizeOldWidth, effects.reduceWidthPercent);
    effects.reduceNewHeight = percent_of(effects.resizeOldHeight, effects.reduceHeightPercent);
}

int16_t enlarge_setup(Image*, int32_t view) {
    // Sizes the controls never computed follow the percents.
    if (effects.enlargeNewWidth <= 0 || effects.enlargeNewHeight <= 0) {
        effects.enlargeNewWidth = percent_of(effects.resizeOldWidth, effects.enlargeWidthPercent);
        effects.enlargeNewHeight = percent_of(effects.resizeOldHeight, effects.enlargeHeightPercent);
    }
    return extent_setup(view);
}

int16_t reduce_setup(Image*, int32_t view) {
    if (effects.reduceNewWidth <= 0 || effects.reduceNewHeight <= 0) {
        effects.reduceNewWidth = percent_of(effects.resizeOldWidth, effects.reduceWidthPercent);
        effects.reduceNewHeight = percent_of(effects.resizeOldHeight, effects.reduceHeightPercent);
    }
    return extent_setup(view);
}

int16_t clip_setup(Image*, int32_t view) { return extent_setup(view); }
int16_t clip_alpha_setup(Image*, int32_t view) { return extent_setup(view); }

int16_t enlarge_area(uint8_t* pixels, uint8_t* mask) { return scale(pixels, mask, true); }
int16_t reduce_area(uint8_t* pixels, uint8_t* mask) { return scale(pixels, mask, false); }
int16_t clip_area(uint8_t* pixels, uint8_t* mask) { return clip(pixels, mask, false); }
int16_t clip_alpha_area(uint8_t* pixels, uint8_t* mask) { return clip(pixels, mask, true); }
