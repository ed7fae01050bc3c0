// Windows of the window system: classes, creation and destruction, placement, visibility, titles,
// the standard scroll bars, and the message queue with its loop functions, painting, timers,
// mouse capture, keyboard focus, key state and dropped files.
//
// A handle that names a destroyed window looks up as "no window": every call takes it and does
// nothing (queries answer 0, false or an empty value). Handles are not reused soon.
//
// Geometry: a child window's rectangle is in its parent's client coordinates, a top-level
// window's in screen coordinates. Right and bottom edges are exclusive. The client area is the
// window rectangle less the frame, caption, menu bar and shown scroll bars (see frame_layout).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/invariant.h"
#include "platform/messages.h"
#include "platform/types.h"

namespace plat {

using Hdrop = uint32_t;

// int64_t PROC(window, message, wParam, lParam)
using WndProc = int64_t (*)(Hwnd, uint32_t, uint64_t, int64_t);

// ---- Styles -------------------------------------------------------------------------------------

// Window styles. The low 16 bits are left to the classes (controls keep their own styles there).
constexpr uint32_t WS_OVERLAPPED = 0;
constexpr uint32_t WS_CHILD = 1u << 16;
constexpr uint32_t WS_POPUP = 1u << 17;
constexpr uint32_t WS_VISIBLE = 1u << 18;
constexpr uint32_t WS_DISABLED = 1u << 19;
constexpr uint32_t WS_BORDER = 1u << 20;      // a 1-pixel frame
constexpr uint32_t WS_CAPTION = 1u << 21;     // a caption bar (with a 1-pixel frame unless sizing)
constexpr uint32_t WS_THICKFRAME = 1u << 22;  // a sizing frame
constexpr uint32_t WS_DLGFRAME = 1u << 23;    // a dialog frame, for windows without a caption
constexpr uint32_t WS_SYSMENU = 1u << 24;     // the caption has a close box
constexpr uint32_t WS_MINIMIZEBOX = 1u << 25;
constexpr uint32_t WS_MAXIMIZEBOX = 1u << 26;
constexpr uint32_t WS_HSCROLL = 1u << 27;
constexpr uint32_t WS_VSCROLL = 1u << 28;
constexpr uint32_t WS_CLIPSIBLINGS = 1u << 29;  // accepted; every window has a surface of its own
constexpr uint32_t WS_CLIPCHILDREN = 1u << 30;  // accepted, likewise
constexpr uint32_t WS_TABSTOP = 1u << 31;       // for the dialog manager
constexpr uint32_t WS_GROUP = 1u << 15;         // for the dialog manager
constexpr uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Class styles.
constexpr uint32_t CS_VREDRAW = 0x1;   // a change of height invalidates the whole client area
constexpr uint32_t CS_HREDRAW = 0x2;   // a change of width likewise
constexpr uint32_t CS_SAVEBITS = 0x4;  // accepted; surfaces are kept anyway

// show_window commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;  // show, restored, activated
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;  // show, restored, not activated
constexpr int SW_SHOW = 5;            // show in the current state, activated
constexpr int SW_MINIMIZE = 6;        // minimise, activate nothing
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;  // show in the current state, not activated
constexpr int SW_RESTORE = 9;

// set_window_pos flags and insert-after values.
constexpr uint32_t SWP_NOSIZE = 0x01;
constexpr uint32_t SWP_NOMOVE = 0x02;
constexpr uint32_t SWP_NOZORDER = 0x04;
constexpr uint32_t SWP_NOACTIVATE = 0x08;
constexpr uint32_t SWP_SHOWWINDOW = 0x10;
constexpr uint32_t SWP_HIDEWINDOW = 0x20;
constexpr uint32_t SWP_NOREDRAW = 0x40;  // nothing is invalidated by the change
constexpr Hwnd HWND_TOP = 0;
constexpr Hwnd HWND_BOTTOM = 0xFFFFFFFFu;

// get_window relations.
constexpr int GW_HWNDFIRST = 0;  // the topmost sibling
constexpr int GW_HWNDLAST = 1;   // the bottom sibling
constexpr int GW_HWNDNEXT = 2;   // the sibling below
constexpr int GW_HWNDPREV = 3;   // the sibling above
constexpr int GW_OWNER = 4;
constexpr int GW_CHILD = 5;  // the topmost child

// peek_message flags.
constexpr uint32_t PM_NOREMOVE = 0;
constexpr uint32_t PM_REMOVE = 1;

// ---- Classes ------------------------------------------------------------------------------------

struct WindowClass {
    std::string name;  // compared without regard to case
    uint32_t style = 0;
    WndProc proc = nullptr;
    uint32_t icon = 0;      // icon handle, shown by the presenter for a minimised window
    Hcursor cursor = 0;     // set when the pointer moves over a window of the class; 0 keeps it
    Hbrush background = 0;  // the default erase fills with it; 0 erases nothing
    std::string menuName;   // menu resource loaded for top-level windows that name no menu
};

// Non-zero on success; 0 when the name is empty or taken, or the procedure is missing.
uint32_t register_class(const WindowClass& cls);
bool get_class_info(std::string_view name, WindowClass& out);

// ---- Creation and destruction ---------------------------------------------------------------------

// Given to WM_CREATE in lParam.
struct CreateStruct {
    void* param = nullptr;
    Hwnd parent = 0;  // parent of a child, owner of a top-level window
    uint32_t menuOrId = 0;
    uint32_t style = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::string_view className;
    std::string_view title;
};

// With WS_CHILD the window is a child of parent and menuOrId is its id; otherwise it is a
// top-level window owned by parent (0 for none) and menuOrId its menu bar (0 loads the class
// menu). WM_CREATE, WM_SIZE and WM_MOVE are sent before the answer; a window created with
// WS_VISIBLE is shown. A new child goes below its siblings, a new top-level window above the
// others. 0 on failure: unknown class, stale parent, a child without a parent, or WM_CREATE
// answered -1.
Hwnd create_window(std::string_view className, std::string_view title, uint32_t style, int32_t x, int32_t y,
                   int32_t width, int32_t height, Hwnd parent, uint32_t menuOrId = 0, void* param = nullptr);

// Destroys the window, its owned windows and its children: WM_DESTROY goes to the window first,
// then to its children. Its timers, menu bar, capture, focus and pending paint go with it. Safe
// from inside the window's own procedure and from inside a nested message loop.
bool destroy_window(Hwnd h);

bool is_window(Hwnd h);
bool is_child(Hwnd parent, Hwnd h);  // h is a descendant of parent
Hwnd get_parent(Hwnd h);             // the parent of a child, the owner of a top-level window
Hwnd get_window(Hwnd h, int relation);
std::vector<Hwnd> get_children(Hwnd h);  // topmost first; h = 0 gives the top-level windows
std::string get_class_name(Hwnd h);
uint32_t get_window_style(Hwnd h);
uint32_t get_window_id(Hwnd h);                  // a child's id
Hwnd get_dialog_item(Hwnd parent, uint32_t id);  // the child with that id

// Given to WM_GETMINMAXINFO in lParam, filled with the defaults; the window may change them.
// Sizes are outer sizes of the window.
struct MinMaxInfo {
    Point maxSize;       // when maximised
    Point maxPosition;   // of the top left corner when maximised
    Point minTrackSize;  // smallest size the user can give it
    Point maxTrackSize;  // largest
};
MinMaxInfo query_min_max_info(Hwnd h);  // sends WM_GETMINMAXINFO

// ---- Titles, placement, visibility, state ---------------------------------------------------------

bool set_window_text(Hwnd h, std::string_view text);
std::string get_window_text(Hwnd h);

Rect get_window_rect(Hwnd h);  // screen coordinates
Rect get_client_rect(Hwnd h);  // (0, 0, client width, client height)
Point client_to_screen(Hwnd h, Point p);
Point screen_to_client(Hwnd h, Point p);

// Sends WM_SIZE and WM_MOVE for what changed. A bigger client area is invalidated where it is
// new, or as a whole when the class redraws on that change. Sizes are held to 0..16384 and
// places to +-2^24. Placing a minimised or maximised window restores it.
bool move_window(Hwnd h, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint = true);
bool set_window_pos(Hwnd h, Hwnd insertAfter, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags);
bool bring_window_to_top(Hwnd h);  // top of its siblings; a top-level window is also activated

// The answer is whether the window was visible before. Showing a window invalidates its client
// area; a hidden window (or one with a hidden ancestor) gets no paint and no input.
bool show_window(Hwnd h, int command);
bool is_window_visible(Hwnd h);  // it and every ancestor are visible
bool update_window(Hwnd h);      // sends WM_PAINT at once when part of the window is invalid
bool is_iconic(Hwnd h);
bool is_zoomed(Hwnd h);

// Disabling sends WM_ENABLE, ends the capture and takes the focus away when they are inside the
// window. A disabled window, and every window inside it, refuses mouse and keyboard input.
// The answer is whether the window was disabled before.
bool enable_window(Hwnd h, bool enable);
bool is_window_enabled(Hwnd h);  // it and every ancestor are enabled

// The deepest visible, enabled window under a screen point, or 0.
Hwnd window_from_point(Point screen);

// Where the parts of the frame lie, in coordinates relative to the window rectangle's top left.
// Empty rectangles for parts the window does not have.
struct FrameLayout {
    Rect window;  // (0, 0, width, height)
    Rect client;
    Rect caption;
    Rect closeBox;  // inside the caption, at its right end
    Rect menuBar;
    Rect vScroll;  // the whole vertical bar, arrows included
    Rect hScroll;
    Rect vThumb;  // the thumb inside its bar (where it is dragged to, while it is dragged)
    Rect hThumb;
    Rect sizeBox;       // the corner between two shown bars
    int32_t frame = 0;  // thickness of the frame on each side
};
FrameLayout frame_layout(Hwnd h);

// ---- Standard scroll bars -------------------------------------------------------------------------

// A window made with WS_HSCROLL or WS_VSCROLL starts with the bar shown and a range of 0..100.
// A range whose ends are equal hides the bar, any other range shows it. The position is kept
// inside the range. Showing or hiding a bar changes the client size (WM_SIZE follows).
bool set_scroll_range(Hwnd h, int bar, int32_t minPos, int32_t maxPos, bool redraw = true);
bool get_scroll_range(Hwnd h, int bar, int32_t& minPos, int32_t& maxPos);
int32_t set_scroll_pos(Hwnd h, int bar, int32_t pos, bool redraw = true);  // the previous position
int32_t get_scroll_pos(Hwnd h, int bar);
bool show_scroll_bar(Hwnd h, int bar, bool show);
bool is_scroll_bar_shown(Hwnd h, int bar);

// ---- Messages -----------------------------------------------------------------------------------

struct Msg {
    Hwnd hwnd = 0;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    uint64_t time = 0;  // presenter clock, milliseconds
    Point pt;           // pointer position in screen coordinates when the message was made
};

// Calls the window's procedure at once; 0 for a stale handle.
int64_t send_message(Hwnd h, uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);
// Queues the message behind everything already queued; false for a stale handle. h = 0 makes a
// message for the loop itself.
bool post_message(Hwnd h, uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);
void post_quit_message(int32_t exitCode);

// The next message, in this order: queued messages and input (in the order they came),
// the quit message, paints from invalid regions, due timers. With a window, only that window's
// messages; with a range (first <= last, not both 0), only codes inside it. get_message waits
// through the presenter and answers false for WM_QUIT, and also (with WM_NULL) when the window
// it was asked for is gone, so a loop on a destroyed window ends; peek_message never waits.
bool get_message(Msg& msg, Hwnd h = 0, uint32_t first = 0, uint32_t last = 0);
bool peek_message(Msg& msg, Hwnd h = 0, uint32_t first = 0, uint32_t last = 0, uint32_t flags = PM_REMOVE);
// Queues WM_CHAR in front of the queue for a WM_KEYDOWN that types a character.
bool translate_message(const Msg& msg);
int64_t dispatch_message(const Msg& msg);

// The default procedure: WM_CLOSE destroys, WM_ERASEBKGND fills with the class background,
// WM_PAINT validates, WM_ACTIVATE gives the focus to the window activated; others answer 0.
int64_t def_window_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam);

