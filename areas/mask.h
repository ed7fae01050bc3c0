// The operation mask: one byte per pixel of the target image, 0 leaves a pixel alone, 255
// applies the operation fully.
#pragma once

#include <cstdint>

#include "core/memory.h"

extern MemHandle maskHandle;  // the mask's moveable block, 0 for none
extern uint8_t* maskPixels;   // its locked address, null while unlocked
extern int32_t maskWidth;
extern int32_t maskHeight;
extern uint8_t* oldm;         // the previous build's mask, kept for combining; null for none

// At exit: frees the previous mask and the mask. Answers 0.
int16_t mask_free_all();

void mask_reset();
