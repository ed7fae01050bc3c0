#include "effects/state.h"

int32_t resizeOldWidth = 0;
int32_t resizeOldHeight = 0;
std::array<int32_t, 3> sampleRange{20, 20, 20};
std::array<int32_t, 3> sampleHsvRange{30, 20, 20};

void effects_state_reset() {
    resizeOldWidth = 0;
    resizeOldHeight = 0;
    sampleRange = {20, 20, 20};
    sampleHsvRange = {30, 20, 20};
}
