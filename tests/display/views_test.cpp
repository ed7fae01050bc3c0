// The image list and the view windows: the per-view tables as views come and go, titles, the
// zoom box, scrolling, paints that arrive during a render, the busy refusals and dropped files.
#include <algorithm>
#include <string>
#include <vector>

#include "core/image.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/coords.h"
#include "display/image_list.h"
#include "display/paint.h"
#include "display/state.h"
#include "display/views.h"
#include "effects/state.h"
#include "platform/gdi.h"
#include "platform/metrics.h"
#include "resources/dialogs_images.h"
#include "tests/app/app_fixture.h"
#include "tests/display/view_test_support.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// A listed picture of one colour.
Image* make_image(int32_t width, int32_t height, const char* name, uint8_t r = 40, uint8_t g = 80, uint8_t b = 120) {
    Image* image = alloc_image(width, height, "itst");
    if (!image) return nullptr;
    image->name = name;
    // The count is multiplied in 64 bits, so width x height cannot overflow for a large picture.
    for (int64_t i = 0; i < int64_t(width) * height; ++i) {
        uint8_t* p = image->pixels + i * 4;
        // Four bytes a pixel in the order red, green, blue, alpha, with alpha fully opaque.
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    }
    // The pixels are written before this unlock; tests that touch them later call lock_image first
    // and unlock again afterwards.
    unlock_image(image);
    return image;
}

// Corners in image pixels, in the order in which the test tables write them. The defaulted
// comparison covers all four, so EXPECT_EQ can compare whole boxes.
struct Box {
    int32_t x1, y1, x2, y2;
    friend bool operator==(const Box&, const Box&) = default;
};
Box zoom_box(int32_t v) {
    const size_t i = size_t(v);
    return {display.zoomx1[i], display.zoomy1[i], display.zoomx2[i], display.zoomy2[i]};
}

// Fixture for the view tests, which starts the program with one empty view. Most tests add real
// images through the image list, so that titles, tables and rendering take part; the coordinate
// tests put the fake_ record into view 0 and never render it.
class Views : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
        display.keepAspect = 0;  // the client sizes below are the tests' own
    }
    void TearDown() override {
        // A record of the test's own (not allocated) must not reach the reset's frees.
        for (Image*& shown : display.viewimgs)
            if (shown == &fake_) shown = nullptr;
        AppFixture::TearDown();
    }

    // Every per-view table holds exactly viewCount entries.
    static void expect_tables_sized() {
        // The order matters only for the failure message, which gives the table number. A table
        // that is missing from this array is not checked at all.
        const size_t sizes[] = {display.viewWnds.size(), display.viewimgs.size(), display.nuked.size(),
                                display.vzoom.size(),    display.vtype.size(),    display.vpainting.size(),
                                display.vagain.size(),   display.ddbmp.size(),    display.zoomx1.size(),
                                display.zoomy1.size(),   display.zoomx2.size(),   display.zoomy2.size()};
        for (size_t t = 0; t < std::size(sizes); ++t)
            EXPECT_EQ(sizes[t], size_t(display.viewCount)) << "table " << t << " of viewWnds .. zoomy2";
    }

    // An 800 x 600 image in view 0 with a 400 x 300 client area, rendered.
    Hwnd zoomable_view() {
        // Twice the client size each way, so one view pixel stands for about two image pixels. The
        // zoom tests take their numbers from that scale.
        Image* image = make_image(800, 600, "wide");
        EXPECT_EQ(image_list_add_and_show(image), 0);
        const Hwnd view = display.viewWnds[0];
        bring_window_to_top(view);  // above the film strip, which the mouse must not meet
        set_client(view, 400, 300);
        // The first render finishes here, so callers start with a cached bitmap and a view that is
        // not waiting to render.
        hl::run_until_idle();
        return view;
    }

    // One axis of view 0 showing fake_: the client extent, the image extent and the zoom box.
    struct Geometry {
        // Extents of the axis under test; z1 and z2 are the box edges on it and count only while
        // zoomed is set.
        int32_t client, image;
        bool zoomed;
        int32_t z1, z2;
    };
    // The other axis gets sizes of its own, so a mix-up of the axes shows.
    void place(const Geometry& g, bool horizontal) {
        const Hwnd view = display.viewWnds[0];
        show_scroll_bar(view, SB_BOTH, false);
        // Only the width and height of the record are filled in. It has no pixels, and TearDown
        // takes it out of the view before anything is freed.
        display.viewimgs[0] = &fake_;
        fake_.width = horizontal ? g.image : 7;
        fake_.height = horizontal ? 5 : g.image;
        set_client(view, horizontal ? g.client : 33, horizontal ? 44 : g.client);
        // One flag covers both axes, so the axis not under test is zoomed too and needs a valid
        // box of its own.
        display.vzoom[0] = g.zoomed;
        display.zoomx1[0] = horizontal ? g.z1 : 1, display.zoomx2[0] = horizontal ? g.z2 : 3;
        display.zoomy1[0] = horizontal ? 2 : g.z1, display.zoomy2[0] = horizontal ? 4 : g.z2;
    }

    Image fake_;  // conversions only read its size, so it may be larger than memory allows
};

