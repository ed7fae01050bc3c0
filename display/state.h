// Display settings read across the subsystems.
#pragma once

#include <cstdint>

// 0 RGB 24-bit, 1 256 colour, 2 256 grey, 3 16 colour, 4 16 grey, 5 two-level black and white,
// 6 RGB 16-bit, 7 64 grey. Chosen from the screen's depth at start-up unless the settings say.
extern int16_t displayMode;
extern int16_t chooseColors;  // output palette: 0 default, 1 grey scale, 2 chosen from the image
extern int16_t viewAdjust;    // views and the film window rescale with the main window
extern int16_t keepAspect;    // every view is fitted to its image's aspect before it renders

// Restores the defaults above; display_state_reset() clears the image list.
void display_settings_state_reset();
