// The view window's procedure: size, paint, close, scrolling, the zoom box, the area tools' mouse
// and dropped files. Of the overlays drawn after a view's picture, the Perspective outline
// arrives with its tool.
#include "areas/view_window.h"

#include "areas/area_mouse.h"
#include "areas/font_tool.h"
#include "areas/rubber.h"
#include "areas/state.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/window_places.h"
#include "display/image_list.h"
#include "display/paint.h"
#include "display/state.h"
#include "display/view_size.h"
#include "display/views.h"
#include "formats/image_load.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "resources/command_ids.h"

namespace {
using namespace plat;

// The longest dropped path the original's buffer held.
constexpr size_t kDropPathChars = 255;

// A second drawing at the same corners erases the box, so the corners must not change between the
// two.
void draw_zoom_box(Hwnd window) { rubber_draw_rect(window, display.zoomDragX1, display.zoomDragY1, display.zoomDragX2, display.zoomDragY2); }

// Erases the zoom box, moves its moving corner and draws it again. While areaMoving the anchor
// moves with it, so the box follows the mouse whole.
void move_zoom_box(Hwnd window, int32_t x, int32_t y) {
    draw_zoom_box(window);
    if (areas.areaMoving) {
        // The anchor shifts by the mouse's step, so this must come before the moving corner is
        // overwritten. With X1 = 10, X2 = 30 and the mouse at 35, X1 becomes 15 and the width
        // stays 20.
        display.zoomDragX1 += x - display.zoomDragX2;
        display.zoomDragY1 += y - display.zoomDragY2;
    }
    display.zoomDragX2 = x;
    display.zoomDragY2 = y;
    draw_zoom_box(window);
}

void drop_files(Hdrop drop) {
    const uint32_t count = drag_query_file_count(drop);
    for (uint32_t i = 0; i < count; ++i) {
        std::string path = drag_query_file(drop, i);
        if (path.size() > kDropPathChars) path.resize(kDropPathChars);
        // A file that fails to load is passed over and the remaining ones are still tried.
        if (Image* image = load_image_file(nullptr, path.c_str())) image_list_add_and_show(image);
    }
    // Releases the drop handle, so it has to follow the last query.
    drag_finish(drop);
}

// A view that shows an image and is not waiting to render, or -1.
int32_t ready_view(Hwnd window) {
    const int32_t v = view_find(window);
    return v >= 0 && display.viewimgs[size_t(v)] && !display.nuked[size_t(v)] ? v : -1;
}

// What is drawn over a view's picture: the Num Rect preview box, else the typed text, else the
// shape being edited.
void draw_overlay(Hwnd window) {
    // At most one overlay is drawn, the first that applies. Each is tied to its own window or
    // view, so repainting another view does not show it there.
    const int32_t v = view_find(window);
    if (v < 0) return;
    if (areas.numRectShown && areas.numRectWindow == window) {
        const AreaRect& b = areas.numRectBox;
        rubber_draw_rect_handles(window, b.x1, b.y1, b.x2, b.y2);
    } else if (areas.fontTyping && areas.fontView == window) {
        font_draw_preview(v, display.viewimgs[size_t(v)], areas.fontAnchorX, areas.fontAnchorY, areas.textin);
    } else if (areas.areaEditMode && v == display.mouseViewIndex && !areas.areaSelectionDone) {
        area_handle_mouse(window, int16_t(v), kAreaRepaint, 0, 0);
    }
}

// Draws from the cache when the picture is current, else renders it first. The view index is
// looked up again after steps that can send or dispatch messages, because the view may be gone by
// then; a negative index ends the work before any array is touched.
int64_t paint(Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    int32_t v = view_find(window);
    if (v < 0) return def_window_proc(window, message, wParam, lParam);
    show_scroll_bar(window, SB_BOTH, display.vzoom[size_t(v)] != 0);
    v = view_find(window);  // showing a bar sent WM_SIZE
    if (v < 0 || !display.viewimgs[size_t(v)]) return def_window_proc(window, message, wParam, lParam);
    if (display.vpainting[size_t(v)]) {
        // The render under way shows this view; it is honoured when that ends.
        display.vagain[size_t(v)] = 1;
        // The default handler validates the window. Left invalid, it would keep producing paint
        // messages throughout the render.
        return def_window_proc(window, message, wParam, lParam);
    }
    if (!display.nuked[size_t(v)]) {
        view_repaint_from_cache(window);
        draw_overlay(window);
        hooks.perspectiveViewRepainted(v);
        return 0;
    }
    if (display.keepAspect) {
        // The view is still marked for rendering here, so a WM_SIZE caused by the fitting finds
        // the mark and does not invalidate again. The validation below drops any repaint still
        // pending, as the render follows anyway.
        view_fit_to_aspect(window);
        validate_rect(window, nullptr);
        v = view_find(window);
        if (v < 0) return 0;
    }
    display.vpainting[size_t(v)] = 1;
    // Cleared before the render, not after, so that a resize arriving meanwhile can set it again
    // and be noticed below.
    display.nuked[size_t(v)] = 0;
    render_window(window);  // dispatches messages through the progress window
    view_paint(window);
    v = view_find(window);
    if (v < 0) return 0;
    display.vpainting[size_t(v)] = 0;
    // A paint was turned away during the render. If the view was also marked stale, for instance
    // by a resize, it is invalidated for a fresh render; if it was merely uncovered, the cached
    // picture is enough.
    if (display.vagain[size_t(v)]) {
        display.vagain[size_t(v)] = 0;
        if (display.nuked[size_t(v)])
            invalidate_rect(window, nullptr, false);
        else
            view_repaint_from_cache(window);
    }
    draw_overlay(window);
    return 0;
}

void left_down(Hwnd window, int32_t x, int32_t y) {
    // Flags left over from an earlier click are dropped first, so a press that returns early below
    // cannot make the matching release reach the area tool.
    areas.areaClickArmed = 0;
    core.areaButtonDown = 0;
    // Done before the checks, so a click raises the view even when it is empty, waiting to render
    // or a task is running.
    bring_window_to_top(window);
    set_focus(window);
    const int32_t v = ready_view(window);
    if (v < 0) return;
    display.mouseViewIndex = v;
    if (core.runBusy) return;
    const Image* image = display.viewimgs[size_t(v)];
    hooks.setResizeReference(image->width, image->height);
    if (core.currentOp == int32_t(cmd::kOpEnlarge) || core.currentOp == int32_t(cmd::kOpReduce))
        hooks.refreshOperationControls();  // it does nothing while the controls are closed
    bring_window_to_top(window);
    set_focus(window);
    if (display.zoomPicking) {
        // With the capture, moves and the release still arrive when the mouse leaves the window.
        set_capture(window);
        display.zoomDragging = 1;
        display.zoomDragX1 = x;
        display.zoomDragY1 = y;
        // The box starts two pixels wide and high and is drawn at once, because the first move
        // begins by erasing it.
        display.zoomDragX2 = x + 2;
        display.zoomDragY2 = y + 2;
        draw_zoom_box(window);
    } else {
        area_handle_mouse(window, int16_t(v), kAreaLeftDown, x, y);
    }
}

void left_up(Hwnd window, int32_t x, int32_t y) {
    if (display.zoomDragging) {
        // Takes the release point as the final corner before the zoom reads the corners.
        move_zoom_box(window, x, y);
        release_capture();
        if (display.zoomPicking) {
            if (display.savedCursor) set_cursor(display.savedCursor);
            // Both flags are cleared before the zoom, so messages it causes no longer count as
            // part of a drag.
            display.zoomPicking = 0;
            display.zoomDragging = 0;
            view_zoom_to_rect(window, display.zoomDragX1, display.zoomDragY1, display.zoomDragX2, display.zoomDragY2);
            areas.areaMoving = 0;
        }
    } else if (core.areaButtonDown || areas.areaClickArmed) {
        // Uses the view remembered at the press, and only when the press armed a click or a drag.
        area_handle_mouse(window, int16_t(display.mouseViewIndex), kAreaLeftUp, x, y);
    }
    release_capture();
}
}  // namespace