TEST_F(Views, ConversionsFollowTheZoomAndStayExactOnImagesTooLargeForThirtyTwoBitProducts) {
    // Guards against products overflowing 32 bits and dividing by a view with no client area.
    struct Case {
        Geometry g;
        // The two directions are separate checks and need not undo each other: in the first zoomed
        // row view position 0 gives 199, while in the second 400 gives 598 but 599 gives 401.
        int32_t viewPos, imageAt;  // view position -> image position
        int32_t imagePos, viewAt;  // image position -> view position
    };
    // With W = client + 1, the zoomed rows follow z1 + position x (z2 - z1) / W: 199 + 400 x 400 /
    // 401 = 598. The way back is (599 - 199) x 401 / 400 = 401. For the picture 3000000 wide the
    // product 1000 x 2999999 is about 3 x 10^9, more than a signed 32-bit integer holds.
    const Case cases[] = {
        {{200, 100, false, 0, 0}, 200, 99, 99, 199},  // a view larger than its image
        {{200, 100, false, 0, 0}, 0, 0, 0, 0},
        {{100, 400, false, 0, 0}, 100, 399, 399, 100},  // smaller than its image
        {{400, 800, true, 199, 599}, 0, 199, 199, 0},  // zoomed: W = 401 maps onto 199 .. 599
        {{400, 800, true, 199, 599}, 400, 598, 599, 401},
        {{1000, 3000000, false, 0, 0}, 1000, 2999999, 2999999, 1000},
        {{1000, 3000000, true, 0, 2999999}, 1000, 2997001, 2999999, 1001},
        {{1000, 3000000, true, 1000000, 2000000}, 500, 1499500, 2000000, 1001},
        {{0, 50, false, 0, 0}, 0, 0, 49, 0},  // no client width: nothing under the view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "client " << c.g.client << " image " << c.g.image << " zoomed " << c.g.zoomed);
        // Each row runs once across and once down, so both pairs of functions have to give the
        // same numbers.
        for (const bool horizontal : {true, false}) {
            place(c.g, horizontal);
            if (horizontal) {
                EXPECT_EQ(view_to_image_x(c.viewPos, 0), c.imageAt);
                EXPECT_EQ(image_to_view_x(c.imagePos, 0), c.viewAt);
            } else {
                EXPECT_EQ(view_to_image_y(c.viewPos, 0), c.imageAt);
                EXPECT_EQ(image_to_view_y(c.imagePos, 0), c.viewAt);
            }
        }
    }
    // No view, or an empty one, has no image under it.
    EXPECT_EQ(view_to_image_x(5, 3), 0);
    EXPECT_EQ(image_to_view_y(5, -1), 0);
    display.viewimgs[0] = nullptr;
    EXPECT_EQ(view_to_image_x(5, 0), 0);
}

TEST_F(Views, AnImagePositionTakenToTheViewAndBackMovesAtMostAPixel) {
    const Geometry settings[] = {
        {300, 100, false, 0, 0},    {640, 80, false, 0, 0},     {99, 100, false, 0, 0},
        {400, 800, true, 199, 599}, {400, 800, true, 300, 350}, {1000, 3000000, true, 1000000, 1000400},
    };
    for (const Geometry& g : settings) {
        SCOPED_TRACE(testing::Message() << "client " << g.client << " image " << g.image << " box " << g.z1);
        for (const bool horizontal : {true, false}) {
            place(g, horizontal);
            // In a zoomed view the last position tried is one before the far edge of the box;
            // otherwise it is the last pixel of the image.
            const int32_t first = g.zoomed ? g.z1 : 0, last = g.zoomed ? g.z2 - 1 : g.image - 1;
            // About a hundred positions are tried on a long range. For a short one the division
            // gives 0, as with (349 - 300) / 97, and the max keeps the step at 1 so that the loop
            // moves on.
            for (int32_t p = first; p <= last; p += std::max(1, (last - first) / 97)) {
                const int32_t back = horizontal ? view_to_image_x(image_to_view_x(p, 0), 0)
                                                : view_to_image_y(image_to_view_y(p, 0), 0);
                ASSERT_LE(std::abs(back - p), 1) << "image position " << p << (horizontal ? " across" : " down");
            }
        }
    }
}

TEST_F(Views, TheFirstImageTakesTheEmptyViewAndLaterOnesCascadeNewViews) {
    ASSERT_EQ(display.viewCount, 1);
    Image* a = make_image(16, 12, "a");
    // The view made at the start is still empty, so the image goes there and the view count stays
    // at 1.
    ASSERT_EQ(image_list_add_and_show(a), 0);
    EXPECT_EQ(display.viewCount, 1);
    EXPECT_EQ(display.viewimgs[0], a);
    EXPECT_EQ(core.sourceImage, a);
    EXPECT_EQ(get_window_text(display.viewWnds[0]), "View - a");
    // Rendered at once: the cached bitmap is there and nothing waits.
    EXPECT_NE(display.ddbmp[0], 0u);
    EXPECT_EQ(display.nuked[0], 0);
    Rect pending;
    EXPECT_FALSE(get_update_rect(display.viewWnds[0], pending));

    Image* b = make_image(16, 12, "b");
    ASSERT_EQ(image_list_add_and_show(b), 0);
    ASSERT_EQ(display.viewCount, 2);
    // The source image is still the first one: adding more images does not change it while it is
    // listed.
    EXPECT_EQ(core.sourceImage, a);
    EXPECT_EQ(image_list_find(b), 1);
    const Rect first = get_window_rect(display.viewWnds[0]);
    const Rect second = get_window_rect(display.viewWnds[1]);
    // Each new view is set off from the one before by a step across and down, so the title bar of
    // the older view stays visible.
    EXPECT_EQ(second.left - first.left, core.frameWidth + 6);
    EXPECT_EQ(second.top - first.top, get_system_metrics(SM_CYCAPTION) + core.frameHeight);
    EXPECT_EQ(second.width(), first.width());
    expect_tables_sized();

    // After everything is closed the next image opens a view of its own.
    ASSERT_EQ(image_list_close_all(), 0);
    EXPECT_EQ(core.imageCount, 0);
    // Closing all images takes the views away too, so the program is now without a view, unlike at
    // the start. The next image therefore has to make one.
    EXPECT_EQ(display.viewCount, 0);
    EXPECT_EQ(image_list_find(a), -1);
    ASSERT_EQ(image_list_add_and_show(make_image(4, 4, "c")), 0);
    EXPECT_EQ(display.viewCount, 1);
    EXPECT_EQ(get_window_text(display.viewWnds[0]), "View - c");
}

