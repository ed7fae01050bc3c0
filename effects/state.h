// Effect-engine state read across the subsystems.
#pragma once

#include <array>
#include <cstdint>

#include "effects/refraction_profiles.h"

struct EffectsState {
    // Kept by level_tables.cpp
    int32_t* rhist = nullptr;  // 256 entries each, tracked "rhist", "ghist", "bhist"
    int32_t* ghist = nullptr;
    int32_t* bhist = nullptr;

    // Kept by perspective_preview.cpp
    int32_t perspectiveTargetView = 0;  // view index of the Perspective target view

    // Kept by refraction_profiles.cpp
    // Each curve is 201 signed values, null until first needed.
    std::array<int16_t*, kRefractionCurveCount> refractionCurves{};

    // Read across the folder and above
    // The reference size that Enlarge and Reduce show their sizes against.
    int32_t resizeOldWidth = 0;
    int32_t resizeOldHeight = 0;
    // The tolerances of the Color Sample operation around its colour (core/state.h): red, green,
    // blue; hue, saturation, value.
    std::array<int32_t, 3> sampleRange{20, 20, 20};
    std::array<int32_t, 3> sampleHsvRange{30, 20, 20};

    // Operation settings, by family: the values the controls, files and trends set and the
    // set-ups read. The ranges and controls are rows of operations/catalogue.cpp.

    // Tone adjustments: Contrast, Brightness, Gamma, Balance, Histogram, Color Fill
    int32_t contrastAmount = 100;
    int32_t brightnessAmount = 100;
    int32_t gammaAmount = 100;
    int32_t balanceRed = 0;
    int32_t balanceGreen = 0;
    int32_t balanceBlue = 0;
    int32_t balanceForceRange = 0;
    int32_t histogramBrightness = 0;
    int32_t histogramContrast = 0;
    int32_t histogramGather = 0;
    int16_t histogramIndependent = 1;  // the one 16-bit setting; settings files do not keep it
    int32_t colorFillRed = 0;
    int32_t colorFillGreen = 0;
    int32_t colorFillBlue = 255;
};
extern EffectsState effects;
