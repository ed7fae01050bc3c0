#include "areas/font_tool.h"

int16_t font_handle_key(int16_t, uint32_t, int16_t) { return 0; }
int16_t font_choose_style() { return 0; }
