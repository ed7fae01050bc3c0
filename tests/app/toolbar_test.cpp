// The operation toolbar in a main window of its own: creation, neighbours, the scroll rule of the
// strip, auto-repeat on the fake clock, the zoom picks, the busy refusals and the menu checks.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "app/app_reset.h"
#include "app/state.h"
#include "app/toolbar.h"
#include "core/buttons.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/image_list.h"
#include "display/state.h"
#include "operations/state.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/headless/test_api.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "resources/command_ids.h"
#include "resources/pictures.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// The expected colours are held in the surface's own pixel format, so they compare directly with
// what hl::pixel returns.
constexpr uint32_t kLight = surface_pixel(192, 192, 192);
constexpr uint32_t kGrey = surface_pixel(128, 128, 128);
constexpr uint32_t kDark = surface_pixel(64, 64, 64);
constexpr uint32_t kBlack = surface_pixel(0, 0, 0);
// One level darker than kGrey, which is enough for the caption test to tell the background behind
// the text from the box around it.
constexpr uint32_t kCaptionBack = surface_pixel(127, 127, 127);

// What the toolbar asked of the rest of the program.
struct Calls {
    // The operation left and the operation entered, in the order the toolbar passes them: a step
    // from 3153 to 3181 is recorded as {3153, 3181}.
    std::vector<std::pair<int16_t, int16_t>> selects;
    std::vector<std::string> notes;
    std::vector<std::string> messages;
    int undos = 0, deUndos = 0;
    std::vector<Hwnd> unzoomed;
    // This and firstZoomed are set by a test and read by the countZoomedViews hook; they are
    // answers to the toolbar and not records of it.
    int32_t zoomedViews = 0;
    Hwnd firstZoomed = 0;
    Hwnd takesCaptureOnSelect = 0;  // a window that takes the mouse when an operation is selected
};
// Global because the hooks are lambdas without captures and main_proc is a plain function, so
// neither could reach a member of the fixture. SetUp replaces it before each test.
Calls calls;

// A main window reduced to what the toolbar needs: each message is passed on to the matching
// toolbar function. Input made by the headless platform therefore takes the whole path through the
// message queue, the capture and the timer before it reaches the code under test.
int64_t main_proc(Hwnd h, uint32_t m, uint64_t w, int64_t l) {
    const Point p = point_of(l);
    switch (m) {
        case WM_PAINT: {
            PaintStruct ps;
            const Hdc dc = begin_paint(h, ps);
            // The grey fill comes first and the paint is ended before toolbar_paint runs, because
            // the toolbar draws without this device context and its pixels have to lie on top of
            // the fill.
            fill_rect(dc, get_client_rect(h), get_stock_object(GRAY_BRUSH));
            end_paint(h, ps);
            toolbar_paint();
            return 0;
        }
        case WM_LBUTTONDOWN: toolbar_mouse_down(h, p.x, p.y); return 0;
        case WM_MOUSEMOVE: toolbar_mouse_move(h, p.x, p.y); return 0;
        case WM_LBUTTONUP: toolbar_mouse_up(h, p.x, p.y); return 0;
        case WM_TIMER: toolbar_timer(h, uint32_t(w)); return 0;
        // Both set_capture on another window and disabling this one end up here, which is how a
        // held arrow learns that its release may not come.
        case WM_CAPTURECHANGED: toolbar_capture_lost(h); return 0;
        // The 0 stands for no previous operation, so opening the menu bar only sets the mark of
        // the current one.
        case WM_INITMENU: menu_check_operation(0, core.currentOp); return 0;
        case WM_KEYDOWN:
            // The arrow keys become button commands, so they step by the same code as the buttons
            // but without a press, a capture or a repeat timer.
            if (w == VK_LEFT) toolbar_command(h, kPreviousOperationButton);
            if (w == VK_RIGHT) toolbar_command(h, kNextOperationButton);
            return 0;
        default: return def_window_proc(h, m, w, l);
    }
}

// The operation items carry the ids of the strip buttons as their command ids. That lets
// menu_check_operation find an item by operation number, and it is why the sequence step 3191,
// which has no strip button, has no item either.
std::vector<MenuItemDef> operations_menu() {
    MenuItemDef ops{"&Operations", 0, 0, {}};
    ops.items.push_back(MenuItemDef{"Show &Operation Controls", cmd::kShowOperationControls, 0, {}});
    for (const StripButton& b : kStripButtons)
        ops.items.push_back(MenuItemDef{"Op " + std::to_string(b.id), uint32_t(b.id), 0, {}});
    return {ops};
}

// Names just two operations; the null for the others lets the caption test reach the case of an
// operation without a name.
const char* operation_name(int16_t id) { return id == 3131 ? "Dome" : id == 3111 ? "Asterize" : nullptr; }

