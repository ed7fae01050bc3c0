// The outlines of the curve tools: the control points of the spline list (areas.spline) turned
// into outline points (areas.outline), one outline stroke for every stroke of control points.
// Spline passes a cubic through every control point; Poly-arc joins arcs, each a pair of cubic
// B-spline segments over three control points.
#pragma once

#include <cstdint>

// Each empties the outline list and fills it from the spline list; closed non-zero returns every
// stroke to its start. An empty spline list leaves an empty outline, and so does a lack of memory
// for the spline's work arrays. Coordinates beyond 32 bits are held to its range.
void spline_build_outline(int16_t closed);
int16_t polyarc_build_outline(int16_t closed);  // 0
// One arc from p0 bent by p1 towards p2: its 40 points, from (5 p0 + p1) / 6 to just short of p2.
void polyarc_segment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The not-a-knot cubic spline through (knots[i], values[i]), i < n (knots ascending, n >= 3),
// evaluated at the m ascending parameters into results. False, with a log line and nothing
// written, when a parameter lies outside the knots, when the slopes cannot be had or when n < 3.
bool ispline_gen(const double* knots, const double* values, int32_t n, const double* parameters, double* results,
                 int32_t m);
// The spline's slope at every knot; three knots give the parabola through them. False when the
// slope system meets a zero pivot (logged; the slopes stay as far as they were solved).
bool ispline_coeffs(const double* knots, const double* values, double* slopes, int32_t n);
// Solves the tridiagonal system in place (right becomes the solution), forwards without pivoting.
// False after a zero pivot (logged).
bool getYD_gen(const double* sub, const double* diagonal, const double* super, double* right, int32_t n);
