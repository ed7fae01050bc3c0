// Display settings read across the subsystems.
#pragma once

#include <cstdint>

#include "platform/types.h"

// 0 RGB 24-bit, 1 256 colour, 2 256 grey, 3 16 colour, 4 16 grey, 5 two-level black and white,
// 6 RGB 16-bit, 7 64 grey. Chosen from the screen's depth at start-up unless the settings say.
extern int16_t displayMode;
extern int16_t chooseColors;  // output palette: 0 default, 1 grey scale, 2 chosen from the image
extern int16_t viewAdjust;    // views and the film window rescale with the main window
extern int16_t keepAspect;    // every view is fitted to its image's aspect before it renders

// Zoom and dezoom picks, started from the toolbar and ended in a view or the main window.
extern int16_t zoomPicking;
extern int16_t dezoomPicking;
extern plat::Hcursor savedCursor;  // the cursor a pick replaced
extern int16_t zoomDragging;       // a zoom box is being dragged in a view
extern int32_t zoomDragX1, zoomDragY1, zoomDragX2, zoomDragY2;  // its anchor and moving corner

// Restores the defaults above; display_state_reset() clears the image list.
void display_settings_state_reset();
