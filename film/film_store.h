// The film store: one image per frame, all of the frame size, in an array of totalFrames slots
// (a null slot is an empty frame), and beside it the thumbnail bitmap of each frame. It exists
// while the film window is open.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Image;

// Replaces the store by an empty one of totalFrames frames: 0, or 1 after an error box.
int16_t film_alloc_used();
// count + 100 cleared slots, and a thumbnail array of as many handles put in filmFrameBitmaps;
// null when either cannot be had.
Image** film_alloc_empty_frames(int32_t count);
// count + 100 cleared slots, the first count holding new width x height images (locked, as
// alloc_image gives them); null, with nothing kept, when any of it cannot be had.
Image** film_alloc_frame_array(int32_t count, int32_t width, int32_t height);
// Frees the images of slots 0..count - 1 and the array; answers null for the caller to store.
Image** film_free_frame_array(Image** frames, int32_t count);
// Frees every frame image and the frame array.
int16_t film_free();
// After totalFrames became newCount: 0 resized, 1 after message 4 with totalFrames put back.
int16_t film_resize_frame_count(int32_t oldCount, int32_t newCount);
// Scales every frame to the frame size (already the new one): 0, or 1 after message 4 with
// every frame as it was.
int16_t film_rescale(int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight);

// The dialog procedure of "ResBox", the film frame size.
int64_t film_resolution_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);

