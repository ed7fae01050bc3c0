// Fitting a view window to its picture.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Gives a view the height that shows its image (or its zoom box) in the right aspect for the
// image's resolution, keeping its width and place. Does nothing for a window that is no view or
// shows no image. Answers 0.
int16_t view_fit_to_aspect(plat::Hwnd window);
