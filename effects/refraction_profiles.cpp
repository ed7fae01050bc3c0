/*
 * Allocates the curves that the refraction engine mixes into colours and fills them from four
 * built-in presets. The curves are shared through effects.refractionCurves, circumferential ones
 * indexed by angle and radial ones by distance from the centre. Allocation and preset loading call
 * each other: loading first makes sure the curves exist, and allocation loads preset 0 when it
 * made any. The nested call finds every pointer set, so the recursion ends there.
 */
#include "effects/refraction_profiles.h"

#include <algorithm>
#include <cstdlib>

#include "core/hooks.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/text.h"
#include "effects/state.h"

// The order must follow the kCirc and kRad indices, because the same number picks a curve and its
// entry here. The limits are also what the engine clamps its readings to, so they guard its
// arithmetic.
const std::array<RefractionCurveInfo, kRefractionCurveCount> refractionCurveInfo = {{
    {"CHprof", "Circumferential Hue Profile", 0, 360},
    {"CSprof", "Circumferential Saturation Profile", 0, 255},
    {"CLprof", "Circumferential Luminance Profile", 0, 255},
    {"CHPprof", "Circumferential Hue Priority Profile", 0, 100},
    {"CSPprof", "Circumferential Saturation Priority Profile", 0, 100},
    {"CLPprof", "Circumferential Luminance Priority Profile", 0, 100},
    {"RHprof", "Radial Hue Profile", 0, 360},
    {"RSprof", "Radial Saturation Profile", 0, 255},
    {"RLprof", "Radial Luminance Profile", 0, 255},
    {"RHPprof", "Radial Hue Priority Profile", 0, 100},
    {"RSPprof", "Radial Saturation Priority Profile", 0, 100},
    {"RLPprof", "Radial Luminance Priority Profile", 0, 100},
}};

