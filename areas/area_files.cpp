#include "areas/area_files.h"

int16_t area_file_load_command() { return 1; }
int16_t area_file_save_command() { return 1; }
