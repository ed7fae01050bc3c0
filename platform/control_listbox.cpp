// The list box class: a column of text items, one of which may be selected, scrolled with the
// window's standard vertical bar.
#include <algorithm>

#include "platform/control_internal.h"
#include "platform/dialogs_presenter.h"

namespace plat::ctl {

namespace {

Hfont font_of(Hwnd h) {
    const Control* c = find_control(h);
    return c ? c->font : 0;
}

// The 2 is the one pixel of frame at top and bottom. Only whole rows count: a client height of 100
// with 18 pixel items gives 98 / 18 = 5. The minimum of 1 keeps the paging and scrolling sums
// meaningful in a tiny window.
int32_t visible_rows(Hwnd h) { return std::max((get_client_rect(h).height() - 2) / item_height(font_of(h)), 1); }

// The largest top that still fills the view: 20 items with 5 visible rows give 15, and a list that
// fits gives 0.
int32_t max_top(Hwnd h, const ListBoxState& l) { return std::max(int32_t(l.items.size()) - visible_rows(h), 0); }

bool syncing = false;  // the bar's showing or hiding resizes the client area, which syncs again

// Brings top and the bar into agreement after the items, the size or the position changed. The
// syncing flag is shared by all list boxes, and a nested call returns at once, leaving the outer
// call to finish the work.
void sync_bar(Hwnd h) {
    const Live<ListBoxState> l = live<ListBoxState>(h);
    if (!l || syncing || !(get_window_style(h) & WS_VSCROLL)) return;
    syncing = true;
    l->top = std::clamp(l->top, 0, max_top(h, *l));
    set_scroll_range(h, SB_VERT, 0, max_top(h, *l), true);
    // Setting the range can show or hide the bar and so change the client area. The limit is
    // therefore worked out again, and the state is tested again before it is used.
    if (l) {
        l->top = std::clamp(l->top, 0, max_top(h, *l));
        set_scroll_pos(h, SB_VERT, l->top, true);
    }
    syncing = false;
}

void set_top(Hwnd h, int32_t top) {
    ListBoxState* l = find_part<ListBoxState>(h);
    if (!l) return;
    top = std::clamp(top, 0, max_top(h, *l));
    // Scrolling against either end stops here, with no redraw or notice.
    if (top == l->top) return;
    // Has to be stored before sync_bar, which copies l->top to the bar.
    l->top = top;
    sync_bar(h);
    redraw(h);
    changed(h, CONTROL_POSITION);
}

// Scrolls by the least amount that shows the item. With 5 rows and top 3, items 3 to 7 are in
// view: index 2 sets top to 2, and index 9 sets it to 9 - 5 + 1 = 5.
void show_item(Hwnd h, int32_t index) {
    const ListBoxState* l = find_part<ListBoxState>(h);
    if (!l || index < 0) return;
    const int32_t rows = visible_rows(h);
    if (index < l->top) set_top(h, index);
    else if (index >= l->top + rows) set_top(h, index - rows + 1);
}

constexpr ItemClass kListItems{LB_ADDSTRING, LBS_SORT, CONTROL_SELECTION, &sync_bar, &show_item};

bool select(Hwnd h, int32_t index) { return items_select(h, kListItems, index); }

// With nothing selected, the arrow and page keys start at item 0. Moves may overshoot, since the
// target is clamped to the list before it is selected.
void key_down(Hwnd h, uint32_t vk) {
    const ListBoxState* l = find_part<ListBoxState>(h);
    if (!l || l->items.empty()) return;
    const int32_t last = int32_t(l->items.size()) - 1;
    const int32_t rows = visible_rows(h);
    const int32_t sel = l->sel;
    int32_t to = sel;
    switch (vk) {
        case VK_UP: to = sel < 0 ? 0 : sel - 1; break;
        case VK_DOWN: to = sel < 0 ? 0 : sel + 1; break;
        // A page moves one row less than the view holds: with 5 rows, a page down from item 7 goes
        // to 11.
        case VK_PRIOR: to = sel < 0 ? 0 : sel - (rows - 1); break;
        case VK_NEXT: to = sel < 0 ? 0 : sel + (rows - 1); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = last; break;
        default: return;
    }
    // The parent hears of a key only when the selection moved, so pressing up on the first item is
    // silent.
    if (select(h, std::clamp(to, 0, last))) notify_parent(h, LBN_SELCHANGE);
}

void click(Hwnd h, Point p) {
    const Live<ListBoxState> l = live<ListBoxState>(h);
    if (!l || !focus_on_click(h)) return;
    // Rows start below the one pixel frame. With top 3 and 18 pixel items, y = 20 gives 3 + 19 /
    // 18 = 4. A point on the frame gives -1, which has_item refuses, as it does a point below the
    // last item.
    const int32_t index = p.y < 1 ? -1 : l->top + (p.y - 1) / item_height(font_of(h));
    if (!has_item(*l, index)) return;
    const uint64_t t = now_ms();
    const bool twice = l->clickValid && l->lastClickItem == index && t - l->lastClickMs <= kDoubleClickMs;
    // A completed double click is forgotten, so a third quick click starts a new pair instead of
    // counting as another double.
    l->clickValid = !twice;
    l->lastClickItem = index;
    l->lastClickMs = t;
    if (twice) {
        // The first click of the pair has already reported its selection, so it is reported again
        // only if something moved it in between.
        if (select(h, index)) notify_parent(h, LBN_SELCHANGE);
        // The parent's handler ran during the notice and may have destroyed the list, hence the
        // new test.
        if (l) notify_parent(h, LBN_DBLCLK);
        return;
    }
    // Unlike a key, a single click notifies the parent even when the item was already selected.
    select(h, index);
    notify_parent(h, LBN_SELCHANGE);
}

// The targets may lie outside the list, because set_top clamps them.
void scrolled(Hwnd h, uint64_t wParam) {
    const ListBoxState* l = find_part<ListBoxState>(h);
    if (!l) return;
    const int32_t rows = visible_rows(h), top = l->top;
    switch (scroll_code(wParam)) {
        case SB_LINEUP: set_top(h, top - 1); break;
        case SB_LINEDOWN: set_top(h, top + 1); break;
        case SB_PAGEUP: set_top(h, top - rows); break;
        case SB_PAGEDOWN: set_top(h, top + rows); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: set_top(h, scroll_position(wParam)); break;
        case SB_TOP: set_top(h, 0); break;
        case SB_BOTTOM: set_top(h, max_top(h, *l)); break;
        default: break;
    }
}

void paint(Hdc dc, Hwnd h, const Control& c, const Rect& r) {
    const ListBoxState& l = *part_of<ListBoxState>(c);
    const bool enabled = is_window_enabled(h);
    framed_field(dc, r, kWindow);
    // The last row may be only partly visible. The loop still draws it, and the clip keeps it off
    // the frame.
    intersect_clip_rect(dc, 1, 1, r.right - 1, r.bottom - 1);
    const int32_t ih = item_height(c.font);
    const bool focused = get_focus() == h;
    for (int32_t i = l.top, y = 1; i < int32_t(l.items.size()) && y < r.bottom - 1; ++i, y += ih) {
        const Rect row{1, y, r.right - 1, y + ih};
        const bool chosen = i == l.sel;
        draw_item(dc, row, l.items[size_t(i)].text, chosen, text_ink(enabled));
        if (chosen && focused) focus_rect(dc, row);
    }
}

constexpr ControlClass kListBoxes{&paint, nullptr, &set_kept_text, nullptr, nullptr};

}  // namespace

// Acts as a click on an item given by index: it takes the focus and reports the selection even if
// unchanged. True means the choice was accepted, even when the parent then destroyed the list.
bool list_user_select(Hwnd h, int32_t index, bool doubleClick) {
    if (!items_user_choice(h, index)) return false;
    const Live<ListBoxState> l = live<ListBoxState>(h);
    select(h, index);
    notify_parent(h, LBN_SELCHANGE);
    if (doubleClick && l) notify_parent(h, LBN_DBLCLK);
    return true;
}

int64_t listbox_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    int64_t result = 0;
    // The shared handlers get each message first; the switch below sees just what they decline.
    if (common_message(h, kListBoxes, message, wParam, lParam, result)) return result;
    if (item_message(h, kListItems, message, wParam, lParam, result)) return result;
    const Live<ListBoxState> l = live<ListBoxState>(h);
    if (!l) return def_window_proc(h, message, wParam, lParam);
    switch (message) {
        case WM_SIZE:
            sync_bar(h);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case LB_SETTOPINDEX:
            // The maximum with 1 lets an empty list accept top index 0.
            if (int64_t(wParam) < 0 || wParam >= std::max<size_t>(l->items.size(), 1)) return LB_ERR;
            set_top(h, int32_t(wParam));
            return 0;
        case LB_GETTOPINDEX:
            return l->top;
        case LB_GETITEMHEIGHT:
            return item_height(font_of(h));
        case WM_VSCROLL:
            scrolled(h, wParam);
            return 0;
        case WM_SETFOCUS:
            focus_notice(h, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            // Losing the focus ends a pending double click, so a click after coming back counts as
            // a first one.
            l->clickValid = false;
            focus_notice(h, LBN_KILLFOCUS);
            return 0;
        case WM_KEYDOWN:
            l->clickValid = false;  // a key between two clicks makes them two single clicks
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
