/*
 * Paints light over the pixels of an ellipse: a profile curve gives each point a light level, and
 * that level mixes an edge colour with a peak colour. A set-up has to run before its pixel
 * function, since it makes sure the profile exists, works out the peak colour and copies centre,
 * radii and colours into astRun or annRun. The pixel functions read that run and the live profile,
 * so changed colours or geometry reach them only through another set-up. Presets overwrite the
 * profile and some settings, and leave the peak colour to the next set-up.
 */
#include "effects/asterize.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "areas/state.h"
#include "core/hooks.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/text.h"
#include "display/render_tables.h"
#include "effects/refraction_profiles.h"
#include "effects/state.h"

namespace {

constexpr int16_t kMessageNoMemory = 22;
constexpr int32_t kLast = kProfileCurveLength - 1;

// Settings come from files and trends with any value: each counts as the nearest end of its range.
int32_t byte_setting(int32_t v) { return clamp_long(v, 0, 255); }
int32_t percent_setting(int32_t v) { return clamp_long(v, 0, 100); }
int32_t to_byte(int32_t v) { return std::clamp(v, 0, 255); }  // inline: once a channel of every pixel

// The working state of the run, set by the set-ups.
struct LightRun {
    int32_t cx = 0, cy = 0, rx = 1, ry = 1;
    // Radius of the centre zone as a fraction of the ellipse. It stays above zero because taper
    // and glow divide by it.
    double u = 0.0001;
    int32_t edge[3] = {0, 0, 0};
    int32_t peak[3] = {0, 0, 0};
    bool additive = false, taper = false, glow = false;
    double arms = 1, rotate = 0;
    int32_t cachedRow = -1;
    bool rowCached = false;
    double ny = 0;
};
LightRun astRun, annRun;

int16_t alloc_profile(int16_t*& profile, const char* tag) {
    // An existing profile is kept, so an edited or preset curve survives later set-ups.
    if (profile) return 0;
    auto* v = static_cast<int16_t*>(mem_alloc(kProfileCurveLength * 2, tag));
    if (!v) {
        message_box(kMessageNoMemory);
        return 1;
    }
    // Grows with the square of the position and is mirrored: entry 0 holds 0, entry 50 holds 63
    // and entry 100 holds 255.
    for (int32_t i = 0; i <= 100; ++i) v[i] = v[kLast - i] = int16_t(i * i * 255 / 10000);
    // Stored last, so a failed allocation leaves the pointer null and the next call tries again.
    profile = v;
    return 0;
}

void peak_color(int32_t r, int32_t g, int32_t b, int32_t saturation) {
    const int32_t s = percent_setting(saturation);
    const int32_t c[3] = {byte_setting(r), byte_setting(g), byte_setting(b)};
    // Saturation 0 gives white and 100 the edge colour itself. In between, channel 76 at
    // saturation 20 gives (-179 * 20 + 25500) / 100 = 219.
    for (size_t k = 0; k < 3; ++k) effects.lightPeakColor[k] = ((c[k] - 255) * s + 25500) / 100;
}

void start_run(LightRun& run, int32_t r, int32_t g, int32_t b) {
    run.cx = areas.areaCenterX;
    run.cy = areas.areaCenterY;
    // The radii are divisors in distance(), so a zero must not get through.
    run.rx = nonzero_long(areas.areaRadiusX);
    run.ry = nonzero_long(areas.areaRadiusY);
    run.edge[0] = byte_setting(r);
    run.edge[1] = byte_setting(g);
    run.edge[2] = byte_setting(b);
    // lightPeakColor is shared by both operations, so the caller has to compute its own peak
    // colour just before this copy.
    for (size_t k = 0; k < 3; ++k) run.peak[k] = effects.lightPeakColor[k];
    // The cached row term depends on the centre and radius set above, so one from an earlier run
    // must not be reused.
    run.rowCached = false;
}

// The normalised elliptic distance of (x, y) from the centre; the row's term is cached.
double distance(LightRun& run, int32_t x, int32_t y) {
    // Pixels that come row by row compute ny once per row. The cache is written here, so two
    // threads cannot share one run.
    if (!run.rowCached || run.cachedRow != y) {
        run.cachedRow = y;
        run.rowCached = true;
        run.ny = double(std::abs(y - run.cy)) / run.ry;
    }
    const double nx = double(std::abs(x - run.cx)) / run.rx;
    return std::sqrt(run.ny * run.ny + nx * nx);
}

// Degrees clockwise from straight above the centre, less the rotation, in 0..360 for rotations
// within 0..360. The centre pixel itself takes atan2(0, 0) = 0, that is 180 - rotation.
double angle_of(int32_t dx, int32_t dy, double rotate) {
    // Straight above (0, -1) gives -180 + 180 = 0, right (1, 0) gives 90, below 180 and left 270,
    // each before the rotation is taken off.
    double a = std::atan2(double(dx), double(dy)) * -57.29577951 - rotate + 180;
    if (a < 0) a += 360;
    if (a < 0) a += 360;
    return a;
}

// The profile at position t (0..200) by linear interpolation between entries; 0 outside.
int32_t profile_at(const int16_t* v, double t) {
    // Written as a negated range test so that NaN also answers 0 and never reaches the integer
    // conversion.
    if (!(t > -1.0 && t < 200.0)) return 0;
    const int32_t i = int32_t(t);
    // The fraction in 256ths: t = 50.25 gives i = 50 and f = 64, so entry 51 counts 64 parts and
    // entry 50 counts 192.
    const int32_t f = int32_t(256 * t - 256.0 * i);
    if (i < 0 || i > kLast - 1) return 0;
    return (v[i + 1] * f + v[i] * (256 - f)) / 256;
}

// The grey rule: the alpha byte from three channel values.
void store(uint8_t* p, const int32_t out[3]) {
    if (effects.opOnAlpha) {
        p[3] = uint8_t(luma(uint8_t(out[0]), uint8_t(out[1]), uint8_t(out[2])));
    } else {
        for (size_t k = 0; k < 3; ++k) p[k] = uint8_t(out[k]);
    }
}

void source_of(const uint8_t* p, int32_t s[3]) {
    // The counterpart of store(): with opOnAlpha the old alpha stands in for all three channels,
    // so the same colour arithmetic serves both modes.
    for (size_t k = 0; k < 3; ++k) s[k] = effects.opOnAlpha ? p[3] : p[k];
}

template <typename F>
int16_t write_profile(int16_t* v, F value) {
    for (int32_t i = 0; i <= kLast; ++i) v[i] = int16_t(value(i));
    return 0;
}
template <typename F>
int16_t write_mirrored(int16_t* v, F value) {
    // Entries i and kLast - i get the same value, so the formula only has to describe the rising
    // half.
    for (int32_t i = 0; i <= 100; ++i) v[i] = v[kLast - i] = int16_t(value(i));
    return 0;
}

}  // namespace

