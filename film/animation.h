// The film animation and the animation frame rate.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Starts or stops the animation; message 19 when the film strip is not shown. Answers 0.
int16_t film_toggle_animation();

// The dialog procedure of "RateDlg".
int64_t frame_rate_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
