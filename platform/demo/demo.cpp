// A small program that shows the window-system layer working on its own, through the Qt
// presenter: a main window with a menu, a sizable drawing window with scroll bars (drag to draw
// rectangles with an exclusive-or outline), a window with a timer-driven animation, a modal and
// a modeless dialog with every kind of control, the message box, the file, colour and font
// dialogs and the help window. What the dialogs answer shows on the drawing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/common_dialogs.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/qt/qt_presenter.h"
#include "platform/window.h"

using namespace plat;

namespace {

// Runs the demonstration from registration to message loop. demo_main registers the classes, the
// menu and the dialog templates, creates the main window and pumps messages; MAINPROC creates the
// two child windows and turns menu commands into actions. The procedures share one global state,
// g: dialogs and commands write their results there, set_status invalidates the drawing, and the
// next paint shows them. Window handles in g are 0 while the window does not exist, so code that
// uses them outside the window's own procedure tests them first.
constexpr uint32_t IDM_CLEAR = 100;
constexpr uint32_t IDM_EXIT = 101;
constexpr uint32_t IDM_ANIMATE = 110;
constexpr uint32_t IDM_GREY = 111;
constexpr uint32_t IDM_MODAL = 120;
constexpr uint32_t IDM_MODELESS = 121;
constexpr uint32_t IDM_MESSAGE = 122;
constexpr uint32_t IDM_OPEN = 123;
constexpr uint32_t IDM_SAVE = 124;
constexpr uint32_t IDM_COLOUR = 125;
constexpr uint32_t IDM_FONT = 126;
constexpr uint32_t IDM_HELP = 127;
constexpr uint32_t ANIM_TIMER = 1;
constexpr int32_t CANVAS_W = 900, CANVAS_H = 700;

// Single instance shared by all the window procedures. The handles of the child windows and the
// modeless dialog go back to 0 in their WM_DESTROY.
struct DemoState {
    Hwnd main = 0, canvas = 0, anim = 0;
    bool animate = true;
    int32_t scrollX = 0, scrollY = 0;
    // Stored independently of the scroll offsets, so the rectangles move with the drawing when it
    // scrolls.
    std::vector<Rect> boxes;  // in canvas coordinates
    bool dragging = false;
    // Between press and release these two points describe the outline now on the surface, which
    // has to be known exactly to erase it.
    Point dragFrom, dragTo;  // client coordinates
    int32_t ballX = 20, ballY = 30, ballDx = 3, ballDy = 2;
    uint32_t ticks = 0;
    Hwnd modeless = 0;
    std::string status = "Try the Dialogs menu";
    // What the dialogs edit, kept between openings.
    std::string name = "Picture 1";
    int32_t count = 12;
    bool sharpen = true;
    // Offset from ID_FAST, and index into the words of summary; it must stay within 0..2.
    uint32_t mode = 0;  // 0..2
    // item and palette are list positions, -1 when nothing is selected.
    int32_t item = 1, palette = 0, level = 40;
    std::array<Colorref, 16> custom{};
    Colorref colour = rgb(60, 90, 220);
    LogFont font;
    Colorref fontColour = rgb(0, 0, 0);
} g;

void set_status(std::string text) {
    g.status = std::move(text);
    // The status can change after the drawing window was closed; the text is then just kept.
    if (g.canvas) invalidate_rect(g.canvas, nullptr, false);
}

Rect normalized(Point a, Point b) {
    // Takes the corners in either order and adds 1 because right and bottom are exclusive: (10,
    // 40) and (30, 20) give left 10, top 20, right 31, bottom 41. A click without movement gives a
    // box of one pixel.
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

// ---- The drawing window -------------------------------------------------------------------------

void xor_box(Hwnd h) {
    const Hdc dc = get_dc(h);
    // Inverting the same pixels twice restores them, so one call draws the outline and a second
    // call with unchanged points removes it.
    set_rop2(dc, R2_NOT);
    // Without the null brush the inside would be inverted as well, not just the outline.
    select_object(dc, get_stock_object(NULL_BRUSH));
    const Rect r = normalized(g.dragFrom, g.dragTo);
    rectangle(dc, r.left, r.top, r.right, r.bottom);
    release_dc(h, dc);
}

void paint_canvas(Hwnd h) {
    PaintStruct ps;
    const Hdc dc = begin_paint(h, ps);
    // From here on drawing uses canvas coordinates: with scrollX at 100, canvas x 130 appears at
    // client x 30.
    set_viewport_org(dc, -g.scrollX, -g.scrollY);
    // The invalidate_rect calls for this window ask for no erasing, so this fill is what covers
    // the previous picture.
    fill_rect(dc, Rect{0, 0, CANVAS_W, CANVAS_H}, get_stock_object(WHITE_BRUSH));
    const Hpen grid = create_pen(PS_SOLID, 0, rgb(200, 200, 230));
    Hgdiobj old = select_object(dc, grid);
    for (int32_t x = 0; x < CANVAS_W; x += 50) move_to(dc, x, 0), line_to(dc, x, CANVAS_H);
    for (int32_t y = 0; y < CANVAS_H; y += 50) move_to(dc, 0, y), line_to(dc, CANVAS_W, y);
    // A pen has to be selected out of the device context before it is deleted; the brushes and the
    // font below follow the same order.
    select_object(dc, old);
    delete_object(grid);

    const Hpen thick = create_pen(PS_SOLID, 3, rgb(180, 0, 0));
    old = select_object(dc, thick);
    // A fan of twelve lines from the centre: i = 0 ends at x 30 and i = 11 at x 800, odd ones at
    // the top (y 40), even ones at the bottom (y 660).
    for (int32_t i = 0; i < 12; ++i) move_to(dc, 450, 350), line_to(dc, 450 + (i - 6) * 70, i % 2 ? 40 : 660);
    select_object(dc, old);
    delete_object(thick);

    const Colorref colours[] = {rgb(255, 200, 0), rgb(0, 160, 80), rgb(60, 90, 220), rgb(200, 60, 160)};
    for (int32_t i = 0; i < 4; ++i) {
        const Hbrush b = create_solid_brush(colours[i]);
        const Hgdiobj ob = select_object(dc, b);
        // Odd ellipses sit 60 pixels lower: i = 1 spans x 250 to 400 and y 180 to 280.
        ellipse(dc, 60 + i * 190, 120 + (i % 2) * 60, 60 + i * 190 + 150, 120 + (i % 2) * 60 + 100);
        select_object(dc, ob);
        delete_object(b);
    }
    // The rectangles are outlines, so what lies beneath them stays visible.
    select_object(dc, get_stock_object(NULL_BRUSH));
    for (const Rect& r : g.boxes) rectangle(dc, r.left, r.top, r.right, r.bottom);
    set_bk_mode(dc, TRANSPARENT);
    text_out(dc, 10, 8, "Drag the mouse here to draw rectangles");
    set_text_color(dc, rgb(0, 0, 160));
    text_out(dc, 10, 26, g.status);
    // Built anew on each paint from g.font, so a font chosen in the dialog shows with the next
    // repaint.
    const Hfont sample = create_font(g.font);
    const Hgdiobj oldFont = select_object(dc, sample);
    set_text_color(dc, g.fontColour);
    text_out(dc, 10, 46, "Sample text in the chosen font");
    select_object(dc, oldFont);
    delete_font(sample);
    end_paint(h, ps);
}

void scroll(Hwnd h, int bar, uint32_t code, int32_t thumbPos) {
    int32_t lo = 0, hi = 0;
    get_scroll_range(h, bar, lo, hi);
    // A reference, so the same code moves either offset and the assignment further down writes
    // straight into g.
    int32_t& pos = bar == SB_HORZ ? g.scrollX : g.scrollY;
    const Rect c = get_client_rect(h);
    // A page keeps 20 pixels of the old view in sight: a client width of 460 moves by 440. The
    // minimum of 1 keeps paging working in a tiny window.
    const int32_t page = std::max(1, (bar == SB_HORZ ? c.width() : c.height()) - 20);
    int32_t next = pos;
    switch (code) {
        case SB_LINEUP: next -= 20; break;
        case SB_LINEDOWN: next += 20; break;
        case SB_PAGEUP: next -= page; break;
        case SB_PAGEDOWN: next += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: next = thumbPos; break;
        case SB_TOP: next = lo; break;
        case SB_BOTTOM: next = hi; break;
        // Codes that ask for no movement, such as SB_ENDSCROLL, leave the position alone.
        default: return;
    }
    // Steps may overshoot: from 430 with a maximum of 440, a line down gives 450 and is cut to
    // 440. std::clamp needs its lower bound not above the upper one, hence the inner max.
    next = std::clamp(next, lo, std::max(lo, hi));
    // At either end of the range nothing moves, so the repaint is saved.
    if (next == pos) return;
    pos = next;
    set_scroll_pos(h, bar, pos);
    invalidate_rect(h, nullptr, false);
}

void fit_scroll_ranges(Hwnd h) {
    const Rect c = get_client_rect(h);
    // The range is the part of the canvas that does not fit: a client width of 460 leaves 440, and
    // one of 1000 leaves 0.
    const int32_t maxX = std::max(0, CANVAS_W - c.width()), maxY = std::max(0, CANVAS_H - c.height());
    // Enlarging the window can put the old offset beyond the new range. It is pulled back before
    // the bars are set, so that bars and drawing agree.
    g.scrollX = std::min(g.scrollX, maxX);
    g.scrollY = std::min(g.scrollY, maxY);
    set_scroll_range(h, SB_HORZ, 0, maxX);
    set_scroll_range(h, SB_VERT, 0, maxY);
    set_scroll_pos(h, SB_HORZ, g.scrollX);
    set_scroll_pos(h, SB_VERT, g.scrollY);
}

int64_t CANVASPROC(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case WM_SIZE:
            fit_scroll_ranges(h);
            invalidate_rect(h, nullptr, false);
            return 0;
        case WM_PAINT:
            paint_canvas(h);
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
            scroll(h, message == WM_HSCROLL ? SB_HORZ : SB_VERT, scroll_code(wParam), scroll_position(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            set_focus(h);
            // With the capture, moves and the release still arrive when the pointer leaves the
            // window; otherwise a drag could stay open.
            set_capture(h);
            g.dragging = true;
            g.dragFrom = g.dragTo = point_of(lParam);
            // Draws the first outline, since the first move begins by erasing one.
            xor_box(h);
            return 0;
        case WM_MOUSEMOVE:
            if (g.dragging) {
                // Erase, move the point, draw: changing dragTo before the first call would leave
                // the old outline behind and invert other pixels.
                xor_box(h);
                g.dragTo = point_of(lParam);
                xor_box(h);
            }
            return 0;
        case WM_LBUTTONUP:
            if (g.dragging) {
                // Removes the last outline while dragTo still holds the point it was drawn with;
                // the final box uses the release point instead.
                xor_box(h);
                g.dragging = false;
                release_capture();
                Rect r = normalized(g.dragFrom, point_of(lParam));
                // From client to canvas coordinates, the reverse of the shift in paint_canvas:
                // client x 30 with scrollX at 100 is stored as 130.
                r.left += g.scrollX, r.right += g.scrollX, r.top += g.scrollY, r.bottom += g.scrollY;
                g.boxes.push_back(r);
                invalidate_rect(h, nullptr, false);
            }
            return 0;
        case WM_DESTROY:
            // From now on set_status and the Clear command skip the window.
            g.canvas = 0;
            return 0;
        default:
            return def_window_proc(h, message, wParam, lParam);
    }
}

// ---- The animation window -----------------------------------------------------------------------

void step_ball(Hwnd h) {
    const Rect c = get_client_rect(h);
    const int32_t d = 30;
    const Hdc dc = get_dc(h);
    // Blackens the ball's old place before the position changes; afterwards that place would no
    // longer be known. The drawing goes straight to the window, outside WM_PAINT.
    fill_rect(dc, Rect{g.ballX, g.ballY, g.ballX + d, g.ballY + d}, get_stock_object(BLACK_BRUSH));
    g.ballX += g.ballDx;
    g.ballY += g.ballDy;
    // In a width of 260, x 228 + 3 = 231 puts the right edge at 261, so the direction turns and x
    // becomes 230. Without the clamp a ball left outside by a smaller window could turn round on
    // every tick and never get back. The inner max covers a window smaller than the ball.
    if (g.ballX < 0 || g.ballX + d > c.width()) g.ballDx = -g.ballDx, g.ballX = std::clamp(g.ballX, 0, std::max(0, c.width() - d));
    if (g.ballY < 0 || g.ballY + d > c.height()) g.ballDy = -g.ballDy, g.ballY = std::clamp(g.ballY, 0, std::max(0, c.height() - d));
    // The remainders keep red within 128..255 and blue within 128..255: tick 50 gives red 150 and
    // blue 155.
    const Hbrush b = create_solid_brush(rgb(uint8_t(128 + (g.ticks * 3) % 128), 220, uint8_t(255 - (g.ticks * 2) % 128)));
    const Hgdiobj ob = select_object(dc, b);
    select_object(dc, get_stock_object(NULL_PEN));
    ellipse(dc, g.ballX, g.ballY, g.ballX + d, g.ballY + d);
    select_object(dc, ob);
    delete_object(b);
    release_dc(h, dc);
    ++g.ticks;
}

int64_t ANIMPROC(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case WM_CREATE:
            // Starts running at once, matching the initial value of g.animate; the Animate command
            // later stops and restarts the timer under this same id.
            set_timer(h, ANIM_TIMER, 30);
            return 0;
        case WM_TIMER:
            step_ball(h);
            return 0;
        case WM_DESTROY:
            g.anim = 0;
            return 0;
        default:
            return def_window_proc(h, message, wParam, lParam);
    }
}

// ---- The dialogs ----------------------------------------------------------------------------------

constexpr uint32_t ID_NAME = 200, ID_COUNT = 201, ID_SHARPEN = 202, ID_FAST = 203, ID_BALANCED = 204, ID_EXACT = 205,
                   ID_ITEMS = 206, ID_PALETTE = 207, ID_LEVEL = 208, ID_LEVEL_TEXT = 209, ID_RESET = 210,
                   ID_ICON = 211, ID_FRAME = 212, ID_RULE = 213, ID_MODE_BOX = 214, ID_NOTE = 215;

// List positions are used as indexes into these two arrays, so the controls must hold the entries
// in this same order.
const char* const kItems[] = {"Blur", "Emboss", "Mosaic", "Posterise", "Ripple", "Sharpen", "Solarise", "Twirl",
                              "Wave"};
const char* const kPalettes[] = {"Grey ramp", "Rainbow", "Fire", "Sea"};

// Both dialogs hold one of every kind of control; the modeless one has Apply and Close.
DialogTemplate every_control(std::string name, std::string caption, bool modal) {
    DialogTemplate t;
    t.name = std::move(name);
    t.caption = std::move(caption);
    t.cx = 252;
    t.cy = 164;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | (modal ? 0u : WS_VISIBLE);
    // The ids of the three radio buttons must stay consecutive and in this order, because they are
    // handled as a range and as ID_FAST plus g.mode. WS_GROUP on the first one opens their group.
    // Labels with id 0 are never addressed by the program.
    t.items = {
        ltext(0, "&Name:", 8, 10, 34, 8),
        edit_text(ID_NAME, 44, 8, 80, 12),
        ltext(0, "C&ount:", 8, 26, 34, 8),
        edit_text(ID_COUNT, 44, 24, 30, 12, ES_NUMBER | ES_RIGHT),
        ltext(ID_NOTE, "(digits only)", 78, 26, 50, 8),
        check_box(ID_SHARPEN, "&Sharpen edges", 8, 42, 110, 10),
        group_box(ID_MODE_BOX, "Mode", 8, 56, 116, 52),
        radio_button(ID_FAST, "&Fast", 16, 68, 90, 10, WS_GROUP),
        radio_button(ID_BALANCED, "&Balanced", 16, 80, 90, 10),
        radio_button(ID_EXACT, "&Exact", 16, 92, 90, 10),
        ltext(0, "&Effect:", 134, 8, 50, 8),
        list_box(ID_ITEMS, 134, 18, 110, 52, WS_VSCROLL | WS_GROUP),
        ltext(0, "&Palette:", 134, 76, 40, 8),
        combo_box(ID_PALETTE, 176, 74, 68, 60, CBS_DROPDOWNLIST | WS_GROUP),
        ltext(0, "Level:", 134, 96, 26, 8),
        scroll_bar(ID_LEVEL, 162, 95, 58, 10, SBS_HORZ | WS_TABSTOP | WS_GROUP),
        rtext(ID_LEVEL_TEXT, "0", 222, 96, 22, 8),
        icon(ID_ICON, "DemoIcon", 12, 116),
        static_shape(ID_FRAME, SS_BLACKFRAME, 8, 112, 24, 24),
        ctext(0, "A static icon in a black frame; a grey rule below", 36, 120, 208, 8),
        static_shape(ID_RULE, SS_GRAYRECT, 8, 140, 236, 1),
        def_push_button(modal ? IDOK : ID_RESET + 1, modal ? "OK" : "&Apply", 86, 146, 50, 14),
        push_button(IDCANCEL, modal ? "Cancel" : "&Close", 140, 146, 50, 14),
        push_button(ID_RESET, "&Reset", 194, 146, 50, 14),
    };
    return t;
}

constexpr uint32_t ID_APPLY = ID_RESET + 1;

void show_level(Hwnd d) {
    // The number does not follow the bar by itself, so this has to run after each change of the
    // position.
    set_dlg_item_int(d, ID_LEVEL_TEXT, scroll_control_get_pos(get_dlg_item(d, ID_LEVEL)));
}

void load_dialog(Hwnd d) {
    set_dlg_item_text(d, ID_NAME, g.name);
    set_dlg_item_int(d, ID_COUNT, g.count);
    check_dlg_button(d, ID_SHARPEN, g.sharpen);
    // Checks one button of the range and clears the others: mode 1 checks ID_BALANCED.
    check_radio_button(d, ID_FAST, ID_EXACT, ID_FAST + g.mode);
    // A stored -1 stays -1 when widened, which the message takes as no selection, so an empty
    // choice comes back as one.
    send_dlg_item_message(d, ID_ITEMS, LB_SETCURSEL, uint64_t(g.item));
    send_dlg_item_message(d, ID_PALETTE, CB_SETCURSEL, uint64_t(g.palette));
    scroll_control_set_pos(get_dlg_item(d, ID_LEVEL), g.level, true);
    show_level(d);
}

void store_dialog(Hwnd d) {
    g.name = get_dlg_item_text(d, ID_NAME);
    g.count = get_dlg_item_int(d, ID_COUNT);
    g.sharpen = is_dlg_button_checked(d, ID_SHARPEN);
    // If no button is checked, g.mode keeps its former value and remains a valid index for
    // summary.
    for (uint32_t i = 0; i < 3; ++i)
        if (is_dlg_button_checked(d, ID_FAST + i)) g.mode = i;
    // LB_ERR is stored as it comes, -1; summary tests for it before using the index.
    g.item = int32_t(send_dlg_item_message(d, ID_ITEMS, LB_GETCURSEL));
    g.palette = int32_t(send_dlg_item_message(d, ID_PALETTE, CB_GETCURSEL));
    g.level = scroll_control_get_pos(get_dlg_item(d, ID_LEVEL));
}

std::string summary() {
    static const char* const modes[] = {"fast", "balanced", "exact"};
    char buf[256];
    // A long name can fill the buffer; snprintf then stops at 255 bytes plus the zero, and the end
    // of the line is missing.
    std::snprintf(buf, sizeof buf, "\"%s\", count %d, %s, %s, %s, %s, level %d", g.name.c_str(), int(g.count),
                  g.sharpen ? "sharpened" : "not sharpened", modes[g.mode],
                  g.item >= 0 ? kItems[g.item] : "no effect", g.palette >= 0 ? kPalettes[g.palette] : "no palette",
                  int(g.level));
    return buf;
}

int64_t EVERYPROC(Hwnd d, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // The lists are filled before load_dialog, which selects by index and needs the items
            // to be there.
            for (const char* s : kItems) send_dlg_item_message(d, ID_ITEMS, LB_ADDSTRING, 0, text_param(s));
            for (const char* s : kPalettes) send_dlg_item_message(d, ID_PALETTE, CB_ADDSTRING, 0, text_param(s));
            scroll_control_set_range(get_dlg_item(d, ID_LEVEL), 0, 100, false);
            load_dialog(d);
            return 1;
        case WM_HSCROLL: {
            const Hwnd bar = Hwnd(lParam);
            // The bar leaves moving to its parent: the new position is worked out from the current
            // one and set below.
            int32_t pos = scroll_control_get_pos(bar);
            switch (scroll_code(wParam)) {
                case SB_LINEUP: pos -= 1; break;
                case SB_LINEDOWN: pos += 1; break;
                case SB_PAGEUP: pos -= 10; break;
                case SB_PAGEDOWN: pos += 10; break;
                case SB_TOP: pos = 0; break;
                case SB_BOTTOM: pos = 100; break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: pos = scroll_position(wParam); break;
                // Other codes end here, before the position or the number is touched.
                default: return 1;
            }
            // Line up at 0 gives -1 and is cut back to 0; a page down at 95 gives 105 and ends at
            // 100.
            scroll_control_set_pos(bar, std::clamp(pos, 0, 100), true);
            show_level(d);
            return 1;
        }
        case WM_COMMAND:
            switch (command_id(wParam)) {
                case IDOK:
                case ID_APPLY:
                    // Has to come first, since summary reads from g and not from the controls.
                    store_dialog(d);
                    set_status((is_dialog(d) && d == g.modeless ? "Modeless dialog: " : "Modal dialog: ") + summary());
                    // OK closes the dialog, Apply stores the values and leaves it open.
                    if (command_id(wParam) == IDOK) end_dialog(d, IDOK);
                    return 1;
                case IDCANCEL:
                    // Nothing was written to g since the last store, so the edits are dropped and
                    // the next opening shows the old values.
                    end_dialog(d, IDCANCEL);
                    return 1;
                // Changes the controls alone; g keeps its values until OK or Apply stores them.
                case ID_RESET:
                    // The program changes the controls: the widgets follow.
                    set_dlg_item_text(d, ID_NAME, "Picture 1");
                    set_dlg_item_int(d, ID_COUNT, 12);
                    check_dlg_button(d, ID_SHARPEN, true);
                    check_radio_button(d, ID_FAST, ID_EXACT, ID_FAST);
                    send_dlg_item_message(d, ID_ITEMS, LB_SETCURSEL, 1);
                    send_dlg_item_message(d, ID_PALETTE, CB_SETCURSEL, 0);
                    scroll_control_set_pos(get_dlg_item(d, ID_LEVEL), 40, true);
                    show_level(d);
                    return 1;
                case ID_ITEMS:
                    // A double click on an effect names the picture after it.
                    if (command_notification(wParam) == LBN_DBLCLK) {
                        // The selection is made before LBN_DBLCLK is sent, so this is the item
                        // that was double-clicked.
                        const int64_t i = send_dlg_item_message(d, ID_ITEMS, LB_GETCURSEL);
                        if (i >= 0) set_dlg_item_text(d, ID_NAME, kItems[i]);
                    }
                    return 1;
                default:
                    return 0;
            }
        case WM_DESTROY:
            // The modal dialog uses this procedure too, and its end must not clear the handle of a
            // modeless one that is still open.
            if (d == g.modeless) g.modeless = 0;
            return 0;
        default:
            return 0;
    }
}

void register_dialogs() {
    register_dialog_template(every_control("DemoModal", "Modal dialog: every control", true));
    register_dialog_template(every_control("DemoModeless", "Modeless dialog: every control", false));
    IconPicture pic;
    pic.width = pic.height = 32;
    // The pixel count must match width times height, or the registration is refused.
    pic.pixels.resize(32 * 32);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            // r2 is the squared distance from (16, 16), which avoids a root: below 100 (radius 10)
            // is gold, below 196 (radius 14) red, the rest transparent. The pixel (16, 4) has r2 =
            // 144 and is red.
            const int32_t dx = x - 16, dy = y - 16, r2 = dx * dx + dy * dy;
            const uint32_t ring = r2 < 100 ? 0xFFFFD700u : r2 < 196 ? 0xFFC03030u : 0u;
            pic.pixels[size_t(y * 32 + x)] = ring;
        }
    register_icon_picture("DemoIcon", std::move(pic));
    // The array starts zeroed, which would be sixteen blacks, so it is made white before two
    // entries are set.
    g.custom.fill(rgb(255, 255, 255));
    g.custom[0] = rgb(255, 0, 0);
    g.custom[1] = rgb(0, 128, 0);
    g.font.face = "DejaVu Serif";
    g.font.height = -18;
}

