#include "formats/file_commands.h"

// The readers and writers arrive with the image formats; until then nothing is loaded or saved.
int16_t load_image_cmd() { return 1; }
int16_t save_image_cmd(Image*) { return 1; }
