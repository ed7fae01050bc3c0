#include "display/state.h"

int16_t displayMode = 1;
int16_t chooseColors = 0;
int16_t viewAdjust = 0;
int16_t keepAspect = 1;
int16_t zoomPicking = 0;
int16_t dezoomPicking = 0;
plat::Hcursor savedCursor = 0;
int16_t zoomDragging = 0;
int32_t zoomDragX1 = 0, zoomDragY1 = 0, zoomDragX2 = 0, zoomDragY2 = 0;

void display_settings_state_reset() {
    displayMode = 1;
    chooseColors = 0;
    viewAdjust = 0;
    keepAspect = 1;
    zoomPicking = dezoomPicking = 0;
    savedCursor = 0;
    zoomDragging = 0;
    zoomDragX1 = zoomDragY1 = zoomDragX2 = zoomDragY2 = 0;
}
