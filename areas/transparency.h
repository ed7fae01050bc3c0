// The transparency settings that shape the mask: level, edge fade and grow.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The dialog procedure of "TranDlg".
int64_t TRANPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);

