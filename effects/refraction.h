// Refraction: a colour field over the ellipse of the selection. Each pixel's hue, saturation and
// value come from a circumferential curve read at its angle around the centre and a radial curve
// read at its distance, mixed by their priority curves; the luminance priorities and the mask
// byte decide how much of the new colour goes over the pixel. A point engine (drive_point_op).
#pragma once

#include <cstdint>

// 0 go, 1 no run (the curves cannot be had).
int16_t refraction_setup();
void refraction_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t weight);
