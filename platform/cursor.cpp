// The cursor registry and the current cursor.
#include "platform/cursor.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/window_internal.h"

namespace plat {

namespace {

// Keeps a list of named cursors and the handle of the current one. A handle is a position in that
// list, so records are never removed or reordered, and giving a name a new shape leaves its handle
// valid. Standard cursors enter the same list on first use, without a shape. set_cursor tells the
// presenter, if there is one, when the current cursor changes.
struct CursorRec {
    std::string name;
    bool hasShape = false;
    CursorShape shape;
};

// Program data: kept across window_system_reset. Handles are index + 1.
std::vector<std::unique_ptr<CursorRec>>& registry() {
    static std::vector<std::unique_ptr<CursorRec>> r;
    return r;
}

Hcursor standard(StandardCursor which);

// The current cursor; the arrow until something else is set.
Hcursor& current() {
    // A separate flag is needed because 0 is a valid current cursor (none shown); testing c for 0
    // would bring the arrow back.
    static bool started = false;
    static Hcursor c = 0;
    if (!started) {
        started = true;
        c = standard(StandardCursor::Arrow);
    }
    return c;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

Hcursor lookup(std::string_view name) {
    auto& r = registry();
    for (size_t i = 0; i < r.size(); ++i)
        if (same_name(r[i]->name, name)) return Hcursor(i + 1);
    return 0;
}

Hcursor add(std::string_view name) {
    auto rec = std::make_unique<CursorRec>();
    rec->name = std::string(name);
    registry().push_back(std::move(rec));
    // The size after the push is the new record's index + 1, which is its handle.
    return Hcursor(registry().size());
}

CursorRec* rec_of(Hcursor c) {
    auto& r = registry();
    // With three records the handles 1 to 3 are valid and 3 reads r[2]; 0 and 4 give null.
    return (c == 0 || c > r.size()) ? nullptr : r[c - 1].get();
}

}  // namespace

namespace detail {
// Assigns the handle directly, so the presenter gets no cursor_changed from here.
void cursors_reset() { current() = standard_cursor(StandardCursor::Arrow); }
}  // namespace detail

Hcursor register_cursor(std::string_view name, CursorShape shape) {
    // Names starting with '#' are kept for the standard cursors, so a resource cannot give one of
    // those a shape.
    if (name.empty() || name[0] == '#') return 0;
    Hcursor c = lookup(name);
    if (!c) c = add(name);
    CursorRec* r = rec_of(c);
    r->hasShape = true;
    r->shape = std::move(shape);
    return c;
}

Hcursor load_cursor(std::string_view name) { return lookup(name); }

Hcursor standard_cursor(StandardCursor which) { return standard(which); }

namespace {
Hcursor standard(StandardCursor which) {
    const char* name = "#arrow";
    switch (which) {
        case StandardCursor::IBeam: name = "#ibeam"; break;
        case StandardCursor::Wait: name = "#wait"; break;
        case StandardCursor::Cross: name = "#cross"; break;
        default: break;
    }
    Hcursor c = lookup(name);
    return c ? c : add(name);
}
}  // namespace

Hcursor set_cursor(Hcursor cursor) {
    // An unknown handle changes nothing and is answered with the cursor still in force.
    if (cursor != 0 && !rec_of(cursor)) return current();
    Hcursor& cur = current();
    // A copy, since cur is a reference and the old value would be lost on assignment.
    const Hcursor old = cur;
    if (old != cursor) {
        cur = cursor;
        if (Presenter* p = detail::state().presenter) p->cursor_changed(cursor);
    }
    return old;
}

Hcursor get_cursor() { return current(); }

std::string cursor_name(Hcursor cursor) {
    CursorRec* r = rec_of(cursor);
    return r ? r->name : std::string();
}

const CursorShape* cursor_shape(Hcursor cursor) {
    CursorRec* r = rec_of(cursor);
    return (r && r->hasShape) ? &r->shape : nullptr;
}

}  // namespace plat
