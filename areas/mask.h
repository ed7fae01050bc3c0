// The operation mask: one byte per pixel of the target image, 0 leaves a pixel alone, 255
// applies the operation fully.
#pragma once

#include <cstdint>

#include "core/memory.h"

// At exit: frees the previous mask and the mask. Answers 0.
int16_t mask_free_all();

