// Placement of windows: frames and client areas, coordinates, moving and sizing, z-order,
// showing, minimising and maximising, enabling, and finding the window under a point.
#include <algorithm>
#include <cstdint>

#include "platform/window_internal.h"

namespace plat {
namespace detail {

namespace {

// An inverted rectangle collapses to an empty one at its left or top edge. A frame of 4 on each
// side of a window 5 wide gives left 4 and right 1; right then becomes 4, so the width is 0 and
// not negative.
Rect clamp_rect(Rect r) {
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// Where a minimised top-level window sits: icons along the bottom of the screen.
Rect icon_rect(const SystemMetrics& m) {
    // The 8 is the gap to the left and bottom edges: with a screen height of 600 and an icon
    // height of 32, y is 560 and the bottom edge 592.
    const int32_t x = 8, y = m.screenHeight - m.iconHeight - 8;
    return Rect{x, y, x + m.iconWidth, y + m.iconHeight};
}

}  // namespace

// The 64-bit parameters let callers subtract edges without overflow before the values are cut to
// range. Position and size are limited separately, so the right and bottom edges may lie beyond
// kMaxCoordinate by up to kMaxWindowSize. A negative size becomes 0: x 10 with width -5 gives left
// and right both 10.
Rect placed_rect(int64_t x, int64_t y, int64_t width, int64_t height) {
    x = std::clamp<int64_t>(x, -kMaxCoordinate, kMaxCoordinate);
    y = std::clamp<int64_t>(y, -kMaxCoordinate, kMaxCoordinate);
    width = std::clamp<int64_t>(width, 0, kMaxWindowSize);
    height = std::clamp<int64_t>(height, 0, kMaxWindowSize);
    return Rect{int32_t(x), int32_t(y), int32_t(x + width), int32_t(y + height)};
}

Point bounded_point(Point p) {
    return Point{std::clamp(p.x, -kMaxCoordinate, kMaxCoordinate), std::clamp(p.y, -kMaxCoordinate, kMaxCoordinate)};
}

void frame_thickness(uint32_t style, const SystemMetrics& m, int32_t& fx, int32_t& fy) {
    fx = fy = 0;
    // The tests run in order of precedence, so a sizing frame wins whatever other border bits are
    // set. A style with none of these bits keeps the thickness of 0 set above.
    if (style & WS_THICKFRAME) {
        fx = m.frameWidth;
        fy = m.frameHeight;
    } else if (style & (WS_CAPTION | WS_BORDER)) {
        fx = m.borderWidth;
        fy = m.borderHeight;
    } else if (style & WS_DLGFRAME) {
        fx = m.dialogFrameWidth;
        fy = m.dialogFrameHeight;
    }
}

// With no presenter attached, the layout code works from a default SystemMetrics, so callers need
// no test of their own.
SystemMetrics metrics() {
    Presenter* p = state().presenter;
    return p ? p->metrics() : SystemMetrics{};
}

// Works from the outside in, in coordinates relative to the window's own top left corner: each
// part takes its strip and the client area is what remains. A 200 by 100 window with frame 4,
// caption 20 and menu 18 has its caption at y 4 to 24, its menu at 24 to 42 and its client area at
// (4, 42, 196, 96). Parts that do not fit become empty.
FrameLayout layout_of(const Window& w) {
    const SystemMetrics m = metrics();
    FrameLayout f;
    const int32_t W = w.rect.width(), H = w.rect.height();
    f.window = Rect{0, 0, W, H};
    // An icon has no frame parts: its whole rectangle counts as client area, and the other fields
    // keep their defaults.
    if (w.minimized) {
        f.client = f.window;
        return f;
    }
    int32_t fx = 0, fy = 0;
    frame_thickness(w.style, m, fx, fy);
    f.frame = fx;
    Rect inner = clamp_rect(Rect{fx, fy, W - fx, H - fy});
    int32_t top = inner.top;
    if (w.style & WS_CAPTION) {
        f.caption = clamp_rect(Rect{inner.left, top, inner.right, std::min(top + m.captionHeight, inner.bottom)});
        top = f.caption.bottom;
        if (w.style & WS_SYSMENU) {
            // The close box is a square as high as the caption, at its right end. In a caption
            // narrower than that it is cut at the caption's left edge.
            const int32_t side = f.caption.height();
            f.closeBox = clamp_rect(Rect{std::max(f.caption.right - side, f.caption.left), f.caption.top,
                                         f.caption.right, f.caption.bottom});
        }
    }
    // A child window gets no menu bar even when its menu field is not zero.
    if (w.menu != 0 && !(w.style & WS_CHILD)) {
        f.menuBar = clamp_rect(Rect{inner.left, top, inner.right, std::min(top + m.menuHeight, inner.bottom)});
        top = f.menuBar.bottom;
    }
    Rect c = clamp_rect(Rect{inner.left, top, inner.right, inner.bottom});
    if (w.vbar.shown) {
        f.vScroll = clamp_rect(Rect{std::max(c.right - m.vScrollWidth, c.left), c.top, c.right, c.bottom});
        c.right = f.vScroll.left;
    }
    if (w.hbar.shown) {
        f.hScroll = clamp_rect(Rect{c.left, std::max(c.bottom - m.hScrollHeight, c.top), c.right, c.bottom});
        c.bottom = f.hScroll.top;
        // The vertical bar was first given the full height. With both bars shown it is cut back to
        // the top of the horizontal one, and the corner left over becomes the size box. From an
        // area of 100 by 100 with bars 16 thick, the vertical bar covers y 0 to 84, the horizontal
        // one x 0 to 84, and the box 84 to 100 both ways.
        if (w.vbar.shown) {
            f.vScroll.bottom = c.bottom;
            f.sizeBox = Rect{f.vScroll.left, c.bottom, f.vScroll.right, f.hScroll.bottom};
        }
    }
    f.client = clamp_rect(c);
    // The thumbs come last because the vertical bar may have been shortened just above, and a
    // thumb is worked out from its bar's final rectangle.
    if (w.vbar.shown) f.vThumb = thumb_rect(w, SB_VERT, f.vScroll);
    if (w.hbar.shown) f.hThumb = thumb_rect(w, SB_HORZ, f.hScroll);
    return f;
}

Rect client_rect_in_window(const Window& w) { return layout_of(w).client; }

// A window's rect is held in its parent's client coordinates, or in screen coordinates for a
// top-level window, so adding the client offset stays in that same system.
Point client_origin_in_parent(const Window& w) {
    const Rect c = client_rect_in_window(w);
    return Point{w.rect.left + c.left, w.rect.top + c.top};
}

// A chain of children each placed far out sums past 32 bits; such windows are far off the
// screen anyway, so the origin is held to +-2^30 and sums with one more coordinate stay in range.
Point client_origin_screen(const Window& w) {
    constexpr int64_t kLimit = int64_t(1) << 30;
    int64_t x = 0, y = 0;
    for (const Window* c = &w; c; c = find(c->parent)) {
        const Point o = client_origin_in_parent(*c);
        x = std::clamp<int64_t>(x + o.x, -kLimit, kLimit);
        y = std::clamp<int64_t>(y + o.y, -kLimit, kLimit);
    }
    return Point{int32_t(x), int32_t(y)};
}

Rect window_rect_screen(const Window& w) {
    Rect r = w.rect;
    // The offset is the origin of the parent's client area, not the window's own. A top-level
    // window has no parent and its rect is returned as it is.
    if (Window* p = find(w.parent)) {
        const Point po = client_origin_screen(*p);
        r.left += po.x;
        r.right += po.x;
        r.top += po.y;
        r.bottom += po.y;
    }
    return r;
}

Hwnd top_level_of(Hwnd h) {
    Window* w = find(h);
    while (w && w->parent) w = find(w->parent);
    return w ? w->handle : 0;
}

// True only when the walk reaches a window without a parent and finds WS_VISIBLE set all the way.
// The minimised test applies to ancestors alone, so an icon itself still counts as visible.
bool visible_chain(const Window& w) {
    const Window* c = &w;
    while (c) {
        if (!(c->style & WS_VISIBLE)) return false;
        if (!c->parent) return true;
        c = find(c->parent);
        if (c && c->minimized) return false;  // children of an icon are not shown
    }
    // Reached when a parent handle no longer finds a window: a broken chain counts as not visible.
    return false;
}

// One disabled ancestor is enough to make a window count as disabled, though its own style bit is
// untouched. A chain with a missing parent gives false too.
bool enabled_chain(const Window& w) {
    const Window* c = &w;
    while (c) {
        if (c->style & WS_DISABLED) return false;
        if (!c->parent) return true;
        c = find(c->parent);
    }
    return false;
}

namespace {

// The deepest visible child of w under p (p in w's client coordinates), or w itself.
Hwnd child_hit(const Window& w, Point p, bool skipDisabled) {
    // The front of the list is the top of the z-order, so the first child that contains the point
    // covers those after it.
    for (Hwnd c : w.children) {
        const Window* cw = find(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        if (!cw->rect.contains(p.x, p.y)) continue;
        // A disabled child still covers what is beneath it: the search ends with its parent and
        // does not go on to a lower sibling.
        if (skipDisabled && (cw->style & WS_DISABLED)) return w.handle;
        const Rect cc = client_rect_in_window(*cw);
        // Shifts the point into the child's client coordinates. For p at (50, 40), a child at (10,
        // 10) and a client offset of (2, 20), q is (38, 10).
        const Point q{p.x - cw->rect.left - cc.left, p.y - cw->rect.top - cc.top};
        // Only a point inside the client area leads deeper. On the frame, or on a minimised child,
        // the child itself is the answer.
        if (cc.width() > 0 && cc.height() > 0 && Rect{0, 0, cc.width(), cc.height()}.contains(q.x, q.y) &&
            !cw->minimized)
            return child_hit(*cw, q, skipDisabled);
        return c;
    }
    return w.handle;
}

Hwnd hit(Point screen, bool skipDisabled) {
    for (Hwnd t : state().topLevels) {
        const Window* w = find(t);
        if (!w || !(w->style & WS_VISIBLE) || !w->rect.contains(screen.x, screen.y)) continue;
        // A disabled top-level window blocks the point as well. Having no parent to answer for it,
        // it yields 0 instead of the window behind.
        if (skipDisabled && (w->style & WS_DISABLED)) return 0;
        if (w->minimized) return t;
        const Rect cc = client_rect_in_window(*w);
        const Point q{screen.x - w->rect.left - cc.left, screen.y - w->rect.top - cc.top};
        if (Rect{0, 0, cc.width(), cc.height()}.contains(q.x, q.y)) return child_hit(*w, q, skipDisabled);
        return t;
    }
    return 0;
}

}  // namespace

Hwnd hit_window(Point screen) { return hit(screen, false); }

// Both flags can be set at once, since minimising a maximised window leaves maximized set.
// Minimised is therefore tested first.
uint64_t size_type(const Window& w) {
    return w.minimized ? SIZE_MINIMIZED : w.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

// Carries out the consequences of a geometry change already stored in the window. The caller must
// measure the old client origin, client size and size type before the change, because they can't
// be recovered here. Painting, notification and messages follow from comparing them with the
// present layout.
void relayout(Hwnd h, Point oldOrigin, int32_t oldWidth, int32_t oldHeight, uint64_t oldSizeType, bool redraw,
              uint32_t changeFlags) {
    const Live<Window> w = live_window(h);
    if (!w) return;
    const Rect c = client_rect_in_window(*w);
    const int32_t cw = c.width(), ch = c.height();
    const bool sized = cw != oldWidth || ch != oldHeight;
    if (sized) {
        resize_surface(*w, cw, ch);
        if (redraw) {
            const uint32_t cs = w->cls->cls.style;
            // With CS_HREDRAW or CS_VREDRAW a change in that direction repaints the whole client
            // area. Otherwise only the newly exposed strips are invalidated: growing from 100 to
            // 120 wide marks x 100 to 120, and shrinking marks nothing.
            if (((cs & CS_HREDRAW) && cw != oldWidth) || ((cs & CS_VREDRAW) && ch != oldHeight)) {
                invalidate_rect(h, nullptr, true);
            } else {
                if (cw > oldWidth) {
                    Rect r{std::max(oldWidth, 0), 0, cw, ch};
                    invalidate_rect(h, &r, true);
                }
                if (ch > oldHeight) {
                    Rect r{0, std::max(oldHeight, 0), cw, ch};
                    invalidate_rect(h, &r, true);
                }
            }
        }
        if (Presenter* p = state().presenter) p->surface_changed(h, Rect{0, 0, cw, ch});
        // The window is tested again after the calls out to the painting code and the presenter,
        // before its layout is read once more.
        if (!w) return;
    }
    const Point origin = client_origin_in_parent(*w);
    const uint64_t type = size_type(*w);
    notify_changed(h, changeFlags | CHANGE_GEOMETRY);
    // The same order as at creation: the size, then the place.
    if (sized || type != oldSizeType) send_message(h, WM_SIZE, type, make_lparam(cw, ch));
    // The WM_SIZE handler is program code and may destroy the window, so w is tested again before
    // WM_MOVE.
    if ((origin.x != oldOrigin.x || origin.y != oldOrigin.y) && w)
        send_message(h, WM_MOVE, 0, make_lparam(origin.x, origin.y));
}

void raise_in_siblings(Hwnd h) {
    Window* w = find(h);
    if (!w) return;
    if (w->parent) {
        Window* p = find(w->parent);
        if (!p) return;
        // Removing before inserting keeps each handle in the list once. The front of the list is
        // the top.
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), h), c.end());
        c.insert(c.begin(), h);
    } else {
        // A top-level window goes to the top with the windows it owns (at any depth) above it,
        // in their present order.
        auto& t = state().topLevels;
        // The group starts as h and grows while it is being walked, so windows owned by owned
        // windows are picked up in later rounds. The search before each addition prevents
        // duplicates and ends the loop even if ownership forms a circle.
        std::vector<Hwnd> group{h};
        for (size_t i = 0; i < group.size(); ++i)
            for (Hwnd o : t) {
                Window* ow = find(o);
                if (ow && ow->owner == group[i] && std::find(group.begin(), group.end(), o) == group.end())
                    group.push_back(o);
            }
        // With the order A, D, B, h and D owned by h, front collects D and rest collects A and B.
        // The result is D, h, A, B: owned windows stay above their owner.
        std::vector<Hwnd> front, rest;
        for (Hwnd o : t) {
            if (o == h) continue;
            (std::find(group.begin(), group.end(), o) != group.end() ? front : rest).push_back(o);
        }
        front.push_back(h);
        front.insert(front.end(), rest.begin(), rest.end());
        t = std::move(front);
    }
    notify_changed(h, CHANGE_ZORDER);
}

namespace {

// Moves h alone to the end of its list, which is the bottom. Unlike raise_in_siblings, it leaves
// the windows h owns where they are.
void lower_in_siblings(Hwnd h) {
    Window* w = find(h);
    if (!w) return;
    std::vector<Hwnd>* list = nullptr;
    if (w->parent) {
        Window* p = find(w->parent);
        if (!p) return;
        list = &p->children;
    } else {
        list = &state().topLevels;
    }
    list->erase(std::remove(list->begin(), list->end(), h), list->end());
    list->push_back(h);
    notify_changed(h, CHANGE_ZORDER);
}

void place_after(Hwnd h, Hwnd after) {
    Window* w = find(h);
    Window* a = find(after);
    // The order changes only between siblings. Without the test for after == h, the handle would
    // be erased and then not found as its own anchor, and would land at the bottom.
    if (!w || !a || a->parent != w->parent || after == h) return;
    Window* p = find(w->parent);
    if (w->parent && !p) return;  // a dying child whose parent went first has no siblings
    std::vector<Hwnd>* list = p ? &p->children : &state().topLevels;
    list->erase(std::remove(list->begin(), list->end(), h), list->end());
    // The anchor is looked up after the erase, which shifts elements and invalidates iterators.
    // Placing A after B in A, B, C gives B, A, C.
    auto it = std::find(list->begin(), list->end(), after);
    list->insert(it == list->end() ? list->end() : it + 1, h);
    notify_changed(h, CHANGE_ZORDER);
}

// Every visible window inside w is painted again.
void invalidate_descendants(const Window& w) {
    // Uses its own stack of handles instead of recursion. A hidden child is skipped with
    // everything inside it, as its descendants are not on view either.
    std::vector<Hwnd> stack = w.children;
    while (!stack.empty()) {
        const Hwnd c = stack.back();
        stack.pop_back();
        Window* cw = find(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        invalidate_rect(c, nullptr, true);
        stack.insert(stack.end(), cw->children.begin(), cw->children.end());
    }
}

// The rectangle of a maximised window: its parent's client area (or the screen) with the frame
// outside it.
Rect maximized_rect(const Window& w) {
    const SystemMetrics m = metrics();
    Rect area{0, 0, m.screenWidth, m.screenHeight};
    if (Window* p = find(w.parent)) {
        const Rect pc = client_rect_in_window(*p);
        area = Rect{0, 0, pc.width(), pc.height()};
    }
    // The frame is pushed outside the area so that the inside of the window fills it. On an 800 by
    // 600 screen with a frame of 4 the result is (-4, -4, 804, 604).
    int32_t fx = 0, fy = 0;
    frame_thickness(w.style, m, fx, fy);
    return Rect{area.left - fx, area.top - fy, area.right + fx, area.bottom + fy};
}

// Applies a new rectangle and minimised/maximised state, sending what follows from it.
void apply_placement(Hwnd h, Rect r, bool minimized, bool maximized, bool redraw) {
    Window* w = find(h);
    if (!w) return;
    // These are measured before anything changes, for relayout to compare against. The rectangle
    // and both flags must then all be stored before relayout runs, since the layout and the size
    // type depend on them.
    const Rect oldC = client_rect_in_window(*w);
    const Point oldOrigin = client_origin_in_parent(*w);
    const uint64_t oldType = size_type(*w);
    w->rect = placed_rect(r.left, r.top, int64_t(r.right) - r.left, int64_t(r.bottom) - r.top);
    w->minimized = minimized;
    w->maximized = maximized;
    relayout(h, oldOrigin, oldC.width(), oldC.height(), oldType, redraw, 0);
}

}  // namespace

}  // namespace detail

using namespace detail;

Rect get_window_rect(Hwnd h) {
    Window* w = find(h);
    return w ? window_rect_screen(*w) : Rect{};
}

// The result starts at (0, 0), so only its width and height carry information. A handle that finds
// no window gives a default Rect.
Rect get_client_rect(Hwnd h) {
    Window* w = find(h);
    if (!w) return Rect{};
    const Rect c = client_rect_in_window(*w);
    return Rect{0, 0, c.width(), c.height()};
}

namespace {
int32_t saturated(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

// The program's points may be anywhere in 32 bits: the result saturates rather than wraps.
Point client_to_screen(Hwnd h, Point p) {
    Window* w = find(h);
    if (!w) return p;
    // The sum is formed in 64 bits before it is cut back: INT32_MAX plus an origin of 100 stays
    // INT32_MAX. For an unknown window the point has already been returned unchanged.
    const Point o = client_origin_screen(*w);
    return Point{saturated(int64_t(p.x) + o.x), saturated(int64_t(p.y) + o.y)};
}

Point screen_to_client(Hwnd h, Point p) {
    Window* w = find(h);
    if (!w) return p;
    const Point o = client_origin_screen(*w);
    return Point{saturated(int64_t(p.x) - o.x), saturated(int64_t(p.y) - o.y)};
}

FrameLayout frame_layout(Hwnd h) {
    Window* w = find(h);
    return w ? layout_of(*w) : FrameLayout{};
}

MinMaxInfo query_min_max_info(Hwnd h) {
    MinMaxInfo mm;
    Window* w = find(h);
    if (!w) return mm;
    const SystemMetrics m = metrics();
    const Rect mr = maximized_rect(*w);
    mm.maxSize = Point{mr.width(), mr.height()};
    mm.maxPosition = Point{mr.left, mr.top};
    mm.minTrackSize = Point{m.minTrackWidth, m.minTrackHeight};
    // The largest tracking size is the screen plus a sizing frame on both sides: 800 with a frame
    // of 4 gives 808.
    mm.maxTrackSize = Point{m.screenWidth + 2 * m.frameWidth, m.screenHeight + 2 * m.frameHeight};
    // The message carries the address of the local structure, so the window procedure can
    // overwrite the defaults in place. They must be filled in before the call, and what the
    // handler leaves there is returned.
    send_message(h, WM_GETMINMAXINFO, 0, int64_t(reinterpret_cast<intptr_t>(&mm)));
    return mm;
}

// SWP_NOZORDER makes set_window_pos ignore the HWND_TOP passed here, so the window keeps its place
// among its siblings.
bool move_window(Hwnd h, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
    return set_window_pos(h, HWND_TOP, x, y, width, height,
                          SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Works in a fixed order: z-order, then geometry, then showing or hiding, then activation. These
// steps can run program code that destroys the window, so w is tested again between them, and the
// result tells whether it still exists at the end.
bool set_window_pos(Hwnd h, Hwnd insertAfter, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags) {
    const Live<Window> w = live_window(h);
    if (!w) return false;
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOP)
            raise_in_siblings(h);
        else if (insertAfter == HWND_BOTTOM)
            lower_in_siblings(h);
        else
            place_after(h, insertAfter);
    }
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
        if (!w) return false;
        const Rect old = w->rect;
        // The part excluded by a flag is taken from the present rectangle. With SWP_NOMOVE, a
        // window at (10, 20) given size 300 by 200 gets (10, 20, 310, 220).
        const Rect r =
            placed_rect((flags & SWP_NOMOVE) ? old.left : x, (flags & SWP_NOMOVE) ? old.top : y,
                        (flags & SWP_NOSIZE) ? old.width() : width, (flags & SWP_NOSIZE) ? old.height() : height);
        // The comparison uses the limited rectangle. When nothing differs no message is sent, and
        // a minimised or maximised state is kept.
        const bool changed =
            r.left != w->rect.left || r.top != w->rect.top || r.right != w->rect.right || r.bottom != w->rect.bottom;
        if (changed) {
            // Placing a minimised or maximised window by hand restores it.
            apply_placement(h, r, false, false, !(flags & SWP_NOREDRAW));
            w.with([](Window& nw) { nw.restoreRect = nw.rect; });
        }
    }
    if (flags & SWP_SHOWWINDOW) show_window(h, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) show_window(h, SW_HIDE);
    // Activation here needs a change of z-order to have been asked for, and a top-level window
    // that is visible by now, which is why the test follows the showing and hiding.
    if (!(flags & SWP_NOACTIVATE) && !(flags & SWP_NOZORDER) && w && !w->parent && (w->style & WS_VISIBLE))
        activate(h, WA_ACTIVE);
    return bool(w);
}

bool bring_window_to_top(Hwnd h) {
    const Live<Window> w = live_window(h);
    if (!w) return false;
    raise_in_siblings(h);
    if (w && !w->parent && (w->style & WS_VISIBLE)) activate(h, WA_ACTIVE);
    return true;
}

// Returns whether the window had WS_VISIBLE before the call, not whether the command succeeded.
bool show_window(Hwnd h, int command) {
    const Live<Window> w = live_window(h);
    if (!w) return false;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const Hwnd parent = w->parent;
    const bool topLevel = parent == 0;

    if (command == SW_HIDE) {
        if (!wasVisible) return false;
        w->style &= ~WS_VISIBLE;
        notify_changed(h, CHANGE_VISIBILITY);
        // The focus leaves a hidden window for its parent; a hidden active window passes on.
        const Hwnd f = state().focus;
        // For a top-level window the parent is 0, so the focus is cleared. This also applies when
        // the focus is on a descendant of the hidden window.
        if (f && (f == h || is_child(h, f))) set_focus(parent);
        if (topLevel && state().active == h) {
            // The list runs from the top down, so the highest other window that is visible,
            // enabled and not being destroyed becomes active. If there is none, activate receives
            // 0.
            Hwnd next = 0;
            for (Hwnd t : state().topLevels) {
                Window* tw = find(t);
                if (t != h && tw && (tw->style & WS_VISIBLE) && !(tw->style & WS_DISABLED) && !tw->destroying) {
                    next = t;
                    break;
                }
            }
            activate(next, WA_ACTIVE);
        }
        return true;
    }

    // Starting from the present state lets SW_SHOW and SW_SHOWNA show a window without changing
    // whether it is minimised or maximised.
    bool minimize = w->minimized, maximize = w->maximized;
    bool activateIt = topLevel;
    switch (command) {
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            minimize = false;
            maximize = false;
            break;
        case SW_SHOWNOACTIVATE:
            minimize = false;
            maximize = false;
            activateIt = false;
            break;
        // Only top-level windows become icons. For a child the flag stays false.
        case SW_SHOWMINIMIZED: minimize = topLevel; break;
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            minimize = topLevel;
            activateIt = false;
            break;
        case SW_SHOWMAXIMIZED:
            minimize = false;
            maximize = true;
            break;
        case SW_SHOWNA: activateIt = false; break;
        default:  // SW_SHOW and anything unknown
            break;
    }
    if (minimize != w->minimized || maximize != w->maximized) {
        const bool wasMinimized = w->minimized;
        // The rectangle is saved only from the normal state. Otherwise minimising a maximised
        // window would overwrite it with the maximised one, and a later SW_RESTORE would not bring
        // back the normal size.
        if (!w->minimized && !w->maximized) w->restoreRect = w->rect;
        Rect r = w->restoreRect;
        // Minimised is tested before maximised because both may be set, and the icon's rectangle
        // must win.
        if (minimize)
            r = icon_rect(metrics());
        else if (maximize)
            r = maximized_rect(*w);
        apply_placement(h, r, minimize, maximize, true);
        if (!w) return wasVisible;
        // Children were not shown while their parent was an icon, so they need painting again. If
        // the window was hidden, the block below does this instead.
        if (wasMinimized && wasVisible) invalidate_descendants(*w);
    }
    if (!wasVisible) {
        w->style |= WS_VISIBLE;
        invalidate_rect(h, nullptr, true);
        invalidate_descendants(*w);  // they appear with it
        notify_changed(h, CHANGE_VISIBILITY);
    }
    // activateIt is never true for a child, so children are shown without being raised. A disabled
    // top-level window also appears in its present place without becoming active.
    if (w && activateIt && !(w->style & WS_DISABLED)) {
        raise_in_siblings(h);
        activate(h, WA_ACTIVE);
    }
    return wasVisible;
}

bool is_window_visible(Hwnd h) {
    Window* w = find(h);
    return w && visible_chain(*w);
}

bool is_iconic(Hwnd h) {
    Window* w = find(h);
    return w && w->minimized;
}

bool is_zoomed(Hwnd h) {
    Window* w = find(h);
    return w && w->maximized;
}

bool enable_window(Hwnd h, bool enable) {
    const Live<Window> w = live_window(h);
    if (!w) return false;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // Nothing changes and no message is sent if the window is already in the wanted state: enable
    // true with wasDisabled false compares equal and returns false.
    if (enable == !wasDisabled) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        State& s = state();
        // A disabled window must not go on receiving input, so capture, tracking and focus are
        // withdrawn from it and from its descendants.
        if (s.capture && (s.capture == h || is_child(h, s.capture))) release_capture();
        if (s.tracking.kind != Tracking::None && (s.tracking.hwnd == h || is_child(h, s.tracking.hwnd)))
            s.tracking = Tracking{};
        if (s.focus && (s.focus == h || is_child(h, s.focus))) set_focus(0);
    }
    notify_changed(h, CHANGE_ENABLED);
    send_message(h, WM_ENABLE, enable ? 1 : 0);
    // A top-level window passed over for the activation while it was disabled (its modal dialog
    // destroyed before it could give it back) takes it up now, if nothing else has.
    if (enable && !find(state().active)) {
        // The style is read again because the WM_ENABLE handler may have destroyed, hidden or
        // disabled the window in the meantime.
        if (w && !w->parent && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) activate(h, WA_ACTIVE);
    }
    return wasDisabled;
}

bool is_window_enabled(Hwnd h) {
    Window* w = find(h);
    return w && enabled_chain(*w);
}

// Disabled windows are passed over here, unlike in hit_window: a disabled child gives its parent,
// and a disabled top-level window gives 0.
Hwnd window_from_point(Point screen) { return hit(screen, true); }

}  // namespace plat
