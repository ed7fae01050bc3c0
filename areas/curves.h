// The spline and poly-arc curves of the curve tools.
#pragma once

#include <cstdint>

// Frees the curve tools' point buffers at exit; answers 0.
int16_t spline_free();
