#include "areas/transparency.h"

#include "core/dialog_run.h"

int32_t TranLevel = 0;
int32_t TranEdge = 0;
int32_t TranGrow = 0;

int64_t TRANPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}

void transparency_reset() { TranLevel = TranEdge = TranGrow = 0; }
