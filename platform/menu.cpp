// Menus: resources, the menu table, item states by command id, and the menu input of presenters.
#include "platform/menu.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "platform/window_internal.h"

namespace plat {

namespace {

// Keeps menus in a table from handles to item lists, where a pop-up is a menu of its own named by
// the handle in its item. Resources are templates: loading one builds new menus, so changing a
// loaded menu leaves the template alone. Item states are found by command id through the whole
// tree, and a change is reported to the presenter for the menu that holds the item. Menu input
// from the presenter is checked against the window and its menu before it becomes a message.
struct Item {
    std::string text;
    uint32_t id = 0;
    uint32_t flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR
    Hmenu popup = 0;
};

struct Menu {
    std::vector<Item> items;
};

struct Menus {
    std::unordered_map<Hmenu, Menu> table;
    // The handle given out last. menus_reset leaves it alone, so numbering goes on and old handles
    // do not at once name new menus.
    Hmenu last = 0;
};

Menus& menus() {
    static Menus m;
    return m;
}

struct Resource {
    std::string name;
    std::vector<MenuItemDef> items;
};

// Program data: kept across window_system_reset.
std::vector<Resource>& resources() {
    static std::vector<Resource> r;
    return r;
}

// The cast is needed because std::tolower is undefined for negative values other than EOF, which a
// signed char can hold.
char lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

Menu* find_menu(Hmenu h) {
    auto& t = menus().table;
    auto it = t.find(h);
    return it == t.end() ? nullptr : &it->second;
}

Hmenu new_menu() {
    Menus& m = menus();
    do {
        // Handles run from 1 to 0x7FFFFFFE and then start again at 1, skipping those still in use.
        // 0 is not given out, as it stands for no menu.
        m.last = m.last >= 0x7FFFFFFEu ? 1 : m.last + 1;
    } while (m.table.count(m.last));
    m.table.emplace(m.last, Menu{});
    return m.last;
}

Hmenu build(const std::vector<MenuItemDef>& defs) {
    const Hmenu h = new_menu();
    std::vector<Item> items;
    for (const MenuItemDef& d : defs) {
        Item it;
        it.text = d.text;
        it.id = d.id;
        // Only the state flags are taken from the definition; what makes an item a pop-up or a
        // separator is worked out from its contents below. An item with no text, id 0 and no
        // children becomes a separator.
        it.flags = d.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        if (!d.items.empty())
            it.popup = build(d.items);
        else if (d.text.empty() && d.id == 0)
            it.flags = MF_SEPARATOR;
        items.push_back(std::move(it));
    }
    find_menu(h)->items = std::move(items);
    return h;
}

// The item with the command id in the menu's tree, and the menu holding it.
Item* find_item(Hmenu h, uint32_t id, Hmenu* holder, std::vector<Hmenu>* path, int depth = 0) {
    Menu* m = find_menu(h);
    if (!m || depth > 32) return nullptr;
    // The commands of this menu are tried before any of its pop-ups, so with a duplicate id the
    // one directly in this menu wins.
    for (size_t i = 0; i < m->items.size(); ++i) {
        Item& it = m->items[i];
        if (it.popup == 0 && !(it.flags & MF_SEPARATOR) && it.id == id) {
            if (holder) *holder = h;
            return &it;
        }
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        const Hmenu sub = m->items[i].popup;
        if (!sub) continue;
        // The path grows on the way down and shrinks when a branch fails, so on success it holds
        // just the pop-ups leading to the item, outermost first.
        if (path) path->push_back(sub);
        if (Item* found = find_item(sub, id, holder, path, depth + 1)) return found;
        if (path) path->pop_back();
    }
    return nullptr;
}

// The menu holding a pop-up inside h's tree and its position there.
bool find_parent(Hmenu h, Hmenu popup, Hmenu& parent, int32_t& position, int depth = 0) {
    Menu* m = find_menu(h);
    // Menus nested more than 32 levels below the start are not searched, which bounds the
    // recursion.
    if (!m || depth > 32) return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (m->items[i].popup == popup) {
            parent = h;
            position = int32_t(i);
            return true;
        }
    }
    for (const Item& it : m->items)
        if (it.popup && find_parent(it.popup, popup, parent, position, depth + 1)) return true;
    return false;
}

void notify(Hmenu h) {
    if (Presenter* p = detail::state().presenter) p->menu_changed(h);
}

// A menu text as the user reads it: no '&', nothing after a tab, blanks trimmed, lower case.
std::string plain(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t') break;
        if (text[i] == '&') {
            // A doubled '&' stands for one real '&': "R&&D" becomes "r&d", while "&Save
            // As...\tCtrl+S" becomes "save as...".
            if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += lower(text[i]);
    }
    const size_t a = out.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return out.substr(a, out.find_last_not_of(' ') - a + 1);
}

// Exact, or the asked text followed by "..." or blanks (a keyboard hint) in the item.
int match_quality(const std::string& item, const std::string& asked) {
    if (item == asked) return 2;
    if (asked.empty() || item.compare(0, asked.size(), asked) != 0) return 0;
    // In range, because the item begins with the asked text and is not equal to it, so it must be
    // longer. Asking "save" gives 1 for "save as..." and 0 for "saver".
    const char next = item[asked.size()];
    return (next == '.' || next == ' ') ? 1 : 0;
}

}  // namespace

