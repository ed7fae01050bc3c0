// Window classes, the window table, creation and destruction, and the relations between windows.
#include <algorithm>
#include <cctype>

#include "platform/menu.h"
#include "platform/window_internal.h"

namespace plat {
namespace detail {

State& state() {
    static State s;
    return s;
}

Window* find(Hwnd h) {
    if (h == 0) return nullptr;
    auto& windows = state().windows;
    auto it = windows.find(h);
    return it == windows.end() ? nullptr : it->second.get();
}

// Follows parents, not owners: a child counts as dying as soon as any window above it is being
// destroyed, even before its own flag is set.
bool dying(const Window& w) {
    for (const Window* c = &w; c; c = find(c->parent))
        if (c->destroying) return true;
    return false;
}

uint64_t now() {
    Presenter* p = state().presenter;
    // Without a presenter the clock stands at 0, so a timer, whose period is at least 1, does not
    // come due.
    return p ? p->now_ms() : 0;
}

void notify_changed(Hwnd h, uint32_t flags) {
    if (Presenter* p = state().presenter) p->window_changed(h, flags);
}

}  // namespace detail

using namespace detail;

namespace {

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const ClassRec* find_class(std::string_view name) {
    for (auto& c : state().classes)
        if (same_name(c->cls.name, name)) return c.get();
    return nullptr;
}

// Handles count up and skip live ones, so a destroyed handle comes back only after some four
// billion windows.
Hwnd new_handle() {
    State& s = state();
    do {
        // Values run from 1 to 0x7FFFFFFE and then start again at 1, which keeps clear of 0 for
        // "none" and of HWND_BOTTOM.
        s.lastHandle = s.lastHandle >= 0x7FFFFFFEu ? 1 : s.lastHandle + 1;
    } while (s.windows.count(s.lastHandle) != 0);
    return s.lastHandle;
}

// Takes the handle out of whichever list holds it; the other erase finds nothing. It has to run
// while the record still exists, as it reads the parent and handle from it.
void unlink(Window& w) {
    State& s = state();
    if (Window* p = find(w.parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), w.handle), c.end());
    }
    auto& t = s.topLevels;
    t.erase(std::remove(t.begin(), t.end(), w.handle), t.end());
}

void destroy_owned(Hwnd h) {
    // The handles are collected first because destroy_window changes topLevels and runs procedures
    // that may change it too. One that has gone by its turn is simply refused.
    std::vector<Hwnd> owned;
    for (Hwnd t : state().topLevels) {
        Window* tw = find(t);
        if (tw && tw->owner == h) owned.push_back(t);
    }
    for (Hwnd o : owned) destroy_window(o);
}

// Destruction of one window and everything under it, after WM_DESTROY went to the top one.
void destroy_tree(Hwnd h) {
    const Live<Window> w = live_window(h);
    if (!w) return;
    // A copy, since each child removes itself from the parent's list as it goes. No child is
    // missed by it: create_window refuses new children under a dying parent.
    const std::vector<Hwnd> kids = w->children;
    for (Hwnd c : kids) {
        const Live<Window> cw = live_window(c);
        // A child already marked is being destroyed by a call further up the stack, and that call
        // finishes it.
        if (!cw || cw->destroying) continue;
        cw->destroying = true;
        window_going(c);
        send_message(c, WM_DESTROY);
        destroy_tree(c);
    }
    // Windows it came to own while it was being destroyed go with it.
    destroy_owned(h);
    if (!w) return;
    kill_window_timers(h);
    destroy_window_menu(h);
    unlink(*w);
    Presenter* p = state().presenter;
    // This frees the record, so w finds nothing from here on. The presenter is told afterwards and
    // gets only a handle that no longer looks up.
    state().windows.erase(h);
    if (p) p->window_destroyed(h);
}

}  // namespace

uint32_t register_class(const WindowClass& cls) {
    if (cls.name.empty() || cls.proc == nullptr || find_class(cls.name)) return 0;
    // Each record has its own allocation, so the pointers windows keep to their class stay valid
    // when the list of classes grows.
    auto rec = std::make_unique<ClassRec>();
    rec->cls = cls;
    rec->atom = uint32_t(state().classes.size() + 1);
    uint32_t atom = rec->atom;
    state().classes.push_back(std::move(rec));
    return atom;
}

