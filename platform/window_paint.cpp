// Invalid regions, paint messages, device contexts on windows and the client surfaces.
#include <algorithm>

#include "platform/gdi.h"
#include "platform/window_internal.h"

namespace plat {
namespace detail {

namespace {

// Keeps one bounding rectangle per window of client area that still needs painting, and carries it
// to the program through WM_PAINT. invalidate_rect grows the rectangle and validate_rect shrinks
// it; find_window_to_paint and update_window act on windows where it is non-empty and the window
// can be seen. begin_paint takes the rectangle, clears it and gives out a device context clipped
// to it, which end_paint releases. The pixels live in each window's surface, which resize_surface
// reallocates and the GDI code reaches through the two hooks installed here.
Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Rectangles that do not overlap would give inverted edges here, so the result becomes the
    // default Rect instead.
    return r.empty() ? Rect{} : r;
}

// An empty operand is skipped, or its zero corner would drag the box to the origin. The result is
// a bounding box: {10,10,20,20} with {50,50,60,60} gives {10,10,60,60}, including pixels neither
// one covered.
Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// What is left of the bounding box r once v is valid: only a strip cut off whole changes it.
Rect subtract(const Rect& r, const Rect& v) {
    const Rect i = intersect(r, v);
    if (i.empty()) return r;
    if (i.left == r.left && i.right == r.right && i.top == r.top && i.bottom == r.bottom) return Rect{};
    Rect out = r;
    // With r {0,0,100,50}, validating {0,0,30,50} leaves {30,0,100,50}. Validating {40,0,60,50}
    // would leave two pieces, which one rectangle cannot hold, so r stays whole and some valid
    // pixels are painted again.
    if (i.top == r.top && i.bottom == r.bottom) {
        if (i.left == r.left)
            out.left = i.right;
        else if (i.right == r.right)
            out.right = i.left;
    } else if (i.left == r.left && i.right == r.right) {
        if (i.top == r.top)
            out.top = i.bottom;
        else if (i.bottom == r.bottom)
            out.bottom = i.top;
    }
    return out;
}

// The pointer leads into the Window itself, so it is good only while that window exists; a handle
// that is gone gives null.
Surface* surface_lookup(Hwnd h) {
    Window* w = find(h);
    return w ? &w->surface : nullptr;
}

void surface_changed(Hwnd h, const Rect& r) {
    if (Presenter* p = state().presenter) p->surface_changed(h, r);
}

Hdc window_dc(Hwnd h, const Rect* clip) { return gdi_create_window_dc(h, clip); }

void free_dc(Hdc hdc) {
    if (hdc) gdi_release_dc(hdc);
}

}  // namespace

void install_gdi_hooks() {
    gdi_set_window_surface_lookup(&surface_lookup);
    gdi_set_surface_changed_hook(&surface_changed);
}

// A class without a background brush returns 0, which begin_paint reports to the program as an
// erase still to be done. The fill names the whole surface; during a paint the clip of the device
// context narrows it to the paint area.
int64_t erase_background(Hwnd h, Hdc hdc) {
    Window* w = find(h);
    if (!w || !w->cls || w->cls->cls.background == 0 || hdc == 0) return 0;
    return fill_rect(hdc, Rect{0, 0, w->surface.width, w->surface.height}, w->cls->cls.background) ? 1 : 0;
}

bool paint_pending(const Window& w) { return !w.invalid.empty() && visible_chain(w); }

Hwnd find_window_to_paint(Hwnd filter) {
    // With a filter only that very window counts; its children are not searched.
    if (filter) {
        Window* w = find(filter);
        return (w && paint_pending(*w)) ? filter : 0;
    }
    // Depth first, parents before their children, topmost windows first.
    std::vector<Hwnd> stack(state().topLevels.rbegin(), state().topLevels.rend());
    // The back of the stack is visited next, so lists stored topmost first are pushed in reverse
    // to come out topmost first.
    while (!stack.empty()) {
        const Hwnd h = stack.back();
        stack.pop_back();
        Window* w = find(h);
        if (!w || !(w->style & WS_VISIBLE) || w->minimized) {
            // A minimised window may still be painted itself, but its children are skipped, as is
            // everything below a hidden window.
            if (w && w->minimized && paint_pending(*w)) return h;
            continue;
        }
        if (paint_pending(*w)) return h;
        stack.insert(stack.end(), w->children.rbegin(), w->children.rend());
    }
    return 0;
}

void resize_surface(Window& w, int32_t width, int32_t height) {
    width = std::clamp(width, 0, kMaxWindowSize);
    height = std::clamp(height, 0, kMaxWindowSize);
    // Too large an area loses rows, not columns: at the full width of 16384 the limit of 2^25
    // pixels leaves 2048 rows.
    if (width > 0 && int64_t(width) * height > kMaxSurfacePixels) height = int32_t(kMaxSurfacePixels / width);
    if (w.surface.width == width && w.surface.height == height && !w.surface.pixels.empty()) return;
    Surface next;
    next.resize(width, height);
    // The overlap of old and new keeps its pixels at the top left. It is copied row by row because
    // the row length changes with the width.
    const int32_t cw = std::min(width, w.surface.width), ch = std::min(height, w.surface.height);
    for (int32_t y = 0; y < ch; ++y)
        std::copy_n(w.surface.pixels.begin() + size_t(y) * size_t(w.surface.width), size_t(cw),
                    next.pixels.begin() + size_t(y) * size_t(width));
    w.surface.width = next.width;
    w.surface.height = next.height;
    w.surface.pixels.swap(next.pixels);
    // This only trims the pending area to the new size. Newly exposed pixels are not invalidated
    // here; that is left to relayout.
    w.invalid = intersect(w.invalid, Rect{0, 0, width, height});
    if (w.invalid.empty()) w.invalidErase = false;
}

}  // namespace detail

