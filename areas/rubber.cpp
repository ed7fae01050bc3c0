#include "areas/rubber.h"

#include <algorithm>

#include "core/text.h"
#include "platform/gdi.h"
#include "platform/window.h"

void rubber_draw_rect(plat::Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const plat::Rect client = plat::get_client_rect(window);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = clamp_long(x1 - 2, 0, client.right);
    y1 = clamp_long(y1 - 2, 0, client.bottom);
    x2 = clamp_long(x2 + 2, 0, client.right);
    y2 = clamp_long(y2 + 2, 0, client.bottom);
    // Only the box is painted, and validated again, so no paint follows that would erase it.
    const plat::Rect box{x1, y1, x2 + 2, y2 + 2};
    plat::invalidate_rect(window, &box, false);
    plat::PaintStruct ps;
    const plat::Hdc dc = plat::begin_paint(window, ps);
    plat::select_clip_rect(dc, &client);
    plat::set_rop2(dc, plat::R2_XORPEN);
    const plat::Hpen pen = plat::create_pen(plat::PS_SOLID, 2, plat::rgb(255, 255, 255));
    const plat::Hgdiobj oldPen = plat::select_object(dc, pen);
    plat::move_to(dc, x1, y1);
    plat::line_to(dc, x1, y2);
    plat::line_to(dc, x2, y2);
    plat::line_to(dc, x2, y1);
    plat::line_to(dc, x1, y1 + 1);
    plat::select_object(dc, oldPen);
    plat::delete_object(pen);
    plat::end_paint(window, ps);
    plat::validate_rect(window, &box);
}