// Runs the toolbar in a real window of the headless platform, with the rest of the program
// replaced by hooks that write into calls. SetUp prepares state, hooks, window class and bitmaps
// but opens no window, since the first paint already acts on core.currentOp; a test may change
// that before it calls open_main.
class Toolbar : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
        calls = Calls{};
        toolbarHooks.selectOperation = [](int16_t a, int16_t b) -> int16_t {
            calls.selects.emplace_back(a, b);
            // Moves the capture while the toolbar is still inside its own call to the hook, so the
            // loss arrives in the middle of handling the press.
            if (calls.takesCaptureOnSelect) set_capture(calls.takesCaptureOnSelect);
            return 0;
        };
        toolbarHooks.undoChoose = []() -> int16_t {
            ++calls.undos;
            return 0;
        };
        toolbarHooks.deUndoChoose = []() -> int16_t {
            ++calls.deUndos;
            return 0;
        };
        // The toolbar gets two answers from one call: the number of zoomed views as the result and
        // the first of them through the pointer.
        toolbarHooks.countZoomedViews = [](Hwnd* first) -> int32_t {
            *first = calls.firstZoomed;
            return calls.zoomedViews;
        };
        toolbarHooks.viewUnzoom = [](Hwnd view) -> int16_t {
            calls.unzoomed.push_back(view);
            return 0;
        };
        toolbarHooks.operationName = &operation_name;
        messagePresenter.showNote = [](const std::string& note) { calls.notes.push_back(note); };
        // Only the heading is kept, as it carries the message number the tests compare.
        messagePresenter.showMessage = [](const std::string& heading, const std::string&, const std::string*) {
            calls.messages.push_back(heading);
        };
        WindowClass c;
        c.name = "mainClass";
        c.proc = &main_proc;
        // These are ASSERTs because a fatal failure in SetUp keeps the test body from running on a
        // half-made toolbar.
        ASSERT_NE(register_class(c), 0u);
        ASSERT_EQ(buttons_init(), 0);
        ASSERT_EQ(toolbar_load_bitmaps(), 0);
        core.currentOp = 3111;
    }
    void TearDown() override {
        // The presenter's lambdas write into calls, so the default one is put back before the next
        // test or fixture can show a message.
        messagePresenter = MessagePresenter{};
        toolbar_free_bitmaps();
        buttons_free();
        // Checked only after the bitmaps and the button table are freed; before that their memory
        // would still be counted. Anything left now is a leak of the toolbar or of the test.
        EXPECT_EQ(memPlacesInUse, 0);
        hl::stop();
        app_state_reset();
    }

    // The main window with its menu, painted once, which makes the toolbar.
    Hwnd open_main(int32_t width = 1000) {
        core.mainWindow = create_window("mainClass", "Kestrane: Zolt", WS_POPUP | WS_VISIBLE, 0, 0, width, 300, 0,
                                   create_menu_from(operations_menu()));
        EXPECT_NE(core.mainWindow, 0u);
        hl::run_until_idle();
        // The right-hand controls are placed from the client's right edge, so the tests measure
        // from this value and not from the width asked for.
        right = get_client_rect(core.mainWindow).right;
        // Making the toolbar already selects the current operation, with 0 as the one before it.
        // Dropping that record leaves only the selections a test causes itself.
        calls.selects.clear();
        return core.mainWindow;
    }
    // The result is an index into core's parallel button arrays, bx1 to by2, bdwn, bsel, bret and
    // the rest, which all describe the same button at the same index.
    int16_t entry(int16_t id) const { return button_find(core.mainWindow, id); }
    bool shown_pressed(int16_t id) const { return core.bdwn[entry(id)] != 0; }
    bool checked(uint32_t id) const { return (get_menu_state(get_menu(core.mainWindow), id) & MF_CHECKED) != 0; }
    // The two arrows share a column and are split by height: the lower one, for the previous
    // operation, begins at y = 19, so 9 hits the upper and 28 the lower.
    Point next_arrow() const { return {right - 285, 9}; }
    Point previous_arrow() const { return {right - 285, 28}; }
    // Whether the button's bitmap shows at its place, one pixel further when pressed.
    bool shows_picture(int16_t id, int32_t bitmapId = 0) const {
        // A button normally shows the bitmap with its own id, and 0 stands for that. The arrows
        // are the exception, with 9710 and 9711.
        const PictureResource* picture = find_bitmap(bitmapId ? bitmapId : id);
        const int16_t i = entry(id);
        const int32_t shift = core.bdwn[i] ? 1 : 0;
        // Both halves are rounded down separately, as a single division could land one pixel off.
        // The zoom button runs from r - 144 to r - 110, so its middle is 17 further in; a picture
        // 32 wide would start at r - 143, or at r - 142 when pressed.
        const int32_t left = core.bx1[i] + (core.bx2[i] - core.bx1[i]) / 2 - picture->width / 2 + shift;
        const int32_t top = core.by1[i] + (core.by2[i] - core.by1[i]) / 2 - picture->height / 2 + shift;
        const std::vector<uint32_t> pixels = picture_pixels(*picture);
        // The picture's pixels get a full top byte before the comparison, since the surface reads
        // back as opaque. One differing pixel is enough to answer false.
        for (int32_t y = 0; y < picture->height; ++y)
            for (int32_t x = 0; x < picture->width; ++x)
                if (hl::pixel(core.mainWindow, left + x, top + y) != (pixels[size_t(y * picture->width + x)] | 0xFF000000u))
                    return false;
        return true;
    }

    int32_t right = 0;
};

