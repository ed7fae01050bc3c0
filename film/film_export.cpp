#include "film/film_export.h"

int16_t film_save_flic_cmd() { return 1; }
int16_t film_save_avi_cmd(int16_t) { return 1; }
