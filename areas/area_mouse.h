// The area tools' handling of the mouse in views.
#pragma once

#include <cstdint>

void area_mouse_reset();
