// Positions in a view window and in the image it shows, converted both ways. A view is taken as
// W x H = client width + 1 by client height + 1 pixels, as the renderer draws it; a zoomed view
// maps W onto its zoom box. The two directions are not exact inverses: a position taken to the
// image and back may move by a pixel.
#pragma once

#include <cstdint>

// Image column (row) under a window column (row) of view v. A view number out of range, an
// empty view, or a view with no client width (height) answers 0.
int32_t view_to_image_x(int32_t x, int32_t v);
int32_t view_to_image_y(int32_t y, int32_t v);
// Window column (row) of an image column (row) in view v; 0 for a view out of range or empty.
int32_t image_to_view_x(int32_t x, int32_t v);
int32_t image_to_view_y(int32_t y, int32_t v);
