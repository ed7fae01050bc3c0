// The colour test of the Color Key and Flood Fill tools, the Color Key rasteriser and the
// "Color Key Range" dialog. A pixel matches when each channel lies within its tolerance of the
// reference (areas.matchColor): red, green and blue (areas.keyRangeRgb), or, with
// areas.keyUseHsl, hue (the shorter way round the circle), saturation and value
// (areas.keyRangeHsl). Alpha is never compared.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Image;

// The reference of the test: matchColor and its hue, saturation and value (matchHsv).
void color_key_set_reference(int16_t red, int16_t green, int16_t blue);
// 0 when the pixel at that index of the block (4 bytes each: red, green, blue, alpha) matches
// the reference, 1 when it does not.
int16_t color_key_match(const uint8_t* pixels, int64_t index);

// Every pixel of the image matching areas.keyColor becomes 255 in the mask, every other 0;
// areaRect is their bounds ((0, 0, 0, 0) for none) and the centre its middle. 0, or 1 after
// message 59 or 60 or when CANCEL was pressed.
int16_t mask_color_key(Image* image);

// The dialog procedure of "RangeDlg".
int64_t RANGEPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
