// The transparency settings that shape the mask: level, edge fade and grow.
#pragma once

#include <cstdint>

#include "platform/types.h"

extern int32_t TranLevel;  // 0..255
extern int32_t TranEdge;   // 0..100
extern int32_t TranGrow;   // 0..100

// The dialog procedure of "TranDlg".
int64_t TRANPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);

void transparency_reset();
