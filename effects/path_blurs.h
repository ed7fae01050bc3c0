// Shine, Motion Blur, Spiral Blur and Explode: each set-up widens the area rectangle so that the
// smear can leave the selection, and each engine (run for every pixel of that rectangle) sums
// weighted samples along its path from the snapshot. Only selected pixels give samples; a pixel
// that gets none keeps its value.
#pragma once

#include <cstdint>

struct Image;

// 0 to go on; 2 refused (the settings change nothing).
int16_t shine_setup(Image* image, int32_t view);
int16_t motion_blur_setup(Image* image, int32_t view);
int16_t spiral_blur_setup(Image* image, int32_t view);
int16_t explode_setup(Image* image, int32_t view);

// PointWorkers of drive_point_op_all; the weight is not used.
void shine_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t weight);
void motion_blur_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t weight);
void spiral_blur_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t weight);
void explode_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t weight);