int16_t asterize_profile_alloc() { return alloc_profile(effects.aprof, "aprof"); }
int16_t annular_profile_alloc() { return alloc_profile(effects.nprof, "nprof"); }

void asterize_profile_edit() {
    // The window gets the live profile buffer, which therefore has to exist first.
    if (asterize_profile_alloc() == 0) hooks.openProfileWindow(effects.aprof, "Asterize Arm Profile", 0, 255);
}
void annular_profile_edit() {
    if (annular_profile_alloc() == 0) hooks.openProfileWindow(effects.nprof, "Annular Radial Profile", 0, 255);
}

void asterize_peak_color() {
    peak_color(effects.asterizeRed, effects.asterizeGreen, effects.asterizeBlue, effects.asterizeSaturation);
}
void annular_peak_color() {
    peak_color(effects.annularRed, effects.annularGreen, effects.annularBlue, effects.annularSaturation);
}

int16_t asterize_setup() {
    if (asterize_profile_alloc() != 0) return 1;
    asterize_peak_color();
    LightRun& run = astRun;
    // Has to follow asterize_peak_color(), whose result it copies.
    start_run(run, effects.asterizeRed, effects.asterizeGreen, effects.asterizeBlue);
    const int32_t width = percent_setting(effects.asterizeWidth);
    const int32_t hx = run.rx * nonzero_long(width) / 100;
    const int32_t hy = run.ry * nonzero_long(width) / 100;
    const double ax = double(std::abs(hx)) / run.rx, ay = double(std::abs(hy)) / run.ry;
    // For radii of 100 and width 10, hx and hy are 10, both ratios are 0.1 and u is about 0.141.
    // Small radii can round hx and hy to 0, hence the floor below.
    run.u = std::sqrt(ay * ay + ax * ax);
    if (run.u < 0.0001) run.u = 0.0001;
    run.arms = clamp_long(effects.asterizeArms, 1, 100);
    // A rotation past a turn is the same rotation.
    const int32_t rot = effects.asterizeRotate;
    // Brings any setting into the 0..360 that angle_of expects: 390 becomes 30 and -30 becomes
    // 330, while 360 itself stays.
    run.rotate = rot >= 0 && rot <= 360 ? rot : ((rot % 360) + 360) % 360;
    run.additive = effects.asterizeAdditive != 0;
    run.taper = effects.asterizeTaper != 0;
    run.glow = effects.asterizeCenterGlow != 0 && width != 0;
    return 0;
}

