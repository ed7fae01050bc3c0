/*
 * Turns the mouse events of an image view into an area selection. area_handle_mouse first lets
 * Perspective take the event, then drops a shape another tool left unfinished, then passes the
 * event to the current tool. The tools share one state: areas.outline holds the points, rubberBox
 * the last drawn line or box, and areaSelectionDone tells a finished shape (1) from one under way
 * (0). Drawing is exclusive-or, so a shape must be drawn again with its old values before these
 * change.
 */
#include "areas/area_mouse.h"

#include "areas/area_tools.h"
#include "areas/box_tools.h"
#include "areas/curve_tools.h"
#include "areas/font_handles.h"
#include "areas/point_list.h"
#include "areas/rubber.h"
#include "areas/state.h"
#include "areas/toolbox.h"
#include "core/dialog_run.h"
#include "core/hooks.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/coords.h"
#include "platform/window.h"
#include "resources/command_ids.h"

namespace {
using namespace plat;

// Shown when an edit is released while the outline holds no points.
constexpr int16_t kNoSelectionMessage = 72;

// Moves the points in place and leaves their pen values alone.
void shift_outline(int32_t dx, int32_t dy) {
    PointList& list = areas.outline;
    for (int32_t i = 0; i < list.count; ++i) list.x[i] += dx, list.y[i] += dy;
}

// A move drag of an outline tool: the shape, its rubber box and its centre follow the pointer.
void move_outline_shape(Hwnd window, int32_t x, int32_t y, bool rubberLine) {
    AreaRect& r = areas.rubberBox;
    const int32_t dx = x - areas.moveLastX, dy = y - areas.moveLastY;
    // This draw erases the shape at its old place, so it has to come before shift_outline and the
    // change to r; the second draw shows the result.
    outline_draw(window, 0);
    if (rubberLine) rubber_draw_line(window, r.x1, r.y1, r.x2, r.y2);
    shift_outline(dx, dy);
    r.x1 += dx, r.y1 += dy, r.x2 += dx, r.y2 += dy;
    // The centre has to move with the points because freehand and polygon take their closing point
    // from it.
    areas.areaViewCenterX += dx, areas.areaViewCenterY += dy;
    outline_draw(window, 0);
    if (rubberLine) rubber_draw_line(window, r.x1, r.y1, r.x2, r.y2);
    areas.moveLastX = x, areas.moveLastY = y;
}

// Shrinks the selection, the rubber box and the centre to the pressed point, the state a new shape
// grows from.
void start_at(int32_t x, int32_t y) {
    areas.areaViewRect = {x, y, x, y};
    areas.rubberBox = {x, y, x, y};
    areas.areaViewCenterX = x, areas.areaViewCenterY = y;
}

// Clears areaMoving as well as the button flag, so a left release also ends a move drag in
// progress.
void end_left_drag() {
    areas.areaMoving = 0;
    core.areaButtonDown = 0;
    release_capture();
}

// Drawing takes one drag, from press to release. Editing takes two kinds of left release, told
// apart by areaSelectionDone: the first shows the finished outline with its handles, the next
// applies the changed box.
void freehand(Hwnd window, int16_t view, int16_t event, int32_t x, int32_t y) {
    const bool edit = areas.areaEditMode != 0;
    switch (event) {
        case kAreaLeftDown:
            plat::set_capture(window);
            core.areaButtonDown = 1;
            if (edit) return;
            start_at(x, y);
            areas.outline.count = 0;
            area_points_in_view();
            // The first point of the outline gets pen 0, and the points joined on after it get
            // 255.
            outline_add_point(x, y, 0);
            return;
        case kAreaMove:
            if (edit) {
                if (!areas.areaPickedHandle) return;
                outline_draw(window, 1);
                rectangle_drag_handle(x, y);
                outline_draw(window, 1);
            } else if (areas.areaMoving) {
                move_outline_shape(window, x, y, false);
            } else if (core.areaButtonDown) {
                // rubberBox.x1/y1 hold the last point added. Only the new segment is drawn and
                // nothing is erased, so the whole trail stays visible during the drag.
                outline_add_point(x, y, 255);
                rubber_draw_line(window, areas.rubberBox.x1, areas.rubberBox.y1, x, y);
                areas.rubberBox.x1 = x, areas.rubberBox.y1 = y;
            }
            return;
        case kAreaLeftUp: {
            end_left_drag();
            if (!edit) {
                // start_at put the centre on the first point and a move shifts both alike, so this
                // closes the outline where it starts. A start at (10, 20) moved by (5, 5) closes
                // at (15, 25).
                const int32_t cx = areas.areaViewCenterX, cy = areas.areaViewCenterY;
                outline_add_point(cx, cy, 255);  // closed even when the drag ended where it began
                rubber_draw_line(window, areas.rubberBox.x1, areas.rubberBox.y1, cx, cy);
                areas.rubberBox.x1 = cx, areas.rubberBox.y1 = cy;
                area_selection_finished(window, view);
                areas.areaSelectionDone = 1;
                return;
            }
            if (areas.outline.count <= 0) {
                message_box(kNoSelectionMessage);
                return;
            }
            if (areas.areaSelectionDone) {
                // The bounds come first, as the handle box is made from them. They also stay as
                // the source range for the mapping done when the edit is applied.
                area_bounds_from_outline();
                area_handle_box_from_bounds(view, true);
                outline_draw(window, 1);
                areas.areaSelectionDone = 0;
                return;
            }
            PointList& list = areas.outline;
            const AreaRect& from = areas.outlineBounds;
            const HandleBox& to = areas.handleBox;
            // Applying the edit rewrites each point from the outline bounds to the handle box as
            // the drags left it, x and y apart. The points have to be changed before
            // area_selection_finished takes over.
            for (int32_t i = 0; i < list.count; ++i) {
                list.x[i] = outline_map(list.x[i], from.x1, from.x2, to.left, to.right);
                list.y[i] = outline_map(list.y[i], from.y1, from.y2, to.top, to.bottom);
            }
            area_points_in_view();
            area_selection_finished(window, view);
            areas.areaSelectionDone = 1;
            return;
        }
        case kAreaOtherDown:
            area_other_press(x, y, rectangle_hit_handle);
            return;
        case kAreaOtherUp:
            area_other_release();
            return;
        case kAreaRepaint:
            outline_draw(window, 1);
            return;
        default:
            return;
    }
}

// Each left press and release adds one vertex, and releasing the other button closes the polygon.
// In edit mode the first left release brings the outline into the view, vertices are then dragged
// one by one, and the next left release applies them.
void polygon(Hwnd window, int16_t view, int16_t event, int32_t x, int32_t y) {
    const bool edit = areas.areaEditMode != 0;
    AreaRect& r = areas.rubberBox;
    switch (event) {
        case kAreaLeftDown:
            if (!edit) {
                // A finished selection means this press begins a new polygon: the old points go
                // and the centre remembers the press, where the closing side will end.
                if (areas.areaSelectionDone) {
                    areas.outline.count = 0;
                    area_points_in_view();
                    r = {x, y, x, y};
                    areas.areaViewCenterX = x, areas.areaViewCenterY = y;
                } else {
                    // With a polygon under way, x1/y1 is the last vertex. The line drawn here to
                    // the pointer is the one the next move or release erases.
                    r.x2 = x, r.y2 = y;
                    rubber_draw_line(window, r.x1, r.y1, r.x2, r.y2);
                }
            }
            plat::set_capture(window);
            core.areaButtonDown = 1;
            return;
        case kAreaMove:
            if (edit) {
                // Both numbers count from 1 with 0 for none, so 3 means index 2, and 0 becomes -1
                // and is turned away by the range check. A linked vertex is put on the same spot
                // as the picked one, which keeps the two together.
                const int32_t picked = areas.areaPickedHandle - 1, linked = areas.linkedVertex - 1;
                PointList& list = areas.outline;
                if (picked < 0 || picked >= list.count) return;
                outline_draw(window, 2);
                list.x[picked] = x, list.y[picked] = y;
                if (linked >= 0 && linked < list.count) list.x[linked] = x, list.y[linked] = y;
                outline_draw(window, 2);
                return;
            }
            if (!core.areaButtonDown) return;
            if (areas.areaMoving) {
                move_outline_shape(window, x, y, true);
                return;
            }
            // Erases the line to the old pointer position before r changes, then draws it to the
            // new one.
            rubber_draw_line(window, r.x1, r.y1, r.x2, r.y2);
            r.x2 = x, r.y2 = y;
            rubber_draw_line(window, r.x1, r.y1, r.x2, r.y2);
            // Keeps the point that move_outline_shape measures from up to date while a side is
            // being dragged.
            areas.moveLastX = x, areas.moveLastY = y;
            return;
        case kAreaLeftUp:
            end_left_drag();
            if (!edit) {
                // areaSelectionDone is still set for the first vertex of a new polygon, which
                // therefore gets pen 0; later ones get 255. It may be cleared only after this
                // test.
                outline_add_point(x, y, areas.areaSelectionDone ? 0 : 255);
                rubber_draw_line(window, r.x1, r.y1, r.x2, r.y2);
                rubber_draw_line(window, r.x1, r.y1, x, y);
                r.x1 = x, r.y1 = y;
                areas.areaSelectionDone = 0;
                return;
            }
            if (areas.outline.count <= 0) {
                message_box(kNoSelectionMessage);
                return;
            }
            if (areas.areaSelectionDone) {
                PointList& list = areas.outline;
                // The first edit release turns the points into view coordinates, so the drags can
                // write pointer positions straight into the list.
                for (int32_t i = 0; i < list.count; ++i) {
                    list.x[i] = area_points_to_view_x(list.x[i], view);
                    list.y[i] = area_points_to_view_y(list.y[i], view);
                }
                area_points_in_view();
                outline_draw(window, 2);
                areas.areaSelectionDone = 0;
                return;
            }
            // No mapping is needed here, unlike freehand, since the drags have already changed the
            // vertices themselves.
            areas.areaSelectionDone = 1;
            area_selection_finished(window, view);
            return;
        case kAreaOtherDown:
            area_other_press(x, y, outline_pick_vertex);
            return;
        case kAreaOtherUp:
            area_other_release();
            // Closing needs a polygon under way: with the last one applied, a right click would
            // apply its stale outline again with one more point.
            if (core.areaButtonDown || edit || areas.areaSelectionDone) return;
            areas.areaSelectionDone = 1;
            // The closing point is the centre, which holds the first press plus any move made
            // since.
            outline_add_point(areas.areaViewCenterX, areas.areaViewCenterY, 255);
            rubber_draw_line(window, r.x1, r.y1, areas.areaViewCenterX, areas.areaViewCenterY);
            area_selection_finished(window, view);
            return;
        case kAreaRepaint:
            outline_draw(window, 2);
            return;
        default:
            return;
    }
}

// Num Rect: the typed rectangle, previewed in the view while its dialog is open.
void num_rect(Hwnd window, int16_t view) {
    areas.numRectWindow = window;
    // Cleared before the dialog runs, so a selection follows only if the flag is set while it is
    // open.
    areas.numRectAccepted = 0;
    areas.numRectView = view;
    AreaRect& b = areas.numRectBox;
    b = {image_to_view_x(areas.numRectLeft, view), image_to_view_y(areas.numRectTop, view),
         image_to_view_x(areas.numRectRight, view), image_to_view_y(areas.numRectBottom, view)};
    rubber_draw_rect_handles(window, b.x1, b.y1, b.x2, b.y2);
    areas.numRectShown = 1;
    run_main_dialog("NUMRECT", NUMRECTPROC);
    areas.numRectShown = 0;
    if (!areas.numRectAccepted) return;
    // The edges are converted afresh, since the numbers may have changed after the preview box was
    // filled.
    AreaRect& v = areas.areaViewRect;
    v = {image_to_view_x(areas.numRectLeft, view), image_to_view_y(areas.numRectTop, view),
         image_to_view_x(areas.numRectRight, view), image_to_view_y(areas.numRectBottom, view)};
    // The sum is made in 64 bits: two edges at 2000000000 add up to more than 32 bits hold, while
    // their middle fits again.
    areas.areaViewCenterX = int32_t((int64_t(v.x1) + v.x2) / 2);
    areas.areaViewCenterY = int32_t((int64_t(v.y1) + v.y2) / 2);
    area_selection_finished(window, view);
}

// Num Rect, Flood Fill, Color Key, Entire and Redo: a press arms, the release completes.
void click_tool(Hwnd window, int16_t view, int16_t event, int16_t tool, int32_t x, int32_t y) {
    if (event == kAreaLeftDown) {
        areas.areaClickArmed = 1;
        return;
    }
    if (event != kAreaLeftUp) return;
    core.areaButtonDown = 0;
    // A release without a press on the view does nothing. Disarming before the work starts makes
    // one press count once.
    if (!areas.areaClickArmed) return;
    areas.areaClickArmed = 0;
    if (tool == kToolNumRect) {
        num_rect(window, view);
        return;
    }
    if (tool == kToolFloodFill) {
        // The fill grows from the clicked pixel.
        areas.areaViewRect = {x, y, x, y};
        areas.rubberBox = {x, y, x, y};
        areas.areaViewCenterX = x, areas.areaViewCenterY = y;
    }
    // Color Key, Entire and Redo arrive here with the view rectangle and centre as they were,
    // since the click position means nothing to them.
    area_selection_finished(window, view);
}

// A selection left unfinished by another tool (the tool was changed mid-shape) is dropped, and
// what it drew over the picture goes with the next paint: its points are not this tool's.
void drop_other_tools_shape(Hwnd window, int16_t tool, int16_t event) {
    // Moves are let through, so merely passing over the view drops nothing. Marking the shape done
    // makes the new tool start afresh instead of going on with foreign points.
    if (event == kAreaMove || areas.areaSelectionDone || areas.shapeTool == tool) return;
    areas.areaSelectionDone = 1;
    areas.polyArcPending = 0;
    areas.polyArcClosing = 0;
    areas.areaPickedHandle = 0;
    invalidate_rect(window, nullptr, false);
}
}  // namespace

