#include "film/film_render.h"

#include "film/film_store.h"
#include "film/state.h"
#include "platform/gdi.h"

int16_t film_free_frame_bitmaps() {
    if (!film.filmFrameBitmaps) return 0;
    for (int32_t i = 0; i < film.totalFrames; ++i)
        if (film.filmFrameBitmaps[i]) plat::delete_object(film.filmFrameBitmaps[i]);
    film.filmFrameBitmaps = static_cast<plat::Hbitmap*>(mem_free_named(film.filmFrameBitmaps, "hBmp4"));
    return 0;
}

// The render keeps no working rows yet.
int16_t film_free_render() { return 0; }
