// The dialog manager's keyboard: the order of the controls, tab stops and groups, and the keys
// Tab, the arrows, Enter and Escape.
#include <algorithm>

#include "platform/control_internal.h"
#include "platform/dialog_internal.h"

namespace plat {
namespace ctl {

// Turns key messages into focus moves and commands. is_dialog_message asks the control with the
// key, through WM_GETDLGCODE, what it wants for itself; of the rest, Tab and the arrows walk the
// list made by nav_order, and Enter and Escape become WM_COMMAND. The default button is not kept
// in the dialog's record but as a flag in each push button: make_default sets it and
// get_default_button searches for it.
std::vector<Hwnd> nav_order(Hwnd parent) {
    std::vector<Hwnd> kids = get_children(parent);
    const dlg::DialogRec* rec = dlg::find_rec(parent);
    if (!rec) return kids;
    // Template order first (the z-order may have changed since), then controls added later.
    std::vector<Hwnd> order;
    // Template controls that are no longer children drop out here. With a template order of A, B,
    // C and children C, D, A the result is A, C, D.
    for (Hwnd c : rec->order)
        if (std::find(kids.begin(), kids.end(), c) != kids.end()) order.push_back(c);
    for (Hwnd c : kids)
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    return order;
}

// A group runs from the nearest WS_GROUP control at or before this one up to the next WS_GROUP
// control, which is left out. With A and D marked in A, B, C, D, the group of C is A, B, C. With
// no mark before it the group starts at the first control; a control not in the parent gives an
// empty list.
std::vector<Hwnd> group_of(Hwnd parent, Hwnd control) {
    const std::vector<Hwnd> order = nav_order(parent);
    const auto it = std::find(order.begin(), order.end(), control);
    if (it == order.end()) return {};
    size_t first = size_t(it - order.begin());
    while (first > 0 && !(get_window_style(order[first]) & WS_GROUP)) --first;
    // Starts one past the control, so that its own WS_GROUP does not end the group it begins.
    size_t end = size_t(it - order.begin()) + 1;
    while (end < order.size() && !(get_window_style(order[end]) & WS_GROUP)) ++end;
    return std::vector<Hwnd>(order.begin() + int64_t(first), order.begin() + int64_t(end));
}

}  // namespace ctl

namespace {

using ctl::nav_order;

bool reachable(Hwnd h) { return is_window_visible(h) && is_window_enabled(h); }

// The next control of the list after `from` (cyclic) that passes the test; `from` when none does.
template <typename Test>
Hwnd step(const std::vector<Hwnd>& list, Hwnd from, bool previous, Test test) {
    if (list.empty()) return from;
    const auto it = std::find(list.begin(), list.end(), from);
    const size_t n = list.size();
    // When `from` is not in the list, the start is chosen so that the first move lands on an end:
    // n - 1 steps forward to 0, and 0 steps back to n - 1.
    size_t at = it == list.end() ? (previous ? 0 : n - 1) : size_t(it - list.begin());
    for (size_t k = 0; k < n; ++k) {
        // Adding n before taking 1 keeps the unsigned index from wrapping: from 0 in a list of 5,
        // back gives (0 + 5 - 1) % 5 = 4.
        at = previous ? (at + n - 1) % n : (at + 1) % n;
        if (list[at] != from && test(list[at])) return list[at];
    }
    return from;
}

bool is_static(Hwnd h) { return (send_message(h, WM_GETDLGCODE) & DLGC_STATIC) != 0; }

void send_command(Hwnd dialog, uint32_t id, Hwnd control) {
    // A disabled button swallows its key. With no control at all the command still goes out, so
    // Escape reaches a dialog that has no IDCANCEL button.
    if (control && !is_window_enabled(control)) return;
    send_message(dialog, WM_COMMAND, make_command_wparam(id, BN_CLICKED), int64_t(control));
}

void enter(Hwnd dialog, Hwnd focus, int64_t code) {
    // A focused push button is pressed itself, even when the default flag is on another one.
    if (focus != dialog && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        send_command(dialog, get_window_id(focus), focus);
        return;
    }
    const Hwnd def = get_default_button(dialog);
    // A disabled default button ends it here, as send_command drops the command; IDOK is tried
    // only when there is no default.
    if (def) send_command(dialog, get_window_id(def), def);
    else send_command(dialog, IDOK, get_dialog_item(dialog, IDOK));
}

void arrow(Hwnd dialog, Hwnd focus, bool back) {
    if (focus == dialog) return;
    const Hwnd next = get_next_dlg_group_item(dialog, focus, back);
    if (!next || next == focus) return;
    dlg::focus_control(next);
    // An arrow onto a radio button also clicks it, but only if the focus really arrived there.
    if (get_focus() == next && (send_message(next, WM_GETDLGCODE) & DLGC_RADIOBUTTON)) send_message(next, BM_CLICK);
}

}  // namespace

Hwnd get_next_dlg_tab_item(Hwnd dialog, Hwnd control, bool previous) {
    const std::vector<Hwnd> order = nav_order(dialog);
    auto stop = [](Hwnd h) { return (get_window_style(h) & WS_TABSTOP) && reachable(h); };
    // With 0 or a control from elsewhere there is no place to step from, so the search begins at
    // the first or last tab stop. With no tab stop the argument comes back, so a caller passing 0
    // gets 0.
    if (control == 0 || std::find(order.begin(), order.end(), control) == order.end()) {
        if (previous) {
            for (auto it = order.rbegin(); it != order.rend(); ++it)
                if (stop(*it)) return *it;
        } else {
            for (Hwnd h : order)
                if (stop(h)) return h;
        }
        return control;
    }
    return step(order, control, previous, stop);
}

Hwnd get_next_dlg_group_item(Hwnd dialog, Hwnd control, bool previous) {
    const std::vector<Hwnd> group = ctl::group_of(dialog, control);
    // Statics are passed over, since a label that starts a group is part of it. The control itself
    // comes back when no other can take the focus.
    return step(group, control, previous, [](Hwnd h) { return reachable(h) && !is_static(h); });
}

Hwnd get_default_button(Hwnd dialog) {
    for (Hwnd h : nav_order(dialog)) {
        const ctl::Control* c = ctl::find_control(h);
        const ctl::ButtonState* b = c && c->kind == ControlKind::PushButton ? ctl::part_of<ctl::ButtonState>(*c) : nullptr;
        if (b && b->isDefault) return h;
    }
    return 0;
}

namespace dlg {

void make_default(Hwnd dialog, Hwnd button) {
    for (Hwnd h : nav_order(dialog)) {
        ctl::Control* c = ctl::find_control(h);
        ctl::ButtonState* b = c && c->kind == ControlKind::PushButton ? ctl::part_of<ctl::ButtonState>(*c) : nullptr;
        // Buttons whose flag is already right are skipped. Moving the default from A to B redraws
        // and reports two buttons; asking for B again does nothing.
        if (!b || b->isDefault == (h == button)) continue;
        b->isDefault = h == button;
        ctl::redraw(h);
        ctl::changed(h, CONTROL_DEFAULT);
    }
}

}  // namespace dlg

namespace ctl {

// As the platform did: a push button with the focus is the default while it has it, so that what
// is drawn as the default is what Enter presses; otherwise the template's default is.
void default_follows_focus(Hwnd button, Hwnd focus) {
    const Hwnd dialog = get_parent(button);
    const dlg::DialogRec* rec = dlg::find_rec(dialog);
    if (!rec) return;
    // A focus of 0 or one outside this dialog counts as no push button, which brings the
    // template's default back.
    const Control* f = focus && get_parent(focus) == dialog ? find_control(focus) : nullptr;
    dlg::make_default(dialog, f && f->kind == ControlKind::PushButton ? focus : rec->templateDefault);
}

}  // namespace ctl

bool is_dialog_message(Hwnd dialog, const Msg& msg) {
    if (!is_dialog(dialog) || msg.hwnd == 0) return false;
    if (msg.hwnd != dialog && !is_child(dialog, msg.hwnd)) return false;
    if (msg.message == WM_KEYDOWN || msg.message == WM_CHAR) {
        const Hwnd focus = msg.hwnd;
        // The key goes along in wParam, so that a control can answer differently for each key.
        const int64_t code = send_message(focus, WM_GETDLGCODE, msg.wParam, 0);
        // The handler may have destroyed the dialog; the message then counts as handled and
        // nothing below touches it.
        if (!is_window(dialog)) return true;
        if (!(code & DLGC_WANTALLKEYS)) {
            if (msg.message == WM_KEYDOWN) {
                switch (uint32_t(msg.wParam)) {
                    case VK_TAB:
                        // Leaves the switch for the ordinary dispatch at the end, so that the
                        // control gets the tab itself.
                        if (code & DLGC_WANTTAB) break;
                        // Ctrl+Tab is taken without moving the focus.
                        if (get_key_state(VK_CONTROL) < 0) return true;
                        {
                            // With the focus on the dialog itself, 0 asks for the first tab stop,
                            // or the last with Shift.
                            const Hwnd next = get_next_dlg_tab_item(dialog, focus == dialog ? 0 : focus,
                                                                    get_key_state(VK_SHIFT) < 0);
                            if (next && next != focus) dlg::focus_control(next);
                        }
                        return true;
                    case VK_LEFT:
                    case VK_UP:
                    case VK_RIGHT:
                    case VK_DOWN:
                        if (code & DLGC_WANTARROWS) break;
                        arrow(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
                        return true;
                    case VK_RETURN:
                        enter(dialog, focus, code);
                        return true;
                    case VK_ESCAPE:
                        send_command(dialog, IDCANCEL, get_dialog_item(dialog, IDCANCEL));
                        return true;
                    default:
                        break;
                }
            } else {
                const uint64_t ch = msg.wParam;
                // The characters of Tab, Enter and Escape are dropped, as the key press was the
                // dialog's; a control that wants tabs still gets its tab.
                if ((ch == '\t' && !(code & DLGC_WANTTAB)) || ch == '\r' || ch == 27) return true;
            }
        }
    }
    // The message is dispatched here, so a caller that gets true must not dispatch it again.
    translate_message(msg);
    dispatch_message(msg);
    return true;
}

}  // namespace plat
