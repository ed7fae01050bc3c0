// Operation state read across the subsystems.
#pragma once

#include <vector>

#include "operations/dispatch.h"
#include "platform/types.h"

struct Image;
struct Trend;

struct OperationsState {
    // Kept by controls_window.cpp
    plat::Hwnd opWindow = 0;  // the "opClass" window, 0 while closed
    // The control that had the focus at the dialog's last command: a typed number is taken when
    // the focus has left its box. 0 with each new dialog.
    int16_t opFocusControl = 0;
    // Dialog pixels of the first colour swatch (or the Histogram graph) and of the second; they
    // keep the last operation's with swatches, empty before any.
    plat::Rect opSwatchRect;
    plat::Rect opSwatchRect2;

    // Kept by curve_windows.cpp
    // The one curve window: the profile window or the colour map window, 0 while neither is open.
    plat::Hwnd curveWindow = 0;
    int16_t curveButtonsMade = 0;  // the open curve window's drawn buttons exist
    int16_t* profileCurve = nullptr;  // the 201 values edited, owned by their operation
    int32_t profileMin = 0, profileMax = 255;
    plat::Rect profileGraphRect;  // client coordinates, set at every paint of the frame
    int16_t profilePressedButton = -1;
    int16_t profileDragging = 0;
    int16_t profileLastIndex = 0, profileLastValue = 0;  // the previous point of a stroke

    // Kept by map_window.cpp
    int16_t* mapRed = nullptr;  // the three maps of 256 values shown, owned by Histogram
    int16_t* mapGreen = nullptr;
    int16_t* mapBlue = nullptr;
    int16_t mapChannel = 0;  // 0 red, 1 green, 2 blue: kept between openings
    int16_t* mapCurrent = nullptr;  // the map of mapChannel
    int32_t mapMin = 0, mapMax = 255;
    plat::Rect mapGraphRect;  // client coordinates, set at every paint of the frame
    int16_t mapPressedButton = -1;
    int16_t mapDragging = 0;
    int16_t mapLastIndex = 0, mapLastValue = 0;  // the previous point of a stroke

    // Kept by op_commands.cpp
    // The Histogram input levels drawn as the graph's range markers; they follow brightness and
    // contrast, and only "Reset Map" puts them back.
    int32_t histogramLowMark = 0;
    int32_t histogramHighMark = 255;
    int16_t perspectiveHold = 1;  // "Hold 1:1": the vertical zoom follows the horizontal one

    // Kept by project_files.cpp
    int16_t projectModified = 0;  // the project changed since it was saved or loaded

    // Kept by trends.cpp
    Trend** trends = nullptr;  // the trend list, null until the first trend is made
    int32_t trendCount = 0;  // entries in use, packed from 0 in order of creation
    int32_t trendCapacity = 0;

    // Kept by trend_window.cpp
    // The paste buffer of all trend windows, null until the first Copy. It holds trendPasteFrames
    // values copied from a trend of range trendPasteMin..trendPasteMax, and has room for
    // trendPasteRoom; Copy remakes it when the frame total has outgrown it.
    int16_t* trendPaste = nullptr;
    int32_t trendPasteFrames = 0;
    int32_t trendPasteRoom = 0;
    int32_t trendPasteMin = 0, trendPasteMax = 0;
    // The mouse in trend windows, shared by all of them; the capture keeps a stroke in one.
    int16_t trendPressedButton = -1;  // the drawn button pressed, -1 for none
    int16_t trendDragging = 0;
    int32_t trendDragIndex = 0;  // the trend being drawn into
    int32_t trendLastFrame = 0, trendLastValue = 0;  // the previous point of a stroke
    int16_t trendSwitchValue = 0;  // what a stroke over a switch trend paints

    // Kept by runner.cpp
    // The driver and workers of the last run; each run overwrites what it uses.
    OpDriver opDriver = OpDriver::none;
    OpWorkers opWorkers;
    // The pictures that held unsaved changes when the sequence run began: "* Remove Other
    // Images" leaves them open.
    std::vector<const Image*> sequenceKeptImages;

    // Read across the folder and above
    plat::Hwnd opDialog = 0;  // the operation's dialog inside opWindow, 0 while closed
    // "Show Operation Controls" (menu item 3997) is checked: while 0 no controls window exists.
    int16_t showOpControls = 1;
    // The sequence run's target view, and how many changing operations the current frame has
    // had (the run takes that many undo steps back after the frame).
    int32_t sequenceTargetView = 0;
    int32_t opsThisFrame = 0;
};
extern OperationsState operations;
