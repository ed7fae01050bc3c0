/*
 * Paints the operation toolbar and turns mouse, timer and menu events into operation changes. A
 * mouse event becomes a button id through buttons_track_mouse, and toolbar_command sends that id
 * on to stepping, choosing, scrolling, zoom or undo. The strip scrolls by changing app.stripOffset
 * alone; the positions in kStripButtons stay fixed and are added to it wherever buttons are
 * placed. Work outside the toolbar goes through toolbarHooks, whose members are tested for null
 * before each call. The bitmaps must be loaded before the first paint, and toolbar_paint_bands
 * must have set the visible strip range before toolbar_layout_strip uses it.
 */
#include "app/toolbar.h"

#include <climits>
#include <string>
#include <vector>

#include "app/state.h"
#include "core/buttons.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/image_list.h"
#include "display/state.h"
#include "operations/state.h"
#include "platform/cursor.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "resources/command_ids.h"
#include "resources/pictures.h"

using namespace plat;

namespace {
constexpr StripButton strip(uint32_t id, int16_t position) { return {int16_t(id), position}; }
}  // namespace

// Within a group the buttons stand 38 apart, 36 for the button and 2 for the gap; between groups
// the step is 46, as from 114 to 160. The order counts: the arrows walk this array, and
// record_group_start finds a group by its ids standing next to each other.
const std::array<StripButton, kStripOperations> kStripButtons = {
    // Lighting
    strip(cmd::kOpAsterize, 0), strip(cmd::kOpAnnular, 38), strip(cmd::kOpRefraction, 76), strip(cmd::kOpShine, 114),
    // Motion
    strip(cmd::kOpMotionBlur, 160), strip(cmd::kOpSpiralBlur, 198), strip(cmd::kOpExplode, 236),
    // Geometric
    strip(cmd::kOpDome, 282), strip(cmd::kOpCaricature, 320), strip(cmd::kOpRadialWave, 358),
    strip(cmd::kOpPerspective, 396), strip(cmd::kOpRotate, 434),
    // Patterns
    strip(cmd::kOpNet3d, 480), strip(cmd::kOpRandomTile, 518), strip(cmd::kOpPixelize, 556),
    strip(cmd::kOpPointCellular, 594), strip(cmd::kOpLined, 632),
    // Texture
    strip(cmd::kOpRelief, 678), strip(cmd::kOpDither, 716), strip(cmd::kOpElevations, 754),
    // Mathematical
    strip(cmd::kOpDerivative, 800), strip(cmd::kOpVariance, 838), strip(cmd::kOpAddImages, 876),
    strip(cmd::kOpSubtractImages, 914),
    // Collage
    strip(cmd::kOpClip, 960), strip(cmd::kOpMerge, 998), strip(cmd::kOpPlace, 1036), strip(cmd::kOpEnlarge, 1074),
    strip(cmd::kOpReduce, 1112), strip(cmd::kOpClipAlpha, 1150),
    // Standard adjustments
    strip(cmd::kOpColorFill, 1196), strip(cmd::kOpColorize, 1234), strip(cmd::kOpBrightness, 1272),
    strip(cmd::kOpContrast, 1310), strip(cmd::kOpGamma, 1348), strip(cmd::kOpBalance, 1386),
    strip(cmd::kOpHistogram, 1424), strip(cmd::kOpSample, 1462), strip(cmd::kOpMakeAlpha, 1500),
};

