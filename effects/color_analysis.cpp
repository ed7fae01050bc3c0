/*
 * Measures the selected pixels and recolours single ones. Color Sample walks the selection twice,
 * since deviations can only be taken once the mean is known, and publishes a centre and a range in
 * RGB and HSV. The histogram counts the three colour channels into shared bins and then scales
 * them in place. Both visit pixels through for_selected_in_row and refresh the controls only after
 * a complete run. Colorize keeps no state of its own and takes its settings from effects for each
 * pixel.
 */
#include "effects/color_analysis.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "areas/state.h"
#include "core/color.h"
#include "core/hooks.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/text.h"
#include "display/render_tables.h"
#include "effects/state.h"

namespace {

RgbHsv hsv_of(int32_t r, int32_t g, int32_t b) {
    RgbHsv c;
    c.red = int16_t(r);
    c.green = int16_t(g);
    c.blue = int16_t(b);
    rgb_to_hsv(c);
    return c;
}

// The selected pixels of one row of areaRect, in order.
template <typename F>
void for_selected_in_row(const uint8_t* pixels, const uint8_t* mask, int32_t y, F visit) {
    const AreaRect r = areas.areaRect;
    const int32_t s = core.targetRows[y];
    for (int32_t x = r.x1; x <= r.x2; ++x)
        if (mask[s + x]) visit(pixels + size_t(s + x) * 4);
}

// Sums run in 64 bits: a large selection overflows 32-bit sums of channel values.
int32_t mean_of(int64_t sum, int64_t n) { return int32_t(sum / n); }

}  // namespace

int16_t color_sample_setup(Image*, int32_t) { return 0; }
int16_t histogram_gather_setup(Image*, int32_t) { return 0; }
int16_t colorize_setup() { return 0; }

int16_t color_sample_area(uint8_t* pixels, uint8_t* mask) {
    const AreaRect r = areas.areaRect;
    int64_t n = 0;
    std::array<int64_t, 3> sum{};
    for (int32_t y = r.y1; y <= r.y2; ++y) {
        // Each pass reports half the progress: over 100 rows the first runs from 0 to 49 and the
        // second from 49 to 99.
        if (progress_update((y - r.y1) / 2) != 0) return 1;
        for_selected_in_row(pixels, mask, y, [&](const uint8_t* p) {
            ++n;
            for (size_t c = 0; c < 3; ++c) sum[c] += p[c];
        });
    }
    // An empty selection has zero sums, so dividing by 1 gives black instead of a division by
    // zero.
    if (n == 0) n = 1;
    const std::array<int32_t, 3> mean = {mean_of(sum[0], n), mean_of(sum[1], n), mean_of(sum[2], n)};
    // The reference hue is that of the mean colour, not a mean of hues, which would go wrong
    // around 0: averaging 350 and 10 would give 180.
    const RgbHsv m = hsv_of(mean[0], mean[1], mean[2]);
    const int32_t H = m.hue, S = m.saturation, V = m.value;

    std::array<int64_t, 3> dev{};
    int64_t devH = 0, devS = 0, devV = 0;
    const bool extremes = effects.sampleIncludeExtremes != 0;
    std::array<int32_t, 3> lo{255, 255, 255}, hi{0, 0, 0};
    int32_t loS = 255, hiS = 0, loV = 255, hiV = 0, hiD = 0;
    for (int32_t y = r.y1; y <= r.y2; ++y) {
        if (progress_update(((y - r.y1) + (r.y2 - r.y1)) / 2) != 0) return 1;
        for_selected_in_row(pixels, mask, y, [&](const uint8_t* p) {
            const RgbHsv c = hsv_of(p[0], p[1], p[2]);
            for (size_t k = 0; k < 3; ++k) dev[k] += std::abs(p[k] - mean[k]);
            int32_t d = std::abs(c.hue - H);
            // Hue is a circle, so the shorter way round counts: 350 against 10 differs by 340,
            // which becomes 20.
            if (d > 180) d = 360 - d;
            devH += d;
            devS += std::abs(c.saturation - S);
            devV += std::abs(c.value - V);
            if (!extremes) return;
            for (size_t k = 0; k < 3; ++k) {
                lo[k] = std::min<int32_t>(lo[k], p[k]);
                hi[k] = std::max<int32_t>(hi[k], p[k]);
            }
            loS = std::min<int32_t>(loS, c.saturation);
            hiS = std::max<int32_t>(hiS, c.saturation);
            loV = std::min<int32_t>(loV, c.value);
            hiV = std::max<int32_t>(hiV, c.value);
            hiD = std::max(hiD, d);
        });
    }
    // Twice the mean absolute deviation serves as the range. The division truncates before the
    // doubling, so a sum of 7 over 2 pixels gives 6.
    auto twice_mean = [n](int64_t s) { return int32_t(s / n) * 2; };

    if (!extremes) {
        core.sampleColor = mean;
        effects.sampleRange = {twice_mean(dev[0]), twice_mean(dev[1]), twice_mean(dev[2])};
        core.sampleHsv = {H, S, V};
        effects.sampleHsvRange = {twice_mean(devH), twice_mean(devS), twice_mean(devV)};
    } else {
        for (size_t k = 0; k < 3; ++k) {
            // The centre is the midpoint of the extremes and the range half their distance: 40 and
            // 100 give 70 and 30.
            core.sampleColor[k] = (hi[k] + lo[k]) / 2;
            effects.sampleRange[k] = std::abs(hi[k] - lo[k]) / 2;
        }
        // Hue has no lowest or highest value on a circle, so it keeps the mean colour's hue, with
        // the largest distance found as its range.
        core.sampleHsv = {H, (hiS + loS) / 2, (hiV + loV) / 2};
        effects.sampleHsvRange = {hiD, std::abs(hiS - loS) / 2, std::abs(hiV - loV) / 2};
    }
    // Runs after both branches, so the key takes whichever centre and ranges were just stored.
    if (effects.sampleMakeKey != 0) {
        for (size_t k = 0; k < 3; ++k) areas.keyColor[k] = int16_t(core.sampleColor[k]);
        areas.keyRangeRgb = effects.sampleRange;
        areas.keyRangeHsl = effects.sampleHsvRange;
    }
    hooks.refreshOperationControls();
    return 0;
}

