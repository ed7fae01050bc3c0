// Enlarge, Reduce, Clip and Clip Alpha: each copies the selection's rectangle of the target into
// a new image (the target does not change) with the mask as alpha. Enlarge and Reduce scale it
// by new size / reference size (effects.resizeOldWidth, resizeOldHeight), bilinearly; Clip copies
// the colours and Clip Alpha the alpha channel as grey.
#pragma once

#include <cstdint>

struct Image;

// The new sizes of Enlarge and Reduce from the reference size and the percents, as the controls
// show them.
void resize_new_sizes();

// Set opExtent to the area rectangle; never refuse (0).
int16_t enlarge_setup(Image* image, int32_t view);
int16_t reduce_setup(Image* image, int32_t view);
int16_t clip_setup(Image* image, int32_t view);
int16_t clip_alpha_setup(Image* image, int32_t view);

// AreaWorkers: 0 done, 1 failed (message 70) or cancelled; the new image is in the image list.
int16_t enlarge_area(uint8_t* pixels, uint8_t* mask);
int16_t reduce_area(uint8_t* pixels, uint8_t* mask);
int16_t clip_area(uint8_t* pixels, uint8_t* mask);
int16_t clip_alpha_area(uint8_t* pixels, uint8_t* mask);
