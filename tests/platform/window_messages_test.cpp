// Creation and destruction, the queue and the loop functions, nested pumping, stale handles.
#include <algorithm>

#include "platform/cursor.h"
#include "platform/menu.h"
#include "window_test_support.h"

using namespace plat;
namespace hl = plat::headless;
using Trace = std::vector<std::string>;

namespace {

// Everything queued, the way a program's loop takes it.
void pump() {
    // Peeking returns false once nothing is left, so this loop ends on an empty queue instead of
    // waiting. Each call has its own Msg, which lets a handler reached through dispatch_message
    // call pump again without disturbing the message held by the outer loop.
    Msg m;
    while (peek_message(m)) {
        translate_message(m);
        dispatch_message(m);
    }
}

}  // namespace

TEST_F(WindowTest, CreationSendsCreateSizeMoveAndGivesTheParam) {
    int token = 7;
    const CreateStruct* seen = nullptr;
    void* param = nullptr;
    spy::on_create() = [&](Hwnd, uint32_t, uint64_t, int64_t l) -> std::optional<int64_t> {
        // For WM_CREATE the l value carries a pointer to the CreateStruct. The param is copied out
        // while the message is still being handled, so the check after create_window does not read
        // through that pointer.
        seen = reinterpret_cast<const CreateStruct*>(l);
        param = seen->param;
        return std::nullopt;
    };
    const Hwnd t = create_window("SPY", "title", WS_CAPTION, 10, 20, 200, 100, 0, 0, &token);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(param, &token);
    EXPECT_EQ(spy::trace({{t, "t"}}), (Trace{"t:CREATE", "t:SIZE", "t:MOVE"}));
    // Record 1 is the size message, after the create message at 0. Its l packs the client width in
    // the low half and the height in the high half: 200 wide less 1 on each side gives 198, and
    // the height also loses the caption.
    const spy::Rec& size = spy::log()[1];
    EXPECT_EQ(low_of(size.l), 198);  // 1-pixel frame each side
    EXPECT_EQ(high_of(size.l), 100 - 2 - system_metrics().captionHeight);
    EXPECT_FALSE(is_window_visible(t));  // not made visible
    EXPECT_EQ(get_window_text(t), "title");
}

TEST_F(WindowTest, CreationFailures) {
    EXPECT_EQ(create_window("nosuchclass", "", 0, 0, 0, 10, 10, 0), 0u);
    EXPECT_EQ(create_window("spy", "", WS_CHILD, 0, 0, 10, 10, 0), 0u);      // child without parent
    EXPECT_EQ(create_window("spy", "", WS_CHILD, 0, 0, 10, 10, 12345), 0u);  // stale parent
    WindowClass again;
    again.name = "Spy";
    again.proc = &spy::proc;
    EXPECT_EQ(register_class(again), 0u);  // taken, whatever the case
    WindowClass noProc;
    noProc.name = "other";
    EXPECT_EQ(register_class(noProc), 0u);

    // A window that refuses in WM_CREATE is destroyed again.
    spy::on_create() = [](Hwnd, uint32_t, uint64_t, int64_t) -> std::optional<int64_t> { return -1; };
    // With the log empty, record 0 is the refused WM_CREATE and record 1 the WM_DESTROY that
    // follows. The log is also where the handle comes from, since create_window answers 0 here.
    clear_log();
    EXPECT_EQ(create_window("spy", "", 0, 0, 0, 10, 10, 0), 0u);
    ASSERT_EQ(spy::log().size(), 2u);
    EXPECT_EQ(spy::log()[1].msg, WM_DESTROY);
    EXPECT_FALSE(is_window(spy::log()[0].h));
}

