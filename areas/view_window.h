// The view windows' procedure. It lives with the area tools: a view's mouse goes to them, its
// keys to the Font tool and the files dropped on it to the readers.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The window procedure of "viewClass".
int64_t DRAWWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);
