#include "formats/bmp.h"

int16_t write_bmp(Image*, const char*, int16_t) { return 1; }
