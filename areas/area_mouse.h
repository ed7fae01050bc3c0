// The area tools' handling of the mouse in views.
#pragma once

#include <cstdint>

extern int16_t areaButtonDown;  // a left press in a view started an area selection

void area_mouse_reset();
