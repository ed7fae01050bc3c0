// Making dialogs from templates: modeless ones, and modal ones with their nested loop.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/control_internal.h"
#include "platform/dialog_internal.h"
#include "platform/dialogs_presenter.h"
#include "platform/metrics.h"

namespace plat {
namespace dlg {

namespace {

std::unordered_map<Hwnd, std::unique_ptr<DialogRec>>& records() {
    static std::unordered_map<Hwnd, std::unique_ptr<DialogRec>> r;
    return r;
}

Hwnd top_level(Hwnd h) {
    while (h && (get_window_style(h) & WS_CHILD)) h = get_parent(h);
    return h;
}

// Places a top-level dialog of the outer size w x h centred over its owner, on the screen.
Point centred(Hwnd owner, int32_t w, int32_t h) {
    const SystemMetrics m = system_metrics();
    const Rect o = owner ? get_window_rect(owner) : Rect{0, 0, m.screenWidth, m.screenHeight};
    const int32_t x = std::clamp(o.left + (o.width() - w) / 2, 0, std::max(m.screenWidth - w, 0));
    const int32_t y = std::clamp(o.top + (o.height() - h) / 2, 0, std::max(m.screenHeight - h, 0));
    return Point{x, y};
}

Hwnd make_dialog(std::string_view name, Hwnd parent, DlgProc proc, int64_t param, bool modal) {
    register_control_classes();
    const DialogTemplate* found = find_dialog_template(name);
    if (!found) return 0;
    const DialogTemplate t = *found;  // a procedure may register templates while this one is made
    const bool child = (t.style & WS_CHILD) != 0;
    if (child && !is_window(parent)) return 0;
    if (!child && parent && !is_window(parent)) return 0;

    auto rec = std::make_unique<DialogRec>();
    rec->proc = proc;
    rec->name = t.name;
    rec->modal = modal;
    if (!t.fontFace.empty()) {
        LogFont lf;
        lf.face = t.fontFace;
        lf.height = -((std::clamp(t.fontPoints, 1, 1000) * 96 + 36) / 72);
        rec->font = create_font(lf);
    }
    const Hfont font = rec->font;
    const int32_t cw = dialog_x_to_pixels(std::max(t.cx, 0)), ch = dialog_y_to_pixels(std::max(t.cy, 0));
    const Hwnd owner = child ? parent : top_level(parent);
    // The window's WM_CREATE takes the record out of its creation parameter.
    const Hwnd h = create_window(kDialogClass, t.caption, t.style & ~WS_VISIBLE, 0, 0, cw, ch, owner, 0, &rec);
    if (rec) {  // the window was never made
        if (font) delete_font(font);
        return 0;
    }
    const Live<DialogRec> made(h, &find_rec);
    if (!h || !made) return 0;

    // The template gives the client size; the frame comes around it.
    const FrameLayout f = frame_layout(h);
    const int32_t w = cw + f.window.width() - f.client.width(), ht = ch + f.window.height() - f.client.height();
    const Point at = child ? Point{0, 0} : centred(owner, w, ht);
    move_window(h, at.x, at.y, w, ht, false);

    for (const DialogItem& item : t.items) {
        const int32_t x = clamp_dialog_units(item.x), y = clamp_dialog_units(item.y);
        const Rect r = dialog_units_to_pixels(
            Rect{x, y, x + clamp_dialog_units(std::max(item.cx, 0)), y + clamp_dialog_units(std::max(item.cy, 0))});
        const bool drawnByDialog = ctl::drawn_by_parent(control_kind_of(item.className, item.style), item.style);
        const uint32_t style = (item.style | WS_CHILD) & ~(drawnByDialog ? WS_VISIBLE : 0u);
        const Hwnd c = create_window(item.className, item.text, style, r.left, r.top, r.width(), r.height(), h, item.id);
        if (!c || !made) {
            // A control of an unknown class: the template cannot be shown as written.
            if (is_window(h)) destroy_window(h);
            return 0;
        }
        if (font) send_message(c, WM_SETFONT, font, 0);
        if (drawnByDialog) {
            if (ctl::Control* cc = ctl::find_control(c)) {
                cc->parentDrawn = true;
                cc->shown = (item.style & WS_VISIBLE) != 0;
            }
        }
        made.with([c](DialogRec& dr) { dr.order.push_back(c); });
    }

    // The default a push button holds only while it has the focus goes back to this one; a
    // template that marks several keeps the first.
    made.with([](DialogRec& dr) { dr.templateDefault = get_default_button(dr.h); });
    make_default(h, made ? made->templateDefault : 0);

    const bool show = modal || (t.style & WS_VISIBLE);
    if (show) show_window(h, SW_SHOWNA);
    made.with([](DialogRec& dr) { dr.initializing = true; });
    const Hwnd first = get_next_dlg_tab_item(h, 0, false);
    const int64_t answer = send_message(h, WM_INITDIALOG, first, param);
    if (!made) return 0;
    made->initializing = false;
    if (answer != 0 && first && is_window(first)) focus_control(first);
    if (show && !child && is_window(h)) set_active_window(h);
    return is_window(h) ? h : 0;
}

void tell_opened(Hwnd h, bool modal) {
    if (DialogsPresenter* p = dialogs_presenter()) p->dialog_opened(h, dialog_template_name(h), modal);
}

// Puts the owner back and takes the dialog away, also when a presenter throws out of the loop.
struct ModalGuard {
    Hwnd owner = 0;
    bool ownerWasDisabled = true;
    Hwnd dialog = 0;
    FocusReturn focus;
    ~ModalGuard() {
        if (owner && !ownerWasDisabled) enable_window(owner, true);
        if (dialog && is_window(dialog)) destroy_window(dialog);
    }
};

}  // namespace

DialogRec* find_rec(Hwnd h) {
    if (!is_window(h)) return nullptr;
    auto it = records().find(h);
    return it == records().end() ? nullptr : it->second.get();
}

void adopt_rec(Hwnd h, const CreateStruct* cs) {
    auto* given = cs ? static_cast<std::unique_ptr<DialogRec>*>(cs->param) : nullptr;
    if (!given || !*given) return;
    (*given)->h = h;
    records()[h] = std::move(*given);
}

void forget_rec(Hwnd h) {
    auto it = records().find(h);
    if (it == records().end()) return;
    if (it->second->font) delete_font(it->second->font);
    records().erase(it);
}

void forget_all_recs() {
    for (auto& [h, rec] : records())
        if (rec->font) delete_font(rec->font);
    records().clear();
}

}  // namespace dlg

using namespace dlg;

Hwnd create_dialog(std::string_view templateName, Hwnd parent, DlgProc proc, int64_t param) {
    const Hwnd h = make_dialog(templateName, parent, proc, param, false);
    if (h) tell_opened(h, false);
    return is_window(h) ? h : 0;
}

int64_t dialog_box(std::string_view templateName, Hwnd owner, DlgProc proc, int64_t param) {
    register_control_classes();
    if (!find_dialog_template(templateName)) return -1;
    bool ended = false;  // before the guard: a procedure ending the dialog as it goes still finds them
    int64_t result = IDCANCEL;
    ModalGuard guard;
    guard.focus.window = get_focus();
    guard.owner = top_level(owner);
    if (guard.owner) guard.ownerWasDisabled = enable_window(guard.owner, false);
    const Hwnd h = make_dialog(templateName, guard.owner ? guard.owner : owner, proc, param, true);
    if (!h) return -1;
    guard.dialog = h;
    const std::string name = dialog_template_name(h);
    if (DialogRec* rec = find_rec(h)) {
        ended = rec->ended;
        if (ended) result = rec->result;
        rec->endedOut = &ended;
        rec->resultOut = &result;
    }
    // A dialog that ended itself while it was made is never shown to the person.
    if (DialogRec* rec = find_rec(h); rec && !rec->ended) tell_opened(h, true);

    for (;;) {
        DialogRec* rec = find_rec(h);
        if (ended || !rec) break;  // ended, or destroyed (IDCANCEL unless it was ended first)
        Msg m;
        if (!peek_message(m, 0, 0, 0, PM_REMOVE)) {
            DialogsPresenter* p = dialogs_presenter();
            if (p && !p->modal_dialog_idle(h, name)) {
                end_dialog(h, IDCANCEL);
                continue;
            }
            if (!get_message(m)) {
                post_quit_message(int32_t(int64_t(m.wParam)));
                break;
            }
        } else if (m.message == WM_QUIT) {
            post_quit_message(int32_t(int64_t(m.wParam)));
            break;
        }
        if (!is_dialog_message(h, m)) {
            translate_message(m);
            dispatch_message(m);
        }
    }
    return result;
}

bool end_dialog(Hwnd dialog, int64_t result) {
    DialogRec* rec = find_rec(dialog);
    if (!rec) return false;
    if (!rec->modal) return destroy_window(dialog);
    rec->ended = true;
    rec->result = result;
    if (rec->endedOut) *rec->endedOut = true;
    if (rec->resultOut) *rec->resultOut = result;
    return true;
}

bool is_dialog(Hwnd h) { return find_rec(h) != nullptr; }

std::string dialog_template_name(Hwnd dialog) {
    const DialogRec* rec = find_rec(dialog);
    return rec ? rec->name : std::string();
}

void dialogs_reset() { forget_all_recs(); }

}  // namespace plat