TEST_F(WindowTest, DestructionOrderAndStaleHandles) {
    const Hwnd owner = top();
    const Hwnd owned = top(50, 50, 100, 100, WS_CAPTION | WS_VISIBLE, owner);
    const Hwnd kid = child(owner, 0, 0, 50, 50);
    const Hwnd grandkid = child(kid, 0, 0, 10, 10);
    // The timer, focus and capture are spread over the descendants, so the checks below show that
    // destroying the owner releases what its children and grandchildren hold, not just its own
    // state.
    set_timer(kid, 1, 100);
    set_focus(grandkid);
    set_capture(kid);
    clear_log();
    EXPECT_TRUE(destroy_window(owner));
    // An owned window goes before its owner, while a child gets WM_DESTROY after its parent, so a
    // parent's handler still runs ahead of those of its children.
    EXPECT_EQ(spy::trace({{owner, "owner"}, {owned, "owned"}, {kid, "kid"}, {grandkid, "grandkid"}}, {WM_DESTROY}),
              (Trace{"owned:DESTROY", "owner:DESTROY", "kid:DESTROY", "grandkid:DESTROY"}));
    for (Hwnd h : {owner, owned, kid, grandkid}) EXPECT_FALSE(is_window(h));
    EXPECT_EQ(get_focus(), 0u);
    EXPECT_EQ(get_capture(), 0u);
    EXPECT_EQ(next_timer_due(), UINT64_MAX);
    // A new window does not get an old handle back.
    const Hwnd fresh = top();
    // Reusing a handle would let code that kept an old one act on an unrelated new window.
    for (Hwnd h : {owner, owned, kid, grandkid}) EXPECT_NE(fresh, h);
}

TEST_F(WindowTest, EveryCallTakesAStaleHandle) {
    const Hwnd gone = top();
    destroy_window(gone);
    // Two kinds of bad handle go through the same calls: one that named a window until just now,
    // and an arbitrary number.
    for (Hwnd h : {gone, Hwnd(987654)}) {
        Rect r{0, 0, 5, 5};
        PaintStruct ps;
        MenuItemInfo info;
        EXPECT_EQ(send_message(h, WM_USER), 0);
        EXPECT_FALSE(post_message(h, WM_USER));
        EXPECT_FALSE(destroy_window(h));
        EXPECT_FALSE(show_window(h, SW_SHOW));
        EXPECT_FALSE(move_window(h, 1, 2, 3, 4));
        EXPECT_FALSE(set_window_pos(h, HWND_TOP, 0, 0, 1, 1, 0));
        EXPECT_FALSE(bring_window_to_top(h));
        EXPECT_FALSE(set_window_text(h, "x"));
        EXPECT_EQ(get_window_text(h), "");
        EXPECT_TRUE(get_window_rect(h).empty());
        EXPECT_TRUE(get_client_rect(h).empty());
        EXPECT_FALSE(invalidate_rect(h, &r, true));
        EXPECT_FALSE(validate_rect(h, nullptr));
        EXPECT_FALSE(update_window(h));
        EXPECT_EQ(begin_paint(h, ps), 0u);
        EXPECT_FALSE(end_paint(h, ps));
        EXPECT_EQ(get_dc(h), 0u);
        EXPECT_EQ(window_surface(h), nullptr);
        EXPECT_EQ(set_timer(h, 1, 10), 0u);
        EXPECT_FALSE(kill_timer(h, 1));
        EXPECT_EQ(set_capture(h), 0u);
        EXPECT_EQ(get_capture(), 0u);
        EXPECT_EQ(set_focus(h), 0u);
        EXPECT_FALSE(enable_window(h, false));
        EXPECT_FALSE(is_window_enabled(h));
        EXPECT_FALSE(set_scroll_range(h, SB_VERT, 0, 10));
        EXPECT_EQ(set_scroll_pos(h, SB_VERT, 3), 0);
        EXPECT_FALSE(show_scroll_bar(h, SB_BOTH, true));
        EXPECT_FALSE(drag_accept_files(h, true));
        EXPECT_EQ(get_menu(h), 0u);
        EXPECT_FALSE(set_menu(h, 0));
        EXPECT_FALSE(get_menu_item_info(h, 0, info));
        EXPECT_EQ(get_parent(h), 0u);
        EXPECT_TRUE(get_children(h).empty());
        EXPECT_FALSE(input_close(h));
        EXPECT_FALSE(input_menu_command(h, 1));
        EXPECT_FALSE(hl::close(h));
        EXPECT_EQ(hl::pixel(h, 0, 0), 0u);
        // A message can outlast the window it names if a loop already holds it, so dispatching
        // must cope with a stale handle too.
        Msg m{h, WM_USER, 0, 0, 0, {}};
        EXPECT_EQ(dispatch_message(m), 0);
    }
    EXPECT_EQ(hl::run_until_idle(), 0);
}