// Runs parallel to app.buttonBitmaps: the handle for entry i is kept at index i. Strip buttons use
// their operation id as the bitmap id, so a new operation needs an entry here as well.
const std::array<int16_t, kButtonBitmapCount> kButtonBitmapIds = {
    3111, 3112, 3113, 3114, 3121, 3122, 3123, 3131, 3132, 3133, 3134, 3135, 3141, 3142, 3143, 3144,
    3145, 3151, 3152, 3153, 3161, 3162, 3163, 3164, 3165, 3166, 3171, 3172, 3173, 3174, 3175, 3176,
    3177, 3178, 3179, 3181, 3182, 3183, 3184,
    9700, 9701, 9702, 9703, 9704, 9705, 9706, 9707, 9708, 9709, 9710, 9711, 9712,
    9714, 9716, 9718, 9720,
    9750, 9751, 9752, 9753, 9754, 9755, 9756, 9757, 9758, 9759, 9760, 9761, 9762, 9763, 9764, 9765,
    9766, 9767, 9768, 9769, 9770, 9771, 9772,
    9914, 9915, 9916, 9917, 9921, 9922, 9924, 9925, 9926, 9927, 9928, 9929,
};

// Indexed by (tab id - 3110) / 10: Lighting, Motion, Geom, Pattern, Texture, Collage, Standard, Math.
ToolbarHooks toolbarHooks;

