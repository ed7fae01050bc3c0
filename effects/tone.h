// The set-ups of the tone adjustments: Contrast, Brightness, Gamma, Balance, the Histogram's
// colour maps and Color Fill each fill the three level tables (effects/level_tables.h) from
// their settings, and level_tables_pixel then applies them.
//
// Each answers 0 to go on, or 2 when it refuses: the settings change nothing (message 65 unless
// a sequence runs), or the tables or the colour maps are missing (message 22). A refusal comes
// before any entry is written, so the tables keep the previous run's contents. Settings beyond
// their ranges count as the nearest end of the range, so every entry stays in 0..255.
#pragma once

#include <array>
#include <cstdint>

// Kinds of level_tables_setup.
inline constexpr int16_t kLevelContrast = 0;
inline constexpr int16_t kLevelBrightness = 1;
inline constexpr int16_t kLevelColorFill = 2;
inline constexpr int16_t kLevelHistogram = 3;

// Contrast and Brightness with the amount (-100..100; 0 refuses); Color Fill with the fill colour
// and Histogram with its colour maps (amount unused, never refuse). Another kind does nothing and
// answers 0.
int16_t level_tables_setup(int16_t kind, int32_t amount);
// Gamma with gammaAmount (-200..200; 0 refuses).
int16_t gamma_setup();
// Balance: the sampled colour to the Balance colour, or with Force Dynamic Range the sampled
// colour's ranges stretched to 0..255.
int16_t balance_setup();

// The bend of Gamma by channel value, scaled by -amount / 200.
extern const std::array<int8_t, 256> gammaBend;