TEST_F(Toolbar, FirstPaintMakesEveryButtonWithItsBitmap) {
    // SetUp has loaded the bitmaps before any window exists, so this holds without a paint.
    for (Hbitmap b : app.buttonBitmaps) EXPECT_NE(b, 0u);
    open_main();
    EXPECT_EQ(app.toolbarMade, 1);
    // Six control buttons (the two arrows, zoom, dezoom, undo and de-undo), 39 operations and 8
    // group tabs, entered in that order. Operations therefore begin at index 6 and tabs at index
    // 45.
    EXPECT_EQ(core.buttonCount, 6 + 39 + 8);
    EXPECT_EQ(core.bret[0], kPreviousOperationButton);
    EXPECT_EQ(core.bret[6], 3111);
    EXPECT_EQ(core.bret[6 + 39], 3110);
    EXPECT_STREQ(core.btxt1[entry(3180)], "Math");
    EXPECT_EQ(core.bx1[entry(3180)], 380);
    EXPECT_EQ(core.by2[entry(3180)], 64);
    // Indexed by group number, id / 10 - 311, and not by place in the strip. Math, 3180, has index
    // 7 but starts at 801, between the groups 3150 at 679 and 3160 at 961.
    const std::array<int16_t, kOperationGroups> starts = {1, 161, 283, 481, 679, 961, 1197, 801};
    EXPECT_EQ(app.groupStripStart, starts);
    EXPECT_EQ(core.stripVisibleLeft, 1);
    // The last column of the strip; the border follows at right - 297.
    EXPECT_EQ(core.stripVisibleRight, right - 298);
    EXPECT_EQ(core.bx1[entry(kNextOperationButton)], right - 293);
    EXPECT_EQ(core.by1[entry(kPreviousOperationButton)], 19);
    EXPECT_EQ(core.bx2[entry(kDeUndoButton)], right - 2);
    EXPECT_TRUE(shown_pressed(3111));
    EXPECT_FALSE(shown_pressed(3112));
    EXPECT_TRUE(shows_picture(3111));
    EXPECT_TRUE(shows_picture(3112));
    EXPECT_TRUE(shows_picture(kZoomButton));
    EXPECT_TRUE(shows_picture(kNextOperationButton, 9710));
    EXPECT_TRUE(shows_picture(kPreviousOperationButton, 9711));

    // A later paint redraws the same and moves the right-hand buttons to the new width.
    move_window(core.mainWindow, 0, 0, 900, 300);
    invalidate_rect(core.mainWindow, nullptr, true);
    hl::run_until_idle();
    const int32_t r = get_client_rect(core.mainWindow).right;
    // Still 6 + 39 + 8: once toolbarMade is set, a paint moves the existing buttons and enters
    // none a second time.
    EXPECT_EQ(core.buttonCount, 53);
    EXPECT_EQ(core.bx1[entry(kZoomButton)], r - 144);
    EXPECT_EQ(core.bx2[entry(kZoomButton)], r - 110);
    EXPECT_TRUE(shows_picture(kZoomButton));
    EXPECT_TRUE(shown_pressed(3111));
}

TEST_F(Toolbar, CreationOpensTheCurrentOperationAndScrollsToItsGroup) {
    core.currentOp = 3131;
    // Opened by hand, because open_main clears calls.selects and with it the selection this test
    // is about.
    core.mainWindow = create_window("mainClass", "Kestrane: Zolt", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 300, 0,
                               create_menu_from(operations_menu()));
    hl::run_until_idle();
    EXPECT_EQ(calls.selects, (std::vector<std::pair<int16_t, int16_t>>{{0, 3131}}));
    // The offset that brings a group to the first visible column is 1 minus its start. Group 3130
    // starts at 283, so the offset is -282 and its first button lands at x = 1.
    EXPECT_EQ(app.stripOffset, 1 - 283);
    EXPECT_EQ(core.bx1[entry(3131)], 1);
    EXPECT_TRUE(shown_pressed(3131));
    EXPECT_FALSE(shown_pressed(3111));
    EXPECT_TRUE(shows_picture(3131));
}

