// Fitting views to their pictures, the "Set Window Sizes" dialog driven as a person would, and the
// display information.
#include <cstdio>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/image.h"
#include "core/state.h"
#include "display/state.h"
#include "display/view_dialogs.h"
#include "display/view_size.h"
#include "display/views.h"
#include "film/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/command_ids.h"
#include "resources/dialogs_display.h"
#include "tests/app/app_fixture.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Runs the program on a headless window system to check how a view is fitted to its picture, what
// the window size dialog does with typed sizes and buttons, and what the display information
// dialog reports. The fixture starts the program, and its helpers put images straight into the
// image and view tables. A dialog test registers a responder that plays the person, then chooses
// the menu command; the responder mostly copies what it reads into locals, which the test checks
// once the dialog has closed. Sizes are mostly compared as render sizes, one more than the client
// area each way.
class ViewDialogsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The settings are written before start(), so that they are in place when the program
        // comes up.
        write_settings("PosMain=0 0 1000 700\r\n");
        start();
        display.keepAspect = 0;  // no fitting behind the test's back when views paint
    }
    void TearDown() override {
        // The list is copied, then every reference to the images is dropped before the first one
        // is freed. The base class therefore tears the program down with no view, list entry or
        // source image pointing at freed memory.
        std::vector<Image*> images = core.theimgs;
        for (Image*& image : display.viewimgs) image = nullptr;
        core.theimgs.clear();
        core.imageCount = 0;
        core.sourceImage = nullptr;
        // Images are freed through the list and not through the views, so one shown by two views
        // is freed once.
        for (Image* image : images) free_image(image);
        AppFixture::TearDown();
    }

    // View v (made when it is not there yet) showing an image of its own.
    Hwnd show_image(int32_t v, int32_t width, int32_t height, const char* name) {
        Image* image = alloc_image(width, height, name);
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value and so cannot
        // stand in a function that returns a window.
        EXPECT_NE(image, nullptr);
        image->name = name;
        core.theimgs.push_back(image);  // listed without the list's own showing, which places it itself
        core.imageCount = int32_t(core.theimgs.size());
        show_in(v, image);
        return display.viewWnds[size_t(v)];
    }
    // Views are made one after another until index v exists: with one view there, v = 3 makes
    // views 1, 2 and 3. A failed ASSERT in the loop leaves only this helper, not the test that
    // called it.
    void show_in(int32_t v, Image* image, int16_t kind = 0) {
        while (display.viewCount <= v) ASSERT_EQ(view_create_window(), 0);
        // The view only points at the image and does not own it, so a second view may be given the
        // same one. A null image leaves the view empty.
        display.viewimgs[size_t(v)] = image;
        // Kind 0 is an image view and kind 1 an alpha view, which the dialog lists as "Alpha".
        display.vtype[size_t(v)] = kind;
    }
    static Point render_size(Hwnd window) { return window_render_size(window); }
    static Point place_of(Hwnd window) {
        // The window rectangle is in screen coordinates. Taking its corner into the parent's
        // client area gives a place that does not change when the parent itself moves.
        const Rect r = get_window_rect(window);
        return screen_to_client(get_parent(window), Point{r.left, r.top});
    }
    static std::string text_of(Hwnd dialog, uint32_t id) { return get_dlg_item_text(dialog, id); }
    static std::vector<std::string> items_of(Hwnd dialog, uint32_t id) {
        ControlInfo info;
        control_info(get_dlg_item(dialog, id), info);
        return info.items;
    }
    // Opens "Set Window Sizes" from its menu command with the person's actions.
    void size_windows(hl::DialogResponder person) {
        // The responder has to be in place before the command, since the dialog opened by the
        // command waits for someone to act on it.
        hl::respond_to_dialog("WinSize", std::move(person));
        ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kSizeWindows));
        // Lets the work that the dialog left behind finish, so callers can check sizes and state
        // straight after this helper.
        hl::run_until_idle();
    }
};

