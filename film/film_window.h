// The film strip window: the strip of thumbnails above its control panel.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The window procedure of "filmClass".
int64_t FILMWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);

// Opens the film strip window at posFilm: 0 made, 1 failed.
int16_t film_window_open();
// At exit: removes the window's drawn buttons and destroys it, then frees every frame and the
// frame array. Answers 0.
int16_t film_destroy_window();