TEST_F(Toolbar, BandsAndSeparatorsPixelForPixel) {
    open_main();
    const int32_t r = right;
    // Several points sit on both sides of an edge: rows 64 and 65 fix where the tab band ends, and
    // columns r - 298 and r - 297 fix where the strip is cut off and its border begins. A shift by
    // one pixel fails at least one of each pair.
    struct Case {
        int32_t x, y;
        uint32_t colour;
        const char* what;
    } cases[] = {
        {620, 0, kLight, "top band"},          {620, 1, kLight, "top band"},
        {620, 2, kDark, "strip's dark line"},  {620, 36, kLight, "band under the strip"},
        {620, 37, kLight, "band under the strip"}, {620, 50, kGrey, "tab band"},
        {620, 64, kGrey, "tab band"},          {620, 65, kDark, "bottom line"},
        {620, 67, kDark, "bottom line"},       {r - 120, 50, kGrey, "tab band at the right"},
        {r - 120, 66, kDark, "bottom line at the right"}, {r - 146, 10, kLight, "separator before zoom"},
        {r - 273, 10, kDark, "separator before the caption"}, {r - 275, 10, kGrey, "arrows' band"},
        {r - 295, 37, kGrey, "arrows' band"},  {r - 297, 10, kBlack, "strip's right border"},
        {r - 298, 20, kGrey, "strip clipped before the border"}, {r - 200, 5, kGrey, "caption box"},
        {r - 148, 35, kGrey, "caption box"},
    };
    // EXPECT and not ASSERT, so one run reports every band that is off, each with its label and
    // place.
    for (const Case& c : cases)
        EXPECT_EQ(hl::pixel(core.mainWindow, c.x, c.y), c.colour) << c.what << " at " << c.x << "," << c.y;
}

TEST_F(Toolbar, CaptionShowsTheNameCentredAndNothingForSequenceSteps) {
    open_main();
    const TextSize size = font_text_extent(system_font(), "Asterize");
    // An inverted rectangle, so the first matching pixel sets all four sides and later ones only
    // widen it.
    Rect text{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = 5; y < 36; ++y)
        for (int32_t x = right - 271; x < right - 147; ++x)
            if (hl::pixel(core.mainWindow, x, y) == kCaptionBack) {
                text.left = std::min(text.left, x);
                text.top = std::min(text.top, y);
                // The right and bottom sides are one past the last pixel, so plain differences
                // give the width and height to compare with the font's measure.
                text.right = std::max(text.right, x + 1);
                text.bottom = std::max(text.bottom, y + 1);
            }
    // The scanned box runs from right - 271 to right - 148 and from row 5 to row 35, which puts
    // its centre at right - 209 and 20; half the text's size is taken from that.
    EXPECT_EQ(text.left, right - 209 - size.width / 2);
    EXPECT_EQ(text.top, 20 - size.height / 2);
    EXPECT_EQ(text.right - text.left, size.width);
    EXPECT_EQ(text.bottom - text.top, size.height);

    const Hdc dc = get_dc(core.mainWindow);
    // A red mark inside the box shows whether the next call touches it. For the sequence step 3191
    // it survives, so nothing was drawn at all; for the nameless 3112 it is gone, so the box was
    // cleared.
    set_pixel(dc, right - 200, 6, rgb(255, 0, 0));
    release_dc(core.mainWindow, dc);
    core.currentOp = 3191;
    toolbar_paint_caption();
    EXPECT_EQ(hl::pixel(core.mainWindow, right - 200, 6), surface_pixel(255, 0, 0));
    core.currentOp = 3112;  // no name: the box is only cleared
    toolbar_paint_caption();
    EXPECT_EQ(hl::pixel(core.mainWindow, right - 200, 6), kGrey);
}