namespace {
// While Perspective is current the mouse acts for it whatever the tool: a left click runs it, a
// right or middle drag changes the grabbed settings by the movement since the last event.
void perspective_mouse(Hwnd window, int16_t view, int16_t event, int32_t x, int32_t y) {
    switch (event) {
        case kAreaLeftDown:
            core.areaButtonDown = 1;
            plat::set_capture(window);
            break;
        case kAreaLeftUp:
            // The button flag and the capture are given up before the operation starts, so it does
            // not run with the mouse still held.
            core.areaButtonDown = 0;
            plat::release_capture();
            if (hooks.runOperation) hooks.runOperation(window, view);
            break;
        case kAreaOtherDown:
            plat::set_capture(window);
            areas.areaMoving = 1;
            areas.moveLastX = x, areas.moveLastY = y;
            break;
        case kAreaOtherUp:
            areas.areaMoving = 0;
            plat::release_capture();
            break;
        case kAreaMove:
            if (!areas.areaMoving) break;
            hooks.perspectiveGrabMove(view, x - areas.moveLastX, y - areas.moveLastY);
            // The next movement is measured from here; without this each event would add the whole
            // distance from the press again.
            areas.moveLastX = x, areas.moveLastY = y;
            break;
        default:
            break;
    }
}
}  // namespace

void area_handle_mouse(Hwnd window, int16_t view, int16_t event, int32_t x, int32_t y) {
    if (core.runBusy) return;
    // Tested before the tool code, so Perspective works even when AreaMode is no valid tool.
    if (core.currentOp == int16_t(cmd::kOpPerspective)) {
        perspective_mouse(window, view, event, x, y);
        return;
    }
    const int16_t tool = areas.AreaMode;
    if (!is_area_tool(tool)) return;
    drop_other_tools_shape(window, tool, event);
    if (tool == kToolFreehand)
        freehand(window, view, event, x, y);
    else if (tool == kToolPolygon)
        polygon(window, view, event, x, y);
    else if (is_box_tool(tool))
        box_tool_mouse(window, view, event, x, y);
    else if (is_curve_tool(tool))
        curve_tool_mouse(window, view, event, x, y);
    else if (is_click_tool(tool))
        click_tool(window, view, event, tool, x, y);
    else if (tool == kToolFont)
        font_tool_mouse(window, view, event, x, y);
    // Records who owns the unfinished shape. After two polygon vertices shapeTool is 2; if Ellipse
    // (6) is then chosen, its first event other than a move finds 2 and drops the polygon.
    if (!areas.areaSelectionDone) areas.shapeTool = tool;
}
