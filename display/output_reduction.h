// Reducing a picture to what a file writer stores: palette indices with their palette, or
// blue-green-red rows.
#pragma once

#include <cstdint>

struct Image;

// Output forms: 0 24-bit blue, green, red; 1 256 colours; 2 256 greys; 3 16 colours; 4 16 greys;
// 5 black and white.
constexpr int16_t kOutputForms = 6;

// Reduces the locked image in output form 0..5 with the palette choice chooseColors (0 default,
// 1 grey scale: forms 1 and 3 become 2 and 4; other values: chosen from the image). Answers a
// block from mem_alloc_numbered, freed by the caller with mem_free_numbered, or null after a
// note. Form 0: rows top first, width x 3 bytes padded to a multiple of 4. Other forms: one index
// a pixel, row y at y x width; the palette's entries 0 .. colours - 1 go into red, green, blue
// (at least 256 entries each).
uint8_t* reduce_image_for_output(Image* image, uint8_t* red, uint8_t* green, uint8_t* blue, int16_t form,
                                 int16_t chooseColors);

inline int32_t clamp_to_byte(int32_t value) { return value < 0 ? 0 : value > 255 ? 255 : value; }
