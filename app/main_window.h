// The main window ("mainClass"): the menu commands, the busy rule, the check marks, the size and
// paint handling and the zoom picking that starts in it.
#pragma once

#include <cstdint>

#include "platform/types.h"

int64_t MAINWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);

// Whether the command is refused while runBusy is set.
bool command_refused_while_busy(uint32_t id);
// Runs a menu command as the main window does; none while the exit is in progress (appClosing).
void main_command(uint32_t id);
// Shows the current operation's controls (showOpControls set, its menu item checked) or closes them.
void show_operation_controls(bool on);
// Sets the check marks of the menu from the settings (done every time the menu bar opens).
void menu_set_check_marks();