// The common dialogs' Help buttons come here.
int64_t HELPHOOK(Hwnd, uint32_t message, uint64_t wParam, int64_t) {
    if (message == WM_COMMAND && command_id(wParam) == kCommonHelpId) help_topic("Choosing files and colours");
    return 0;
}

std::string hex(Colorref c) {
    char buf[16];
    // rgb(60, 90, 220) becomes "#3C5ADC".
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", red_of(c), green_of(c), blue_of(c));
    return buf;
}

void dialog_command(Hwnd h, uint32_t id) {
    switch (id) {
        case IDM_MODAL: {
            const int64_t r = dialog_box("DemoModal", h, &EVERYPROC);
            // After OK the procedure has already set the status from the stored values, so only
            // the cancelled case is reported here.
            if (r == IDCANCEL) set_status("Modal dialog: cancelled");
            break;
        }
        case IDM_MODELESS:
            // There is at most one modeless dialog: choosing the command again brings the open one
            // forward. A new one gets into g.modeless once create_dialog has returned.
            if (g.modeless) set_active_window(g.modeless);
            else g.modeless = create_dialog("DemoModeless", h, &EVERYPROC);
            break;
        case IDM_MESSAGE: {
            const int32_t a = message_box(h, "Keep the rectangles you drew?", "Message box", MB_YESNOCANCEL | MB_ICONQUESTION);
            // Every answer other than Yes and No is shown as Cancel.
            set_status(std::string("Message box: ") + (a == int32_t(IDYES) ? "Yes" : a == int32_t(IDNO) ? "No" : "Cancel"));
            break;
        }
        case IDM_OPEN:
        case IDM_SAVE: {
            FileDialogRequest r;
            r.owner = h;
            // One request serves both commands: saving asks before overwriting and suggests a
            // name, opening allows several files.
            r.save = id == IDM_SAVE;
            r.title = r.save ? "Save picture as" : "Open pictures";
            r.filters = parse_file_filters("Pictures|*.bmp;*.tif;*.png|All files|*.*");
            r.fileName = r.save ? "picture.bmp" : "";
            r.defaultExt = "bmp";
            r.overwritePrompt = r.save;
            r.multiSelect = !r.save;
            r.hideReadOnly = true;
            r.showHelp = true;
            r.hook = &HELPHOOK;
            FileDialogAnswer a;
            if (!file_dialog(r, a)) {
                set_status(r.save ? "Save: cancelled" : "Open: cancelled");
                break;
            }
            // Two chosen files a and b give "Open 2 file(s): a, b".
            std::string s = (r.save ? "Save as: " : "Open " + std::to_string(a.paths.size()) + " file(s): ");
            for (size_t i = 0; i < a.paths.size(); ++i) s += (i ? ", " : "") + a.paths[i];
            set_status(s);
            break;
        }
        case IDM_COLOUR: {
            ColorDialogRequest r;
            r.owner = h;
            r.initial = g.colour;
            r.custom = g.custom;
            r.showHelp = true;
            r.hook = &HELPHOOK;
            ColorDialogAnswer a;
            const bool ok = color_dialog(r, a);
            // Taken over before ok is looked at, so the custom colours do not depend on a colour
            // being chosen.
            g.custom = a.custom;
            if (ok) g.colour = a.color;
            set_status(ok ? "Colour: " + hex(a.color) : "Colour: cancelled");
            break;
        }
        case IDM_FONT: {
            FontDialogRequest r;
            r.owner = h;
            r.font = g.font;
            r.color = g.fontColour;
            FontDialogAnswer a;
            if (font_dialog(r, a)) {
                g.font = a.font;
                g.fontColour = a.color;
                // The height is held as a negative number of pixels, so -18 is shown as "18 px".
                set_status("Font: " + a.font.face + ", " + std::to_string(-a.font.height) + " px, weight " +
                           std::to_string(a.font.weight) + (a.font.italic ? ", italic" : "") + ", " + hex(a.color));
            } else {
                set_status("Font: cancelled");
            }
            break;
        }
        case IDM_HELP:
            help_topic("Using the demonstration");
            break;
        default:
            break;
    }
}

