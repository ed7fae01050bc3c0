// Scroll bar controls: the codes they send their parent for the mouse and the keys, and the
// range and position the parent sets.
#include "dialog_test_support.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// One scroll message as the parent received it. pos means something only for the two thumb codes
// and is 0 for the rest; from is the control's handle, taken from the message's last parameter.
struct Scroll {
    uint32_t msg;
    uint32_t code;
    int32_t pos;
    Hwnd from;
    // Lets whole vectors of messages be compared in one EXPECT_EQ, order included.
    bool operator==(const Scroll&) const = default;
};

// gtest finds this by argument lookup, so it has to stay in the same namespace as Scroll. Without
// it a failed comparison would not show readable messages.
void PrintTo(const Scroll& s, std::ostream* os) {
    *os << (s.msg == WM_HSCROLL ? "H" : "V") << "(" << s.code << ", " << s.pos << ", " << s.from << ")";
}

// Picks the scroll messages out of the host's log in the order they arrived, so other messages,
// such as those for mouse or focus, do not disturb the comparisons.
std::vector<Scroll> scrolls() {
    std::vector<Scroll> out;
    for (const dt::Rec& r : dt::host_log())
        if (r.msg == WM_HSCROLL || r.msg == WM_VSCROLL) {
            const uint32_t code = scroll_code(r.w);
            const bool thumb = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
            out.push_back({r.msg, code, thumb ? scroll_position(r.w) : 0, Hwnd(r.l)});
        }
    return out;
}

}  // namespace

class ScrollBarTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        top = host();
        // 200 x 16: arrows of 16, a 16-pixel thumb in a track of 168.
        bar = control(kScrollBarClass, "", SBS_HORZ | WS_TABSTOP, 10, 10, 200, 16, top, 3);
        // The range comes before the position because a position is clamped to the range in force
        // when it is set. The points clicked in the tests rely on the thumb lying in the middle of
        // the track.
        scroll_control_set_range(bar, 0, 100, true);
        scroll_control_set_pos(bar, 50, true);
    }
    Hwnd top = 0, bar = 0;
};

TEST_F(ScrollBarTest, ArrowsAndPagesSendTheirCodesThenEnd) {
    // The arrows cover 0..16 and 184..200, so 5 and 195 hit them. The thumb covers 92..108, so 30
    // and 180 fall on the track to either side of it.
    hl::click(bar, {5, 8});
    hl::click(bar, {195, 8});
    hl::click(bar, {30, 8});   // left of the thumb
    hl::click(bar, {180, 8});  // right of it
    const std::vector<Scroll> want{{WM_HSCROLL, SB_LINELEFT, 0, bar},  {WM_HSCROLL, SB_ENDSCROLL, 0, bar},
                                   {WM_HSCROLL, SB_LINERIGHT, 0, bar}, {WM_HSCROLL, SB_ENDSCROLL, 0, bar},
                                   {WM_HSCROLL, SB_PAGELEFT, 0, bar},  {WM_HSCROLL, SB_ENDSCROLL, 0, bar},
                                   {WM_HSCROLL, SB_PAGERIGHT, 0, bar}, {WM_HSCROLL, SB_ENDSCROLL, 0, bar}};
    EXPECT_EQ(scrolls(), want);
    // The control leaves the position to its parent.
    EXPECT_EQ(scroll_control_get_pos(bar), 50);
    EXPECT_EQ(get_focus(), bar);  // it has WS_TABSTOP
}

