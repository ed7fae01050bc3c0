// Shapes drawn by exclusive-or during a drag and erased by drawing them again.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The zoom box: a 2-pixel white exclusive-or rectangle with its corners sorted, pushed 2 pixels
// out and kept inside the client area.
void rubber_draw_rect(plat::Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
