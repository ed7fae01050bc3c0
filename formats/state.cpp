#include "formats/state.h"

int16_t saveType = 0;

void formats_state_reset() { saveType = 0; }
