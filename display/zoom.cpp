#include "display/zoom.h"

#include <algorithm>
#include <cstdlib>

#include "core/image.h"
#include "display/state.h"
#include "display/views.h"
#include "platform/window.h"

namespace {
int64_t nz(int64_t d) { return d == 0 ? 1 : d; }

// Where the thumb of a bar stands for a box a1 .. a2 of an image extent s.
int32_t bar_position(int64_t a1, int64_t a2, int64_t s) { return int32_t(a1 * 1000 / nz(a1 + s - a2)); }

// The bar is shown while the box leaves part of the image out. The range goes first: the
// position is kept inside the range, and a new bar's range is 0 .. 100.
void set_bar(plat::Hwnd window, int bar, int64_t a1, int64_t a2, int64_t s) {
    if (a1 > 0 || a2 <= s - 1) {
        plat::set_scroll_range(window, bar, 0, 1000, true);
        plat::set_scroll_pos(window, bar, bar_position(a1, a2, s), false);
    } else {
        plat::show_scroll_bar(window, bar, false);
    }
}

// One axis of the zoom: the box's window edges b1..b2 over a client extent, into image pixels.
void zoom_axis(bool zoomed, int64_t b1, int64_t b2, int64_t extent, int64_t image, int32_t& z1, int32_t& z2) {
    if (!zoomed) {
        z1 = int32_t((image - 1) * b1 / nz(extent));
        z2 = int32_t(b2 * (image - 1) / nz(extent));
    } else {
        const int64_t o1 = z1, o2 = z2;
        z1 = int32_t(b1 * (o2 - o1) / nz(extent) + o1);
        z2 = int32_t(b2 * (o2 - o1) / nz(extent) + o1);
    }
}
}  // namespace

int16_t view_zoom_to_rect(plat::Hwnd window, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t v = view_find(window);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    display.zoomPicking = 0;
    if (v < 0 || !display.viewimgs[size_t(v)]) return 0;
    const Image* image = display.viewimgs[size_t(v)];

    const plat::Rect client = plat::get_client_rect(window);
    const int64_t right = client.right, bottom = client.bottom;
    int64_t bl, bt, br, bb;
    if (std::abs(int64_t(x1) - x0) > 2 || std::abs(int64_t(y1) - y0) > 2) {
        bl = x0, bt = y0, br = x1, bb = y1;
    } else {  // a click: half the client size around the point
        bl = int64_t(x0) - right / 4, br = int64_t(x0) + right / 4;
        bt = int64_t(y0) - bottom / 4, bb = int64_t(y0) + bottom / 4;
    }
    bl = std::clamp<int64_t>(bl, 0, right), br = std::clamp<int64_t>(br, 0, right);
    bt = std::clamp<int64_t>(bt, 0, bottom), bb = std::clamp<int64_t>(bb, 0, bottom);
    if (br == bl) ++br;
    if (bb == bt) ++bb;

    const size_t i = size_t(v);
    const bool zoomed = display.vzoom[i] != 0;
    zoom_axis(zoomed, bl, br, right, image->width, display.zoomx1[i], display.zoomx2[i]);
    zoom_axis(zoomed, bt, bb, bottom, image->height, display.zoomy1[i], display.zoomy2[i]);
    display.vzoom[i] = 1;
    display.nuked[i] = 1;
    set_bar(window, plat::SB_HORZ, display.zoomx1[i], display.zoomx2[i], image->width);
    set_bar(window, plat::SB_VERT, display.zoomy1[i], display.zoomy2[i], image->height);
    plat::invalidate_rect(window, nullptr, false);
    return 0;
}

int16_t view_unzoom(plat::Hwnd window) {
    const int32_t v = view_find(window);
    if (v < 0) return 1;
    if (!display.vzoom[size_t(v)]) return 0;
    display.vzoom[size_t(v)] = 0;
    display.nuked[size_t(v)] = 1;
    plat::show_scroll_bar(window, plat::SB_BOTH, false);
    plat::invalidate_rect(window, nullptr, false);
    return 0;
}

int16_t view_scroll(plat::Hwnd window, uint32_t message, uint32_t code, uint32_t thumb) {
    const int32_t v = view_find(window);
    if (v < 0 || display.nuked[size_t(v)] || !display.viewimgs[size_t(v)]) return 0;
    display.scrollingView = window;
    const Image* image = display.viewimgs[size_t(v)];
    const bool horizontal = message == plat::WM_HSCROLL;
    int32_t& e1 = horizontal ? display.zoomx1[size_t(v)] : display.zoomy1[size_t(v)];
    int32_t& e2 = horizontal ? display.zoomx2[size_t(v)] : display.zoomy2[size_t(v)];
    const int64_t s = horizontal ? image->width : image->height;
    int64_t a1 = e1, a2 = e2;
    const int64_t w = a2 - a1;
    const int64_t room = s - a2 - 1;
    int64_t d = 0;
    switch (code) {
        case plat::SB_LINEDOWN: d = std::min((w + 7) / 8, room); break;
        case plat::SB_PAGEDOWN: d = std::min(w + 7, room); break;
        case plat::SB_LINEUP: d = -std::min((w + 7) / 8, a1); break;
        case plat::SB_PAGEUP: d = -std::min(w + 7, a1); break;
        case plat::SB_TOP: d = -a1; break;
        case plat::SB_BOTTOM: d = room; break;
        case plat::SB_THUMBPOSITION:
            // At the end of the bar the box ends on the last pixel, not one past it.
            d = std::min((s - w) * (thumb & 0xFFFF) / 1000, s - 1 - w) - a1;
            break;
        default: break;  // thumb track and end scroll move nothing
    }
    a1 += d;
    a2 += d;
    e1 = int32_t(a1);
    e2 = int32_t(a2);
    plat::set_scroll_pos(window, horizontal ? plat::SB_HORZ : plat::SB_VERT, bar_position(a1, a2, s), true);
    if (code == plat::SB_ENDSCROLL) {
        const int32_t sv = view_find(display.scrollingView);
        if (sv >= 0) {
            display.nuked[size_t(sv)] = 1;
            plat::invalidate_rect(display.scrollingView, nullptr, false);
        }
        display.scrollingView = 0;
    }
    return 0;
}
