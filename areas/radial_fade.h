// The Ellipse tool's transparency profile: every set byte of the mask becomes a fade by its
// distance from the selection's centre.
#pragma once

#include <cstdint>

// Over columns l..r and rows t..b of a mask width bytes wide (all inside it). The radii are the
// centre's (areas.areaCenterX, Y) farthest distances to areas.areaRect's sides, 0 taken as 1; d
// is the distance in thousandths of them, truncated. With G = 1000 + 10 * (TranGrow - 100) and E
// = G - G * TranEdge / 100, a non-zero byte becomes 0 where d > G, TranLevel where d <= E, and
// (G - d) * TranLevel / (G - E) between; bytes of 0 stay 0.
void mask_radial_fade(uint8_t* mask, int32_t width, int32_t l, int32_t t, int32_t r, int32_t b);
