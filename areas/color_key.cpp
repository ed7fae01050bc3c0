#include "areas/color_key.h"

#include "core/dialog_run.h"

std::array<int16_t, 3> keyColor{0, 0, 0};

int64_t RANGEPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}

void color_key_reset() { keyColor = {0, 0, 0}; }
