// Helpers for tests that show pictures in views.
#pragma once

#include <cstdint>

#include "platform/window.h"

// Gives the window a client area of w x h, whatever its frame and shown bars take.
inline void set_client(plat::Hwnd window, int32_t w, int32_t h) {
    const plat::Rect outer = plat::get_window_rect(window);
    const plat::Rect client = plat::get_client_rect(window);
    const plat::Point at = plat::screen_to_client(plat::get_parent(window), plat::Point{outer.left, outer.top});
    plat::move_window(window, at.x, at.y, w + outer.width() - client.width(), h + outer.height() - client.height());
}
