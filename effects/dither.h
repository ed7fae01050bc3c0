// Dither adds smooth random noise (offsets on a grid, seeded with 3 at every run, interpolated
// between the grid points); Make Alpha turns the mask, optionally times the source's luminance
// stretched over the selection, into the whole image's alpha channel. Neither set-up refuses.
#pragma once

#include <cstdint>

struct Image;

int16_t dither_setup(Image* image, int32_t view);
int16_t make_alpha_setup(Image* image, int32_t view);

int16_t dither_area(uint8_t* pixels, uint8_t* mask);
int16_t make_alpha_area(uint8_t* pixels, uint8_t* mask);