TEST_F(Views, TablesGrowPastTwentyViewsAndMoveDownWhenAMiddleViewCloses) {
    // The first image fills the view that is already there and the other 20 each open one, which
    // gives 21 views.
    for (int i = 0; i < 21; ++i) ASSERT_EQ(image_list_add_and_show(make_image(4, 4, ("i" + std::to_string(i)).c_str())), 0);
    ASSERT_EQ(display.viewCount, 21);
    expect_tables_sized();
    EXPECT_EQ(display.viewimgs[20], core.theimgs[20]);
    EXPECT_EQ(get_window_text(display.viewWnds[20]), "View - i20");
    for (int v = 0; v < 21; ++v) EXPECT_EQ(get_window_text(display.viewWnds[size_t(v)]), "View - i" + std::to_string(v));

    // Marks in every table, to see each of them move.
    const std::vector<Hwnd> windows = display.viewWnds;
    // Copies taken before the close, because the live tables are about to move and the checks need
    // the old order.
    const std::vector<Image*> images = display.viewimgs;
    const std::vector<Hbitmap> bitmaps = display.ddbmp;
    // Each zoom table gets values 100 apart from the next, so an entry copied into the wrong table
    // shows. The view type changes from one view to the next, so a table that did not move down
    // shows as well.
    for (size_t v = 0; v < 21; ++v) {
        display.zoomx1[v] = int32_t(v), display.zoomy1[v] = int32_t(v) + 100;
        display.zoomx2[v] = int32_t(v) + 200, display.zoomy2[v] = int32_t(v) + 300;
        display.vtype[v] = int16_t(v % 2);
        display.vagain[v] = int16_t(v % 3 == 0);
    }
    // The index lies above the view to be closed, so it has to go down by one to keep naming the
    // same window.
    display.mouseViewIndex = 15;
    Hbitmap closedBitmap = bitmaps[10];
    // This is the only view of an unchanged image, so closing it also takes the image out of the
    // list without a question.
    ASSERT_EQ(view_close(windows[10]), 0);
    ASSERT_EQ(display.viewCount, 20);
    expect_tables_sized();
    EXPECT_FALSE(is_window(windows[10]));
    int32_t w = 0, h = 0;
    EXPECT_FALSE(get_bitmap_size(closedBitmap, &w, &h)) << "the closed view's bitmap is deleted";
    EXPECT_EQ(core.imageCount, 20);
    EXPECT_EQ(image_list_find(images[10]), -1);
    for (size_t v = 0; v < 20; ++v) {
        // Entries below 10 stay and later ones move down by one: new index 10 holds what was at
        // 11.
        const size_t was = v < 10 ? v : v + 1;
        SCOPED_TRACE(v);
        EXPECT_EQ(display.viewWnds[v], windows[was]);
        EXPECT_EQ(display.viewimgs[v], images[was]);
        EXPECT_EQ(display.ddbmp[v], bitmaps[was]);
        EXPECT_EQ(zoom_box(int32_t(v)), (Box{int32_t(was), int32_t(was) + 100, int32_t(was) + 200, int32_t(was) + 300}));
        EXPECT_EQ(display.vtype[v], int16_t(was % 2));
        EXPECT_EQ(display.vagain[v], int16_t(was % 3 == 0));
        EXPECT_EQ(view_find(windows[was]), int32_t(v));
    }
    EXPECT_EQ(display.mouseViewIndex, 14) << "the view of the last press keeps its window";
    EXPECT_EQ(view_find(windows[10]), -1);

    // A view made after an alpha view closed starts as an image view with clear entries.
    display.newViewAlpha = 1;
    // The alpha request holds for one new view only. Making the view uses it up, which is why the
    // flag reads 0 afterwards.
    view_open_another(core.theimgs[0]);
    ASSERT_EQ(display.viewCount, 21);
    EXPECT_EQ(display.vtype[20], 1);
    EXPECT_EQ(display.newViewAlpha, 0);
    // View 0 still shows this image, so closing the alpha view leaves the image listed and it can
    // be opened again.
    ASSERT_EQ(view_close(display.viewWnds[20]), 0);
    view_open_another(core.theimgs[0]);
    ASSERT_EQ(display.viewCount, 21);
    EXPECT_EQ(display.vtype[20], 0);
    EXPECT_EQ(display.vzoom[20], 0);
    EXPECT_EQ(zoom_box(20), (Box{0, 0, 0, 0}));
    EXPECT_EQ(display.vagain[20], 0);
}

