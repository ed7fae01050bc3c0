// The button class: push buttons, check boxes, radio buttons and group boxes.
#include <algorithm>

#include "platform/control_internal.h"
#include "platform/dialogs_presenter.h"

namespace plat::ctl {

namespace {

// One window procedure serves every button kind, with the kind and the style bits choosing the
// behaviour. common_message sees each message first, because it creates and drops the state that
// the rest relies on. The mouse, the space bar, BM_CLICK and button_user_click all end in
// perform_click, which updates automatic checks before the parent is told. Changes to the check
// and the pressed look go through set_check and set_pushed, which repaint and tell the presenter
// only when the value differs. Focus changes and notices can run other handlers, so state is found
// again by handle or tested again after them.
constexpr int32_t kBoxSize = 13;    // the square of a check box
constexpr int32_t kRadioSize = 12;  // the circle of a radio button
constexpr int32_t kTextGap = 5;     // from the box to the text

uint32_t type_of(Hwnd h) { return get_window_style(h) & BS_TYPEMASK; }

// Whether the mouse message's point is over the button.
bool over(Hwnd h, int64_t lParam) { return get_client_rect(h).contains(low_of(lParam), high_of(lParam)); }

void set_check(Hwnd h, int32_t check) {
    ButtonState* b = find_part<ButtonState>(h);
    // A window without button state is ignored, and setting the same value again causes no repaint
    // and no notice.
    if (!b || b->check == check) return;
    b->check = check;
    redraw(h);
    changed(h, CONTROL_CHECK);
}

void set_pushed(Hwnd h, bool pushed) {
    ButtonState* b = find_part<ButtonState>(h);
    if (!b || b->pushed == pushed) return;
    b->pushed = pushed;
    redraw(h);
    changed(h, CONTROL_PRESSED);
}

// What a click does: the auto kinds change their check, then the parent hears BN_CLICKED.
void perform_click(Hwnd h) {
    const ButtonState* b = find_part<ButtonState>(h);
    if (!b) return;
    // Only the auto styles change their own check. A plain check box or radio button just sends
    // BN_CLICKED, and its check moves when someone sends BM_SETCHECK.
    const uint32_t type = type_of(h);
    if (type == BS_AUTOCHECKBOX) {
        set_check(h, b->check ? 0 : 1);
    } else if (type == BS_AUTORADIOBUTTON) {
        // The others are cleared before this one is set, so two automatic buttons of the group are
        // not left checked together along the way. With A checked, a click on C gives A 0, then C
        // 1, then the notice. Radio buttons without the auto style keep their check.
        for (Hwnd other : group_of(get_parent(h), h)) {
            const Control* o = find_control(other);
            if (other != h && o && o->kind == ControlKind::RadioButton && type_of(other) == BS_AUTORADIOBUTTON)
                set_check(other, 0);
        }
        set_check(h, 1);
    }
    // Sent last so that a parent asking for the check in its handler gets the new value. The
    // handler may also destroy the button, so nothing here uses it afterwards.
    notify_parent(h, BN_CLICKED);
}

void paint_push(Hdc dc, Hwnd h, const ButtonState& b, const Rect& r) {
    Rect body = r;
    if (b.isDefault) {
        frame(dc, body, kDark);
        body = inset(body, 1);
    }
    button_face(dc, body, b.pushed);
    const Label label = parse_label(get_window_text(h), false);
    const TextSize ts = text_size(dc, label.text);
    const int32_t shift = b.pushed ? 1 : 0;
    // An 80 pixel wide button with a 30 pixel label draws it at x = 25, or at 26 while pressed.
    draw_label(dc, (r.width() - ts.width) / 2 + shift, (r.height() - ts.height) / 2 + shift, label, text_ink(is_window_enabled(h)));
    if (get_focus() == h) focus_rect(dc, inset(body, 3));
}

void paint_check(Hdc dc, Hwnd h, const ButtonState& b, bool radio, const Rect& r) {
    fill(dc, r, kFace);
    const bool enabled = is_window_enabled(h);
    const int32_t size = radio ? kRadioSize : kBoxSize;
    // Centred in the height: a check box 20 pixels high has its square from y = 3 to y = 16.
    const Rect box{0, (r.height() - size) / 2, size, (r.height() - size) / 2 + size};
    const Colorref ground = (enabled && !b.pushed) ? kWindow : kFace;
    const Colorref ink = text_ink(enabled);
    if (radio) {
        disc(dc, box, ground, ink);
        if (b.check) disc(dc, inset(box, 3), ink, ink);
    } else {
        fill(dc, box, ground);
        frame(dc, box, ink);
        if (b.check) {
            // A tick three pixels thick.
            for (int32_t i = 0; i < 3; ++i) {
                // For a square whose top is 3, the first pass goes from (3,8) down to (5,10), and
                // the next line climbs to (10,5); each later pass lies one pixel lower.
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
    // Dereferenced without a test: make_control gives all four button kinds a ButtonState.
    const ButtonState& b = *part_of<ButtonState>(c);
    switch (c.kind) {
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: paint_check(dc, h, b, c.kind == ControlKind::RadioButton, r); break;
        case ControlKind::GroupBox:
            fill(dc, r, kFace);
            paint_group_box(dc, r, h);
            break;
        default: paint_push(dc, h, b, r); break;
    }
}

constexpr ControlClass kButtons{&paint, nullptr, &set_shown_text, nullptr, nullptr};

}  // namespace

// Measures from the corner of r instead of from 0, so the box can also be drawn at an offset
// within another window's surface.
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
        // Wipes the stretch of frame behind the caption, so it has to come after both frames and
        // before the label. The limit at the right keeps a long caption from wiping the frame's
        // right edge.
        fill(dc, Rect{x - 2, r.top, std::min(x + ts.width + 2, r.right - 2), r.top + ts.height}, kFace);
        draw_label(dc, x, r.top, label, text_ink(is_window_enabled(h)));
    }
}

bool button_user_click(Hwnd h) {
    const Control* c = find_control(h);
    if (!c || c->kind == ControlKind::GroupBox) return false;
    set_focus(h);
    // Taking the focus runs handlers that may disable, hide or destroy the button. The action
    // still counts as handled, but no click follows.
    if (!usable(h)) return true;
    perform_click(h);
    return true;
}

int64_t button_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    int64_t result = 0;
    if (common_message(h, kButtons, message, wParam, lParam, result)) return result;
    const Live<ButtonState> b = live<ButtonState>(h);
    // Reached for messages that arrive before WM_CREATE or after WM_DESTROY, when there is no
    // state.
    if (!b) return def_window_proc(h, message, wParam, lParam);
    const ControlKind kind = find_control(h)->kind;
    const bool group = kind == ControlKind::GroupBox;
    switch (message) {
        case WM_GETDLGCODE:
            switch (kind) {
                case ControlKind::PushButton:
                    // Answers from the state, not the style, which only gave the flag its first
                    // value.
                    return b->isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
                case ControlKind::RadioButton: return DLGC_RADIOBUTTON | DLGC_BUTTON;
                case ControlKind::GroupBox: return DLGC_STATIC;
                default: return DLGC_BUTTON;
            }
        case BM_GETCHECK:
            return b->check;
        case BM_SETCHECK:
            if (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton) set_check(h, wParam ? 1 : 0);
            return 0;
        case BM_GETSTATE:
            return (b->check ? BST_CHECKED : 0) | (b->pushed ? BST_PUSHED : 0) | (get_focus() == h ? BST_FOCUS : 0);
        case BM_CLICK:
            if (!group) perform_click(h);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The key's release will go to another window, so the press is given up here without a
            // click; otherwise the button would stay down.
            if (message == WM_KILLFOCUS && b->spaceDown) {
                b->spaceDown = false;
                set_pushed(h, false);
            }
            if (kind == ControlKind::PushButton) default_follows_focus(h, message == WM_SETFOCUS ? h : Hwnd(wParam));
            redraw(h);
            return 0;
        case WM_LBUTTONDOWN:
            if (group) return 0;
            set_focus(h);
            // The focus change may have destroyed the button, so the state is tested before the
            // capture is taken, and once more after it.
            if (!b) return 0;
            set_capture(h);
            if (b) b->mouseDown = true;
            set_pushed(h, true);
            return 0;
        case WM_MOUSEMOVE:
            // Dragging off the button lifts it and dragging back presses it again, while the
            // capture keeps the moves coming.
            if (b->mouseDown) set_pushed(h, over(h, lParam));
            return 0;
        case WM_LBUTTONUP: {
            if (!b->mouseDown) return 0;
            // Cleared before the capture is released, so that a WM_CAPTURECHANGED caused by the
            // release finds no press to cancel.
            b->mouseDown = false;
            const bool inside = over(h, lParam);
            release_capture();
            set_pushed(h, false);
            if (inside) perform_click(h);
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Another window took the capture in mid-press: the button comes up and no click is
            // made.
            if (b->mouseDown && Hwnd(lParam) != h) {
                b->mouseDown = false;
                set_pushed(h, false);
            }
            return 0;
        case WM_KEYDOWN:
            // The spaceDown test swallows the repeated key-downs of a held key. The click waits
            // for the release, and a release without a press seen here does nothing.
            if (wParam == VK_SPACE && !group && !b->spaceDown) {
                b->spaceDown = true;
                set_pushed(h, true);
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && b->spaceDown) {
                b->spaceDown = false;
                set_pushed(h, false);
                perform_click(h);
            }
            return 0;
        default:
            return def_window_proc(h, message, wParam, lParam);
    }
}

}  // namespace plat::ctl
