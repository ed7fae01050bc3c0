// Shapes drawn by exclusive-or over a view during a drag and erased by drawing them again with the
// same values: the zoom box, the area outlines and boxes, and the nine Area Edit handles with
// their hit tests. Each draws at once into the window's client area through a window device
// context; nothing is invalidated, so a paint waiting for the window is neither drawn over nor
// swallowed. Coordinates are view client pixels.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The zoom box: a 2-pixel white rectangle with its corners sorted, pushed 2 pixels out and kept
// inside the client area.
void rubber_draw_rect(plat::Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The sorted rectangle with a 2-pixel white pen, its centre cross and, in Area Edit, the handles.
void rubber_draw_rect_handles(plat::Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The I-shape mapped into the box, 0 at (x2, y2) and 1000 at (x1, y1), so swapped corners mirror
// it; then the centre cross and, in Area Edit, the handles.
void rubber_draw_ishape(plat::Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The ellipse inscribed in the sorted box, the centre cross and, in Area Edit, the handles.
void rubber_draw_ellipse(plat::Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The rectangle rounded by areas.Roundness percent, the centre cross and, in Area Edit, the handles.
void rubber_draw_roundrect(plat::Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// One 1-pixel white line.
void rubber_draw_line(plat::Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// v mapped from fromLo..fromHi onto toLo..toHi, as Area Edit maps an outline into its box (a
// zero extent divides by 1).
int32_t outline_map(int32_t v, int32_t fromLo, int32_t fromHi, int32_t toLo, int32_t toHi);

// The outline of the square (x - 3, y - 3)..(x + 3, y + 3) with the context's pen.
void draw_handle_mark(plat::Hdc dc, int32_t x, int32_t y);

// The outline list: mode 0 as it is; 1 mapped from areas.outlineBounds into areas.handleBox,
// with the nine handles; 2 as it is with a mark on each vertex (a closing copy of a stroke's first
// point gets none). Nothing for an empty list.
void outline_draw(plat::Hwnd window, int16_t mode);
// As outline_draw for modes 0 and 1; mode 2 marks the control points of the spline list.
void curve_draw(plat::Hwnd window, int16_t mode);

// Sets areas.areaPickedHandle to the first handle within 3 pixels on both axes (columns left,
// centre, right; rows top, centre, bottom within a column); unchanged when none is.
void rectangle_hit_handle(int32_t x, int32_t y);
// Moves the edges of areas.handleBox that the picked handle holds to the point and recomputes
// the centre; handle 5 moves the whole box. Handles outside 1..9 change nothing.
void rectangle_drag_handle(int32_t x, int32_t y);
// Picks the first outline (spline) point within 3 pixels on both axes into areaPickedHandle
// (1-based) and sets areas.linkedVertex to the other end of its closed stroke when the point is
// one of its ends, else 0. Nothing is picked when no point is near.
void outline_pick_vertex(int32_t x, int32_t y);
void spline_pick_vertex(int32_t x, int32_t y);
