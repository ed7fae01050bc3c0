#include "effects/outline_preview.h"

// No outline is drawn until the Perspective engine exists, so there is nothing to set up or erase.
int16_t perspective_preview_setup() { return 1; }
int16_t perspective_outline_erase() { return 0; }
