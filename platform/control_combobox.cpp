// The combo box class, drop-down list kind: a field showing the selected item and a button;
// opened, the window grows to the height its creator gave it and shows the items below the field,
// above its siblings.
#include <algorithm>

#include "platform/control_internal.h"
#include "platform/dialogs_presenter.h"

namespace plat::ctl {

namespace {

int32_t field_height(const Control& c) { return line_height(c.font) + 8; }

int32_t drop_rows(const Control& c) {
    return std::max((c.droppedHeight - c.fieldHeight - 2) / item_height(c), 1);
}

void keep_in_view(Control& c, int32_t index) {
    const int32_t rows = drop_rows(c);
    if (index < 0) return;
    if (index < c.top) c.top = index;
    else if (index >= c.top + rows) c.top = index - rows + 1;
    c.top = std::clamp(c.top, 0, std::max(int32_t(c.items.size()) - rows, 0));
}

void set_height(Hwnd h, int32_t height, bool raise) {
    const Rect r = get_window_rect(h);
    set_window_pos(h, HWND_TOP, 0, 0, r.width(), height,
                   SWP_NOMOVE | SWP_NOACTIVATE | (raise ? 0u : SWP_NOZORDER));
}

// The closed field's height follows the font; the open height leaves room for one row at least.
void fit_font(Hwnd h, Control& c, int32_t openHeight) {
    c.fieldHeight = field_height(c);
    c.droppedHeight = std::max(openHeight, c.fieldHeight + item_height(c) + 2);
    if (!c.dropped) set_height(h, c.fieldHeight, false);
}

void open(Hwnd h) {
    Control* c = find_control(h);
    if (!c || c->dropped) return;
    c->dropped = true;
    c->hot = c->sel;
    keep_in_view(*c, c->sel);
    set_height(h, c->droppedHeight, true);
    set_capture(h);
    redraw(h);
    changed(h, CONTROL_PRESSED);
    notify_parent(h, CBN_DROPDOWN);
}

void close(Hwnd h) {
    Control* c = find_control(h);
    if (!c || !c->dropped) return;
    c->dropped = false;
    c->hot = -1;
    if (get_capture() == h) release_capture();
    if (!(c = find_control(h))) return;
    set_height(h, c->fieldHeight, false);
    redraw(h);
    changed(h, CONTROL_PRESSED);
    notify_parent(h, CBN_CLOSEUP);
}

// The field shows the selected item's text.
constexpr ItemClass kComboItems{CB_ADDSTRING, CBS_SORT, CONTROL_SELECTION | CONTROL_TEXT, nullptr, nullptr};

bool select(Hwnd h, int32_t index) { return items_select(h, kComboItems, index); }

// The person chose an item (from the open list, or with the keys on the closed box).
void choose(Hwnd h, int32_t index) {
    close(h);
    if (!find_control(h)) return;
    select(h, index);
    notify_parent(h, CBN_SELCHANGE);
}

int32_t row_at(const Control& c, Point p, int32_t width) {
    if (!c.dropped || p.x < 0 || p.x >= width || p.y < c.fieldHeight + 1 || p.y >= c.droppedHeight - 1) return -1;
    const int32_t i = c.top + (p.y - c.fieldHeight - 1) / item_height(c);
    return i < int32_t(c.items.size()) ? i : -1;
}

void key_down(Hwnd h, uint32_t vk) {
    Control* c = find_control(h);
    if (!c) return;
    const int32_t last = int32_t(c->items.size()) - 1;
    const bool alt = get_key_state(VK_MENU) < 0;
    if (c->dropped) {
        int32_t to = c->hot;
        switch (vk) {
            case VK_UP: to = c->hot < 0 ? 0 : c->hot - 1; break;
            case VK_DOWN: to = c->hot < 0 ? 0 : c->hot + 1; break;
            case VK_HOME: to = 0; break;
            case VK_END: to = last; break;
            case VK_PRIOR: to = c->hot - (drop_rows(*c) - 1); break;
            case VK_NEXT: to = c->hot + (drop_rows(*c) - 1); break;
            case VK_RETURN:
            case VK_F4:
                if (c->hot >= 0) choose(h, c->hot);
                else close(h);
                return;
            case VK_ESCAPE: close(h); return;
            default: return;
        }
        if (last < 0) return;
        c->hot = std::clamp(to, 0, last);
        keep_in_view(*c, c->hot);
        redraw(h);
        return;
    }
    if (vk == VK_F4 || (alt && vk == VK_DOWN)) {
        open(h);
        return;
    }
    if (last < 0) return;
    int32_t to = c->sel;
    switch (vk) {
        case VK_UP:
        case VK_LEFT: to = c->sel < 0 ? 0 : c->sel - 1; break;
        case VK_DOWN:
        case VK_RIGHT: to = c->sel < 0 ? 0 : c->sel + 1; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = last; break;
        default: return;
    }
    to = std::clamp(to, 0, last);
    if (to != c->sel) choose(h, to);
}

void button_down(Hwnd h, Point p) {
    Control* c = find_control(h);
    if (!c) return;
    if (c->dropped) {
        const int32_t row = row_at(*c, p, get_client_rect(h).width());
        if (row >= 0) choose(h, row);
        else close(h);
        return;
    }
    if (focus_on_click(h)) open(h);
}

void paint(Hdc dc, Hwnd h, const Control& c, const Rect& r) {
    const bool enabled = is_window_enabled(h);
    const int32_t fh = std::min(c.fieldHeight, r.height());
    const Rect field{0, 0, r.width(), fh};
    framed_field(dc, field, enabled ? kWindow : kFace);
    const int32_t bw = std::max(fh - 2, 0);
    const Rect button{field.right - 1 - bw, 1, field.right - 1, fh - 1};
    button_face(dc, button, c.dropped);
    // A down-pointing triangle in the button.
    const int32_t cx = (button.left + button.right) / 2 + (c.dropped ? 1 : 0);
    const int32_t cy = (button.top + button.bottom) / 2 - 1 + (c.dropped ? 1 : 0);
    for (int32_t i = 0; i < 4; ++i) hline(dc, cx - 3 + i, cx + 4 - i, cy + i, text_ink(enabled));
    const int32_t lh = line_height(c.font);
    const Rect textBox{2, 2, button.left - 1, fh - 2};
    const bool focused = get_focus() == h && !c.dropped;
    if (focused) fill(dc, textBox, kSelection);
    if (has_item(c, c.sel))
        draw_text(dc, kItemTextPad, (fh - lh) / 2, c.items[size_t(c.sel)].text, focused ? kSelectionText : text_ink(enabled));
    if (focused) focus_rect(dc, textBox);
    if (c.dropped && r.height() > fh) {
        const Rect list{0, fh, r.width(), r.height()};
        fill(dc, list, kWindow);
        frame(dc, list, kDark);
        const int32_t ih = item_height(c);
        for (int32_t i = c.top, y = fh + 1; i < int32_t(c.items.size()) && y < r.height() - 1; ++i, y += ih) {
            const Rect row{1, y, r.width() - 1, std::min(y + ih, r.height() - 1)};
            draw_item(dc, row, c.items[size_t(i)].text, i == c.hot, kDark);
        }
    }
}

}  // namespace

bool combo_user_select(Hwnd h, int32_t index) {
    if (!items_user_choice(h, index)) return false;
    choose(h, index);
    return true;
}

int64_t combobox_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    int64_t result = 0;
    if (message != WM_CREATE && common_message(h, message, wParam, lParam, result)) {
        if (message == WM_SETFONT)
            if (Control* c = find_control(h)) fit_font(h, *c, c->droppedHeight);
        return result;
    }
    if (item_message(h, kComboItems, message, wParam, lParam, result)) return result;
    Control* c = find_control(h);
    if (!c && message != WM_CREATE) return def_window_proc(h, message, wParam, lParam);
    switch (message) {
        case WM_CREATE: {
            const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
            fit_font(h, make_control(h, ControlKind::ComboBox), cs ? cs->height : 0);
            return 0;
        }
        case WM_PAINT:
            paint_control(h, &paint);
            return 0;
        case WM_GETDLGCODE:
            return c->dropped ? DLGC_WANTALLKEYS | DLGC_WANTARROWS : DLGC_WANTARROWS;
        case WM_SETTEXT:
            set_window_text(h, text_of(lParam));
            return 1;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: {
            std::string t;
            if (c->sel >= 0) items_text(*c, c->sel, &t);
            return text_answer(message, lParam, t);
        }
        case CB_SHOWDROPDOWN:
            if (wParam) open(h);
            else close(h);
            return 1;
        case CB_GETDROPPEDSTATE:
            return c->dropped ? 1 : 0;
        case CB_GETITEMHEIGHT:
            return int64_t(wParam) == -1 ? c->fieldHeight : item_height(*c);
        case WM_SETFOCUS:
            focus_notice(h, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            close(h);
            if (find_control(h)) focus_notice(h, CBN_KILLFOCUS);
            return 0;
        case WM_KEYDOWN:
            key_down(h, uint32_t(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            button_down(h, point_of(lParam));
            return 0;
        case WM_MOUSEMOVE:
            if (c->dropped) {
                const int32_t row = row_at(*c, point_of(lParam), get_client_rect(h).width());
                if (row >= 0 && row != c->hot) {
                    c->hot = row;
                    redraw(h);
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (c->dropped && Hwnd(lParam) != h) close(h);
            return 0;
        default:
            return def_window_proc(h, message, wParam, lParam);
    }
}

}  // namespace plat::ctl