// The expected height is render width / picture width x (x resolution / y resolution) x picture
// height, where a zoomed view counts its zoom box as the picture. For the first row that is 200 /
// 400 x 200 / 100 x 200 = 200.
TEST_F(ViewDialogsTest, FittingGivesTheHeightOfTheAspectAtTheImageResolutionAndKeepsWidthAndPlace) {
    struct Case {
        const char* what;
        // Resolutions are fractions, numerator over denominator. They are divided as integers
        // before use: 201/2 counts as 100 and gives height 200, where 100.5 would give 199.
        int32_t xNum, xDen, yNum, yDen;
        bool zoomed;
        int32_t renderHeight;
    };
    const Case cases[] = {
        {"200 x 100 dpi: 200 / 400 x 200 / 100 x 200", 200, 1, 100, 1, false, 200},
        {"denominators 0 count as 1", 200, 0, 100, 0, false, 200},
        {"integer resolutions: 201/2 is 100", 200, 1, 201, 2, false, 200},
        {"a zoom box of 100 x 50 at equal resolutions", 100, 1, 100, 1, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Hwnd view = show_image(0, 400, 200, "pic");
        set_image_resolution(display.viewimgs[0], c.xNum, c.xDen, c.yNum, c.yDen);
        // The starting height of 50 is none of the expected heights, so a fit that did nothing
        // would fail every row.
        ASSERT_EQ(window_set_render_size(view, 200, 50), 0);  // client width 199
        // The zoom tables get at least one entry here, which makes the writes to index 0 below
        // valid.
        for (auto* box : {&display.zoomx1, &display.zoomy1, &display.zoomx2, &display.zoomy2})
            if (box->size() < 1) box->resize(1);
        display.vzoom[0] = c.zoomed;
        // Both corners belong to the box: columns 10 to 109 are 100 wide and rows 20 to 69 are 50
        // high. In the zoomed row the height is therefore 200 / 100 x 50 = 100.
        display.zoomx1[0] = 10, display.zoomx2[0] = 109, display.zoomy1[0] = 20, display.zoomy2[0] = 69;
        const Point at = place_of(view);
        EXPECT_EQ(view_fit_to_aspect(view), 0);
        EXPECT_EQ(render_size(view).x, 200);
        EXPECT_EQ(render_size(view).y, c.renderHeight);
        EXPECT_EQ(place_of(view).x, at.x);
        EXPECT_EQ(place_of(view).y, at.y);
        display.vzoom[0] = 0;
    }
}

// Covers both ends of the computed height: a result of zero is raised to a client area one pixel
// high, and a huge one is cut to the largest window.
TEST_F(ViewDialogsTest, FittingNeverAsksForAnEmptyOrGiantWindow) {
    const Hwnd view = show_image(0, 400, 200, "pic");
    window_set_render_size(view, 200, 100);
    set_image_resolution(display.viewimgs[0], 0, 1, 100, 1);  // x resolution 0: height 0
    view_fit_to_aspect(view);
    EXPECT_EQ(get_client_rect(view).height(), 1);

    // The computed height is far beyond what 32 bits hold, so it has to be limited before it
    // becomes a window size.
    set_image_resolution(display.viewimgs[0], 2000000000, 1, 1, 1);  // a height of 10^12
    view_fit_to_aspect(view);
    // The limit is on the whole window with its frame, so the outer rectangle is measured here and
    // not the client area.
    EXPECT_EQ(get_window_rect(view).height(), kWindowSizeLimit);
    EXPECT_EQ(render_size(view).x, 200);
}

// All three calls return 0, the same as a successful fit, so the result does not tell whether
// anything was fitted. Only the unchanged sizes show that the windows were left alone.
TEST_F(ViewDialogsTest, FittingLeavesAnEmptyViewAndWindowsThatAreNoViewAlone) {
    ASSERT_GE(display.viewCount, 1);
    const Hwnd empty = display.viewWnds[0];
    display.viewimgs[0] = nullptr;
    window_set_render_size(empty, 150, 60);
    EXPECT_EQ(view_fit_to_aspect(empty), 0);
    EXPECT_EQ(render_size(empty).y, 60);
    const Point mainBefore = render_size(core.mainWindow);
    EXPECT_EQ(view_fit_to_aspect(core.mainWindow), 0);
    EXPECT_EQ(view_fit_to_aspect(Hwnd(0xFFFF)), 0);
    EXPECT_EQ(render_size(core.mainWindow).x, mainBefore.x);
    EXPECT_EQ(render_size(core.mainWindow).y, mainBefore.y);
}

TEST_F(ViewDialogsTest, TheListNamesEachViewAndATypedHeightAppliesWhenTheFocusMovesOn) {
    show_image(0, 64, 48, "alone");
    const Hwnd twice = show_image(1, 80, 60, "twice");
    // The second view of the same image is an alpha view, so the list has to number the two and
    // name them by kind.
    show_in(2, display.viewimgs[1], 1);
    show_in(3, nullptr);
    window_set_render_size(twice, 180, 90);
    std::vector<std::string> lines;
    std::string shownX, shownY, afterTyping;
    Point sizeAfterTyping{};
    // Texts and sizes are copied out while the dialog is open, because its controls are gone once
    // it has closed.
    size_windows([&](Hwnd dialog) {
        lines = items_of(dialog, window_sizes_ids::kViewList);
        // List entries stand in view order, so item 1 is view 1, the window called twice here.
        ASSERT_TRUE(hl::choose_item(dialog, window_sizes_ids::kViewList, 1));
        shownX = text_of(dialog, window_sizes_ids::kViewX), shownY = text_of(dialog, window_sizes_ids::kViewY);
        ASSERT_TRUE(hl::type_into(dialog, window_sizes_ids::kViewY, "123"));
        EXPECT_EQ(render_size(twice).y, 90);  // not while the person types
        ASSERT_TRUE(hl::focus(dialog, window_sizes_ids::kViewX));
        sizeAfterTyping = render_size(twice);
        afterTyping = text_of(dialog, window_sizes_ids::kViewY);
        ASSERT_TRUE(hl::press(dialog, IDOK));
    });
    // A number appears only when an image has several views, and it counts the views of that
    // image, not all views. An empty view is listed without a name.
    EXPECT_EQ(lines, (std::vector<std::string>{"View - alone", "View[1] - twice", "Alpha[2] - twice", "View"}));
    EXPECT_EQ(shownX, "180");
    EXPECT_EQ(shownY, "90");
    EXPECT_EQ(sizeAfterTyping.x, 180);
    EXPECT_EQ(sizeAfterTyping.y, 123);  // the height comes back as typed
    EXPECT_EQ(afterTyping, "123");
    // Pressing OK after the height was already applied must not change it a second time.
    EXPECT_EQ(render_size(twice).y, 123);
}

// The focus never leaves the width box here, so OK itself has to apply the typed 150, together
// with the 70 that the height box still shows.
TEST_F(ViewDialogsTest, OkAppliesATypedWidthWithTheHeightShown) {
    const Hwnd view = show_image(0, 64, 48, "pic");
    window_set_render_size(view, 100, 70);
    const Point at = place_of(view);
    size_windows([&](Hwnd dialog) {
        EXPECT_EQ(text_of(dialog, window_sizes_ids::kViewX), "100");
        ASSERT_TRUE(hl::type_into(dialog, window_sizes_ids::kViewX, "150"));
        ASSERT_TRUE(hl::press(dialog, IDOK));
    });
    EXPECT_EQ(render_size(view).x, 150);
    EXPECT_EQ(render_size(view).y, 70);
    EXPECT_EQ(place_of(view).x, at.x);
    EXPECT_EQ(place_of(view).y, at.y);
}

TEST_F(ViewDialogsTest, TypedSizesAreHeldToWindowsThatCanBeShown) {
    struct Case {
        const char* typed;
        int32_t clientHeight;  // -1: the outer height is the window system's largest
    };
    // Typed values are render heights, so 2 means a client height of 1, and 0 and 1 are raised to
    // that. 4000000000 does not fit a signed 32-bit integer and ends at the largest window. Text
    // without a number leaves render height 70, which is client height 69.
    const Case cases[] = {{"0", 1}, {"1", 1}, {"2", 1}, {"4000000000", -1}, {"abc", 69}, {"", 69}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each row puts a new image into view 0. The earlier ones stay in the image list, and
        // TearDown frees them.
        const Hwnd view = show_image(0, 64, 48, "pic");
        window_set_render_size(view, 100, 70);
        std::string shown;
        size_windows([&](Hwnd dialog) {
            ASSERT_TRUE(hl::type_into(dialog, window_sizes_ids::kViewY, c.typed));
            // Moving the focus applies the height and rewrites its box, so the text read next is
            // the size the window really got: typing 0 shows 2.
            ASSERT_TRUE(hl::focus(dialog, window_sizes_ids::kViewX));
            shown = text_of(dialog, window_sizes_ids::kViewY);
            ASSERT_TRUE(hl::press(dialog, IDOK));
        });
        if (c.clientHeight < 0) {
            EXPECT_EQ(get_window_rect(view).height(), kWindowSizeLimit);
        } else {
            EXPECT_EQ(get_client_rect(view).height(), c.clientHeight);
        }
        EXPECT_EQ(render_size(view).x, 100);
        // The box is compared only for rows that start with a digit; for the others the test fixes
        // just the size of the window.
        if (c.typed[0] >= '0' && c.typed[0] <= '9') {
            EXPECT_EQ(shown, std::to_string(render_size(view).y));
        }
    }
}

TEST_F(ViewDialogsTest, MatchButtonsAndCheckBoxesActAtOnce) {
    ASSERT_GE(display.viewCount, 1);
    display.viewimgs[0] = nullptr;
    const Hwnd empty = display.viewWnds[0];
    window_set_render_size(empty, 120, 80);
    const Hwnd view = show_image(1, 300, 150, "pic");
    // With equal resolutions the aspect is that of the pixels alone, which gives 200 / 300 x 150 =
    // 100 for the fitted height below.
    set_image_resolution(display.viewimgs[1], 100, 1, 100, 1);
    Point emptyAfterMatch{}, matched{}, fitted{};
    std::string matchedY, fittedY;
    // The start value -1 is neither on nor off, so a responder that stops early fails the checks
    // on these two.
    int16_t keepAspectAtOnce = -1, viewAdjustAtOnce = -1;
    size_windows([&](Hwnd dialog) {
        ASSERT_TRUE(hl::press(dialog, window_sizes_ids::kMatchImage));  // view 0 is chosen and empty
        emptyAfterMatch = render_size(empty);
        ASSERT_TRUE(hl::choose_item(dialog, window_sizes_ids::kViewList, 1));
        ASSERT_TRUE(hl::press(dialog, window_sizes_ids::kMatchImage));
        matched = render_size(view);
        matchedY = text_of(dialog, window_sizes_ids::kViewY);
        // The width must be applied before Match Aspect is pressed, because that button keeps the
        // width of the window and works out only the height.
        ASSERT_TRUE(hl::type_into(dialog, window_sizes_ids::kViewX, "200"));
        ASSERT_TRUE(hl::focus(dialog, window_sizes_ids::kViewY));
        ASSERT_TRUE(hl::focus(dialog, window_sizes_ids::kViewList));  // leaving the height box applies width 200
        ASSERT_TRUE(hl::press(dialog, window_sizes_ids::kMatchAspect));
        fitted = render_size(view);
        fittedY = text_of(dialog, window_sizes_ids::kViewY);
        ASSERT_TRUE(hl::press(dialog, window_sizes_ids::kKeepAspect));
        keepAspectAtOnce = display.keepAspect;
        ASSERT_TRUE(hl::press(dialog, window_sizes_ids::kViewAdjust));
        viewAdjustAtOnce = display.viewAdjust;
        // The dialog is left by its close box and not by OK, to show that the check boxes do not
        // depend on OK.
        ASSERT_TRUE(hl::close_dialog(dialog));
    });
    EXPECT_EQ(emptyAfterMatch.x, 120);
    EXPECT_EQ(emptyAfterMatch.y, 80);
    EXPECT_EQ(matched.x, 301);  // the client is the image's size: every pixel shows
    EXPECT_EQ(matched.y, 151);
    EXPECT_EQ(matchedY, "151");
    EXPECT_EQ(fitted.x, 200);
    EXPECT_EQ(fitted.y, 100);
    EXPECT_EQ(fittedY, "100");
    EXPECT_EQ(keepAspectAtOnce, 1);
    EXPECT_EQ(viewAdjustAtOnce, 1);
    EXPECT_EQ(display.keepAspect, 1);  // closing keeps what the boxes set
}

TEST_F(ViewDialogsTest, AFilmSizeTypedWithoutTheFilmStripIsStoredAndComesBackAsTyped) {
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kShowFilmstrip));  // film strip off
    // The menu command is a toggle, so this makes sure that it switched the strip off and that
    // there is no film window to resize.
    ASSERT_EQ(film.filmWindow, 0u);
    size_windows([&](Hwnd dialog) {
        ASSERT_TRUE(hl::type_into(dialog, window_sizes_ids::kFilmX, "600"));
        ASSERT_TRUE(hl::type_into(dialog, window_sizes_ids::kFilmY, "200"));
        // Going back to the width box makes the focus leave the height box, which is what applies
        // a typed value.
        ASSERT_TRUE(hl::focus(dialog, window_sizes_ids::kFilmX));
        ASSERT_TRUE(hl::press(dialog, IDOK));
    });
    std::string x, y;
    // A second dialog is opened so that the sizes come from what the program stored and not from
    // text still standing in the first one.
    size_windows([&](Hwnd dialog) {
        x = text_of(dialog, window_sizes_ids::kFilmX), y = text_of(dialog, window_sizes_ids::kFilmY);
        ASSERT_TRUE(hl::press(dialog, IDOK));
    });
    EXPECT_EQ(x, "600");
    EXPECT_EQ(y, "200");

    // A film window made there shows it (a size wider than its panel, which it never opens below).
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kShowFilmstrip));
    ASSERT_NE(film.filmWindow, 0u);
    EXPECT_EQ(render_size(film.filmWindow).x, 600);
    EXPECT_EQ(render_size(film.filmWindow).y, 200);
}

