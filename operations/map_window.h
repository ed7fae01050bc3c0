// The colour map window ("mapClass"): the Histogram operation's three colour maps, drawn and
// edited with the mouse.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Opens the window on the three maps (or retargets the open one): 0, or 1 when it cannot be made.
int16_t open_color_map_window(int16_t* red, int16_t* green, int16_t* blue, const char* title, int32_t minimum,
                              int32_t maximum);
// Records the window's place, removes its drawn buttons and destroys it. Answers 0.
int16_t close_color_map_window();
// Repaints frame and plot when the window is open.
void repaint_color_map_window();

int64_t MAPPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);
