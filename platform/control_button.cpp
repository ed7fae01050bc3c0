// The button class: push buttons, check boxes, radio buttons and group boxes.
#include <algorithm>

#include "platform/control_internal.h"
#include "platform/dialogs_presenter.h"

namespace plat::ctl {

namespace {

constexpr int32_t kBoxSize = 13;    // the square of a check box
constexpr int32_t kRadioSize = 12;  // the circle of a radio button
constexpr int32_t kTextGap = 5;     // from the box to the text

ControlKind kind_of(uint32_t style) {
    switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: return ControlKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return ControlKind::RadioButton;
        case BS_GROUPBOX: return ControlKind::GroupBox;
        default: return ControlKind::PushButton;
    }
}

uint32_t type_of(Hwnd h) { return get_window_style(h) & BS_TYPEMASK; }

// Whether the mouse message's point is over the button.
bool over(Hwnd h, int64_t lParam) { return get_client_rect(h).contains(low_of(lParam), high_of(lParam)); }

void set_check(Hwnd h, int32_t check) {
    Control* c = find_control(h);
    if (!c || c->check == check) return;
    c->check = check;
    redraw(h);
    changed(h, CONTROL_CHECK);
}

void set_pushed(Hwnd h, bool pushed) {
    Control* c = find_control(h);
    if (!c || c->pushed == pushed) return;
    c->pushed = pushed;
    redraw(h);
    changed(h, CONTROL_PRESSED);
}

// What a click does: the auto kinds change their check, then the parent hears BN_CLICKED.
void perform_click(Hwnd h) {
    Control* c = find_control(h);
    if (!c) return;
    const uint32_t type = type_of(h);
    if (type == BS_AUTOCHECKBOX) {
        set_check(h, c->check ? 0 : 1);
    } else if (type == BS_AUTORADIOBUTTON) {
        for (Hwnd other : group_of(get_parent(h), h)) {
            Control* o = find_control(other);
            if (other != h && o && o->kind == ControlKind::RadioButton && type_of(other) == BS_AUTORADIOBUTTON)
                set_check(other, 0);
        }
        set_check(h, 1);
    }
    notify_parent(h, BN_CLICKED);
}

void paint_push(Hdc dc, Hwnd h, const Control& c, const Rect& r) {
    Rect body = r;
    if (type_of(h) == BS_DEFPUSHBUTTON) {
        frame(dc, body, kDark);
        body = inset(body, 1);
    }
    button_face(dc, body, c.pushed);
    const Label label = parse_label(get_window_text(h), false);
    const TextSize ts = text_size(dc, label.text);
    const int32_t shift = c.pushed ? 1 : 0;
    draw_label(dc, (r.width() - ts.width) / 2 + shift, (r.height() - ts.height) / 2 + shift, label, text_ink(is_window_enabled(h)));
    if (get_focus() == h) focus_rect(dc, inset(body, 3));
}

void paint_check(Hdc dc, Hwnd h, const Control& c, const Rect& r) {
    fill(dc, r, kFace);
    const bool enabled = is_window_enabled(h);
    const bool radio = c.kind == ControlKind::RadioButton;
    const int32_t size = radio ? kRadioSize : kBoxSize;
    const Rect box{0, (r.height() - size) / 2, size, (r.height() - size) / 2 + size};
    const Colorref ground = (enabled && !c.pushed) ? kWindow : kFace;
    const Colorref ink = text_ink(enabled);
    if (radio) {
        disc(dc, box, ground, ink);
        if (c.check) disc(dc, inset(box, 3), ink, ink);
    } else {
        fill(dc, box, ground);
        frame(dc, box, ink);
        if (c.check) {
            // A tick three pixels thick.
            for (int32_t i = 0; i < 3; ++i) {
                line(dc, box.left + 3, box.top + 5 + i, box.left + 5, box.top + 7 + i, ink);
                line(dc, box.left + 5, box.top + 7 + i, box.left + 10, box.top + 2 + i, ink);
            }
        }
    }
    const Label label = parse_label(get_window_text(h), false);
    const TextSize ts = text_size(dc, label.text);
    const int32_t x = size + kTextGap, y = (r.height() - ts.height) / 2;
    draw_label(dc, x, y, label, ink);
    if (get_focus() == h)
        focus_rect(dc, Rect{x - 2, std::max(y - 1, 0), std::min(x + ts.width + 2, r.right), std::min(y + ts.height + 1, r.bottom)});
}

void paint(Hdc dc, Hwnd h, const Control& c, const Rect& r) {
    switch (c.kind) {
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: paint_check(dc, h, c, r); break;
        case ControlKind::GroupBox:
            fill(dc, r, kFace);
            paint_group_box(dc, r, h);
            break;
        default: paint_push(dc, h, c, r); break;
    }
}

}  // namespace

