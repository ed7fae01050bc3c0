#include "areas/toolbox.h"

#include "areas/state.h"
#include "core/buttons.h"
#include "core/dialog_run.h"
#include "core/hooks.h"
#include "core/state.h"
#include "platform/menu.h"
#include "platform/metrics.h"
#include "platform/window.h"

int16_t toolbox_open() {
    using namespace plat;
    areas.toolboxWindow = create_window("areaClass", "ToolBox", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS,
                                  core.posTool.x, core.posTool.y, 130, get_system_metrics(SM_CYCAPTION) + 337, core.mainWindow);
    if (!areas.toolboxWindow) return 1;
    show_window(areas.toolboxWindow, core.showCommand);
    update_window(areas.toolboxWindow);
    return 0;
}

int16_t toolbox_close() {
    buttons_remove_window(areas.toolboxWindow);
    plat::destroy_window(areas.toolboxWindow);
    areas.toolboxWindow = 0;
    areas.toolboxButtonsMade = 0;
    return 0;
}

// The tool buttons come with the area tools; until then the toolbox shows its background.
int64_t AREAWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case plat::WM_CLOSE:
            if (window == areas.toolboxWindow && toolbox_close() == 0)
                plat::check_menu_item(plat::get_menu(core.mainWindow), 616, false);
            return 0;
        case plat::WM_KEYUP:
            hooks.commonKey(uint32_t(wParam), 0);
            return 0;
        default:
            return plat::def_window_proc(window, message, wParam, lParam);
    }
}

int64_t ROUNDPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}
