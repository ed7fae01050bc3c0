// Display settings read across the subsystems.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

struct Image;

struct DisplayState {
    // Read across the folder and above
    // 0 RGB 24-bit, 1 256 colour, 2 256 grey, 3 16 colour, 4 16 grey, 5 two-level black and white,
    // 6 RGB 16-bit, 7 64 grey. Chosen from the screen's depth at start-up unless the settings say.
    int16_t displayMode = 1;
    int16_t chooseColors = 0;  // output palette: 0 default, 1 grey scale, 2 chosen from the image
    int16_t viewAdjust = 0;  // views and the film window rescale with the main window
    int16_t keepAspect = 1;  // every view is fitted to its image's aspect before it renders
    // Zoom and dezoom picks, started from the toolbar and ended in a view or the main window.
    int16_t zoomPicking = 0;
    int16_t dezoomPicking = 0;
    plat::Hcursor savedCursor = 0;  // the cursor a pick replaced
    int16_t zoomDragging = 0;  // a zoom box is being dragged in a view
    int32_t zoomDragX1 = 0;  // its anchor and moving corner
    int32_t zoomDragY1 = 0;  // its anchor and moving corner
    int32_t zoomDragX2 = 0;  // its anchor and moving corner
    int32_t zoomDragY2 = 0;  // its anchor and moving corner

    // Kept by views.cpp
    int32_t viewCount = 0;
    std::vector<plat::Hwnd> viewWnds;  // the view window
    std::vector<Image*> viewimgs;  // the image shown; null for an empty view
    std::vector<int16_t> nuked;  // render at the next paint
    std::vector<int16_t> vzoom;  // the view is zoomed
    std::vector<int16_t> vtype;  // 0 image view, 1 alpha view
};
extern DisplayState display;
