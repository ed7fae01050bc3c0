// The main window's procedure: size, paint, keys, the menu's check marks, the zoom and dezoom
// picks that start with a click on a view, and the toolbar's mouse handling.
#include "app/main_window.h"

#include "app/keys.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/state.h"
#include "app/toolbar.h"
#include "areas/rubber.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/text.h"
#include "core/window_places.h"
#include "display/paint.h"
#include "display/state.h"
#include "display/views.h"
#include "film/film_render.h"
#include "film/film_window.h"
#include "film/state.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "resources/command_ids.h"

namespace {
using namespace plat;

// The product is taken in 64 bits so that large sizes cannot overflow before the division, and
// nonzero_long stands between a base of 0 and that division. A film 300 wide in a window that grew
// from 800 to 1200 becomes 450.
int32_t scaled(int32_t value, int32_t now, int32_t base) { return int32_t(int64_t(value) * now / nonzero_long(base)); }

// Records the new client size, then scales the film window in proportion to it. Until initDone is
// set only the size is recorded, as the windows may not exist yet.
void on_size(Hwnd window, int64_t lParam) {
    core.mainClientWidth = low_of(lParam);
    core.mainClientHeight = high_of(lParam);
    if (!core.initDone) return;
    if (core.mainClientWidth > 40 && core.mainClientHeight > 40 && display.viewAdjust) {
        // Taken first, because the scaling below starts from what core.posFilm holds.
        capture_window_positions();
        // Cleared while the film window is moved, so that a size message arriving meanwhile
        // returns early and does not scale a second time.
        core.initDone = 0;
        core.posFilm.x = scaled(core.posFilm.x, core.mainClientWidth, app.filmScaleBaseWidth);
        core.posFilm.width = scaled(core.posFilm.width, core.mainClientWidth, app.filmScaleBaseWidth);
        core.posFilm.y = scaled(core.posFilm.y, core.mainClientHeight, app.filmScaleBaseHeight);
        core.posFilm.height = scaled(core.posFilm.height, core.mainClientHeight, app.filmScaleBaseHeight);
        if (core.showFilm && film.filmWindow) {
            set_window_pos(film.filmWindow, 0, core.posFilm.x, core.posFilm.y, core.posFilm.width, core.posFilm.height, SWP_NOZORDER);
            invalidate_rect(film.filmWindow, nullptr, false);
            film.filmRenderPending = 1;
            film.filmDirtyFrame = -1;
        }
        // The size just applied becomes the base for the next one; with the old base kept, the
        // same growth would be applied again at each resize.
        app.filmScaleBaseWidth = core.mainClientWidth;
        app.filmScaleBaseHeight = core.mainClientHeight;
        core.initDone = 1;
    } else {
        invalidate_rect(window, nullptr, false);
    }
    // Either side above 32 is enough to count as open, while the scaling needs both above 40. A
    // client area of 200 by 20 is thus not scaled but is not taken for an icon.
    if (core.mainClientWidth > 32 || core.mainClientHeight > 32) {
        capture_window_positions();
        core.mainIconic = 0;
        set_window_text(window, kMainTitle);
    } else {
        core.mainIconic = 1;
    }
}

// Draws nothing when there is no icon or its size cannot be read. The old object is selected back
// before the memory context is deleted, so the icon bitmap is not left selected in it.
void draw_icon(Hdc dc) {
    int32_t w = 0, h = 0;
    if (!app.appIcon || !get_bitmap_size(app.appIcon, &w, &h)) return;
    const Hdc memory = create_compatible_dc(dc);
    const Hgdiobj old = select_object(memory, app.appIcon);
    bit_blt(dc, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    select_object(memory, old);
    delete_dc(memory);
}

void on_paint(Hwnd window) {
    if (is_iconic(window)) {
        core.mainIconic = 1;
        PaintStruct ps;
        const Hdc dc = begin_paint(window, ps);
        // The default procedure erases the background first, so that the icon is drawn over it.
        def_window_proc(window, WM_ERASEBKGND, dc, 0);
        draw_icon(dc);
        end_paint(window, ps);
    } else {
        core.mainIconic = 0;
        const int16_t grey = core.darkBack ? 50 : 100;
        window_fill_background(window, grey, grey, grey);
        toolbar_paint();
    }
    capture_window_positions();
}

// The view under a screen point, or 0.
Hwnd view_at(Point screen) {
    const Hwnd under = window_from_point(screen);
    return view_find(under) >= 0 ? under : 0;
}

// Restores the cursor and gives up the mouse capture. The picking flags are left to the caller, as
// zoom and dezoom clear theirs at different points.
void end_pick() {
    if (display.savedCursor) set_cursor(display.savedCursor);
    release_capture();
}

// A pending zoom or dezoom pick takes the click before the toolbar can see it. The point is turned
// into screen coordinates because the click reaches this window even when it lies over a view, and
// view_at searches by screen point.
void on_left_down(Hwnd window, Point client) {
    set_focus(window);
    const Point screen = client_to_screen(window, client);
    if (display.zoomPicking) {
        // The release must come before set_capture below, or it would take the capture away from
        // the view again.
        end_pick();
        const Hwnd view = view_at(screen);
        if (!view) {
            display.zoomPicking = 0;
            return;
        }
        const Point p = screen_to_client(view, screen);
        set_capture(view);
        display.zoomDragging = 1;
        display.zoomDragX1 = p.x;
        display.zoomDragY1 = p.y;
        // The rectangle starts two pixels wide and high: a click at 50, 60 gives 50, 60 to 52, 62.
        display.zoomDragX2 = p.x + 2;
        display.zoomDragY2 = p.y + 2;
        rubber_draw_rect(view, display.zoomDragX1, display.zoomDragY1, display.zoomDragX2, display.zoomDragY2);
        return;
    }
    if (display.dezoomPicking) {
        end_pick();
        if (const Hwnd view = view_at(screen)) {
            // A view that is not zoomed gives message 40. The pick ends after this one click,
            // whether or not it hit a view.
            if (display.vzoom[size_t(view_find(view))])
                view_unzoom(view);
            else
                message_box(40);
        }
        display.dezoomPicking = 0;
        return;
    }
    toolbar_mouse_down(window, client.x, client.y);
}
}  // namespace

int64_t MAINWNDPROC(Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case WM_CREATE:
            return 0;
        case WM_SIZE:
            on_size(window, lParam);
            return 0;
        case WM_PAINT:
            on_paint(window);
            return 0;
        // Closing goes through the Exit command, so the busy rule and the appClosing test apply to
        // it too, and the default handling of the message is not reached.
        case WM_CLOSE:
            main_command(cmd::kExit);
            return 0;
        case WM_QUERYDRAGICON:
            return int64_t(app.appIcon);
        case WM_KEYDOWN:
            // The arrows act on the press, so holding one down steps on with each repeat; the
            // shared keys wait for the release below.
            if (wParam == VK_LEFT) toolbar_command(core.mainWindow, kPreviousOperationButton);
            if (wParam == VK_RIGHT) toolbar_command(core.mainWindow, kNextOperationButton);
            return 0;
        case WM_KEYUP:
            handle_common_key(uint32_t(wParam), 0);
            return 0;
        case WM_COMMAND:
            main_command(command_id(wParam));
            return 0;
        case WM_TIMER:
            toolbar_timer(window, uint32_t(wParam));
            return 0;
        case WM_INITMENU:
            menu_set_check_marks();
            return 0;
        case WM_MOUSEMOVE:
            toolbar_mouse_move(window, low_of(lParam), high_of(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            on_left_down(window, point_of(lParam));
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            toolbar_mouse_up(window, low_of(lParam), high_of(lParam));
            return 0;
        case WM_CAPTURECHANGED:
            toolbar_capture_lost(window);
            return 0;
        case WM_PALETTECHANGED:
            // The layer has no sound; a palette change by another window is only noted here.
            return 0;
        default:
            return def_window_proc(window, message, wParam, lParam);
    }
}
