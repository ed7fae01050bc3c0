#include "operations/controls_window.h"

#include "core/hooks.h"
#include "core/state.h"
#include "operations/state.h"
#include "platform/window.h"

// The controls themselves come with the operation catalogue; for now choosing an operation only
// makes it current.
int16_t select_operation(int16_t, int16_t next) {
    core.currentOp = next;
    return 0;
}

int16_t close_operation_controls() {
    if (operations.opDialog) plat::destroy_window(operations.opDialog);
    operations.opDialog = 0;
    if (operations.opWindow) plat::destroy_window(operations.opWindow);
    operations.opWindow = 0;
    return 0;
}

int64_t OPWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (message == plat::WM_KEYUP) {
        hooks.commonKey(uint32_t(wParam), 0);
        return 0;
    }
    return plat::def_window_proc(window, message, wParam, lParam);
}
