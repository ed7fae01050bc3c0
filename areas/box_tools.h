// The box tools: I-shape, Rectangle, Round Rect and Ellipse, each a box dragged out from its
// centre, constrained to equal half extents or to the view's aspect by the toolbox.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The mouse engine's events for tools 3..6 (see tool_shared.h).
void box_tool_mouse(plat::Hwnd window, int16_t view, int16_t event, int32_t x, int32_t y);

// Grows the half extents to the smallest box of the window client's proportions holding them
// (the view index is not used).
void area_keep_view_aspect(int32_t* halfWidth, int32_t* halfHeight, int32_t view, plat::Hwnd window);
