#include "areas/area_mouse.h"

void area_mouse_reset() {}
