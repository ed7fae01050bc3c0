/*
 * Shows message boxes owned by core.mainWindow, passing a null text or caption on as an empty one.
 */
#include "core/system_box.h"

#include "core/state.h"
#include "platform/msgbox.h"

void show_error_box(const char* text, const char* caption) {
    plat::message_box(core.mainWindow, text ? text : "", caption ? caption : "", plat::MB_OK | plat::MB_ICONSTOP);
}

int16_t ask_yes_no_cancel(const char* text, const char* caption) {
    switch (plat::message_box(core.mainWindow, text ? text : "", caption ? caption : "",
                              plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION)) {
        case plat::IDYES: return 1;
        case plat::IDNO: return 0;
        // Any result other than Yes or No, Cancel included, gives -1.
        default: return -1;
    }
}
