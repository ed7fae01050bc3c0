// The film strip window: the strip of thumbnails above its control panel.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The window procedure of "filmClass".
int64_t FILMWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);

// Opens the film strip window at posFilm: 0 made, 1 failed.
int16_t film_window_open();
// The close box and "Show Filmstrip" turned off: stops the animation, discards the frames and
// destroys the window. 0, or 1 when the frames are in use (after the busy note).
int16_t film_window_close();
// At exit: removes the window's drawn buttons and destroys it, then frees every frame and the
// frame array. Answers 0.
int16_t film_destroy_window();

// Scrolls the strip so the current frame is centred, its ends kept near the middle.
void film_center_current();
// The film window's hooks for the view painting: render, paint, sizes.
void film_render_hook();
void film_paint_hook();
