// The twelve profile curves of the Refraction operation, made on first need (and then filled with
// the "Through Silk" preset) and kept until exit; the four presets that fill them.
#pragma once

#include <array>
#include <cstdint>

constexpr int kRefractionCurveCount = 12;
constexpr int kProfileCurveLength = 201;

// The curves in the order of effects.refractionCurves (and of the settings-file keys "CcH" ...
// "RpL"): circumferential hue, saturation, luminance, their three priorities, then the radial six.
enum RefractionCurve : int {
    kCircHue, kCircSat, kCircLum, kCircHuePri, kCircSatPri, kCircLumPri,
    kRadHue, kRadSat, kRadLum, kRadHuePri, kRadSatPri, kRadLumPri,
};

// A curve's tag, profile-window title and the range the window edits it in.
struct RefractionCurveInfo {
    const char* tag;
    const char* title;
    int32_t minimum, maximum;
};
extern const std::array<RefractionCurveInfo, kRefractionCurveCount> refractionCurveInfo;

// Allocates every missing curve in order: 0, or 1 after message 22 (those made so far stay, with
// zeros; a later call makes the rest). When it made any, loads preset 0 into all twelve.
int16_t refraction_profiles_alloc();
// Frees every curve that exists. Answers 0.
int16_t refraction_profiles_free();
// Presets 0 "Through Silk", 1 "Rainbow", 2 "Tropical Sunset", 3 "Outback Sunrise" fill all
// twelve; another number does nothing. 0, or 1 when the curves cannot be had.
int16_t refraction_load_preset(int16_t preset);
// Repaints the profile window's graph when it is open. Answers 0.
int16_t refraction_refresh_profile();
