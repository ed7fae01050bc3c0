#include "film/sequence_controls.h"

#include "core/dialog_run.h"
#include "core/state.h"
#include "film/film_render.h"
#include "film/film_store.h"
#include "film/film_window.h"
#include "film/state.h"
#include "platform/window.h"

int16_t apply_total_frames_change() {
    film.beginFrame = 1;
    film.finishFrame = film.totalFrames;
    if (film.currentFrame > film.totalFrames) film.currentFrame = film.totalFrames / 2;
    if (core.showFilm && film.filmFrames && film_resize_frame_count(film.lastFrameCount, film.totalFrames) == 0) {
        film.filmDirtyFrame = -1;
        film.filmRenderPending = 1;
        plat::invalidate_rect(film.filmWindow, nullptr, false);
    }
    film.lastFrameCount = film.totalFrames;
    return 0;
}

int64_t SEQSET(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}

int64_t SEQMAXPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}
