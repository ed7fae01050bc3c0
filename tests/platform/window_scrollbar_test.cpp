// The standard scroll bars: range, position, visibility and the messages their mouse use sends.
#include "window_test_support.h"

using namespace plat;
namespace hl = plat::headless;
using Trace = std::vector<std::string>;

namespace {

// Gives each test a 200 by 200 child with both standard bars, and keeps the code and position
// unpacked from each WM_VSCROLL it receives, in order of arrival.
struct ScrollTest : WindowTest {
    Hwnd parent = 0, v = 0;
    std::vector<std::pair<uint32_t, int32_t>> scrolls;  // code, position of WM_VSCROLL
    void SetUp() override {
        WindowTest::SetUp();
        parent = top(0, 0, 800, 600);
        v = create_window("spy", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 10, 10, 200, 200, parent);
        // Answering nullopt sends every message on to def_window_proc, so recording replaces no
        // handling. The hook holds `this`; WindowTest::TearDown clears the hooks while the fixture
        // still exists.
        spy::hooks()[v] = [this](Hwnd, uint32_t m, uint64_t w, int64_t) -> std::optional<int64_t> {
            if (m == WM_VSCROLL) scrolls.emplace_back(scroll_code(w), scroll_position(w));
            return std::nullopt;
        };
        // Messages from creation are run and dropped here, so a later trace shows what the test
        // itself caused.
        hl::run_until_idle();
        clear_log();
    }
};

}  // namespace

TEST_F(ScrollTest, RangeAndPositionAndWhetherShown) {
    const SystemMetrics m = system_metrics();
    int32_t lo = -1, hi = -1;
    ASSERT_TRUE(get_scroll_range(v, SB_VERT, lo, hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    EXPECT_TRUE(is_scroll_bar_shown(v, SB_VERT));
    EXPECT_EQ(get_client_rect(v).width(), 200 - m.vScrollWidth);

    EXPECT_TRUE(set_scroll_range(v, SB_VERT, 0, 1000));
    // The answer is the position before the call: 0 here, then 400 from the next call, which
    // stores 5000 as 1000.
    EXPECT_EQ(set_scroll_pos(v, SB_VERT, 400), 0);
    EXPECT_EQ(set_scroll_pos(v, SB_VERT, 5000), 400);  // kept inside the range
    EXPECT_EQ(get_scroll_pos(v, SB_VERT), 1000);
    set_scroll_range(v, SB_VERT, 0, 10);
    EXPECT_EQ(get_scroll_pos(v, SB_VERT), 10);

    // Equal ends hide the bar; the client area grows and hears of it.
    set_scroll_range(v, SB_VERT, 5, 5);
    EXPECT_FALSE(is_scroll_bar_shown(v, SB_VERT));
    EXPECT_EQ(get_client_rect(v).width(), 200);
    EXPECT_EQ(hl::surface(v).width, 200);
    // The log has not been cleared since SetUp, so a single entry also shows that the earlier
    // range and position changes, which left the bar visible, sent no WM_SIZE.
    EXPECT_EQ(spy::trace({{v, "v"}}, {WM_SIZE}), (Trace{"v:SIZE"}));
    set_scroll_range(v, SB_VERT, 0, 1000);
    EXPECT_TRUE(is_scroll_bar_shown(v, SB_VERT));

    show_scroll_bar(v, SB_BOTH, false);
    EXPECT_EQ(get_client_rect(v).height(), 200);
    EXPECT_FALSE(is_scroll_bar_shown(v, SB_HORZ));
    show_scroll_bar(v, SB_HORZ, true);
    EXPECT_EQ(get_client_rect(v).height(), 200 - m.hScrollHeight);
    EXPECT_FALSE(show_scroll_bar(v, 7, true));
}

TEST_F(ScrollTest, ArrowsAndPagesSendTheirCodeThenEndScroll) {
    set_scroll_range(v, SB_VERT, 0, 1000);
    set_scroll_pos(v, SB_VERT, 500);
    for (uint32_t code : {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN}) {
        scrolls.clear();
        EXPECT_TRUE(hl::scroll_click(v, SB_VERT, code));
        // The position half is 0 although the bar stands at 500, so a handler cannot take the
        // current position from these codes.
        EXPECT_EQ(scrolls, (std::vector<std::pair<uint32_t, int32_t>>{{code, 0}, {SB_ENDSCROLL, 0}})) << code;
    }
    // Held down, an arrow repeats after 400 ms and then every 100 ms.
    scrolls.clear();
    // The next repeat would fall at 700, after the 650 ms hold is over.
    hl::scroll_click(v, SB_VERT, SB_LINEDOWN, 650);
    EXPECT_EQ(scrolls.size(), 5u);  // at 0, 400, 500, 600, then the end
    EXPECT_EQ(scrolls.back().first, SB_ENDSCROLL);
}

TEST_F(ScrollTest, DraggingTheThumbTracksThenSetsThePosition) {
    set_scroll_range(v, SB_VERT, 0, 1000);
    set_scroll_pos(v, SB_VERT, 0);
    EXPECT_TRUE(hl::scroll_drag_thumb(v, SB_VERT, 1000));
    // One track message, the final position and the end make three; stopping here also keeps
    // size() - 2 in bounds.
    ASSERT_GE(scrolls.size(), 3u);
    for (size_t i = 0; i + 2 < scrolls.size(); ++i) EXPECT_EQ(scrolls[i].first, SB_THUMBTRACK);
    EXPECT_EQ(scrolls[scrolls.size() - 2], (std::pair<uint32_t, int32_t>{SB_THUMBPOSITION, 1000}));
    EXPECT_EQ(scrolls.back().first, SB_ENDSCROLL);
    // The bar itself does not move: the window sets the position.
    EXPECT_EQ(get_scroll_pos(v, SB_VERT), 0);
    scrolls.clear();
    // The position is still 0, so this drag goes nowhere: nothing is tracked, yet letting go still
    // reports the position and the end.
    hl::scroll_drag_thumb(v, SB_VERT, 0);
    EXPECT_EQ(scrolls, (std::vector<std::pair<uint32_t, int32_t>>{{SB_THUMBPOSITION, 0}, {SB_ENDSCROLL, 0}}));
}
