// The standard horizontal and vertical scroll bars of a window: range, position and visibility.
// Their mouse handling is in input.cpp.
#include <algorithm>

#include "platform/window_internal.h"

namespace plat {

using namespace detail;

namespace {

// Holds the range, position and visibility of a window's two standard scroll bars and converts
// between positions and pixels. Changes of visibility go through set_shown to relayout, because
// they alter the client area; other changes only notify that the bars look different. For
// geometry, track_of finds the space between the arrows, thumb_rect places the thumb in it,
// scroll_part_at names the part under a point and thumb_pos_at turns a dragged point back into a
// position. While a thumb is dragged, its drawn place comes from the shared tracking state, not
// from the stored position.
ScrollBarState* bar_of(Window& w, int bar) {
    if (bar == SB_HORZ) return &w.hbar;
    if (bar == SB_VERT) return &w.vbar;
    // SB_BOTH ends here too: it names no single bar, so the functions that read or set one bar's
    // values fail on it.
    return nullptr;
}

// Changes which bars are shown; the client area changes with them.
void set_shown(Hwnd h, bool horz, bool vert) {
    Window* w = find(h);
    if (!w || (w->hbar.shown == horz && w->vbar.shown == vert)) return;
    // The old geometry has to be read before the flags change, because relayout compares it with
    // the new one to decide which messages to send. Those messages may destroy the window, so w is
    // not used afterwards.
    const Rect oldC = client_rect_in_window(*w);
    const Point oldOrigin = client_origin_in_parent(*w);
    const uint64_t oldType = size_type(*w);
    w->hbar.shown = horz;
    w->vbar.shown = vert;
    relayout(h, oldOrigin, oldC.width(), oldC.height(), oldType, true, CHANGE_SCROLLBARS);
}

}  // namespace

namespace detail {

namespace {

struct Track {
    int32_t start = 0, end = 0;  // along the bar, between the arrows
    int32_t thumb = 0;           // thumb length; 0 when the bar is too short for one
};

Track track_of(int bar, const Rect& r) {
    const SystemMetrics m = metrics();
    Track t;
    const bool vert = bar == SB_VERT;
    const int32_t arrow = vert ? m.vScrollArrowHeight : m.hScrollArrowWidth;
    const int32_t lo = vert ? r.top : r.left, hi = vert ? r.bottom : r.right;
    // On a short bar the arrows shrink to share it: with arrows of 16 and a length of 20 each gets
    // 10 and no track is left. A bar from 100 to 200 has its track from 116 to 184.
    const int32_t a = std::min(arrow, (hi - lo) / 2);
    t.start = lo + a;
    t.end = hi - a;
    t.thumb = (t.end - t.start) >= m.thumbSize ? m.thumbSize : 0;
    return t;
}

const ScrollBarState& state_of(const Window& w, int bar) { return bar == SB_HORZ ? w.hbar : w.vbar; }

Rect bar_rect(const Window& w, int bar) {
    const FrameLayout f = layout_of(w);
    return bar == SB_HORZ ? f.hScroll : f.vScroll;
}

}  // namespace

Rect thumb_rect(const Window& w, int bar, const Rect& r) {
    const Track t = track_of(bar, r);
    if (t.thumb == 0 || r.empty()) return Rect{};
    const ScrollBarState& sb = state_of(w, bar);
    const Tracking& tr = state().tracking;
    // During a drag the thumb follows the pointer, so a set_scroll_pos made meanwhile does not
    // move it on screen until the drag ends.
    const int32_t pos =
        (tr.kind == Tracking::ScrollThumb && tr.hwnd == w.handle && tr.bar == bar) ? tr.trackPos : sb.pos;
    const int64_t range = int64_t(sb.maxPos) - sb.minPos;
    const int64_t room = t.end - t.start - t.thumb;
    // With a track of 116 to 184 and a thumb of 16 the room is 52; position 25 in 0..100 gives 25
    // * 52 / 100 = 13, so the thumb starts at 129. The product is 64-bit because a wide range
    // times the room can exceed 32 bits. A range that is empty or reversed keeps the thumb at the
    // start.
    const int32_t off =
        range > 0 ? int32_t(std::clamp<int64_t>((int64_t(pos) - sb.minPos) * room / range, 0, room)) : 0;
    if (bar == SB_VERT) return Rect{r.left, t.start + off, r.right, t.start + off + t.thumb};
    return Rect{t.start + off, r.top, t.start + off + t.thumb, r.bottom};
}

ScrollPart scroll_part_at(const Window& w, int bar, Point local) {
    const Rect r = bar_rect(w, bar);
    if (!r.contains(local.x, local.y)) return PART_NONE;
    const Track t = track_of(bar, r);
    const int32_t along = bar == SB_VERT ? local.y : local.x;
    // The arrows are tested before the thumb, so they still work on a bar too short to have one;
    // the track of such a bar gives PART_NONE.
    if (along < t.start) return PART_LINE_UP;
    if (along >= t.end) return PART_LINE_DOWN;
    const Rect th = thumb_rect(w, bar, r);
    if (th.empty()) return PART_NONE;
    const int32_t ts = bar == SB_VERT ? th.top : th.left, te = bar == SB_VERT ? th.bottom : th.right;
    if (along < ts) return PART_PAGE_UP;
    if (along >= te) return PART_PAGE_DOWN;
    return PART_THUMB;
}

int32_t thumb_pos_at(const Window& w, int bar, Point local, int32_t grab) {
    const Rect r = bar_rect(w, bar);
    const Track t = track_of(bar, r);
    const ScrollBarState& sb = state_of(w, bar);
    const int64_t range = int64_t(sb.maxPos) - sb.minPos;
    const int64_t room = t.end - t.start - t.thumb;
    // Also keeps the division below from dividing by zero when the thumb fills the track.
    if (range <= 0 || room <= 0) return sb.minPos;
    const int64_t off = std::clamp<int64_t>(int64_t(bar == SB_VERT ? local.y : local.x) - grab - t.start, 0, room);
    // The inverse of thumb_rect, rounded to the nearest position by adding half the room. With the
    // track and range used there, a pointer at 133 holding the thumb 4 pixels in gives an offset
    // of 13, and (1300 + 26) / 52 = 25.
    return int32_t(sb.minPos + (off * range + room / 2) / room);
}

}  // namespace detail

bool set_scroll_range(Hwnd h, int bar, int32_t minPos, int32_t maxPos, bool redraw) {
    Window* w = find(h);
    if (!w) return false;
    ScrollBarState* sb = bar_of(*w, bar);
    if (!sb) return false;
    sb->minPos = minPos;
    sb->maxPos = maxPos;
    // The limits are put in order first, since std::clamp requires the lower one first and a
    // caller may pass a reversed range.
    sb->pos = std::clamp(sb->pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    // Equal limits hide the bar and different ones show it, overriding an earlier show_scroll_bar.
    // When that changes visibility the layout is redone whatever redraw says.
    const bool show = minPos != maxPos;
    if (sb->shown != show) {
        set_shown(h, bar == SB_HORZ ? show : w->hbar.shown, bar == SB_VERT ? show : w->vbar.shown);
    } else if (redraw) {
        notify_changed(h, CHANGE_SCROLLBARS);
    }
    return true;
}

bool get_scroll_range(Hwnd h, int bar, int32_t& minPos, int32_t& maxPos) {
    Window* w = find(h);
    ScrollBarState* sb = w ? bar_of(*w, bar) : nullptr;
    if (!sb) {
        minPos = maxPos = 0;
        return false;
    }
    minPos = sb->minPos;
    maxPos = sb->maxPos;
    return true;
}

// Returns the position before the change. A missing window or bar gives 0, which cannot be told
// from a real old position of 0.
int32_t set_scroll_pos(Hwnd h, int bar, int32_t pos, bool redraw) {
    Window* w = find(h);
    ScrollBarState* sb = w ? bar_of(*w, bar) : nullptr;
    if (!sb) return 0;
    const int32_t old = sb->pos;
    sb->pos = std::clamp(pos, std::min(sb->minPos, sb->maxPos), std::max(sb->minPos, sb->maxPos));
    if (redraw) notify_changed(h, CHANGE_SCROLLBARS);
    return old;
}

// Gives the stored position even while the thumb is being dragged; the dragged one is kept in the
// tracking state.
int32_t get_scroll_pos(Hwnd h, int bar) {
    Window* w = find(h);
    ScrollBarState* sb = w ? bar_of(*w, bar) : nullptr;
    return sb ? sb->pos : 0;
}

// Both flags are worked out first, so SB_BOTH causes one relayout rather than two. Range and
// position are kept while a bar is hidden.
bool show_scroll_bar(Hwnd h, int bar, bool show) {
    Window* w = find(h);
    if (!w) return false;
    bool horz = w->hbar.shown, vert = w->vbar.shown;
    if (bar == SB_HORZ || bar == SB_BOTH) horz = show;
    if (bar == SB_VERT || bar == SB_BOTH) vert = show;
    if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) return false;
    set_shown(h, horz, vert);
    return true;
}

bool is_scroll_bar_shown(Hwnd h, int bar) {
    Window* w = find(h);
    ScrollBarState* sb = w ? bar_of(*w, bar) : nullptr;
    return sb && sb->shown;
}

}  // namespace plat
