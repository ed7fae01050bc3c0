// Window timers. A timer is due once its period has passed; the tick is made when the queue is
// looked at and nothing else is waiting, and the next one is due a period after that.
#include <algorithm>

#include "platform/window_internal.h"

namespace plat {
namespace detail {

void kill_window_timers(Hwnd h) {
    auto& t = state().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [h](const Timer& x) { return x.hwnd == h; }), t.end());
}

// A window being destroyed ticks no more: its procedure has begun to let go of what a tick uses,
// and a nested loop in its WM_DESTROY would otherwise run one.
namespace {
bool ticking(const Timer& x) {
    const Window* w = find(x.hwnd);
    return w && !dying(*w);
}
}  // namespace

bool take_due_timer(Hwnd filter, bool remove, Msg& msg) {
    State& s = state();
    const uint64_t t = now();
    Timer* best = nullptr;
    for (Timer& x : s.timers) {
        if (x.due > t || (filter && x.hwnd != filter) || !ticking(x)) continue;
        if (!best || x.due < best->due || (x.due == best->due && x.seq < best->seq)) best = &x;
    }
    if (!best) return false;
    msg = Msg{best->hwnd, WM_TIMER, best->id, 0, t, s.cursorPos};
    if (remove) best->due = t + best->period;
    return true;
}

}  // namespace detail

using namespace detail;

uint32_t set_timer(Hwnd h, uint32_t id, uint32_t periodMs) {
    if (!find(h) || id == 0) return 0;
    State& s = state();
    const uint32_t period = std::max<uint32_t>(periodMs, 1);  // a zero period would tick without end
    for (Timer& x : s.timers)
        if (x.hwnd == h && x.id == id) {
            x.period = period;
            x.due = now() + period;
            x.seq = ++s.timerSeq;
            return id;
        }
    if (int(s.timers.size()) >= s.timerCapacity) return 0;
    s.timers.push_back(Timer{h, id, period, now() + period, ++s.timerSeq});
    return id;
}

bool kill_timer(Hwnd h, uint32_t id) {
    auto& t = state().timers;
    auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == h && x.id == id; });
    if (it == t.end()) return false;
    t.erase(it);
    return true;
}

uint64_t next_timer_due() {
    uint64_t due = tracking_repeat_due();
    for (const Timer& x : state().timers)
        if (ticking(x)) due = std::min(due, x.due);
    return due;
}

}  // namespace plat
