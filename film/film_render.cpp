#include "film/film_render.h"

#include "film/film_store.h"
#include "film/state.h"
#include "platform/gdi.h"

MemHandle filmDib = 0;
int16_t filmAnimating = 0;
int32_t filmDirtyFrame = -1;
int16_t filmRenderPending = 0;

int16_t film_free_frame_bitmaps() {
    if (!filmFrameBitmaps) return 0;
    for (int32_t i = 0; i < totalFrames; ++i)
        if (filmFrameBitmaps[i]) plat::delete_object(filmFrameBitmaps[i]);
    filmFrameBitmaps = static_cast<plat::Hbitmap*>(mem_free_named(filmFrameBitmaps, "hBmp4"));
    return 0;
}

// The render keeps no working rows yet.
int16_t film_free_render() { return 0; }

void film_render_reset() {
    filmDib = 0;
    filmAnimating = 0;
    filmDirtyFrame = -1;
    filmRenderPending = 0;
}
