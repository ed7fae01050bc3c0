// Perspective: paints the source image into the whole target as the card the placement of
// effects/outline_preview.h describes, through the inverse projection and a bilinear mixture,
// then makes the placed pixels the selection and fades them with the transparency settings.
#pragma once

#include <cstdint>

struct Image;

int16_t perspective_setup(Image* image, int32_t view);
int16_t perspective_area(uint8_t* pixels, uint8_t* mask);
// The transparency fade of the placed pixels (mask not 0) against the snapshot: 0 done, 1 when
// there is no mask to fade.
int16_t perspective_fade_placed(Image* target, uint8_t* mask);