int64_t DRAWWNDPROC(Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    const int32_t x = low_of(lParam), y = high_of(lParam);
    switch (message) {
        case WM_SIZE: {
            if (!core.initDone) return 0;
            const int32_t v = view_find(window);
            // Marks the view stale once. Further size messages before the next render find the
            // mark set and add no more invalidation.
            if (v >= 0 && display.viewimgs[size_t(v)] && !display.nuked[size_t(v)]) {
                display.nuked[size_t(v)] = 1;
                invalidate_rect(window, nullptr, false);
            }
            // Positions are not recorded while the main client area is 32 or less both ways, so a
            // collapsed frame does not overwrite them.
            if (core.mainClientWidth > 32 || core.mainClientHeight > 32) capture_window_positions();
            return 0;
        }
        case WM_PAINT:
            return paint(window, message, wParam, lParam);
        case WM_CLOSE:
            // A view cannot be closed while a task runs; the user gets the busy note instead.
            if (core.runBusy)
                show_busy_note();
            else
                view_close(window);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
            font_handle_key(message == WM_KEYUP ? 1 : 0, uint32_t(wParam), 0);
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL: {
            const int32_t v = ready_view(window);
            // A view that is not zoomed has nothing to scroll, so the message goes to the default
            // handler.
            if (v < 0 || !display.vzoom[size_t(v)]) return def_window_proc(window, message, wParam, lParam);
            view_scroll(window, message, scroll_code(wParam), uint32_t(scroll_position(wParam)));
            return 0;
        }
        case WM_LBUTTONDOWN:
            left_down(window, x, y);
            return 0;
        case WM_MOUSEMOVE:
            if (display.zoomDragging)
                move_zoom_box(window, x, y);
            else if (core.areaButtonDown || areas.areaMoving || areas.areaPickedHandle)
                area_handle_mouse(window, int16_t(display.mouseViewIndex), kAreaMove, x, y);
            return 0;
        case WM_LBUTTONUP:
            left_up(window, x, y);
            return 0;
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            display.mouseViewIndex = view_find(window);
            // Pressing another button during a zoom drag switches from stretching the box to
            // moving it whole, until that button is released.
            if (display.zoomDragging)
                areas.areaMoving = 1;
            else
                area_handle_mouse(window, int16_t(display.mouseViewIndex), kAreaOtherDown, x, y);
            return 0;
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            set_focus(window);
            if (display.zoomDragging) {
                // The last step still moves the box whole; only then does the flag go off and
                // stretching resume.
                move_zoom_box(window, x, y);
                areas.areaMoving = 0;
            } else {
                area_handle_mouse(window, int16_t(display.mouseViewIndex), kAreaOtherUp, x, y);
            }
            return 0;
        case WM_DROPFILES:
            // A load dispatches messages and lists images: not while a task works on them.
            if (core.runBusy) {
                show_busy_note();
                // A refused drop must be finished too, or its handle would leak.
                drag_finish(Hdrop(wParam));
            } else {
                drop_files(Hdrop(wParam));
            }
            return 0;
        default:
            return def_window_proc(window, message, wParam, lParam);
    }
}
