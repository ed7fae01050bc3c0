#include "display/view_size.h"

int16_t view_fit_to_aspect(plat::Hwnd) { return 0; }
