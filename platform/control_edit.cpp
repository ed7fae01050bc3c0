// The edit class: one line of text with a caret and a selection, typed into from the keyboard,
// placed with the mouse, scrolled sideways to keep the caret in view.
#include <algorithm>

#include "platform/control_internal.h"
#include "platform/dialogs_presenter.h"

namespace plat::ctl {

namespace {

constexpr int32_t kPad = 3;  // from the frame to the text

// Falls back to the system font, so the measuring functions here always get a font to work with.
Hfont font_of(Hwnd h) {
    const Control* c = find_control(h);
    return c && c->font ? c->font : system_font();
}
int32_t width_of(Hfont font, std::string_view s) { return font_text_extent(font, s).width; }
bool shift_down() { return get_key_state(VK_SHIFT) < 0; }

// The nearest character boundary at or before i.
size_t snap(std::string_view s, size_t i) {
    // For a text of one 1-byte and one 2-byte character, offset 2 lies inside the second and
    // becomes 1. Offsets past the end become the end.
    if (i >= s.size()) return s.size();
    size_t at = 0;
    for (size_t j = 0; j <= i && j < s.size(); j = next_char(s, j)) at = j;
    return at;
}

// The first n characters of s: what the limit lets in.
std::string first_chars(std::string_view s, size_t n) {
    // n counts characters, not bytes, so the cut never falls inside one.
    size_t end = 0;
    for (size_t k = 0; k < n && end < s.size(); ++k) end = next_char(s, end);
    return std::string(s.substr(0, end));
}

// Where the text starts in the client area, before scrolling.
int32_t text_origin(Hwnd h, Hfont font, std::string_view text) {
    const int32_t visible = get_client_rect(h).width() - 2 * kPad;
    const int32_t w = width_of(font, text);
    const uint32_t align = get_window_style(h) & 0x3;
    // Text as wide as the field or wider starts at the left whatever its alignment, so that
    // scrollX alone decides which part shows. With 100 visible pixels, a text of 40 starts at 33
    // when centred and at 63 when right-aligned.
    if (w >= visible || align == ES_LEFT) return kPad;
    return align == ES_CENTER ? kPad + (visible - w) / 2 : kPad + visible - w;
}

void keep_caret_visible(Hwnd h) {
    EditState* e = find_part<EditState>(h);
    if (!e) return;
    const Hfont font = font_of(h);
    const std::string text = get_window_text(h);
    const int32_t visible = std::max(get_client_rect(h).width() - 2 * kPad, 1);
    const int32_t caretX = width_of(font, std::string_view(text).substr(0, e->caret));
    const int32_t total = width_of(font, text);
    // Puts the caret on the last visible column: with 100 visible pixels and the caret at 130,
    // scrollX becomes 31 and the caret shows at 99.
    if (caretX - e->scrollX > visible - 1) e->scrollX = caretX - visible + 1;
    if (caretX < e->scrollX) e->scrollX = caretX;
    // The extra pixel is room for the caret after the last character. When the text gets shorter,
    // this also takes back scrolling it no longer needs, down to 0.
    e->scrollX = std::clamp(e->scrollX, 0, std::max(total - visible + 1, 0));
}

void selection_changed(Hwnd h) {
    // Scrolling comes before the redraw, so the painting uses the new scrollX.
    keep_caret_visible(h);
    redraw(h);
    changed(h, CONTROL_SELECTION);
}

// Both ends are moved to character boundaries here, so callers may pass any offsets; the rest of
// the code cuts the text at anchor and caret without checking.
void set_selection(Hwnd h, size_t anchor, size_t caret) {
    EditState* e = find_part<EditState>(h);
    if (!e) return;
    const std::string text = get_window_text(h);
    e->anchor = snap(text, anchor);
    e->caret = snap(text, caret);
    selection_changed(h);
}

// Replaces the text, puts the caret at caret, and tells the parent.
void replace_text(Hwnd h, const std::string& text, size_t caret) {
    set_window_text(h, text);
    // Looked up only after the text is set, since that may run other code; the caret is then
    // snapped against the new text.
    EditState* e = find_part<EditState>(h);
    if (!e) return;
    e->anchor = e->caret = snap(text, caret);
    keep_caret_visible(h);
    redraw(h);
    changed(h, CONTROL_TEXT | CONTROL_SELECTION);
    // The parent is told last, when text, caret and scrolling agree. Its answer may destroy the
    // control, so nothing here touches the state afterwards.
    notify_parent(h, EN_CHANGE);
}

bool writable(Hwnd h) { return (get_window_style(h) & ES_READONLY) == 0; }

// Puts typed text in place of the selection, cut to the limit.
void type(Hwnd h, std::string_view typed) {
    const EditState* e = find_part<EditState>(h);
    if (!e || !writable(h)) return;
    const std::string text = get_window_text(h);
    const size_t lo = sel_start(*e), hi = sel_end(*e);
    // The characters that remain once the selection is replaced. With a limit of 10, 9 characters
    // and 2 of them selected, kept is 7 and 3 more may come in.
    const size_t kept = char_count(text) - char_count(std::string_view(text).substr(lo, hi - lo));
    // set_text doesn't apply the limit, so the text may already be longer; the comparison keeps
    // the unsigned difference from wrapping.
    const size_t room = e->limit > kept ? e->limit - kept : 0;
    const std::string piece = first_chars(typed, room);
    // At the limit with nothing selected, typing changes nothing and sends no EN_CHANGE.
    if (piece.empty() && lo == hi) return;
    replace_text(h, text.substr(0, lo) + piece + text.substr(hi), lo + piece.size());
}

// Deletes the selection, or the character before (back) or after the caret.
void erase(Hwnd h, bool back) {
    const EditState* e = find_part<EditState>(h);
    if (!e || !writable(h)) return;
    const std::string text = get_window_text(h);
    size_t lo = sel_start(*e), hi = sel_end(*e);
    // With a selection both directions delete just that. Otherwise the range grows by one whole
    // character, and at the matching end of the text the call returns without telling the parent.
    if (lo == hi) {
        if (back) {
            if (lo == 0) return;
            lo = prev_char(text, lo);
        } else {
            if (hi >= text.size()) return;
            hi = next_char(text, hi);
        }
    }
    replace_text(h, text.substr(0, lo) + text.substr(hi), lo);
}

void move_caret(Hwnd h, size_t to, bool extend) {
    const EditState* e = find_part<EditState>(h);
    if (!e) return;
    // Extending keeps the anchor and moves the caret alone; otherwise both land on the same offset
    // and the selection is gone.
    set_selection(h, extend ? e->anchor : to, to);
}

void key_down(Hwnd h, uint32_t vk) {
    const EditState* e = find_part<EditState>(h);
    if (!e) return;
    const std::string text = get_window_text(h);
    const bool extend = shift_down();
    // Copied before the calls below, which change the state.
    const size_t lo = sel_start(*e), hi = sel_end(*e), caret = e->caret;
    switch (vk) {
        case VK_LEFT:
            // Without Shift, an arrow key first collapses a selection to its end on that side;
            // only a bare caret moves by a character.
            move_caret(h, (!extend && lo != hi) ? lo : prev_char(text, caret), extend);
            break;
        case VK_RIGHT:
            move_caret(h, (!extend && lo != hi) ? hi : next_char(text, caret), extend);
            break;
        case VK_HOME: move_caret(h, 0, extend); break;
        case VK_END: move_caret(h, text.size(), extend); break;
        case VK_DELETE: erase(h, false); break;
        default: break;
    }
}

void typed_char(Hwnd h, uint32_t ch) {
    // Backspace is handled as a character and Delete as a key, so each erases once. The test
    // stands before the next one, which drops the control characters, '\b' among them.
    if (ch == '\b') {
        erase(h, true);
        return;
    }
    if (ch < 0x20 || ch == 0x7F) return;
    if ((get_window_style(h) & ES_NUMBER) && (ch < '0' || ch > '9')) return;
    type(h, utf8_of(ch));
}

// The character boundary nearest to x (client coordinates). Prefix widths grow with the
// prefix, so the boundary is found by halving.
size_t position_at(Hwnd h, int32_t x) {
    const EditState* e = find_part<EditState>(h);
    if (!e) return 0;
    const Hfont font = font_of(h);
    const std::string text = get_window_text(h);
    const std::string_view t = text;
    // The point in pixels from the start of the text: the offset paint applies, undone.
    const int32_t along = x - text_origin(h, font, text) + e->scrollX;
    // Holds 0 and the end of the text as well, so it's never empty and an empty text answers 0.
    std::vector<size_t> bounds{0};
    for (size_t i = 0; i < t.size();) bounds.push_back(i = next_char(t, i));
    // The last boundary whose prefix is no wider than the point, then the nearer of it and the next.
    size_t lo = 0, hi = bounds.size() - 1;
    while (lo < hi) {
        // Rounded up, because lo = mid must make progress: with lo 2 and hi 3, rounding down would
        // pick 2 again and the loop wouldn't end.
        const size_t mid = (lo + hi + 1) / 2;
        if (width_of(font, t.substr(0, bounds[mid])) <= along) lo = mid;
        else hi = mid - 1;
    }
    if (lo + 1 < bounds.size()) {
        const int32_t a = width_of(font, t.substr(0, bounds[lo])), b = width_of(font, t.substr(0, bounds[lo + 1]));
        // With boundaries at 20 and 30, a point at 26 is 6 past the one and 4 short of the other,
        // so it goes to 30. A tie stays at the left one.
        if (along - a > b - along) ++lo;
    }
    return bounds[lo];
}

void paint(Hdc dc, Hwnd h, const Control& c, const Rect& r) {
    const EditState& e = *part_of<EditState>(c);
    const bool enabled = is_window_enabled(h);
    framed_field(dc, r, enabled && writable(h) ? kWindow : kFace);
    // Keeps text that is scrolled or too long from painting over the frame.
    intersect_clip_rect(dc, 1, 1, r.right - 1, r.bottom - 1);
    const std::string text = get_window_text(h);
    const int32_t lh = line_height(c.font);
    const int32_t y = (r.height() - lh) / 2;
    const int32_t x0 = text_origin(h, c.font ? c.font : system_font(), text) - e.scrollX;
    const bool focused = get_focus() == h;
    const size_t lo = sel_start(e), hi = sel_end(e);
    const Colorref ink = text_ink(enabled);
    const std::string_view t = text;
    // The selection shows only with the focus. The text is drawn in three pieces, each starting at
    // the measured width of everything before it.
    if (focused && lo < hi) {
        const int32_t xa = x0 + text_size(dc, t.substr(0, lo)).width;
        const int32_t xb = x0 + text_size(dc, t.substr(0, hi)).width;
        draw_text(dc, x0, y, t.substr(0, lo), ink);
        fill(dc, Rect{xa, y, xb, y + lh}, kSelection);
        draw_text(dc, xa, y, t.substr(lo, hi - lo), kSelectionText);
        draw_text(dc, xb, y, t.substr(hi), ink);
    } else {
        draw_text(dc, x0, y, t, ink);
    }
    if (focused) vline(dc, x0 + text_size(dc, t.substr(0, e.caret)).width, y, y + lh, kDark);
}

// Setting the text is a change as typing is; the caret goes to the start.
void set_text(Hwnd h, const std::string& text) {
    if (EditState* e = find_part<EditState>(h)) e->scrollX = 0;
    // Goes through replace_text, so the parent gets EN_CHANGE here too. The limit isn't applied;
    // it holds for typing and for edit_user_set_text.
    replace_text(h, text, 0);
}

constexpr ControlClass kEdits{&paint, nullptr, &set_text, nullptr, nullptr};

}  // namespace

bool edit_user_set_text(Hwnd h, std::string_view text) {
    if (!writable(h) || !focus_for_user(h)) return false;
    // Taken after the focus has moved, as that can run the parent's code.
    const EditState* e = find_part<EditState>(h);
    std::string wanted;
    const bool digits = (get_window_style(h) & ES_NUMBER) != 0;
    for (size_t i = 0; i < text.size(); i = next_char(text, i)) {
        const std::string_view ch = text.substr(i, char_len_at(text, i));
        // With ES_NUMBER everything but the digits is dropped: "12a3" becomes "123". The limit is
        // applied after this, so dropped characters don't use it up.
        if (!digits || (ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9')) wanted.append(ch);
    }
    const std::string kept = first_chars(wanted, e->limit);
    replace_text(h, kept, kept.size());
    return true;
}

int64_t edit_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    int64_t result = 0;
    if (common_message(h, kEdits, message, wParam, lParam, result)) return result;
    // The messages handled below can send others, so the state is looked up at each use.
    const Live<EditState> e = live<EditState>(h);
    if (!e) return def_window_proc(h, message, wParam, lParam);
    switch (message) {
        case WM_SIZE:
            keep_caret_visible(h);
            return 0;
        case WM_GETDLGCODE:
            // Asks for characters and arrow keys but not for all keys, which leaves Enter and
            // Escape to the dialog.
            return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        case EM_GETSEL:
            return make_lparam(int32_t(sel_start(*e)), int32_t(sel_end(*e)));
        case EM_SETSEL: {
            const size_t len = get_window_text(h).size();
            const int64_t start = int64_t(wParam), end = lParam;
            // A negative start removes the selection and leaves the caret where it is.
            if (start < 0) {
                set_selection(h, e->caret, e->caret);
                return 0;
            }
            // A negative end, or one past the text, means the end of the text, so 0 and -1 select
            // everything. The caret goes to this end, the anchor to start.
            const size_t last = (end < 0 || uint64_t(end) > len) ? len : size_t(end);
            set_selection(h, std::min(size_t(start), len), last);
            return 0;
        }
        case EM_LIMITTEXT:
            // 0 restores the default limit. Larger values than 32 bits hold are capped instead of
            // wrapping to a small limit. Text already there isn't cut.
            e->limit = wParam == 0 ? kEditDefaultLimit : uint32_t(std::min<uint64_t>(wParam, UINT32_MAX));
            return 0;
        case EM_GETLIMITTEXT:
            return int64_t(e->limit);
        case WM_SETFOCUS:
            focus_notice(h, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            e->selecting = false;
            focus_notice(h, EN_KILLFOCUS);
            return 0;
        case WM_KEYDOWN:
            key_down(h, uint32_t(wParam));
            return 0;
        case WM_CHAR:
            typed_char(h, uint32_t(wParam));
            return 0;
        case WM_LBUTTONDOWN: {
            if (!focus_on_click(h)) return 0;
            const size_t at = position_at(h, low_of(lParam));
            // With Shift held, the click extends the selection from the old anchor.
            set_selection(h, shift_down() ? e->anchor : at, at);
            // With the capture, moves outside the window still come here and the drag goes on.
            set_capture(h);
            // The calls above send messages, so the control is checked again.
            if (e) e->selecting = true;
            return 0;
        }
        case WM_MOUSEMOVE:
            if (e->selecting) set_selection(h, e->anchor, position_at(h, low_of(lParam)));
            return 0;
        case WM_LBUTTONUP:
            if (e->selecting) {
                // Cleared before the release, so the WM_CAPTURECHANGED it causes finds the drag
                // already over.
                e->selecting = false;
                release_capture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Another window took the capture, so the button's release won't arrive here and the
            // drag ends now.
            if (Hwnd(lParam) != h) e->selecting = false;
            return 0;
        default:
            return def_window_proc(h, message, wParam, lParam);
    }
}

}  // namespace plat::ctl
