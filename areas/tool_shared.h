// What the area tools' mouse handling shares, below the mouse engine that hands each tool its
// events: the events themselves, the end of a selection, the move drag of the other buttons,
// and Area Edit's bounds and handle box in view pixels.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Events, as the view window sends them.
enum AreaMouseEvent : int16_t {
    kAreaMove = 0,       // while areaButtonDown, areaMoving or areaPickedHandle is set
    kAreaLeftDown = 1,   // areaClickArmed and areaButtonDown cleared just before
    kAreaLeftUp = 2,     // while areaButtonDown or areaClickArmed is set
    kAreaOtherDown = 3,  // right or middle button
    kAreaOtherUp = 4,
    kAreaRepaint = 5,    // after a paint of the view, in Area Edit with a selection being edited
};

// A selection is complete: the mask is built for it (the operation runner takes this over).
void area_selection_finished(plat::Hwnd window, int16_t view);

// A right or middle press of tools 1..8: in Area Edit it picks (a handle or a vertex), else it
// starts a move drag of the whole shape while the left button is held.
void area_other_press(int32_t x, int32_t y, void (*pick)(int32_t x, int32_t y));
// Its release: the move drag and the picked handle end.
void area_other_release();

// Area Edit from the last selection: areas.outlineBounds from the outline points (an extent of 0
// becomes 1); false when the list is empty.
bool area_bounds_from_outline();
// A coordinate of the last mask's image in view client pixels of the view's image (scaled by
// the view image's size over the mask's in 64 bits, a zero mask size taken as 1, and held to the
// view's image).
int32_t area_mask_to_view_x(int64_t x, int16_t view);
int32_t area_mask_to_view_y(int64_t y, int16_t view);
// The same for a coordinate of the outline or spline points, scaled from the image they belong
// to (areas.outlineImageWidth, Height; the last mask's while that is unknown).
int32_t area_points_to_view_x(int64_t x, int16_t view);
int32_t area_points_to_view_y(int64_t y, int16_t view);
// The outline and spline points are view points again (a new shape, or one put back in the view
// for Area Edit): the next build converts them.
void area_points_in_view();
// Area Edit: areas.handleBox from areas.outlineBounds scaled to the view's image and put in view
// coordinates; the bounds are of the outline points when ofPoints, else of the last mask's image.
void area_handle_box_from_bounds(int16_t view, bool ofPoints);
