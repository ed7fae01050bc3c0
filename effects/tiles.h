// The tile engines: Random Tile (tiles shifted and resized at random over a background colour,
// seeded with 5 at every run), Pixelize (cells of their mean colour with a border on the left and
// top) and Point Cellular (cells fading from their mean to an edge colour). The set-ups grow the
// region by the moves or the cell size and never refuse.
#pragma once

#include <cstdint>

struct Image;

int16_t random_tile_setup(Image* image, int32_t view);
int16_t pixelize_setup(Image* image, int32_t view);
int16_t cellular_setup(Image* image, int32_t view);

int16_t random_tile_area(uint8_t* pixels, uint8_t* mask);
int16_t pixelize_area(uint8_t* pixels, uint8_t* mask);
int16_t cellular_area(uint8_t* pixels, uint8_t* mask);