// ---- Painting -----------------------------------------------------------------------------------

// The invalid region of a window is kept as one rectangle, the bounding box of what was
// invalidated. rect = nullptr means the whole client area; rectangles are client coordinates.
bool invalidate_rect(Hwnd h, const Rect* rect, bool erase);
bool validate_rect(Hwnd h, const Rect* rect);
bool get_update_rect(Hwnd h, Rect& rect);  // false when nothing is invalid

struct PaintStruct {
    Hdc hdc = 0;
    bool erase = false;  // the background still has to be erased (WM_ERASEBKGND answered 0)
    Rect paint;          // the invalid rectangle the context is clipped to
};
// Sends WM_ERASEBKGND when an erase is pending, validates the whole invalid region and gives a
// device context clipped to it. Works outside WM_PAINT too.
Hdc begin_paint(Hwnd h, PaintStruct& ps);
bool end_paint(Hwnd h, const PaintStruct& ps);
// A device context for the whole client area, drawing at once.
Hdc get_dc(Hwnd h);
bool release_dc(Hwnd h, Hdc hdc);

// The pixels of the window's client area; null for a stale handle.
const Surface* window_surface(Hwnd h);

// Tells every top-level window that the screen's palette changed (WM_PALETTECHANGED).
void send_palette_changed(Hwnd changedBy);

