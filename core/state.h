// Application state read across the subsystems.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

struct Image;

extern plat::Hwnd mainWindow;
extern int16_t currentOp;
extern int16_t runBusy;
extern int16_t sequenceRunning;
extern int16_t modAlpha;
extern int16_t withAlpha;
extern int16_t accumulateChanges;
extern int16_t filmScrolling;
extern Image* sourceImage;
extern Image* targetImage;

// New Image settings: width, height, x dpi, y dpi, red, green, blue.
struct NewImageSettings {
    int32_t width = 320, height = 200, xDpi = 100, yDpi = 100, red = 30, green = 30, blue = 70;
};
extern NewImageSettings newImageSettings;
extern std::string newImageName;

void core_state_reset();
