// Frames and client areas, coordinates, z-order, showing, minimising and maximising, and what
// the mouse does on a frame: moving by the caption, sizing with limits, the close box.
#include "platform/menu.h"
#include "window_test_support.h"

using namespace plat;
namespace hl = plat::headless;
using Trace = std::vector<std::string>;

namespace {

// The result is a bare bool, so a failing check shows no coordinates unless the caller adds them
// to the message.
bool same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST_F(WindowTest, TheClientAreaIsWhatTheFrameLeaves) {
    const SystemMetrics m = system_metrics();
    // Expected rectangles are built from the current metrics, so the test holds when a caption or
    // border size changes.
    const int32_t C = m.captionHeight, F = m.frameWidth, B = m.borderWidth, S = m.vScrollWidth, H = m.hScrollHeight;
    register_menu_resource("bar", {{"&File", {{"E&xit", 1}}}});
    WindowClass withMenu;
    withMenu.name = "withmenu";
    withMenu.proc = &spy::proc;
    // The menu was registered as "bar"; the row that expects room for a menu bar also shows that
    // the name is matched without regard to case.
    withMenu.menuName = "BAR";
    register_class(withMenu);
    const Hwnd parent = top(0, 0, 800, 600);
    struct Case {
        const char* cls;
        uint32_t style;
        Rect client;  // in window coordinates
    } cases[] = {
        {"spy", WS_CHILD, {0, 0, 200, 100}},
        {"spy", WS_CHILD | WS_BORDER, {B, B, 200 - B, 100 - B}},
        {"spy", WS_CHILD | WS_CAPTION, {B, B + C, 200 - B, 100 - B}},
        {"spy", WS_CHILD | WS_CAPTION | WS_THICKFRAME, {F, F + C, 200 - F, 100 - F}},
        {"spy", WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL, {F, F + C, 200 - F - S, 100 - F - H}},
        {"withmenu", WS_OVERLAPPEDWINDOW, {F, F + C + m.menuHeight, 200 - F, 100 - F}},
        {"withmenu", WS_CHILD | WS_CAPTION, {B, B + C, 200 - B, 100 - B}},  // children have no menu bar
    };
    for (const Case& c : cases) {
        const Hwnd w = create_window(c.cls, "", c.style, 30, 40, 200, 100, parent);
        ASSERT_NE(w, 0u);
        // Three answers have to agree for the same window: the computed layout, the client
        // rectangle and the size of the drawing surface.
        const FrameLayout f = frame_layout(w);
        EXPECT_TRUE(same(f.client, c.client)) << c.style << ": " << f.client.left << "," << f.client.top << ","
                                              << f.client.right << "," << f.client.bottom;
        EXPECT_EQ(get_client_rect(w).width(), c.client.width());
        EXPECT_EQ(hl::surface(w).height, c.client.height());
    }
    // A child's screen place is its parent's client origin plus its own rectangle.
    const Hwnd kid = create_window("spy", "", WS_CHILD | WS_CAPTION, 30, 40, 200, 100, parent);
    const Point origin = client_to_screen(parent, {0, 0});
    EXPECT_EQ(origin.x, F);
    EXPECT_EQ(origin.y, F + C);
    // The kid is 200 by 100 at (30, 40) in the parent's client area, so its right edge is F + 30 +
    // 200 and its bottom F + C + 40 + 100.
    EXPECT_TRUE(same(get_window_rect(kid), Rect{F + 30, F + C + 40, F + 230, F + C + 140}));
    const Point p = client_to_screen(kid, {3, 4});
    // The kid has a caption but no thick frame, so its client area starts B, and not F, from its
    // left edge.
    EXPECT_EQ(p.x, F + 30 + B + 3);
    EXPECT_EQ(screen_to_client(kid, p).y, 4);
}

TEST_F(WindowTest, ZOrderDecidesWhichWindowIsHit) {
    const Hwnd parent = top(0, 0, 800, 600);
    const Hwnd first = child(parent, 0, 0, 100, 100);
    const Hwnd second = child(parent, 50, 50, 100, 100);  // made later: below the first
    EXPECT_EQ(get_children(parent), (std::vector<Hwnd>{first, second}));
    EXPECT_EQ(get_window(first, GW_HWNDNEXT), second);
    // (75, 75) lies in both children: the first covers 0 to 100, the second 50 to 150.
    const Point overlap = client_to_screen(parent, {75, 75});
    EXPECT_EQ(window_from_point(overlap), first);
    bring_window_to_top(second);
    EXPECT_EQ(window_from_point(overlap), second);
    // GW_CHILD gives the topmost child, so it follows the new order.
    EXPECT_EQ(get_window(parent, GW_CHILD), second);
    // The two flags make the zero position and size count for nothing; just the order changes.
    set_window_pos(second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(window_from_point(overlap), first);
    show_window(first, SW_HIDE);
    EXPECT_EQ(window_from_point(overlap), second);
    // A child reaching beyond its parent's client area is not hit there.
    const Hwnd wide = child(second, 90, 0, 100, 20);
    // The wide child spans 90 to 190 in a window 100 wide. At 95 it is hit; at 120 it is cut off
    // and the point falls through to the parent.
    EXPECT_EQ(window_from_point(client_to_screen(second, {95, 5})), wide);
    EXPECT_EQ(window_from_point(client_to_screen(second, {120, 5})), parent);
}

TEST_F(WindowTest, OwnedWindowsStayAboveTheirOwner) {
    const Hwnd owner = top(0, 0, 400, 400);
    const Hwnd owned = top(50, 50, 100, 100, WS_CAPTION | WS_VISIBLE, owner);
    const Hwnd other = top(0, 0, 400, 400);
    // A new top-level window goes to the front, unlike a new child, which goes below its siblings.
    EXPECT_EQ(get_children(0).front(), other);
    bring_window_to_top(owner);
    // Raising the owner takes its owned window along, and that one stays in front of it.
    EXPECT_EQ(get_children(0), (std::vector<Hwnd>{owned, owner, other}));
    EXPECT_EQ(get_active_window(), owner);
    EXPECT_EQ(get_parent(owned), owner);
    // Destroying the active window activates its owner.
    set_active_window(owned);
    destroy_window(owned);
    // The other top-level window is still there too, but the owner is preferred to it.
    EXPECT_EQ(get_active_window(), owner);
}

TEST_F(WindowTest, MinimiseAndMaximiseChangeTheClientArea) {
    const SystemMetrics sm = system_metrics();
    const Hwnd t = top(100, 100, 400, 300);
    const Hwnd kid = child(t, 0, 0, 50, 50);
    hl::run_until_idle();
    // Creation sends messages of its own; clearing them leaves just what minimising causes.
    clear_log();
    EXPECT_TRUE(hl::minimize(t));
    EXPECT_TRUE(is_iconic(t));
    EXPECT_EQ(get_client_rect(t).width(), sm.iconWidth);
    // The child was not hidden itself; it counts as invisible because its parent is an icon.
    EXPECT_FALSE(is_window_visible(kid));
    ASSERT_FALSE(spy::log().empty());
    // The loop runs to the end, so this keeps the last WM_SIZE, the one for the final state. It
    // points into the log and holds just until the log changes.
    const spy::Rec* size = nullptr;
    for (const spy::Rec& r : spy::log())
        if (r.msg == WM_SIZE) size = &r;
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->w, SIZE_MINIMIZED);

    EXPECT_TRUE(hl::maximize(t));
    EXPECT_TRUE(is_zoomed(t));
    const Rect r = get_window_rect(t);
    // A maximised window hangs over the screen by one frame on each side, which puts the left edge
    // of its client area exactly at 0.
    EXPECT_TRUE(same(
        r, Rect{-sm.frameWidth, -sm.frameHeight, sm.screenWidth + sm.frameWidth, sm.screenHeight + sm.frameHeight}));
    EXPECT_EQ(client_to_screen(t, {0, 0}).x, 0);
    EXPECT_TRUE(is_window_visible(kid));

    EXPECT_TRUE(hl::restore(t));
    // The place from before minimising survives both changes: 100 + 400 and 100 + 300 give the far
    // corner.
    EXPECT_TRUE(same(get_window_rect(t), Rect{100, 100, 500, 400}));
    EXPECT_FALSE(is_zoomed(t) || is_iconic(t));
}

TEST_F(WindowTest, TheCaptionMovesAChildAndTheFrameSizesItWithinItsLimits) {
    const Hwnd parent = top(0, 0, 800, 600);
    const Hwnd view = create_window("spy", "view", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 10,
                                    10, 300, 200, parent);
    // An empty result passes the message on to the usual handling; a number is taken as the
    // answer. The limits are filled in through the pointer that the last parameter carries.
    spy::hooks()[view] = [](Hwnd, uint32_t m, uint64_t, int64_t l) -> std::optional<int64_t> {
        if (m != WM_GETMINMAXINFO) return std::nullopt;
        auto* mm = reinterpret_cast<MinMaxInfo*>(l);
        mm->minTrackSize = {250, 125};
        mm->maxTrackSize = {600, 250};
        return 0;
    };
    hl::run_until_idle();
    clear_log();
    EXPECT_TRUE(hl::move_by_caption(view, 40, 30));
    // The view started at (10, 10) and was moved by (40, 30), so its corner belongs at (50, 40) in
    // the parent.
    const Point at = client_to_screen(parent, {50, 40});
    EXPECT_EQ(get_window_rect(view).left, at.x);
    EXPECT_EQ(get_window_rect(view).top, at.y);
    ASSERT_FALSE(spy::trace({{view, "v"}}, {WM_MOVE}).empty());
    // A plain move leaves the size alone and must not announce one.
    EXPECT_TRUE(spy::trace({{view, "v"}}, {WM_SIZE}).empty());

    // 300 - 200 and 200 - 200 would give 100 by 0; the limits from the hook make it 250 by 125.
    EXPECT_TRUE(hl::size_by_frame(view, -200, -200));  // held at the smallest size
    EXPECT_EQ(get_window_rect(view).width(), 250);
    EXPECT_EQ(get_window_rect(view).height(), 125);
    EXPECT_TRUE(hl::size_by_frame(view, 900, 900));  // and at the largest
    EXPECT_EQ(get_window_rect(view).width(), 600);
    EXPECT_EQ(get_window_rect(view).height(), 250);
    // Sizing moved the right and bottom edges; the left one is where the caption drag put it.
    EXPECT_EQ(get_window_rect(view).left, at.x);

    // The close box closes it (the default destroys).
    clear_log();
    EXPECT_TRUE(hl::close(view));
    EXPECT_FALSE(is_window(view));
    EXPECT_EQ(spy::trace({{view, "v"}}, {WM_CLOSE, WM_DESTROY}), (Trace{"v:CLOSE", "v:DESTROY"}));
    EXPECT_FALSE(hl::close(child(parent, 0, 0, 10, 10)));  // no close box
}

TEST_F(WindowTest, APressOnTheCaptionRaisesTheChild) {
    const Hwnd parent = top(0, 0, 800, 600);
    const Hwnd a = create_window("spy", "a", WS_CHILD | WS_VISIBLE | WS_CAPTION, 10, 10, 200, 200, parent);
    const Hwnd b = create_window("spy", "b", WS_CHILD | WS_VISIBLE | WS_CAPTION, 100, 100, 200, 200, parent);
    EXPECT_EQ(get_window(parent, GW_CHILD), a);
    const Rect bw = get_window_rect(b);
    // 150 to the right of b's corner is 250 in the parent, past a's right edge at 210, so the
    // press reaches b although a is on top. Five down is within the caption.
    hl::press_screen({bw.left + 150, bw.top + 5});
    hl::release_screen({bw.left + 150, bw.top + 5});
    EXPECT_EQ(get_window(parent, GW_CHILD), b);
}

// A top-level window framed by the presenter: placing it keeps it within its limits.
TEST_F(WindowTest, APresenterPlacesATopLevelWindowWithinItsLimits) {
    const Hwnd owner = top(0, 0, 640, 480);
    const Hwnd prog = top(60, 60, 300, 120, WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, owner);
    spy::hooks()[prog] = [](Hwnd, uint32_t m, uint64_t, int64_t l) -> std::optional<int64_t> {
        if (m != WM_GETMINMAXINFO) return std::nullopt;
        reinterpret_cast<MinMaxInfo*>(l)->minTrackSize = {250, 125};
        return 0;
    };
    EXPECT_TRUE(input_place_window(prog, Rect{70, 80, 170, 130}));
    // The asked size is 100 by 50. The top left corner stays and the size grows to the minimum: 70
    // + 250 = 320 and 80 + 125 = 205.
    EXPECT_TRUE(same(get_window_rect(prog), Rect{70, 80, 320, 205}));
    enable_window(prog, false);
    // A disabled window refuses to be placed or closed by input.
    EXPECT_FALSE(input_place_window(prog, Rect{0, 0, 400, 400}));
    EXPECT_FALSE(input_close(prog));
}

// Wild sizes and places (a broken settings file, a runaway drag) are held to bounds: no overflow,
// no huge surface.
TEST_F(WindowTest, WildPlacesAndSizesAreBounded) {
    const Hwnd t = create_window("spy", "", WS_VISIBLE, INT32_MAX - 5, INT32_MIN + 5, INT32_MAX, INT32_MAX, 0);
    ASSERT_NE(t, 0u);
    const Rect r = get_window_rect(t);
    EXPECT_LE(r.width(), 16384);
    // The area has a bound of its own: 16384 by 16384 would be 2^28 pixels, eight times this
    // limit. The product is taken in 64 bits so that it cannot overflow here.
    EXPECT_LE(int64_t(hl::surface(t).width) * hl::surface(t).height, int64_t(1) << 25);
    EXPECT_TRUE(move_window(t, INT32_MIN, INT32_MAX, -7, INT32_MAX));
    // The negative width is held at 0 and does not make an inverted rectangle.
    EXPECT_EQ(get_window_rect(t).width(), 0);
    input_mouse_move({INT32_MIN, INT32_MAX});
    input_mouse_button(MouseButton::Left, true, {INT32_MAX, INT32_MIN});
    input_mouse_button(MouseButton::Left, false, {INT32_MAX, INT32_MIN});
    hl::run_until_idle();
    const Hwnd sized = top(0, 0, 300, 200);
    hl::size_by_frame(sized, INT32_MAX / 2, INT32_MAX / 2);
    EXPECT_LE(get_window_rect(sized).width(), 16384);
    // Nothing is compared after this; the extreme move just has to run to its end.
    hl::move_by_caption(sized, INT32_MIN / 2, 0);
    hl::run_until_idle();
}
