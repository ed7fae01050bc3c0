// Dome, Caricature and Radial Wave: each selected pixel takes its colour and alpha from a
// position moved radially about the selection's centre, read bilinearly from the snapshot
// (clamped to its edges) and mixed with the old value by the pixel's mask weight.
#pragma once

#include <cstdint>

struct Image;

// 0 to go on; 2 refused (the settings change nothing).
int16_t dome_setup(Image* image, int32_t view);
int16_t caricature_setup(Image* image, int32_t view);
int16_t radial_wave_setup(Image* image, int32_t view);

// PointWorkers of drive_point_op_masked, weight 1..255.
void dome_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t weight);
void caricature_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t weight);
void radial_wave_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t weight);
