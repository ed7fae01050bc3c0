#include "film/apply_dialog.h"

#include "core/dialog_run.h"

int64_t APPLYPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}
