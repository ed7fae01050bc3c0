// Files dropped onto windows: the drop records behind WM_DROPFILES and their queries.
#include <unordered_map>

#include "platform/window_internal.h"

namespace plat {

namespace {

// Holds what is known of each drop in a table keyed by handle. make_drop stores the paths and the
// screen point, set_drop_target adds the window and the point in its client area, and the
// drag_query calls read them. A record stays until it is finished, discarded or reset; after that
// its handle answers 0, an empty text or false.
struct Drop {
    std::vector<std::string> paths;
    Point screen;
    Hwnd target = 0;
    Point client;
    bool inClient = false;
};

struct Drops {
    std::unordered_map<Hdrop, Drop> table;
    Hdrop last = 0;
};

Drops& drops() {
    static Drops d;
    return d;
}

Drop* find_drop(Hdrop h) {
    auto& t = drops().table;
    auto it = t.find(h);
    return it == t.end() ? nullptr : &it->second;
}

}  // namespace

namespace detail {

Hdrop make_drop(const std::vector<std::string>& paths, Point screen) {
    Drops& d = drops();
    do {
        // Handles run from 1 to 0x7FFFFFFE and then start again at 1, so 0 is never given out; the
        // loop passes over those still in use.
        d.last = d.last >= 0x7FFFFFFEu ? 1 : d.last + 1;
    } while (d.table.count(d.last));
    Drop rec;
    rec.paths = paths;
    rec.screen = screen;
    d.table.emplace(d.last, std::move(rec));
    return d.last;
}

void set_drop_target(Hdrop h, Hwnd target) {
    Drop* d = find_drop(h);
    if (!d) return;
    d->target = target;
    d->client = screen_to_client(target, d->screen);
    const Rect c = get_client_rect(target);
    d->inClient = c.contains(d->client.x, d->client.y);
}

void drop_discard(Hdrop h) { drops().table.erase(h); }

// The last handle is kept, so numbering goes on and old handles are not given out again at once.
void drops_reset() { drops().table.clear(); }

}  // namespace detail

uint32_t drag_query_file_count(Hdrop drop) {
    Drop* d = find_drop(drop);
    return d ? uint32_t(d->paths.size()) : 0;
}

std::string drag_query_file(Hdrop drop, uint32_t index) {
    Drop* d = find_drop(drop);
    return (d && index < d->paths.size()) ? d->paths[index] : std::string();
}

// The point is filled in even when the answer is false for a drop outside the client area; an
// unknown handle gives an empty point.
bool drag_query_point(Hdrop drop, Point& clientPoint) {
    Drop* d = find_drop(drop);
    if (!d) {
        clientPoint = Point{};
        return false;
    }
    clientPoint = d->client;
    return d->inClient;
}

void drag_finish(Hdrop drop) { drops().table.erase(drop); }

bool drag_accept_files(Hwnd h, bool accept) {
    detail::Window* w = detail::find(h);
    if (!w) return false;
    w->acceptFiles = accept;
    return true;
}

}  // namespace plat
