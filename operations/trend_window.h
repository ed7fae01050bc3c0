// The trend windows ("trendClass"): one per trend, where its curve is drawn with the mouse.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Shows the setting's trend window, making the trend when it has none: 0, or 1 when memory
// for the trend ran out or the window could not be made.
int16_t open_trend_window(int32_t* setting, const char* name, int32_t minimum, int32_t maximum, int16_t switchFlag);
// Records the window's place, removes its drawn buttons and destroys it; the trend stays.
void close_trend_window(plat::Hwnd window);

int64_t TRENDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);
