#include "operations/map_window.h"

#include "core/hooks.h"
#include "platform/messages.h"
#include "platform/window.h"

int16_t open_color_map_window(int16_t*, int16_t*, int16_t*, const char*, int32_t, int32_t) { return 1; }
int16_t close_color_map_window() { return 0; }
void repaint_color_map_window() {}

int64_t MAPPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (message == plat::WM_KEYUP) {
        hooks.commonKey(uint32_t(wParam), 0);
        return 0;
    }
    return plat::def_window_proc(window, message, wParam, lParam);
}
