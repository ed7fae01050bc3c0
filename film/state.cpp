#include "film/state.h"

int32_t totalFrames = 7;
int32_t beginFrame = 1;
int32_t finishFrame = 7;
int32_t currentFrame = 4;
int32_t maxOpsPerFrame = 10;
int16_t saveResult = 0;
int16_t sequenceOutputType = 15;
int32_t filmFrameWidth = 96;
int32_t filmFrameHeight = 72;
int32_t filmCurrentFrame = 0;
int16_t filmSpeed = 70;
int16_t filmPong = 1;
int16_t filmReverse = 0;
int32_t animMillis = 70;

void film_state_reset() {
    totalFrames = 7;
    beginFrame = 1;
    finishFrame = 7;
    currentFrame = 4;
    maxOpsPerFrame = 10;
    saveResult = 0;
    sequenceOutputType = 15;
    filmFrameWidth = 96;
    filmFrameHeight = 72;
    filmCurrentFrame = 0;
    filmSpeed = 70;
    filmPong = 1;
    filmReverse = 0;
    animMillis = 70;
}
