#include "areas/area_mouse.h"

int16_t areaButtonDown = 0;

void area_mouse_reset() { areaButtonDown = 0; }
