// The operation mask: one byte per pixel of the target image, 0 leaves a pixel alone, 255
// applies the operation fully.
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "platform/types.h"

// Builds the operation mask for the selection in the view (the window is not used): 0 when the
// operation may run, 1 after a message (or for a view without an image) when it must not.
int16_t mask_build(plat::Hwnd window, int16_t view);

// At exit: frees the previous mask and the mask. Answers 0.
int16_t mask_free_all();

