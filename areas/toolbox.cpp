/*
 * Runs the area toolbox window and the dialogs for corner rounding and a typed rectangle. Presses
 * go through button tracking to area_select_tool, which changes the options in areas and then
 * updates the buttons from them. The buttons are made by the first paint after opening and removed
 * on closing; while areas.toolboxWindow is 0, the calls that press a tool button or draw the
 * caption do nothing. The two dialogs write straight into areas, and the rectangle dialog also
 * keeps an exclusive-or preview in a view.
 */
#include "areas/toolbox.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "areas/area_tools.h"
#include "areas/ishapes.h"
#include "areas/rubber.h"
#include "areas/state.h"
#include "core/buttons.h"
#include "core/dialog_controls.h"
#include "core/dialog_run.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/coords.h"
#include "display/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/metrics.h"
#include "platform/window.h"
#include "resources/dialogs_areas.h"

namespace {
using namespace plat;

constexpr int16_t kRedoButton = 9763;
constexpr int16_t kIShapeButton = 9756;
constexpr int16_t kHelpButton = 9700;
constexpr int16_t kLoadShapeButton = 9768, kSaveShapeButton = 9769;
constexpr int16_t kNoMaskMessage = 28;
constexpr int16_t kCaptionHeight = 20;
constexpr size_t kCaptionChars = 100;
constexpr Colorref kCaptionBack = rgb(191, 191, 191);

struct ButtonPlace {
    // Client pixels of the toolbox. The gap between the row ending at 192 and the one starting at
    // 215 holds the 20-pixel caption strip.
    int16_t id, left, top, right, bottom;
};
constexpr ButtonPlace kButtons[] = {
    {9750, 3, 4, 41, 40},      {9753, 44, 4, 82, 40},     {9756, 85, 4, 123, 40},
    {9751, 3, 42, 41, 78},     {9757, 44, 42, 82, 78},    {9752, 85, 42, 123, 78},
    {9754, 3, 80, 41, 116},    {9755, 44, 80, 82, 116},   {9758, 85, 80, 123, 116},
    {9760, 3, 118, 41, 154},   {9759, 44, 118, 82, 154},  {9772, 85, 118, 123, 154},
    {9761, 3, 156, 41, 192},   {9762, 44, 156, 82, 192},  {9763, 85, 156, 123, 192},
    {9764, 3, 215, 41, 251},   {9765, 44, 215, 82, 251},  {9766, 85, 215, 123, 251},
    {9770, 3, 257, 41, 293},   {9767, 44, 257, 82, 293},  {9768, 85, 257, 123, 293},
    {9771, 3, 295, 41, 331},   {9769, 85, 295, 123, 331}, {9700, 46, 309, 82, 331},
};

// The captions of the tool buttons, under their ids; Redo has none.
struct Caption {
    int16_t id;
    const char* text;
};
constexpr Caption kCaptions[] = {
    {9750, "Freehand"},  {9753, "Polygon"},    {9756, "I-shape"},   {9751, "Rectangle"}, {9757, "Round Rect"},
    {9752, "Ellipse"},   {9754, "Poly-arc"},   {9755, "Spline"},    {9758, "Num Rect"},  {9760, "Flood Fill"},
    {9759, "Color Key"}, {9761, "Entire"},     {9772, "Font"},
};

// A loaded shape replaces the fixed I-shape caption: a shapetext of arrow shows as [arrow]. An id
// with no caption gives an empty string, which the drawing turns into a blank strip.
std::string caption_of(int16_t id) {
    if (id == kIShapeButton && !areas.shapetext.empty()) return "[" + areas.shapetext + "]";
    for (const Caption& c : kCaptions)
        if (c.id == id) return c.text;
    return "";
}

int16_t button_of_tool(int16_t tool) {
    for (const AreaToolButton& b : kAreaToolButtons)
        if (b.tool == tool) return int16_t(b.button);
    return 0;
}
// 0 means that the button selects no tool; area_select_tool tests the result directly, which works
// because tools are numbered from 1.
int16_t tool_of_button(int16_t id) {
    for (const AreaToolButton& b : kAreaToolButtons)
        if (int16_t(b.button) == id) return b.tool;
    return 0;
}

void press(int16_t id, bool pressed) { button_set_pressed(areas.toolboxWindow, id, pressed ? 1 : 0); }

// The option buttons as the options stand.
void show_options() {
    for (int16_t mode = 1; mode <= 3; ++mode) press(int16_t(kCombineButtons[mode - 1]), areas.maskCombineMode == mode);
    press(int16_t(kAreaEditButton), areas.areaEditMode == 1);
    press(int16_t(kInvertButton), areas.maskInvert == 1);
    press(int16_t(kConstraintButtons[0]), areas.areaConstraint == 1);
    press(int16_t(kConstraintButtons[1]), areas.areaConstraint == 2);
}

// The begin and end pair only validates the window; the drawing after it doesn't use ps. Without
// the pair the system would keep sending WM_PAINT.
void paint(Hwnd window) {
    PaintStruct ps;
    begin_paint(window, ps);
    end_paint(window, ps);
    if (window != areas.toolboxWindow) return;
    if (!areas.toolboxButtonsMade) {
        for (const ButtonPlace& b : kButtons)
            button_add(window, b.id, b.left, b.top, b.right, b.bottom, nullptr, hooks.buttonBitmap(b.id));
        areas.toolboxCaptionTop = 193;
        areas.toolboxButtonsMade = 1;
        // Pressing the current tool among the new buttons draws its caption too; the other branch
        // has to ask for the caption separately.
        area_toolbox_press_tool(areas.AreaMode, 1);
    } else {
        buttons_draw_window(window);
        area_toolbox_show_tool_name(areas.AreaMode);
    }
    show_options();
}

void choose_tool(int16_t tool) {
    const int16_t old = areas.AreaMode;
    areas.AreaMode = tool;
    // Order matters: each call also draws its tool's caption, so the new tool must come last or
    // the strip would name the old one. Choosing the current tool again skips the release.
    if (old != tool) area_toolbox_press_tool(old, 0);
    area_toolbox_press_tool(tool, 1);
}

// Pressing the active mode turns it off and another replaces it: from 2, pressing 2 gives 0 and
// pressing 3 gives 3. The modes exclude each other because they share one field.
void toggle_combine(int16_t mode) {
    areas.maskCombineMode = areas.maskCombineMode == mode ? 0 : mode;
    show_options();
}

void toggle_constraint(int16_t value) {
    areas.areaConstraint = areas.areaConstraint == value ? 0 : value;
    show_options();
}

int16_t clamp_percent(int64_t v) { return int16_t(std::clamp<int64_t>(v, 0, 100)); }

void show_roundness(Hwnd dialog) {
    scroll_control_set_pos(get_dlg_item(dialog, roundness_ids::kBar), areas.Roundness, true);
    set_dlg_item_uint(dialog, roundness_ids::kEdit, uint32_t(areas.Roundness));
}

// A typed edge of the numeric rectangle: not a number reads 0; the edges are 16-bit, so a
// larger number is held to the largest edge instead of wrapping to a negative one.
int16_t typed_edge(Hwnd dialog, uint32_t id) {
    return int16_t(std::min<uint32_t>(get_dlg_item_uint(dialog, id), 32767));
}

void read_edges(Hwnd dialog) {
    areas.numRectLeft = typed_edge(dialog, numeric_rect_ids::kLeft);
    areas.numRectRight = typed_edge(dialog, numeric_rect_ids::kRight);
    areas.numRectTop = typed_edge(dialog, numeric_rect_ids::kTop);
    areas.numRectBottom = typed_edge(dialog, numeric_rect_ids::kBottom);
}

// Drawing is by exclusive-or, so a second call with the same numRectBox erases the first. Change
// the box only between an erasing and a drawing call.
void draw_num_rect_preview() {
    const AreaRect& b = areas.numRectBox;
    rubber_draw_rect_handles(areas.numRectWindow, b.x1, b.y1, b.x2, b.y2);
}

std::string five_wide(int32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%5ld", long(v));
    return text;
}
}  // namespace