TEST_F(Toolbar, ArrowsStepToTheNeighbourInStripOrder) {
    open_main();
    // The order is the strip's and not the numbers': 3153 is followed by the Math group, 3184
    // leads on to 3161, and 3176 comes first in its group. 3111 and 3179 are the two ends.
    struct Case {
        int16_t from, button, to;
    } cases[] = {
        {3153, kNextOperationButton, 3181},     {3184, kNextOperationButton, 3161},
        {3166, kNextOperationButton, 3176},     {3176, kPreviousOperationButton, 3166},
        {3111, kNextOperationButton, 3112},     {3161, kPreviousOperationButton, 3184},
        {3111, kPreviousOperationButton, 3111}, {3179, kNextOperationButton, 3179},
    };
    for (const Case& c : cases) {
        core.currentOp = c.from;
        operations.showOpControls = 1;
        check_menu_item(get_menu(core.mainWindow), cmd::kShowOperationControls, true);
        // The current operation was set directly, so its menu mark is set by hand too; otherwise
        // the later check that it was removed would prove nothing.
        menu_check_operation(0, c.from);
        calls.selects.clear();
        toolbar_command(core.mainWindow, c.button);
        EXPECT_EQ(core.currentOp, c.to) << c.from << " by " << c.button;
        if (c.to == c.from) {
            EXPECT_TRUE(calls.selects.empty()) << "the ends call nothing";
            EXPECT_EQ(operations.showOpControls, 1);
            continue;
        }
        EXPECT_EQ(calls.selects, (std::vector<std::pair<int16_t, int16_t>>{{c.from, c.to}}));
        EXPECT_EQ(operations.showOpControls, 0) << "stepping closes the controls";
        EXPECT_FALSE(checked(cmd::kShowOperationControls));
        EXPECT_TRUE(checked(uint32_t(c.to)));
        EXPECT_FALSE(checked(uint32_t(c.from)));
        EXPECT_TRUE(shown_pressed(c.to));
        EXPECT_FALSE(shown_pressed(c.from));
        // Dividing by ten drops the operation's last digit: for 3181, 318 - 311 = 7, whose start
        // 801 gives an offset of -800.
        EXPECT_EQ(app.stripOffset, 1 - app.groupStripStart[size_t((c.to / 10 - 311))]) << "the strip shows the new group";
    }
    // The arrow keys step the same way.
    core.currentOp = 3112;
    hl::key(VK_RIGHT);
    EXPECT_EQ(core.currentOp, 3113);
    hl::key(VK_LEFT);
    hl::key(VK_LEFT);
    EXPECT_EQ(core.currentOp, 3111);
}

TEST_F(Toolbar, StripScrollsToTheChosenGroupAndTabsScroll) {
    open_main();
    EXPECT_EQ(toolbar_group_at_left(), 3110);
    core.currentOp = 3161;
    // The caller sets core.currentOp first and then reports the change; this call only brings the
    // strip and the pressed buttons into line.
    toolbar_select_operation(3111, 3161);
    EXPECT_EQ(app.stripOffset, -960);
    EXPECT_EQ(core.bx1[entry(3161)], 1);
    EXPECT_EQ(toolbar_group_at_left(), 3160);
    EXPECT_TRUE(shows_picture(3161));
    EXPECT_TRUE(shows_picture(3162));
    EXPECT_FALSE(shown_pressed(3111));

    core.currentOp = 3112;
    toolbar_select_operation(3161, 3112);
    EXPECT_EQ(app.stripOffset, 0) << "the group at the left edge was Collage, not Lighting";
    EXPECT_TRUE(shows_picture(3112));

    // Staying in the group at the left edge does not scroll.
    app.stripOffset = -30;
    // Setting the offset moves nothing by itself; the buttons get their new places only when the
    // strip is laid out.
    toolbar_layout_strip();
    core.currentOp = 3113;
    toolbar_select_operation(3112, 3113);
    // Shifted by 30, the first group runs from -29 to beyond the left edge, so it is still the
    // group found there and the strip stays put.
    EXPECT_EQ(app.stripOffset, -30);

    hl::click(core.mainWindow, {400, 50});  // the Math tab
    EXPECT_EQ(app.stripOffset, 1 - 801);
    EXPECT_EQ(core.bx1[entry(3181)], 1);
    EXPECT_EQ(toolbar_group_at_left(), 3180);
    EXPECT_EQ(core.currentOp, 3113) << "a tab changes no operation";
    EXPECT_TRUE(shows_picture(3181));
    hl::click(core.mainWindow, {400, 50});  // already at the left edge: laid out again all the same
    EXPECT_EQ(app.stripOffset, 1 - 801);
    EXPECT_TRUE(shows_picture(3181));
    hl::click(core.mainWindow, {560, 50});  // Standard
    EXPECT_EQ(core.bx1[entry(3176)], 1);
    hl::click(core.mainWindow, {20, 50});  // Lighting
    EXPECT_EQ(app.stripOffset, 0);
    // Holds for the whole test: neither toolbar_select_operation nor a tab calls the
    // selectOperation hook.
    EXPECT_TRUE(calls.selects.empty());
}

