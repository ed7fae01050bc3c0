// Procedures acting on the window system while it is in the middle of something (destroying a
// window, ticking a timer, tracking a scroll bar, running nested modal dialogs), and coordinates
// at the ends of their range.
#include <climits>

#include "tests/platform/dialog_test_support.h"
#include "tests/platform/window_test_support.h"

using namespace plat;
namespace hl = plat::headless;

using Robust = WindowTest;

// A window on its way out can no longer take the focus, the activation or the capture: taking
// them in its WM_DESTROY would leave them on a handle that is gone the moment after, and the
// program with no active window at all.
TEST_F(Robust, DyingWindowCannotTakeFocusActivationOrCapture) {
    const Hwnd main = top(0, 0, 600, 400);
    const Hwnd dlg = top(100, 100, 200, 150, WS_OVERLAPPEDWINDOW | WS_VISIBLE, main);
    const Hwnd item = child(dlg, 10, 10, 50, 20);
    ASSERT_EQ(get_active_window(), dlg);
    bool tookFocus = true, tookCapture = true;
    for (Hwnd h : {dlg, item})
        spy::hooks()[h] = [&, h](Hwnd, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
            if (m == WM_DESTROY && h == dlg) {
                set_focus(item);
                tookFocus = get_focus() == item;
                set_capture(item);
                tookCapture = get_capture() == item;
            }
            if (m == WM_DESTROY && h == item) set_focus(item);
            return std::nullopt;
        };
    ASSERT_TRUE(destroy_window(dlg));
    EXPECT_FALSE(tookFocus);
    EXPECT_FALSE(tookCapture);
    EXPECT_EQ(get_active_window(), main);
    EXPECT_EQ(get_focus(), main);
    clear_log();
    hl::key('A');
    hl::run_until_idle();
    EXPECT_EQ(spy::trace({{main, "main"}}, {WM_KEYDOWN}), (std::vector<std::string>{"main:KEYDOWN"}));
}

