// The layout the profile and colour map windows share: a bevelled frame round a black graph
// with a grey grid of fifths and tenths, the curves drawn over it as polylines.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The bevel round the framed area of a client W x B; answers the graph inside it.
plat::Rect paint_curve_bevel(plat::Hdc dc, int32_t W, int32_t B);
// The graph filled black (right and bottom edges included) with its whole grid.
void clear_curve_graph(plat::Hdc dc, const plat::Rect& graph);
// The grid lines of the graph that meet x1..x2, y1..y2: horizontal fifths whose y lies within
// y1..y2 drawn across x1..x2, vertical tenths whose x lies within x1..x2 drawn across y1..y2.
void draw_curve_grid(plat::Hdc dc, const plat::Rect& graph, int32_t x1, int32_t x2, int32_t y1, int32_t y2);
void draw_curve_line(plat::Hdc dc, const plat::Point* points, int32_t count, plat::Colorref color);

// curveWindow when it is a window of the class ("profileClass" or "mapClass"), else 0: the
// profile and colour map windows share the handle and each draws only into its own kind.
plat::Hwnd curve_window_of(const char* className);
