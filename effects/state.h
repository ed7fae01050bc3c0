// Effect-engine state read across the subsystems.
#pragma once

#include <array>
#include <cstdint>

// The reference size that Enlarge and Reduce show their sizes against.
extern int32_t resizeOldWidth;
extern int32_t resizeOldHeight;

// The tolerances of the Color Sample operation around its colour (core/state.h): red, green,
// blue; hue, saturation, value.
extern std::array<int32_t, 3> sampleRange;
extern std::array<int32_t, 3> sampleHsvRange;

void effects_state_reset();
