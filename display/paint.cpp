#include "display/paint.h"

#include "platform/gdi.h"
#include "platform/window.h"

int16_t window_fill_background(plat::Hwnd window, int16_t red, int16_t, int16_t) {
    plat::invalidate_rect(window, nullptr, false);
    plat::PaintStruct ps;
    const plat::Hdc dc = plat::begin_paint(window, ps);
    const plat::Hbrush brush = plat::get_stock_object(red >= 60 ? plat::GRAY_BRUSH : plat::BLACK_BRUSH);
    plat::fill_rect(dc, plat::get_client_rect(window), brush);
    plat::end_paint(window, ps);
    return 0;
}

// Nothing is rendered yet, so there is nothing to free.
int16_t render_free_buffers() { return 0; }
