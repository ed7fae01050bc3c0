// The window system's own tables, shared by its implementation files only. Nothing outside
// platform/window*.cpp, message_loop.cpp, timers.cpp, input.cpp, menu.cpp, cursor.cpp,
// dropfiles.cpp and metrics.cpp includes this. No Window pointer outlives a call that may send
// a message (see Live in window.h).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/metrics.h"
#include "platform/presenter.h"
#include "platform/window.h"

namespace plat::detail {

struct ClassRec {
    WindowClass cls;
    uint32_t atom = 0;
};

struct ScrollBarState {
    bool shown = false;
    int32_t minPos = 0;
    int32_t maxPos = 100;
    int32_t pos = 0;
};

struct Window {
    Hwnd handle = 0;
    const ClassRec* cls = nullptr;
    WndProc proc = nullptr;
    std::string title;
    uint32_t style = 0;
    bool acceptFiles = false;
    Hwnd parent = 0;             // children only
    Hwnd owner = 0;              // top-level windows only
    std::vector<Hwnd> children;  // topmost first
    Rect rect;                   // parent client coordinates, or screen for top-level windows
    Rect restoreRect;            // the rectangle to come back to from minimised or maximised
    bool minimized = false;
    bool maximized = false;
    uint32_t id = 0;
    Hmenu menu = 0;
    ScrollBarState hbar, vbar;
    Surface surface;
    Rect invalid;  // client coordinates, empty when nothing is invalid
    bool invalidErase = false;
    bool destroying = false;
};

enum class EntryKind { Posted, MouseMove, MouseButton, Key, Char, Drop };

// One queue entry: a posted message, or raw input routed when it reaches the head of the queue.
struct Entry {
    EntryKind kind = EntryKind::Posted;
    Msg msg;  // Posted: the message; input: time and pointer position
    MouseButton button = MouseButton::Left;
    bool down = false;
    uint64_t mk = 0;  // MK_* at the time of the event
    uint32_t vk = 0;
    uint32_t character = 0;
    uint32_t stateVk = 0;
    uint8_t stateValue = 0;  // the new state of vk (a key, or the button's code) for key state
    Hdrop drop = 0;
    // Input resolved into a message: the key-state change to apply when it is taken.
    bool resolved = false;
    bool activateOnTake = false;  // a button press activates the window's top-level window first
};

struct Timer {
    Hwnd hwnd = 0;
    uint32_t id = 0;
    uint32_t period = 0;
    uint64_t due = 0;
    uint64_t seq = 0;  // order of setting, for timers due at the same time
};

// What a mouse press outside a client area started; moves and the release go to it.
struct Tracking {
    enum Kind { None, Move, Size, Close, ScrollArrow, ScrollPage, ScrollThumb } kind = None;
    Hwnd hwnd = 0;
    MouseButton button = MouseButton::Left;
    Point start;         // screen point of the press
    Rect startRect;      // window rectangle at the press
    uint32_t edges = 0;  // Size: EDGE_* bits being dragged
    MinMaxInfo limits;
    int bar = SB_VERT;
    uint32_t code = 0;       // ScrollArrow, ScrollPage: the code repeated
    int32_t grab = 0;        // ScrollThumb: pointer offset inside the thumb
    int32_t trackPos = 0;    // ScrollThumb: the position shown while dragging
    bool inside = true;      // the pointer is on the part pressed
    uint64_t repeatDue = 0;  // ScrollArrow, ScrollPage: next repeat on the presenter clock
};
constexpr uint32_t EDGE_LEFT = 1, EDGE_TOP = 2, EDGE_RIGHT = 4, EDGE_BOTTOM = 8;
constexpr uint32_t SCROLL_REPEAT_DELAY_MS = 400;
constexpr uint32_t SCROLL_REPEAT_MS = 100;

struct State {
    std::vector<std::unique_ptr<ClassRec>> classes;
    std::unordered_map<Hwnd, std::unique_ptr<Window>> windows;
    Hwnd lastHandle = 0;
    std::vector<Hwnd> topLevels;  // topmost first

    std::deque<Entry> queue;
    bool quitPending = false;
    int32_t quitCode = 0;

    std::vector<Timer> timers;
    uint64_t timerSeq = 0;
    int timerCapacity = MAX_TIMERS;

    Hwnd capture = 0;
    Hwnd focus = 0;
    Hwnd active = 0;
    Tracking tracking;
    bool scrollSending = false;  // a scroll message of the tracking is out: no repeat inside it

