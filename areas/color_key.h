// The colour key of the Color Key tool and its tolerances.
#pragma once

#include <array>
#include <cstdint>

#include "platform/types.h"

extern std::array<int16_t, 3> keyColor;  // red, green, blue

// The dialog procedure of "RangeDlg".
int64_t RANGEPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);

void color_key_reset();
