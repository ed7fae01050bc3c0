/*
 * Turns mouse presses, drags and releases into control points, and redraws the curve as they
 * change. Drawing relies on a second pass over the same shape erasing the first, so the old
 * outline must be drawn again before its points are touched and the new one afterwards.
 * areaSelectionDone steers the handlers: when set, no curve is under way and the next left click
 * begins one, or in Area Edit brings up the last. Closing a curve sets it again and hands the
 * result to area_selection_finished.
 */
#include "areas/curve_tools.h"

#include "areas/area_mouse.h"
#include "areas/area_tools.h"
#include "areas/curves.h"
#include "areas/point_list.h"
#include "areas/rubber.h"
#include "areas/state.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/window.h"

namespace {
using namespace plat;

constexpr int16_t kNoSelectionMessage = 72;

bool polyarc() { return areas.AreaMode == kToolPolyArc; }

// Both builders read the control points in areas.spline and replace the whole of areas.outline, so
// the old outline has to be erased before this call.
void rebuild(int16_t closed) {
    if (polyarc())
        polyarc_build_outline(closed);
    else
        spline_build_outline(closed);
}

void draw_curve(Hwnd window) { outline_draw(window, 0); }
// The box serves as a line here: x1, y1 is the fixed end at the last point placed, x2, y2 the end
// that follows the mouse.
void draw_rubber(Hwnd window) {
    const AreaRect& r = areas.rubberBox;
    rubber_draw_line(window, r.x1, r.y1, r.x2, r.y2);
}

// Control point i (0-based) of the spline list set to the point; nothing for an index the list
// does not hold.
void set_control(int32_t i, int32_t x, int32_t y) {
    PointList& list = areas.spline;
    // Callers pass computed indices without checking them: a list of one point makes "next to
    // last" -1, which is dropped here.
    if (i < 0 || i >= list.count) return;
    list.x[i] = x, list.y[i] = y;
}
// A poly-arc list runs start, middle, end, middle, end, so the next to last point is the middle
// control of the newest arc, the one that bends it.
void set_next_to_last(int32_t x, int32_t y) { set_control(areas.spline.count - 2, x, y); }

// Empties both lists but adds no point yet; that happens when the button goes up. The position is
// kept in areaViewCenterX and areaViewCenterY, which closing the curve later returns to.
void start_curve(int32_t x, int32_t y) {
    areas.spline.count = 0;
    areas.outline.count = 0;
    area_points_in_view();
    areas.rubberBox = {x, y, x, y};
    areas.areaViewCenterX = x, areas.areaViewCenterY = y;
}

void end_left_drag() {
    areas.areaMoving = 0;
    core.areaButtonDown = 0;
    release_capture();
}

// A move drag: the curve with its control points, the rubber line's ends and the first point.
void move_curve(Hwnd window, int32_t x, int32_t y, bool rubberShown) {
    // The shift is measured from the previous event: from (100, 50) to (103, 48) everything moves
    // by (3, -2). Controls and outline shift alike, so no rebuild is needed.
    const int32_t dx = x - areas.moveLastX, dy = y - areas.moveLastY;
    draw_curve(window);
    if (rubberShown) draw_rubber(window);
    for (PointList* list : {&areas.spline, &areas.outline})
        for (int32_t i = 0; i < list->count; ++i) list->x[i] += dx, list->y[i] += dy;
    AreaRect& r = areas.rubberBox;
    r.x1 += dx, r.y1 += dy, r.x2 += dx, r.y2 += dy;
    // The first point has to travel along, or closing would lead back to where the curve used to
    // be.
    areas.areaViewCenterX += dx, areas.areaViewCenterY += dy;
    draw_curve(window);
    if (rubberShown) draw_rubber(window);
}

void apply(Hwnd window, int16_t view) {
    areas.areaSelectionDone = 1;
    area_selection_finished(window, view);
}

void spline_mouse(Hwnd window, int16_t view, int16_t event, int32_t x, int32_t y) {
    AreaRect& r = areas.rubberBox;
    switch (event) {
        case kAreaLeftDown:
            if (areas.areaSelectionDone) {
                start_curve(x, y);
            } else {
                // The fixed end was left at the last point by the previous release, so the line
                // runs from there to the mouse.
                r.x2 = x, r.y2 = y;
                draw_rubber(window);
            }
            set_capture(window);
            core.areaButtonDown = 1;
            return;
        case kAreaMove:
            if (!core.areaButtonDown) return;
            if (areas.areaMoving) {
                move_curve(window, x, y, true);
            } else {
                draw_rubber(window);
                r.x2 = x, r.y2 = y;
                draw_rubber(window);
            }
            // Kept up to date on ordinary drags too, so a move that begins halfway through one
            // starts from the latest position without a jump.
            areas.moveLastX = x, areas.moveLastY = y;
            return;
        case kAreaLeftUp:
            end_left_drag();
            // Pen 0 begins a stroke and 255 continues it. The flag is still set only for the first
            // point, so it must be read here before the next line clears it.
            spline_add_point(x, y, areas.areaSelectionDone ? 0 : 255);
            areas.areaSelectionDone = 0;
            draw_curve(window);
            draw_rubber(window);
            rebuild(0);
            draw_curve(window);
            r.x1 = x, r.y1 = y;
            return;
        case kAreaOtherDown:
            area_other_press(x, y, spline_pick_vertex);
            return;
        case kAreaOtherUp:
            area_other_release();
            // Closing needs a curve under way: with the last one applied, a right click would
            // apply its stale points again.
            if (core.areaButtonDown || areas.areaSelectionDone) return;
            areas.areaSelectionDone = 1;
            draw_curve(window);
            // The first point is added again as the last control. spline_build_outline then finds
            // the stroke ending where it began and adds no closing knot of its own.
            spline_add_point(areas.areaViewCenterX, areas.areaViewCenterY, 255);
            rebuild(1);
            draw_curve(window);
            area_selection_finished(window, view);
            return;
        default:
            return;
    }
}

// Left drags alternate between two jobs. With polyArcPending set, a drag pulls out a straight
// chord to the next end point; with it clear, a drag bends the arc just added by moving its middle
// control. Each release switches to the other job.
void polyarc_mouse(Hwnd window, int16_t view, int16_t event, int32_t x, int32_t y) {
    AreaRect& r = areas.rubberBox;
    switch (event) {
        case kAreaLeftDown:
            if (areas.areaSelectionDone) {
                start_curve(x, y);
                areas.polyArcPending = 1;
                areas.polyArcClosing = 0;
            } else if (areas.polyArcPending) {
                r.x2 = x, r.y2 = y;
                draw_rubber(window);
            } else {
                draw_curve(window);
                set_next_to_last(x, y);
                rebuild(0);
                draw_curve(window);
            }
            set_capture(window);
            core.areaButtonDown = 1;
            return;
        case kAreaMove:
            if (!core.areaButtonDown) return;
            if (areas.areaMoving) {
                // The rubber line is on screen only while a chord is being pulled, so it is moved
                // only then; drawing it at other times would leave a stray line.
                move_curve(window, x, y, !areas.areaSelectionDone && areas.polyArcPending);
            } else if (areas.areaSelectionDone) {
                // The first point is where the button goes up.
                r = {x, y, x, y};
                // The first point follows the drag, so that the place later used for closing is
                // the one finally chosen.
                areas.areaViewCenterX = x, areas.areaViewCenterY = y;
            } else if (areas.polyArcPending) {
                draw_rubber(window);
                r.x2 = x, r.y2 = y;
                draw_rubber(window);
            } else {
                draw_curve(window);
                set_next_to_last(x, y);
                rebuild(0);
                draw_curve(window);
            }
            areas.moveLastX = x, areas.moveLastY = y;
            return;
        case kAreaLeftUp:
            end_left_drag();
            if (areas.areaSelectionDone) {
                spline_add_point(x, y, 0);
                areas.areaSelectionDone = 0;
                r.x1 = r.x2, r.y1 = r.y2;
            } else if (areas.polyArcPending) {
                draw_curve(window);
                draw_rubber(window);
                r.x2 = x, r.y2 = y;
                // The middle control starts halfway along the chord, which makes the new arc
                // straight until it is bent: (10, 10) to (30, 20) gives (20, 15). The sum is taken
                // in 64 bits because two large coordinates could overflow 32. Middle goes in
                // before end, the order set_next_to_last counts on.
                spline_add_point(int32_t((int64_t(x) + r.x1) / 2), int32_t((int64_t(y) + r.y1) / 2), 255);
                spline_add_point(x, y, 255);
                rebuild(0);
                draw_curve(window);
                areas.polyArcPending = 0;
                r.x1 = r.x2, r.y1 = r.y2;
            } else {
                draw_curve(window);
                set_next_to_last(x, y);
                rebuild(0);
                draw_curve(window);
                areas.polyArcPending = 1;
                // Set when a right or middle click has already added the closing arc; bending that
                // arc was the last step, so the curve is applied now.
                if (areas.polyArcClosing) {
                    apply(window, view);
                } else {
                    r.x1 = r.x2, r.y1 = r.y2;
                }
            }
            return;
        case kAreaOtherDown:
            area_other_press(x, y, spline_pick_vertex);
            return;
        case kAreaOtherUp: {
            area_other_release();
            if (core.areaButtonDown || areas.areaSelectionDone) return;  // no curve under way
            PointList& list = areas.spline;
            const int32_t fx = areas.areaViewCenterX, fy = areas.areaViewCenterY;
            // The newest arc has not been bent yet, so it becomes the closing arc. After a left
            // drag r holds its clicked end, which turns into the middle control, and its end moves
            // to the first point: (0, 0), (50, 0), (100, 0) becomes (0, 0), (100, 0), (0, 0).
            if (!areas.polyArcPending) {
                areas.areaSelectionDone = 1;
                draw_curve(window);
                if (list.count > 2) set_next_to_last(r.x2, r.y2);
                if (list.count > 1) set_control(list.count - 1, fx, fy);
                rebuild(1);
                draw_curve(window);
                area_selection_finished(window, view);
                return;
            }
            // Here a straight closing arc is added but not applied: clearing polyArcPending leaves
            // one more left drag to bend it, and that release finishes the curve.
            draw_curve(window);
            areas.polyArcClosing = 1;
            r.x2 = fx, r.y2 = fy;
            spline_add_point(int32_t((int64_t(fx) + r.x1) / 2), int32_t((int64_t(fy) + r.y1) / 2), 255);
            spline_add_point(fx, fy, 255);
            rebuild(1);
            draw_curve(window);
            areas.polyArcPending = 0;
            return;
        }
        default:
            return;
    }
}

// Area Edit of either curve: the first click shows the last selection's control points in this
// view, right or middle drags move them, the next click applies the curve.
void edit_mouse(Hwnd window, int16_t view, int16_t event, int32_t x, int32_t y) {
    PointList& spline = areas.spline;
    switch (event) {
        case kAreaLeftDown:
            set_capture(window);
            core.areaButtonDown = 1;
            return;
        case kAreaLeftUp: {
            end_left_drag();
            // A cleared flag means the points are already on show, so this is the second click,
            // the one that applies them.
            if (!areas.areaSelectionDone) {
                apply(window, view);
                return;
            }
            const PointList& outline = areas.outline;
            if (spline.count <= 0) {
                if (outline.count <= 0) {
                    message_box(kNoSelectionMessage);
                    return;
                }
                // With no control points kept, the outline's own points take their place, pens
                // included, so separate strokes stay separate.
                for (int32_t i = 0; i < outline.count; ++i) spline_add_point(outline.x[i], outline.y[i], outline.pen[i]);
            }
            // Runs only on the click that opens the edit. Converting points already in view
            // coordinates a second time would displace them.
            for (int32_t i = 0; i < spline.count; ++i) {
                spline.x[i] = area_points_to_view_x(spline.x[i], view);
                spline.y[i] = area_points_to_view_y(spline.y[i], view);
            }
            area_points_in_view();
            rebuild(1);
            curve_draw(window, 2);
            areas.areaSelectionDone = 0;
            return;
        }
        case kAreaMove: {
            // Handles are numbered from 1 and 0 means none, so subtracting 1 gives a list index or
            // -1. A linked vertex is set to the same position, which keeps the pair together.
            const int32_t picked = areas.areaPickedHandle - 1, linked = areas.linkedVertex - 1;
            if (picked < 0 || picked >= spline.count) return;
            curve_draw(window, 2);
            set_control(picked, x, y);
            if (linked >= 0) set_control(linked, x, y);
            rebuild(1);
            curve_draw(window, 2);
            return;
        }
        case kAreaOtherDown:
            area_other_press(x, y, spline_pick_vertex);
            return;
        case kAreaOtherUp:
            area_other_release();
            return;
        case kAreaRepaint:
            curve_draw(window, 2);
            return;
        default:
            return;
    }
}
}  // namespace

void curve_tool_mouse(Hwnd window, int16_t view, int16_t event, int32_t x, int32_t y) {
    if (areas.areaEditMode)
        edit_mouse(window, view, event, x, y);
    else if (polyarc())
        polyarc_mouse(window, view, event, x, y);
    else
        spline_mouse(window, view, event, x, y);
}