// ---- Timers -------------------------------------------------------------------------------------

// WM_TIMER(id) comes when the period has passed, and again a period after each one taken from the
// queue; a timer never has more than one tick waiting. Setting an existing id again restarts it
// with the new period. The answer is the id, or 0 when no timer can be had (stale window, id 0,
// or every timer of the system in use).
uint32_t set_timer(Hwnd h, uint32_t id, uint32_t periodMs);
bool kill_timer(Hwnd h, uint32_t id);
constexpr int MAX_TIMERS = 32;

// ---- Mouse capture, focus, activation, key state ---------------------------------------------------

// While a window has the capture, every mouse message goes to it. Moving the capture or releasing
// it sends WM_CAPTURECHANGED to the window that had it; set_capture(0) releases. A capture lasts
// until released, or until its window is destroyed or disabled. The answer is the previous
// capture window.
Hwnd set_capture(Hwnd h);
bool release_capture();
Hwnd get_capture();

// Sends WM_KILLFOCUS and WM_SETFOCUS; a window in another top-level window activates that one.
// Refused (answer 0, nothing changes) for a stale or disabled window; a hidden one may take it
// (a dialog sets its focus before it is shown). h = 0 clears the focus. The answer is the
// previous focus window.
Hwnd set_focus(Hwnd h);
Hwnd get_focus();
Hwnd set_active_window(Hwnd h);
Hwnd get_active_window();

