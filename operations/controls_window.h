// The operation-controls window ("opClass") that holds the current operation's controls dialog.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Makes next the current operation and closes what belonged to previous (0 for none); with
// showOpControls set the controls of next are shown. 0, or 1 when the window cannot be made.
int16_t select_operation(int16_t previous, int16_t next);
// Destroys the controls dialog and its window. Answers 0.
int16_t close_operation_controls();

// The window procedure of "opClass".
int64_t OPWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);

