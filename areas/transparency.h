// The transparency settings that shape the mask (areas.TranLevel, TranEdge, TranGrow), the
// combining with the previous build's mask (areas.oldm) and their dialog.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Image;

// Level, edge fade and grow across areaRect (a radial profile for the Ellipse tool, row and
// column ramps for the others), then the image's alpha when asked. The mask is fitted to the
// image first and left locked. 0, or 1 when the image or the mask cannot be had (nothing shown).
int16_t mask_shape_transparency(Image* image);
// Combines the mask with the previous one (maskCombineMode 1 difference, 2 product, 3 maximum),
// keeps the result as the previous mask and inverts the mask when maskInvert is set. 0, or 1
// when something could not be had; a previous mask that cannot be kept is reported (message 61)
// and the inversion still done.
int16_t mask_combine_previous(Image* image);

// The dialog procedure of "TranDlg".
int64_t TRANPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
// Paints the profile's cross-section into that rectangle of the dialog.
void transparency_preview(plat::Hwnd dialog, int16_t left, int16_t top, int16_t right, int16_t bottom);
