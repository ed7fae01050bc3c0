// Invalid regions, paint messages, begin/end paint, erasing and the client surfaces.
#include "platform/gdi.h"
#include "window_test_support.h"

using namespace plat;
namespace hl = plat::headless;
using Trace = std::vector<std::string>;

namespace {

struct PaintTest : WindowTest {
    Hwnd t = 0;
    std::vector<Rect> paintRects;
    std::vector<bool> paintErase;

    void SetUp() override {
        WindowTest::SetUp();
        WindowClass c;
        c.name = "grey";
        c.proc = &spy::proc;
        c.background = get_stock_object(GRAY_BRUSH);
        ASSERT_NE(register_class(c), 0u);
        t = create_window("grey", "", WS_VISIBLE, 0, 0, 100, 80, 0);  // no frame: the client is the window
        // Paint records its rectangle and draws nothing.
        spy::hooks()[t] = [this](Hwnd h, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
            if (m != WM_PAINT) return std::nullopt;
            PaintStruct ps;
            begin_paint(h, ps);
            paintRects.push_back(ps.paint);
            paintErase.push_back(ps.erase);
            end_paint(h, ps);
            return 0;
        };
        hl::run_until_idle();
        paintRects.clear();
        paintErase.clear();
        clear_log();
    }
};

bool same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr uint32_t kGrey = surface_pixel(128, 128, 128);
constexpr uint32_t kWhite = surface_pixel(255, 255, 255);

}  // namespace

TEST_F(PaintTest, AShownWindowIsPaintedWholeAndErasedWithItsBrush) {
    const Hwnd w = create_window("grey", "", WS_VISIBLE, 0, 0, 30, 20, 0);
    EXPECT_EQ(hl::pixel(w, 5, 5), kWhite);
    hl::run_until_idle();  // the default paint erases with the class brush
    EXPECT_EQ(hl::pixel(w, 0, 0), kGrey);
    EXPECT_EQ(hl::pixel(w, 29, 19), kGrey);
    Rect r;
    EXPECT_FALSE(get_update_rect(w, r));
}

TEST_F(PaintTest, InvalidRectanglesGatherIntoOnePaint) {
    const Rect a{10, 10, 20, 20}, b{50, 5, 60, 15}, outside{90, 70, 200, 200};
    invalidate_rect(t, &a, false);
    invalidate_rect(t, &b, false);
    invalidate_rect(t, &outside, false);  // cut to the client area
    hl::run_until_idle();
    ASSERT_EQ(paintRects.size(), 1u);
    EXPECT_TRUE(same(paintRects[0], Rect{10, 5, 100, 80}));
    EXPECT_FALSE(paintErase[0]);
    EXPECT_EQ(spy::trace({{t, "t"}}), (Trace{"t:PAINT"}));  // no erase asked
}

TEST_F(PaintTest, PaintWaitsForTheQueueAndUpdateWindowPaintsAtOnce) {
    invalidate_rect(t, nullptr, true);
    post_message(t, WM_USER);
    hl::run_until_idle();
    EXPECT_EQ(spy::trace({{t, "t"}}), (Trace{"t:4096", "t:PAINT", "t:ERASE"}));
    ASSERT_EQ(paintErase.size(), 1u);
    EXPECT_FALSE(paintErase[0]);  // the class brush erased it

    clear_log();
    invalidate_rect(t, nullptr, false);
    update_window(t);
    EXPECT_EQ(spy::trace({{t, "t"}}), (Trace{"t:PAINT"}));
    update_window(t);  // nothing invalid: no paint
    EXPECT_EQ(spy::log().size(), 1u);
}