namespace detail {

void destroy_window_menu(Hwnd h) {
    Window* w = find(h);
    if (!w || !w->menu) return;
    const Hmenu m = w->menu;
    // Cleared before the menu is destroyed, so the window does not hold a dead handle meanwhile.
    w->menu = 0;
    destroy_menu(m);
}

void menus_reset() { menus().table.clear(); }

}  // namespace detail

void register_menu_resource(std::string_view name, std::vector<MenuItemDef> items) {
    for (Resource& r : resources())
        if (same_name(r.name, name)) {
            r.items = std::move(items);
            return;
        }
    resources().push_back(Resource{std::string(name), std::move(items)});
}

bool menu_resource_exists(std::string_view name) {
    for (const Resource& r : resources())
        if (same_name(r.name, name)) return true;
    return false;
}

Hmenu load_menu(std::string_view name) {
    for (const Resource& r : resources())
        if (same_name(r.name, name)) return build(r.items);
    return 0;
}

Hmenu create_menu_from(const std::vector<MenuItemDef>& items) { return build(items); }

bool destroy_menu(Hmenu menu) {
    Menu* m = find_menu(menu);
    if (!m) return false;
    std::vector<Hmenu> subs;
    // The pop-up handles are copied out because erasing the menu destroys its items. Erasing
    // before the recursion also means a menu met again is no longer found, and the recursion ends.
    for (const Item& it : m->items)
        if (it.popup) subs.push_back(it.popup);
    menus().table.erase(menu);
    for (Hmenu s : subs) destroy_menu(s);
    // A window whose bar this was is left without one.
    for (auto& [h, w] : detail::state().windows)
        if (w->menu == menu) w->menu = 0;
    return true;
}

bool is_menu(Hmenu menu) { return find_menu(menu) != nullptr; }

Hmenu get_menu(Hwnd h) {
    detail::Window* w = detail::find(h);
    // A handle whose menu is gone from the table counts as no menu.
    return (w && is_menu(w->menu)) ? w->menu : 0;
}

bool set_menu(Hwnd h, Hmenu menu) {
    detail::Window* w = detail::find(h);
    if (!w || (w->style & WS_CHILD) || (menu != 0 && !is_menu(menu))) return false;
    // The client area is measured before the menu changes, since relayout needs the old geometry
    // to compare with the new. The previous menu is not destroyed here.
    const Rect oldC = detail::client_rect_in_window(*w);
    const Point oldOrigin = detail::client_origin_in_parent(*w);
    const uint64_t oldType = detail::size_type(*w);
    w->menu = menu;
    detail::relayout(h, oldOrigin, oldC.width(), oldC.height(), oldType, true, CHANGE_MENU);
    return true;
}

bool draw_menu_bar(Hwnd h) {
    const Hmenu m = get_menu(h);
    if (!m) return false;
    notify(m);
    return true;
}

// Answers the old check flag, or -1 if no item has the id. The presenter is told only if the flag
// changed, and is given the menu holding the item, which may be a pop-up.
int32_t check_menu_item(Hmenu menu, uint32_t id, bool checked) {
    Hmenu holder = 0;
    Item* it = find_item(menu, id, &holder, nullptr);
    if (!it) return -1;
    const int32_t old = int32_t(it->flags & MF_CHECKED);
    it->flags = checked ? (it->flags | MF_CHECKED) : (it->flags & ~MF_CHECKED);
    if ((it->flags & MF_CHECKED) != uint32_t(old)) notify(holder);
    return old;
}

int32_t enable_menu_item(Hmenu menu, uint32_t id, uint32_t enableFlags) {
    Hmenu holder = 0;
    Item* it = find_item(menu, id, &holder, nullptr);
    if (!it) return -1;
    const int32_t old = int32_t(it->flags & (MF_GRAYED | MF_DISABLED));
    // Both flags are replaced together, so passing neither enables the item. Other flags such as
    // the check mark stay.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enableFlags & (MF_GRAYED | MF_DISABLED));
    if (int32_t(it->flags & (MF_GRAYED | MF_DISABLED)) != old) notify(holder);
    return old;
}