int16_t toolbox_open() {
    areas.toolboxWindow = create_window("areaClass", "ToolBox", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS,
                                        core.posTool.x, core.posTool.y, 130, get_system_metrics(SM_CYCAPTION) + 337,
                                        core.mainWindow);
    if (!areas.toolboxWindow) return 1;
    show_window(areas.toolboxWindow, core.showCommand);
    // The handle has to be stored before this call, because paint makes the buttons only for a
    // window equal to areas.toolboxWindow.
    update_window(areas.toolboxWindow);
    return 0;
}

// The buttons go while the window handle is still valid. Clearing toolboxButtonsMade makes the
// next opening's first paint build them again, and -1 drops a press still being tracked.
int16_t toolbox_close() {
    buttons_remove_window(areas.toolboxWindow);
    destroy_window(areas.toolboxWindow);
    areas.toolboxWindow = 0;
    areas.toolboxButtonsMade = 0;
    areas.toolboxPressed = -1;
    return 0;
}

// Draws the caption whether the button is pressed or released, so the last call decides the name
// shown.
void area_toolbox_press_tool(int16_t tool, int16_t pressed) {
    if (!areas.toolboxWindow || !is_area_tool(tool)) return;
    const int16_t id = button_of_tool(tool);
    button_set_pressed(areas.toolboxWindow, id, pressed);
    area_toolbox_draw_caption(id);
}

