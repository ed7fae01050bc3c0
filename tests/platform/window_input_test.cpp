// Mouse and keyboard input: routing, capture, focus, activation, disabled windows, key state,
// cursors and dropped files.
#include "platform/cursor.h"
#include "window_test_support.h"

using namespace plat;
namespace hl = plat::headless;
using Trace = std::vector<std::string>;

namespace {

// A main window with two frameless children side by side in its client area.
struct InputTest : WindowTest {
    Hwnd m = 0, a = 0, b = 0;
    // The base SetUp has to run first, before any window is made. Messages from creating the three
    // windows are then handled and dropped, so a test's log starts with its own input.
    void SetUp() override {
        WindowTest::SetUp();
        m = top(100, 100, 500, 400);
        a = child(m, 10, 10, 100, 100);
        b = child(m, 120, 10, 100, 100);
        hl::run_until_idle();
        clear_log();
    }
    // Gives the mouse messages of the three windows in order of arrival, each with its window's
    // label, so one comparison covers routing, order and coordinates.
    Trace mouse() {
        return spy::trace({{m, "m"}, {a, "a"}, {b, "b"}},
                          {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN,
                           WM_MBUTTONUP, WM_CAPTURECHANGED});
    }
    // Returns the first parameter of the first such message in the log, whichever window got it.
    // The result for "none" has all bits set, so a missing message cannot pass for a mask of 0.
    uint64_t mk_of(uint32_t msg) {
        for (const spy::Rec& r : spy::log())
            if (r.msg == msg) return r.w;
        return ~0ull;
    }
};

}  // namespace

