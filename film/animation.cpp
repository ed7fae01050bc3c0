#include "film/animation.h"

#include "core/dialog_run.h"
#include "core/messages.h"
#include "film/film_window.h"
#include "film/state.h"

// The animation itself comes with the film window's panel.
int16_t film_toggle_animation() {
    if (!film.filmWindow) message_box(19);
    return 0;
}

int64_t frame_rate_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}