bool get_class_info(std::string_view name, WindowClass& out) {
    const ClassRec* c = find_class(name);
    if (!c) return false;
    out = c->cls;
    return true;
}

Hwnd create_window(std::string_view className, std::string_view title, uint32_t style, int32_t x, int32_t y,
                   int32_t width, int32_t height, Hwnd parent, uint32_t menuOrId, void* param) {
    // The window is entered in the tables and given its surface before any message goes out, so
    // its procedure can use the handle from WM_CREATE on. After that each message may destroy it,
    // which is why the record is reached through made and checked again between steps.
    install_gdi_hooks();
    const ClassRec* cls = find_class(className);
    if (!cls) return 0;
    const bool child = (style & WS_CHILD) != 0;
    const Live<Window> up = live_window(parent);
    if (child && (!up || dying(*up))) return 0;
    if (!child && parent != 0 && !up) return 0;

    State& s = state();
    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.handle = new_handle();
    w.cls = cls;
    w.proc = cls->cls.proc;
    w.title = std::string(title);
    w.style = style & ~WS_VISIBLE;  // shown below, once the window knows its size
    w.rect = placed_rect(x, y, width, height);
    w.restoreRect = w.rect;
    w.hbar.shown = (style & WS_HSCROLL) != 0;
    w.vbar.shown = (style & WS_VSCROLL) != 0;
    const Hwnd h = w.handle;
    if (child) {
        w.parent = parent;
        w.id = menuOrId;
        up->children.push_back(h);  // new children go below their siblings
    } else {
        w.owner = top_level_of(parent);  // a child named as owner stands for its top-level window
        s.topLevels.insert(s.topLevels.begin(), h);
    }
    // Moving the owner into the table leaves the Window itself where it is.
    s.windows.emplace(h, std::move(owned));
    const Live<Window> made = live_window(h);
    if (!child) {
        Hmenu menu = menuOrId;
        // The class menu is a fallback for 0 only; a non-zero value that is not a menu leaves the
        // window without one.
        if (menu == 0 && !cls->cls.menuName.empty()) menu = load_menu(cls->cls.menuName);
        if (menu != 0 && is_menu(menu)) made->menu = menu;
    }
    {
        Window& nw = *made;
        Rect c = client_rect_in_window(nw);
        resize_surface(nw, c.width(), c.height());
    }
    if (Presenter* p = s.presenter) p->window_created(h);

    CreateStruct cs;
    cs.param = param;
    cs.parent = parent;
    cs.menuOrId = menuOrId;
    cs.style = style;
    cs.x = x;
    cs.y = y;
    cs.width = width;
    cs.height = height;
    // Both strings are views, of the class record and of the caller's title, so a procedure that
    // wants to keep them has to copy them.
    cs.className = cls->cls.name;
    cs.title = title;
    if (send_message(h, WM_CREATE, 0, int64_t(reinterpret_cast<intptr_t>(&cs))) == -1) {
        destroy_window(h);
        return 0;
    }
    // The procedure may have destroyed its own window without answering -1.
    if (!made) return 0;
    const Rect c = client_rect_in_window(*made);
    const Point origin = client_origin_in_parent(*made);
    send_message(h, WM_SIZE, SIZE_RESTORED, make_lparam(c.width(), c.height()));
    send_message(h, WM_MOVE, 0, make_lparam(origin.x, origin.y));
    if (!made) return 0;
    // Tests the style asked for, because the record's copy had the visible bit taken out. A child
    // is shown without being activated.
    if (style & WS_VISIBLE) show_window(h, child ? SW_SHOWNA : SW_SHOW);
    return made ? h : 0;
}

