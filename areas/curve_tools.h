// The curve tools, Poly-arc and Spline: clicks place control points in the spline list, and the
// outline is rebuilt from them after every change, so the finished curve is always on show. A
// right or middle click closes the curve and applies it; in Area Edit its control points are
// dragged.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The mouse engine's events for tools 7 and 8 (see area_mouse.h).
void curve_tool_mouse(plat::Hwnd window, int16_t view, int16_t event, int32_t x, int32_t y);
