#include "areas/curves.h"

// The curve tools keep no buffers yet.
int16_t spline_free() { return 0; }