void asterize_pixel(uint8_t* p, int32_t x, int32_t y, int32_t w) {
    LightRun& run = astRun;
    int32_t s[3], next[3], out[3];
    source_of(p, s);
    std::copy(s, s + 3, next);
    double r = distance(run, x, y);
    // Outside the ellipse next stays equal to the source, so the weighted mix below returns the
    // source values.
    if (r < 1.0) {
        if (r < 0.0001) r = 0.0001;
        const double a = angle_of(x - run.cx, y - run.cy, run.rotate);
        // One arm spans 200 profile positions, and the 100 puts the profile's middle on the arm's
        // axis. With 4 arms, angle 90 gives about 300, which wraps to 100, the middle of the next
        // arm.
        double t = run.arms * a * 0.5555555555555556 + 100;
        t = t - 200 * std::trunc(t * 0.005);
        // Scales the offset from the arm's axis by r / u, which keeps an arm about equally wide
        // along its length instead of spreading like a wedge. At r = 2u an offset of 30 reads
        // entry 160, while 60 lands at 220 and gives no light.
        if (run.taper) t = (t - 100) / run.u * r + 100;
        int32_t L = profile_at(effects.aprof, t);
        // Fades the light linearly towards the ellipse's edge: level 200 at r = 0.5 becomes 100.
        L = L - int32_t(L * r);
        if (run.glow && r < run.u) {
            // The glow is full up to about 0.12 of u and falls to 30 near u. It replaces the arm's
            // light only where it is brighter.
            const int32_t g = to_byte(int32_t((-255.0 / run.u) * r + 285.0));
            if (g > L) L = g;
        }
        if (L > 0) {
            for (size_t k = 0; k < 3; ++k) {
                const int32_t c = ((256 - L) * run.edge[k] + L * run.peak[k]) / 256;
                // Additive light is scaled by L once more before it is added, so weak light adds
                // little. The other mode moves the source towards c by L / 256.
                next[k] = run.additive ? to_byte(c * L / 256 + s[k]) : to_byte(((256 - L) * s[k] + L * c) / 256);
            }
        }
    }
    for (size_t k = 0; k < 3; ++k) out[k] = ((255 - w) * s[k] + w * next[k]) / 255;
    store(p, out);
}

int16_t annular_setup() {
    if (annular_profile_alloc() != 0) return 1;
    annular_peak_color();
    start_run(annRun, effects.annularRed, effects.annularGreen, effects.annularBlue);
    annRun.additive = effects.annularAdditive != 0;
    return 0;
}

void annular_pixel(uint8_t* p, int32_t x, int32_t y, int32_t w) {
    LightRun& run = annRun;
    double r = distance(run, x, y);
    if (!(r < 1.0)) return;
    if (r < 0.0001) r = 0.0001;
    // The profile runs outward, entry 0 at the centre and the last entries at the rim. There is no
    // further fade with r, so the curve alone shapes the rings.
    const int32_t L = profile_at(effects.nprof, 200 * r);
    if (L <= 0) return;
    int32_t s[3], out[3];
    source_of(p, s);
    // The mask weight scales only the strength. The colour below uses the unweighted L, so a soft
    // selection edge dims a ring without shifting its hue.
    const int32_t lw = L * w / 255;
    for (size_t k = 0; k < 3; ++k) {
        const int32_t c = ((256 - L) * run.edge[k] + L * run.peak[k]) / 256;
        out[k] = run.additive ? to_byte(c * lw / 256 + s[k]) : to_byte(((256 - lw) * s[k] + lw * c) / 256);
    }
    store(p, out);
}

