// The line patterns: Lined (a horizontal line per band whose thickness follows the brightness at
// the band's middle) and 3-D Net (a grid lifted up and to the left by the brightness under its
// points and joined by thick lines). Neither set-up refuses.
#pragma once

#include <cstdint>

struct Image;

int16_t lined_setup(Image* image, int32_t view);
int16_t net_3d_setup(Image* image, int32_t view);

int16_t lined_area(uint8_t* pixels, uint8_t* mask);
int16_t net_3d_area(uint8_t* pixels, uint8_t* mask);

// A line of pen x pen squares, each with its top-left corner on the line, clipped to the W x H
// image; in alpha mode only the alpha byte takes the grey of the colour.
void net_3d_draw_line(uint8_t* pixels, const int32_t* rows, int32_t W, int32_t H, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, int32_t pen, int16_t r, int16_t g, int16_t b);