// ---- The main window ------------------------------------------------------------------------------

int64_t MAINPROC(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case WM_CREATE:
            // g.main is not set yet at this point, because create_window for the main window has
            // not returned; h is therefore used as the parent.
            g.canvas = create_window("DemoCanvas", "Drawing",
                                     WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL,
                                     20, 20, 460, 360, h, 1);
            g.anim = create_window("DemoAnim", "Animation", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_BORDER,
                                   500, 60, 260, 220, h, 2);
            return 0;
        case WM_INITMENUPOPUP:
            // Brings the check mark in line with g.animate each time a menu is about to open.
            check_menu_item(get_menu(h), IDM_ANIMATE, g.animate);
            return 0;
        case WM_COMMAND:
            switch (command_id(wParam)) {
                case IDM_EXIT:
                    // Leads to WM_DESTROY below, which posts the quit message that ends the loop
                    // in demo_main.
                    destroy_window(h);
                    break;
                case IDM_CLEAR:
                    g.boxes.clear();
                    if (g.canvas) invalidate_rect(g.canvas, nullptr, false);
                    break;
                case IDM_MODAL:
                case IDM_MODELESS:
                case IDM_MESSAGE:
                case IDM_OPEN:
                case IDM_SAVE:
                case IDM_COLOUR:
                case IDM_FONT:
                case IDM_HELP:
                    dialog_command(h, command_id(wParam));
                    break;
                case IDM_ANIMATE:
                    g.animate = !g.animate;
                    check_menu_item(get_menu(h), IDM_ANIMATE, g.animate);
                    // With the animation window closed, just the flag and the check mark change.
                    if (g.anim && g.animate) set_timer(g.anim, ANIM_TIMER, 30);
                    if (g.anim && !g.animate) kill_timer(g.anim, ANIM_TIMER);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_DESTROY:
            post_quit_message(0);
            return 0;
        default:
            return def_window_proc(h, message, wParam, lParam);
    }
}