    // Key state: bit 0x80 down, bit 0x01 toggled. logical follows the messages taken from the
    // queue, physical the input as it arrives.
    uint8_t logicalKeys[256] = {};
    uint8_t physicalKeys[256] = {};
    Point cursorPos;

    Presenter* presenter = nullptr;
    bool polling = false;  // inside the presenter's poll_events
};

State& state();

// Bounds that keep every sum of coordinates inside 32 bits and every surface allocation small:
// window sizes 0..kMaxWindowSize, positions and input points within +-kMaxCoordinate, and at most
// kMaxSurfacePixels pixels of surface (a taller client area keeps only its top rows).
constexpr int32_t kMaxWindowSize = 16384;
constexpr int32_t kMaxCoordinate = 1 << 24;
constexpr int64_t kMaxSurfacePixels = int64_t(1) << 25;
Rect placed_rect(int64_t x, int64_t y, int64_t width, int64_t height);
Point bounded_point(Point p);

Window* find(Hwnd h);
// The window looked up at each use, for code that sends messages or notifies the presenter.
inline Live<Window> live_window(Hwnd h) { return Live<Window>(h, &find); }
// The window or one of its parents is being destroyed: it takes no focus, activation, capture or
// new children, which would outlive it.
bool dying(const Window& w);
uint64_t now();
SystemMetrics metrics();

// Geometry (window_geometry.cpp).
void frame_thickness(uint32_t style, const SystemMetrics& m, int32_t& fx, int32_t& fy);
FrameLayout layout_of(const Window& w);
Rect client_rect_in_window(const Window& w);
Point client_origin_screen(const Window& w);
Rect window_rect_screen(const Window& w);
Hwnd top_level_of(Hwnd h);
bool visible_chain(const Window& w);
bool enabled_chain(const Window& w);
// The deepest visible window under the screen point, enabled or not.
Hwnd hit_window(Point screen);
// After the rectangle, style, menu or scroll bars changed: sizes the surface, invalidates what the
// class asks for, notifies the presenter and sends WM_MOVE and WM_SIZE for what changed.
void relayout(Hwnd h, Point oldClientOrigin, int32_t oldWidth, int32_t oldHeight, uint64_t oldSizeType, bool redraw,
              uint32_t changeFlags);
Point client_origin_in_parent(const Window& w);
uint64_t size_type(const Window& w);
void raise_in_siblings(Hwnd h);
void notify_changed(Hwnd h, uint32_t flags);

// Scroll bars (window_scrollbar.cpp). Parts of a bar under a point in window coordinates.
enum ScrollPart { PART_NONE, PART_LINE_UP, PART_PAGE_UP, PART_THUMB, PART_PAGE_DOWN, PART_LINE_DOWN };
Rect thumb_rect(const Window& w, int bar, const Rect& barRect);
ScrollPart scroll_part_at(const Window& w, int bar, Point local);
// The position a thumb dragged to the point takes, the pointer holding it grab pixels in.
int32_t thumb_pos_at(const Window& w, int bar, Point local, int32_t grab);

// Painting (window_paint.cpp).
void install_gdi_hooks();
bool paint_pending(const Window& w);
// The first window needing a paint, parent before children and top windows first; 0 for none.
Hwnd find_window_to_paint(Hwnd filter);
void resize_surface(Window& w, int32_t width, int32_t height);
// The default erase: fills the paint area with the class background; 1 when it did.
int64_t erase_background(Hwnd h, Hdc hdc);

// Timers (timers.cpp).
void kill_window_timers(Hwnd h);
bool take_due_timer(Hwnd filter, bool remove, Msg& msg);

// Input (input.cpp).
// Routes raw input at the head of the queue: entries that give no message to the program
// (frame operations, input nobody takes) are processed and removed; the first one that gives a
// message is resolved in place.
void resolve_queue_head();
// A resolved input entry is being taken from the queue: apply its key state and activation.
void take_input(Entry& e);
// Internal repeats of scroll-bar tracking when due; true when one ran.
bool run_tracking_repeat();
uint64_t tracking_repeat_due();
void window_going(Hwnd h);  // capture, focus, activation and tracking leave a dying window
void activate(Hwnd h, uint64_t how);

// Menus (menu.cpp), cursors (cursor.cpp), drops (dropfiles.cpp).
void destroy_window_menu(Hwnd h);
void menus_reset();
void cursors_reset();
Hdrop make_drop(const std::vector<std::string>& paths, Point screen);
void set_drop_target(Hdrop drop, Hwnd h);
void drop_discard(Hdrop drop);
void drops_reset();

}  // namespace plat::detail