namespace {

constexpr int16_t kMessageNoMemory = 22;

int16_t* curve(int c) { return effects.refractionCurves[size_t(c)]; }

// Writes entry i alone, in a pattern of 25 entries whose first five form a bright spoke. Across k
// = 0 to 4 the spoke's luminance priority is 0, 50, 100, 50, 0.
void silk(int32_t i) {
    const int32_t k = i % 25;
    if (k < 5) {
        curve(kCircHue)[i] = 51;
        curve(kCircHuePri)[i] = (i / 25) % 2 ? 100 : 0;
        curve(kCircSat)[i] = 255;
        curve(kCircSatPri)[i] = 100;
        curve(kCircLum)[i] = 255;
        curve(kCircLumPri)[i] = int16_t(50 * (2 - std::abs(2 - k)));
    } else {
        curve(kCircHuePri)[i] = curve(kCircSat)[i] = curve(kCircSatPri)[i] = 0;
        curve(kCircLum)[i] = curve(kCircLumPri)[i] = 0;
    }
    curve(kRadHue)[i] = int16_t(315 - 315 * i / 200);
    curve(kRadHuePri)[i] = 2;
    curve(kRadSat)[i] = 255;
    curve(kRadSatPri)[i] = 0;
    curve(kRadLum)[i] = 255;
    // Parabolic rings that fade outwards: q is 0 at i = 0, 80 and 160, giving peaks of 100, 60 and
    // 20, and 40 at i = 40 and 120, giving 0.
    const int32_t q = 40 - (i + 40) % 80;
    curve(kRadLumPri)[i] = int16_t((100 - q * q / 16) * (100 - i / 2) / 100);
}

void rainbow(int32_t i) {
    curve(kCircHuePri)[i] = curve(kCircSat)[i] = curve(kCircSatPri)[i] = 0;
    curve(kCircLumPri)[i] = 75;
    curve(kCircLum)[i] = 255;
    // A radial luminance priority of 0 gives the new colour no weight in refraction_pixel, so the
    // picture is unchanged inside 155 / 200 of the radius.
    if (i < 155) {
        for (int c = kRadHue; c <= kRadLumPri; ++c) curve(c)[i] = 0;
        return;
    }
    const int32_t d = std::abs(177 - i);
    curve(kRadHuePri)[i] = 100;
    curve(kRadHue)[i] = int16_t(315 - 7 * (i - 155));
    curve(kRadSat)[i] = 255;
    curve(kRadSatPri)[i] = 100;
    // A peak around entry 177 cut flat by the clamp: d = 10 gives 500 - 227 = 273, held to 255,
    // while d = 22 gives 0.
    curve(kRadLum)[i] = int16_t(clamp_long(500 - 500 * d / 22, 0, 255));
    curve(kRadLumPri)[i] = int16_t(clamp_long(200 - 200 * d / 22, 0, 50));
}

// Presets 2 and 3: jittered circumferential curves, a fixed radial field.
void sunset(bool sunrise) {
    // Each preset has its own fixed seed, so the order of the smoothed_random calls below matters:
    // adding or moving one can change the curves filled after it.
    random_seed(sunrise ? 9 : 11);
    int16_t* hue = curve(kCircHue);
    for (int32_t i = 0; i < kProfileCurveLength; ++i) {
        hue[i] = int16_t(smoothed_random(200, 10) + 100);
        // An odd entry becomes the mean of its neighbours once the later one is drawn; its own
        // draw is still made, which keeps the sequence in step.
        if (sunrise && i % 2 == 0 && i > 0) hue[i - 1] = int16_t((hue[i - 2] + hue[i]) / 2);
    }
    struct Jitter {
        int c;
        int32_t range;
        int16_t n;
        int32_t base;
    };
    static constexpr Jitter kJitter[] = {{kCircHuePri, 30, 8, 20}, {kCircSat, 175, 6, 25}, {kCircSatPri, 50, 6, 25},
                                         {kCircLum, 155, 4, 100},  {kCircLumPri, 50, 4, 25}};
    for (const Jitter& j : kJitter)
        for (int32_t i = 0; i < kProfileCurveLength; ++i) curve(j.c)[i] = int16_t(smoothed_random(j.range, j.n) + j.base);
    for (int32_t i = 0; i < kProfileCurveLength; ++i) {
        curve(kRadHuePri)[i] = int16_t(sunrise ? std::max(smoothed_random(50, 5) + 25, 2 * (50 - i))
                                               : std::max(i / 6 + smoothed_random(30, 10), 100 - 3 * i));
        // Both presets fall from hue 120 to 62 over the first 30 entries, then restart at 0 and
        // climb to 56 for sunrise or 255 for sunset.
        curve(kRadHue)[i] = int16_t(i < 30 ? 2 * (60 - i) : sunrise ? (i - 30) / 3 : 3 * (i - 30) / 2);
        curve(kRadSat)[i] = 255;
        curve(kRadSatPri)[i] = int16_t(std::max(i / 2, 2 * (50 - i)));
        curve(kRadLum)[i] = int16_t(255 - 255 * i / 200);
        const int32_t lp = i < 40 ? 100 - i : i < 100 ? 60 : (100 - i) * 6 / 10 + 60;
        curve(kRadLumPri)[i] = int16_t(clamp_long(lp, 0, 100));
    }
}

}  // namespace

int16_t refraction_profiles_alloc() {
    bool made = false;
    for (size_t c = 0; c < effects.refractionCurves.size(); ++c) {
        int16_t*& p = effects.refractionCurves[c];
        // Curves already made are kept, so a call after a failed one allocates just those still
        // absent.
        if (p) continue;
        p = static_cast<int16_t*>(mem_alloc(kProfileCurveLength * 2, refractionCurveInfo[c].tag));
        if (!p) {
            message_box(kMessageNoMemory);
            return 1;
        }
        // silk and rainbow leave some circumferential hue entries unwritten; the fill gives those
        // a defined value.
        std::fill_n(p, kProfileCurveLength, int16_t(0));
        made = true;
    }
    if (made) refraction_load_preset(0);
    return 0;
}

int16_t refraction_profiles_free() {
    for (int16_t*& c : effects.refractionCurves)
        if (c) c = static_cast<int16_t*>(mem_free(c));
    return 0;
}

int16_t refraction_load_preset(int16_t preset) {
    if (refraction_profiles_alloc() != 0) return 1;
    switch (preset) {
        case 0:
            for (int32_t i = 0; i < kProfileCurveLength; ++i) silk(i);
            break;
        case 1:
            for (int32_t i = 0; i < kProfileCurveLength; ++i) rainbow(i);
            break;
        case 2:
        case 3: sunset(preset == 3); break;
        // An unknown preset still answers 0, with no redraw and the curves left as the allocation
        // step above had them.
        default: return 0;
    }
    refraction_refresh_profile();
    return 0;
}

int16_t refraction_refresh_profile() {
    hooks.drawProfileGraph();
    return 0;
}