void area_toolbox_show_tool_name(int16_t tool) {
    if (!areas.toolboxWindow || !is_area_tool(tool)) return;
    area_toolbox_draw_caption(button_of_tool(tool));
}

void area_toolbox_draw_caption(int16_t id) {
    const Hwnd window = areas.toolboxWindow;
    if (!window) return;
    const Rect client = get_client_rect(window);
    const Rect strip{2, areas.toolboxCaptionTop, client.right - 2, areas.toolboxCaptionTop + kCaptionHeight};
    std::string text = caption_of(id);
    if (text.size() > kCaptionChars) text.resize(kCaptionChars);
    paint_through_cycle(window, strip, [&](Hdc dc) {
        fill_rect(dc, strip, get_stock_object(LTGRAY_BRUSH));
        if (text.empty()) return;
        TextSize size;
        get_text_extent(dc, text, &size);
        set_bk_mode(dc, OPAQUE);
        set_bk_color(dc, kCaptionBack);
        // Centres the text: a strip from 2 to 128 has its middle at 65, so text 40 wide starts at
        // 45.
        text_out(dc, (strip.left + strip.right) / 2 - size.width / 2, (strip.top + strip.bottom) / 2 - size.height / 2, text);
    });
}

int16_t area_select_tool(Hwnd, int16_t id) {
    if (core.runBusy) {
        show_busy_note();
        return 0;
    }
    // Redo needs something to work on: a mask already built or an area file waiting to replace the
    // selection.
    if (id == kRedoButton && areas.maskHandle == 0 && areas.areaSelectionPending == 0) {
        message_box(kNoMaskMessage);
        return 0;
    }
    if (const int16_t tool = tool_of_button(id)) {
        choose_tool(tool);
    } else if (id == int16_t(kAreaEditButton)) {
        areas.areaEditMode = areas.areaEditMode ? 0 : 1;
        show_options();
    } else if (id == int16_t(kInvertButton)) {
        areas.maskInvert = areas.maskInvert ? 0 : 1;
        show_options();
    } else if (id == int16_t(kConstraintButtons[0]) || id == int16_t(kConstraintButtons[1])) {
        toggle_constraint(id == int16_t(kConstraintButtons[0]) ? 1 : 2);
    } else if (id == kHelpButton) {
        open_help("Area Selection Modes");
    } else if (id == kLoadShapeButton) {
        ishape_load_command();
    } else if (id == kSaveShapeButton) {
        ishape_save_command();
    } else {
        for (int16_t mode = 1; mode <= 3; ++mode)
            if (id == int16_t(kCombineButtons[mode - 1])) toggle_combine(mode);
    }
    return 0;
}

int64_t AREAWNDPROC(Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    const int32_t x = low_of(lParam), y = high_of(lParam);
    const bool toolbox = window == areas.toolboxWindow;
    switch (message) {
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_CLOSE:
            // toolbox_close destroys the window itself, so the message isn't passed on to the
            // default handling; the menu tick is then taken off.
            if (toolbox && toolbox_close() == 0) check_menu_item(get_menu(core.mainWindow), 616, false);
            return 0;
        case WM_KEYUP:
            hooks.commonKey(uint32_t(wParam), 0);
            return 0;
        case WM_LBUTTONDOWN:
            bring_window_to_top(window);
            set_focus(window);
            if (toolbox) {
                // Capture brings the release here even when the pointer has left the window. The
                // last argument of buttons_track_mouse is 0 for the press, 1 for a move and 2 for
                // the release.
                set_capture(window);
                areas.toolboxPressed = buttons_track_mouse(window, x, y, 0);
            }
            return 0;
        case WM_MOUSEMOVE:
            if (toolbox && areas.toolboxPressed >= 0) buttons_track_mouse(window, x, y, 1);
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            if (!toolbox) return 0;
            release_capture();
            if (areas.toolboxPressed >= 0) {
                const int16_t pressed = areas.toolboxPressed;
                // Cleared before the command runs, since a command may open a message box, and
                // messages arriving meanwhile must not find a press still tracked.
                areas.toolboxPressed = -1;
                // The command runs only when the release is on the button that was pressed;
                // sliding off it cancels.
                if (buttons_track_mouse(window, x, y, 2) == pressed) area_select_tool(window, pressed);
            }
            return 0;
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            return 0;
        default:
            return def_window_proc(window, message, wParam, lParam);
    }
}

