// The area toolbox window ("areaClass") and the Roundness dialog of its Round Rect tool.
#pragma once

#include <cstdint>

#include "platform/types.h"

int16_t toolbox_open();   // 0 made, 1 failed
int16_t toolbox_close();  // 0

// The window procedure of "areaClass".
int64_t AREAWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);
// The dialog procedure of "Roundness".
int64_t ROUNDPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);

