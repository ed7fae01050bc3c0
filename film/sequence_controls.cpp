#include "film/sequence_controls.h"

#include "core/dialog_run.h"
#include "core/state.h"
#include "film/film_render.h"
#include "film/film_store.h"
#include "film/film_window.h"
#include "film/state.h"
#include "platform/window.h"

int16_t apply_total_frames_change() {
    beginFrame = 1;
    finishFrame = totalFrames;
    if (currentFrame > totalFrames) currentFrame = totalFrames / 2;
    if (showFilm && filmFrames && film_resize_frame_count(lastFrameCount, totalFrames) == 0) {
        filmDirtyFrame = -1;
        filmRenderPending = 1;
        plat::invalidate_rect(filmWindow, nullptr, false);
    }
    lastFrameCount = totalFrames;
    return 0;
}

int64_t SEQSET(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}

int64_t SEQMAXPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}
