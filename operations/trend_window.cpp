#include "operations/trend_window.h"

#include "core/hooks.h"
#include "platform/messages.h"
#include "platform/window.h"

int16_t open_trend_window(int32_t*, const char*, int32_t, int32_t, int16_t) { return 1; }
void close_trend_window(plat::Hwnd) {}

int64_t TRENDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (message == plat::WM_KEYUP) {
        hooks.commonKey(uint32_t(wParam), 0);
        return 0;
    }
    return plat::def_window_proc(window, message, wParam, lParam);
}
