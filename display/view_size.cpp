/*
 * Converts between a window's outer size and its render size, and picks the height at which a view
 * shows its picture undistorted. The fit reads the view tables for the image and zoom box, keeps
 * the present width and hands the result to the general sizing function, where the limits are
 * applied.
 */
#include "display/view_size.h"

#include <algorithm>
#include <cmath>

#include "core/image.h"
#include "display/state.h"
#include "display/views.h"
#include "platform/window.h"

namespace {
// Keeps a zero width or resolution from dividing by zero by counting it as 1.
double nz(int64_t d) { return d == 0 ? 1.0 : double(d); }

// The client extent that fits a frame of `inset` pixels within the window system's limit.
int32_t clamp_client(double extent, int32_t inset) {
    // The upper bound never falls below 1, as clamp needs ordered bounds. Clamping before the
    // conversion keeps a huge extent from overflowing the integer.
    const double largest = std::max(1, kWindowSizeLimit - inset);
    return int32_t(std::clamp(std::trunc(extent), 1.0, largest));
}
}  // namespace

plat::Point window_render_size(plat::Hwnd window) {
    if (!plat::is_window(window)) return {0, 0};
    const plat::Rect client = plat::get_client_rect(window);
    return {client.width() + 1, client.height() + 1};
}

int16_t window_set_render_size(plat::Hwnd window, int32_t width, int32_t height) {
    using namespace plat;
    if (!is_window(window)) return 1;
    const Rect outer = get_window_rect(window);
    const Rect client = get_client_rect(window);
    // The frame is measured on the window itself: outer 316 and client 300 give 16, so a render
    // width of 641 becomes a client of 640 and an outer width of 656.
    const int32_t insetX = outer.width() - client.width();
    const int32_t insetY = outer.height() - client.height();
    const int32_t clientWidth = clamp_client(double(width) - 1, insetX);
    const int32_t clientHeight = clamp_client(double(height) - 1, insetY);
    set_window_pos(window, 0, 0, 0, clientWidth + insetX, clientHeight + insetY,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

int16_t view_fit_to_aspect(plat::Hwnd window) {
    const int32_t v = view_find(window);
    if (v < 0 || size_t(v) >= display.viewimgs.size()) return 0;
    const Image* image = display.viewimgs[size_t(v)];
    if (!image) return 0;
    const int32_t W = plat::get_client_rect(window).width() + 1;
    const double xr = std::trunc(double(image->xResNum) / nz(image->xResDen));
    const double yr = std::trunc(double(image->yResNum) / nz(image->yResDen));
    const size_t i = size_t(v);
    // Zoom corners are read only when all four tables reach this view.
    const bool zoomed = i < display.vzoom.size() && display.vzoom[i] && i < display.zoomx1.size() &&
                        i < display.zoomy1.size() && i < display.zoomx2.size() && i < display.zoomy2.size();
    // Zoom corners are inclusive, hence the + 1: rows 100 to 299 count as 200.
    const double ratio =
        zoomed ? (int64_t(display.zoomy2[i]) - display.zoomy1[i] + 1) / nz(int64_t(display.zoomx2[i]) - display.zoomx1[i] + 1)
               : image->height / nz(image->width);
    // At W 400, a 640 by 480 image with equal resolutions gets a height of 300; with xr 200 and yr
    // 100 its pixels are half as wide as high, so it gets 600.
    const double h = ratio * W / nz(int64_t(yr)) * xr;
    // A ratio, resolution or zoom box of any value still gives a window that can be shown.
    window_set_render_size(window, W, int32_t(std::clamp(std::trunc(h), 0.0, double(kWindowSizeLimit) + 1)));
    return 0;
}
