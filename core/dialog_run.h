// Modal dialogs opened by the main window's commands and the common keys.
#pragma once

#include <cstdint>

#include "platform/types.h"

using DialogProc = int64_t (*)(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);

// Runs the dialog of the template modally, owned by mainWindow, then clears areaButtonDown (the
// button press that may have started in a view was swallowed by the dialog). Answers the result
// the dialog ended with, or -1 when it could not be shown (logged).
int64_t run_main_dialog(const char* templateName, DialogProc proc);

// Help on "zt.hlp", owned by mainWindow: a keyword, or the index when keyword is null.
void open_help(const char* keyword);

// The procedure of a dialog that only shows itself: the focus goes where the dialog manager puts
// it, and OK, Cancel or closing end it with that id as the result.
int64_t plain_dialog_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
