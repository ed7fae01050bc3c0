#include "core/undo.h"

#include "core/dialog_run.h"

// No operation keeps undo entries yet, so the history is always empty.
int16_t undo_free_all() { return 0; }
int16_t undo_forget_image(Image*) { return 0; }
int16_t undo_choose() { return 0; }
int16_t de_undo_choose() { return 0; }

int64_t UNDOLEVPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}