int32_t get_menu_state(Hmenu menu, uint32_t id) {
    Item* it = find_item(menu, id, nullptr, nullptr);
    return it ? int32_t(it->flags) : -1;
}

std::string get_menu_string(Hmenu menu, uint32_t id) {
    Item* it = find_item(menu, id, nullptr, nullptr);
    return it ? it->text : std::string();
}

int32_t get_menu_item_count(Hmenu menu) {
    Menu* m = find_menu(menu);
    return m ? int32_t(m->items.size()) : -1;
}

bool get_menu_item_info(Hmenu menu, int32_t position, MenuItemInfo& info) {
    Menu* m = find_menu(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size()) return false;
    const Item& it = m->items[size_t(position)];
    info.text = it.text;
    info.id = it.id;
    info.popup = it.popup;
    // MF_POPUP is added only in this answer; the stored flags do not have it, so get_menu_state
    // does not report it.
    info.flags = it.flags | (it.popup ? MF_POPUP : 0);
    return true;
}

Hmenu get_sub_menu(Hmenu menu, int32_t position) {
    MenuItemInfo info;
    return get_menu_item_info(menu, position, info) ? info.popup : 0;
}

bool find_menu_item(Hmenu menu, uint32_t id, std::vector<Hmenu>& popupPath) {
    popupPath.clear();
    return find_item(menu, id, nullptr, &popupPath) != nullptr;
}

uint32_t find_menu_command(Hmenu menu, std::string_view path, std::vector<Hmenu>* popupPath) {
    if (popupPath) popupPath->clear();
    Hmenu current = menu;
    // Each round takes one part of the path. "File/Save As" first finds the pop-up "&File" and
    // steps into it, then matches "Save &As..." there and answers its id. 0 means not found, and
    // popupPath may then hold the part already walked.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string asked = plain(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        Menu* m = find_menu(current);
        if (!m) return 0;
        const Item* best = nullptr;
        int bestQuality = 0;
        for (const Item& it : m->items) {
            if (it.flags & MF_SEPARATOR) continue;
            const int q = match_quality(plain(it.text), asked);
            // Strictly better only, so an exact match beats a prefix match and the first of equals
            // is kept.
            if (q > bestQuality) best = &it, bestQuality = q;
        }
        if (!best) return 0;
        // The last part must name a command and each earlier one a pop-up; otherwise the answer is
        // 0.
        if (path.empty()) return best->popup ? 0 : best->id;
        if (!best->popup) return 0;
        current = best->popup;
        if (popupPath) popupPath->push_back(current);
    }
    return 0;
}

// ---- Menu input of the presenter -----------------------------------------------------------------

bool input_menu_open(Hwnd h) {
    const Hmenu m = get_menu(h);
    if (!m || !is_window_enabled(h)) return false;
    // Sent and not posted, so the window's handler has run, and may have updated the items, before
    // the presenter goes on.
    send_message(h, WM_INITMENU, m);
    return true;
}

bool input_menu_popup(Hwnd h, Hmenu popup) {
    const Hmenu m = get_menu(h);
    if (!m || !is_window_enabled(h)) return false;
    Hmenu parent = 0;
    int32_t position = 0;
    // The pop-up must belong to this window's menu. Its position in its parent goes into the
    // message along with the handle.
    if (!find_parent(m, popup, parent, position)) return false;
    send_message(h, WM_INITMENUPOPUP, popup, make_lparam(position, 0));
    return true;
}

bool input_menu_command(Hwnd h, uint32_t id) {
    const Hmenu m = get_menu(h);
    if (!m || !is_window_enabled(h)) return false;
    std::vector<Hmenu> path;
    Item* it = find_item(m, id, nullptr, &path);
    if (!it || (it->flags & (MF_GRAYED | MF_DISABLED))) return false;
    // A grey pop-up cannot be opened, so nothing inside it can be chosen.
    for (Hmenu popup : path) {
        Hmenu parent = 0;
        int32_t position = 0;
        if (!find_parent(m, popup, parent, position)) return false;
        // find_menu cannot answer null here, because find_parent has just found this menu and
        // position.
        if (find_menu(parent)->items[size_t(position)].flags & (MF_GRAYED | MF_DISABLED)) return false;
    }
    // Posted, so the command runs after the messages already waiting in the queue.
    return post_message(h, WM_COMMAND, make_command_wparam(id, 0), 0);
}

}  // namespace plat