bool destroy_window(Hwnd h) {
    const Live<Window> w = live_window(h);
    if (!w || w->destroying) return false;
    // Set before anything else runs, so a procedure that destroys the same window again gets false
    // instead of starting a second destruction.
    w->destroying = true;
    // Owned windows go first, as the owner's procedure may still look at them in WM_DESTROY.
    destroy_owned(h);
    if (!w) return true;
    if (w->style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        notify_changed(h, CHANGE_VISIBILITY);
    }
    window_going(h);
    // The children still exist while the window handles this message; destroy_tree then sends them
    // theirs, each parent before its own children.
    send_message(h, WM_DESTROY);
    destroy_tree(h);
    return true;
}

bool is_window(Hwnd h) { return find(h) != nullptr; }

bool is_child(Hwnd parent, Hwnd h) {
    Window* w = find(h);
    while (w && w->parent) {
        if (w->parent == parent) return parent != 0;
        w = find(w->parent);
    }
    return false;
}

Hwnd get_parent(Hwnd h) {
    Window* w = find(h);
    if (!w) return 0;
    return w->parent ? w->parent : w->owner;
}

namespace {
// The answer points into the live tables, so it must not be kept across a call that creates or
// destroys windows.
const std::vector<Hwnd>* sibling_list(const Window& w) {
    if (w.parent) {
        Window* p = find(w.parent);
        return p ? &p->children : nullptr;
    }
    return &state().topLevels;
}
}  // namespace

Hwnd get_window(Hwnd h, int relation) {
    Window* w = find(h);
    if (!w) return 0;
    if (relation == GW_OWNER) return w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    const std::vector<Hwnd>* sib = sibling_list(*w);
    if (!sib || sib->empty()) return 0;
    // Lists run from top to bottom: among 5, 8, 9 the next after 8 is 9, the previous is 5, and
    // the next after 9 is 0.
    auto it = std::find(sib->begin(), sib->end(), h);
    switch (relation) {
        case GW_HWNDFIRST: return sib->front();
        case GW_HWNDLAST: return sib->back();
        case GW_HWNDNEXT: return (it == sib->end() || it + 1 == sib->end()) ? 0 : *(it + 1);
        case GW_HWNDPREV: return (it == sib->end() || it == sib->begin()) ? 0 : *(it - 1);
        default: return 0;
    }
}

std::vector<Hwnd> get_children(Hwnd h) {
    if (h == 0) return state().topLevels;
    Window* w = find(h);
    return w ? w->children : std::vector<Hwnd>{};
}

std::string get_class_name(Hwnd h) {
    Window* w = find(h);
    return w ? w->cls->cls.name : std::string();
}

uint32_t get_window_style(Hwnd h) {
    Window* w = find(h);
    return w ? w->style : 0;
}

uint32_t get_window_id(Hwnd h) {
    Window* w = find(h);
    return w ? w->id : 0;
}

Hwnd get_dialog_item(Hwnd parent, uint32_t id) {
    Window* p = find(parent);
    if (!p) return 0;
    // Looks at direct children only; when several share an id, the topmost is found.
    for (Hwnd c : p->children) {
        Window* cw = find(c);
        if (cw && cw->id == id) return c;
    }
    return 0;
}

bool set_window_text(Hwnd h, std::string_view text) {
    Window* w = find(h);
    if (!w) return false;
    w->title = std::string(text);
    // Comes last because the presenter may run any procedure, after which w could point to a freed
    // window.
    notify_changed(h, CHANGE_TITLE);
    return true;
}

std::string get_window_text(Hwnd h) {
    Window* w = find(h);
    return w ? w->title : std::string();
}

void window_system_reset() {
    State& s = state();
    Presenter* p = s.presenter;
    // The handles are noted before the table is emptied, so the presenter can be told of each
    // window once the new state is in place and none of them looks up any more.
    std::vector<Hwnd> all;
    for (auto& [h, w] : s.windows) all.push_back(h);
    menus_reset();
    drops_reset();
    cursors_reset();
    Hwnd last = s.lastHandle;
    s = State{};
    s.presenter = p;
    s.lastHandle = last;  // handles of the windows just dropped stay stale
    if (p)
        for (Hwnd h : all) p->window_destroyed(h);
}

}  // namespace plat