TEST_F(Toolbar, NarrowWindowShowsAndHitsNoStripButton) {
    toolbarHooks.operationName = nullptr;  // the caption box reaches into the strip's place
    open_main(250);
    // The strip would end at right - 298, about 48 pixels left of the window, while it begins at
    // 1. The visible range is empty, so no button may be drawn or hit.
    EXPECT_LT(core.stripVisibleRight, 1);
    for (int32_t y = 3; y < 36; ++y)
        for (int32_t x = 0; x < 100; ++x)
            ASSERT_NE(hl::pixel(core.mainWindow, x, y), kBlack) << x << "," << y;
    hl::click(core.mainWindow, {10, 20});
    EXPECT_EQ(core.currentOp, 3111);
    EXPECT_EQ(app.toolbarOver, -1);
    // Asked directly as well, so the result does not depend on the click handling alone.
    EXPECT_EQ(buttons_track_mouse(core.mainWindow, 10, 20, 0), -1);
}

TEST_F(Toolbar, HoldingTheArrowRepeatsEveryHalfSecondWhileOnIt) {
    open_main();
    hl::press(core.mainWindow, next_arrow());
    EXPECT_EQ(core.currentOp, 3112) << "one step at the press";
    EXPECT_EQ(get_capture(), core.mainWindow);
    EXPECT_TRUE(shown_pressed(kNextOperationButton));
    // Stopping one millisecond short and then adding it pins the period to exactly 500 ms.
    hl::advance(499);
    EXPECT_EQ(core.currentOp, 3112);
    hl::advance(1);
    EXPECT_EQ(core.currentOp, 3113);
    hl::advance(500);
    EXPECT_EQ(core.currentOp, 3114);

    // Row 100 lies below the toolbar, whose bottom line ends at 67. The capture still sends the
    // move to the main window, so the toolbar sees the mouse leave.
    hl::move(core.mainWindow, {right - 200, 100});  // off the arrow, button still held
    EXPECT_FALSE(shown_pressed(kNextOperationButton));
    hl::advance(1500);
    EXPECT_EQ(core.currentOp, 3114);
    hl::move(core.mainWindow, next_arrow());
    EXPECT_TRUE(shown_pressed(kNextOperationButton));
    hl::advance(500);
    // One step, although three periods passed off the arrow: those are not made up for. 3114 is
    // the last of its group, so the step crosses into the next.
    EXPECT_EQ(core.currentOp, 3121);

    hl::release(core.mainWindow, next_arrow());
    EXPECT_EQ(core.currentOp, 3121) << "no further step at the release";
    EXPECT_FALSE(shown_pressed(kNextOperationButton));
    EXPECT_EQ(get_capture(), 0u);
    EXPECT_FALSE(hl::advance_to_next_timer()) << "the release stops the timer";
    // One at the press, two while held and one after coming back: 3112, 3113, 3114 and 3121.
    EXPECT_EQ(calls.selects.size(), 4u);

    // The stepping stops at the strip's end.
    core.currentOp = 3177;
    hl::press(core.mainWindow, next_arrow());
    // Four periods pass after the press has reached 3179, and each finds no further neighbour.
    hl::advance(2000);
    EXPECT_EQ(core.currentOp, 3179);
    hl::release(core.mainWindow, next_arrow());

    hl::press(core.mainWindow, previous_arrow());
    EXPECT_EQ(core.currentOp, 3177);
    hl::advance(500);
    EXPECT_EQ(core.currentOp, 3175);
    hl::release(core.mainWindow, previous_arrow());
}

TEST_F(Toolbar, TheRepeatTimerStopsOnEveryReleaseAndOnCaptureLoss) {
    open_main();
    // Released off the arrow.
    hl::press(core.mainWindow, next_arrow());
    hl::move(core.mainWindow, {right - 200, 100});
    hl::release(core.mainWindow, {right - 200, 100});
    EXPECT_EQ(core.currentOp, 3112);
    EXPECT_EQ(app.toolbarPressed, -1);
    EXPECT_FALSE(hl::advance_to_next_timer());

    // Capture taken by another window while the arrow is held.
    hl::press(core.mainWindow, next_arrow());
    EXPECT_EQ(core.currentOp, 3113);
    // Placed below the main window, which is 300 high, so the two do not overlap.
    const Hwnd other = create_window("mainClass", "other", WS_POPUP | WS_VISIBLE, 0, 400, 100, 100, 0);
    set_capture(other);
    EXPECT_EQ(app.toolbarPressed, -1);
    EXPECT_FALSE(shown_pressed(kNextOperationButton));
    // Both flags have to be cleared: bdwn for how the button is shown, and bsel along with it.
    EXPECT_EQ(core.bsel[entry(kNextOperationButton)], 0);
    EXPECT_FALSE(hl::advance_to_next_timer());
    hl::advance(2000);
    EXPECT_EQ(core.currentOp, 3113);
    // While another window holds the capture, mouse input belongs to it; the capture is given up
    // so that the release can reach the toolbar.
    release_capture();
    hl::release(core.mainWindow, next_arrow());
    EXPECT_EQ(core.currentOp, 3113) << "a release after the loss does nothing";

    // Disabling the main window also ends its capture.
    hl::press(core.mainWindow, next_arrow());
    enable_window(core.mainWindow, false);
    EXPECT_FALSE(hl::advance_to_next_timer());
    EXPECT_EQ(core.currentOp, 3114);
    enable_window(core.mainWindow, true);

    // The step at the press itself loses the capture: no timer is left running.
    calls.takesCaptureOnSelect = other;
    // The hook hands the capture away during the step, so toolbar_capture_lost runs before the
    // press handling is finished. The press has to notice this afterwards, or it would start a
    // timer that no release stops.
    hl::press(core.mainWindow, next_arrow());
    EXPECT_EQ(core.currentOp, 3121);
    EXPECT_EQ(app.toolbarPressed, -1);
    EXPECT_FALSE(hl::advance_to_next_timer());
    calls.takesCaptureOnSelect = 0;
    release_capture();
}

