// The shape rasterisers: the rectangle (and Num Rect), ellipse, rounded rectangle and outline
// tools' selections, prepared in image pixels by mask_build, written into the mask as 255 inside
// and 0 outside.
#pragma once

#include <cstdint>

struct Image;

// Each locks the image, fits the mask to it (allocated and locked for the work, unlocked again
// afterwards), reports its stages to the open "Masking" level and answers 0; 1 after a message,
// a failed lock or CANCEL.
// The rows and columns of areas.areaRect (held to the image first).
int16_t mask_fill_rect(Image* image);
// The ellipse about areaCenterX, areaCenterY with the radii areaRadiusX, areaRadiusY; nothing
// when either radius is 0.
int16_t mask_fill_ellipse(Image* image);
// The box of the centre and radii with corners of Roundness percent of its size.
int16_t mask_fill_round_rect(Image* image);
// The outline list (image pixels) filled by alternate parity, its edges included; an empty
// outline selects nothing.
int16_t mask_fill_outline(Image* image);

// The parity fill of the outline list into a mask of the image's size; sets areaRect to the
// points' bounds within the image. Answers 0.
int16_t mask_scan_outline(Image* image, uint8_t* mask);

// The frame every rasteriser shares: the image locked and a mask of its size allocated and
// locked (0); 1 after a message, with the image unlocked again.
int16_t mask_frame_begin(Image* image);
// Unlocks the mask (maskPixels becomes null) and the image.
void mask_frame_end(Image* image);

// Sets the first count bytes to 0.
void mask_clear(uint8_t* mask, int32_t count);
// Sets a horizontal (y1 = y2) or vertical (x1 = x2) run to 255, cut to the mask; other pairs of
// points draw nothing.
void mask_draw_span(uint8_t* mask, int32_t width, int32_t height, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
