// Effect-engine state read across the subsystems.
#pragma once

#include <cstdint>

// The reference size that Enlarge and Reduce show their sizes against.
extern int32_t resizeOldWidth;
extern int32_t resizeOldHeight;

void effects_state_reset();
