// The link between the window-system model and what shows it. The model (windows, messages,
// surfaces, menus) knows no toolkit; a presenter shows it to a person (platform/qt/) or to a
// test (platform/headless/), feeds the person's input back through the input_* calls below, and
// keeps the clock.
//
// The loop: get_message takes what the model has (queued messages and input, paints, due
// timers). When there is nothing, it calls wait_for_event(deadline) with the time the next timer
// is due, and looks again when that returns. peek_message, which never waits, calls
// poll_events() before it answers that there is nothing. A toolkit presenter pumps its own events there:
// each event it turns into input_* calls, and it returns once it has handled a batch or the
// deadline has passed (for Qt: processEvents with WaitForMoreEvents, woken by a single-shot
// timer at the deadline). Returning early is harmless; the model asks again.
//
// Inside wait_for_event a presenter may call every input_* function; the ones that act at once
// (menu notices, placement, activation) run window procedures there and then, as a toolkit's
// own modal menu and sizing loops would.
//
// Notices (window_changed, surface_changed, ...) are made while the model changes; a presenter
// reads the new state through the public calls (get_window_rect, frame_layout, window_surface,
// get_scroll_range, the menu queries, query_min_max_info for the limits of a sizing frame) and
// must not call anything that sends messages from inside a notice. Child windows are drawn by
// the presenter inside their parent's client area with frame_layout's caption, frame and scroll
// bars; the model hit-tests them, so a presenter hands on raw mouse input and nothing more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/metrics.h"
#include "platform/types.h"

namespace plat {

// What a window_changed notice is about (flags, several at once).
enum WindowChange : uint32_t {
    CHANGE_GEOMETRY = 0x01,  // rectangle, client size, frame layout, minimised or maximised
    CHANGE_VISIBILITY = 0x02,
    CHANGE_ZORDER = 0x04,
    CHANGE_TITLE = 0x08,
    CHANGE_ENABLED = 0x10,
    CHANGE_SCROLLBARS = 0x20,  // range, position or tracking of a standard scroll bar
    CHANGE_MENU = 0x40,        // another menu bar
    CHANGE_ACTIVE = 0x80,      // became or stopped being the active window
};

class Presenter {
public:
    virtual ~Presenter() = default;

    // Milliseconds of a monotonic clock; timers run on it.
    virtual uint64_t now_ms() = 0;
    // Nothing is queued, nothing to paint, no timer due: wait until input has been fed in or the
    // clock reaches deadlineMs (UINT64_MAX: no timer pending). May throw to end a test.
    virtual void wait_for_event(uint64_t deadlineMs) = 0;
    // peek_message found nothing: feed in whatever input has arrived, without waiting. A task
    // that pumps with peek_message (the progress window) keeps the display alive through this;
    // for Qt, processEvents without waiting (as often as the presenter finds affordable).
    virtual void poll_events() {}
    virtual SystemMetrics metrics() { return SystemMetrics{}; }

    virtual void window_created(Hwnd) {}
    virtual void window_destroyed(Hwnd) {}
    virtual void window_changed(Hwnd, uint32_t /*WindowChange flags*/) {}
    // Pixels of the window's client surface changed inside rect (client coordinates).
    virtual void surface_changed(Hwnd, const Rect&) {}
    virtual void menu_changed(Hmenu) {}      // items, texts, checks or greying of a menu
    virtual void cursor_changed(Hcursor) {}  // the current cursor
    virtual void capture_changed(Hwnd) {}    // the window with the mouse capture, or 0
    virtual void focus_changed(Hwnd) {}      // the window with the keyboard focus, or 0
};

// Installs the presenter (nullptr removes it). Without one the clock stands still at 0 and
// get_message answers a wait with WM_QUIT rather than blocking.
void set_presenter(Presenter* presenter);
Presenter* current_presenter();

// ---- Input from the presenter ----------------------------------------------------------------------
// Mouse and key input is queued in order and routed when taken from the queue, so capture, focus
// and enabled state are those of that moment. Points are screen coordinates of the model.

enum class MouseButton { Left, Right, Middle };

void input_mouse_move(Point screen);
void input_mouse_button(MouseButton button, bool down, Point screen);
// character: what a key-down types (0 for none); translate_message makes WM_CHAR of it.
void input_key(uint32_t vk, bool down, uint32_t character = 0);
// A character typed without a key press of its own (input methods).
void input_char(uint32_t character);
// Files dropped at a screen point; the window under it (or its nearest ancestor that accepts
// files) gets WM_DROPFILES. False when no such window is there or it is disabled.
bool input_drop_files(Point screen, const std::vector<std::string>& paths);

// The menu bar of a top-level window, used by the person: opening the bar sends WM_INITMENU,
// opening a pop-up sends WM_INITMENUPOPUP (both at once, before the menu shows); choosing an item
// queues WM_COMMAND. A disabled window's menu, and grey or unknown items, do nothing (false).
bool input_menu_open(Hwnd h);
bool input_menu_popup(Hwnd h, Hmenu popup);
bool input_menu_command(Hwnd h, uint32_t id);

// Frame operations of top-level windows done by the presenter's own window frames: the close box
// queues WM_CLOSE; placing applies the size limits of WM_GETMINMAXINFO and sends WM_MOVE and
// WM_SIZE; show commands are SW_MINIMIZE, SW_SHOWMAXIMIZED and SW_RESTORE; activation follows
// a click on the frame. Disabled windows refuse them all.
bool input_close(Hwnd h);
bool input_place_window(Hwnd h, const Rect& screenRect);
bool input_show_state(Hwnd h, int command);
bool input_activate(Hwnd h);

// True while queued messages or input wait to be taken (paints and timers not counted).
bool input_pending();
// When the next timer is due on the presenter clock; UINT64_MAX when none is set.
uint64_t next_timer_due();

}  // namespace plat