// Bit 15 (negative value): the key is down; bit 0: the key is toggled (Caps Lock on). The state
// is that of the input message last taken from the queue; mouse buttons have codes too.
int16_t get_key_state(uint32_t vk);
// The state of the key now, including input still queued.
int16_t get_async_key_state(uint32_t vk);
Point get_cursor_pos();  // screen coordinates

// ---- Dropped files ------------------------------------------------------------------------------

// A window that accepts files gets WM_DROPFILES for files dropped on it or on a window inside it
// that does not accept them itself.
bool drag_accept_files(Hwnd h, bool accept);
uint32_t drag_query_file_count(Hdrop drop);
std::string drag_query_file(Hdrop drop, uint32_t index);  // empty past the end
bool drag_query_point(Hdrop drop, Point& clientPoint);    // true when dropped inside the client area
void drag_finish(Hdrop drop);

// ---- Staying safe across calls that send messages -----------------------------------------------

// Any procedure may destroy any window, the caller's own included, and a call that sends a
// message or notifies the presenter may run any procedure. So no pointer into a table of records
// kept per window (the window system's, the controls', the dialogs') is kept across such a call:
// the handle is looked up again after it. Live<T> does that lookup at each use and finds nothing
// once the window is gone.
template <class T>
class Live {
public:
    using Find = T* (*)(Hwnd);
    Live(Hwnd h, Find find) : h_(h), find_(find) {}
    Hwnd handle() const { return h_; }
    T* get() const { return find_(h_); }
    explicit operator bool() const { return get() != nullptr; }
    // Only where the record was just found there: nothing since could have sent a message.
    T* operator->() const {
        T* p = get();
        ZOLT_INVARIANT(p != nullptr);
        return p;
    }
    T& operator*() const { return *operator->(); }
    // Runs f on the record as it is now; false, running nothing, once it is gone.
    template <class F>
    bool with(F&& f) const {
        T* p = get();
        if (!p) return false;
        f(*p);
        return true;
    }

private:
    Hwnd h_;
    Find find_;
};

// ---- Whole system -------------------------------------------------------------------------------

// Destroys every window without sending messages and forgets classes, queue, timers, capture,
// focus, key state, menus and drops; the presenter stays. Every test starts from here.
void window_system_reset();

}  // namespace plat