namespace {

// One group tab: its id, its horizontal extent in client pixels and its text. Unlike the strip,
// the tabs do not scroll.
struct Tab {
    int16_t id;
    int16_t left, right;
    const char* label;
};
// In strip order of their groups.
constexpr Tab kTabs[kOperationGroups] = {
    {3110, 0, 74, "Lighting"},  {3120, 76, 150, "Motion"},   {3130, 152, 226, "Geom"}, {3140, 228, 302, "Pattern"},
    {3150, 304, 378, "Texture"}, {3180, 380, 454, "Math"}, {3160, 456, 530, "Collage"}, {3170, 532, 614, "Standard"},
};
constexpr int32_t kTabTop = 38, kTabBottom = 64;
constexpr size_t kNameLimit = 100;


// Eight ids pass, the multiples of ten from 3110 to 3180. Callers test this before using
// group_index on an id that may not be a tab, since the result indexes an array of eight.
bool is_group_tab(int32_t id) { return id >= 3110 && id <= 3180 && id % 10 == 0; }
// Tab 3150 gives (3150 - 3110) / 10 = 4.
int group_index(int32_t tabId) { return (tabId - 3110) / 10; }
bool is_arrow(int32_t id) { return id == kPreviousOperationButton || id == kNextOperationButton; }
bool busy() { return core.runBusy != 0; }

int strip_index(int32_t id) {
    // A linear search; -1 tells the callers that the id is not on the strip.
    for (int i = 0; i < kStripOperations; ++i)
        if (kStripButtons[size_t(i)].id == id) return i;
    return -1;
}

// Asked anew at each use, because the right-hand part of the toolbar hangs on the current window
// width.
int32_t client_right() { return get_client_rect(core.mainWindow).right; }

// Before a group's first button, its x.
void record_group_start(size_t i) {
    const StripButton& b = kStripButtons[i];
    // A group begins where id / 10 differs from the button before. With stripOffset 0, a first
    // button at position 160 is recorded as 161, and 1 minus that value is later the offset that
    // brings it to the left edge.
    if (i == 0 || kStripButtons[i - 1].id / 10 != b.id / 10)
        app.groupStripStart[size_t(group_index(b.id / 10 * 10))] = int16_t(app.stripOffset + 1 + b.position);
}

void show_busy() {
    // The hook replaces the core's note and is not shown in addition to it.
    if (toolbarHooks.showBusyNote) toolbarHooks.showBusyNote();
    else show_busy_note();
}

void select_operation(int16_t previous, int16_t next) {
    if (toolbarHooks.selectOperation) toolbarHooks.selectOperation(previous, next);
}

void check_show_controls(bool on) { check_menu_item(get_menu(core.mainWindow), cmd::kShowOperationControls, on); }

// The cursor resource of the name, made from the program's pictures when it is not yet known.
Hcursor cursor_resource(const char* name) {
    // Tried first, so that a cursor registered by an earlier pick is not built again.
    Hcursor c = load_cursor(name);
    if (c != 0) return c;
    const PictureResource* p = find_cursor(name);
    if (!p) return 0;
    CursorShape shape{p->width, p->height, p->hotspot_x, p->hotspot_y, picture_pixels(*p), picture_invert_mask(*p)};
    return register_cursor(name, std::move(shape));
}

// Captures the mouse so that the click that ends the pick reaches the main window even from over
// another window. The flag is the caller's zoomPicking or dezoomPicking, and the old cursor is
// kept for cancel_pick.
void start_pick(int16_t& flag, const char* cursorName) {
    set_capture(core.mainWindow);
    display.savedCursor = set_cursor(cursor_resource(cursorName));
    flag = 1;
}

// Undoes start_pick: cursor, capture and flag. A saved cursor of 0 means there is none to put
// back.
void cancel_pick(int16_t& flag) {
    if (display.savedCursor != 0) set_cursor(display.savedCursor);
    release_capture();
    flag = 0;
}

void step_operation(int16_t id) {
    const int i = strip_index(core.currentOp);
    const int j = id == kNextOperationButton ? i + 1 : i - 1;
    // Tested before the busy state, so an arrow at an end of the strip stays silent even during a
    // run. From the last button, index 38, next gives 39 and is refused; an operation not on the
    // strip has index -1 and cannot step.
    if (i < 0 || j < 0 || j >= kStripOperations) return;  // the ends of the strip: nothing changes
    if (busy()) {
        show_busy();
        return;
    }
    // Stepping switches the operation controls off, whereas choose_operation switches them on.
    // This comes before the selectOperation hook, so the hook already finds the new setting.
    operations.showOpControls = 0;
    check_show_controls(false);
    const int16_t old = core.currentOp;
    // Must be stored before the next call, because toolbar_select_operation reads core.currentOp
    // and ignores its second argument.
    core.currentOp = kStripButtons[size_t(j)].id;
    toolbar_select_operation(old, core.currentOp);
    menu_check_operation(old, core.currentOp);
    select_operation(old, core.currentOp);
}

void choose_operation(int16_t id) {
    if (busy()) {
        show_busy();
        return;
    }
    // Choosing a button or menu operation asks for its controls, so a setting left off by the
    // arrows is turned on again, with its menu mark.
    if (operations.showOpControls == 0) {
        operations.showOpControls = 1;
        check_show_controls(true);
    }
    const int16_t old = core.currentOp;
    core.currentOp = id;
    // Choosing the current operation again while its dialog is open only restores the pressed
    // look; the operation is not selected a second time.
    if (id == old && operations.opDialog != 0) {
        button_set_pressed(core.mainWindow, id, 1);
        return;
    }
    if (old != 0) button_set_pressed(core.mainWindow, old, 0);
    button_set_pressed(core.mainWindow, id, 1);
    // The strip is not scrolled here, unlike in step_operation, so a clicked button stays under
    // the mouse.
    toolbar_paint_caption();
    menu_check_operation(old, id);
    select_operation(old, id);
}

// Starts the pick of a view to zoom. While a dezoom pick is running, the command only ends that
// pick, so the two picks are never begun on top of each other.
void zoom_command() {
    if (core.imageCount == 0) {
        message_box(58);
    } else if (busy()) {
        show_busy();
    } else if (display.dezoomPicking) {
        cancel_pick(display.dezoomPicking);
    } else {
        start_pick(display.zoomPicking, "CMag");
    }
}

void dezoom_command() {
    if (core.imageCount == 0) {
        message_box(58);
        return;
    }
    if (busy()) {
        show_busy();
        return;
    }
    // The mirror of zoom_command: a running zoom pick is ended and nothing else happens.
    if (display.zoomPicking) {
        cancel_pick(display.zoomPicking);
        return;
    }
    Hwnd first = 0;
    // An absent hook counts as no zoomed view and so leads to message 31. One zoomed view is
    // restored at once; from two on, the user has to point at the one meant.
    const int32_t zoomed = toolbarHooks.countZoomedViews ? toolbarHooks.countZoomedViews(&first) : 0;
    if (zoomed <= 0) message_box(31);
    else if (zoomed == 1) {
        if (toolbarHooks.viewUnzoom) toolbarHooks.viewUnzoom(first);
    } else {
        start_pick(display.dezoomPicking, "CDeMag");
    }
}

}  // namespace