TEST_F(ScrollBarTest, HeldArrowRepeats) {
    hl::press(bar, {5, 8});
    hl::advance(399);
    EXPECT_EQ(scrolls().size(), 1u);
    // The first repeat comes 400 ms after the press and the next ones 100 ms apart. These 201 ms
    // reach 600 ms in all, giving repeats at 400, 500 and 600. With the first message that makes
    // four, and the release adds the end code.
    hl::advance(1 + 100 + 100);
    hl::release(bar, {5, 8});
    const std::vector<Scroll> s = scrolls();
    ASSERT_EQ(s.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(s[i].code, SB_LINELEFT);
    EXPECT_EQ(s[4].code, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, ThumbDragTracksThenReportsWhereLetGo) {
    // The thumb lies at 16 + 50 * (168 - 16) / 100 = 92..108; its middle dragged to the far right.
    hl::drag(bar, {100, 8}, {200, 8}, MouseButton::Left, 0, 4);
    std::vector<Scroll> s = scrolls();
    // Has to be an ASSERT: the iterators and indexes below count back up to three from the end.
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s.front().code, SB_THUMBTRACK);
    EXPECT_EQ((std::vector<Scroll>(s.end() - 2, s.end())),
              (std::vector<Scroll>{{WM_HSCROLL, SB_THUMBPOSITION, 100, bar}, {WM_HSCROLL, SB_ENDSCROLL, 0, bar}}));
    for (size_t i = 0; i + 2 < s.size(); ++i) EXPECT_EQ(s[i].code, SB_THUMBTRACK);
    // The last tracking message already carries the clamped maximum, the same position the release
    // then reports.
    EXPECT_EQ(s[s.size() - 3].pos, 100);

    // Dragged off the left end: the minimum.
    clear_logs();
    // The parent never moved the bar to 100, so the thumb is still at 50 and can be grabbed at the
    // same point.
    hl::drag(bar, {100, 8}, {-50, 8});
    s = scrolls();
    EXPECT_EQ(s[s.size() - 2].pos, 0);
}

TEST_F(ScrollBarTest, KeysAndVerticalBars) {
    set_focus(bar);
    hl::key(VK_RIGHT);
    hl::key(VK_PRIOR);
    hl::key(VK_HOME);
    const std::vector<Scroll> want{{WM_HSCROLL, SB_LINERIGHT, 0, bar}, {WM_HSCROLL, SB_ENDSCROLL, 0, bar},
                                   {WM_HSCROLL, SB_PAGELEFT, 0, bar},  {WM_HSCROLL, SB_ENDSCROLL, 0, bar},
                                   {WM_HSCROLL, SB_TOP, 0, bar},       {WM_HSCROLL, SB_ENDSCROLL, 0, bar}};
    EXPECT_EQ(scrolls(), want);

    clear_logs();
    // Standing upright, the bar has its lower arrow at 184..200, which 195 hits, and it reports
    // through WM_VSCROLL.
    const Hwnd v = control(kScrollBarClass, "", SBS_VERT, 300, 10, 16, 200, top, 4);
    hl::click(v, {8, 195});
    EXPECT_EQ(scrolls(), (std::vector<Scroll>{{WM_VSCROLL, SB_LINEDOWN, 0, v}, {WM_VSCROLL, SB_ENDSCROLL, 0, v}}));
    EXPECT_NE(get_focus(), v);  // no WS_TABSTOP: the focus stays
}

TEST_F(ScrollBarTest, RangeAndPositionAreKeptInside) {
    // The return value is the position before the call, here 50, while the 500 is clamped to 100.
    EXPECT_EQ(scroll_control_set_pos(bar, 500, true), 50);
    EXPECT_EQ(scroll_control_get_pos(bar), 100);
    // Narrowing the range pulls the position along: 100 lies above the new maximum and becomes 10.
    scroll_control_set_range(bar, -20, 10, false);
    int32_t lo = 0, hi = 0;
    ASSERT_TRUE(scroll_control_get_range(bar, lo, hi));
    EXPECT_EQ(lo, -20);
    EXPECT_EQ(hi, 10);
    EXPECT_EQ(scroll_control_get_pos(bar), 10);
    EXPECT_EQ(scroll_control_set_pos(bar, -100, false), 10);
    EXPECT_EQ(scroll_control_get_pos(bar), -20);
    // An empty range has no thumb: the track between the arrows pages nothing.
    scroll_control_set_range(bar, 5, 5, true);
    hl::click(bar, {100, 8});
    EXPECT_TRUE(scrolls().empty());
    EXPECT_FALSE(scroll_control_set_range(top, 0, 1, true));  // not a scroll bar
}

TEST_F(ScrollBarTest, PersonScrollingThroughAPresenterWidget) {
    // Tracking leaves the position alone: trackPos becomes 70 while pos stays 50, until the parent
    // sets it. SB_THUMBPOSITION then ends the tracking.
    EXPECT_TRUE(user_scroll(bar, SB_THUMBTRACK, 70));
    ControlInfo info;
    ASSERT_TRUE(control_info(bar, info));
    EXPECT_TRUE(info.tracking);
    EXPECT_EQ(info.trackPos, 70);
    EXPECT_EQ(info.pos, 50);
    EXPECT_TRUE(user_scroll(bar, SB_THUMBPOSITION, 70));
    ASSERT_TRUE(control_info(bar, info));
    EXPECT_FALSE(info.tracking);
    // Only the codes passed in are sent on. Unlike a mouse drag, this path adds no SB_ENDSCROLL.
    EXPECT_EQ(scrolls(), (std::vector<Scroll>{{WM_HSCROLL, SB_THUMBTRACK, 70, bar}, {WM_HSCROLL, SB_THUMBPOSITION, 70, bar}}));
    enable_window(bar, false);
    EXPECT_FALSE(user_scroll(bar, SB_LINEUP));
}
