// Rendering of the film strip's thumbnails.
#pragma once

#include <cstdint>

#include "core/memory.h"

extern MemHandle filmDib;          // the rendered thumbnail, 0 when none
extern int16_t filmAnimating;      // the animation timer runs
extern int32_t filmDirtyFrame;     // the frame to render again; -1 every frame
extern int16_t filmRenderPending;  // render at the next paint

// At exit: deletes every thumbnail bitmap and frees their array. Answers 0.
int16_t film_free_frame_bitmaps();
// At exit: frees the render's working rows. Answers 0.
int16_t film_free_render();

void film_render_reset();
