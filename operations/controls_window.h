// The operation-controls window ("opClass"): a small frame holding the current operation's
// settings dialog, whose scroll bars, typed numbers and check boxes change the settings within
// the ranges of the catalogue, and whose colour swatches follow them.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Makes next the current operation, closes the windows that belonged to previous (0 for none),
// and, with showOpControls set, builds next's dialog anew in the frame (made when it is missing),
// even when previous equals next. With showOpControls 0 no frame is left. 0, or 1 when the frame
// cannot be made (nothing is shown then).
int16_t select_operation(int16_t previous, int16_t next);

// Destroys the dialog and the frame. Answers 0.
int16_t close_operation_controls();

// Fills the open dialog again from the settings and repaints its swatches, after anything else
// changed settings or images; nothing while no dialog is open. Answers 0.
int16_t refresh_operation_controls();

// Set every control of the Asterize (Annular) dialog from its settings and repaint the edge and
// peak swatches. Answer 0.
int16_t fill_asterize_controls(plat::Hwnd dialog);
int16_t fill_annular_controls(plat::Hwnd dialog);

// The dialog procedure of every operation dialog.
int64_t OPPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
// The window procedure of "opClass".
int64_t OPWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);
