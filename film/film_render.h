// Rendering of the film strip's thumbnails.
#pragma once

#include <cstdint>

#include "core/memory.h"

// At exit: deletes every thumbnail bitmap and frees their array. Answers 0.
int16_t film_free_frame_bitmaps();
// At exit: frees the render's working rows. Answers 0.
int16_t film_free_render();