TEST_F(Views, TitlesCountTheViewsOfAnImageAndCloseOfOneOfSeveralAsksNothing) {
    Image* clip = make_image(8, 8, "clip");
    Image* other = make_image(8, 8, "other");
    image_list_add_and_show(clip);
    image_list_add_and_show(other);
    // Without the changed mark no close would ask anything, and the checks for silence below would
    // prove nothing.
    clip->modified = 1;
    view_open_another(clip);
    display.newViewAlpha = 1;
    view_open_another(clip);
    ASSERT_EQ(display.viewCount, 4);
    // Reads the titles anew at each call, as closing a view changes the numbers of the views that
    // remain.
    auto titles = [] {
        std::vector<std::string> all;
        for (Hwnd w : display.viewWnds) all.push_back(get_window_text(w));
        return all;
    };
    // Numbers run over the views of one image in table order and skip the others: the view at
    // index 2 is the second of clip and reads View[2].
    EXPECT_EQ(titles(), (std::vector<std::string>{"View[1] - clip", "View - other", "View[2] - clip", "Alpha[3] - clip"}));

    ASSERT_TRUE(hl::close(display.viewWnds[0]));
    EXPECT_TRUE(hl::dialogs_shown().empty()) << "a view of an image with others closes without a question";
    EXPECT_EQ(titles(), (std::vector<std::string>{"View - other", "View[1] - clip", "Alpha[2] - clip"}));
    ASSERT_TRUE(hl::close(display.viewWnds[1]));
    EXPECT_EQ(titles(), (std::vector<std::string>{"View - other", "Alpha - clip"}));
    EXPECT_TRUE(hl::dialogs_shown().empty());

    // The last view of the changed image asks: Cancel keeps it, Close Without saving frees it.
    hl::respond_to_dialog("AskSave", [](Hwnd d) { hl::press(d, ask_save_ids::kAskKeep); });
    // Two views are left and this one is the last of clip. The answer keeps it, so the view and
    // the changed image both have to survive the close.
    ASSERT_TRUE(hl::close(display.viewWnds[1]));
    ASSERT_EQ(hl::dialogs_shown().size(), 1u);
    EXPECT_EQ(display.viewCount, 2);
    EXPECT_EQ(image_list_find(clip), 0);
    hl::respond_to_dialog("AskSave", [](Hwnd d) { hl::press(d, ask_save_ids::kAskDiscard); });
    // The same close with the other answer takes the view and the image away. The source image was
    // clip, so it must pass to the remaining image and not point at a freed one.
    ASSERT_TRUE(hl::close(display.viewWnds[1]));
    EXPECT_EQ(display.viewCount, 1);
    EXPECT_EQ(core.imageCount, 1);
    EXPECT_EQ(core.theimgs[0], other);
    EXPECT_EQ(core.sourceImage, other);
}