bool is_strip_operation(int32_t id) { return strip_index(id) >= 0; }

Hbitmap button_bitmap(int32_t id) {
    // The answer is 0 both for an id outside the table and for one whose bitmap has not been
    // loaded.
    for (size_t i = 0; i < kButtonBitmapIds.size(); ++i)
        if (kButtonBitmapIds[i] == id) return app.buttonBitmaps[i];
    return 0;
}

int16_t toolbar_load_bitmaps() {
    for (size_t i = 0; i < kButtonBitmapIds.size(); ++i) {
        const PictureResource* picture = find_bitmap(kButtonBitmapIds[i]);
        // Ends the whole load: bitmaps before this one stay loaded, those after it keep what they
        // had.
        if (!picture || picture->width <= 0 || picture->height <= 0) return 1;
        const std::vector<uint32_t> pixels = picture_pixels(*picture);
        const int32_t w = picture->width, h = picture->height;
        // DIB rows are padded to a multiple of four bytes: 34 pixels take 102 bytes of colour and
        // a stride of 104. That is why the rows below are addressed by stride and not by width.
        const int64_t stride = dib_stride(w, 24);
        std::vector<uint8_t> bits(size_t(stride * h));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t p = pixels[size_t(y) * size_t(w) + size_t(x)];
                uint8_t* out = &bits[size_t(y * stride + x * 3)];
                // Lowest byte first, the blue, green, red order of a 24-bit DIB: 0x112233 is
                // stored as 33, 22, 11.
                out[0] = uint8_t(p);
                out[1] = uint8_t(p >> 8);
                out[2] = uint8_t(p >> 16);
            }
        DibHeader header;
        header.width = w;
        header.height = -h;  // top row first
        header.bit_count = 24;
        uint8_t info[kDibHeaderBytes];
        dib_write_header(header, info);
        // Frees the handle of an earlier load, so that loading again does not leak it.
        if (app.buttonBitmaps[i] != 0) delete_object(app.buttonBitmaps[i]);
        app.buttonBitmaps[i] = create_compatible_bitmap(0, w, h);
        // set_dib_bits answers the number of rows it set; fewer than h counts as a failure.
        if (app.buttonBitmaps[i] == 0 ||
            set_dib_bits(0, app.buttonBitmaps[i], 0, uint32_t(h), bits.data(), bits.size(), info, sizeof info,
                         DIB_RGB_COLORS) != h)
            return 1;
    }
    return 0;
}

int16_t toolbar_free_bitmaps() {
    for (Hbitmap& b : app.buttonBitmaps) {
        if (b != 0) delete_object(b);
        // Cleared so that button_bitmap answers 0 from now on and a second call deletes nothing
        // twice.
        b = 0;
    }
    return 0;
}

void toolbar_paint() {
    // The bands fill the whole toolbar area, so they have to come before the buttons and the
    // caption.
    toolbar_paint_bands();
    if (app.toolbarMade == 0) {
        toolbar_create_buttons();
    } else {
        buttons_draw_window(core.mainWindow);
        toolbar_paint_caption();
    }
}

