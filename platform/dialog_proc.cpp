// The dialog class: the dialog procedure first, then the dialog manager's own handling of what
// it leaves (erasing with the face colour and the dialog-drawn controls, the close box as
// IDCANCEL, the focus kept across activation).
#include "platform/control_internal.h"
#include "platform/dialog_internal.h"

namespace plat {
namespace ctl {

// Gives a dialog its behaviour and paints the children that have no drawing of their own.
// dialog_class_proc makes the record on WM_CREATE, offers later messages to the dialog's procedure
// and handles those it answers with 0. Parent-drawn children are painted while the background is
// erased, so a change to one has to invalidate its area in the parent. The focus is noted in
// lastFocus on deactivation, and restore_focus reads it when the dialog is activated or gets the
// focus itself.
Rect rect_in_parent(Hwnd h) {
    const Rect r = get_window_rect(h);
    const Hwnd parent = get_parent(h);
    if (!parent || !(get_window_style(h) & WS_CHILD)) return r;
    // Takes the parent's client origin off the screen position: a child at (110, 220) in a parent
    // whose client area starts at (100, 200) is at (10, 20).
    const Point o = client_to_screen(parent, Point{0, 0});
    return Rect{r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
}

void invalidate_in_parent(Hwnd h) {
    const Hwnd parent = get_parent(h);
    if (!parent) return;
    const Rect r = rect_in_parent(h);
    invalidate_rect(parent, &r, true);
}

void draw_parent_drawn_children(Hwnd parent, Hdc dc) {
    const std::vector<Hwnd> kids = get_children(parent);
    // Bottom first, so that the topmost ends up on top.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const Control* c = find_control(*it);
        if (!c || !c->parentDrawn || !c->shown) continue;
        const Rect r = rect_in_parent(*it);
        if (c->kind == ControlKind::GroupBox) paint_group_box(dc, r, *it);
        else paint_static_shape(dc, r, *it);
    }
}

}  // namespace ctl

namespace dlg {

void focus_control(Hwnd control) {
    set_focus(control);
    if (get_focus() == control && (send_message(control, WM_GETDLGCODE) & DLGC_HASSETSEL))
        send_message(control, EM_SETSEL, 0, -1);
}

void restore_focus(Hwnd dialog) {
    DialogRec* rec = find_rec(dialog);
    if (!rec) return;
    Hwnd target = rec->lastFocus;
    // The remembered control may since have been destroyed, disabled or hidden, so it is tested
    // before use.
    if (!target || !is_child(dialog, target) || !ctl::usable(target)) target = get_next_dlg_tab_item(dialog, 0, false);
    if (target) focus_control(target);
    else if (get_focus() != dialog) set_focus(dialog);
}

}  // namespace dlg

namespace ctl {

int64_t dialog_class_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    using namespace dlg;
    if (message == WM_CREATE) {
        adopt_rec(h, reinterpret_cast<const CreateStruct*>(lParam));
        return 0;
    }
    // Tested again after the procedure has run, since that call may destroy the dialog and its
    // record.
    const Live<DialogRec> rec(h, &find_rec);
    if (!rec) return def_window_proc(h, message, wParam, lParam);
    const DlgProc proc = rec->proc;
    if (message == WM_DESTROY) {
        // The procedure sees WM_DESTROY while the record still exists; its answer is ignored, so
        // the record is dropped either way.
        if (proc) proc(h, message, wParam, lParam);
        forget_rec(h);
        return 0;
    }
    if (proc) {
        const int64_t answer = proc(h, message, wParam, lParam);
        if (answer != 0) return answer;
        if (!rec) return 0;
    }
    switch (message) {
        case WM_INITDIALOG:
            return 0;
        case WM_ERASEBKGND: {
            const Hdc dc = Hdc(wParam);
            fill(dc, get_client_rect(h), kFace);
            draw_parent_drawn_children(h, dc);
            return 1;
        }
        case WM_CLOSE: {
            const Hwnd cancel = get_dialog_item(h, IDCANCEL);
            // A disabled Cancel button blocks the close box too. Without such a button the command
            // is still sent, with a control of 0.
            if (cancel && !is_window_enabled(cancel)) return 0;
            send_message(h, WM_COMMAND, make_command_wparam(IDCANCEL, BN_CLICKED), int64_t(cancel));
            return 0;
        }
        case WM_ACTIVATE:
            if (wParam == WA_INACTIVE) {
                const Hwnd f = get_focus();
                // A focus outside the dialog leaves the earlier lastFocus in place.
                if (f && is_child(h, f)) rec->lastFocus = f;
            } else if (!rec->initializing && !is_iconic(h)) {
                const Hwnd f = get_focus();
                // A focus already inside the dialog is left alone, so activation does not undo a
                // choice just made.
                if (!f || (f != h && !is_child(h, f))) restore_focus(h);
            }
            return 0;
        case WM_SETFOCUS:
            if (!rec->initializing) restore_focus(h);
            return 0;
        default:
            return def_window_proc(h, message, wParam, lParam);
    }
}

}  // namespace ctl
}  // namespace plat
