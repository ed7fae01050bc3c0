// Zooming a view to a box of its image, back to the whole image, and moving the box with the
// view's scroll bars (which run 0 .. 1000 while the view is zoomed).
#pragma once

#include <cstdint>

#include "platform/types.h"

// Zooms the view to the box dragged from (x0, y0) to (x1, y1), client pixels, or, for a drag of
// 2 pixels or less, to half the client size around the point; zooming a zoomed view zooms
// inside its box. The view renders at its next paint. Ends a zoom pick. Answers 0 (also for a
// window that is no view or an empty view, which are left alone).
int16_t view_zoom_to_rect(plat::Hwnd window, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Shows the whole image again: 0, or 1 when the window is no view.
int16_t view_unzoom(plat::Hwnd window);
// A scroll code of the view's horizontal (WM_HSCROLL) or vertical (WM_VSCROLL) bar moves the
// zoom box; the view renders again only at SB_ENDSCROLL. Nothing for a view that shows no image
// or is waiting to render. Answers 0.
int16_t view_scroll(plat::Hwnd window, uint32_t message, uint32_t code, uint32_t thumb);