// Scrolling writes areas.Roundness at once, while a typed number counts only on OK. Closing the
// dialog therefore keeps a scrolled value and drops a typed one.
int64_t ROUNDPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    switch (message) {
        case WM_INITDIALOG:
            scroll_control_set_range(get_dlg_item(dialog, roundness_ids::kBar), 0, 100, false);
            show_roundness(dialog);
            return 1;
        case WM_HSCROLL: {
            // The thumb counts where it is let go.
            const uint32_t code = scroll_code(wParam);
            const auto v = code == SB_THUMBTRACK ? std::nullopt
                                                 : scroll_bar_value(code, areas.Roundness, scroll_position(wParam));
            if (!v) return 0;
            // Held first to 32 bits, then to 0..100: a step from 95 to 105 gives 100.
            areas.Roundness = clamp_percent(int32_t(std::clamp<int64_t>(*v, INT32_MIN, INT32_MAX)));
            show_roundness(dialog);
            return 1;
        }
        case WM_COMMAND:
            if (command_id(wParam) != IDOK && command_id(wParam) != roundness_ids::kOkCommand) return 0;
            areas.Roundness = clamp_percent(get_dlg_item_uint(dialog, roundness_ids::kEdit));
            end_dialog(dialog, IDOK);
            return 1;
        case WM_CLOSE:
            end_dialog(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
    }
}

// numRectAccepted has two jobs: while the dialog is open, 1 lets commands update the preview; once
// it has ended, the flag tells OK (1) from cancel or close (0).
int64_t NUMRECTPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    switch (message) {
        case WM_INITDIALOG: {
            // Filling the edits notifies; a preview read now would take edges not yet filled.
            areas.numRectAccepted = 0;
            set_dlg_item_uint(dialog, numeric_rect_ids::kLeft, uint16_t(areas.numRectLeft));
            set_dlg_item_uint(dialog, numeric_rect_ids::kRight, uint16_t(areas.numRectRight));
            set_dlg_item_uint(dialog, numeric_rect_ids::kTop, uint16_t(areas.numRectTop));
            set_dlg_item_uint(dialog, numeric_rect_ids::kBottom, uint16_t(areas.numRectBottom));
            const int32_t v = areas.numRectView;
            const Image* image = v >= 0 && v < display.viewCount ? display.viewimgs[size_t(v)] : nullptr;
            set_dlg_item_text(dialog, numeric_rect_ids::kImageWidth, five_wide(image ? image->width : 0));
            set_dlg_item_text(dialog, numeric_rect_ids::kImageHeight, five_wide(image ? image->height : 0));
            // No control has been seen yet, so the first command that finds the focus on a control
            // updates the preview.
            areas.numRectLastFocus = 0;
            areas.numRectAccepted = 1;  // marks the dialog open until it ends
            return 1;
        }
        case WM_COMMAND: {
            const uint32_t id = command_id(wParam);
            if (id == IDOK) {
                read_edges(dialog);
                areas.numRectAccepted = 1;
                end_dialog(dialog, IDOK);
                return 1;
            }
            if (id == numeric_rect_ids::kCancel) {
                areas.numRectAccepted = 0;
                end_dialog(dialog, IDCANCEL);
                return 1;
            }
            if (!areas.numRectAccepted) return 0;
            // The preview follows the typed numbers each time the focus moves on.
            const uint32_t focused = get_dlg_focus_id(dialog);
            // Typing several digits in one edit keeps the same focus and redraws nothing; leaving
            // the edit does.
            if (focused == areas.numRectLastFocus) return 0;
            areas.numRectLastFocus = focused;
            // Erases the old box, so it has to come before numRectBox changes; otherwise the old
            // outline would stay on the screen.
            draw_num_rect_preview();
            read_edges(dialog);
            const int32_t v = areas.numRectView;
            // The typed edges are image pixels and the preview is drawn in view pixels, so each
            // edge is converted for the dialog's view.
            areas.numRectBox = {image_to_view_x(areas.numRectLeft, v), image_to_view_y(areas.numRectTop, v),
                                image_to_view_x(areas.numRectRight, v), image_to_view_y(areas.numRectBottom, v)};
            draw_num_rect_preview();
            return 0;
        }
        case WM_CLOSE:
            areas.numRectAccepted = 0;
            end_dialog(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
    }
}
