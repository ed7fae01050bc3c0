// The item list that list boxes and combo boxes share: adding, inserting, deleting and reading
// items, and the item messages both classes answer alike.
#include <algorithm>
#include <cctype>

#include "platform/control_internal.h"
#include "platform/invariant.h"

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

// Each assertion below proves that a list box message and its combo box twin lie the same distance
// past their ADDSTRING. item_message relies on this when it subtracts the class's first message
// and switches on one enum for both classes.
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

// One value serves as the error answer of both classes, and it is also what ListState holds in sel
// while nothing is selected.
constexpr int64_t kNoItem = -1;
static_assert(kNoItem == LB_ERR && kNoItem == CB_ERR);

// The class's fit hook, which may be null, runs before the redraw and the notice, so both come
// after the view has been adjusted to the new item count.
void items_changed(Hwnd h, const ItemClass& cls) {
    if (cls.fit) cls.fit(h);
    redraw(h);
    changed(h, CONTROL_ITEMS | CONTROL_SELECTION);
}

// Gives -1, 0 or 1. When one text is a prefix of the other, the shorter sorts first: "ab" against
// "ABC" matches for two characters, then gives -1.
int compare_nocase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // above 127 can be.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int32_t item_height(Hfont font) { return line_height(font) + 2; }

bool has_item(const ListState& l, int64_t index) { return index >= 0 && uint64_t(index) < l.items.size(); }

// The sorted scan passes items that compare equal, so a new duplicate lands after the old ones:
// adding "bob" to "apple", "Bob" gives index 2. In a list not in order, it stops at the first
// greater item.
int64_t items_add(ListState& l, std::string text, bool sorted) {
    size_t at = l.items.size();
    if (sorted) {
        at = 0;
        while (at < l.items.size() && compare_nocase(l.items[at].text, text) <= 0) ++at;
    }
    return items_insert(l, int64_t(at), std::move(text));
}

// An index outside 0 to size, -1 included, means append. The returned index is where the item
// really went.
int64_t items_insert(ListState& l, int64_t index, std::string text) {
    if (index < 0 || uint64_t(index) > l.items.size()) index = int64_t(l.items.size());
    l.items.insert(l.items.begin() + index, ListItem{std::move(text), 0});
    // The selection follows its item, not its number: with item 2 selected, an insert at 1 makes
    // it 3. A sel of -1 is below every valid index and stays put.
    if (l.sel >= index) ++l.sel;
    return index;
}

// Answers the number of items left, so 0 is a success (the last item went) and only a negative
// result is a failure.
int64_t items_delete(ListState& l, int64_t index) {
    if (!has_item(l, index)) return kNoItem;
    l.items.erase(l.items.begin() + index);
    if (l.sel == index) l.sel = -1;
    else if (l.sel > index) --l.sel;
    return int64_t(l.items.size());
}

int64_t items_text(const ListState& l, int64_t index, std::string* out) {
    if (!has_item(l, index)) return kNoItem;
    if (out) *out = l.items[size_t(index)].text;
    return int64_t(l.items[size_t(index)].text.size());
}

// An index of -1 clears the selection. The result is true only when the selection moved; a refused
// index and an unchanged one both give false.
bool items_select(Hwnd h, const ItemClass& cls, int32_t index) {
    ListState* l = find_list(h);
    if (!l || index < -1 || index >= int32_t(l->items.size())) return false;
    const bool diff = l->sel != index;
    l->sel = index;
    if (diff) {
        redraw(h);
        changed(h, cls.selectionChange);
    }
    // Runs even when the selection did not change, so choosing the selected item again still
    // brings it back into view.
    if (cls.showItem) cls.showItem(h, index);
    return diff;
}

// The index is checked before the focus, so a choice of an item that does not exist leaves the
// focus alone.
bool items_user_choice(Hwnd h, int32_t index) {
    const ListState* l = find_list(h);
    return l && has_item(*l, index) && focus_for_user(h);
}

void draw_item(Hdc dc, const Rect& row, std::string_view text, bool highlighted, Colorref ink) {
    if (highlighted) fill(dc, row, kSelection);
    draw_text(dc, kItemTextPad, row.top + 1, text, highlighted ? kSelectionText : ink);
}

bool item_message(Hwnd h, const ItemClass& cls, uint32_t message, uint64_t wParam, int64_t lParam, int64_t& result) {
    ListState* l = find_list(h);
    // The lower bound has to be tested first: the subtraction is unsigned and would wrap for a
    // smaller message.
    if (!l || message < cls.firstMessage || message - cls.firstMessage >= ITEM_MESSAGES) return false;
    const int64_t index = int64_t(wParam);
    switch (ItemMessage(message - cls.firstMessage)) {
        case ADDSTRING:
            result = items_add(*l, text_of(lParam), (get_window_style(h) & cls.sortStyle) != 0);
            items_changed(h, cls);
            break;
        case INSERTSTRING:
            result = items_insert(*l, index, text_of(lParam));
            items_changed(h, cls);
            break;
        case DELETESTRING:
            result = items_delete(*l, index);
            if (result >= 0) items_changed(h, cls);
            break;
        case RESETCONTENT:
            l->items.clear();
            l->sel = -1;
            l->top = 0;
            items_changed(h, cls);
            result = 0;
            break;
        case SETCURSEL:
            // The range is checked in 64 bits before the index is narrowed to 32, so a huge wParam
            // cannot wrap into a valid index.
            if (index < -1 || index >= int64_t(l->items.size())) {
                result = kNoItem;
                break;
            }
            items_select(h, cls, int32_t(index));
            // Clearing with -1 succeeds yet answers the same value as a refused index.
            result = index < 0 ? kNoItem : index;
            break;
        case GETCURSEL: result = l->sel < 0 ? kNoItem : l->sel; break;
        case GETCOUNT: result = int64_t(l->items.size()); break;
        case GETTEXT: result = items_text(*l, index, reinterpret_cast<std::string*>(lParam)); break;
        case GETTEXTLEN: result = items_text(*l, index, nullptr); break;
        case SETITEMDATA:
            if (!has_item(*l, index)) {
                result = kNoItem;
                break;
            }
            l->items[size_t(index)].data = lParam;
            changed(h, CONTROL_ITEMS);
            result = 0;
            break;
        case GETITEMDATA: result = has_item(*l, index) ? l->items[size_t(index)].data : kNoItem; break;
        case ITEM_MESSAGES:  // refused above
            ZOLT_INVARIANT(false && "item message offset past the table");
            return false;
    }
    return true;
}

}  // namespace plat::ctl