TEST_F(Views, AZoomClickOrDragSetsTheBoxInImagePixels) {
    const Hwnd view = zoomable_view();
    struct Case {
        const char* what;
        Point from, to;
        Box box;
    };
    // A click takes half the client area around itself: 200 - 100 and 200 + 100 are view columns
    // 100 and 300, which at 799 / 400 a column give 199 and 599. At the corner the left edge,
    // -100, is held to 0 and column 100 gives 199. A drag takes its own two ends, in either
    // direction.
    const Case cases[] = {
        {"click at the centre", {200, 150}, {200, 150}, {199, 149, 599, 449}},
        {"a drag of 2 pixels is a click", {200, 150}, {202, 152}, {199, 149, 599, 449}},
        {"drag", {40, 30}, {240, 180}, {79, 59, 479, 359}},
        {"drag up and left", {240, 180}, {40, 30}, {79, 59, 479, 359}},
        {"drag out of the window", {10, 10}, {500, 400}, {19, 19, 799, 599}},
        {"click at the corner", {0, 0}, {0, 0}, {0, 0, 199, 149}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The request to pick a zoom box lasts for one press and release, so it is set again for
        // each row.
        display.zoomPicking = 1;
        hl::drag(view, c.from, c.to);
        EXPECT_EQ(display.zoomPicking, 0);
        // After the release the drag must be over and the mouse let go; otherwise later mouse
        // messages would still go to this view.
        EXPECT_EQ(display.zoomDragging, 0);
        EXPECT_EQ(get_capture(), 0u);
        EXPECT_EQ(display.vzoom[0], 1);
        EXPECT_EQ(zoom_box(0), c.box);
        EXPECT_EQ(display.nuked[0], 0) << "rendered at the next paint";
        EXPECT_TRUE(is_scroll_bar_shown(view, SB_HORZ));
        EXPECT_TRUE(is_scroll_bar_shown(view, SB_VERT));
        ASSERT_EQ(view_unzoom(view), 0);
        hl::run_until_idle();
        EXPECT_FALSE(is_scroll_bar_shown(view, SB_HORZ));
        // Showing and hiding the bars can change the client area. It is set back to 400 x 300 so
        // that the next row works at the same scale.
        set_client(view, 400, 300);
        hl::run_until_idle();
    }
}

TEST_F(Views, ZoomingAZoomedViewZoomsInsideItsBoxAndDezoomShowsTheWholeImage) {
    const Hwnd view = zoomable_view();
    ASSERT_EQ(view_zoom_to_rect(view, 200, 150, 200, 150), 0);
    hl::run_until_idle();
    int32_t lo = 0, hi = 0;
    ASSERT_TRUE(get_scroll_range(view, SB_HORZ, lo, hi));
    EXPECT_EQ(hi, 1000);
    // The position is the hidden part on the left as a share of all that is hidden, in
    // thousandths: 199 columns to the left and 800 - 599 = 201 to the right give 199000 / 400 =
    // 497.
    EXPECT_EQ(get_scroll_pos(view, SB_HORZ), 199 * 1000 / (199 + 800 - 599));
    EXPECT_EQ(get_scroll_pos(view, SB_VERT), 149 * 1000 / (149 + 600 - 449));

    set_client(view, 400, 300);  // the bars took room
    hl::run_until_idle();
    ASSERT_EQ(view_zoom_to_rect(view, 200, 150, 200, 150), 0);
    // The second click halves the box around its middle. The 400 columns from 199 become 200 that
    // start 100 further in, at 299, and the 300 rows from 149 become 150 that start at 224.
    EXPECT_EQ(zoom_box(0), (Box{299, 224, 499, 374}));

    // The picture follows: a 2 x 2 checker seen through the box shows only its part.
    const Hbitmap before = display.ddbmp[0];
    hl::run_until_idle();
    EXPECT_NE(display.ddbmp[0], before);

    EXPECT_EQ(view_unzoom(view), 0);
    EXPECT_EQ(display.vzoom[0], 0);
    // Leaving the zoom only marks the view for rendering; the new picture is made when the loop
    // runs.
    EXPECT_EQ(display.nuked[0], 1);
    hl::run_until_idle();
    EXPECT_FALSE(is_scroll_bar_shown(view, SB_HORZ));
    EXPECT_FALSE(is_scroll_bar_shown(view, SB_VERT));
    EXPECT_EQ(view_unzoom(view), 0) << "a view that is not zoomed";
    EXPECT_EQ(view_unzoom(core.mainWindow), 1) << "no view";
    // The two calls answer differently for a window that is no view: unzooming returns 1, zooming
    // returns 0 and does nothing.
    EXPECT_EQ(view_zoom_to_rect(core.mainWindow, 0, 0, 5, 5), 0);
}

TEST_F(Views, EveryScrollCodeMovesTheBoxKeepingItsSizeInsideTheImage) {
    const Hwnd view = zoomable_view();
    ASSERT_EQ(view_zoom_to_rect(view, 200, 150, 200, 150), 0);
    hl::run_until_idle();
    struct Case {
        const char* what;
        uint32_t message, code;
        int32_t thumb;
        // The edges belong to the axis that the message scrolls: columns for WM_HSCROLL, rows for
        // WM_VSCROLL.
        int32_t a1, a2;  // the box edges before
        int32_t moved;   // a1 after
    };
    // A line is an eighth of the box rounded up: 400 / 8 = 50 columns, 300 / 8 = 37.5 taken as 38
    // rows. Moves stop where the box meets the last pixel, 799 - 400 = 399. A released thumb takes
    // its thousandths of the free room: 500 of 1000 x (800 - 400) = 200. Dragging the thumb moves
    // nothing.
    const Case cases[] = {
        {"line right", WM_HSCROLL, SB_LINEDOWN, 0, 199, 599, 249},
        {"line right near the end", WM_HSCROLL, SB_LINEDOWN, 0, 380, 780, 399},
        {"page right", WM_HSCROLL, SB_PAGEDOWN, 0, 100, 300, 307},
        {"page right near the end", WM_HSCROLL, SB_PAGEDOWN, 0, 199, 599, 399},
        {"line left", WM_HSCROLL, SB_LINEUP, 0, 199, 599, 149},
        {"line left near the start", WM_HSCROLL, SB_LINEUP, 0, 20, 420, 0},
        {"page left", WM_HSCROLL, SB_PAGEUP, 0, 500, 700, 293},
        {"page left near the start", WM_HSCROLL, SB_PAGEUP, 0, 100, 500, 0},
        {"left end", WM_HSCROLL, SB_TOP, 0, 199, 599, 0},
        {"right end", WM_HSCROLL, SB_BOTTOM, 0, 199, 599, 399},
        {"thumb let go", WM_HSCROLL, SB_THUMBPOSITION, 500, 199, 599, 200},
        {"thumb let go at the end", WM_HSCROLL, SB_THUMBPOSITION, 1000, 199, 599, 399},
        {"thumb dragged", WM_HSCROLL, SB_THUMBTRACK, 700, 199, 599, 199},
        {"end of scrolling", WM_HSCROLL, SB_ENDSCROLL, 0, 199, 599, 199},
        {"line down", WM_VSCROLL, SB_LINEDOWN, 0, 149, 449, 187},
        {"thumb let go, rows", WM_VSCROLL, SB_THUMBPOSITION, 500, 149, 449, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool rows = c.message == WM_VSCROLL;
        // References into the tables let one loop body serve both axes. They stay valid because no
        // view is made or closed while the loop runs.
        int32_t& a1 = rows ? display.zoomy1[0] : display.zoomx1[0];
        int32_t& a2 = rows ? display.zoomy2[0] : display.zoomx2[0];
        a1 = c.a1, a2 = c.a2;
        // A view that waits to render ignores scrolling, so the mark is cleared to let the message
        // through.
        display.nuked[0] = 0;
        send_message(view, c.message, make_scroll_wparam(c.code, c.thumb));
        EXPECT_EQ(a1, c.moved);
        EXPECT_EQ(a2 - a1, c.a2 - c.a1);
        const int32_t size = rows ? 600 : 800;
        // Checked for the codes that leave the box alone too, so the bar must be set from the box
        // every time, even when nothing moved.
        EXPECT_EQ(get_scroll_pos(view, rows ? SB_VERT : SB_HORZ), int64_t(a1) * 1000 / (a1 + size - a2));
        // The end of scrolling is the only code that marks the view for a new render; the others
        // just move the box.
        EXPECT_EQ(display.nuked[0], c.code == SB_ENDSCROLL ? 1 : 0);
        hl::run_until_idle();
    }

    // At the right end a line to the right moves nothing.
    display.zoomx1[0] = 399, display.zoomx2[0] = 799;
    send_message(view, WM_HSCROLL, make_scroll_wparam(SB_LINEDOWN, 0));
    EXPECT_EQ(zoom_box(0).x1, 399);
    // A view waiting to render, or not zoomed, does not scroll.
    display.nuked[0] = 1;
    // Scrolling to the top would set the edge to 0, so the 399 that remains shows the message was
    // refused.
    send_message(view, WM_HSCROLL, make_scroll_wparam(SB_TOP, 0));
    EXPECT_EQ(zoom_box(0).x1, 399);
    // The waiting render is done first, so the next refusal can only come from the missing zoom.
    hl::run_until_idle();
    display.vzoom[0] = 0;
    send_message(view, WM_HSCROLL, make_scroll_wparam(SB_TOP, 0));
    EXPECT_EQ(zoom_box(0).x1, 399);
}

TEST_F(Views, TheScrollBarsMoveTheBoxAndTheViewRendersOnlyWhenScrollingEnds) {
    const Hwnd view = zoomable_view();
    ASSERT_EQ(view_zoom_to_rect(view, 200, 150, 200, 150), 0);
    hl::run_until_idle();

    // Clicks on the right arrow: an eighth of the box (rounded up) each, up to the last column.
    std::vector<int32_t> lefts;
    // Three clicks take the left edge from 199 to 349 and the fourth to 399, where the box meets
    // the end of the image. The last two move nothing but still render.
    for (int i = 0; i < 6; ++i) {
        const Hbitmap before = display.ddbmp[0];
        ASSERT_TRUE(hl::scroll_click(view, SB_HORZ, SB_LINEDOWN));
        lefts.push_back(display.zoomx1[0]);
        EXPECT_NE(display.ddbmp[0], before) << "rendered at the end of each click";
        EXPECT_EQ(display.nuked[0], 0);
    }
    EXPECT_EQ(lefts, (std::vector<int32_t>{249, 299, 349, 399, 399, 399}));
    EXPECT_EQ(display.zoomx2[0], 799);

    // Dragging the thumb renders nothing; letting it go moves the box and renders once.
    const Hbitmap before = display.ddbmp[0];
    send_message(view, WM_HSCROLL, make_scroll_wparam(SB_THUMBTRACK, 100));
    hl::run_until_idle();
    // While the thumb is held both the box and the bitmap stay as they are, which keeps dragging
    // free of renders.
    EXPECT_EQ(display.zoomx1[0], 399);
    EXPECT_EQ(display.ddbmp[0], before);
    ASSERT_TRUE(hl::scroll_drag_thumb(view, SB_HORZ, 500));
    EXPECT_NEAR(display.zoomx1[0], 200, 2) << "the thumb lands within a pixel of the middle";
    EXPECT_EQ(display.zoomx2[0] - display.zoomx1[0], 400);
    EXPECT_NE(display.ddbmp[0], before);
    // No view may be left as the one being scrolled once the thumb has been released.
    EXPECT_EQ(display.scrollingView, 0u);
    Rect pending;
    EXPECT_FALSE(get_update_rect(view, pending));
}

TEST_F(Views, APaintArrivingDuringARenderIsHonouredWhenTheRenderEnds) {
    // Guards against a second render of a view starting inside its first one.
    const Hwnd view = zoomable_view();
    int paintsDuringRender = 0;
    bool resize = false;
    hl::on_idle([&] {
        // The flag tells that the idle function was called from inside a render. The counter
        // limits it to one interruption, as a new request in each render could go on without end.
        if (!display.vpainting.empty() && display.vpainting[0] && paintsDuringRender == 0) {
            ++paintsDuringRender;
            if (resize)
                set_client(view, 300, 200);  // marks the view again and asks for a paint
            else
                invalidate_rect(view, nullptr, false);
        }
    });

    // A plain paint: recorded, then answered from the picture just made.
    display.nuked[0] = 1;
    // The mark set just before makes this paint a full render; without it the cached bitmap would
    // be shown and nothing could be interrupted.
    invalidate_rect(view, nullptr, false);
    hl::run_until_idle();
    // Proves that a paint really arrived in mid-render; with 0 here the checks below would pass
    // without testing anything.
    EXPECT_EQ(paintsDuringRender, 1);
    EXPECT_EQ(display.vpainting[0], 0);
    EXPECT_EQ(display.vagain[0], 0);
    EXPECT_EQ(display.nuked[0], 0);
    Rect pending;
    EXPECT_FALSE(get_update_rect(view, pending));

    // A resize meanwhile: the view renders again at its new size.
    paintsDuringRender = 0;
    resize = true;
    display.nuked[0] = 1;
    invalidate_rect(view, nullptr, false);
    hl::run_until_idle();
    // The idle function holds references to locals of this test, so it is removed before they go
    // out of scope.
    hl::on_idle({});
    EXPECT_EQ(paintsDuringRender, 1);
    EXPECT_EQ(display.vagain[0], 0);
    EXPECT_EQ(display.nuked[0], 0);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(get_bitmap_size(display.ddbmp[0], &w, &h));
    // Render sizes are one more than the client area, 300 x 200 here. The old size would have
    // given 401 x 301.
    EXPECT_EQ(w, 301);
    EXPECT_EQ(h, 201);
}

TEST_F(Views, WhileATaskRunsViewsStayAndDropsAndZoomPressesAreRefused) {
    Image* image = make_image(40, 30, "kept");
    image_list_add_and_show(image);
    const Hwnd view = display.viewWnds[0];
    core.runBusy = 1;
    // Two answers are needed, one for the refused close and one for the refused drop.
    hl::respond_to_message_box(IDOK, 2);
    ASSERT_TRUE(hl::close(view));
    EXPECT_TRUE(is_window(view));
    EXPECT_EQ(core.imageCount, 1);
    const std::string bmp = make_file("x.bmp", "BM not really");
    ASSERT_TRUE(hl::drop_files(view, Point{5, 5}, {bmp}));
    ASSERT_EQ(hl::dialogs_shown().size(), 2u);
    EXPECT_EQ(hl::dialogs_shown()[0].text, kBusyNoteText);
    EXPECT_EQ(hl::dialogs_shown()[1].text, kBusyNoteText);
    // The loader logs each file before it tries to read it, so the missing line shows that the
    // drop was refused before loading began.
    EXPECT_EQ(log_text().find("Loading image"), std::string::npos);

    // A press while busy only marks the view: no zoom box starts and the resize reference stays.
    for (const int16_t busy : {1, 0}) {
        // Busy has to come first: it checks the starting values 320 x 200, which the idle press
        // then replaces by the image size, 40 x 30.
        SCOPED_TRACE(busy ? "busy" : "idle");
        core.runBusy = busy;
        display.zoomPicking = 1;
        hl::press(view, Point{10, 10});
        EXPECT_EQ(display.mouseViewIndex, 0);
        EXPECT_EQ(display.zoomDragging, busy ? 0 : 1);
        EXPECT_EQ(effects.resizeOldWidth, busy ? 320 : 40) << "320 x 200 until a press sets it";
        EXPECT_EQ(effects.resizeOldHeight, busy ? 200 : 30);
        hl::release(view, Point{10, 10});
    }
    // The last pass of the loop left the program idle, so the same close now works and takes the
    // image along.
    ASSERT_TRUE(hl::close(view));
    EXPECT_FALSE(is_window(view));
    EXPECT_EQ(core.imageCount, 0);
}

TEST_F(Views, DroppedFilesAreEachLoadedWithTheirPathsCutTo255Characters) {
    write_settings("KeepLog=1\r\n");
    core.keepLog = 1;
    log_open(0);
    const std::string junk = make_file("junk.xyz", "not an image at all");
    // The name alone has 300 characters, so the full path is over the limit whatever the length of
    // the directory.
    std::string longPath = dir_.string() + "/" + std::string(300, 'a');
    hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); }, 3);
    // The unreadable file comes first and again last, so the test also shows that a failure does
    // not stop the files after it.
    ASSERT_TRUE(hl::drop_files(display.viewWnds[0], Point{5, 5}, {junk, longPath, junk}));
    EXPECT_EQ(hl::dialogs_shown().size(), 3u) << "each file is reported by the loader";
    EXPECT_EQ(core.imageCount, 0);
    EXPECT_EQ(display.viewCount, 1);
    const std::string log = log_text();
    EXPECT_EQ(count(log, "Loading image: \"" + junk + "\""), 2u);
    // The closing quote directly after character 255 proves the cut; a longer path would have more
    // letters in that place.
    EXPECT_NE(log.find("Loading image: \"" + longPath.substr(0, 255) + "\""), std::string::npos);
}

