// Rotate: turns the selection about its centre by rotateAngle degrees (clockwise on the screen),
// in physical units when the two resolutions differ. In place the rotated area is blended into
// the target through the rotated mask; otherwise a new image holds the whole rotated selection
// with the rotated mask as its alpha.
#pragma once

#include <cstdint>

struct Image;

// What rotate_setup leaves for rotate_area. The box is the rotated selection's, not clamped.
struct RotateWork {
    float aspect = 1;    // vertical over horizontal resolution
    float cos = 1, sin = 0;  // of minus the angle: target positions map back to their sources
    int32_t boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
};
extern RotateWork rotateWork;

// Grows the area rectangle and opExtent to the box of the selection and its rotation. Answers 0.
int16_t rotate_setup(Image* image, int32_t view);
// The AreaWorker: 0 done, 1 failed (message 70) or cancelled.
int16_t rotate_area(uint8_t* pixels, uint8_t* mask);