TEST_F(InputTest, AClickGoesToTheWindowUnderThePointInClientCoordinates) {
    hl::click(a, {5, 6});
    hl::click(b, {7, 8}, MouseButton::Right);
    hl::click(m, {300, 200}, MouseButton::Middle);
    EXPECT_EQ(mouse(), (Trace{"a:MOVE_ 5,6", "a:LDOWN 5,6", "a:LUP 5,6", "b:MOVE_ 7,8", "b:RDOWN 7,8", "b:RUP 7,8",
                              "m:MOVE_ 300,200", "m:MDOWN 300,200", "m:MUP 300,200"}));
    // The button mask tells the state after the event: the left button is in it at the press and
    // gone at the release.
    EXPECT_EQ(mk_of(WM_LBUTTONDOWN), MK_LBUTTON);
    EXPECT_EQ(mk_of(WM_LBUTTONUP), 0u);
    EXPECT_EQ(mk_of(WM_RBUTTONDOWN), MK_RBUTTON);

    clear_log();
    hl::click(a, {1, 1}, MouseButton::Left, MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(mk_of(WM_LBUTTONDOWN), MK_LBUTTON | MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(mk_of(WM_LBUTTONUP), MK_SHIFT | MK_CONTROL);
}

// The window that captures at the press gets every move and the release, wherever they are.
TEST_F(InputTest, ADragWithCaptureStaysWithTheCapturingWindow) {
    // Capturing at the press and letting go at the release is what makes the drags below stay with
    // this window. The empty result lets the usual handling go on.
    spy::hooks()[a] = [](Hwnd h, uint32_t msg, uint64_t, int64_t) -> std::optional<int64_t> {
        if (msg == WM_LBUTTONDOWN) set_capture(h);
        if (msg == WM_LBUTTONUP) release_capture();
        return std::nullopt;
    };
    // Two steps, so one halfway move: between (50, 50) and (-80, 150) lies (-15, 100). Coordinates
    // stay relative to a and may be negative.
    hl::drag(a, {50, 50}, {-80, 150}, MouseButton::Left, 0, 2);  // out over the main window's frame
    hl::drag(a, {60, 50}, {160, 50}, MouseButton::Left, 0, 1);   // across b
    EXPECT_EQ(mouse(), (Trace{"a:MOVE_ 50,50", "a:LDOWN 50,50", "a:MOVE_ -15,100", "a:MOVE_ -80,150", "a:LUP -80,150",
                              "a:CAPTURECHANGED", "a:MOVE_ 60,50", "a:LDOWN 60,50", "a:MOVE_ 160,50", "a:LUP 160,50",
                              "a:CAPTURECHANGED"}));
    clear_log();
    // (160, 50) in a is (170, 60) in the main window, and b starts at (120, 10), which gives (50,
    // 50).
    hl::move(a, {160, 50});  // no capture now: b is under the point
    EXPECT_EQ(mouse(), (Trace{"b:MOVE_ 50,50"}));
}

// The main window holds the capture (a pick is armed); its press hands the capture to the view
// under the point, which gets the rest of the same press.
TEST_F(InputTest, CaptureMovesToAnotherWindowDuringOnePress) {
    spy::hooks()[m] = [](Hwnd h, uint32_t msg, uint64_t, int64_t l) -> std::optional<int64_t> {
        if (msg != WM_LBUTTONDOWN) return std::nullopt;
        release_capture();
        // The position arrives in the client coordinates of h, while the hit test wants screen
        // coordinates.
        const Hwnd under = window_from_point(client_to_screen(h, point_of(l)));
        set_capture(under);
        return 0;
    };
    spy::hooks()[b] = [](Hwnd, uint32_t msg, uint64_t, int64_t) -> std::optional<int64_t> {
        if (msg == WM_LBUTTONUP) release_capture();
        return std::nullopt;
    };
    set_capture(m);
    hl::drag(b, {10, 10}, {30, 40}, MouseButton::Left, 0, 2);
    // The main window sees b's (10, 10) as (130, 20). After the handover the halfway point (20,
    // 25) and the end (30, 40) arrive in b's own coordinates.
    EXPECT_EQ(mouse(), (Trace{"m:MOVE_ 130,20", "m:LDOWN 130,20", "m:CAPTURECHANGED", "b:MOVE_ 20,25", "b:MOVE_ 30,40",
                              "b:LUP 30,40", "b:CAPTURECHANGED"}));
    EXPECT_EQ(get_capture(), 0u);
}

TEST_F(InputTest, DisabledWindowsAndWhatIsInsideThemRefuseInput) {
    const Hwnd inner = child(a, 10, 10, 20, 20);
    hl::run_until_idle();
    clear_log();
    enable_window(a, false);
    EXPECT_FALSE(is_window_enabled(a));
    // Inner was not disabled itself; it reports so because the window around it is.
    EXPECT_FALSE(is_window_enabled(inner));
    EXPECT_EQ(spy::trace({{a, "a"}}), (Trace{"a:ENABLE"}));
    clear_log();
    hl::click(a, {50, 50});
    hl::click(inner, {5, 5});
    EXPECT_EQ(set_focus(inner), 0u);
    // The press is swallowed: although the hit test below names the main window, m gets no button
    // message either.
    EXPECT_TRUE(
        spy::trace({{m, "m"}, {a, "a"}, {inner, "inner"}}, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SETFOCUS}).empty());
    EXPECT_EQ(window_from_point(client_to_screen(inner, {5, 5})), m);

    enable_window(a, true);
    clear_log();
    hl::click(inner, {5, 5});
    EXPECT_EQ(spy::trace({{inner, "inner"}}, {WM_LBUTTONDOWN}), (Trace{"inner:LDOWN 5,5"}));
}

TEST_F(InputTest, DisablingEndsTheCaptureAndTakesTheFocus) {
    set_focus(a);
    set_capture(a);
    clear_log();
    enable_window(m, false);
    EXPECT_EQ(get_capture(), 0u);
    EXPECT_EQ(get_focus(), 0u);
    // Disabling the parent reaches the child that holds capture and focus. Both are taken away
    // before the window hears that it is disabled.
    EXPECT_EQ(spy::trace({{a, "a"}, {m, "m"}}), (Trace{"a:CAPTURECHANGED", "a:KILLFOCUS", "m:ENABLE"}));
    // Keys with no focus reach nobody; the key state still follows them.
    hl::key_down(VK_SHIFT);
    // The top bit of the 16-bit state means "held down", so a held key gives a negative number.
    EXPECT_LT(get_key_state(VK_SHIFT), 0);
    hl::key_up(VK_SHIFT);
    EXPECT_GE(get_key_state(VK_SHIFT), 0);
}

TEST_F(InputTest, KeysGoToTheFocusAndKeyStateFollowsTheMessages) {
    EXPECT_EQ(get_focus(), m);  // activation gave it the focus
    // set_focus returns the window that had the focus before.
    EXPECT_EQ(set_focus(a), m);
    EXPECT_EQ(spy::trace({{a, "a"}, {m, "m"}}), (Trace{"m:KILLFOCUS", "a:SETFOCUS"}));
    clear_log();
    int16_t shiftInHandler = 0;
    spy::hooks()[a] = [&](Hwnd, uint32_t msg, uint64_t w, int64_t) -> std::optional<int64_t> {
        if (msg == WM_KEYDOWN && w == 'X') shiftInHandler = get_key_state(VK_SHIFT);
        return std::nullopt;
    };
    // Queued but not yet taken: the key state has not seen it, the async state has.
    input_key(VK_SHIFT, true);
    EXPECT_GE(get_key_state(VK_SHIFT), 0);
    EXPECT_LT(get_async_key_state(VK_SHIFT), 0);
    input_key('X', true, 'X');
    input_key('X', false);
    input_key(VK_SHIFT, false);
    hl::run_until_idle();
    // Shift's release was already queued when X was handled, yet the handler saw Shift held: the
    // state moves on with each message taken, not with the input.
    EXPECT_LT(shiftInHandler, 0);
    EXPECT_GE(get_key_state(VK_SHIFT), 0);
    EXPECT_EQ(spy::trace({{a, "a"}}, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
              (Trace{"a:KEYDOWN", "a:KEYDOWN", "a:CHAR", "a:KEYUP", "a:KEYUP"}));

    // The lowest bit is the toggle state, separate from the top bit for a held key.
    EXPECT_EQ(get_key_state(VK_CAPITAL) & 1, 0);
    hl::set_caps_lock(true);
    EXPECT_EQ(get_key_state(VK_CAPITAL) & 1, 1);
    EXPECT_GE(get_key_state(VK_CAPITAL), 0);  // toggled, not held
    clear_log();
    hl::type_text("a");
    ASSERT_FALSE(spy::log().empty());
    EXPECT_EQ(spy::trace({{a, "a"}}, {WM_CHAR}).size(), 1u);
    for (const spy::Rec& r : spy::log()) {
        if (r.msg == WM_CHAR) {
            // Typed text arrives as given; the caps lock set above does not turn it into a
            // capital.
            EXPECT_EQ(r.w, uint64_t('a'));
        }
    }
}

TEST_F(InputTest, ClickingAnotherTopLevelWindowActivatesItFirst) {
    const Hwnd other = top(700, 100, 200, 200);
    hl::run_until_idle();
    EXPECT_EQ(get_active_window(), other);
    clear_log();
    hl::click(a, {5, 5});
    // The old window is told first, then the new one gets activation and focus, and the press
    // itself comes last.
    EXPECT_EQ(
        spy::trace({{m, "m"}, {a, "a"}, {other, "other"}}, {WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_LBUTTONDOWN}),
        (Trace{"other:ACTIVATE", "m:ACTIVATE", "other:KILLFOCUS", "m:SETFOCUS", "a:LDOWN 5,5"}));
    EXPECT_EQ(get_active_window(), m);
    for (const spy::Rec& r : spy::log()) {
        if (r.msg == WM_ACTIVATE) {
            // The window gaining activation learns that a click caused it; the one losing it is
            // told it is inactive.
            EXPECT_EQ(r.w, r.h == m ? WA_CLICKACTIVE : WA_INACTIVE);
        }
    }
}

TEST_F(InputTest, TheClassCursorShowsUnlessTheMouseIsCaptured) {
    const Hcursor mag = register_cursor("CMag", CursorShape{32, 32, 8, 8, std::vector<uint32_t>(32 * 32), {}});
    // Cursor names are found without regard to case, and an unknown name gives 0.
    EXPECT_EQ(load_cursor("cmag"), mag);
    EXPECT_EQ(load_cursor("nothing"), 0u);
    WindowClass c;
    c.name = "magclass";
    c.proc = &spy::proc;
    c.cursor = mag;
    register_class(c);
    const Hwnd v = create_window("magclass", "", WS_CHILD | WS_VISIBLE, 250, 10, 50, 50, m);
    hl::move(v, {5, 5});
    EXPECT_EQ(hl::cursor(), "CMag");
    // The spy class has no cursor: the current one stays.
    hl::move(a, {5, 5});
    EXPECT_EQ(get_cursor(), mag);
    const Hcursor arrow = standard_cursor(StandardCursor::Arrow);
    // Returns the cursor it replaces.
    EXPECT_EQ(set_cursor(arrow), mag);
    set_capture(a);
    hl::move(v, {5, 5});
    // The mouse is over v, but a has the capture, so v's class cursor is not applied and the arrow
    // stays.
    EXPECT_EQ(hl::cursor(), "#arrow");
    release_capture();
    hl::move(v, {6, 6});
    EXPECT_EQ(hl::cursor(), "CMag");
}

TEST_F(InputTest, DroppedFilesGoToTheWindowThatAcceptsThem) {
    std::vector<std::string> got;
    Point where;
    bool inside = false;
    // Starts at a value that cannot be mistaken for the expected 0, so the check fails if the
    // handler did not run.
    uint32_t afterFinish = 99;
    spy::hooks()[m] = [&](Hwnd, uint32_t msg, uint64_t w, int64_t) -> std::optional<int64_t> {
        if (msg != WM_DROPFILES) return std::nullopt;
        const Hdrop d = Hdrop(w);
        for (uint32_t i = 0; i < drag_query_file_count(d); ++i) got.push_back(drag_query_file(d, i));
        got.push_back(drag_query_file(d, 7));  // past the end: empty
        inside = drag_query_point(d, where);
        // Ends the use of the handle; asking it for a count afterwards gives 0.
        drag_finish(d);
        afterFinish = drag_query_file_count(d);
        return 0;
    };
    EXPECT_FALSE(hl::drop_files(a, {5, 5}, {"/x.bmp"}));  // nobody accepts yet
    drag_accept_files(m, true);
    EXPECT_TRUE(hl::drop_files(a, {5, 5}, {"/tmp/one.tif", "/tmp/two words.gif"}));  // a does not, its parent does
    EXPECT_EQ(got, (std::vector<std::string>{"/tmp/one.tif", "/tmp/two words.gif", ""}));
    EXPECT_TRUE(inside);
    // The drop was at (5, 5) in a, which sits at (10, 10) in the main window; the point is given
    // in the coordinates of the window that accepts.
    EXPECT_EQ(where.x, 15);
    EXPECT_EQ(where.y, 15);
    EXPECT_EQ(afterFinish, 0u);
    enable_window(m, false);
    // Still marked as accepting, but a disabled window takes no drops.
    EXPECT_FALSE(hl::drop_files(m, {300, 200}, {"/x.bmp"}));
}
