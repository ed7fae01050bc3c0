// Painting helpers of the windows that show pictures.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Paints the whole client area of the window grey, or black when red is below 60. Answers 0.
int16_t window_fill_background(plat::Hwnd window, int16_t red, int16_t green, int16_t blue);
// At exit: frees the render's bitmaps and memory contexts. Answers 0.
int16_t render_free_buffers();