TEST_F(WindowTest, PostedMessagesComeInOrderAfterSentOnes) {
    const Hwnd a = top(), b = top();
    hl::run_until_idle();
    clear_log();
    post_message(a, WM_USER + 1);
    post_message(b, WM_USER + 2);
    // Sending runs the procedure at once instead of queueing, so this third call is logged first.
    // The trace prints raw numbers with WM_USER as 4096: 4099 is WM_USER + 3, ahead of the posted
    // 4097, 4098 and 4100.
    send_message(a, WM_USER + 3);
    post_message(a, WM_USER + 4);
    EXPECT_TRUE(input_pending());
    pump();
    EXPECT_EQ(spy::trace({{a, "a"}, {b, "b"}}), (Trace{"a:4099", "a:4097", "b:4098", "a:4100"}));
}

TEST_F(WindowTest, FiltersTakeOnlyMatchingMessages) {
    const Hwnd a = top(), b = top();
    hl::run_until_idle();
    post_message(a, WM_USER + 1);
    post_message(b, WM_USER + 2);
    post_message(a, WM_USER + 3);
    Msg m;
    ASSERT_TRUE(peek_message(m, b));
    EXPECT_EQ(m.message, WM_USER + 2u);
    // Equal lower and upper bounds pick out a single message number. PM_NOREMOVE leaves the
    // message queued, which is why the same filter finds it again in the next peek.
    ASSERT_TRUE(peek_message(m, 0, WM_USER + 3, WM_USER + 3, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 3u);
    ASSERT_TRUE(peek_message(m, 0, WM_USER + 3, WM_USER + 3));
    // The first message was passed over by both filters and must still be queued. Three removing
    // peeks account for the three posts, so the last peek finds nothing.
    ASSERT_TRUE(peek_message(m));
    EXPECT_EQ(m.message, WM_USER + 1u);
    EXPECT_FALSE(peek_message(m));
}

TEST_F(WindowTest, QuitComesAfterPostedMessages) {
    const Hwnd a = top();
    hl::run_until_idle();
    post_message(a, WM_USER);
    post_quit_message(3);
    Msg m;
    ASSERT_TRUE(get_message(m));
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_FALSE(get_message(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(int64_t(m.wParam), 3);
    // Taken once only.
    hl::on_wait([] { return false; });
    // Were the quit request still set, get_message would return false again. Having nothing to
    // return and no more input coming from the wait hook, it throws Stall instead.
    EXPECT_THROW(get_message(m), hl::Stall);
}

// A handler that pumps (as the progress window does) sees everything queued after it, and the
// outer loop carries on with nothing lost or doubled.
TEST_F(WindowTest, NestedPumpingLosesAndDoublesNothing) {
    const Hwnd a = top(), b = top();
    hl::run_until_idle();
    std::vector<uint32_t> seen;
    spy::Hook record = [&](Hwnd, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
        if (m < WM_USER) return std::nullopt;
        seen.push_back(m - WM_USER);
        // Message 2 starts the inner pump, which takes 3, 4, 5 and the newly posted 10. Message 11
        // is posted after that pump has run dry, so it is left for the outer loop, giving 1, 2, 3,
        // 4, 5, 10, 11.
        if (m == WM_USER + 2) {
            post_message(b, WM_USER + 10);
            pump();
            post_message(a, WM_USER + 11);
        }
        return 0;
    };
    spy::hooks()[a] = record;
    spy::hooks()[b] = record;
    for (uint32_t i = 1; i <= 5; ++i) post_message(i % 2 ? a : b, WM_USER + i);
    pump();
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 4, 5, 10, 11}));
}

