#include "operations/curve_windows.h"

#include "core/buttons.h"
#include "core/hooks.h"
#include "core/state.h"
#include "operations/state.h"
#include "platform/window.h"

namespace {
int64_t curve_window_proc(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (message == plat::WM_KEYUP) {
        hooks.commonKey(uint32_t(wParam), 0);
        return 0;
    }
    return plat::def_window_proc(window, message, wParam, lParam);
}
}  // namespace

int16_t close_profile_window() {
    if (!operations.profileWindow) return 0;
    const plat::Rect r = plat::get_window_rect(operations.profileWindow);
    const plat::Rect main = plat::get_window_rect(core.mainWindow);
    core.posProfile = {r.left - core.frameWidth - main.left, r.top - core.captionMenuHeight - main.top, r.width(), r.height()};
    buttons_remove_window(operations.profileWindow);
    plat::destroy_window(operations.profileWindow);
    operations.profileWindow = 0;
    return 0;
}

int16_t trends_free_all() { return 0; }

int64_t PROFILEPROC(plat::Hwnd w, uint32_t m, uint64_t wp, int64_t lp) { return curve_window_proc(w, m, wp, lp); }
int64_t MAPPROC(plat::Hwnd w, uint32_t m, uint64_t wp, int64_t lp) { return curve_window_proc(w, m, wp, lp); }
int64_t TRENDPROC(plat::Hwnd w, uint32_t m, uint64_t wp, int64_t lp) { return curve_window_proc(w, m, wp, lp); }
