#include "display/view_dialogs.h"

#include "core/dialog_run.h"

int64_t window_sizes_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}

int64_t DISPINFOPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}