TEST_F(Views, ABandRenderedAgainChangesOnlyItsRows) {
    display.displayMode = 0;
    Image* image = make_image(64, 48, "band", 10, 20, 30);
    image_list_add_and_show(image);
    const Hwnd view = display.viewWnds[0];
    // Client and image have the same size, so window row y shows image row y and the band can be
    // checked by row number.
    set_client(view, 64, 48);
    hl::run_until_idle();
    const uint32_t old = surface_pixel(10, 20, 30);
    ASSERT_EQ(hl::pixel(view, 5, 5), old);

    ASSERT_EQ(lock_image(image), 0);
    // Red changes in every row of the image, but nothing asks for a paint. Only the rows rendered
    // again below can show the new colour.
    for (int64_t i = 0; i < 64 * 48; ++i) image->pixels[i * 4] = 250;
    unlock_image(image);
    // The last row belongs to the band: rows 10 to 20 are 11 rows, and the loop expects the new
    // colour on both 10 and 20.
    ASSERT_EQ(view_rerender_rect(0, 0, 10, 63, 20), 0);
    const uint32_t fresh = surface_pixel(250, 20, 30);
    for (int32_t y = 0; y < 48; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(hl::pixel(view, 30, y), y >= 10 && y <= 20 ? fresh : old);
    }
    // The cache holds the band too: a repaint from it shows the same.
    ASSERT_EQ(view_repaint_from_cache(view), 0);
    EXPECT_EQ(hl::pixel(view, 30, 15), fresh);
    EXPECT_EQ(hl::pixel(view, 30, 25), old);
    // A band outside the window is no error and returns 0, while a view index that does not exist
    // returns 1.
    EXPECT_EQ(view_rerender_rect(0, 0, 500, 63, 600), 0) << "a band below the window";
    EXPECT_EQ(view_rerender_rect(7, 0, 0, 1, 1), 1) << "no such view";
    EXPECT_EQ(view_repaint_from_cache(core.mainWindow), 1);
}

