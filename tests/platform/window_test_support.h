// A recording window class for the window-system tests: every message to a "spy" window is
// logged, and a test may give a window its own handling for chosen messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/headless/test_api.h"
#include "platform/window.h"

namespace spy {

struct Rec {
    plat::Hwnd h;
    uint32_t msg;
    uint64_t w;
    int64_t l;
};

// Answer a value to skip the default procedure, or nullopt to go on to it.
using Hook = std::function<std::optional<int64_t>(plat::Hwnd, uint32_t, uint64_t, int64_t)>;

inline std::vector<Rec>& log() {
    static std::vector<Rec> l;
    return l;
}
inline std::unordered_map<plat::Hwnd, Hook>& hooks() {
    static std::unordered_map<plat::Hwnd, Hook> h;
    return h;
}
// Runs for WM_CREATE, before the window's handle is known to the test.
inline Hook& on_create() {
    static Hook h;
    return h;
}

inline int64_t proc(plat::Hwnd h, uint32_t m, uint64_t w, int64_t l) {
    log().push_back(Rec{h, m, w, l});
    if (m == plat::WM_CREATE && on_create())
        if (auto r = on_create()(h, m, w, l)) return *r;
    auto it = hooks().find(h);
    if (it != hooks().end()) {
        Hook hook = it->second;  // the hook may replace itself
        if (auto r = hook(h, m, w, l)) return *r;
    }
    return plat::def_window_proc(h, m, w, l);
}

inline const char* name(uint32_t m) {
    using namespace plat;
    switch (m) {
        case WM_CREATE: return "CREATE";
        case WM_DESTROY: return "DESTROY";
        case WM_CLOSE: return "CLOSE";
        case WM_MOVE: return "MOVE";
        case WM_SIZE: return "SIZE";
        case WM_GETMINMAXINFO: return "MINMAX";
        case WM_ENABLE: return "ENABLE";
        case WM_ACTIVATE: return "ACTIVATE";
        case WM_SETFOCUS: return "SETFOCUS";
        case WM_KILLFOCUS: return "KILLFOCUS";
        case WM_PAINT: return "PAINT";
        case WM_ERASEBKGND: return "ERASE";
        case WM_KEYDOWN: return "KEYDOWN";
        case WM_KEYUP: return "KEYUP";
        case WM_CHAR: return "CHAR";
        case WM_MOUSEMOVE: return "MOVE_";
        case WM_LBUTTONDOWN: return "LDOWN";
        case WM_LBUTTONUP: return "LUP";
        case WM_RBUTTONDOWN: return "RDOWN";
        case WM_RBUTTONUP: return "RUP";
        case WM_MBUTTONDOWN: return "MDOWN";
        case WM_MBUTTONUP: return "MUP";
        case WM_CAPTURECHANGED: return "CAPTURECHANGED";
        case WM_COMMAND: return "COMMAND";
        case WM_INITMENU: return "INITMENU";
        case WM_INITMENUPOPUP: return "INITMENUPOPUP";
        case WM_HSCROLL: return "HSCROLL";
        case WM_VSCROLL: return "VSCROLL";
        case WM_TIMER: return "TIMER";
        case WM_DROPFILES: return "DROPFILES";
        case WM_QUERYNEWPALETTE: return "QUERYNEWPALETTE";
        case WM_PALETTECHANGED: return "PALETTECHANGED";
        default: return nullptr;
    }
}

// The log as short strings "tag:NAME", mouse messages with their point, for the windows named
// (0 = all) and without the messages in `skip`.
inline std::vector<std::string> trace(const std::unordered_map<plat::Hwnd, std::string>& tags,
                                      const std::vector<uint32_t>& only = {}) {
    std::vector<std::string> out;
    for (const Rec& r : log()) {
        auto t = tags.find(r.h);
        if (t == tags.end()) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), r.msg) == only.end()) continue;
        const char* n = name(r.msg);
        std::string s = t->second + ":" + (n ? n : std::to_string(r.msg));
        if (r.msg >= plat::WM_MOUSEMOVE && r.msg <= plat::WM_MBUTTONUP) {
            char buf[48];
            std::snprintf(buf, sizeof buf, " %d,%d", plat::low_of(r.l), plat::high_of(r.l));
            s += buf;
        }
        out.push_back(s);
    }
    return out;
}

}  // namespace spy

// Headless presenter started, a "spy" class registered, the log cleared.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::headless::start();
        spy::log().clear();
        spy::hooks().clear();
        spy::on_create() = nullptr;
        plat::WindowClass c;
        c.name = "spy";
        c.proc = &spy::proc;
        ASSERT_NE(plat::register_class(c), 0u);
    }
    void TearDown() override {
        plat::headless::stop();
        spy::hooks().clear();
        spy::on_create() = nullptr;
    }

    // A visible top-level window with a caption and a sizing frame.
    plat::Hwnd top(int32_t x = 100, int32_t y = 100, int32_t w = 400, int32_t h = 300,
                   uint32_t style = plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE, plat::Hwnd owner = 0) {
        plat::Hwnd t = plat::create_window("spy", "top", style, x, y, w, h, owner);
        EXPECT_NE(t, 0u);
        return t;
    }
    // A visible child without a frame, so its client area is its rectangle.
    plat::Hwnd child(plat::Hwnd parent, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t style = 0,
                     uint32_t id = 0) {
        plat::Hwnd c =
            plat::create_window("spy", "child", plat::WS_CHILD | plat::WS_VISIBLE | style, x, y, w, h, parent, id);
        EXPECT_NE(c, 0u);
        return c;
    }
    void clear_log() { spy::log().clear(); }
};
