#include "display/coords.h"

#include <algorithm>
#include <limits>

#include "core/image.h"
#include "display/state.h"
#include "platform/window.h"

namespace {
// One axis of a view: its window extent W (client size + 1), the image's extent and the zoom box.
struct Axis {
    int64_t window = 0;
    int64_t image = 0;
    bool zoomed = false;
    int64_t z1 = 0, z2 = 0;
};

bool axis_of(int32_t v, bool horizontal, Axis& axis) {
    if (v < 0 || v >= display.viewCount) return false;
    const Image* image = display.viewimgs[size_t(v)];
    if (!image) return false;
    const plat::Rect client = plat::get_client_rect(display.viewWnds[size_t(v)]);
    axis.window = int64_t(horizontal ? client.right : client.bottom) + 1;
    axis.image = horizontal ? image->width : image->height;
    axis.zoomed = display.vzoom[size_t(v)] != 0;
    axis.z1 = horizontal ? display.zoomx1[size_t(v)] : display.zoomy1[size_t(v)];
    axis.z2 = horizontal ? display.zoomx2[size_t(v)] : display.zoomy2[size_t(v)];
    return true;
}

int64_t nz(int64_t d) { return d == 0 ? 1 : d; }

// A view whose client is its image's size shows one image pixel a screen pixel; the column of
// the render beyond the client repeats the image's last.
bool one_to_one(const Axis& a) { return !a.zoomed && a.window == a.image + 1; }

// Far positions (a drag well outside the window) must not wrap.
int32_t saturate(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// 64-bit products: an image thousands of pixels wide times a far position overflows 32 bits.
int32_t to_image(int64_t p, const Axis& a) {
    if (one_to_one(a)) return saturate(p);
    if (a.zoomed) return saturate(a.z1 + p * (a.z2 - a.z1) / a.window);
    if (a.window > a.image) return saturate(p * a.image / a.window);
    // A view with no client extent has nothing under it.
    if (a.window - 1 == 0) return 0;
    return saturate(p * (a.image - 1) / (a.window - 1));
}

int32_t to_view(int64_t p, const Axis& a) {
    if (one_to_one(a)) return saturate(p);
    if (a.zoomed) return saturate((p - a.z1) * a.window / nz(a.z2 - a.z1));
    if (a.window > a.image) return saturate((p * a.window + a.image / 2) / nz(a.image));
    return saturate(p * (a.window - 1) / nz(a.image - 1));
}
}  // namespace

template <int32_t (*Convert)(int64_t, const Axis&)>
int32_t convert(int32_t p, int32_t v, bool horizontal) {
    Axis a;
    return axis_of(v, horizontal, a) ? Convert(p, a) : 0;
}

int32_t view_to_image_x(int32_t x, int32_t v) { return convert<to_image>(x, v, true); }
int32_t view_to_image_y(int32_t y, int32_t v) { return convert<to_image>(y, v, false); }
int32_t image_to_view_x(int32_t x, int32_t v) { return convert<to_view>(x, v, true); }
int32_t image_to_view_y(int32_t y, int32_t v) { return convert<to_view>(y, v, false); }
