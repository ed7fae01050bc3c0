/*
 * Opens modal dialogs and help for the main window, and supplies a procedure for dialogs that have
 * nothing to do but end. Both openers clear core.areaButtonDown once the platform call has
 * returned.
 */
#include "core/dialog_run.h"

#include "core/log.h"
#include "core/state.h"
#include "platform/dialog.h"
#include "platform/help.h"

int64_t run_main_dialog(const char* templateName, DialogProc proc) {
    const int64_t result = plat::dialog_box(templateName, core.mainWindow, proc);
    if (result == -1) log_printf("Dialog \"%s\" could not be shown\n", templateName);
    // Reached after a failed showing too, so no return path leaves the flag set.
    core.areaButtonDown = 0;
    return result;
}

void open_help(const char* keyword) {
    if (keyword)
        plat::help_topic(keyword);
    else
        plat::help_index();
    core.areaButtonDown = 0;
}

int64_t plain_dialog_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    switch (message) {
        case plat::WM_INITDIALOG:
            return 1;
        case plat::WM_COMMAND: {
            const uint32_t id = plat::command_id(wParam);
            if (id == plat::IDOK || id == plat::IDCANCEL) {
                plat::end_dialog(dialog, id);
                return 1;
            }
            // Commands from other controls are left unhandled and keep the dialog open.
            return 0;
        }
        case plat::WM_CLOSE:
            plat::end_dialog(dialog, plat::IDCANCEL);
            return 1;
        default:
            return 0;
    }
}
