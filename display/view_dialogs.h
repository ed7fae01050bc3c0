// The view size and display information dialogs.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The dialog procedures of "WinSize" and "DispInfo".
int64_t window_sizes_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t DISPINFOPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