TEST_F(Toolbar, ChoosingAnOperationButton) {
    open_main();
    operations.showOpControls = 0;
    hl::click(core.mainWindow, {90, 20});  // 3113
    EXPECT_EQ(core.currentOp, 3113);
    // Choosing a button opens the controls, whereas stepping with an arrow closes them.
    EXPECT_EQ(operations.showOpControls, 1);
    EXPECT_TRUE(checked(cmd::kShowOperationControls));
    EXPECT_TRUE(shown_pressed(3113));
    EXPECT_FALSE(shown_pressed(3111));
    EXPECT_TRUE(checked(cmd::kOpRefraction));
    EXPECT_FALSE(checked(cmd::kOpAsterize));
    EXPECT_EQ(calls.selects, (std::vector<std::pair<int16_t, int16_t>>{{3111, 3113}}));

    // The current one again with its controls open: only shown pressed again.
    operations.opDialog = 77;
    hl::click(core.mainWindow, {90, 20});
    EXPECT_TRUE(shown_pressed(3113));
    EXPECT_EQ(calls.selects.size(), 1u);
    // With the controls closed it reopens them.
    operations.opDialog = 0;
    hl::click(core.mainWindow, {90, 20});
    // The same operation on both sides of the pair: nothing is left, the operation is only opened
    // again.
    EXPECT_EQ(calls.selects.back(), (std::pair<int16_t, int16_t>{3113, 3113}));
    EXPECT_TRUE(shown_pressed(3113));

    // Pressed on one operation and released on another: nothing chosen, the current stays pressed.
    hl::drag(core.mainWindow, {130, 20}, {170, 20});
    EXPECT_EQ(core.currentOp, 3113);
    EXPECT_TRUE(shown_pressed(3113));
    EXPECT_FALSE(shown_pressed(3114));
    EXPECT_FALSE(shown_pressed(3121));
    EXPECT_EQ(calls.selects.size(), 2u);
}

TEST_F(Toolbar, MenuCheckFollowsTheCurrentOperation) {
    open_main();
    menu_check_operation(0, int16_t(cmd::kOpAnnular));
    EXPECT_TRUE(checked(cmd::kOpAnnular));
    menu_check_operation(int16_t(cmd::kOpAnnular), int16_t(cmd::kOpSubtractImages));
    EXPECT_FALSE(checked(cmd::kOpAnnular));
    EXPECT_TRUE(checked(cmd::kOpSubtractImages));
    menu_check_operation(int16_t(cmd::kOpSubtractImages), 3191);  // a sequence step has no item
    EXPECT_FALSE(checked(cmd::kOpSubtractImages));
    // 3190 has no item to uncheck, which must not keep the new operation from getting its mark.
    menu_check_operation(3190, int16_t(cmd::kOpAsterize));
    EXPECT_TRUE(checked(cmd::kOpAsterize));
    check_menu_item(get_menu(core.mainWindow), cmd::kOpAsterize, false);

    // Opening the menu bar sets the mark of the current operation.
    core.currentOp = 3145;
    // Opening the menu bar sends WM_INITMENU, and main_proc sets the mark there. The item chosen
    // afterwards plays no part in it.
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kShowOperationControls));
    EXPECT_TRUE(checked(cmd::kOpLined));
}

