// The test interface of the headless presenter: no display, a fake clock, input injected as a
// person would give it, and surfaces read back as pixels. Tests of every subsystem use this and
// nothing of the layer's tables.
//
// Running: every input call below queues its input and then runs the loop until idle (queued
// messages, paints and due timers dispatched), so the effects are there when it returns. Called
// from inside a wait or idle handler, input calls only queue; the loop that called the handler
// takes them.
//
// Waiting: when the program's own get_message (its main loop, a paused progress loop, a modal
// loop) finds nothing and would wait, the wait handler runs. It feeds input or advances the
// clock and answers true; answering false, or having no handler, throws Stall, so a test never
// hangs: it fails with a message saying what the loop was waiting for.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/metrics.h"
#include "platform/presenter.h"
#include "platform/types.h"

namespace plat::headless {

// The loop would wait for ever, or ran without end (see run_until_idle).
class Stall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Installs the headless presenter (and the scripted dialog responders) and resets the window
// system and the clock (to 0). stop() resets again and removes both.
void start();
void stop();
bool started();

// Screen size, depth and the other metrics answered to the program (defaults: 1024 x 768,
// 24 bits). Set before the program measures the display.
void set_metrics(const SystemMetrics& m);

// ---- Loop and clock -----------------------------------------------------------------------------

// Dispatches until nothing is queued, painted or due; answers how many messages ran. More than
// max_messages in one call throws Stall (a window that never validates its paint, a timer that
// re-arms itself at period 0 ...).
int run_until_idle(int max_messages = 100000);
uint64_t now();
// Moves the clock on by ms; each timer due on the way fires at its time, in order of due time,
// with the loop run until idle at each step.
void advance(uint64_t ms);
// Moves the clock to the next due timer and runs it; false when no timer is set.
bool advance_to_next_timer();
// Whether the program posted the quit message and run_until_idle took it, and its exit code.
bool quit_seen();
int32_t quit_code();

// Called when the program's get_message would wait (see above). An empty function removes it.
void on_wait(std::function<bool()> handler);
// Called whenever peek_message finds nothing, as a display would be asked for new input: a task
// that pumps with peek_message (a progress loop) meets the person's clicks there, so a test
// presses CANCEL in the middle of an operation. Not called from inside itself or a wait handler.
void on_idle(std::function<void()> handler);

// Modal dialogs and common dialogs will answer through scripted responders registered here,
// looked up when a dialog opens; a dialog that finds none throws Stall.

// ---- Mouse --------------------------------------------------------------------------------------
// Points are client coordinates of the window given (outside the client area is allowed), or
// screen coordinates in the *_screen forms. mods: MK_SHIFT and MK_CONTROL, held by pressing
// their keys around the action.

void move(Hwnd h, Point p);
void press(Hwnd h, Point p, MouseButton b = MouseButton::Left);
void release(Hwnd h, Point p, MouseButton b = MouseButton::Left);
void click(Hwnd h, Point p, MouseButton b = MouseButton::Left, uint64_t mods = 0);
// Press at from, moves in steps to to, release there.
void drag(Hwnd h, Point from, Point to, MouseButton b = MouseButton::Left, uint64_t mods = 0, int steps = 4);
void move_screen(Point s);
void press_screen(Point s, MouseButton b = MouseButton::Left);
void release_screen(Point s, MouseButton b = MouseButton::Left);
void drag_screen(Point from, Point to, MouseButton b = MouseButton::Left, uint64_t mods = 0, int steps = 4);

// ---- Keyboard -----------------------------------------------------------------------------------

void key_down(uint32_t vk);
void key_up(uint32_t vk);
// Down and up, with Shift and Control (MK_SHIFT, MK_CONTROL) held around it.
void key(uint32_t vk, uint64_t mods = 0);
// Each character as the keys of a US keyboard type it (Shift pressed for capitals and shifted
// symbols); characters without a key come as WM_CHAR alone.
void type_text(std::string_view text);
void set_caps_lock(bool on);

// ---- Menus, frames, scroll bars, dropped files ----------------------------------------------------

// Opens the window's menu bar (WM_INITMENU), the pop-ups on the way (WM_INITMENUPOPUP) and
// chooses the item. False, with nothing chosen, when the item is unknown, grey or the window
// disabled. Paths are item texts as find_menu_command takes them: "File/Exit".
bool choose_menu(Hwnd h, uint32_t id);
bool choose_menu(Hwnd h, std::string_view path);

// Clicks the close box; false when the window has none.
bool close(Hwnd h);
// Drags the caption by (dx, dy); drags the bottom-right corner of a sizing frame by (dw, dh).
bool move_by_caption(Hwnd h, int32_t dx, int32_t dy);
bool size_by_frame(Hwnd h, int32_t dw, int32_t dh);
// The presenter's frame buttons of a top-level window.
bool minimize(Hwnd h);
bool maximize(Hwnd h);
bool restore(Hwnd h);

// Clicks on a standard scroll bar: an arrow (SB_LINEUP, SB_LINEDOWN) or the page area
// (SB_PAGEUP, SB_PAGEDOWN), held for hold_ms (the bar repeats after 400 ms, then every 100 ms).
bool scroll_click(Hwnd h, int bar, uint32_t code, uint64_t hold_ms = 0);
// Drags the thumb to where the position lies and lets it go.
bool scroll_drag_thumb(Hwnd h, int bar, int32_t pos);

// Drops the files at a client point of the window.
bool drop_files(Hwnd h, Point p, const std::vector<std::string>& paths);

// ---- Reading ------------------------------------------------------------------------------------

// The window's client pixels; an empty surface for a stale handle.
const Surface& surface(Hwnd h);
// One pixel as 0xAARRGGBB, 0 outside the surface.
uint32_t pixel(Hwnd h, int32_t x, int32_t y);
// The name of the current cursor (see cursor_name).
std::string cursor();

// ---- Failures on demand -------------------------------------------------------------------------

// How many timers the system gives (default MAX_TIMERS); set_timer fails beyond it.
void set_timer_capacity(int n);

}  // namespace plat::headless
