// The headless presenter: a fake clock, fixed metrics, and waits answered by the test's handler.
#include <cstdio>

#include "platform/headless/headless_internal.h"
#include "platform/headless/responders.h"
#include "platform/window.h"

namespace plat::headless {

namespace {

// Runs the window system without a display: time and metrics come from the shared state, and where
// a real presenter would block, the test's wait handler is called to feed input or move the clock.
// A wait that cannot end throws Stall, so a test fails with a message and does not hang. start()
// clears the state before it installs the presenter and the scripted dialogs, so handlers and
// metrics must be set after it.
class HeadlessPresenter final : public Presenter {
public:
    uint64_t now_ms() override { return detail::hstate().clock; }

    void wait_for_event(uint64_t deadline) override {
        auto& s = detail::hstate();
        if (!s.waitHandler) throw Stall(detail::describe_wait(deadline, "no wait handler is installed"));
        const uint64_t clockBefore = s.clock;
        ++s.waitDepth;
        bool fed = false;
        // The depth must drop on a throw as well, or poll_events would skip the idle handler from
        // then on.
        try {
            fed = s.waitHandler();
        } catch (...) {
            --s.waitDepth;
            throw;
        }
        --s.waitDepth;
        if (!fed) throw Stall(detail::describe_wait(deadline, "the wait handler answered false"));
        // Queued input or a changed clock counts as progress and restarts the count of idle waits;
        // the 1001st idle wait in a row throws.
        const bool progress = input_pending() || s.clock != clockBefore;
        s.idleWaits = progress ? 0 : s.idleWaits + 1;
        if (s.idleWaits > 1000)
            throw Stall(
                detail::describe_wait(deadline, "the wait handler keeps answering true without feeding anything"));
    }

    void poll_events() override {
        auto& s = detail::hstate();
        // Keeps the idle handler from running inside a wait handler or inside itself.
        if (!s.idleHandler || s.waitDepth > 0) return;
        ++s.waitDepth;
        try {
            s.idleHandler();
        } catch (...) {
            --s.waitDepth;
            throw;
        }
        --s.waitDepth;
    }

    SystemMetrics metrics() override { return detail::hstate().metrics; }
};

HeadlessPresenter& presenter() {
    static HeadlessPresenter p;
    return p;
}

}  // namespace

namespace detail {

HState& hstate() {
    static HState s;
    return s;
}

std::string describe_wait(uint64_t deadline, const char* why) {
    char buf[256];
    const uint64_t t = hstate().clock;
    // A deadline of UINT64_MAX means that no timer is set, so only input could end the wait.
    if (deadline == UINT64_MAX)
        std::snprintf(buf, sizeof buf,
                      "get_message would wait for ever at fake time %llu ms: nothing queued, no timer set (%s)",
                      static_cast<unsigned long long>(t), why);
    else
        std::snprintf(buf, sizeof buf,
                      "get_message would wait at fake time %llu ms: nothing queued, next timer due at %llu ms (%s; "
                      "advance the clock or feed input from the wait handler)",
                      static_cast<unsigned long long>(t), static_cast<unsigned long long>(deadline), why);
    return buf;
}

}  // namespace detail

void start() {
    auto& s = detail::hstate();
    s = detail::HState{};
    set_presenter(&presenter());
    window_system_reset();
    // Every modal dialog and box of a test goes to its scripted responders, or fails by name.
    responders_start();
    s.started = true;
}

void stop() {
    auto& s = detail::hstate();
    responders_stop();
    window_system_reset();
    // A presenter that someone else has installed since start() is left in place.
    if (current_presenter() == &presenter()) set_presenter(nullptr);
    s = detail::HState{};
}

bool started() { return detail::hstate().started; }

void set_metrics(const SystemMetrics& m) { detail::hstate().metrics = m; }

void on_wait(std::function<bool()> handler) { detail::hstate().waitHandler = std::move(handler); }
void on_idle(std::function<void()> handler) { detail::hstate().idleHandler = std::move(handler); }

}  // namespace plat::headless