TEST_F(WindowTest, APaintArrivesWhileAProcedurePumps) {
    const Hwnd a = top(), b = top();
    hl::run_until_idle();
    clear_log();
    spy::hooks()[a] = [&](Hwnd, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
        if (m != WM_COMMAND) return std::nullopt;
        invalidate_rect(b, nullptr, false);
        // The two hand-made records bracket the pump in the log. Finding b's paint between 4096
        // and 4097 proves it was delivered inside the nested loop and not after the handler
        // returned.
        spy::log().push_back(spy::Rec{a, WM_USER, 0, 0});
        pump();
        spy::log().push_back(spy::Rec{a, WM_USER + 1, 0, 0});
        return 0;
    };
    post_message(a, WM_COMMAND, 5);
    hl::run_until_idle();
    EXPECT_EQ(spy::trace({{a, "a"}, {b, "b"}}, {WM_COMMAND, WM_PAINT, WM_USER, WM_USER + 1}),
              (Trace{"a:COMMAND", "a:4096", "b:PAINT", "a:4097"}));
    Rect r;
    EXPECT_FALSE(get_update_rect(b, r));
}

// The window whose handler pumps is closed from inside the pump: the handler finds its handle
// stale and the outer loop goes on.
TEST_F(WindowTest, DestructionDuringANestedPumpIsSafe) {
    const Hwnd a = top(), b = top();
    hl::run_until_idle();
    bool afterPump = false;
    spy::hooks()[a] = [&](Hwnd h, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
        if (m != WM_COMMAND) return std::nullopt;
        // This pump takes the queued WM_CLOSE, which destroys the window whose handler is still
        // running. The calls after it then use a stale handle and must do no harm.
        pump();
        afterPump = true;
        EXPECT_FALSE(is_window(h));
        invalidate_rect(h, nullptr, true);
        set_window_text(h, "gone");
        PaintStruct ps;
        begin_paint(h, ps);
        end_paint(h, ps);
        return 0;
    };
    post_message(a, WM_COMMAND);
    post_message(a, WM_CLOSE);
    post_message(b, WM_USER);
    post_message(a, WM_USER);  // dropped: its window is gone by then
    clear_log();
    hl::run_until_idle();
    // Without this flag, a handler that never got past its pump would skip the checks inside it
    // unnoticed.
    EXPECT_TRUE(afterPump);
    EXPECT_EQ(spy::trace({{a, "a"}, {b, "b"}}, {WM_COMMAND, WM_CLOSE, WM_DESTROY, WM_USER}),
              (Trace{"a:COMMAND", "a:CLOSE", "a:DESTROY", "b:4096"}));
}

TEST_F(WindowTest, TranslateMakesTheCharacterBeforeLaterInput) {
    const Hwnd a = top();
    hl::run_until_idle();
    set_focus(a);
    clear_log();
    hl::type_text("aB");
    // Each character comes between its own key's down and up. The capital adds an outer pair for
    // the shift key, hence two downs before the second character and two ups after it.
    EXPECT_EQ(spy::trace({{a, "a"}}, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
              (Trace{"a:KEYDOWN", "a:CHAR", "a:KEYUP", "a:KEYDOWN", "a:KEYDOWN", "a:CHAR", "a:KEYUP", "a:KEYUP"}));
    std::string typed;
    for (const spy::Rec& r : spy::log())
        if (r.msg == WM_CHAR) typed += char(r.w);
    EXPECT_EQ(typed, "aB");
}

TEST_F(WindowTest, ALoopOnADestroyedWindowEnds) {
    const Hwnd dialog = top();
    hl::run_until_idle();
    post_message(dialog, WM_CLOSE);
    Msg m;
    int taken = 0;
    // The loop is filtered to one window. Dispatching WM_CLOSE destroys that window, and the next
    // get_message returns false with WM_NULL, not WM_QUIT, so a caller can tell this ending from a
    // request to quit the program.
    while (get_message(m, dialog)) {
        dispatch_message(m);
        ++taken;
    }
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(m.message, WM_NULL);
}

TEST_F(WindowTest, GetMessageWithoutPresenterEndsInsteadOfBlocking) {
    // With no presenter there is nothing to wait on for input, so an empty queue is reported as a
    // quit and an ordinary message loop ends.
    set_presenter(nullptr);
    Msg m;
    EXPECT_FALSE(get_message(m));
    EXPECT_EQ(m.message, WM_QUIT);
}
