// Display settings read across the subsystems.
#pragma once

#include <cstdint>
#include <vector>

#include "core/memory.h"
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
    int32_t zoomDragX1 = 0;  // its anchor (client pixels) ...
    int32_t zoomDragY1 = 0;
    int32_t zoomDragX2 = 0;  // ... and its moving corner
    int32_t zoomDragY2 = 0;

    // Kept by views.cpp
    int32_t viewCount = 0;
    std::vector<plat::Hwnd> viewWnds;  // the view window
    std::vector<Image*> viewimgs;  // the image shown; null for an empty view
    std::vector<int16_t> nuked;  // render at the next paint
    std::vector<int16_t> vzoom;  // the view is zoomed
    std::vector<int16_t> vtype;  // 0 image view, 1 alpha view
    std::vector<int16_t> vpainting;  // the view is being rendered and painted
    std::vector<int16_t> vagain;     // a paint came while it was
    std::vector<plat::Hbitmap> ddbmp;  // the cached bitmap of the last rendering, 0 for none
    std::vector<int32_t> zoomx1, zoomy1, zoomx2, zoomy2;  // the zoom box in image pixels, while vzoom
    int32_t mouseViewIndex = -1;  // the view of the last button press (and of an area drag)
    plat::Hwnd scrollingView = 0;  // the view whose scroll bar is being moved
    int16_t newViewAlpha = 0;  // the next New View is an alpha view

    // Kept by paint.cpp: the render not yet painted, and the palette of the last painted one.
    MemHandle viewDib = 0;
    plat::Hpalette displayPalette = 0;
    MemHandle displayIndexHeader = 0;

    // Kept by render.cpp: the error rows of the dithered modes, one signed 16-bit error per output
    // column (red or grey, green, blue), shared with the film strip's render; they only grow.
    int16_t* rdith = nullptr;
    int16_t* gdith = nullptr;
    int16_t* bdith = nullptr;
    int32_t ditherRowWidth = 0;
};
extern DisplayState display;
