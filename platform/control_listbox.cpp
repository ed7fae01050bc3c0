// The list box class: a column of text items, one of which may be selected, scrolled with the
// window's standard vertical bar.
#include <algorithm>

#include "platform/control_internal.h"
#include "platform/dialogs_presenter.h"

namespace plat::ctl {

namespace {

int32_t visible_rows(Hwnd h, const Control& c) {
    return std::max((get_client_rect(h).height() - 2) / item_height(c), 1);
}

int32_t max_top(Hwnd h, const Control& c) { return std::max(int32_t(c.items.size()) - visible_rows(h, c), 0); }

bool syncing = false;  // the bar's showing or hiding resizes the client area, which syncs again

void sync_bar(Hwnd h) {
    Control* c = find_control(h);
    if (!c || syncing || !(get_window_style(h) & WS_VSCROLL)) return;
    syncing = true;
    c->top = std::clamp(c->top, 0, max_top(h, *c));
    set_scroll_range(h, SB_VERT, 0, max_top(h, *c), true);
    if ((c = find_control(h))) {
        c->top = std::clamp(c->top, 0, max_top(h, *c));
        set_scroll_pos(h, SB_VERT, c->top, true);
    }
    syncing = false;
}

void set_top(Hwnd h, int32_t top) {
    Control* c = find_control(h);
    if (!c) return;
    top = std::clamp(top, 0, max_top(h, *c));
    if (top == c->top) return;
    c->top = top;
    sync_bar(h);
    redraw(h);
    changed(h, CONTROL_POSITION);
}

void show_item(Hwnd h, int32_t index) {
    Control* c = find_control(h);
    if (!c || index < 0) return;
    const int32_t rows = visible_rows(h, *c);
    if (index < c->top) set_top(h, index);
    else if (index >= c->top + rows) set_top(h, index - rows + 1);
}

constexpr ItemClass kListItems{LB_ADDSTRING, LBS_SORT, CONTROL_SELECTION, &sync_bar, &show_item};

bool select(Hwnd h, int32_t index) { return items_select(h, kListItems, index); }

void key_down(Hwnd h, uint32_t vk) {
    Control* c = find_control(h);
    if (!c || c->items.empty()) return;
    const int32_t last = int32_t(c->items.size()) - 1;
    const int32_t rows = visible_rows(h, *c);
    int32_t to = c->sel;
    switch (vk) {
        case VK_UP: to = c->sel < 0 ? 0 : c->sel - 1; break;
        case VK_DOWN: to = c->sel < 0 ? 0 : c->sel + 1; break;
        case VK_PRIOR: to = c->sel < 0 ? 0 : c->sel - (rows - 1); break;
        case VK_NEXT: to = c->sel < 0 ? 0 : c->sel + (rows - 1); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = last; break;
        default: return;
    }
    if (select(h, std::clamp(to, 0, last))) notify_parent(h, LBN_SELCHANGE);
}

void click(Hwnd h, Point p) {
    if (!find_control(h) || !focus_on_click(h)) return;
    Control* c = find_control(h);
    const int32_t index = p.y < 1 ? -1 : c->top + (p.y - 1) / item_height(*c);
    if (!has_item(*c, index)) return;
    const uint64_t t = now_ms();
    const bool twice = c->clickValid && c->lastClickItem == index && t - c->lastClickMs <= kDoubleClickMs;
    c->clickValid = !twice;
    c->lastClickItem = index;
    c->lastClickMs = t;
    if (twice) {
        if (select(h, index)) notify_parent(h, LBN_SELCHANGE);
        if (find_control(h)) notify_parent(h, LBN_DBLCLK);
        return;
    }
    select(h, index);
    notify_parent(h, LBN_SELCHANGE);
}

void scrolled(Hwnd h, uint64_t wParam) {
    Control* c = find_control(h);
    if (!c) return;
    const int32_t rows = visible_rows(h, *c);
    switch (scroll_code(wParam)) {
        case SB_LINEUP: set_top(h, c->top - 1); break;
        case SB_LINEDOWN: set_top(h, c->top + 1); break;
        case SB_PAGEUP: set_top(h, c->top - rows); break;
        case SB_PAGEDOWN: set_top(h, c->top + rows); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: set_top(h, scroll_position(wParam)); break;
        case SB_TOP: set_top(h, 0); break;
        case SB_BOTTOM: set_top(h, max_top(h, *c)); break;
        default: break;
    }
}

void paint(Hdc dc, Hwnd h, const Control& c, const Rect& r) {
    const bool enabled = is_window_enabled(h);
    framed_field(dc, r, kWindow);
    intersect_clip_rect(dc, 1, 1, r.right - 1, r.bottom - 1);
    const int32_t ih = item_height(c);
    const bool focused = get_focus() == h;
    for (int32_t i = c.top, y = 1; i < int32_t(c.items.size()) && y < r.bottom - 1; ++i, y += ih) {
        const Rect row{1, y, r.right - 1, y + ih};
        const bool chosen = i == c.sel;
        draw_item(dc, row, c.items[size_t(i)].text, chosen, text_ink(enabled));
        if (chosen && focused) focus_rect(dc, row);
    }
}

}  // namespace

bool list_user_select(Hwnd h, int32_t index, bool doubleClick) {
    if (!items_user_choice(h, index)) return false;
    select(h, index);
    notify_parent(h, LBN_SELCHANGE);
    if (doubleClick && find_control(h)) notify_parent(h, LBN_DBLCLK);
    return true;
}

int64_t listbox_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    int64_t result = 0;
    if (message != WM_CREATE && common_message(h, message, wParam, lParam, result)) return result;
    if (item_message(h, kListItems, message, wParam, lParam, result)) return result;
    Control* c = find_control(h);
    if (!c && message != WM_CREATE) return def_window_proc(h, message, wParam, lParam);
    switch (message) {
        case WM_CREATE:
            make_control(h, ControlKind::ListBox);
            return 0;
        case WM_PAINT:
            paint_control(h, &paint);
            return 0;
        case WM_SIZE:
            sync_bar(h);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETTEXT:
            set_window_text(h, text_of(lParam));
            return 1;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            return text_answer(message, lParam, get_window_text(h));
        case LB_SETTOPINDEX:
            if (int64_t(wParam) < 0 || wParam >= std::max<size_t>(c->items.size(), 1)) return LB_ERR;
            set_top(h, int32_t(wParam));
            return 0;
        case LB_GETTOPINDEX:
            return c->top;
        case LB_GETITEMHEIGHT:
            return item_height(*c);
        case WM_VSCROLL:
            scrolled(h, wParam);
            return 0;
        case WM_SETFOCUS:
            focus_notice(h, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            c->clickValid = false;
            focus_notice(h, LBN_KILLFOCUS);
            return 0;
        case WM_KEYDOWN:
            c->clickValid = false;  // a key between two clicks makes them two single clicks
            key_down(h, uint32_t(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            click(h, point_of(lParam));
            return 0;
        default:
            return def_window_proc(h, message, wParam, lParam);
    }
}

}  // namespace plat::ctl
