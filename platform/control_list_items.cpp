// The item list that list boxes and combo boxes share: adding, inserting, deleting and reading
// items, and the item messages both classes answer alike.
#include <algorithm>
#include <cctype>

#include "platform/control_internal.h"

namespace plat::ctl {

namespace {

// The item messages, in the order both classes number them from their ADDSTRING.
enum ItemMessage : uint32_t {
    ADDSTRING,
    INSERTSTRING,
    DELETESTRING,
    RESETCONTENT,
    SETCURSEL,
    GETCURSEL,
    GETCOUNT,
    GETTEXT,
    GETTEXTLEN,
    SETITEMDATA,
    GETITEMDATA,
    ITEM_MESSAGES
};

constexpr bool numbered_alike(uint32_t lb, uint32_t cb, ItemMessage m) {
    return lb - LB_ADDSTRING == m && cb - CB_ADDSTRING == m;
}
static_assert(numbered_alike(LB_INSERTSTRING, CB_INSERTSTRING, INSERTSTRING));
static_assert(numbered_alike(LB_DELETESTRING, CB_DELETESTRING, DELETESTRING));
static_assert(numbered_alike(LB_RESETCONTENT, CB_RESETCONTENT, RESETCONTENT));
static_assert(numbered_alike(LB_SETCURSEL, CB_SETCURSEL, SETCURSEL));
static_assert(numbered_alike(LB_GETCURSEL, CB_GETCURSEL, GETCURSEL));
static_assert(numbered_alike(LB_GETCOUNT, CB_GETCOUNT, GETCOUNT));
static_assert(numbered_alike(LB_GETTEXT, CB_GETLBTEXT, GETTEXT));
static_assert(numbered_alike(LB_GETTEXTLEN, CB_GETLBTEXTLEN, GETTEXTLEN));
static_assert(numbered_alike(LB_SETITEMDATA, CB_SETITEMDATA, SETITEMDATA));
static_assert(numbered_alike(LB_GETITEMDATA, CB_GETITEMDATA, GETITEMDATA));

constexpr int64_t kNoItem = -1;
static_assert(kNoItem == LB_ERR && kNoItem == CB_ERR);

void items_changed(Hwnd h, const ItemClass& cls) {
    if (cls.fit) cls.fit(h);
    redraw(h);
    changed(h, CONTROL_ITEMS | CONTROL_SELECTION);
}

int compare_nocase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int32_t item_height(const Control& c) { return line_height(c.font) + 2; }

bool has_item(const Control& c, int64_t index) { return index >= 0 && uint64_t(index) < c.items.size(); }

int64_t items_add(Control& c, std::string text, bool sorted) {
    size_t at = c.items.size();
    if (sorted) {
        at = 0;
        while (at < c.items.size() && compare_nocase(c.items[at].text, text) <= 0) ++at;
    }
    return items_insert(c, int64_t(at), std::move(text));
}

int64_t items_insert(Control& c, int64_t index, std::string text) {
    if (index < 0 || uint64_t(index) > c.items.size()) index = int64_t(c.items.size());
    c.items.insert(c.items.begin() + index, ListItem{std::move(text), 0});
    if (c.sel >= index) ++c.sel;
    return index;
}

int64_t items_delete(Control& c, int64_t index) {
    if (!has_item(c, index)) return kNoItem;
    c.items.erase(c.items.begin() + index);
    if (c.sel == index) c.sel = -1;
    else if (c.sel > index) --c.sel;
    if (c.hot >= int32_t(c.items.size())) c.hot = -1;
    return int64_t(c.items.size());
}

int64_t items_text(const Control& c, int64_t index, std::string* out) {
    if (!has_item(c, index)) return kNoItem;
    if (out) *out = c.items[size_t(index)].text;
    return int64_t(c.items[size_t(index)].text.size());
}

bool items_select(Hwnd h, const ItemClass& cls, int32_t index) {
    Control* c = find_control(h);
    if (!c || index < -1 || index >= int32_t(c->items.size())) return false;
    const bool diff = c->sel != index;
    c->sel = index;
    if (diff) {
        redraw(h);
        changed(h, cls.selectionChange);
    }
    if (cls.showItem) cls.showItem(h, index);
    return diff;
}

bool items_user_choice(Hwnd h, int32_t index) {
    const Control* c = find_control(h);
    return c && has_item(*c, index) && focus_for_user(h);
}

void draw_item(Hdc dc, const Rect& row, std::string_view text, bool highlighted, Colorref ink) {
    if (highlighted) fill(dc, row, kSelection);
    draw_text(dc, kItemTextPad, row.top + 1, text, highlighted ? kSelectionText : ink);
}

bool item_message(Hwnd h, const ItemClass& cls, uint32_t message, uint64_t wParam, int64_t lParam, int64_t& result) {
    Control* c = find_control(h);
    if (!c || message < cls.firstMessage || message - cls.firstMessage >= ITEM_MESSAGES) return false;
    const int64_t index = int64_t(wParam);
    switch (ItemMessage(message - cls.firstMessage)) {
        case ADDSTRING:
            result = items_add(*c, text_of(lParam), (get_window_style(h) & cls.sortStyle) != 0);
            items_changed(h, cls);
            break;
        case INSERTSTRING:
            result = items_insert(*c, index, text_of(lParam));
            items_changed(h, cls);
            break;
        case DELETESTRING:
            result = items_delete(*c, index);
            if (result >= 0) items_changed(h, cls);
            break;
        case RESETCONTENT:
            c->items.clear();
            c->sel = -1;
            c->hot = -1;
            c->top = 0;
            items_changed(h, cls);
            result = 0;
            break;
        case SETCURSEL:
            if (index < -1 || index >= int64_t(c->items.size())) {
                result = kNoItem;
                break;
            }
            items_select(h, cls, int32_t(index));
            result = index < 0 ? kNoItem : index;
            break;
        case GETCURSEL: result = c->sel < 0 ? kNoItem : c->sel; break;
        case GETCOUNT: result = int64_t(c->items.size()); break;
        case GETTEXT: result = items_text(*c, index, reinterpret_cast<std::string*>(lParam)); break;
        case GETTEXTLEN: result = items_text(*c, index, nullptr); break;
        case SETITEMDATA:
            if (!has_item(*c, index)) {
                result = kNoItem;
                break;
            }
            c->items[size_t(index)].data = lParam;
            changed(h, CONTROL_ITEMS);
            result = 0;
            break;
        case GETITEMDATA: result = has_item(*c, index) ? c->items[size_t(index)].data : kNoItem; break;
        case ITEM_MESSAGES: return false;
    }
    return true;
}

}  // namespace plat::ctl
