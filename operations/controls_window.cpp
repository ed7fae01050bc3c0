#include "operations/controls_window.h"

#include "core/hooks.h"
#include "core/state.h"
#include "operations/state.h"
#include "platform/window.h"

plat::Hwnd opWindow = 0;
int16_t perspectiveShow = 0;

// The controls themselves come with the operation catalogue; for now choosing an operation only
// makes it current.
int16_t select_operation(int16_t, int16_t next) {
    currentOp = next;
    return 0;
}

int16_t close_operation_controls() {
    if (opDialog) plat::destroy_window(opDialog);
    opDialog = 0;
    if (opWindow) plat::destroy_window(opWindow);
    opWindow = 0;
    return 0;
}

int64_t OPWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (message == plat::WM_KEYUP) {
        hooks.commonKey(uint32_t(wParam), 0);
        return 0;
    }
    return plat::def_window_proc(window, message, wParam, lParam);
}

void controls_window_reset() {
    opWindow = 0;
    perspectiveShow = 0;
}
