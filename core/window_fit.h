// Opening a window large enough for what it draws, whatever smaller place the settings give it.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Grows a window just made so that its client area is at least clientWidth x clientHeight and its
// outer size at least its minimum tracking size (asked of the window). A window already as large
// keeps its size; its top left corner stays. Nothing for a stale handle.
void grow_to_show(plat::Hwnd window, int32_t clientWidth, int32_t clientHeight);