int16_t histogram_gather_area(uint8_t* pixels, uint8_t* mask) {
    int32_t* bins[3] = {core.rhis, core.ghis, core.bhis};
    if (!bins[0] || !bins[1] || !bins[2]) return 0;  // the start-up could not have them
    // The bins still hold the percentages of the previous run, so they must be cleared before
    // counting.
    for (int32_t* b : bins) std::fill_n(b, 256, 0);
    const AreaRect r = areas.areaRect;
    for (int32_t y = r.y1; y <= r.y2; ++y) {
        if (progress_update(y - r.y1) != 0) return 1;
        for_selected_in_row(pixels, mask, y, [&](const uint8_t* p) {
            for (size_t c = 0; c < 3; ++c) ++bins[c][p[c]];
        });
    }
    // One maximum across all three channels keeps their heights comparable. With a maximum of
    // 5000, a count of 1250 becomes 25 and one of 40 becomes 0. With nothing selected the maximum
    // is 0 and the scaling is skipped.
    int32_t most = 0;
    for (int32_t* b : bins) most = std::max(most, *std::max_element(b, b + 256));
    if (most != 0)
        for (int32_t* b : bins)
            for (int32_t i = 0; i < 256; ++i) b[i] = int32_t(int64_t(b[i]) * 100 / most);  // 64 bits: counts past 21 million
    hooks.refreshOperationControls();
    return 0;
}

// Works in HSV so that the value channel passes through unchanged. In an alpha run the alpha is
// treated as a grey and the luma of the result is written back.
void colorize_pixel(uint8_t* p, int32_t w) {
    const bool onAlpha = effects.opOnAlpha == 1;
    RgbHsv c = onAlpha ? hsv_of(p[3], p[3], p[3]) : hsv_of(p[0], p[1], p[2]);
    const int32_t hue = clamp_long(effects.colorizeHue, 0, 360);
    // The hue moves in a straight line between the numbers, not the shorter way round: from 300
    // toward 60 at weight 128 it lands on 179.
    c.hue = int16_t((w * hue + (255 - w) * c.hue) / 255);
    if (effects.colorizeApplySaturation != 0) {
        const int32_t sat = clamp_long(effects.colorizeSaturation, 0, 255);
        c.saturation = int16_t((w * sat + (255 - w) * c.saturation) / 255);
    }
    hsv_to_rgb(c);
    const uint8_t r = uint8_t(clamp_byte(c.red)), g = uint8_t(clamp_byte(c.green)), b = uint8_t(clamp_byte(c.blue));
    if (onAlpha) {
        p[3] = uint8_t(luma(r, g, b));
    } else {
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
}
