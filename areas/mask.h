// The operation mask: one byte per pixel of the target image, 0 leaves a pixel alone, 255
// applies the operation fully. areas.maskHandle holds exactly maskWidth x maskHeight bytes; the
// selection it was built from is areas.areaRect with its centre and radii (image pixels) and
// areas.areaViewRect (view client pixels).
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "platform/types.h"

struct Image;

// Builds the operation mask for the selection in the view (the window is not used), shaped by
// the transparency settings and combined with the previous mask: 0 when the operation may run,
// 1 after a message, after CANCEL, for a view without an image or for a tool whose builder this
// program does not have, when it must not.
int16_t mask_build(plat::Hwnd window, int16_t view);

// Fits the mask to a new size by nearest-neighbour resampling (with no mask only the size is
// recorded); the new block is left unlocked. 0, or 1 after a message with the old mask kept.
int16_t mask_alloc(int32_t width, int32_t height);
// A new mask of the view's image, all 255, left locked, with the whole image as the selection.
int16_t mask_fill_whole(int32_t view);
// Replaces the mask by one of width x height bytes of fill, left locked: 0, or 1 after message
// 59 (no memory for it) or 60 (it cannot be locked).
int16_t mask_make(int32_t width, int32_t height, uint8_t fill);
// The last mask again for an image of width x height, its geometry scaled to it; message 28 when
// there is none.
int16_t mask_redo(int32_t width, int32_t height, int32_t view);
// For a pending selection (read from an area selection file): the loaded tool becomes AreaMode
// (the user's waits in storedAreaMode), the curve outlines are rebuilt, and areaRect with its
// centre, radii and view rectangle come from the loaded data, rescaled from the stored image
// size to width x height and held to it. Answers 0.
int16_t mask_apply_loaded_selection(int32_t width, int32_t height, int32_t view);
// The selection's bounds from the non-zero bytes of the mask (all 0 gives (0, 0, 0, 0)); the
// mask is left locked. 1, with nothing changed, when it cannot be locked or is not the image's size.
int16_t mask_bounds_from_mask(Image* image, int32_t view);

// The selection's half extents and view rectangle from areaRect and the centre.
void mask_radii_from_rect();
void mask_view_rect_from_rect(int32_t view);

// At exit: frees the previous mask and the mask. Answers 0.
int16_t mask_free_all();