using namespace detail;

bool invalidate_rect(Hwnd h, const Rect* rect, bool erase) {
    Window* w = find(h);
    if (!w) return false;
    const Rect client{0, 0, w->surface.width, w->surface.height};
    const Rect r = rect ? intersect(*rect, client) : client;
    // A rectangle wholly outside the client area changes nothing, not even the erase flag, yet
    // counts as success.
    if (r.empty()) return true;
    w->invalid = unite(w->invalid, r);
    // An erase request sticks: a later call with erase false does not withdraw it before the next
    // paint.
    w->invalidErase = w->invalidErase || erase;
    return true;
}

bool validate_rect(Hwnd h, const Rect* rect) {
    Window* w = find(h);
    if (!w) return false;
    w->invalid = rect ? subtract(w->invalid, *rect) : Rect{};
    // The erase request belongs to the pending area and goes when the last of it is validated.
    if (w->invalid.empty()) w->invalidErase = false;
    return true;
}

bool get_update_rect(Hwnd h, Rect& rect) {
    Window* w = find(h);
    rect = w ? w->invalid : Rect{};
    return !rect.empty();
}

Hdc begin_paint(Hwnd h, PaintStruct& ps) {
    ps = PaintStruct{};
    Window* w = find(h);
    if (!w) return 0;
    ps.paint = w->invalid;
    const bool erase = w->invalidErase;
    // Both fields are cleared before WM_ERASEBKGND goes out, so an invalidation made by its
    // handler survives for the next paint. The handler may also destroy the window, so w is not
    // used after the send.
    w->invalid = Rect{};
    w->invalidErase = false;
    ps.hdc = window_dc(h, &ps.paint);
    // ps.erase ends up true only when an erase was asked for and the handler returned 0, meaning
    // the program still has to draw the background.
    if (erase) ps.erase = send_message(h, WM_ERASEBKGND, ps.hdc, 0) == 0;
    return ps.hdc;
}

// Nothing is validated here, as begin_paint has already done so. The device context is released
// even if the window was destroyed while painting; the result tells whether it still exists.
bool end_paint(Hwnd h, const PaintStruct& ps) {
    free_dc(ps.hdc);
    return find(h) != nullptr;
}

Hdc get_dc(Hwnd h) {
    if (h != 0 && !find(h)) return 0;
    return window_dc(h, nullptr);
}

bool release_dc(Hwnd h, Hdc hdc) {
    free_dc(hdc);
    return hdc != 0;
}

// Sends WM_PAINT directly instead of waiting for the queue, and only to this window, not its
// children. A window with nothing pending still gives true.
bool update_window(Hwnd h) {
    Window* w = find(h);
    if (!w) return false;
    if (paint_pending(*w)) send_message(h, WM_PAINT);
    return true;
}

const Surface* window_surface(Hwnd h) {
    Window* w = find(h);
    return w ? &w->surface : nullptr;
}

void send_palette_changed(Hwnd changedBy) {
    // Works on a copy, since a handler may create, destroy or reorder top-level windows and so
    // change the list during the loop.
    const std::vector<Hwnd> tops = state().topLevels;
    for (Hwnd t : tops) send_message(t, WM_PALETTECHANGED, changedBy);
}

}  // namespace plat
