// Colour analysis and Colorize. Color Sample and the Histogram's gathering only read the
// selected pixels (drive_read_op) and leave their results in the globals the controls show;
// Colorize gives the selected pixels a chosen hue, and optionally saturation, keeping their value.
#pragma once

#include <cstdint>

struct Image;

// None of these prepares anything or refuses: each answers 0.
int16_t color_sample_setup(Image* image, int32_t view);
int16_t histogram_gather_setup(Image* image, int32_t view);
int16_t colorize_setup();

// Area workers over core.targetRows and areas.areaRect: a pixel counts when its mask byte is not
// 0. 0 done, 1 cancelled (Color Sample then keeps its last results, the gathering its partly
// filled bins). Both bring the controls up to date at the end.
int16_t color_sample_area(uint8_t* pixels, uint8_t* mask);
int16_t histogram_gather_area(uint8_t* pixels, uint8_t* mask);

// One pixel with weight 1..255; the weight moves the hue (and saturation) toward the setting.
void colorize_pixel(uint8_t* pixel, int32_t weight);