// Draws the background and re-anchors the right-hand parts to the window's edge. With a client
// width of 800 the arrows stand at 507, the caption box runs from 529 to 653 and zoom begins at
// 656.
void toolbar_paint_bands() {
    const int32_t r = client_right();
    paint_through_cycle(core.mainWindow, Rect{0, 0, r, kToolbarHeight}, [&](Hdc dc) {
        fill_stock(dc, 0, 0, r - 144, 2, LTGRAY_BRUSH);
        fill_stock(dc, 0, 2, r - 144, 5, DKGRAY_BRUSH);
        fill_stock(dc, 0, 5, r - 144, 36, GRAY_BRUSH);
        fill_stock(dc, 0, 36, r - 144, 38, LTGRAY_BRUSH);
        fill_stock(dc, 0, 38, r, 65, GRAY_BRUSH);
        fill_stock(dc, 0, 65, r, 68, DKGRAY_BRUSH);
        fill_stock(dc, r - 147, 2, r - 144, 36, LTGRAY_BRUSH);
        fill_stock(dc, r - 274, 5, r - 271, 36, DKGRAY_BRUSH);
        fill_stock(dc, r - 296, 0, r - 274, 38, GRAY_BRUSH);
        fill_stock(dc, r - 297, 0, r - 296, 38, BLACK_BRUSH);
    });
    // The visible strip ends just short of the black line at r - 297. toolbar_layout_strip takes
    // its width from here, so a change of window size must pass through this method first.
    core.stripVisibleLeft = 1;
    core.stripVisibleRight = int16_t(r - 298);
    // These offsets repeat those in toolbar_create_buttons; a change in one place has to be made
    // in the other.
    button_move(core.mainWindow, kPreviousOperationButton, int16_t(r - 293), 19);
    button_move(core.mainWindow, kNextOperationButton, int16_t(r - 293), 0);
    button_move(core.mainWindow, kZoomButton, int16_t(r - 144), 0);
    button_move(core.mainWindow, kDezoomButton, int16_t(r - 108), 0);
    button_move(core.mainWindow, kUndoButton, int16_t(r - 72), 0);
    button_move(core.mainWindow, kDeUndoButton, int16_t(r - 36), 0);
}

void toolbar_create_buttons() {
    const int32_t r = client_right();
    struct Right {
        int16_t id;
        int32_t left, top, right, bottom;
        int32_t bitmap;
    };
    // The arrows have bitmap ids unlike their button ids, while the other four use the same number
    // for both.
    const Right rightButtons[] = {
        {kPreviousOperationButton, r - 293, 19, r - 277, 37, 9711},
        {kNextOperationButton, r - 293, 0, r - 277, 18, 9710},
        {kZoomButton, r - 144, 0, r - 110, 38, 9718},
        {kDezoomButton, r - 108, 0, r - 74, 38, 9720},
        {kUndoButton, r - 72, 0, r - 38, 38, 9714},
        {kDeUndoButton, r - 36, 0, r - 2, 38, 9716},
    };
    for (const Right& b : rightButtons)
        button_add(core.mainWindow, b.id, int16_t(b.left), int16_t(b.top), int16_t(b.right), int16_t(b.bottom), nullptr,
                   button_bitmap(b.bitmap));
    for (size_t i = 0; i < kStripButtons.size(); ++i) {
        const StripButton& b = kStripButtons[i];
        record_group_start(i);
        // The extra 1 puts position 0 at x = 1 when the strip is not scrolled.
        const int16_t x = int16_t(app.stripOffset + 1 + b.position);
        button_add(core.mainWindow, b.id, x, 3, int16_t(x + 36), 35, nullptr, button_bitmap(b.id));
    }
    button_set_pressed(core.mainWindow, core.currentOp, 1);
    for (const Tab& t : kTabs) button_add(core.mainWindow, t.id, t.left, kTabTop, t.right, kTabBottom, t.label, 0);
    // From here on toolbar_paint redraws the buttons instead of adding them again.
    app.toolbarMade = 1;
    toolbar_paint_caption();
    // 0 stands for no previous operation, the same meaning choose_operation gives it.
    select_operation(0, core.currentOp);
    // Scrolls the strip to the group of the starting operation, which need not be the first one,
    // and leaves 3111 unpressed unless it is that operation.
    toolbar_select_operation(3111, core.currentOp);
}

