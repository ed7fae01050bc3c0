// The combo box class, drop-down list kind: a field showing the selected item and a button;
// opened, the window grows to the height its creator gave it and shows the items below the field,
// above its siblings.
#include <algorithm>

#include "platform/control_internal.h"
#include "platform/dialogs_presenter.h"

namespace plat::ctl {

namespace {

// 0 stands for a window with no record or no font set; line_height turns it into the system font.
Hfont font_of(Hwnd h) {
    const Control* c = find_control(h);
    return c ? c->font : 0;
}

// Whole rows that fit in the open list. The 2 is the list frame's top and bottom pixel: with
// droppedHeight 100, fieldHeight 24 and rows of 18, 74 / 18 gives 4. The least is 1, so
// keep_in_view always has a row to place the index in.
int32_t drop_rows(const ComboState& cb, Hfont font) {
    return std::max((cb.droppedHeight - cb.fieldHeight - 2) / item_height(font), 1);
}

// Scrolls by the least that shows index. With 4 rows and top 0, index 6 gives top 6 - 4 + 1 = 3,
// showing rows 3 to 6. An index of -1 leaves top as it is.
void keep_in_view(ComboState& cb, Hfont font, int32_t index) {
    const int32_t rows = drop_rows(cb, font);
    if (index < 0) return;
    if (index < cb.top) cb.top = index;
    else if (index >= cb.top + rows) cb.top = index - rows + 1;
    // The list never scrolls past its last full page: 10 items in 4 rows let top reach 6, and
    // fewer items than rows hold it at 0.
    cb.top = std::clamp(cb.top, 0, std::max(int32_t(cb.items.size()) - rows, 0));
}

void set_height(Hwnd h, int32_t height, bool raise) {
    const Rect r = get_window_rect(h);
    // SWP_NOMOVE makes the two zeros ignored. HWND_TOP counts only when raise leaves SWP_NOZORDER
    // out, so closing the box doesn't change its place among the siblings.
    set_window_pos(h, HWND_TOP, 0, 0, r.width(), height,
                   SWP_NOMOVE | SWP_NOACTIVATE | (raise ? 0u : SWP_NOZORDER));
}

// The closed field's height follows the font; the open height leaves room for one row at least.
void fit_font(Hwnd h, int32_t openHeight) {
    ComboState* cb = find_part<ComboState>(h);
    if (!cb) return;
    const Hfont font = font_of(h);
    cb->fieldHeight = line_height(font) + 8;
    cb->droppedHeight = std::max(openHeight, cb->fieldHeight + item_height(font) + 2);
    // While the list is open only the stored heights change; close later shrinks the window to the
    // new fieldHeight.
    if (!cb->dropped) set_height(h, cb->fieldHeight, false);
}

// Does nothing when the list is already open, so CBN_DROPDOWN goes out once per opening. The state
// is complete before the first call that can send messages, and cb isn't used after set_height, as
// a handler may have removed the control.
void open(Hwnd h) {
    ComboState* cb = find_part<ComboState>(h);
    if (!cb || cb->dropped) return;
    cb->dropped = true;
    cb->hot = cb->sel;
    keep_in_view(*cb, font_of(h), cb->sel);
    set_height(h, cb->droppedHeight, true);
    // With the capture, a press outside the window also comes to button_down, where row_at answers
    // -1 and the list closes.
    set_capture(h);
    redraw(h);
    changed(h, CONTROL_PRESSED);
    notify_parent(h, CBN_DROPDOWN);
}

void close(Hwnd h) {
    const Live<ComboState> cb = live<ComboState>(h);
    if (!cb || !cb->dropped) return;
    // Cleared before the capture is released: the WM_CAPTURECHANGED that follows finds the list
    // closed and doesn't close it a second time.
    cb->dropped = false;
    cb->hot = -1;
    if (get_capture() == h) release_capture();
    // Releasing the capture runs message handlers, so the part is looked up again before its
    // height is read.
    if (!cb) return;
    set_height(h, cb->fieldHeight, false);
    redraw(h);
    changed(h, CONTROL_PRESSED);
    notify_parent(h, CBN_CLOSEUP);
}

// A row highlighted in the open list stays among the items.
void keep_hot(Hwnd h) {
    ComboState* cb = find_part<ComboState>(h);
    // A highlight on row 4 when 4 items are left becomes -1, and Enter then closes the list
    // without choosing.
    if (cb && cb->hot >= int32_t(cb->items.size())) cb->hot = -1;
}

// The field shows the selected item's text.
constexpr ItemClass kComboItems{CB_ADDSTRING, CBS_SORT, CONTROL_SELECTION | CONTROL_TEXT, &keep_hot, nullptr};

bool select(Hwnd h, int32_t index) { return items_select(h, kComboItems, index); }

// The person chose an item (from the open list, or with the keys on the closed box).
void choose(Hwnd h, int32_t index) {
    const Live<ComboState> cb = live<ComboState>(h);
    // Closing comes first, so the parent hears CBN_CLOSEUP before CBN_SELCHANGE. Its answer to the
    // first may destroy the control, hence the test that follows. On a closed box this call does
    // nothing.
    close(h);
    if (!cb) return;
    select(h, index);
    // Sent even when index was selected already; a caller that wants silence then must compare
    // first, as key_down does for the closed box.
    notify_parent(h, CBN_SELCHANGE);
}

// The item under a client point, or -1 on the field, the frame's top or bottom line, or the space
// below the last item. With fieldHeight 24, rows of 18 and top 3, y = 50 gives 3 + 25 / 18 = 4.
int32_t row_at(const ComboState& cb, Hfont font, Point p, int32_t width) {
    if (!cb.dropped || p.x < 0 || p.x >= width || p.y < cb.fieldHeight + 1 || p.y >= cb.droppedHeight - 1) return -1;
    const int32_t i = cb.top + (p.y - cb.fieldHeight - 1) / item_height(font);
    return i < int32_t(cb.items.size()) ? i : -1;
}

void key_down(Hwnd h, uint32_t vk) {
    ComboState* cb = find_part<ComboState>(h);
    if (!cb) return;
    const Hfont font = font_of(h);
    const int32_t last = int32_t(cb->items.size()) - 1;
    const bool alt = get_key_state(VK_MENU) < 0;
    // In the open list the keys move only the highlight; the selection stays until Enter or F4
    // chooses.
    if (cb->dropped) {
        int32_t to = cb->hot;
        switch (vk) {
            case VK_UP: to = cb->hot < 0 ? 0 : cb->hot - 1; break;
            case VK_DOWN: to = cb->hot < 0 ? 0 : cb->hot + 1; break;
            case VK_HOME: to = 0; break;
            case VK_END: to = last; break;
            // A page is one row less than the list shows. With 4 rows, Page Down from row 2 goes
            // to 5; the clamp below handles steps past either end.
            case VK_PRIOR: to = cb->hot - (drop_rows(*cb, font) - 1); break;
            case VK_NEXT: to = cb->hot + (drop_rows(*cb, font) - 1); break;
            case VK_RETURN:
            case VK_F4:
                if (cb->hot >= 0) choose(h, cb->hot);
                else close(h);
                return;
            case VK_ESCAPE: close(h); return;
            default: return;
        }
        // An empty list has last = -1, which would give std::clamp a lower bound above its upper
        // one.
        if (last < 0) return;
        cb->hot = std::clamp(to, 0, last);
        keep_in_view(*cb, font, cb->hot);
        redraw(h);
        return;
    }
    if (vk == VK_F4 || (alt && vk == VK_DOWN)) {
        open(h);
        return;
    }
    if (last < 0) return;
    const int32_t sel = cb->sel;
    int32_t to = sel;
    switch (vk) {
        case VK_UP:
        case VK_LEFT: to = sel < 0 ? 0 : sel - 1; break;
        case VK_DOWN:
        case VK_RIGHT: to = sel < 0 ? 0 : sel + 1; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = last; break;
        default: return;
    }
    to = std::clamp(to, 0, last);
    // At either end of the list the clamped index equals the selection, and the parent gets no
    // CBN_SELCHANGE.
    if (to != sel) choose(h, to);
}

void button_down(Hwnd h, Point p) {
    const ComboState* cb = find_part<ComboState>(h);
    if (!cb) return;
    if (cb->dropped) {
        const int32_t row = row_at(*cb, font_of(h), p, get_client_rect(h).width());
        if (row >= 0) choose(h, row);
        else close(h);
        return;
    }
    // Taking the focus may run the parent's code, so the list opens only if the control is still
    // there and has it.
    if (focus_on_click(h)) open(h);
}

void paint(Hdc dc, Hwnd h, const Control& c, const Rect& r) {
    const ComboState& cb = *part_of<ComboState>(c);
    const bool enabled = is_window_enabled(h);
    const int32_t fh = std::min(cb.fieldHeight, r.height());
    const Rect field{0, 0, r.width(), fh};
    framed_field(dc, field, enabled ? kWindow : kFace);
    // The button is a square inside the field's frame: a field 24 high and 100 wide gives bw 22
    // and a button from x 77 to 99.
    const int32_t bw = std::max(fh - 2, 0);
    const Rect button{field.right - 1 - bw, 1, field.right - 1, fh - 1};
    button_face(dc, button, cb.dropped);
    // A down-pointing triangle in the button.
    const int32_t cx = (button.left + button.right) / 2 + (cb.dropped ? 1 : 0);
    const int32_t cy = (button.top + button.bottom) / 2 - 1 + (cb.dropped ? 1 : 0);
    // Four rows of 7, 5, 3 and 1 pixels, each centred on cx.
    for (int32_t i = 0; i < 4; ++i) hline(dc, cx - 3 + i, cx + 4 - i, cy + i, text_ink(enabled));
    const int32_t lh = line_height(c.font);
    const Rect textBox{2, 2, button.left - 1, fh - 2};
    // An open box shows the highlighted row instead of the field's focus look.
    const bool focused = get_focus() == h && !cb.dropped;
    if (focused) fill(dc, textBox, kSelection);
    if (has_item(cb, cb.sel))
        draw_text(dc, kItemTextPad, (fh - lh) / 2, cb.items[size_t(cb.sel)].text, focused ? kSelectionText : text_ink(enabled));
    if (focused) focus_rect(dc, textBox);
    if (cb.dropped && r.height() > fh) {
        const Rect list{0, fh, r.width(), r.height()};
        fill(dc, list, kWindow);
        frame(dc, list, kDark);
        const int32_t ih = item_height(c.font);
        for (int32_t i = cb.top, y = fh + 1; i < int32_t(cb.items.size()) && y < r.height() - 1; ++i, y += ih) {
            // The last row is cut short so that it doesn't paint over the frame.
            const Rect row{1, y, r.width() - 1, std::min(y + ih, r.height() - 1)};
            draw_item(dc, row, cb.items[size_t(i)].text, i == cb.hot, kDark);
        }
    }
}

// The creation height is taken as the open height; the window shrinks to the field at once.
void created(Hwnd h, const CreateStruct& cs) { fit_font(h, cs.height); }

// The field shows the selected item.
std::string shown_text(Hwnd h) {
    std::string t;
    if (const ComboState* cb = find_part<ComboState>(h); cb && cb->sel >= 0) items_text(*cb, cb->sel, &t);
    return t;
}

void font_set(Hwnd h) {
    // The present open height is passed back in, so a new font changes it only when one row would
    // no longer fit.
    if (const ComboState* cb = find_part<ComboState>(h)) fit_font(h, cb->droppedHeight);
}

constexpr ControlClass kCombos{&paint, &created, &set_kept_text, &shown_text, &font_set};

}  // namespace

bool combo_user_select(Hwnd h, int32_t index) {
    if (!items_user_choice(h, index)) return false;
    choose(h, index);
    return true;
}

int64_t combobox_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    int64_t result = 0;
    if (common_message(h, kCombos, message, wParam, lParam, result)) return result;
    if (item_message(h, kComboItems, message, wParam, lParam, result)) return result;
    const Live<ComboState> cb = live<ComboState>(h);
    if (!cb) return def_window_proc(h, message, wParam, lParam);
    switch (message) {
        case WM_GETDLGCODE:
            // While the list is open the box asks for all keys, so Enter and Escape reach key_down
            // and not the dialog's buttons.
            return cb->dropped ? DLGC_WANTALLKEYS | DLGC_WANTARROWS : DLGC_WANTARROWS;
        case CB_SHOWDROPDOWN:
            if (wParam) open(h);
            else close(h);
            return 1;
        case CB_GETDROPPEDSTATE:
            return cb->dropped ? 1 : 0;
        case CB_GETITEMHEIGHT:
            // A wParam of -1 asks for the field's height; other values get the height of a row.
            return int64_t(wParam) == -1 ? cb->fieldHeight : item_height(font_of(h));
        case WM_SETFOCUS:
            focus_notice(h, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            close(h);
            // The CBN_CLOSEUP sent by close may have destroyed the control.
            if (cb) focus_notice(h, CBN_KILLFOCUS);
            return 0;
        case WM_KEYDOWN:
            key_down(h, uint32_t(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            button_down(h, point_of(lParam));
            return 0;
        case WM_MOUSEMOVE:
            if (cb->dropped) {
                const int32_t row = row_at(*cb, font_of(h), point_of(lParam), get_client_rect(h).width());
                // Off the rows the last highlight stays, and a move within one row costs no
                // redraw.
                if (row >= 0 && row != cb->hot) {
                    cb->hot = row;
                    redraw(h);
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            // lParam is the window that gains the capture; losing it to another closes the list.
            if (cb->dropped && Hwnd(lParam) != h) close(h);
            return 0;
        default:
            return def_window_proc(h, message, wParam, lParam);
    }
}

}  // namespace plat::ctl
