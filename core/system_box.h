// The system's message box, owned by the main window.
#pragma once

#include <cstdint>

// An error box with the stop icon and an OK button; returns when the user closes it.
void show_error_box(const char* text, const char* caption);
// "Save changes?" for a changed image before it is closed: 1 save, 0 discard, -1 cancel.
int16_t ask_yes_no_cancel(const char* text, const char* caption);