// A view whose client is its image's size shows every pixel of it at one screen pixel each, the
// last column and row too, and the view and image coordinates agree pixel for pixel.
TEST_F(Views, AViewSizedToItsImageShowsEveryPixelOnce) {
    display.displayMode = 0;
    for (const Point size : {Point{61, 23}, Point{130, 90}, Point{201, 151}}) {
        SCOPED_TRACE(size.x);
        Image* image = make_image(size.x, size.y, "exact");
        ASSERT_EQ(lock_image(image), 0);
        // The value wraps at 256 and goes up by 148 or 149 from one pixel to the next in the same
        // channel. Neighbours in a row therefore differ, and a column that is skipped or doubled
        // shows.
        for (int64_t i = 0; i < int64_t(size.x) * size.y * 4; ++i) image->pixels[i] = uint8_t(i * 37 + i / 7);
        unlock_image(image);
        image_list_add_and_show(image);
        // The first image takes the empty view and the later ones open their own, so the newest
        // picture is in the last view each time.
        const Hwnd view = display.viewWnds[size_t(display.viewCount - 1)];
        set_client(view, size.x, size.y);
        hl::run_until_idle();
        ASSERT_EQ(get_client_rect(view).width(), size.x);
        ASSERT_EQ(get_client_rect(view).height(), size.y);
        ASSERT_EQ(lock_image(image), 0);
        for (int32_t y = 0; y < size.y; ++y)
            for (int32_t x = 0; x < size.x; ++x) {
                const uint8_t* p = image_pixel(image, x, y);
                // ASSERT stops at the first wrong pixel, where EXPECT could report thousands.
                ASSERT_EQ(hl::pixel(view, x, y), surface_pixel(p[0], p[1], p[2])) << x << "," << y;
            }
        unlock_image(image);
        const int32_t v = display.viewCount - 1;
        for (int32_t x = 0; x < size.x; ++x) {
            EXPECT_EQ(view_to_image_x(x, v), x);
            EXPECT_EQ(image_to_view_x(x, v), x);
        }
        for (int32_t y = 0; y < size.y; ++y) {
            EXPECT_EQ(view_to_image_y(y, v), y);
            EXPECT_EQ(image_to_view_y(y, v), y);
        }
    }
}

