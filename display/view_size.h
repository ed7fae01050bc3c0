// Fitting view windows to their pictures, and sizing windows by their render size.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The largest outer size the window system gives a window.
constexpr int32_t kWindowSizeLimit = 16384;

// A window's render size: client width + 1 by client height + 1 ({0, 0} for no window).
plat::Point window_render_size(plat::Hwnd window);

// Gives the window the client size width - 1 by height - 1, so that its render size is the one
// asked for, without moving it or changing its z-order. The client size is held to
// 1 .. kWindowSizeLimit less the frame each way, so no window becomes empty or giant.
// Answers 0, or 1 when the window is gone.
int16_t window_set_render_size(plat::Hwnd window, int32_t width, int32_t height);

// Gives a view the height that shows its image (or its zoom box) in the right aspect for the
// image's resolution, keeping its width and place. Does nothing for a window that is no view or
// shows no image. Answers 0.
int16_t view_fit_to_aspect(plat::Hwnd window);
