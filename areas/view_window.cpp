// The view window's procedure: size, paint, close, the zoom box and dropped files. Rendering,
// scrolling and the area tools' mouse handling arrive with the display and area subsystems.
#include "areas/view_window.h"

#include "areas/font_tool.h"
#include "areas/rubber.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/window_places.h"
#include "display/image_list.h"
#include "display/state.h"
#include "display/view_size.h"
#include "display/views.h"
#include "formats/image_load.h"
#include "platform/cursor.h"
#include "platform/window.h"

namespace {
using namespace plat;

void draw_zoom_box(Hwnd window) { rubber_draw_rect(window, display.zoomDragX1, display.zoomDragY1, display.zoomDragX2, display.zoomDragY2); }

void drop_files(Hdrop drop) {
    const uint32_t count = drag_query_file_count(drop);
    for (uint32_t i = 0; i < count; ++i) {
        std::string path = drag_query_file(drop, i);
        if (path.size() > 255) path.resize(255);
        if (Image* image = load_image_file(nullptr, path.c_str())) image_list_add_and_show(image);
    }
    drag_finish(drop);
}
}  // namespace

int64_t DRAWWNDPROC(Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    const int32_t x = low_of(lParam), y = high_of(lParam);
    switch (message) {
        case WM_SIZE: {
            if (!core.initDone) return 0;
            const int32_t v = view_find(window);
            if (v >= 0 && display.viewimgs[size_t(v)] && !display.nuked[size_t(v)]) {
                display.nuked[size_t(v)] = 1;
                invalidate_rect(window, nullptr, false);
            }
            if (core.mainClientWidth > 32 || core.mainClientHeight > 32) capture_window_positions();
            return 0;
        }
        case WM_PAINT: {
            const int32_t v = view_find(window);
            show_scroll_bar(window, SB_BOTH, v >= 0 && display.vzoom[size_t(v)]);
            return def_window_proc(window, message, wParam, lParam);
        }
        case WM_CLOSE:
            if (core.runBusy)
                show_busy_note();
            else
                view_close(window);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
            font_handle_key(message == WM_KEYUP ? 1 : 0, uint32_t(wParam), 0);
            return 0;
        case WM_MOUSEMOVE:
            if (display.zoomDragging) {
                draw_zoom_box(window);
                display.zoomDragX2 = x;
                display.zoomDragY2 = y;
                draw_zoom_box(window);
            }
            return 0;
        case WM_LBUTTONUP:
            if (display.zoomDragging) {
                draw_zoom_box(window);
                display.zoomDragX2 = x;
                display.zoomDragY2 = y;
                draw_zoom_box(window);
                release_capture();
                if (display.zoomPicking) {
                    if (display.savedCursor) set_cursor(display.savedCursor);
                    display.zoomPicking = 0;
                    display.zoomDragging = 0;
                    view_zoom_to_rect(window, display.zoomDragX1, display.zoomDragY1, display.zoomDragX2, display.zoomDragY2);
                }
            }
            release_capture();
            return 0;
        case WM_DROPFILES:
            if (core.runBusy) {
                show_busy_note();
                drag_finish(Hdrop(wParam));
            } else {
                drop_files(Hdrop(wParam));
            }
            return 0;
        default:
            return def_window_proc(window, message, wParam, lParam);
    }
}
