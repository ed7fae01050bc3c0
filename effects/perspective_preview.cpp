#include "effects/perspective_preview.h"

int32_t perspectiveTargetView = 0;

// No outline is drawn until the Perspective engine exists, so there is nothing to set up or erase.
int16_t perspective_preview_setup() { return 1; }
int16_t perspective_outline_erase() { return 0; }

void perspective_preview_reset() { perspectiveTargetView = 0; }