TEST_F(Views, PaletteModesPaintThroughTheDibsColourTable) {
    // 256 grey shows grey g as entry g (pure red is grey 85): exact through the palette and
    // the index header.
    display.displayMode = 2;
    Image* image = make_image(20, 20, "grey", 255, 0, 0);
    image_list_add_and_show(image);
    const Hwnd view = display.viewWnds[0];
    EXPECT_EQ(hl::pixel(view, 3, 3), surface_pixel(85, 85, 85));
    EXPECT_NE(display.displayPalette, 0u);
    EXPECT_NE(display.displayIndexHeader, 0u);
    // Unlike the palette and the index header, which stay for later paints, the rendered picture
    // is not kept.
    EXPECT_EQ(display.viewDib, 0u) << "the render is freed once painted";

    // The index header: the DIB's header, then the indices 0 .. n - 1.
    uint8_t dib[40 + 4 * 16] = {};
    DibHeader h;
    // Four bits a pixel with 16 colours puts a table of 16 entries, four bytes each, behind the
    // 40-byte header, which is exactly the size of the array.
    h.width = 2, h.height = 2, h.bit_count = 4, h.colors_used = 16;
    dib_write_header(h, dib);
    // Table entries are stored as blue, green, red and a spare byte, so red is at offset 2. Steps
    // of 17 spread the 16 entries over 0 to 255.
    for (int i = 0; i < 16; ++i) dib[40 + 4 * i + 2] = uint8_t(i * 17);  // red
    // The caller owns the returned block: it is locked for reading, then unlocked and freed.
    const MemHandle index = dib_palette_index_header(dib);
    ASSERT_NE(index, 0u);
    const auto* bytes = static_cast<const uint8_t*>(vmem_lock(index));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 40), std::vector<uint8_t>(dib, dib + 40));
    // Indices are 16-bit values with the low byte first, two bytes an entry in place of the four
    // that a colour takes.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[40 + 2 * i] | bytes[41 + 2 * i] << 8, i);
    vmem_unlock(index);
    vmem_free(index);
    const Hpalette palette = palette_create_from_dib(dib);
    EXPECT_NE(palette, 0u);
    delete_object(palette);
    // A 24-bit picture holds its colours in the pixels and has no table, so there is nothing to
    // index and the call returns 0.
    h.bit_count = 24, h.colors_used = 0;
    dib_write_header(h, dib);
    EXPECT_EQ(dib_palette_index_header(dib), 0u) << "no colour table";

    // Frees what the palette modes keep between paints. The handles and the pointer must be
    // cleared as well, so that a later paint cannot use what is gone.
    render_free_buffers();
    EXPECT_EQ(display.displayPalette, 0u);
    EXPECT_EQ(display.displayIndexHeader, 0u);
    EXPECT_EQ(display.rdith, nullptr);
}

}  // namespace
