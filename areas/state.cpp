#include "areas/state.h"

int16_t AreaMode = 6;
std::string shapepath;
std::string shapename;
std::string shapeextn;
std::array<int16_t, 3> FontColor{255, 0, 0};
char* textin = nullptr;
int32_t fontTextLength = 0;

void areas_state_reset() {
    AreaMode = 6;
    shapepath.clear();
    shapename.clear();
    shapeextn.clear();
    FontColor = {255, 0, 0};
    textin = nullptr;
    fontTextLength = 0;
}