// Hiding the active window passes the activation on, but never to a window that cannot take it:
// one on its way out (still shown while the windows it owns go first), or a disabled one (an
// owner whose modal dialog is up), which would then take keys past its dialog.
TEST_F(Robust, HidingTheActiveWindowPassesOverWindowsThatCannotTakeIt) {
    struct Case {
        const char* name;
        // Makes the windows and hides the active one; answers the window that should be active.
        std::function<Hwnd()> run;
    };
    const std::vector<Case> cases = {
        {"dying",
         [this] {
             const Hwnd bystander = top(0, 0, 100, 100);
             const Hwnd owner = top(50, 50, 300, 200);
             const Hwnd owned = top(80, 80, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE, owner);
             const Hwnd other = top(200, 200, 100, 100);
             spy::hooks()[owned] = [other](Hwnd, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
                 if (m == WM_DESTROY) {
                     set_active_window(other);
                     show_window(other, SW_HIDE);
                 }
                 return std::nullopt;
             };
             EXPECT_TRUE(destroy_window(owner));
             return bystander;
         }},
        {"disabled",
         [this] {
             const Hwnd bystander = top(0, 0, 100, 100);
             const Hwnd owner = top(50, 50, 300, 200);
             const Hwnd box = top(80, 80, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE, owner);
             enable_window(owner, false);
             EXPECT_EQ(get_active_window(), box);
             show_window(box, SW_HIDE);
             return bystander;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Hwnd expected = c.run();
        EXPECT_EQ(get_active_window(), expected);
        for (Hwnd t : get_children(0)) destroy_window(t);
    }
}

// A child made inside a window that is being destroyed, here by a sibling's WM_DESTROY, would
// outlive its parent with nobody to destroy it.
TEST_F(Robust, NoChildIsMadeInsideADyingWindow) {
    const Hwnd parent = top();
    const Hwnd first = child(parent, 0, 0, 20, 20);
    Hwnd late = 0;
    spy::hooks()[first] = [&](Hwnd, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
        if (m == WM_DESTROY) late = create_window("spy", "late", WS_CHILD | WS_VISIBLE, 30, 0, 20, 20, parent, 7);
        return std::nullopt;
    };
    ASSERT_TRUE(destroy_window(parent));
    EXPECT_FALSE(is_window(late));
    EXPECT_EQ(late, 0u);
}

// Windows given an owner that is being destroyed, from its WM_DESTROY or from its children's,
// go with it rather than stay on the screen owned by a handle that is gone.
TEST_F(Robust, WindowsOwnedByADyingWindowGoWithIt) {
    const Hwnd owner = top();
    const Hwnd inside = child(owner, 0, 0, 20, 20);
    std::vector<Hwnd> made;
    for (Hwnd h : {owner, inside})
        spy::hooks()[h] = [&](Hwnd, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
            if (m == WM_DESTROY) made.push_back(create_window("spy", "late", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, inside));
            return std::nullopt;
        };
    ASSERT_TRUE(destroy_window(owner));
    ASSERT_EQ(made.size(), 2u);
    for (Hwnd h : made) EXPECT_FALSE(is_window(h));
}

// A drop already routed to its window when the window goes is let go with it.
TEST_F(Robust, DropRoutedToAWindowThatGoesIsLetGo) {
    const Hwnd h = top();
    drag_accept_files(h, true);
    ASSERT_TRUE(input_drop_files(client_to_screen(h, Point{10, 10}), {"/tmp/a.bmp"}));
    Msg m;
    ASSERT_TRUE(peek_message(m, 0, 0, 0, PM_NOREMOVE));
    ASSERT_EQ(m.message, WM_DROPFILES);
    const Hdrop drop = Hdrop(m.wParam);
    ASSERT_EQ(drag_query_file_count(drop), 1u);
    destroy_window(h);
    hl::run_until_idle();
    EXPECT_EQ(drag_query_file_count(drop), 0u);
}

// A held scroll arrow repeats from the loop, not from inside its own message: a handler that
// pumps for a while (a long redraw with a progress window) must not get the next repeat nested.
TEST_F(Robust, ScrollRepeatIsNotNestedInItsOwnMessage) {
    const Hwnd h = top(0, 0, 300, 300, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE);
    hl::run_until_idle();
    int depth = 0, deepest = 0, lines = 0;
    spy::hooks()[h] = [&](Hwnd, uint32_t m, uint64_t w, int64_t) -> std::optional<int64_t> {
        if (m != WM_VSCROLL || scroll_code(w) != SB_LINEDOWN) return std::nullopt;
        ++lines;
        deepest = std::max(deepest, ++depth);
        if (lines == 1) hl::advance(1000);
        --depth;
        return 0;
    };
    const FrameLayout f = frame_layout(h);
    const Rect wr = get_window_rect(h);
    const Point arrow{wr.left + (f.vScroll.left + f.vScroll.right) / 2, wr.top + f.vScroll.bottom - 3};
    input_mouse_move(arrow);
    input_mouse_button(MouseButton::Left, true, arrow);
    hl::run_until_idle();
    hl::advance(250);
    input_mouse_button(MouseButton::Left, false, arrow);
    hl::run_until_idle();
    EXPECT_EQ(deepest, 1);
    EXPECT_GE(lines, 2);  // still repeating once the handler is back
}

// Two children on their way out, the second one destroying their parent from its WM_DESTROY:
// they outlive the parent for the rest of their messages, and placing one after the other there
// must not look for the parent's list of children.
TEST_F(Robust, OrderingChildrenWhoseParentWentFirst) {
    const Hwnd parent = top();
    const Hwnd a = child(parent, 0, 0, 20, 20), b = child(parent, 30, 0, 20, 20);
    spy::hooks()[a] = [&](Hwnd, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
        if (m == WM_DESTROY) destroy_window(b);
        return std::nullopt;
    };
    spy::hooks()[b] = [&](Hwnd, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
        if (m == WM_DESTROY) {
            destroy_window(parent);
            set_window_pos(b, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return std::nullopt;
    };
    ASSERT_TRUE(destroy_window(a));
    EXPECT_FALSE(is_window(parent));
    EXPECT_FALSE(is_window(a));
    EXPECT_FALSE(is_window(b));
}

// A timer's own WM_TIMER may kill it, set it anew or destroy its window.
TEST_F(Robust, TimerChangedFromItsOwnTick) {
    struct Case {
        const char* name;
        std::function<void(Hwnd)> onTick;
        std::vector<uint64_t> ticksAt;  // clock values of the ticks in the first 100 ms
    };
    const std::vector<Case> cases = {
        {"kill", [](Hwnd h) { kill_timer(h, 5); }, {10}},
        {"longer period", [](Hwnd h) { set_timer(h, 5, 40); }, {10, 50, 90}},
        {"kill and set", [](Hwnd h) { kill_timer(h, 5), set_timer(h, 5, 30); }, {10, 40, 70, 100}},
        {"destroy", [](Hwnd h) { destroy_window(h); }, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Hwnd h = top();
        hl::run_until_idle();
        const uint64_t start = hl::now();
        std::vector<uint64_t> ticks;
        spy::hooks()[h] = [&](Hwnd w, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
            if (m == WM_TIMER) ticks.push_back(hl::now() - start), c.onTick(w);
            return std::nullopt;
        };
        ASSERT_EQ(set_timer(h, 5, 10), 5u);
        for (int i = 0; i < 100; ++i) {
            hl::advance(1);
            hl::run_until_idle();
        }
        EXPECT_EQ(ticks, c.ticksAt);
        spy::hooks().erase(h);
        if (is_window(h)) destroy_window(h);
        EXPECT_EQ(next_timer_due(), UINT64_MAX);
    }
}

// A window being destroyed gets no more ticks, also when its WM_DESTROY (or a child's) pumps
// messages for a while: its procedure has begun to let go of what a tick would use.
TEST_F(Robust, NoTicksWhileBeingDestroyed) {
    const Hwnd h = top();
    const Hwnd inside = child(h, 0, 0, 20, 20);
    ASSERT_EQ(set_timer(h, 1, 10), 1u);
    ASSERT_EQ(set_timer(inside, 2, 10), 2u);
    int ticks = 0;
    for (Hwnd w : {h, inside})
        spy::hooks()[w] = [&](Hwnd, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
            if (m == WM_TIMER) ++ticks;
            if (m == WM_DESTROY) hl::advance(100);
            return std::nullopt;
        };
    ASSERT_TRUE(destroy_window(h));
    EXPECT_EQ(ticks, 0);
}

// Ranges at the ends of 32 bits and ranges turned round keep the thumb on its bar and the
// positions a drag reports inside the range.
TEST_F(Robust, ThumbDragOnExtremeRanges) {
    struct Case {
        int32_t lo, hi, to;
    };
    for (const Case& c : {Case{INT32_MIN, INT32_MAX, INT32_MAX}, Case{INT32_MIN, INT32_MAX, INT32_MIN},
                          Case{INT32_MIN, INT32_MAX, 0}, Case{100, 0, 50}, Case{0, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi) + " to " + std::to_string(c.to));
        const Hwnd h = top(0, 0, 300, 300, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE);
        set_scroll_range(h, SB_VERT, c.lo, c.hi, true);
        set_scroll_pos(h, SB_VERT, c.to, true);
        const FrameLayout f = frame_layout(h);
        EXPECT_GE(f.vThumb.top, f.vScroll.top);
        EXPECT_LE(f.vThumb.bottom, f.vScroll.bottom);
        clear_log();
        hl::scroll_drag_thumb(h, SB_VERT, c.to);
        hl::run_until_idle();
        const int64_t lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        for (const spy::Rec& r : spy::log())
            if (r.h == h && r.msg == WM_VSCROLL && scroll_code(r.w) != SB_ENDSCROLL) {
                const int32_t pos = scroll_position(r.w);
                EXPECT_GE(pos, lo);
                EXPECT_LE(pos, hi);
            }
        destroy_window(h);
    }
}

// Coordinates at the ends of 32 bits, and a deep chain of children each placed as far out as a
// window may be, convert and hit-test without overflowing.
TEST_F(Robust, FarCoordinatesConvertWithoutOverflow) {
    const Hwnd t = create_window("spy", "far", WS_OVERLAPPEDWINDOW | WS_VISIBLE, INT32_MAX, INT32_MIN, INT32_MAX, -5, 0);
    ASSERT_NE(t, 0u);
    const Rect tr = get_window_rect(t);
    EXPECT_EQ(tr.left, 1 << 24);
    EXPECT_EQ(tr.top, -(1 << 24));
    EXPECT_EQ(tr.height(), 0);
    Hwnd deepest = top(0, 0, 400, 300);
    for (int i = 0; i < 200; ++i) deepest = child(deepest, 1 << 24, i % 2 ? -(1 << 24) : (1 << 24), 10, 10);
    const Rect dr = get_window_rect(deepest);
    EXPECT_LE(dr.left, dr.right);
    EXPECT_LE(dr.top, dr.bottom);
    for (const Point p : {Point{INT32_MAX, INT32_MIN}, Point{INT32_MIN, INT32_MAX}, Point{0, 0}}) {
        for (Hwnd h : {t, deepest}) {
            const Point s = client_to_screen(h, p), c = screen_to_client(h, p);
            if (p.x == 0) continue;
            EXPECT_EQ(p.x > 0, s.x > 0);  // saturated, never wrapped round
            EXPECT_EQ(p.x > 0, c.x > 0);
            EXPECT_EQ(p.y > 0, s.y > 0);
            EXPECT_EQ(p.y > 0, c.y > 0);
        }
        window_from_point(p);
        hl::press_screen(p);
        hl::release_screen(p);
        hl::run_until_idle();
    }
}

// ---- Nested modal dialogs ----------------------------------------------------------------------

namespace {

constexpr uint32_t kNest = 200;
int64_t g_innerResult = 0;
std::function<void(Hwnd outer, Hwnd inner)> g_innerAction;
Hwnd g_outer = 0;

int64_t inner_proc(Hwnd, uint32_t, uint64_t, int64_t) { return 0; }

int64_t outer_proc(Hwnd d, uint32_t m, uint64_t w, int64_t) {
    if (m == WM_COMMAND && command_id(w) == kNest) {
        g_outer = d;
        g_innerResult = dialog_box("Inner", d, &inner_proc);
        return 1;
    }
    return 0;
}

void register_nesting_templates() {
    for (const char* name : {"Outer", "Inner"}) {
        DialogTemplate t;
        t.name = name;
        t.caption = name;
        t.cx = 120;
        t.cy = 60;
        t.items = {push_button(kNest, "Nest", 6, 6, 40, 14), def_push_button(IDOK, "OK", 6, 30, 40, 14),
                   push_button(IDCANCEL, "Cancel", 60, 30, 40, 14)};
        register_dialog_template(t);
    }
}

}  // namespace

// The outer dialog ended or destroyed from inside the inner one: each loop ends with the right
// answer, and the owner comes back enabled and active.
using NestedDialogs = DialogTest;

TEST_F(NestedDialogs, OuterEndedFromInnerOne) {
    register_nesting_templates();
    struct Case {
        const char* name;
        std::function<void(Hwnd, Hwnd)> action;
        int64_t outer, inner;
        bool ownerLives;
    };
    const std::vector<Case> cases = {
        {"end outer, then inner", [](Hwnd o, Hwnd i) { end_dialog(o, 11), end_dialog(i, 22); }, 11, 22, true},
        {"destroy outer", [](Hwnd o, Hwnd) { destroy_window(o); }, IDCANCEL, IDCANCEL, true},
        {"destroy the owner", [](Hwnd o, Hwnd) { destroy_window(get_parent(o)); }, IDCANCEL, IDCANCEL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Hwnd owner = host();
        g_innerResult = 0;
        hl::respond_to_dialog("Outer", [](Hwnd d) { hl::press(d, kNest); });
        hl::respond_to_dialog("Inner", [&](Hwnd inner) { c.action(g_outer, inner); });
        EXPECT_EQ(dialog_box("Outer", owner, &outer_proc), c.outer);
        EXPECT_EQ(g_innerResult, c.inner);
        EXPECT_EQ(is_window(owner), c.ownerLives);
        for (Hwnd t : get_children(0)) EXPECT_FALSE(is_dialog(t));
        if (c.ownerLives) {
            EXPECT_TRUE(is_window_enabled(owner));
            EXPECT_EQ(get_active_window(), owner);
            destroy_window(owner);
        }
    }
}
