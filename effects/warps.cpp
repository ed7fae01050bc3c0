/*
 * Moves pixels radially about the selection's centre. A set-up turns the settings into factors in
 * one shared work record; the pixel function then finds each pixel's source position, reads it
 * from the snapshot and mixes it into the target. The set-up of the same effect must therefore run
 * before its pixel function, and no other set-up in between, since Dome and Caricature even share
 * a field.
 */
#include "effects/warps.h"

#include <algorithm>
#include <cmath>

#include "areas/state.h"
#include "core/state.h"
#include "core/text.h"
#include "effects/geometry_run.h"
#include "effects/state.h"

namespace {

struct WarpWork {
    double strength = 0;  // Dome, Caricature
    // Lengths here are in normalised radii, except amp, which is in pixels.
    double lambda = 1, inner = 0, outer = 0, phase = 0, amp = 0;  // Radial Wave
    int32_t shading = 0;
};
WarpWork work;

struct Normalised {
    int32_t dx, dy;
    double nx, ny, r;
};

// Divides each offset by the area's radius on that axis, so r = 1 is the ellipse inscribed in the
// area and its corners lie beyond. With radii 100 and 50, offset (60, 40) gives 0.6 and 0.8, r =
// 1.
Normalised normalise(int32_t x, int32_t y) {
    const int32_t rx = areas.areaRadiusX ? areas.areaRadiusX : 1;
    const int32_t ry = areas.areaRadiusY ? areas.areaRadiusY : 1;
    Normalised n;
    n.dx = x - areas.areaCenterX, n.dy = y - areas.areaCenterY;
    n.nx = double(n.dx) / rx, n.ny = double(n.dy) / ry;
    n.r = std::sqrt(n.nx * n.nx + n.ny * n.ny);
    return n;
}

// A coordinate far outside the picture would not fit the integer: it reads the edge anyway.
int32_t whole(double v) { return v > 1e9 ? 1000000000 : v < -1e9 ? -1000000000 : int32_t(v); }

// The bilinear read at (sx, sy), clamped to the snapshot, into v; zeroX / zeroY drop a fraction.
void resample(double sx, double sy, bool zeroX, bool zeroY, int32_t v[4]) {
    const int32_t ix = whole(sx), iy = whole(sy);
    // Fractions become 256ths: 10.25 gives 64, so column 10 weighs 192 and column 11 weighs 64.
    const int32_t tx = zeroX ? 0 : int32_t((sx - ix) * 256), ty = zeroY ? 0 : int32_t((sy - iy) * 256);
    const int32_t c0 = clamp_long(ix - core.snapshotX, 0, core.snapshotWidth - 1);
    // On the last column or row the neighbour is the pixel itself, which keeps the read inside the
    // snapshot.
    const int32_t c1 = c0 + 1 < core.snapshotWidth ? c0 + 1 : c0;
    const int32_t r0 = clamp_long(iy - core.snapshotY, 0, core.snapshotHeight - 1);
    const int32_t r1 = r0 + 1 < core.snapshotHeight ? r0 + 1 : r0;
    const int32_t gx = 256 - tx, gy = 256 - ty;
    const int32_t w00 = gx * gy, w10 = tx * gy, w01 = gx * ty, w11 = tx * ty;
    // Equals (gx + tx) * (gy + ty) = 65536, so it is never 0.
    const int32_t sum = w00 + w10 + w01 + w11;
    auto at = [](int32_t row, int32_t col) {
        return core.snapshotPixels + (int64_t(core.snapshotRows[row]) + col) * 4;
    };
    const uint8_t *p00 = at(r0, c0), *p10 = at(r0, c1), *p01 = at(r1, c0), *p11 = at(r1, c1);
    for (int c = 0; c < 4; ++c)
        v[c] = clamp_byte(
            int16_t(clamp_long((p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11) / sum, -32768, 32767)));
}

// Weight 255 replaces the pixel; 51 takes 100 towards 200 as (204 * 100 + 51 * 200) / 255 = 120.
void mix(uint8_t* pixel, const int32_t v[4], int32_t w) {
    for (int c = 0; c < 4; ++c) pixel[c] = uint8_t(((255 - w) * pixel[c] + w * v[c]) / 255);
}

}  // namespace

