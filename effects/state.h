// Effect-engine state read across the subsystems.
#pragma once

#include <array>
#include <cstdint>

// The reference size that Enlarge and Reduce show their sizes against.
extern int32_t resizeOldWidth;
extern int32_t resizeOldHeight;

// What the Color Sample operation measured last: the colour (red, green, blue), its hue,
// saturation and value, and the tolerances around each (red, green, blue; hue, saturation, value).
extern std::array<int32_t, 3> sampleColor;
extern std::array<int32_t, 3> sampleHsv;
extern std::array<int32_t, 3> sampleRange;
extern std::array<int32_t, 3> sampleHsvRange;

void effects_state_reset();