TEST_F(Toolbar, ZoomAndDezoomPicks) {
    open_main();
    // The four right-hand buttons lie 36 pixels apart, with centres at 127, 91, 55 and 19 from the
    // right edge.
    const Point zoom{right - 127, 19}, dezoom{right - 91, 19};
    hl::click(core.mainWindow, zoom);
    EXPECT_EQ(calls.messages, std::vector<std::string>{"Message 058"});
    EXPECT_EQ(display.zoomPicking, 0);

    core.imageCount = 1;
    const std::string before = hl::cursor();
    hl::click(core.mainWindow, zoom);
    EXPECT_EQ(display.zoomPicking, 1);
    EXPECT_EQ(get_capture(), core.mainWindow);
    EXPECT_EQ(hl::cursor(), "CMag");
    // Sent as a command because the pending pick holds the capture and would get a click itself.
    // While a pick is pending, the other zoom button only ends it and starts none of its own.
    toolbar_command(core.mainWindow, kDezoomButton);  // cancels the pending zoom
    EXPECT_EQ(display.zoomPicking, 0);
    EXPECT_EQ(display.dezoomPicking, 0);
    EXPECT_EQ(get_capture(), 0u);
    EXPECT_EQ(hl::cursor(), before);

    hl::click(core.mainWindow, dezoom);
    EXPECT_EQ(calls.messages.back(), "Message 031") << "no zoomed view";
    // A single zoomed view leaves nothing to pick, so it is unzoomed at once; with two the user
    // has to point at one, which needs the capture and the cursor.
    calls.zoomedViews = 1;
    calls.firstZoomed = 4242;
    hl::click(core.mainWindow, dezoom);
    EXPECT_EQ(calls.unzoomed, std::vector<Hwnd>{4242});
    EXPECT_EQ(hl::cursor(), before);
    EXPECT_EQ(display.dezoomPicking, 0);
    calls.zoomedViews = 2;
    hl::click(core.mainWindow, dezoom);
    EXPECT_EQ(display.dezoomPicking, 1);
    EXPECT_EQ(hl::cursor(), "CDeMag");
    EXPECT_EQ(get_capture(), core.mainWindow);
    toolbar_command(core.mainWindow, kZoomButton);  // cancels the pending dezoom
    EXPECT_EQ(display.dezoomPicking, 0);
    EXPECT_EQ(display.zoomPicking, 0);
    EXPECT_EQ(hl::cursor(), before);
    EXPECT_EQ(get_capture(), 0u);
}

TEST_F(Toolbar, BusyRefusesWhatChangesThingsAndArrowsActOnlyAtRelease) {
    open_main();
    core.imageCount = 1;
    core.runBusy = 1;
    const std::string busyNote = "This operation cannot be done while Zolt is Running or Paused.";
    // The cast gives all five elements the same type, without which the braced list has no type to
    // loop over.
    for (int16_t id : {kUndoButton, kDeUndoButton, kZoomButton, kDezoomButton, int16_t(3112)}) {
        calls.notes.clear();
        toolbar_command(core.mainWindow, id);
        EXPECT_EQ(calls.notes, std::vector<std::string>{busyNote}) << id;
    }
    EXPECT_EQ(calls.undos + calls.deUndos, 0);
    EXPECT_EQ(display.zoomPicking, 0);
    EXPECT_EQ(core.currentOp, 3111);

    calls.notes.clear();
    hl::press(core.mainWindow, next_arrow());
    EXPECT_EQ(core.currentOp, 3111) << "no step at the press while busy";
    // With no step at the press there is no repeat either, and the refusal is noted once, at the
    // release.
    EXPECT_FALSE(hl::advance_to_next_timer());
    hl::release(core.mainWindow, next_arrow());
    EXPECT_EQ(calls.notes, std::vector<std::string>{busyNote});
    EXPECT_EQ(core.currentOp, 3111);
    hl::click(core.mainWindow, {400, 50});
    EXPECT_EQ(app.stripOffset, 1 - 801) << "scrolling is no change";

    // The task ends while the arrow is held: the release steps, since the press did not.
    hl::press(core.mainWindow, next_arrow());
    core.runBusy = 0;
    hl::release(core.mainWindow, next_arrow());
    EXPECT_EQ(core.currentOp, 3112);
    // It starts while the arrow is held: the press stepped, so the release neither steps nor notes.
    calls.notes.clear();
    hl::press(core.mainWindow, next_arrow());
    core.runBusy = 1;
    hl::release(core.mainWindow, next_arrow());
    EXPECT_EQ(core.currentOp, 3113);
    EXPECT_TRUE(calls.notes.empty());

    core.runBusy = 0;
    hl::click(core.mainWindow, {right - 55, 19});
    hl::click(core.mainWindow, {right - 19, 19});
    EXPECT_EQ(calls.undos, 1);
    EXPECT_EQ(calls.deUndos, 1);
}

}  // namespace
