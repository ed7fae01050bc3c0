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
// Frees the present store and installs frames, an array of count frames (null for none).
void film_install_frames(Image** frames, int32_t count);
// Frees every frame image and the frame array.
int16_t film_free();
// Frees every frame image; the array, the frame count and the frame size stay. Answers 0.
int16_t film_eject();
// Deletes every thumbnail bitmap and frees their array (at exit, and before a new store's
// array). Answers 0.
int16_t film_free_frame_bitmaps();

// Frame i of the store, null when it is empty or i lies outside the store.
Image* film_frame(int32_t i);
// Any frame of the store holds an image.
bool film_has_image();

// Scales the picture into frame index (nearest neighbour, red, green and blue only): 0 done or
// an index outside the store; 1 after message 2, 50 or 3.
int16_t film_insert_frame(Image* picture, int32_t index);
// Frame 0 with its thumbnail goes to the last slot, every other one slot down: 1 without a store.
int16_t film_rotate();
// After totalFrames became newCount: 0 resized, 1 after message 4 with totalFrames put back.
int16_t film_resize_frame_count(int32_t oldCount, int32_t newCount);
// Scales every frame to the frame size (already the new one): 0, or 1 after message 4 with
// every frame as it was.
int16_t film_rescale(int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight);

// The runner's result of an operation outside a sequence run, by the film update mode: 0
// scrolls it onto the end of the strip, 1 places it in the current frame, 2 leaves the strip.
void film_take_run_result(Image* image);
// Marks frame (-1 every frame) for rendering and invalidates the film window.
void film_frame_changed(int32_t frame);

// The dialog procedure of "ResBox", the film frame size.
int64_t film_resolution_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
// Menu 908: the resolution dialog, then the strip rescaled to the new size. Answers 0.
int16_t film_resolution_cmd();