TEST_F(PaintTest, ValidationCutsWholeStripsOnly) {
    struct Case {
        Rect invalid, validated, left;
    } cases[] = {
        {{0, 0, 50, 50}, {0, 0, 50, 50}, {}},                // all
        {{0, 0, 50, 50}, {0, 0, 20, 50}, {20, 0, 50, 50}},   // left strip
        {{0, 0, 50, 50}, {0, 30, 60, 60}, {0, 0, 50, 30}},   // bottom strip
        {{0, 0, 50, 50}, {10, 10, 20, 20}, {0, 0, 50, 50}},  // a hole keeps the box
        {{0, 0, 50, 50}, {60, 60, 70, 70}, {0, 0, 50, 50}},  // elsewhere
    };
    for (const Case& c : cases) {
        validate_rect(t, nullptr);
        invalidate_rect(t, &c.invalid, true);
        validate_rect(t, &c.validated);
        Rect r;
        get_update_rect(t, r);
        EXPECT_TRUE(same(r, c.left)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

// A drag outline is drawn outside any paint message: invalidate, begin_paint (clipped there),
// draw, end_paint, validate. Nothing is painted afterwards, and drawing twice restores.
TEST_F(PaintTest, ExclusiveOrDrawingOutsidePaintLeavesNoPaintBehind) {
    const uint32_t before = hl::pixel(t, 15, 15);
    for (int i = 0; i < 2; ++i) {
        const Rect r{10, 10, 30, 30};
        invalidate_rect(t, &r, false);
        PaintStruct ps;
        const Hdc dc = begin_paint(t, ps);
        EXPECT_TRUE(same(ps.paint, r));
        set_rop2(dc, R2_NOT);
        rectangle(dc, 0, 0, 100, 80);  // clipped to the invalid rectangle
        end_paint(t, ps);
        validate_rect(t, &r);
        EXPECT_EQ(hl::pixel(t, 10, 10), i == 0 ? (~before | 0xFF000000u) : before);
        EXPECT_EQ(hl::pixel(t, 0, 0), before);  // outside the clip
    }
    hl::run_until_idle();
    EXPECT_TRUE(paintRects.empty());
}

TEST_F(PaintTest, HiddenWindowsWaitForTheirPaint) {
    show_window(t, SW_HIDE);
    invalidate_rect(t, nullptr, false);
    hl::run_until_idle();
    EXPECT_TRUE(paintRects.empty());
    show_window(t, SW_SHOW);
    hl::run_until_idle();
    EXPECT_EQ(paintRects.size(), 1u);
}

TEST_F(PaintTest, ParentsPaintBeforeTheirChildren) {
    const Hwnd c1 = child(t, 0, 0, 10, 10), c2 = child(t, 20, 0, 10, 10);
    hl::run_until_idle();
    clear_log();
    invalidate_rect(c2, nullptr, false);
    invalidate_rect(c1, nullptr, false);
    invalidate_rect(t, nullptr, false);
    hl::run_until_idle();
    EXPECT_EQ(spy::trace({{t, "t"}, {c1, "c1"}, {c2, "c2"}}, {WM_PAINT}), (Trace{"t:PAINT", "c1:PAINT", "c2:PAINT"}));
}

TEST_F(PaintTest, SurfaceFollowsTheClientSize) {
    // Draw a mark, then grow the window: the mark stays, the new part is invalid.
    const Hdc dc = get_dc(t);
    fill_rect(dc, Rect{0, 0, 5, 5}, get_stock_object(BLACK_BRUSH));
    release_dc(t, dc);
    move_window(t, 0, 0, 150, 80);
    EXPECT_EQ(hl::surface(t).width, 150);
    EXPECT_EQ(hl::pixel(t, 2, 2), surface_pixel(0, 0, 0));
    Rect r;
    ASSERT_TRUE(get_update_rect(t, r));
    EXPECT_TRUE(same(r, Rect{100, 0, 150, 80}));

    // A class that redraws on width changes gets everything invalidated.
    WindowClass c;
    c.name = "redraw";
    c.proc = &spy::proc;
    c.style = CS_HREDRAW | CS_VREDRAW;
    register_class(c);
    const Hwnd w = create_window("redraw", "", WS_VISIBLE, 0, 0, 40, 40, 0);
    hl::run_until_idle();
    move_window(w, 0, 0, 30, 40);  // smaller still repaints it all
    ASSERT_TRUE(get_update_rect(w, r));
    EXPECT_TRUE(same(r, Rect{0, 0, 30, 40}));
}