int16_t asterize_load_preset(int16_t id) {
    if (asterize_profile_alloc() != 0) return 1;
    if (id % 2 != 0 || id < kAsterizeFirstPreset || id > kAsterizeLastPreset) return 0;
    int16_t* v = effects.aprof;
    struct Row {
        int32_t arms, rotate, width, saturation, taper;
    };
    static constexpr Row kRows[] = {{2, 0, 10, 50, 1}, {4, 0, 10, 0, 1},  {6, 30, 10, 0, 1},  {8, 0, 10, 0, 0},
                                    {1, 0, 5, 0, 0},   {1, 0, 50, 50, 0}, {20, 9, 10, 0, 0}, {10, 18, 10, 10, 0}};
    // Picks both the profile case and the row of kRows, so the two have to stay in the same order,
    // with a row for every even id in the range.
    const int32_t n = (id - kAsterizeFirstPreset) / 2;
    switch (n) {
        case 0: write_mirrored(v, [](int32_t i) { return 255 - (100 - i) * (100 - i) * 255 / 10000; }); break;
        case 1: write_mirrored(v, [](int32_t i) { return i * i * 255 / 10000; }); break;
        case 2:
        case 3: write_mirrored(v, [](int32_t i) { return i * 255 / 100; }); break;
        case 4:
            // A fixed seed before the draw, so the noise does not depend on earlier use of the
            // generator.
            random_seed(5);
            write_profile(v, [](int32_t) { return random_next() % 256; });
            break;
        case 5: write_profile(v, [](int32_t) { return 127; }); break;
        case 6:
            // Two unequal peaks, at entries 75 and 112, the second twice as steep; the rest is
            // dark.
            write_profile(v, [](int32_t i) {
                if (i >= 51 && i <= 100) return 255 - 10 * std::abs(75 - i);
                if (i >= 101 && i <= 124) return 255 - 20 * std::abs(112 - i);
                return 0;
            });
            break;
        // A narrow spike: 255 at entry 100, 3 at entry 37 and 0 from entry 36 down, with the same
        // on the other side.
        default: write_profile(v, [](int32_t i) { return std::max(0, 255 - 4 * std::abs(100 - i)); }); break;
    }
    const Row& row = kRows[n];
    // Only these five settings change; colours, additive mode and centre glow keep their values.
    effects.asterizeArms = row.arms;
    effects.asterizeRotate = row.rotate;
    effects.asterizeWidth = row.width;
    effects.asterizeSaturation = row.saturation;
    effects.asterizeTaper = row.taper;
    asterize_refresh_controls();
    return 0;
}

int16_t annular_load_preset(int16_t id) {
    if (annular_profile_alloc() != 0) return 1;
    if (id % 2 != 0 || id < kAnnularFirstPreset || id > kAnnularLastPreset) return 0;
    int16_t* v = effects.nprof;
    switch ((id - kAnnularFirstPreset) / 2) {
        case 0:
            write_profile(v, [](int32_t i) { return 255 - i * 255 / 200; });
            effects.annularSaturation = 50;
            break;
        case 1:
            write_profile(v, [](int32_t) { return 96; });
            effects.annularSaturation = 50;
            break;
        case 2:
            // One ring near the rim: dark to 150, rising to 255 at 170, level to 180, then down to
            // 0 at 200.
            write_profile(v, [](int32_t i) {
                if (i < 150) return 0;
                if (i < 170) return (i - 150) * 255 / 20;
                if (i < 180) return 255;
                return (200 - i) * 255 / 20;
            });
            effects.annularSaturation = 0;
            break;
        case 3:
            write_mirrored(v, [](int32_t i) { return i * 255 / 100; });
            effects.annularSaturation = 0;
            break;
        case 4:
            // Five ripples of 40 entries, each climbing for 30 and dropping in 10, under an
            // envelope that halves by the rim. Entry 35 has k = 15 and m = 15, so 192 * 365 / 400
            // = 175.
            write_profile(v, [](int32_t i) {
                int32_t k = i % 40;
                if (k > 30) k = 3 * (40 - k);
                const int32_t m = 30 - k;
                return (255 - 255 * m * m / 900) * (400 - i) / 400;
            });
            effects.annularSaturation = 20;
            effects.annularRed = 255, effects.annularGreen = 76, effects.annularBlue = 76;
            break;
        default:
            // A quick rise to 150 at entry 50 and a slow fall to 0 at entry 200, both parabolic.
            write_profile(v, [](int32_t i) {
                if (i < 50) return 2 * (75 - 75 * (50 - i) * (50 - i) / 2500);
                return 2 * (75 - 75 * (i - 50) * (i - 50) / 22500);
            });
            effects.annularSaturation = 0;
            effects.annularRed = 92, effects.annularGreen = 92, effects.annularBlue = 240;
            effects.annularAdditive = 1;
            break;
    }
    annular_refresh_controls();
    return 0;
}

int16_t asterize_refresh_controls() {
    hooks.drawProfileGraph();
    return 0;
}
int16_t annular_refresh_controls() {
    hooks.drawProfileGraph();
    return 0;
}
