#include "operations/trends.h"

// No setting follows a trend until trends can be made.
int16_t refresh_trend_settings() { return 0; }
