// The three level tables of the tone adjustments and the one engine that applies them: entry v
// of a table is the new value of its channel for the old value v. Made once at start-up, freed
// at exit; between runs they keep the last set-up's contents.
#pragma once

#include <cstdint>

struct AreaRect;
struct Image;

// 0, or 1 when one of the tables cannot be had (those made stay, to be freed at exit).
int16_t level_tables_alloc();
int16_t level_tables_free();

// The tone operations' pixel worker: the pixel (4 bytes, RGBA) through the tables, blended with
// its old value by weight 1..255 as (w * new + (255 - w) * old) / 255; weight 0 leaves it.
// Colour mode maps red, green and blue, each by its own table, and leaves alpha. Alpha mode
// (onAlpha 1) maps the alpha byte through all three tables and stores the sum of the red luma
// parts of the three results in alpha, leaving the colours. Table entries outside 0..255 count as
// the nearest end, and so does a weight outside 0..255, so no table, however written, indexes
// past the luma table or wraps a byte. Without the tables it does nothing.
void level_tables_pixel(uint8_t* pixel, int32_t weight, int16_t onAlpha);

// The worker over `count` consecutive pixels with their mask bytes (null: 255 for all). It
// prepares the tables once a call, so a driver hands it a row, not a pixel.
void level_tables_row(uint8_t* pixels, const uint8_t* mask, int32_t count, int16_t onAlpha);

// The worker over the rectangle (inclusive, cut to the image) of a locked image through an
// optional mask of one byte a pixel, indexed as the pixels are (null: 255 for all). 0 done, 1
// when the image is not locked, the tables are missing or nothing of the rectangle is inside.
int16_t level_tables_apply(Image* image, const uint8_t* mask, const AreaRect& rect, int16_t onAlpha);
// The same over the whole image.
int16_t level_tables_apply(Image* image, const uint8_t* mask, int16_t onAlpha);
