// Trends: settings that follow a curve over the frames of a sequence.
#pragma once

#include <cstdint>

// Sets every setting of the current operation that has a trend to the trend's value at the
// current frame. Answers 0.
int16_t refresh_trend_settings();