TEST_F(ViewDialogsTest, MatchFrameGrowsTheFilmWindowByWhatTheThumbnailsLackAndTypedSizesApply) {
    ASSERT_NE(film.filmWindow, 0u);
    // The function reads film.filmWindow each time it is called, so the same hook reports no
    // window once the film strip is switched off below.
    hooks.filmSizeFacts = [] {
        FilmSizeFacts facts;
        facts.window = film.filmWindow;
        facts.frameHeight = 72;
        facts.thumbHeight = 40;
        facts.stripHeight = 60;
        return facts;
    };
    // The thumbnails are 40 high where a frame needs 72, so Match Frame has to add 32 to this
    // height: 100 + 32 = 132.
    window_set_render_size(film.filmWindow, 320, 100);
    std::string shownY, afterTyping;
    size_windows([&](Hwnd dialog) {
        EXPECT_EQ(text_of(dialog, window_sizes_ids::kFilmX), "320");
        ASSERT_TRUE(hl::press(dialog, window_sizes_ids::kMatchFrame));
        shownY = text_of(dialog, window_sizes_ids::kFilmY);
        ASSERT_TRUE(hl::type_into(dialog, window_sizes_ids::kFilmY, "150"));
        ASSERT_TRUE(hl::focus(dialog, window_sizes_ids::kFilmX));
        afterTyping = text_of(dialog, window_sizes_ids::kFilmY);
        ASSERT_TRUE(hl::press(dialog, IDOK));
    });
    EXPECT_EQ(shownY, "132");
    EXPECT_EQ(afterTyping, "150");
    EXPECT_EQ(render_size(film.filmWindow).x, 320);
    EXPECT_EQ(render_size(film.filmWindow).y, 150);

    // With no window there is no current height to grow, so Match Frame has to build one from the
    // reported strip height.
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kShowFilmstrip));  // without the window
    std::string withoutWindow;
    size_windows([&](Hwnd dialog) {
        ASSERT_TRUE(hl::press(dialog, window_sizes_ids::kMatchFrame));
        withoutWindow = text_of(dialog, window_sizes_ids::kFilmY);
        ASSERT_TRUE(hl::press(dialog, IDOK));
    });
    EXPECT_EQ(withoutWindow, "111");  // panel 50 + strip 60, as a render height
}

