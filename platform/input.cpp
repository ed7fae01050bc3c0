// Input: what the presenter feeds in, routed to windows as it reaches the head of the queue
// (honouring capture, focus and disabled windows), key state, mouse capture, keyboard focus,
// activation, and the frame operations of the mouse: moving by the caption, sizing by the frame,
// the close box and the standard scroll bars.
#include <algorithm>

#include "platform/cursor.h"
#include "platform/invariant.h"
#include "platform/window_internal.h"

namespace plat {
namespace detail {

namespace {

// Queues raw input with the pointer position of its moment and picks the receiving window only
// when an entry reaches the head of the queue, so routing sees the effects of the messages handled
// before it. Mouse input goes first to the capturing window, then to a running frame drag, then to
// the window under the pointer. The physical key table changes when input arrives, the logical one
// when its entry is taken or dropped. Sending a message runs handlers that can destroy windows or
// change this shared state, which explains much of the order of steps and the repeated handle
// tests.
uint32_t button_vk(MouseButton b) {
    switch (b) {
        case MouseButton::Left: return VK_LBUTTON;
        case MouseButton::Right: return VK_RBUTTON;
        default: return VK_MBUTTON;
    }
}

uint32_t button_message(MouseButton b, bool down) {
    switch (b) {
        case MouseButton::Left: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case MouseButton::Right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        default: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
}

// Bit 0x80 of a table byte means the key is down. Callers pass the physical table while queuing
// the event, so the flags describe that moment and not the later one of delivery.
uint64_t mk_flags(const uint8_t* keys) {
    uint64_t mk = 0;
    if (keys[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
    return mk;
}

// The new state byte of a key after a press or release; Caps Lock toggles on each press.
uint8_t next_key_state(uint8_t old, uint32_t vk, bool down) {
    // Bit 0x80 is down and bit 0x01 is the toggle. Auto-repeat brings more presses while the key
    // is held, and the test of the old down bit keeps them from toggling again: for Caps Lock at
    // 0x00 the first press gives 0x81, a repeat leaves 0x81 and the release gives 0x01.
    uint8_t v = old;
    if (down) {
        if (vk == VK_CAPITAL && !(old & 0x80)) v ^= 0x01;
        v |= 0x80;
    } else {
        v &= uint8_t(~0x80);
    }
    return v;
}

// Copies the state byte worked out when the event was queued. It must run for dropped entries too,
// or a key released over a disabled window would still read as down in get_key_state.
void apply_logical(const Entry& e) {
    if (e.kind == EntryKind::MouseButton || e.kind == EntryKind::Key)
        state().logicalKeys[e.stateVk & 0xFF] = e.stateValue;
}

// A handler that pumps messages (a long redraw) gets the next repeat once it is back, never
// nested inside itself.
void send_scroll(Hwnd h, int bar, uint32_t code, int32_t pos) {
    State& s = state();
    // Only the outermost call clears the flag. A nested send, such as the end of a scroll handled
    // while a scroll handler pumps messages, leaves it set, so repeats stay held back until the
    // first handler returns.
    const bool outer = !s.scrollSending;
    s.scrollSending = true;
    struct Reset {
        bool on;
        ~Reset() {
            if (on) state().scrollSending = false;
        }
    } reset{outer};
    send_message(h, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, make_scroll_wparam(code, pos), 0);
}

// The result is measured from the window's outer top left corner, the space of the frame layout
// and the scroll part tests, and not from the client origin used in mouse messages.
Point local_of(const Window& w, Point screen) {
    const Rect r = window_rect_screen(w);
    return Point{screen.x - r.left, screen.y - r.top};
}

// The thumb has no code here and would fall to SB_PAGEDOWN, so frame_press handles it before
// calling this.
uint32_t code_of_part(ScrollPart p) {
    switch (p) {
        case PART_LINE_UP: return SB_LINEUP;
        case PART_LINE_DOWN: return SB_LINEDOWN;
        case PART_PAGE_UP: return SB_PAGEUP;
        default: return SB_PAGEDOWN;
    }
}

ScrollPart part_of_code(uint32_t code) {
    switch (code) {
        case SB_LINEUP: return PART_LINE_UP;
        case SB_LINEDOWN: return PART_LINE_DOWN;
        case SB_PAGEUP: return PART_PAGE_UP;
        default: return PART_PAGE_DOWN;
    }
}

// Which frame edges a point of a sizing frame grabs; a corner is the caption height long.
uint32_t edges_at(const Window& w, const FrameLayout& f, Point p) {
    if (!(w.style & WS_THICKFRAME) || w.maximized || w.minimized) return 0;
    const int32_t W = f.window.width(), H = f.window.height(), b = f.frame;
    if (p.x >= b && p.x < W - b && p.y >= b && p.y < H - b) return 0;
    // With a frame of 4, a caption height of 20 and a window of 200 by 100, the point (2, 50)
    // gives only EDGE_LEFT, while (2, 10) also gives EDGE_TOP because it lies within 20 of the
    // top.
    const int32_t corner = metrics().captionHeight;
    uint32_t e = 0;
    if (p.x < b || (p.x < corner && (p.y < b || p.y >= H - b))) e |= EDGE_LEFT;
    if (p.x >= W - b || (p.x >= W - corner && (p.y < b || p.y >= H - b))) e |= EDGE_RIGHT;
    if (p.y < b || (p.y < corner && (p.x < b || p.x >= W - b))) e |= EDGE_TOP;
    if (p.y >= H - b || (p.y >= H - corner && (p.x < b || p.x >= W - b))) e |= EDGE_BOTTOM;
    return e;
}

// A press outside the client area of an enabled window.
void frame_press(Hwnd h, MouseButton button, Point screen) {
    State& s = state();
    const Live<Window> w = live_window(h);
    if (!w) return;
    if (w->parent) raise_in_siblings(h);
    // Activation sends messages whose handlers may destroy the window, so w is tested again before
    // its layout is read. Buttons other than the left one go no further than this.
    activate(h, WA_CLICKACTIVE);
    if (!w || button != MouseButton::Left) return;
    const FrameLayout f = layout_of(*w);
    const Point p = local_of(*w, screen);
    Tracking t;
    t.hwnd = h;
    t.button = button;
    t.start = screen;
    // Each later move is worked out from this rectangle and the press point, not from the previous
    // step, so clamped steps do not add up to a drift.
    t.startRect = w->rect;
    for (int bar : {SB_VERT, SB_HORZ}) {
        const ScrollPart part = scroll_part_at(*w, bar, p);
        if (part == PART_NONE) continue;
        t.bar = bar;
        if (part == PART_THUMB) {
            const Rect th = bar == SB_VERT ? f.vThumb : f.hThumb;
            t.kind = Tracking::ScrollThumb;
            // The distance from the thumb's leading edge to the pointer, kept so that the thumb
            // does not jump when the drag begins.
            t.grab = bar == SB_VERT ? p.y - th.top : p.x - th.left;
            t.trackPos = bar == SB_VERT ? w->vbar.pos : w->hbar.pos;
            s.tracking = t;
            notify_changed(h, CHANGE_SCROLLBARS);
            return;
        }
        t.kind = (part == PART_LINE_UP || part == PART_LINE_DOWN) ? Tracking::ScrollArrow : Tracking::ScrollPage;
        t.code = code_of_part(part);
        // The first step is sent right below; run_tracking_repeat sends the later ones, the first
        // of them after this delay. Tracking is stored before the send so that a release handled
        // inside the scroll handler can end it.
        t.repeatDue = now() + SCROLL_REPEAT_DELAY_MS;
        s.tracking = t;
        send_scroll(h, bar, t.code, 0);
        return;
    }
    if (f.closeBox.contains(p.x, p.y)) {
        t.kind = Tracking::Close;
    } else if (f.caption.contains(p.x, p.y)) {
        // A maximized window is not dragged by its caption, so the press has only activated it.
        if (w->maximized) return;
        t.kind = Tracking::Move;
    } else if (uint32_t e = edges_at(*w, f, p)) {
        t.kind = Tracking::Size;
        t.edges = e;
        s.tracking = t;
        // The size limits are asked for once per drag, and tracking_move uses them for each step.
        s.tracking.limits = query_min_max_info(h);
        return;
    } else {
        return;
    }
    s.tracking = t;
}

void tracking_move(Point screen) {
    State& s = state();
    Tracking& t = s.tracking;
    const Live<Window> w = live_window(t.hwnd);
    if (!w) {
        t = Tracking{};
        return;
    }
    const Point p = local_of(*w, screen);
    // Widened before subtracting, so points far apart cannot overflow 32 bits.
    const int64_t dx = int64_t(screen.x) - t.start.x, dy = int64_t(screen.y) - t.start.y;
    switch (t.kind) {
        case Tracking::Move: {
            const Rect r = placed_rect(t.startRect.left + dx, t.startRect.top + dy, 0, 0);
            set_window_pos(t.hwnd, 0, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        case Tracking::Size: {
            int64_t left = t.startRect.left, top = t.startRect.top, right = t.startRect.right,
                    bottom = t.startRect.bottom;
            if (t.edges & EDGE_LEFT) left += dx;
            if (t.edges & EDGE_RIGHT) right += dx;
            if (t.edges & EDGE_TOP) top += dy;
            if (t.edges & EDGE_BOTTOM) bottom += dy;
            // std::clamp needs a low bound that is not above the high one, so a maximum smaller
            // than the minimum is raised to the minimum.
            const int64_t wd = std::clamp<int64_t>(right - left, t.limits.minTrackSize.x,
                                                   std::max(t.limits.minTrackSize.x, t.limits.maxTrackSize.x));
            const int64_t ht = std::clamp<int64_t>(bottom - top, t.limits.minTrackSize.y,
                                                   std::max(t.limits.minTrackSize.y, t.limits.maxTrackSize.y));
            // A drag of the left or top edge must leave the opposite edge in place, so the dragged
            // edge is set back from the clamped size. With left 100, right 300, a minimum width of
            // 120 and a drag of 150 to the right, the width 50 becomes 120 and left becomes 180
            // instead of 250.
            if (t.edges & EDGE_LEFT) left = right - wd;
            if (t.edges & EDGE_TOP) top = bottom - ht;
            const Rect r = placed_rect(left, top, wd, ht);
            set_window_pos(t.hwnd, 0, r.left, r.top, r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        // The pointer may leave the box and come back; what counts is whether it is inside at the
        // release.
        case Tracking::Close: t.inside = layout_of(*w).closeBox.contains(p.x, p.y); break;
        case Tracking::ScrollArrow:
        case Tracking::ScrollPage: t.inside = scroll_part_at(*w, t.bar, p) == part_of_code(t.code); break;
        case Tracking::ScrollThumb: {
            const int32_t pos = thumb_pos_at(*w, t.bar, p, t.grab);
            if (pos != t.trackPos) {
                t.trackPos = pos;
                // Copied first because t refers to the shared tracking, which a handler run by the
                // send may clear or replace.
                const Hwnd h = t.hwnd;
                const int bar = t.bar;
                notify_changed(h, CHANGE_SCROLLBARS);
                send_scroll(h, bar, SB_THUMBTRACK, pos);
            }
            break;
        }
        default: break;
    }
}

void tracking_release() {
    State& s = state();
    // Copied and cleared before anything is sent, so handlers find no drag running, and a drag
    // begun while they run is not wiped here.
    const Tracking t = s.tracking;
    s.tracking = Tracking{};
    switch (t.kind) {
        case Tracking::Close:
            // Posted and not sent, so the close waits its turn in the queue. A release away from
            // the box cancels it.
            if (t.inside) post_message(t.hwnd, WM_CLOSE);
            break;
        case Tracking::ScrollArrow:
        case Tracking::ScrollPage: send_scroll(t.hwnd, t.bar, SB_ENDSCROLL, 0); break;
        case Tracking::ScrollThumb:
            notify_changed(t.hwnd, CHANGE_SCROLLBARS);
            send_scroll(t.hwnd, t.bar, SB_THUMBPOSITION, t.trackPos);
            send_scroll(t.hwnd, t.bar, SB_ENDSCROLL, 0);
            break;
        default: break;
    }
}

void set_class_cursor(const Window& w) {
    if (w.cls && w.cls->cls.cursor) set_cursor(w.cls->cls.cursor);
}

// Mouse input at the head of the queue. Answers true when it became a message (left in the queue,
// resolved); false when it was handled here or dropped (and removed).
bool resolve_mouse(Entry& head) {
    State& s = state();
    const Point screen = head.msg.pt;
    const bool isButton = head.kind == EntryKind::MouseButton;
    const uint32_t message = isButton ? button_message(head.button, head.down) : WM_MOUSEMOVE;

    // Capture wins over a running drag, hit testing and the check for disabled windows.
    // Coordinates are relative to the capturing window's client area and can be negative: with its
    // origin at (100, 100), a pointer at (90, 120) gives (-10, 20).
    if (Window* cw = find(s.capture)) {
        const Point o = client_origin_screen(*cw);
        head.msg.hwnd = s.capture;
        head.msg.message = message;
        head.msg.wParam = head.mk;
        head.msg.lParam = make_lparam(screen.x - o.x, screen.y - o.y);
        head.resolved = true;
        // Resolving only prepares the message; the activation is left to take_input, when the
        // entry is really taken.
        head.activateOnTake = isButton && head.down;
        return true;
    }

    // Copied because pop_front destroys the entry head refers to. The paths below remove the entry
    // before acting on it, since the frame operations can send messages whose handlers may look at
    // the queue again.
    Entry e = head;
    if (s.tracking.kind != Tracking::None) {
        s.queue.pop_front();
        apply_logical(e);
        if (!isButton)
            tracking_move(screen);
        else if (!e.down && e.button == s.tracking.button) {
            // The release may come at a new point without a move before it, so that point is
            // applied before the drag ends. Other buttons are swallowed while a drag runs.
            tracking_move(screen);
            tracking_release();
        }
        return false;
    }

    const Hwnd h = hit_window(screen);
    Window* w = find(h);
    if (!w || !enabled_chain(*w)) {
        s.queue.pop_front();
        apply_logical(e);
        return false;
    }
    const Point o = client_origin_screen(*w);
    const Rect c = client_rect_in_window(*w);
    const bool inClient = Rect{0, 0, c.width(), c.height()}.contains(screen.x - o.x, screen.y - o.y);
    if (inClient) {
        if (!isButton) set_class_cursor(*w);
        head.msg.hwnd = h;
        head.msg.message = message;
        head.msg.wParam = head.mk;
        head.msg.lParam = make_lparam(screen.x - o.x, screen.y - o.y);
        head.resolved = true;
        head.activateOnTake = isButton && head.down;
        return true;
    }
    s.queue.pop_front();
    apply_logical(e);
    // Over the frame the arrow replaces whatever cursor a client area has set.
    if (!isButton)
        set_cursor(standard_cursor(StandardCursor::Arrow));
    else if (e.down)
        frame_press(h, e.button, screen);
    return false;
}

Hwnd drop_target_at(Point screen) {
    // Climbs from the window under the point to the nearest one that accepts files. If that one is
    // not enabled the answer is 0; no window further up is tried.
    Window* w = find(hit_window(screen));
    while (w && !w->acceptFiles) w = find(w->parent);
    return (w && enabled_chain(*w)) ? w->handle : 0;
}

void queue_input(Entry e) {
    State& s = state();
    e.msg.time = now();
    s.queue.push_back(e);
}

}  // namespace

void resolve_queue_head() {
    State& s = state();
    while (!s.queue.empty()) {
        Entry& head = s.queue.front();
        // An entry resolved earlier stays as it is, so looking at the queue twice does not route
        // the same input twice.
        if (head.kind == EntryKind::Posted || head.resolved) return;
        switch (head.kind) {
            case EntryKind::MouseMove:
            case EntryKind::MouseButton:
                if (resolve_mouse(head)) return;
                break;
            case EntryKind::Key:
            case EntryKind::Char: {
                Window* f = find(s.focus);
                if (f && enabled_chain(*f)) {
                    head.msg.hwnd = s.focus;
                    if (head.kind == EntryKind::Char) {
                        head.msg.message = WM_CHAR;
                        head.msg.wParam = head.character;
                        head.msg.lParam = 1;
                    } else {
                        head.msg.message = head.down ? WM_KEYDOWN : WM_KEYUP;
                        head.msg.wParam = head.vk;
                        // The low half is a repeat count of 1 and the high half the character of a
                        // press, so character 65 gives 0x0000004100000001. A release gives 1.
                        head.msg.lParam = int64_t((uint64_t(head.down ? head.character : 0) << 32) | 1u);
                    }
                    head.resolved = true;
                    return;
                }
                Entry e = head;
                s.queue.pop_front();
                apply_logical(e);
                break;
            }
            case EntryKind::Drop: {
                // The target is looked up again because windows may have changed since the files
                // were queued. If there is none now, the drop record is discarded along with its
                // entry.
                const Hwnd t = drop_target_at(head.msg.pt);
                if (t) {
                    set_drop_target(head.drop, t);
                    head.msg.hwnd = t;
                    head.msg.message = WM_DROPFILES;
                    head.msg.wParam = head.drop;
                    head.msg.lParam = 0;
                    head.resolved = true;
                    return;
                }
                drop_discard(head.drop);
                s.queue.pop_front();
                break;
            }
            default:
                ZOLT_INVARIANT(false && "unknown queue entry kind");
                return;
        }
    }
}

void take_input(Entry& e) {
    // The key state changes before the activation, so handlers run by the activation already read
    // the button as down.
    apply_logical(e);
    if (e.activateOnTake) {
        const Hwnd top = top_level_of(e.msg.hwnd);
        if (top && top != state().active) activate(top, WA_CLICKACTIVE);
    }
}

bool run_tracking_repeat() {
    State& s = state();
    Tracking& t = s.tracking;
    if (t.kind != Tracking::ScrollArrow && t.kind != Tracking::ScrollPage) return false;
    if (s.scrollSending || t.repeatDue > now()) return false;
    Window* w = find(t.hwnd);
    if (!w) {
        t = Tracking{};
        return false;
    }
    // Counted from now and not from the old due time, so a late call sends one step instead of a
    // burst.
    t.repeatDue = now() + SCROLL_REPEAT_MS;
    // A page repeat stops once the thumb has come under the pointer.
    t.inside = scroll_part_at(*w, t.bar, local_of(*w, s.cursorPos)) == part_of_code(t.code);
    if (!t.inside) return false;
    send_scroll(t.hwnd, t.bar, t.code, 0);
    return true;
}

// The time from which run_tracking_repeat has a step to send. UINT64_MAX means none is waiting: no
// arrow or page is held, the pointer is off the pressed part, or a scroll handler is still
// running.
uint64_t tracking_repeat_due() {
    const Tracking& t = state().tracking;
    if ((t.kind == Tracking::ScrollArrow || t.kind == Tracking::ScrollPage) && t.inside && !state().scrollSending)
        return t.repeatDue;
    return UINT64_MAX;
}

void activate(Hwnd h, uint64_t how) {
    State& s = state();
    h = top_level_of(h);
    if (h == s.active) return;
    const Live<Window> w = live_window(h);
    if (w && dying(*w)) return;
    const Hwnd old = s.active;
    // Set before any message goes out, so a handler asking for the active window gets the new one.
    s.active = h;
    if (live_window(old)) {
        notify_changed(old, CHANGE_ACTIVE);
        send_message(old, WM_ACTIVATE, WA_INACTIVE, int64_t(h));
    }
    // The old window's handler may have activated another window or destroyed this one, and the
    // messages below would then be untrue. A call that leaves nothing active also ends here.
    if (state().active != h || !w) return;
    notify_changed(h, CHANGE_ACTIVE);
    if (metrics().screenBitsPerPixel <= 8) send_message(h, WM_QUERYNEWPALETTE);
    send_message(h, WM_ACTIVATE, how, int64_t(old));
}

// Takes a window and those inside it out of the shared input state. Lost capture and focus are
// told to the presenter only; the window gets no message about them.
void window_going(Hwnd h) {
    State& s = state();
    auto inside = [h](Hwnd x) { return x != 0 && (x == h || is_child(h, x)); };
    Presenter* p = s.presenter;
    if (inside(s.capture)) {
        s.capture = 0;
        if (p) p->capture_changed(0);
    }
    if (inside(s.focus)) {
        s.focus = 0;
        if (p) p->focus_changed(0);
    }
    if (inside(s.tracking.hwnd)) s.tracking = Tracking{};
    if (s.active == h) {
        // Cleared first, so activate sees no old window and sends no deactivation to the one that
        // is going.
        s.active = 0;
        Window* w = find(h);
        Hwnd next = 0;
        Window* ow = w ? find(w->owner) : nullptr;
        // The owner comes first if it is visible, enabled and not being destroyed; otherwise the
        // first such window in the top-level list is taken. With none, nothing is active.
        if (ow && (ow->style & WS_VISIBLE) && !(ow->style & WS_DISABLED) && !ow->destroying) next = ow->handle;
        for (size_t i = 0; next == 0 && i < s.topLevels.size(); ++i) {
            Window* tw = find(s.topLevels[i]);
            if (tw && tw->handle != h && !tw->destroying && (tw->style & WS_VISIBLE) && !(tw->style & WS_DISABLED))
                next = tw->handle;
        }
        if (next) activate(next, WA_ACTIVE);
    }
}

}  // namespace detail

using namespace detail;

// ---- Input from the presenter ----------------------------------------------------------------------

void input_mouse_move(Point screen) {
    screen = bounded_point(screen);
    State& s = state();
    s.cursorPos = screen;
    Entry e;
    e.kind = EntryKind::MouseMove;
    e.msg.pt = screen;
    e.mk = mk_flags(s.physicalKeys);
    queue_input(e);
}

void input_mouse_button(MouseButton button, bool down, Point screen) {
    screen = bounded_point(screen);
    State& s = state();
    s.cursorPos = screen;
    const uint32_t vk = button_vk(button);
    // Updated before the flags are read below, so a press carries its own button's flag and a
    // release does not.
    s.physicalKeys[vk] = next_key_state(s.physicalKeys[vk], vk, down);
    Entry e;
    e.kind = EntryKind::MouseButton;
    e.button = button;
    e.down = down;
    e.msg.pt = screen;
    e.mk = mk_flags(s.physicalKeys);
    e.stateVk = vk;
    e.stateValue = s.physicalKeys[vk];
    queue_input(e);
}

void input_key(uint32_t vk, bool down, uint32_t character) {
    State& s = state();
    vk &= 0xFF;
    s.physicalKeys[vk] = next_key_state(s.physicalKeys[vk], vk, down);
    Entry e;
    e.kind = EntryKind::Key;
    e.vk = vk;
    e.down = down;
    e.character = character;
    e.msg.pt = s.cursorPos;
    e.stateVk = vk;
    e.stateValue = s.physicalKeys[vk];
    queue_input(e);
}

void input_char(uint32_t character) {
    Entry e;
    e.kind = EntryKind::Char;
    e.character = character;
    e.msg.pt = state().cursorPos;
    queue_input(e);
}

bool input_drop_files(Point screen, const std::vector<std::string>& paths) {
    screen = bounded_point(screen);
    // Checked before make_drop, so a refused drop leaves no record behind.
    if (!drop_target_at(screen)) return false;
    Entry e;
    e.kind = EntryKind::Drop;
    e.drop = make_drop(paths, screen);
    e.msg.pt = screen;
    queue_input(e);
    return true;
}

bool input_close(Hwnd h) {
    if (!is_window_enabled(h)) return false;
    return post_message(h, WM_CLOSE);
}

bool input_place_window(Hwnd h, const Rect& r) {
    if (!is_window_enabled(h)) return false;
    const MinMaxInfo mm = query_min_max_info(h);
    // The same limits as in a drag of the frame apply, and the size is computed in 64 bits so that
    // distant edges cannot overflow.
    const int64_t w = std::clamp<int64_t>(int64_t(r.right) - r.left, mm.minTrackSize.x,
                                          std::max(mm.minTrackSize.x, mm.maxTrackSize.x));
    const int64_t ht = std::clamp<int64_t>(int64_t(r.bottom) - r.top, mm.minTrackSize.y,
                                           std::max(mm.minTrackSize.y, mm.maxTrackSize.y));
    const Rect p = placed_rect(r.left, r.top, w, ht);
    return set_window_pos(h, 0, p.left, p.top, p.width(), p.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

bool input_show_state(Hwnd h, int command) {
    if (!is_window_enabled(h)) return false;
    if (command != SW_MINIMIZE && command != SW_SHOWMAXIMIZED && command != SW_RESTORE) return false;
    show_window(h, command);
    return true;
}

bool input_activate(Hwnd h) {
    if (!is_window_enabled(h) || !is_window_visible(h)) return false;
    const Hwnd top = top_level_of(h);
    raise_in_siblings(top);
    activate(top, WA_CLICKACTIVE);
    return true;
}

// ---- Capture, focus, activation, key state ----------------------------------------------------------

Hwnd set_capture(Hwnd h) {
    State& s = state();
    if (h == 0) {
        const Hwnd old = s.capture;
        release_capture();
        return old;
    }
    const Live<Window> w = live_window(h);
    if (!w || dying(*w)) return 0;
    const Hwnd old = s.capture;
    if (old == h) return old;
    s.capture = h;
    // The captured mouse no longer reaches a frame drag, so a running one is dropped without its
    // closing scroll messages.
    s.tracking = Tracking{};
    if (Presenter* p = s.presenter) p->capture_changed(h);
    if (live_window(old)) send_message(old, WM_CAPTURECHANGED, 0, int64_t(h));
    return old;
}

bool release_capture() {
    State& s = state();
    const Hwnd old = s.capture;
    if (old == 0) return true;
    // Cleared before the message, so a handler that releases again returns at once.
    s.capture = 0;
    if (Presenter* p = s.presenter) p->capture_changed(0);
    if (live_window(old)) send_message(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

Hwnd get_capture() {
    State& s = state();
    return find(s.capture) ? s.capture : 0;
}

Hwnd set_focus(Hwnd h) {
    State& s = state();
    const Live<Window> w = live_window(h);
    if (h != 0) {
        if (!w || !enabled_chain(*w) || dying(*w)) return 0;
        const Hwnd top = top_level_of(h);
        // The top-level window is activated before the focus moves into it. Handlers run by that
        // may destroy h or set the focus themselves, so w is tested again and the old focus is
        // read only afterwards.
        if (top != s.active) activate(top, WA_ACTIVE);
        if (!w) return 0;
    }
    const Hwnd old = s.focus;
    if (old == h) return old;
    s.focus = h;
    if (Presenter* p = s.presenter) p->focus_changed(h);
    const Live<Window> was = live_window(old);
    if (was) send_message(old, WM_KILLFOCUS, h);
    // Skipped if the WM_KILLFOCUS handler moved the focus on or destroyed the window, which would
    // otherwise be told of a focus it does not have.
    if (h && s.focus == h && w) send_message(h, WM_SETFOCUS, old);
    return was ? old : 0;
}

Hwnd get_focus() {
    State& s = state();
    return find(s.focus) ? s.focus : 0;
}

Hwnd set_active_window(Hwnd h) {
    State& s = state();
    if (h != 0 && !find(h)) return 0;
    const Live<Window> was = live_window(s.active);
    activate(h, WA_ACTIVE);
    return was ? was.handle() : 0;
}

Hwnd get_active_window() {
    State& s = state();
    return find(s.active) ? s.active : 0;
}

// Reads the state as of the input taken from the queue so far. Down makes the result negative and
// the low bit is the toggle, so a byte of 0x81 gives 0x8001.
int16_t get_key_state(uint32_t vk) {
    const uint8_t v = state().logicalKeys[vk & 0xFF];
    return int16_t(((v & 0x80) ? 0x8000 : 0) | (v & 0x01));
}

// Packed like get_key_state but read from the table that changes on arrival, so it can be ahead
// while input waits in the queue.
int16_t get_async_key_state(uint32_t vk) {
    const uint8_t v = state().physicalKeys[vk & 0xFF];
    return int16_t(((v & 0x80) ? 0x8000 : 0) | (v & 0x01));
}

Point get_cursor_pos() { return state().cursorPos; }

}  // namespace plat
