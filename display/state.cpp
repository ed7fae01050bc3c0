#include "display/state.h"

int16_t displayMode = 1;
int16_t chooseColors = 0;
int16_t viewAdjust = 0;
int16_t keepAspect = 1;

void display_settings_state_reset() {
    displayMode = 1;
    chooseColors = 0;
    viewAdjust = 0;
    keepAspect = 1;
}