int demo_main() {
    WindowClass main;
    main.name = "DemoMain";
    main.proc = &MAINPROC;
    main.background = get_stock_object(GRAY_BRUSH);
    main.cursor = standard_cursor(StandardCursor::Arrow);
    WindowClass canvas;
    canvas.name = "DemoCanvas";
    // This class gets no background brush; paint_canvas fills the ground itself.
    canvas.proc = &CANVASPROC;
    canvas.cursor = standard_cursor(StandardCursor::Cross);
    WindowClass anim;
    anim.name = "DemoAnim";
    anim.proc = &ANIMPROC;
    anim.background = get_stock_object(BLACK_BRUSH);
    anim.cursor = standard_cursor(StandardCursor::Arrow);
    // Classes, menu and dialog templates are registered before the main window is made, because
    // its WM_CREATE creates windows of the other two classes and load_menu looks the menu up by
    // name.
    register_class(main);
    register_class(canvas);
    register_class(anim);

    register_menu_resource("DemoMenu", {
        {"&File", {{"&Clear drawing", IDM_CLEAR}, menu_separator(), {"E&xit", IDM_EXIT}}},
        {"&Options", {{"&Animate", IDM_ANIMATE, MF_CHECKED}, {"&Greyed item", IDM_GREY, MF_GRAYED}}},
        {"&Dialogs",
         {{"&Modal dialog...", IDM_MODAL},
          {"Mode&less dialog...", IDM_MODELESS},
          menu_separator(),
          {"Message &box...", IDM_MESSAGE},
          {"&Open files...", IDM_OPEN},
          {"&Save file...", IDM_SAVE},
          {"&Colour...", IDM_COLOUR},
          {"&Font...", IDM_FONT},
          menu_separator(),
          {"&Help topic", IDM_HELP}}},
    });
    register_dialogs();
    g.main = create_window("DemoMain", "Window system demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 820, 500, 0,
                           load_menu("DemoMenu"));
    if (!g.main) return 1;
    Msg m;
    while (get_message(m)) {
        // The modeless dialog sees each message first, for its keyboard handling. One it has dealt
        // with must not be dispatched again.
        if (g.modeless && is_dialog_message(g.modeless, m)) continue;
        translate_message(m);
        dispatch_message(m);
    }
    // The quit message carries the exit code given to post_quit_message.
    return int(int64_t(m.wParam));
}

}  // namespace

// demo_main is handed over as a function for run_application to call, so the presenter's setup
// surrounds the whole program.
int main(int argc, char** argv) { return plat::qt::run_application(argc, argv, demo_main); }