void paint_group_box(Hdc dc, const Rect& r, Hwnd h) {
    const Control* c = find_control(h);
    if (!c) return;
    use_font(dc, c->font);
    const Label label = parse_label(get_window_text(h), false);
    const TextSize ts = text_size(dc, label.text);
    const int32_t mid = r.top + ts.height / 2;
    // An etched frame: a grey line with a white one inside it.
    frame(dc, Rect{r.left, mid, r.right - 1, r.bottom - 1}, kShadow);
    frame(dc, Rect{r.left + 1, mid + 1, r.right, r.bottom}, kLight);
    if (!label.text.empty()) {
        const int32_t x = r.left + 8;
        fill(dc, Rect{x - 2, r.top, std::min(x + ts.width + 2, r.right - 2), r.top + ts.height}, kFace);
        draw_label(dc, x, r.top, label, text_ink(is_window_enabled(h)));
    }
}

bool button_user_click(Hwnd h) {
    Control* c = find_control(h);
    if (!c || c->kind == ControlKind::GroupBox) return false;
    set_focus(h);
    if (!usable(h)) return true;
    perform_click(h);
    return true;
}

int64_t button_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    int64_t result = 0;
    if (message != WM_CREATE && common_message(h, message, wParam, lParam, result)) return result;
    Control* c = find_control(h);
    switch (message) {
        case WM_CREATE: {
            const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
            make_control(h, kind_of(cs ? cs->style : 0));
            return 0;
        }
        case WM_PAINT:
            paint_control(h, &paint);
            return 0;
        case WM_SETTEXT:
            set_window_text(h, text_of(lParam));
            text_changed(h);
            return 1;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            return text_answer(message, lParam, get_window_text(h));
        case WM_GETDLGCODE:
            if (!c) return 0;
            switch (c->kind) {
                case ControlKind::PushButton:
                    return type_of(h) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
                case ControlKind::RadioButton: return DLGC_RADIOBUTTON | DLGC_BUTTON;
                case ControlKind::GroupBox: return DLGC_STATIC;
                default: return DLGC_BUTTON;
            }
        case BM_GETCHECK:
            return c ? c->check : 0;
        case BM_SETCHECK:
            if (c && (c->kind == ControlKind::CheckBox || c->kind == ControlKind::RadioButton))
                set_check(h, wParam ? 1 : 0);
            return 0;
        case BM_GETSTATE:
            if (!c) return 0;
            return (c->check ? BST_CHECKED : 0) | (c->pushed ? BST_PUSHED : 0) | (get_focus() == h ? BST_FOCUS : 0);
        case BM_CLICK:
            if (c && c->kind != ControlKind::GroupBox) perform_click(h);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (c && message == WM_KILLFOCUS && c->spaceDown) {
                c->spaceDown = false;
                set_pushed(h, false);
            }
            redraw(h);
            return 0;
        case WM_LBUTTONDOWN:
            if (!c || c->kind == ControlKind::GroupBox) return 0;
            set_focus(h);
            if (!find_control(h)) return 0;
            set_capture(h);
            if ((c = find_control(h))) c->mouseDown = true;
            set_pushed(h, true);
            return 0;
        case WM_MOUSEMOVE:
            if (c && c->mouseDown) set_pushed(h, over(h, lParam));
            return 0;
        case WM_LBUTTONUP: {
            if (!c || !c->mouseDown) return 0;
            c->mouseDown = false;
            const bool inside = over(h, lParam);
            release_capture();
            set_pushed(h, false);
            if (inside) perform_click(h);
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (c && c->mouseDown && Hwnd(lParam) != h) {
                c->mouseDown = false;
                set_pushed(h, false);
            }
            return 0;
        case WM_KEYDOWN:
            if (c && wParam == VK_SPACE && c->kind != ControlKind::GroupBox && !c->spaceDown) {
                c->spaceDown = true;
                set_pushed(h, true);
            }
            return 0;
        case WM_KEYUP:
            if (c && wParam == VK_SPACE && c->spaceDown) {
                c->spaceDown = false;
                set_pushed(h, false);
                perform_click(h);
            }
            return 0;
        default:
            return def_window_proc(h, message, wParam, lParam);
    }
}

}  // namespace plat::ctl
