// The message queue and the loop functions: send, post, quit, get, peek, translate, dispatch,
// and the default window procedure.
#include <algorithm>

#include "platform/window_internal.h"

namespace plat {

using namespace detail;

namespace {

// A zero filter accepts every window, and a range of 0 to 0 accepts every code. Otherwise both
// ends count: 0x0040 to 0x0047 takes the mouse codes, WM_CAPTURECHANGED included. With a filter
// set, messages posted to window 0 don't match.
bool matches(const Msg& m, Hwnd filter, uint32_t first, uint32_t last) {
    if (filter && m.hwnd != filter) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

// The range test for WM_PAINT and WM_TIMER, which peek_message makes on demand and so has no
// queued Msg to hand to matches().
bool in_range(uint32_t message, uint32_t first, uint32_t last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Messages for windows destroyed since they were queued are dropped as they come up; a dropped
// file list goes with its message, also when the drop was already routed to the window.
void drop_stale_entries() {
    auto& q = state().queue;
    for (auto it = q.begin(); it != q.end();) {
        // Unresolved input is left alone here, since its target window is not settled yet.
        const bool message = it->kind == EntryKind::Posted || (it->kind == EntryKind::Drop && it->resolved);
        if (message && it->msg.hwnd != 0 && !find(it->msg.hwnd)) {
            if (it->msg.message == WM_DROPFILES) drop_discard(Hdrop(it->msg.wParam));
            it = q.erase(it);
        } else {
            ++it;
        }
    }
}

// Stale entries go first, so that resolve_queue_head works on a live head. Messages that fail the
// filter are skipped but keep their place for a later call. Without remove the entry stays queued
// and take_input does not run.
bool take_queued(Msg& msg, Hwnd filter, uint32_t first, uint32_t last, bool remove) {
    State& s = state();
    drop_stale_entries();
    resolve_queue_head();
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (it->kind != EntryKind::Posted && !it->resolved) break;  // input behind unresolved input waits
        if (!matches(it->msg, filter, first, last)) continue;
        msg = it->msg;
        if (remove) {
            // Copied because erase invalidates the iterator, and take_input needs the entry after
            // it has left the queue.
            Entry e = *it;
            s.queue.erase(it);
            if (e.kind != EntryKind::Posted) take_input(e);
        }
        return true;
    }
    return false;
}

}  // namespace

void set_presenter(Presenter* presenter) { state().presenter = presenter; }
Presenter* current_presenter() { return state().presenter; }

int64_t send_message(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    Window* w = find(h);
    if (!w || !w->proc) return 0;
    // Copied out first because the procedure may destroy its own window; w is not touched after
    // the call.
    WndProc proc = w->proc;
    return proc(h, message, wParam, lParam);
}

bool post_message(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (h != 0 && !find(h)) return false;
    Entry e;
    e.kind = EntryKind::Posted;
    e.msg = Msg{h, message, wParam, lParam, now(), state().cursorPos};
    state().queue.push_back(e);
    return true;
}

// Quit is a flag, not a queue entry, so matching messages still queued come out before WM_QUIT. A
// second call before delivery just replaces the exit code.
void post_quit_message(int32_t exitCode) {
    state().quitPending = true;
    state().quitCode = exitCode;
}

bool peek_message(Msg& msg, Hwnd h, uint32_t first, uint32_t last, uint32_t flags) {
    const bool remove = (flags & PM_REMOVE) != 0;
    State& s = state();
    for (;;) {
        if (take_queued(msg, h, first, last, remove)) return true;
        if (s.quitPending) {
            // WM_QUIT ignores the window and range filters. The exit code is sign-extended: -1
            // fills all 64 bits, and narrowing to 32 bits gives -1 back.
            msg = Msg{0, WM_QUIT, uint64_t(int64_t(s.quitCode)), 0, now(), s.cursorPos};
            if (remove) s.quitPending = false;
            return true;
        }
        if (in_range(WM_PAINT, first, last)) {
            // The remove flag plays no part here: the message comes back on each look for as long
            // as find_window_to_paint names a window.
            if (Hwnd p = find_window_to_paint(h)) {
                msg = Msg{p, WM_PAINT, 0, 0, now(), s.cursorPos};
                return true;
            }
        }
        // A held scroll arrow repeats before the program's own timers; it sends its message
        // itself, so look again afterwards.
        if (run_tracking_repeat()) continue;
        if (in_range(WM_TIMER, first, last) && take_due_timer(h, remove, msg)) return true;
        // Let the presenter hand in what has arrived, once per look (not from inside itself).
        if (s.presenter && !s.polling) {
            // A longer queue or a moved clock, which may have made a timer due, is worth another
            // look; with neither, the peek ends empty-handed.
            const size_t queued = s.queue.size();
            const uint64_t clock = now();
            s.polling = true;
            try {
                s.presenter->poll_events();
            } catch (...) {
                // Left set, the flag would keep every later look from polling the presenter.
                s.polling = false;
                throw;
            }
            s.polling = false;
            if (s.queue.size() != queued || now() != clock) continue;
        }
        return false;
    }
}

bool get_message(Msg& msg, Hwnd h, uint32_t first, uint32_t last) {
    for (;;) {
        // Checked on every round, since the window may be destroyed while the loop waits. The
        // false answer then comes with WM_NULL, not WM_QUIT.
        if (h != 0 && !find(h)) {
            msg = Msg{0, WM_NULL, 0, 0, now(), state().cursorPos};
            return false;
        }
        if (peek_message(msg, h, first, last, PM_REMOVE)) return msg.message != WM_QUIT;
        Presenter* p = state().presenter;
        if (!p) {
            // Nothing can ever arrive: end the loop rather than block.
            msg = Msg{0, WM_QUIT, 0, 0, 0, state().cursorPos};
            return false;
        }
        uint64_t due = next_timer_due();
        // The wait may end without a matching message; the loop simply looks again.
        p->wait_for_event(due);
    }
}

bool translate_message(const Msg& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    const uint32_t ch = key_char_of(msg.lParam);
    if (ch == 0 || !find(msg.hwnd)) return false;
    Entry e;
    e.kind = EntryKind::Posted;
    e.msg = Msg{msg.hwnd, WM_CHAR, ch, 1, msg.time, msg.pt};
    // Put at the front so the character precedes input already queued behind its key: a waiting
    // WM_KEYUP becomes WM_CHAR, WM_KEYUP.
    state().queue.push_front(e);
    return true;
}

int64_t dispatch_message(const Msg& msg) {
    if (msg.hwnd == 0) return 0;
    return send_message(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// Counts entries of any kind, unresolved or stale ones too, but not a pending quit, paint or
// timer.
bool input_pending() { return !state().queue.empty(); }

int64_t def_window_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case WM_CLOSE: destroy_window(h); return 0;
        case WM_PAINT: {
            PaintStruct ps;
            begin_paint(h, ps);
            end_paint(h, ps);
            return 0;
        }
        case WM_ERASEBKGND: return detail::erase_background(h, Hdc(wParam));
        case WM_ACTIVATE:
            if (wParam != WA_INACTIVE && !is_iconic(h)) {
                const Hwnd f = get_focus();
                // Focus already on the window or one of its children stays put, so activation
                // doesn't take it away from a control.
                if (f != h && !is_child(h, f)) set_focus(h);
            }
            return 0;
        default: (void)lParam; return 0;
    }
}

}  // namespace plat