// The colour count is 2 to the power of the depth, with fixed texts for 16, 24 and 32 bits. Depth
// 31 gives 2147483648, one more than a signed 32-bit integer holds, and depth 33, past the range,
// shows 0.
TEST_F(ViewDialogsTest, DisplayInformationReportsEachDepth) {
    struct Case {
        int16_t depth;
        // Bit counts are padded with blanks to four characters, so the expected texts include the
        // leading blanks.
        const char* bits;
        const char* colors;
        const char* mode;
    };
    const Case cases[] = {
        {24, "  24", "16.8 million", "RGB 24-bit"}, {32, "  32", "16.8 million", "RGB 24-bit"},
        {16, "  16", "65,536", "RGB 16-bit"},       {15, "  15", "32768", "RGB 16-bit"},
        {8, "   8", "256", "256 Color"},            {4, "   4", "16", "16 Color"},
        {1, "   1", "2", "2 level B + W"},          {2, "   2", "4", "16 Color"},
        {18, "  18", "262144", "RGB 24-bit"},       {31, "  31", "2147483648", "RGB 24-bit"},
        {0, "   0", "1", "16 Color"},                {33, "  33", "0", "RGB 24-bit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        core.displayDepth = c.depth;
        // The colour bits are a value of their own and must read 18 at every depth, so mixing them
        // up with the depth would show.
        core.displayColorBits = 18;
        core.screenWidth = 1280;
        core.screenHeight = 1024;
        std::vector<std::string> shown;
        hl::respond_to_dialog("DispInfo", [&](Hwnd dialog) {
            using namespace display_info_ids;
            // The ids are read in the order of the expected texts at the end of the loop; the two
            // lists have to change together.
            for (uint32_t id : {kDepth, kColorBits, kColors, kMode, kWidth, kHeight}) shown.push_back(text_of(dialog, id));
            ASSERT_TRUE(hl::press(dialog, IDOK));
        });
        ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kDisplayInfo));
        hl::run_until_idle();
        EXPECT_EQ(shown, (std::vector<std::string>{c.bits, "  18", c.colors, c.mode, "1280", "1024"}));
    }
}

TEST_F(ViewDialogsTest, DisplayInformationClosesByOkByItsCloseCommandAndByTheCloseBox) {
    // 0 is no command here: it marks the pass that closes the dialog by its close box, while the
    // other two send their id as a button click.
    for (uint32_t how : {IDOK, display_info_ids::kOkCommand, 0u}) {
        SCOPED_TRACE(how);
        hl::respond_to_dialog("DispInfo", [&](Hwnd dialog) {
            if (how == 0)
                ASSERT_TRUE(hl::close_dialog(dialog));
            else
                send_message(dialog, WM_COMMAND, make_command_wparam(how, BN_CLICKED));
        });
        ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kDisplayInfo));  // a dialog left open stalls
        hl::run_until_idle();
    }
}

}  // namespace
