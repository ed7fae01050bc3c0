// The one random generator of the system. Every effect that draws random numbers uses it, so a run
// seeded the same way repeats exactly.
#pragma once

#include <cstdint>

// s = s * 214013 + 2531011 (32-bit unsigned wrap); a draw is (s >> 16) & 0x7FFF.
void random_seed(uint32_t seed);
int32_t random_next();  // 0..32767

// Back to seed 1, the state a fresh program starts with.
void random_reset();
