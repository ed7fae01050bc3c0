#include "film/film_export.h"

int16_t film_save_flic_cmd() { return 1; }
int16_t film_save_avi_cmd(int16_t) { return 1; }
int16_t seq_avi_begin() { return 0; }
void seq_avi_end() {}
int16_t seq_avi_write_frame(Image*, const char*, int16_t) { return 1; }