int16_t dome_setup(Image*, int32_t view) {
    if (effects.domeDistortion == 0) return geometry_refuse_no_change(view);
    work.strength = effects.domeDistortion * 0.01;
    return 0;
}

int16_t caricature_setup(Image*, int32_t view) {
    if (effects.caricatureDistortion == 0) return geometry_refuse_no_change(view);
    work.strength = effects.caricatureDistortion * 0.01;
    return 0;
}

int16_t radial_wave_setup(Image*, int32_t view) {
    // A frequency of 0 would divide by 0 below, and 0 half waves would leave a ring without width.
    if (effects.radialWaveFrequency == 0 || effects.radialWaveHalfWaves == 0 ||
        (effects.radialWaveDistortion == 0 && effects.radialWaveShading == 0))
        return geometry_refuse_no_change(view);
    const double rx = areas.areaRadiusX, ry = areas.areaRadiusY;
    const double reach = std::max(std::sqrt(ry * ry + rx * rx), 0.001);
    // Frequency 5 gives a wavelength of 0.2, and 10 half waves then a ring 1.0 wide. The phase is
    // in degrees: 90 is a quarter wave, 0.05. Distortion 25 with a reach of 100 pixels gives amp =
    // 5.
    work.lambda = 1.0 / effects.radialWaveFrequency;
    work.inner = effects.radialWaveRadius * 0.001;
    work.outer = work.inner + effects.radialWaveHalfWaves * work.lambda * 0.5;
    work.phase = effects.radialWavePhase * work.lambda * 0.002777777777777778;
    work.amp = effects.radialWaveDistortion * work.lambda * 0.01 * reach;
    work.shading = clamp_long(effects.radialWaveShading, -1000, 1000);
    return 0;
}

void dome_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t weight) {
    const Normalised n = normalise(x, y);
    if (n.r > 1) return;
    // Strength 2 at r = 0.5 gives f = 2, so offset 40 reads offset 20 and the middle is magnified.
    // At r = 1 f is 1, which joins the untouched outside without a seam.
    const double f = (1 - n.r) * work.strength + 1;
    int32_t v[4];
    resample(n.dx / f + areas.areaCenterX, n.dy / f + areas.areaCenterY, false, false, v);
    mix(pixel, v, weight);
}

void caricature_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t weight) {
    const Normalised n = normalise(x, y);
    // Multiplying reads farther out, which shrinks the middle: strength 0.95 at r = 0.5 gives
    // 1.2375, so offset 40 reads 49.5. Pixels beyond r = 1 are moved too.
    const double f = (1 - n.r) * (1 - n.r) * work.strength + 1;
    const double sx = n.dx * f + areas.areaCenterX, sy = n.dy * f + areas.areaCenterY;
    const int32_t ix = whole(sx), iy = whole(sy);
    int32_t v[4];
    // Outside the target the fraction is dropped, so the edge pixel is not mixed with its inner
    // neighbour.
    resample(sx, sy, ix < 0 || ix > core.targetWidth - 1, iy < 0 || iy > core.targetHeight - 1, v);
    mix(pixel, v, weight);
}

void radial_wave_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t weight) {
    const Normalised n = normalise(x, y);
    if (n.r < work.inner || n.r > work.outer) return;
    const double psi = (n.r - work.phase - work.inner) / work.lambda * 6.283185306;
    const double s = std::sin(psi);
    const double disp = s * work.amp;
    int32_t v[4];
    // The shift is also scaled by the normalised offset, so it fades to nothing at the centre.
    resample(x + disp * n.nx, y + disp * n.ny, false, false, v);
    if (work.shading != 0) {
        // Shading 20 gives 120 percent on a crest and 80 in a trough; alpha is left unshaded.
        const int32_t k = int32_t(work.shading * s) + 100;
        for (int c = 0; c < 3; ++c) v[c] = clamp_byte(int16_t(v[c] * k / 100));
    }
    mix(pixel, v, weight);
}
