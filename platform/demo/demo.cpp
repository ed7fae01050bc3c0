// A small program that shows the window-system layer working on its own, through the Qt
// presenter: a main window with a menu, a sizable drawing window with scroll bars (drag to draw
// rectangles with an exclusive-or outline) and a window with a timer-driven animation.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/cursor.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/qt/qt_presenter.h"
#include "platform/window.h"

using namespace plat;

namespace {

constexpr uint32_t IDM_CLEAR = 100;
constexpr uint32_t IDM_EXIT = 101;
constexpr uint32_t IDM_ANIMATE = 110;
constexpr uint32_t IDM_GREY = 111;
constexpr uint32_t ANIM_TIMER = 1;
constexpr int32_t CANVAS_W = 900, CANVAS_H = 700;

struct DemoState {
    Hwnd main = 0, canvas = 0, anim = 0;
    bool animate = true;
    int32_t scrollX = 0, scrollY = 0;
    std::vector<Rect> boxes;  // in canvas coordinates
    bool dragging = false;
    Point dragFrom, dragTo;  // client coordinates
    int32_t ballX = 20, ballY = 30, ballDx = 3, ballDy = 2;
    uint32_t ticks = 0;
} g;

Rect normalized(Point a, Point b) {
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

// ---- The drawing window -------------------------------------------------------------------------

void xor_box(Hwnd h) {
    const Hdc dc = get_dc(h);
    set_rop2(dc, R2_NOT);
    select_object(dc, get_stock_object(NULL_BRUSH));
    const Rect r = normalized(g.dragFrom, g.dragTo);
    rectangle(dc, r.left, r.top, r.right, r.bottom);
    release_dc(h, dc);
}

void paint_canvas(Hwnd h) {
    PaintStruct ps;
    const Hdc dc = begin_paint(h, ps);
    set_viewport_org(dc, -g.scrollX, -g.scrollY);
    fill_rect(dc, Rect{0, 0, CANVAS_W, CANVAS_H}, get_stock_object(WHITE_BRUSH));
    const Hpen grid = create_pen(PS_SOLID, 0, rgb(200, 200, 230));
    Hgdiobj old = select_object(dc, grid);
    for (int32_t x = 0; x < CANVAS_W; x += 50) move_to(dc, x, 0), line_to(dc, x, CANVAS_H);
    for (int32_t y = 0; y < CANVAS_H; y += 50) move_to(dc, 0, y), line_to(dc, CANVAS_W, y);
    select_object(dc, old);
    delete_object(grid);

    const Hpen thick = create_pen(PS_SOLID, 3, rgb(180, 0, 0));
    old = select_object(dc, thick);
    for (int32_t i = 0; i < 12; ++i) move_to(dc, 450, 350), line_to(dc, 450 + (i - 6) * 70, i % 2 ? 40 : 660);
    select_object(dc, old);
    delete_object(thick);

    const Colorref colours[] = {rgb(255, 200, 0), rgb(0, 160, 80), rgb(60, 90, 220), rgb(200, 60, 160)};
    for (int32_t i = 0; i < 4; ++i) {
        const Hbrush b = create_solid_brush(colours[i]);
        const Hgdiobj ob = select_object(dc, b);
        ellipse(dc, 60 + i * 190, 120 + (i % 2) * 60, 60 + i * 190 + 150, 120 + (i % 2) * 60 + 100);
        select_object(dc, ob);
        delete_object(b);
    }
    select_object(dc, get_stock_object(NULL_BRUSH));
    for (const Rect& r : g.boxes) rectangle(dc, r.left, r.top, r.right, r.bottom);
    set_bk_mode(dc, TRANSPARENT);
    text_out(dc, 10, 8, "Drag the mouse here to draw rectangles");
    end_paint(h, ps);
}

void scroll(Hwnd h, int bar, uint32_t code, int32_t thumbPos) {
    int32_t lo = 0, hi = 0;
    get_scroll_range(h, bar, lo, hi);
    int32_t& pos = bar == SB_HORZ ? g.scrollX : g.scrollY;
    const Rect c = get_client_rect(h);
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
        default: return;
    }
    next = std::clamp(next, lo, std::max(lo, hi));
    if (next == pos) return;
    pos = next;
    set_scroll_pos(h, bar, pos);
    invalidate_rect(h, nullptr, false);
}

void fit_scroll_ranges(Hwnd h) {
    const Rect c = get_client_rect(h);
    const int32_t maxX = std::max(0, CANVAS_W - c.width()), maxY = std::max(0, CANVAS_H - c.height());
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
            set_capture(h);
            g.dragging = true;
            g.dragFrom = g.dragTo = point_of(lParam);
            xor_box(h);
            return 0;
        case WM_MOUSEMOVE:
            if (g.dragging) {
                xor_box(h);
                g.dragTo = point_of(lParam);
                xor_box(h);
            }
            return 0;
        case WM_LBUTTONUP:
            if (g.dragging) {
                xor_box(h);
                g.dragging = false;
                release_capture();
                Rect r = normalized(g.dragFrom, point_of(lParam));
                r.left += g.scrollX, r.right += g.scrollX, r.top += g.scrollY, r.bottom += g.scrollY;
                g.boxes.push_back(r);
                invalidate_rect(h, nullptr, false);
            }
            return 0;
        case WM_DESTROY:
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
    fill_rect(dc, Rect{g.ballX, g.ballY, g.ballX + d, g.ballY + d}, get_stock_object(BLACK_BRUSH));
    g.ballX += g.ballDx;
    g.ballY += g.ballDy;
    if (g.ballX < 0 || g.ballX + d > c.width()) g.ballDx = -g.ballDx, g.ballX = std::clamp(g.ballX, 0, std::max(0, c.width() - d));
    if (g.ballY < 0 || g.ballY + d > c.height()) g.ballDy = -g.ballDy, g.ballY = std::clamp(g.ballY, 0, std::max(0, c.height() - d));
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

// ---- The main window ------------------------------------------------------------------------------

int64_t MAINPROC(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case WM_CREATE:
            g.canvas = create_window("DemoCanvas", "Drawing",
                                     WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL,
                                     20, 20, 460, 360, h, 1);
            g.anim = create_window("DemoAnim", "Animation", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_BORDER,
                                   500, 60, 260, 220, h, 2);
            return 0;
        case WM_INITMENUPOPUP:
            check_menu_item(get_menu(h), IDM_ANIMATE, g.animate);
            return 0;
        case WM_COMMAND:
            switch (command_id(wParam)) {
                case IDM_EXIT:
                    destroy_window(h);
                    break;
                case IDM_CLEAR:
                    g.boxes.clear();
                    if (g.canvas) invalidate_rect(g.canvas, nullptr, false);
                    break;
                case IDM_ANIMATE:
                    g.animate = !g.animate;
                    check_menu_item(get_menu(h), IDM_ANIMATE, g.animate);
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
    canvas.proc = &CANVASPROC;
    canvas.cursor = standard_cursor(StandardCursor::Cross);
    WindowClass anim;
    anim.name = "DemoAnim";
    anim.proc = &ANIMPROC;
    anim.background = get_stock_object(BLACK_BRUSH);
    anim.cursor = standard_cursor(StandardCursor::Arrow);
    register_class(main);
    register_class(canvas);
    register_class(anim);

    register_menu_resource("DemoMenu", {
        {"&File", {{"&Clear drawing", IDM_CLEAR}, menu_separator(), {"E&xit", IDM_EXIT}}},
        {"&Options", {{"&Animate", IDM_ANIMATE, MF_CHECKED}, {"&Greyed item", IDM_GREY, MF_GRAYED}}},
    });
    g.main = create_window("DemoMain", "Window system demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 820, 500, 0,
                           load_menu("DemoMenu"));
    if (!g.main) return 1;
    Msg m;
    while (get_message(m)) {
        translate_message(m);
        dispatch_message(m);
    }
    return int(int64_t(m.wParam));
}

}  // namespace

int main(int argc, char** argv) { return plat::qt::run_application(argc, argv, demo_main); }
