// The static class: texts, icons, filled rectangles and frames. Statics take no input: mouse
// messages go on to the parent, in its coordinates, as if the static were not there.
#include <algorithm>

#include "platform/control_internal.h"
#include "platform/dialogs_presenter.h"

namespace plat::ctl {

namespace {

// Draws a static by the kind held in the low bits of its style and answers its messages.
// static_proc offers each message to common_message first, together with the kStatics table of
// this file's paint, creation and text functions. What is left over is answered here, forwarded to
// the parent with converted coordinates, or given to the default procedure. No state is kept:
// kind, text and picture are looked up afresh each time, so a changed style or text counts from
// the next call on.
uint32_t type_of(Hwnd h) { return get_window_style(h) & SS_TYPEMASK; }

Colorref shape_color(uint32_t type) {
    switch (type) {
        case SS_BLACKRECT:
        case SS_BLACKFRAME: return kDark;
        case SS_GRAYRECT:
        case SS_GRAYFRAME: return kShadow;
        default: return kLight;
    }
}

// An icon static takes the size of its picture.
void fit_icon(Hwnd h) {
    // The text is the picture's name, so a new text can mean a new size. A name without a picture
    // leaves the size as it was.
    if (type_of(h) != SS_ICON) return;
    if (const IconPicture* pic = find_icon_picture(get_window_text(h)))
        set_window_pos(h, 0, 0, 0, pic->width, pic->height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void paint_text(Hdc dc, Hwnd h, const Rect& r) {
    const uint32_t style = get_window_style(h);
    const uint32_t type = style & SS_TYPEMASK;
    const Colorref color = text_ink(is_window_enabled(h));
    const std::string text = get_window_text(h);
    int32_t y = 0;
    size_t start = 0;
    // One line per pass. "ab\ncd" gives nl = 2 and draws "ab", then starts at 3, finds no newline,
    // takes the rest and stops. An empty text still makes one pass.
    for (;;) {
        const size_t nl = text.find('\n', start);
        const std::string_view raw = std::string_view(text).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        const Label label = parse_label(raw, (style & SS_NOPREFIX) != 0);
        const TextSize ts = text_size(dc, label.text);
        // A line wider than the control overhangs instead of being shortened: a 50 pixel text in a
        // width of 40 starts at -5 when centred and at -10 when right-aligned.
        const int32_t x = type == SS_CENTER ? (r.width() - ts.width) / 2 : type == SS_RIGHT ? r.width() - ts.width : 0;
        draw_label(dc, x, y, label, color);
        y += ts.height;
        if (nl == std::string::npos || y >= r.height()) break;
        start = nl + 1;
    }
}

void paint_icon(Hdc dc, Hwnd h) {
    const IconPicture* pic = find_icon_picture(get_window_text(h));
    if (!pic) return;
    for (int32_t y = 0; y < pic->height; ++y)
        for (int32_t x = 0; x < pic->width; ++x) {
            const uint32_t p = pic->pixels[size_t(y) * size_t(pic->width) + size_t(x)];
            // Alpha is a switch here, not a blend: a pixel with alpha 1 is set just like one with
            // alpha 255.
            if (p >> 24) set_pixel(dc, x, y, colorref_of_pixel(p));
        }
}

void paint(Hdc dc, Hwnd h, const Control&, const Rect& r) {
    const uint32_t type = type_of(h);
    switch (type) {
        case SS_ICON:
            fill(dc, r, kFace);
            paint_icon(dc, h);
            break;
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT: fill(dc, r, shape_color(type)); break;
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME:
            fill(dc, r, kFace);
            paint_static_shape(dc, r, h);
            break;
        default:
            fill(dc, r, kFace);
            paint_text(dc, h, r);
            break;
    }
}

int64_t to_parent(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    const Hwnd parent = get_parent(h);
    // Without a parent to convert the coordinates for, the message ends here with the answer 0.
    if (!parent || (get_window_style(h) & WS_CHILD) == 0) return 0;
    const Rect r = rect_in_parent(h);
    const Point p = point_of(lParam);
    // With the static's corner at (30, 40) in the parent, a press at (5, 6) is sent on as (35,
    // 46). The parent's answer becomes the static's.
    return send_message(parent, message, wParam, make_lparam(p.x + r.left, p.y + r.top));
}

void created(Hwnd h, const CreateStruct&) { fit_icon(h); }

void set_text(Hwnd h, const std::string& text) {
    set_window_text(h, text);
    // Must follow set_window_text, because fit_icon reads the name back from the window.
    fit_icon(h);
    text_changed(h);
}

constexpr ControlClass kStatics{&paint, &created, &set_text, nullptr, nullptr};

}  // namespace

// Makes just the frame call and does not fill the ground; paint does that itself beforehand.
void paint_static_shape(Hdc dc, const Rect& r, Hwnd h) { frame(dc, r, shape_color(type_of(h))); }

int64_t static_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    int64_t result = 0;
    if (common_message(h, kStatics, message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            return to_parent(h, message, wParam, lParam);
        default:
            return def_window_proc(h, message, wParam, lParam);
    }
}

}  // namespace plat::ctl
