// The colour key of the Color Key tool and its tolerances.
#pragma once

#include <array>
#include <cstdint>

#include "platform/types.h"

// The dialog procedure of "RangeDlg".
int64_t RANGEPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);

