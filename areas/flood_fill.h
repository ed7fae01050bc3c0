// The Flood Fill tool's rasteriser: the 4-connected region of pixels around the seed whose
// colours lie within the colour key's tolerances of the seed pixel's colour (see color_key.h).
// Runs of matching pixels are filled whole; the pending seeds are kept in two growable arrays.
#pragma once

#include <cstdint>

struct Image;

// Fills the mask from the seed (areaCenterX, areaCenterY), remembered in floodSeedX, floodSeedY:
// 255 in the region, 0 elsewhere; a seed outside the image selects nothing. areaRect becomes the
// region's bounds ((0, 0, 0, 0) for none) and the centre their middle. 0, or 1 after message 59
// or 60 or when CANCEL was pressed.
int16_t mask_flood_fill(Image* image);

// The region of the seed (inside the image) in the mask: 0 done, 1 cancelled or, after message
// 59, out of memory for the pending seeds.
int16_t flood_fill_spans(uint8_t* mask, const uint8_t* pixels, const int32_t* rows, int32_t width, int32_t height,
                         int32_t seedX, int32_t seedY);
// Fills the run through (x, y) within the bounds and pushes a seed for every run of matching,
// unfilled pixels it meets in the rows above and below.
void flood_fill_row(uint8_t* mask, const uint8_t* pixels, const int32_t* rows, int32_t width, int32_t height,
                    int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax, int32_t x, int32_t y);
// Appends a pending seed ("xfill", "yfill", grown to (capacity + 128) x 2 entries); false when the
// arrays cannot grow.
bool flood_push_seed(int32_t x, int32_t y);
