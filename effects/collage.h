// The two-image collage: Merge stretches the source over the selection's box (or row by row onto
// its outline), Place puts it at its own size on the selection's centre, Add Images and Subtract
// combine it with the target. Without a chosen source the first loaded image stands in; with the
// target as its own source the snapshot covers the whole image and is read as the source.
#pragma once

#include <cstdint>

struct Image;

int16_t merge_setup(Image* image, int32_t view);
int16_t place_setup(Image* image, int32_t view);
int16_t add_images_setup(Image* image, int32_t view);
int16_t subtract_setup(Image* image, int32_t view);

int16_t merge_area(uint8_t* pixels, uint8_t* mask);
int16_t place_area(uint8_t* pixels, uint8_t* mask);
int16_t add_images_area(uint8_t* pixels, uint8_t* mask);
int16_t subtract_area(uint8_t* pixels, uint8_t* mask);
