/*
 * Fills and reads the shared controls of settings dialogs and paints colour swatches straight into
 * a window. An HSV swatch is converted first and then painted by the RGB routine.
 */
#include "core/dialog_controls.h"

#include <algorithm>

#include "core/color.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/window.h"

using namespace plat;

int16_t set_slider(Hwnd dialog, uint32_t bar, uint32_t edit, int32_t value, int32_t minimum, int32_t maximum) {
    const Hwnd control = get_dlg_item(dialog, bar);
    // The range is set before the position, because a scroll bar holds its position to the range
    // in force. Redrawing waits for the second call.
    scroll_control_set_range(control, minimum, maximum, false);
    scroll_control_set_pos(control, value, true);
    if (edit != 0) set_dlg_item_int(dialog, edit, value);
    return 0;
}

std::optional<int64_t> scroll_bar_value(uint32_t code, int64_t value, int32_t thumb) {
    switch (code) {
        // The result may leave the range, as 0 - 1 = -1 does, so the caller has to clamp it.
        case SB_LINELEFT: return value - 1;
        case SB_LINERIGHT: return value + 1;
        case SB_PAGELEFT: return value - 10;
        case SB_PAGERIGHT: return value + 10;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: return thumb;
        default: return std::nullopt;
    }
}

int16_t set_check(Hwnd dialog, uint32_t button, int32_t state) {
    check_dlg_button(dialog, button, state != 0);
    return 0;
}

int16_t paint_color_swatch(Hwnd window, const Rect& r, int32_t red, int32_t green, int32_t blue) {
    invalidate_rect(window, &r, false);
    PaintStruct ps;
    const Hdc dc = begin_paint(window, ps);
    const Hbrush brush = create_solid_brush(rgb(uint8_t(red & 0xFF), uint8_t(green & 0xFF), uint8_t(blue & 0xFF)));
    const Hgdiobj oldPen = select_object(dc, get_stock_object(BLACK_PEN));
    const Hgdiobj oldBrush = select_object(dc, brush);
    rectangle(dc, r.left, r.top, r.right, r.bottom);
    // The brush must be out of the DC before it can be deleted; the stock pen needs no deletion.
    select_object(dc, oldBrush);
    select_object(dc, oldPen);
    delete_object(brush);
    end_paint(window, ps);
    return 0;
}

int16_t paint_hsl_swatch(Hwnd window, const Rect& r, int32_t hue, int32_t saturation, int32_t value) {
    RgbHsv color;
    // Clamped before narrowing: 65596 becomes 360, whereas a bare cast to 16 bits would make it
    // 60.
    color.hue = int16_t(std::clamp(hue, 0, 360));
    color.saturation = int16_t(std::clamp(saturation, 0, 255));
    color.value = int16_t(std::clamp(value, 0, 255));
    hsv_to_rgb(color);
    return paint_color_swatch(window, r, color.red, color.green, color.blue);
}
