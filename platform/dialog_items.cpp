// The item calls: texts, numbers, checks, messages, enabling, showing and the focus.
#include <limits>

#include "platform/control_internal.h"
#include "platform/dialog_internal.h"
#include "platform/dialogs_presenter.h"

namespace plat {

namespace {

// The calls that take one id look the control up in the dialog, then act on it with a message or a
// window call; when no control has the id they send nothing and answer false, 0 or an empty text.
// Texts take one of two paths: WM_SETTEXT and WM_GETTEXT for a window that find_control knows, the
// plain window text for another. The number calls are built on the text calls, with parse_digits
// deciding what counts as a number.
bool blank(char c) { return c == ' ' || c == '\t'; }

// Digits of a number with blanks around them; false for anything else or beyond limit.
bool parse_digits(std::string_view s, bool allowMinus, bool& negative, uint64_t limit, uint64_t& value) {
    size_t i = 0, n = s.size();
    while (i < n && blank(s[i])) ++i;
    while (n > i && blank(s[n - 1])) --n;
    negative = false;
    if (i < n && s[i] == '-' && allowMinus) {
        negative = true;
        ++i;
    }
    // Fails on an empty or blank text and on a lone minus; a blank between the minus and the
    // digits fails in the loop below.
    if (i >= n) return false;
    value = 0;
    for (; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        // The limit is tested after each digit, so value is at most limit before it is multiplied.
        // With the largest limit used here, 4294967295 * 10 + 9 still fits 64 bits.
        value = value * 10 + uint64_t(s[i] - '0');
        if (value > limit) return false;
    }
    return true;
}

void set_ok(bool* ok, bool v) {
    if (ok) *ok = v;
}

}  // namespace

int32_t parse_dlg_int(std::string_view text, bool* ok) {
    bool negative = false;
    uint64_t v = 0;
    // One more than the largest int32_t, so that "-2147483648" passes; the same digits without the
    // minus are refused by the v == limit test.
    const uint64_t limit = uint64_t(std::numeric_limits<int32_t>::max()) + 1;
    if (!parse_digits(text, true, negative, limit, v) || (!negative && v == limit)) {
        set_ok(ok, false);
        return 0;
    }
    set_ok(ok, true);
    // Negated in 64 bits, because 2147483648 does not fit an int32_t until it has its minus.
    return negative ? int32_t(-int64_t(v)) : int32_t(v);
}

uint32_t parse_dlg_uint(std::string_view text, bool* ok) {
    bool negative = false;
    uint64_t v = 0;
    if (!parse_digits(text, false, negative, std::numeric_limits<uint32_t>::max(), v)) {
        set_ok(ok, false);
        return 0;
    }
    set_ok(ok, true);
    return uint32_t(v);
}

Hwnd get_dlg_item(Hwnd dialog, uint32_t id) { return get_dialog_item(dialog, id); }
uint32_t get_dlg_ctrl_id(Hwnd control) { return get_window_id(control); }

bool set_dlg_item_text(Hwnd dialog, uint32_t id, std::string_view text) {
    const Hwnd c = get_dialog_item(dialog, id);
    if (!c) return false;
    if (!ctl::find_control(c)) return set_window_text(c, text);
    // A string_view need not end in a null, so the message carries a terminated copy that lives
    // until send_message returns.
    const std::string s(text);
    send_message(c, WM_SETTEXT, 0, text_param(s.c_str()));
    return true;
}

std::string get_dlg_item_text(Hwnd dialog, uint32_t id) {
    const Hwnd c = get_dialog_item(dialog, id);
    if (!c) return {};
    if (!ctl::find_control(c)) return get_window_text(c);
    std::string out;
    send_message(c, WM_GETTEXT, 0, out_param(&out));
    return out;
}

int32_t get_dlg_item_int(Hwnd dialog, uint32_t id, bool* ok) {
    if (!get_dialog_item(dialog, id)) {
        set_ok(ok, false);
        return 0;
    }
    return parse_dlg_int(get_dlg_item_text(dialog, id), ok);
}

uint32_t get_dlg_item_uint(Hwnd dialog, uint32_t id, bool* ok) {
    if (!get_dialog_item(dialog, id)) {
        set_ok(ok, false);
        return 0;
    }
    return parse_dlg_uint(get_dlg_item_text(dialog, id), ok);
}

bool set_dlg_item_int(Hwnd dialog, uint32_t id, int32_t value) {
    return set_dlg_item_text(dialog, id, std::to_string(value));
}

bool set_dlg_item_uint(Hwnd dialog, uint32_t id, uint32_t value) {
    return set_dlg_item_text(dialog, id, std::to_string(value));
}

bool check_dlg_button(Hwnd dialog, uint32_t id, bool checked) {
    const Hwnd c = get_dialog_item(dialog, id);
    if (!c) return false;
    send_message(c, BM_SETCHECK, checked ? 1 : 0);
    return true;
}

bool is_dlg_button_checked(Hwnd dialog, uint32_t id) {
    const Hwnd c = get_dialog_item(dialog, id);
    return c && send_message(c, BM_GETCHECK) == 1;
}

// Each control whose id lies in the range gets a message, whatever its kind. With 10 to 12 and
// checked 11, 10 and 12 are cleared and 11 is set; with checked 15 all three are cleared and the
// answer is false.
bool check_radio_button(Hwnd dialog, uint32_t first, uint32_t last, uint32_t checked) {
    bool found = false;
    for (Hwnd c : ctl::nav_order(dialog)) {
        const uint32_t id = get_window_id(c);
        if (id < first || id > last) continue;
        send_message(c, BM_SETCHECK, id == checked ? 1 : 0);
        found = found || id == checked;
    }
    return found;
}

int64_t send_dlg_item_message(Hwnd dialog, uint32_t id, uint32_t message, uint64_t wParam, int64_t lParam) {
    const Hwnd c = get_dialog_item(dialog, id);
    return c ? send_message(c, message, wParam, lParam) : 0;
}

bool enable_dlg_item(Hwnd dialog, uint32_t id, bool enable) {
    const Hwnd c = get_dialog_item(dialog, id);
    if (!c) return false;
    enable_window(c, enable);
    return true;
}

bool show_dlg_item(Hwnd dialog, uint32_t id, int command) {
    const Hwnd c = get_dialog_item(dialog, id);
    if (!c) return false;
    ctl::Control* cc = ctl::find_control(c);
    // The dialog paints such a control, and draw_parent_drawn_children skips it when shown is
    // false. So the flag changes here and its area of the dialog is redrawn.
    if (cc && cc->parentDrawn) {
        const bool show = command != SW_HIDE;
        if (cc->shown != show) {
            cc->shown = show;
            ctl::invalidate_in_parent(c);
            ctl::changed(c, CONTROL_SHOWN);
        }
        return true;
    }
    show_window(c, command);
    return true;
}

bool set_dlg_item_focus(Hwnd dialog, uint32_t id) {
    const Hwnd c = get_dialog_item(dialog, id);
    if (!c) return false;
    dlg::focus_control(c);
    // The focus is read back, since setting it can send messages whose handlers move it elsewhere.
    return get_focus() == c;
}

uint32_t get_dlg_focus_id(Hwnd dialog) {
    const Hwnd f = get_focus();
    return (f && is_child(dialog, f)) ? get_window_id(f) : 0;
}

bool user_close_dialog(Hwnd dialog) {
    // A disabled dialog does not take the close. True means that WM_CLOSE was sent, not that the
    // dialog has gone: its procedure may keep it open.
    if (!is_dialog(dialog) || !is_window_enabled(dialog)) return false;
    send_message(dialog, WM_CLOSE);
    return true;
}

}  // namespace plat
