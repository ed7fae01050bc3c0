// A fixture for the control and dialog tests: the headless presenter with its responders, the
// control classes, a plain "host" window class whose messages are recorded, and a dialog
// procedure whose handling each test scripts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/headless/responders.h"
#include "platform/headless/test_api.h"
#include "platform/presenter.h"
#include "platform/window.h"

namespace dt {

struct Rec {
    plat::Hwnd h;
    uint32_t msg;
    uint64_t w;
    int64_t l;
};

inline std::vector<Rec>& host_log() {
    static std::vector<Rec> l;
    return l;
}

inline int64_t host_proc(plat::Hwnd h, uint32_t m, uint64_t w, int64_t l) {
    host_log().push_back(Rec{h, m, w, l});
    return plat::def_window_proc(h, m, w, l);
}

// The dialog procedure: every message is logged; the test's handler answers.
using Handler = std::function<int64_t(plat::Hwnd, uint32_t, uint64_t, int64_t)>;
inline Handler& handler() {
    static Handler h;
    return h;
}
inline std::vector<Rec>& dlg_log() {
    static std::vector<Rec> l;
    return l;
}
inline int64_t dlg_proc(plat::Hwnd h, uint32_t m, uint64_t w, int64_t l) {
    dlg_log().push_back(Rec{h, m, w, l});
    return handler() ? handler()(h, m, w, l) : 0;
}

// Commands a log holds, as (id, notification) pairs, optionally only from one window.
struct Command {
    uint32_t id;
    uint32_t code;
    bool operator==(const Command&) const = default;
};
inline std::vector<Command> commands(const std::vector<Rec>& log) {
    std::vector<Command> out;
    for (const Rec& r : log)
        if (r.msg == plat::WM_COMMAND) out.push_back({plat::command_id(r.w), plat::command_notification(r.w)});
    return out;
}

inline void PrintTo(const Command& c, std::ostream* os) { *os << "{" << c.id << ", " << c.code << "}"; }

}  // namespace dt

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::headless::start();
        plat::headless::responders_start();
        plat::register_control_classes();
        dt::host_log().clear();
        dt::dlg_log().clear();
        dt::handler() = nullptr;
        plat::WindowClass c;
        c.name = "host";
        c.proc = &dt::host_proc;
        ASSERT_NE(plat::register_class(c), 0u);
    }
    void TearDown() override {
        plat::headless::responders_stop();
        plat::headless::stop();
        dt::handler() = nullptr;
    }

    plat::Hwnd host(int32_t w = 600, int32_t h = 400) {
        const plat::Hwnd t = plat::create_window("host", "host", plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE, 50, 50, w, h, 0);
        EXPECT_NE(t, 0u);
        return t;
    }
    plat::Hwnd control(const char* cls, const char* text, uint32_t style, int32_t x, int32_t y, int32_t w, int32_t h,
                       plat::Hwnd parent, uint32_t id) {
        const plat::Hwnd c = plat::create_window(cls, text, plat::WS_CHILD | plat::WS_VISIBLE | style, x, y, w, h, parent, id);
        EXPECT_NE(c, 0u);
        return c;
    }
    // Commands the host received from its controls.
    std::vector<dt::Command> host_commands() const { return dt::commands(dt::host_log()); }
    std::vector<dt::Command> dialog_commands() const { return dt::commands(dt::dlg_log()); }
    void clear_logs() {
        dt::host_log().clear();
        dt::dlg_log().clear();
    }
    plat::Point centre(plat::Hwnd h) const {
        const plat::Rect r = plat::get_client_rect(h);
        return plat::Point{r.width() / 2, r.height() / 2};
    }
};
