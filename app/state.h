// The program top's state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/toolbar.h"
#include "platform/types.h"

struct AppState {
    // Kept by settings.cpp
    // Empty: "TOLVAR.ini" in the configuration folder. Tests point it at a file of their own.
    std::string settingsFilePath;

    // Kept by startup.cpp
    std::string commandLine;  // the file named on the command line, or empty
    plat::Hbitmap appIcon = 0;  // drawn by the main window when it is minimised
    int32_t filmScaleBaseWidth = 0;  // the main client size posFilm was last scaled to
    int32_t filmScaleBaseHeight = 0;
    int16_t appClosing = 0;  // the exit is in progress

    // Kept by toolbar.cpp
    int16_t stripOffset = 0;
    // 1 + strip position of each group's first button, indexed by (tab id - 3110) / 10.
    std::array<int16_t, kOperationGroups> groupStripStart = {1, 161, 283, 481, 679, 961, 1197, 801};
    int16_t toolbarMade = 0;
    int16_t toolbarPressed = -1;  // id pressed by the left button, -1 when none
    int16_t toolbarOver = -1;  // id the last tracked mouse event answered
    std::array<plat::Hbitmap, kButtonBitmapCount> buttonBitmaps{};
    bool releasingCapture = false;  // the release handler lets the mouse go: the capture change is its own
    bool arrowSteppedAtPress = false;  // the arrow held stepped at its press, so its release does not again
};
extern AppState app;
