/*
 * Converts mask and outline coordinates to view pixels, derives Area Edit's handle box from the
 * outline, and handles the parts of a drag that the tools share. The handle box is computed from
 * areas.outlineBounds, so the bounds have to be set first. Bounds, box and drag state are all kept
 * in areas.
 */
#include "areas/tool_shared.h"

#include <algorithm>

#include "areas/mask.h"
#include "areas/point_list.h"
#include "areas/state.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/state.h"
#include "display/coords.h"
#include "display/state.h"

namespace {

// W and H of the view's image; 0 for an empty view or one out of range.
struct Size {
    int64_t w = 0, h = 0;
};
Size image_size(int16_t view) {
    if (view < 0 || view >= display.viewCount) return {};
    const Image* image = display.viewimgs[size_t(view)];
    return image ? Size{image->width, image->height} : Size{};
}

// A coordinate of an image `from` pixels across, scaled to the view's image of `to` in 64 bits
// and held to it, in view pixels.
int32_t scaled_to_view(int64_t v, int64_t to, int64_t from, int16_t view, bool horizontal) {
    // Multiplying before dividing keeps the precision: 50 of 100 pixels on a 400-pixel image gives
    // 200. The upper limit is the image size itself, not one less, so an exclusive right or bottom
    // edge can reach the image's end.
    const int32_t held = int32_t(std::clamp<int64_t>(v * to / (from == 0 ? 1 : from), 0, to));
    return horizontal ? image_to_view_x(held, view) : image_to_view_y(held, view);
}

// The image the outline and spline points belong to; the last mask's when no build recorded it.
int64_t points_width() { return areas.outlineImageWidth != 0 ? areas.outlineImageWidth : areas.maskWidth; }
int64_t points_height() { return areas.outlineImageHeight != 0 ? areas.outlineImageHeight : areas.maskHeight; }

}  // namespace

int32_t area_mask_to_view_x(int64_t x, int16_t view) {
    return scaled_to_view(x, image_size(view).w, areas.maskWidth, view, true);
}
int32_t area_mask_to_view_y(int64_t y, int16_t view) {
    return scaled_to_view(y, image_size(view).h, areas.maskHeight, view, false);
}
int32_t area_points_to_view_x(int64_t x, int16_t view) {
    return scaled_to_view(x, image_size(view).w, points_width(), view, true);
}
int32_t area_points_to_view_y(int64_t y, int16_t view) {
    return scaled_to_view(y, image_size(view).h, points_height(), view, false);
}

bool area_bounds_from_outline() {
    const PointList& list = areas.outline;
    if (list.count <= 0) return false;
    AreaRect b{list.x[0], list.y[0], list.x[0], list.y[0]};
    for (int32_t i = 1; i < list.count; ++i) {
        b.x1 = std::min(b.x1, list.x[i]), b.x2 = std::max(b.x2, list.x[i]);
        b.y1 = std::min(b.y1, list.y[i]), b.y2 = std::max(b.y2, list.y[i]);
    }
    // A single point or a straight horizontal or vertical line would have no extent to scale by; a
    // lone point (5, 5) gives 5, 5, 6, 6.
    if (b.x2 == b.x1) ++b.x2;
    if (b.y2 == b.y1) ++b.y2;
    areas.outlineBounds = b;
    return true;
}

void area_handle_box_from_bounds(int16_t view, bool ofPoints) {
    const AreaRect& b = areas.outlineBounds;
    HandleBox& h = areas.handleBox;
    auto to_x = ofPoints ? area_points_to_view_x : area_mask_to_view_x;
    auto to_y = ofPoints ? area_points_to_view_y : area_mask_to_view_y;
    h.left = to_x(b.x1, view);
    h.top = to_y(b.y1, view);
    // The bounds are inclusive, so the far edge is one past the last pixel: x2 of 99 gives 100
    // before scaling. The sum is 64-bit so that it can't overflow.
    h.right = to_x(int64_t(b.x2) + 1, view);
    h.bottom = to_y(int64_t(b.y2) + 1, view);
    h.centreX = (h.left + h.right) / 2;
    h.centreY = (h.top + h.bottom) / 2;
}

void area_points_in_view() { areas.outlineImageWidth = 0, areas.outlineImageHeight = 0; }

void area_other_press(int32_t x, int32_t y, void (*pick)(int32_t x, int32_t y)) {
    if (areas.areaEditMode) {
        pick(x, y);
    } else if (core.areaButtonDown) {
        areas.areaMoving = 1;
        areas.moveLastX = x, areas.moveLastY = y;
    }
}

// Clearing the pick matters because rectangle_hit_handle leaves areaPickedHandle as it was when no
// handle is near.
void area_other_release() {
    areas.areaMoving = 0;
    areas.areaPickedHandle = 0;
}

void area_selection_finished(plat::Hwnd window, int16_t view) {
    if (hooks.runOperation)
        hooks.runOperation(window, view);
    else
        mask_build(window, view);
}