void toolbar_layout_strip() {
    const int32_t right = core.stripVisibleRight;
    // Wipes the old button row first, or buttons would leave their images behind at the former
    // offset.
    paint_through_cycle(core.mainWindow, Rect{0, 0, right, kToolbarHeight}, [&](Hdc dc) {
        fill_stock(dc, 0, 2, right, 5, DKGRAY_BRUSH);
        fill_stock(dc, 0, 5, right, 36, GRAY_BRUSH);
    });
    for (const StripButton& b : kStripButtons) {
        const int32_t x = app.stripOffset + 1 + b.position;
        button_move(core.mainWindow, b.id, int16_t(x), 3);
        // Buttons wholly off the left side are moved but not drawn. At offset -160, position 114
        // gives x = -45 and is skipped, while position 160 gives x = 1 and is drawn.
        if (x + 38 > 0) button_redraw(core.mainWindow, b.id);
    }
}

int16_t toolbar_group_at_left() {
    int16_t group = 3110;
    // The last tab that passes wins, so kTabs has to stay in strip order; by id it would fail,
    // since 3180 starts at 801 and 3160 at 961. At offset -282 the limit is 286: the start 283
    // passes, 481 does not, and the answer is 3130. The 4 lets a group count while its first
    // button is up to x = 4.
    for (const Tab& t : kTabs)
        if (app.groupStripStart[size_t(group_index(t.id))] <= 4 - app.stripOffset) group = t.id;
    return group;
}

// Brings the toolbar in line with core.currentOp, which the caller must have set already; the
// second parameter goes unused.
void toolbar_select_operation(int16_t old, int16_t) {
    const int16_t g = int16_t(core.currentOp / 10 * 10);
    // Operation 3172 belongs to tab 3170. Nothing moves if that group is already at the left, and
    // the tab test keeps an operation outside the strip from indexing groupStripStart.
    if (g != toolbar_group_at_left() && is_group_tab(g)) {
        // For a start of 1197 the offset becomes -1196, which places the button at position 1196
        // on x = 1.
        app.stripOffset = int16_t(1 - app.groupStripStart[size_t(group_index(g))]);
        toolbar_layout_strip();
    }
    if (old != core.currentOp) button_set_pressed(core.mainWindow, old, 0);
    button_set_pressed(core.mainWindow, core.currentOp, 1);
    toolbar_paint_caption();
}

void menu_check_operation(int16_t old, int16_t next) {
    const Hmenu menu = get_menu(core.mainWindow);
    // The strip test keeps ids such as 0, no previous operation, away from the menu.
    if (is_strip_operation(old)) check_menu_item(menu, uint32_t(old), false);
    if (is_strip_operation(next)) check_menu_item(menu, uint32_t(next), true);
}

void toolbar_paint_caption() {
    // Operations from 3190 up leave the caption box as it is.
    if (core.currentOp >= 3190) return;
    const int32_t r = client_right();
    const Rect box{r - 271, 5, r - 147, 36};
    // Draws straight to the window, because the caption also changes outside a paint message. The
    // context has to be released at the end.
    const Hdc dc = get_dc(core.mainWindow);
    if (!dc) return;
    fill_rect(dc, box, get_stock_object(GRAY_BRUSH));
    std::string name;
    if (toolbarHooks.operationName)
        if (const char* text = toolbarHooks.operationName(core.currentOp)) name = text;
    if (name.size() > kNameLimit) name.resize(kNameLimit);
    if (!name.empty()) {
        TextSize size;
        get_text_extent(dc, name, &size);
        set_bk_mode(dc, OPAQUE);
        set_bk_color(dc, rgb(127, 127, 127));
        // Centres the name in the box: with the box from 529 to 653 the middle is 591, and a name
        // 60 wide starts at 561.
        text_out(dc, (box.left + box.right) / 2 - size.width / 2, (box.top + box.bottom) / 2 - size.height / 2, name);
    }
    release_dc(core.mainWindow, dc);
}

