/*
 * Handles the mouse for the four tools whose shape is fixed by a box: I-shape, rectangle, round
 * rectangle and ellipse. A press sets the centre, moves rebuild rubberBox around it, and the
 * release copies it to areaViewRect and finishes the selection. In edit mode one left release
 * loads the last selection into the handle box, drags change that, and the next release applies
 * it. The exclusive-or drawing needs draw_box called before and after each change to rubberBox.
 */
#include "areas/box_tools.h"

#include <algorithm>
#include <cstdlib>

#include "areas/area_tools.h"
#include "areas/rubber.h"
#include "areas/state.h"
#include "areas/tool_shared.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/window.h"

namespace {
using namespace plat;

constexpr int16_t kNoSelectionMessage = 72;

bool is_ishape() { return areas.AreaMode == kToolIShape; }

// The tool's shape over rubberBox; drawn twice it is gone.
void draw_box(Hwnd window) {
    const AreaRect& r = areas.rubberBox;
    switch (areas.AreaMode) {
        case kToolIShape: rubber_draw_ishape(window, r.x1, r.y1, r.x2, r.y2); break;
        case kToolRectangle: rubber_draw_rect_handles(window, r.x1, r.y1, r.x2, r.y2); break;
        case kToolRoundRect: rubber_draw_roundrect(window, r.x1, r.y1, r.x2, r.y2); break;
        case kToolEllipse: rubber_draw_ellipse(window, r.x1, r.y1, r.x2, r.y2); break;
        default: break;
    }
}

// rubberBox from the centre and the pointer. The I-shape keeps the signs, so the pointer's
// corner says which way it is mirrored.
void box_from_pointer(Hwnd window, int16_t view, int32_t px, int32_t py) {
    // With centre (100, 100) and pointer (130, 80) the box is {70, 80, 130, 120}. The I-shape
    // keeps dx = -30 and gets {130, 80, 70, 120}, its first corner at the pointer.
    const int32_t cx = areas.areaViewCenterX, cy = areas.areaViewCenterY;
    int32_t dx = cx - px, dy = cy - py;
    if (!is_ishape()) dx = std::abs(dx), dy = std::abs(dy);
    // Constraint 1 makes both halves the larger one, so 30 and 20 become 30 and 30; constraint 2
    // fits them to the proportions of the window.
    if (areas.areaConstraint == 1)
        dx = dy = std::max(dx, dy);
    else if (areas.areaConstraint == 2)
        area_keep_view_aspect(&dx, &dy, view, window);
    areas.rubberBox = {cx - dx, cy - dy, cx + dx, cy + dy};
}

// Loads the finished selection for editing. Clearing areaSelectionDone at the end is what makes
// the next left release call apply_edit.
void start_edit(Hwnd window, int16_t view) {
    if (is_ishape()) {
        // The mask build leaves the I-shape's outline in the list, in image pixels.
        if (!area_bounds_from_outline()) {
            // Leaving here keeps areaSelectionDone set, so the next release tries to load again.
            message_box(kNoSelectionMessage);
            return;
        }
    } else {
        areas.outlineBounds = areas.areaRect;
    }
    area_handle_box_from_bounds(view, is_ishape());
    const HandleBox& h = areas.handleBox;
    areas.areaViewCenterX = h.centreX, areas.areaViewCenterY = h.centreY;
    areas.rubberBox = is_ishape() ? AreaRect{h.right, h.bottom, h.left, h.top} : AreaRect{h.left, h.top, h.right, h.bottom};
    draw_box(window);
    areas.areaSelectionDone = 0;
}

void apply_edit(Hwnd window, int16_t view) {
    const AreaRect& r = areas.rubberBox;
    areas.areaViewRect = r;
    // The middle is the same whichever corner comes first: {130, 120, 70, 80} gives (100, 100).
    // The I-shape keeps the centre taken from its handle box.
    if (!is_ishape()) areas.areaViewCenterX = (r.x1 + r.x2) / 2, areas.areaViewCenterY = (r.y1 + r.y2) / 2;
    area_selection_finished(window, view);
    areas.areaSelectionDone = 1;
}
}  // namespace

void area_keep_view_aspect(int32_t* halfWidth, int32_t* halfHeight, int32_t, Hwnd window) {
    const Rect client = get_client_rect(window);
    // A client side of 0 counts as 1, as both are used as divisors.
    const int64_t w = client.right == 0 ? 1 : client.right, h = client.bottom == 0 ? 1 : client.bottom;
    // In an 800 by 600 client, halves of 40 and 20 give tall = 30, so the height becomes 30.
    // Halves of 40 and 60 give wide = 80, so the width becomes 80.
    const int64_t tall = h * *halfWidth / w;
    if (tall > *halfHeight) {
        *halfHeight = int32_t(tall);
    } else if (tall < *halfHeight) {
        const int64_t wide = w * *halfHeight / h;
        if (wide > *halfWidth) *halfWidth = int32_t(wide);
    }
}

void box_tool_mouse(Hwnd window, int16_t view, int16_t event, int32_t x, int32_t y) {
    const bool edit = areas.areaEditMode != 0;
    AreaRect& r = areas.rubberBox;
    switch (event) {
        case kAreaLeftDown:
            set_capture(window);
            if (!edit) {
                areas.areaViewRect = {x, y, x, y};
                areas.areaViewCenterX = x, areas.areaViewCenterY = y;
                r = {x, y, x, y};
                // Draws the box while it is still a single point, so that the first move has a
                // drawing to erase.
                draw_box(window);
            }
            core.areaButtonDown = 1;
            return;
        case kAreaMove:
            if (edit) {
                // No handle is held, so the pointer changes nothing.
                if (!areas.areaPickedHandle) return;
                draw_box(window);
                rectangle_drag_handle(x, y);
                const HandleBox& h = areas.handleBox;
                r = {h.right, h.bottom, h.left, h.top};
                areas.areaViewCenterX = h.centreX, areas.areaViewCenterY = h.centreY;
                draw_box(window);
            } else if (areas.areaMoving) {
                const int32_t dx = x - areas.moveLastX, dy = y - areas.moveLastY;
                draw_box(window);
                areas.areaViewCenterX += dx, areas.areaViewCenterY += dy;
                r.x1 += dx, r.y1 += dy, r.x2 += dx, r.y2 += dy;
                areas.moveLastX = x, areas.moveLastY = y;
                draw_box(window);
            } else if (core.areaButtonDown) {
                draw_box(window);
                // The box is worked out from the fixed centre at every move, so a changed
                // constraint takes effect during the drag.
                box_from_pointer(window, view, x, y);
                draw_box(window);
            }
            return;
        case kAreaLeftUp: {
            // Read before the flag is cleared: outside edit mode, a release with no press before
            // it must not finish a selection.
            const bool dragging = core.areaButtonDown != 0;
            areas.areaMoving = 0;
            core.areaButtonDown = 0;
            release_capture();
            if (edit) {
                if (areas.areaSelectionDone)
                    start_edit(window, view);
                else
                    apply_edit(window, view);
                return;
            }
            if (!dragging) return;
            // Erases the box of the last move, as the release point may give a different one.
            draw_box(window);
            box_from_pointer(window, view, x, y);
            areas.areaViewRect = r;
            draw_box(window);  // it stays on the screen
            area_selection_finished(window, view);
            return;
        }
        case kAreaOtherDown:
            area_other_press(x, y, rectangle_hit_handle);
            return;
        case kAreaOtherUp:
            area_other_release();
            return;
        case kAreaRepaint:
            draw_box(window);
            return;
        default:
            return;
    }
}
