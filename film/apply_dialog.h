// The Apply To Sequence dialog ("ApplyDlg"): the operation list of a sequence run.
#pragma once

#include <cstdint>

#include "platform/types.h"

int64_t APPLYPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
