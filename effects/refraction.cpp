#include "effects/refraction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "areas/state.h"
#include "core/color.h"
#include "core/text.h"
#include "display/render_tables.h"
#include "effects/refraction_profiles.h"
#include "effects/state.h"

namespace {

struct RefractionRun {
    int32_t cx = 0, cy = 0, rx = 1, ry = 1;
    double rotate = 0;
    int32_t cachedRow = 0;
    bool rowCached = false;
    double ny = 0;
};
RefractionRun run;

// Linear reading between entries j and j + 1 with an 8-bit fraction.
int32_t read(int c, int32_t j, int32_t f) {
    const int16_t* v = effects.refractionCurves[size_t(c)];
    return (v[j + 1] * f + v[j] * (256 - f)) / 256;
}

// Curves can come from a settings file with any values: each reading counts as the nearest end of
// its curve's range, so no divisor below can reach 0 and no product overflows.
int32_t read_in_range(int c, int32_t j, int32_t f) {
    const RefractionCurveInfo& info = refractionCurveInfo[size_t(c)];
    return std::clamp(read(c, j, f), info.minimum, info.maximum);
}

// Index and fraction of position t (0 <= t <= 200), kept off the last entry.
void index_of(double t, int32_t& i, int32_t& f) {
    i = int32_t(t);
    f = int32_t((t - i) * 256);
    if (i > kProfileCurveLength - 2) i = kProfileCurveLength - 2, f = 256;
}

int32_t mix(int32_t pr, int32_t r, int32_t pc, int32_t c) { return (pr * r + pc * c) / (pr + pc); }

}  // namespace

int16_t refraction_setup() {
    if (refraction_profiles_alloc() != 0) return 1;
    run.cx = areas.areaCenterX;
    run.cy = areas.areaCenterY;
    run.rx = nonzero_long(areas.areaRadiusX);
    run.ry = nonzero_long(areas.areaRadiusY);
    // A rotation past a turn (from a file or a trend) is the same rotation; within 0..360 it stays
    // as it is, so the angle keeps the circumferential index within the curve.
    const int32_t rot = effects.refractionRotate;
    run.rotate = rot >= 0 && rot <= 360 ? rot : ((rot % 360) + 360) % 360;
    run.rowCached = false;
    return 0;
}

void refraction_pixel(uint8_t* p, int32_t x, int32_t y, int32_t w) {
    if (!run.rowCached || run.cachedRow != y) {
        run.cachedRow = y;
        run.rowCached = true;
        run.ny = double(std::abs(y - run.cy)) / run.ry;
    }
    const int32_t dx = x - run.cx;
    const double nx = double(std::abs(dx)) / run.rx;
    // The centre pixel takes atan2(0, 0) = 0.
    double a = std::atan2(double(dx), double(y - run.cy)) * -57.29577951 - run.rotate + 180;
    if (a < 0) a += 360;
    if (a < 0) a += 360;
    const double r = std::sqrt(run.ny * run.ny + nx * nx);
    if (!(r < 1.0)) return;

    int32_t i, f, j, g;
    index_of(200 * r, i, f);
    index_of(a * 0.555555, j, g);
    const int32_t RH = read_in_range(kRadHue, i, f), RS = read_in_range(kRadSat, i, f),
                  RL = read_in_range(kRadLum, i, f), RHP = read_in_range(kRadHuePri, i, f),
                  RSP = read_in_range(kRadSatPri, i, f), RLP = read_in_range(kRadLumPri, i, f);
    const int32_t CH = read_in_range(kCircHue, j, g), CS = read_in_range(kCircSat, j, g),
                  CL = read_in_range(kCircLum, j, g);
    int32_t CHP = read_in_range(kCircHuePri, j, g), CSP = read_in_range(kCircSatPri, j, g),
            CLP = read_in_range(kCircLumPri, j, g);
    if (RHP == 0 && CHP == 0) CHP = 1;
    if (RSP == 0 && CSP == 0) CSP = 1;
    if (RLP == 0 && CLP == 0) CLP = 1;
    if (RLP + CLP <= 0) return;

    RgbHsv c;
    c.hue = int16_t(mix(RHP, RH, CHP, CH));
    c.saturation = int16_t(mix(RSP, RS, CSP, CS));
    c.value = int16_t(mix(RLP, RL, CLP, CL));
    hsv_to_rgb(c);
    const int32_t next[3] = {c.red, c.green, c.blue};
    const int32_t m = w * ((RLP * CLP) / 100) / 100;
    if (effects.opOnAlpha) {
        const int32_t A = p[3];
        uint8_t out[3];
        for (size_t k = 0; k < 3; ++k) out[k] = uint8_t(std::clamp((m * next[k] + (255 - m) * A) / 255, 0, 255));
        p[3] = uint8_t(luma(out[0], out[1], out[2]));
    } else {
        for (size_t k = 0; k < 3; ++k) p[k] = uint8_t(std::clamp(((255 - m) * p[k] + m * next[k]) / 255, 0, 255));
    }
}
