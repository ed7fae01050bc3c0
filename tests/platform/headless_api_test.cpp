// The headless presenter's test interface: waits that would hang, runaway loops, the clock, and
// reading what was drawn.
#include "platform/gdi.h"
#include "window_test_support.h"

using namespace plat;
namespace hl = plat::headless;

TEST_F(WindowTest, AWaitWithNothingToComeFailsClearly) {
    top();
    hl::run_until_idle();
    Msg m;
    try {
        get_message(m);
        FAIL() << "get_message returned";
    } catch (const hl::Stall& e) {
        EXPECT_NE(std::string(e.what()).find("no timer set"), std::string::npos) << e.what();
    }
    set_timer(get_children(0).front(), 1, 250);
    try {
        get_message(m);
        FAIL() << "get_message returned";
    } catch (const hl::Stall& e) {
        EXPECT_NE(std::string(e.what()).find("due at 250 ms"), std::string::npos) << e.what();
    }
    hl::on_wait([] { return true; });  // answers true but never feeds anything
    kill_timer(get_children(0).front(), 1);
    EXPECT_THROW(get_message(m), hl::Stall);
}

// A paused task waits in its own loop until the person presses Resume: the wait handler gives
// the click, and the loop ends as soon as the click has been handled.
TEST_F(WindowTest, AWaitHandlerAnswersALoopThatWaitsForInput) {
    const Hwnd progress = top(60, 60, 300, 120);
    const Hwnd resume = child(progress, 10, 60, 80, 30);
    bool paused = true;
    spy::hooks()[resume] = [&](Hwnd, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
        if (m == WM_LBUTTONUP) paused = false;
        return std::nullopt;
    };
    hl::run_until_idle();
    int waits = 0;
    hl::on_wait([&] {
        ++waits;
        hl::click(resume, {5, 5});  // only queued: the waiting loop takes it
        return true;
    });
    Msg m;
    while (paused && get_message(m)) {
        translate_message(m);
        dispatch_message(m);
    }
    EXPECT_FALSE(paused);
    EXPECT_EQ(waits, 1);
}

TEST_F(WindowTest, ALoopThatNeverGoesIdleIsStopped) {
    const Hwnd t = top();
    spy::hooks()[t] = [](Hwnd, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
        if (m == WM_PAINT) return 0;  // never validates
        return std::nullopt;
    };
    EXPECT_THROW(hl::run_until_idle(1000), hl::Stall);
    validate_rect(t, nullptr);
    EXPECT_GE(hl::run_until_idle(), 0);
}

TEST_F(WindowTest, TheQuitMessageEndsRunUntilIdle) {
    top();
    hl::run_until_idle();
    EXPECT_FALSE(hl::quit_seen());
    post_quit_message(4);
    hl::run_until_idle();
    EXPECT_TRUE(hl::quit_seen());
    EXPECT_EQ(hl::quit_code(), 4);
}

TEST_F(WindowTest, SurfacesReadBackWhatWasDrawn) {
    const Hwnd t = top(0, 0, 100, 100, WS_VISIBLE);
    hl::run_until_idle();
    const Hdc dc = get_dc(t);
    const Hbrush red = create_solid_brush(rgb(255, 0, 0));
    fill_rect(dc, Rect{10, 20, 30, 40}, red);
    release_dc(t, dc);
    delete_object(red);
    EXPECT_EQ(hl::pixel(t, 10, 20), surface_pixel(255, 0, 0));
    EXPECT_EQ(hl::pixel(t, 29, 39), surface_pixel(255, 0, 0));
    EXPECT_EQ(hl::pixel(t, 30, 40), surface_pixel(255, 255, 255));
    EXPECT_EQ(hl::pixel(t, -1, 0), 0u);
    EXPECT_EQ(hl::surface(t).width, 100);
}

TEST_F(WindowTest, MetricsComeFromThePresenter) {
    EXPECT_EQ(get_system_metrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(get_system_metrics(SM_CYSCREEN), 768);
    EXPECT_EQ(get_system_metrics(SM_SCREENBITS), 24);
    EXPECT_EQ(get_system_metrics(-5), 0);
    SystemMetrics m;
    m.screenWidth = 640;
    m.screenBitsPerPixel = 8;
    hl::set_metrics(m);
    EXPECT_EQ(get_system_metrics(SM_CXSCREEN), 640);
    EXPECT_EQ(system_metrics().screenBitsPerPixel, 8);
    // A palette screen asks a window being activated for its palette.
    const Hwnd t = top();
    bool asked = false;
    for (const spy::Rec& r : spy::log())
        if (r.h == t && r.msg == WM_QUERYNEWPALETTE) asked = true;
    EXPECT_TRUE(asked);
}

// A task pumps with peek_message between its steps, as the progress window does; the person
// presses CANCEL in the middle, given by the idle handler, and the task sees it at its next step.
TEST_F(WindowTest, AnIdleHandlerClicksWhileATaskPumps) {
    const Hwnd main = top(0, 0, 640, 480);
    Hwnd cancel = 0;
    bool cancelled = false;
    int stepsDone = 0;
    spy::hooks()[main] = [&](Hwnd h, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
        if (m != WM_COMMAND) return std::nullopt;
        const Hwnd progress = create_window("spy", "progress", WS_CAPTION | WS_VISIBLE, 60, 60, 300, 120, h);
        cancel = create_window("spy", "CANCEL", WS_CHILD | WS_VISIBLE, 150, 40, 100, 30, progress);
        for (int step = 0; step < 100 && !cancelled; ++step) {
            Msg msg;
            while (peek_message(msg)) {
                translate_message(msg);
                dispatch_message(msg);
            }
            ++stepsDone;
        }
        destroy_window(progress);
        return 0;
    };
    hl::run_until_idle();
    int idles = 0;
    hl::on_idle([&] {
        if (cancel && ++idles == 3) hl::click(cancel, {10, 10});
    });
    spy::Hook pressCancel = [&](Hwnd, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
        if (m == WM_LBUTTONUP) cancelled = true;
        return std::nullopt;
    };
    spy::on_create() = [&](Hwnd h, uint32_t, uint64_t, int64_t l) -> std::optional<int64_t> {
        if (reinterpret_cast<const CreateStruct*>(l)->title == "CANCEL") spy::hooks()[h] = pressCancel;
        return std::nullopt;
    };
    post_message(main, WM_COMMAND, 1);
    hl::run_until_idle();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(stepsDone, 3);
    hl::on_idle(nullptr);
}
