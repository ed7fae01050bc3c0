// The curve windows: the profile window ("profileClass"), the colour map window ("mapClass")
// and the trend windows ("trendClass").
#pragma once

#include <cstdint>

#include "platform/types.h"

// Records the profile window's place, removes its drawn buttons and destroys it. Answers 0.
int16_t close_profile_window();
// Destroys every trend window and frees every trend. Answers 0.
int16_t trends_free_all();

int64_t PROFILEPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t MAPPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t TRENDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);

