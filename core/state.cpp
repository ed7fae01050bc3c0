#include "core/state.h"

plat::Hwnd mainWindow = 0;
int16_t currentOp = 0;
int16_t runBusy = 0;
int16_t sequenceRunning = 0;
int16_t modAlpha = 0;
int16_t withAlpha = 0;
int16_t accumulateChanges = 0;
int16_t filmScrolling = 0;
Image* sourceImage = nullptr;
Image* targetImage = nullptr;
NewImageSettings newImageSettings;
std::string newImageName;

void core_state_reset() {
    mainWindow = 0;
    currentOp = 0;
    runBusy = 0;
    sequenceRunning = 0;
    modAlpha = 0;
    withAlpha = 0;
    accumulateChanges = 0;
    filmScrolling = 0;
    sourceImage = nullptr;
    targetImage = nullptr;
    newImageSettings = NewImageSettings{};
    newImageName.clear();
}