// The one place where a button id becomes an action, for clicks, arrow repeats and outside callers
// alike. The answer is 0 in every case, also for an id that matches nothing.
int16_t toolbar_command(Hwnd, int16_t id) {
    if (is_arrow(id)) {
        step_operation(id);
    } else if (is_group_tab(id)) {
        // A tab only scrolls the strip to its group; the current operation stays as it was.
        app.stripOffset = int16_t(1 - app.groupStripStart[size_t(group_index(id))]);
        toolbar_layout_strip();
    } else if (is_strip_operation(id)) {
        choose_operation(id);
    } else if (id == kZoomButton) {
        zoom_command();
    } else if (id == kDezoomButton) {
        dezoom_command();
    } else if (id == kUndoButton || id == kDeUndoButton) {
        if (busy()) show_busy();
        else if (id == kUndoButton && toolbarHooks.undoChoose) toolbarHooks.undoChoose();
        else if (id == kDeUndoButton && toolbarHooks.deUndoChoose) toolbarHooks.deUndoChoose();
    }
    return 0;
}

void toolbar_mouse_down(Hwnd window, int32_t x, int32_t y) {
    // With the mouse captured, the release arrives even when it happens outside the window.
    set_capture(window);
    // The last argument is the phase of the click: 0 for the press, 1 for a move, 2 for the
    // release.
    app.toolbarPressed = buttons_track_mouse(core.mainWindow, x, y, 0);
    // Arrows act on the press, other buttons on the release. The result is remembered, so that
    // toolbar_mouse_up can tell whether this click has already acted.
    app.arrowSteppedAtPress = !core.runBusy && !core.sequenceRunning && is_arrow(app.toolbarPressed);
    if (app.arrowSteppedAtPress) {
        // Set by hand because no move may follow; without it toolbar_timer would not repeat for a
        // mouse that is held still.
        app.toolbarOver = app.toolbarPressed;
        toolbar_command(window, app.toolbarPressed);
        // The step can lose the press (a box it shows takes the mouse); then nothing may repeat.
        if (is_arrow(app.toolbarPressed)) set_timer(core.mainWindow, kToolbarRepeatTimer, kToolbarRepeatMs);
    }
}

void toolbar_mouse_move(Hwnd, int32_t x, int32_t y) {
    // Without a pressed button a move is not tracked at all.
    if (app.toolbarPressed != -1) app.toolbarOver = buttons_track_mouse(core.mainWindow, x, y, 1);
}

void toolbar_timer(Hwnd window, uint32_t timerId) {
    if (timerId != kToolbarRepeatTimer) return;
    // Sliding off the arrow pauses the repeat and sliding back resumes it, since the timer itself
    // keeps running until the release or the loss of the mouse.
    if (!core.runBusy && !core.sequenceRunning && is_arrow(app.toolbarPressed) && app.toolbarOver == app.toolbarPressed)
        toolbar_command(window, app.toolbarPressed);
}

void toolbar_mouse_up(Hwnd window, int32_t x, int32_t y) {
    // Letting the mouse go sends the capture change at once, inside this call. The flag makes
    // toolbar_capture_lost ignore it; otherwise toolbarPressed would be cleared before the click
    // is judged below.
    app.releasingCapture = true;
    release_capture();
    app.releasingCapture = false;
    kill_timer(core.mainWindow, kToolbarRepeatTimer);
    if (app.toolbarPressed != -1) {
        const int16_t id = buttons_track_mouse(core.mainWindow, x, y, 2);
        // Decided by what the press did, not by the flags now: a task that ended while an arrow
        // was held would otherwise swallow the click.
        if (id == app.toolbarPressed && !app.arrowSteppedAtPress) toolbar_command(window, id);
    }
    app.toolbarPressed = -1;
    app.arrowSteppedAtPress = false;
}

void toolbar_capture_lost(Hwnd) {
    if (app.releasingCapture) return;
    // Stopped even when no button is pressed, so no repeat outlives the capture.
    kill_timer(core.mainWindow, kToolbarRepeatTimer);
    if (app.toolbarPressed == -1) return;
    app.toolbarPressed = -1;
    app.arrowSteppedAtPress = false;
    // The coordinates lie in no button, so the release phase ends the tracking without hitting
    // one.
    app.toolbarOver = buttons_track_mouse(core.mainWindow, INT32_MIN, INT32_MIN, 2);
}
