/*
 * Enlarges a window in one resize, taking for each axis the largest of its present outer size, the
 * size its wanted client area needs and its minimum tracking size.
 */
#include "core/window_fit.h"

#include <algorithm>

#include "platform/window.h"

void grow_to_show(plat::Hwnd window, int32_t clientWidth, int32_t clientHeight) {
    using namespace plat;
    if (!is_window(window)) return;
    const Rect outer = get_window_rect(window);
    const Rect client = get_client_rect(window);
    const MinMaxInfo mm = query_min_max_info(window);
    // The frame and caption take what the outer size has beyond the client area.
    const int32_t width = std::max({outer.width(), outer.width() - client.width() + clientWidth, mm.minTrackSize.x});
    // With an outer height of 340, a client height of 300 and 400 wanted, this gives 440.
    const int32_t height =
        std::max({outer.height(), outer.height() - client.height() + clientHeight, mm.minTrackSize.y});
    if (width == outer.width() && height == outer.height()) return;
    set_window_pos(window, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
