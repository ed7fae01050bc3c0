#include "effects/state.h"

int32_t resizeOldWidth = 0;
int32_t resizeOldHeight = 0;

void effects_state_reset() {
    resizeOldWidth = 0;
    resizeOldHeight = 0;
}
