// Layout, thumbnails and painting of the film strip.
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "platform/types.h"

constexpr int32_t kFilmPanelHeight = 50;  // the control panel under the strip
constexpr int32_t kFilmFrameGap = 3;      // black columns before each frame and after the last

// Lays the strip out for a window width (client width + 1) and strip height, and centres the
// current frame. Answers 0.
int16_t film_layout(int32_t windowWidth, int32_t stripHeight);
// Converts the frames marked for rendering (filmDirtyFrame, or every frame) into thumbnail
// bitmaps through the film's DIB, which it answers (0 after message 0).
MemHandle film_render_strip(MemHandle dib);
// Paints the strip: bands, sprocket holes, thumbnails (empty frames blue), current-frame marker.
int16_t film_window_paint();
// Fills the film window's client area grey.
void film_paint_background();
// At exit: frees the render's working rows and the kept memory context. Answers 0.
int16_t film_free_render();
