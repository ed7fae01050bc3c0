// The test interface: loop and clock control, input as a person gives it, reading surfaces.
#include <algorithm>
#include <cstdio>

#include "platform/cursor.h"
#include "platform/headless/headless_internal.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "platform/window_internal.h"

namespace plat::headless {

using detail::hstate;

namespace {

// Input calls run the loop, except from inside a wait, where the waiting loop takes the input.
void settle() {
    if (hstate().waitDepth == 0) run_until_idle();
}

Point to_screen(Hwnd h, Point p) { return client_to_screen(h, p); }

// Callers pair a call with true and one with false around the action; bits other than MK_SHIFT and
// MK_CONTROL are ignored. The keys go through input_key like any others, so code that reads the
// key state meanwhile finds them held.
void hold_mods(uint64_t mods, bool down) {
    if (mods & MK_SHIFT) input_key(VK_SHIFT, down);
    if (mods & MK_CONTROL) input_key(VK_CONTROL, down);
}

// One key of a US keyboard: its code and whether Shift is needed.
struct KeyOf {
    uint32_t vk = 0;
    bool shift = false;
};

// The index is the digit, so '@' at index 2 is Shift+2. key_of searches it by character, char_of
// indexes it by key.
constexpr const char* kShiftedDigits = ")!@#$%^&*(";
// Read in both directions: key_of looks up a character to find the key, char_of looks up the key
// to find the character.
struct Punct {
    uint32_t vk;
    char plain, shifted;
};
constexpr Punct kPunct[] = {{VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
                            {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
                            {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
                            {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'}};

// Bit 0 is taken as the Caps Lock toggle; the 0x8000 bit tested elsewhere means the key is held
// down.
bool caps_on() { return (get_async_key_state(VK_CAPITAL) & 1) != 0; }

// Finds the key and Shift state that type c, and leaves k untouched when it answers false. Caps
// Lock inverts Shift for letters only: with it on, 'a' needs Shift and 'A' does not.
bool key_of(char c, KeyOf& k) {
    if (c >= 'a' && c <= 'z') {
        k = {uint32_t(c - 'a' + 'A'), caps_on()};
        return true;
    }
    if (c >= 'A' && c <= 'Z') {
        k = {uint32_t(c), !caps_on()};
        return true;
    }
    if (c >= '0' && c <= '9') {
        k = {uint32_t(c), false};
        return true;
    }
    for (int i = 0; i < 10; ++i)
        if (kShiftedDigits[i] == c) {
            k = {uint32_t('0' + i), true};
            return true;
        }
    for (const Punct& p : kPunct) {
        if (p.plain == c) return k = {p.vk, false}, true;
        if (p.shifted == c) return k = {p.vk, true}, true;
    }
    switch (c) {
        case ' ': k = {VK_SPACE, false}; return true;
        case '\r':
        case '\n': k = {VK_RETURN, false}; return true;
        case '\t': k = {VK_TAB, false}; return true;
        case '\b': k = {VK_BACK, false}; return true;
        default: return false;
    }
}

// The character a key types with the current Shift and Caps Lock state; 0 for none.
uint32_t char_of(uint32_t vk) {
    const bool shift = (get_async_key_state(VK_SHIFT) & 0x8000) != 0;
    // With Control held a key types no character, so key('C', MK_CONTROL) sends the key with
    // character 0.
    if (get_async_key_state(VK_CONTROL) & 0x8000) return 0;
    // Shift and Caps Lock cancel out: either one alone gives the capital, both together give the
    // small letter.
    if (vk >= 'A' && vk <= 'Z') return (shift != caps_on()) ? vk : vk - 'A' + 'a';
    if (vk >= '0' && vk <= '9') return shift ? uint32_t(kShiftedDigits[vk - '0']) : vk;
    for (const Punct& p : kPunct)
        if (p.vk == vk) return uint32_t(static_cast<unsigned char>(shift ? p.shifted : p.plain));
    switch (vk) {
        case VK_SPACE: return ' ';
        case VK_RETURN: return '\r';
        case VK_TAB: return '\t';
        case VK_BACK: return '\b';
        case VK_ESCAPE: return 27;
        default: return 0;
    }
}

// Next code point of UTF-8 text; a malformed byte comes as itself.
uint32_t next_code_point(std::string_view s, size_t& i) {
    // Requires i < s.size(). It moves i on by at least one byte whatever the input, which is what
    // lets the loop in type_text end.
    const auto b = [&](size_t k) { return uint32_t(static_cast<unsigned char>(s[k])); };
    const uint32_t c = b(i);
    // n is the number of continuation bytes the lead byte announces; ASCII and a stray
    // continuation byte both get 0 and are returned as they are.
    const size_t n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The last continuation byte would be at i + n, so a sequence cut short by the end of the text
    // yields its lead byte alone.
    if (n == 0 || i + n >= s.size()) {
        ++i;
        return c;
    }
    // Keeps the payload bits of the lead byte: 5, 4 or 3 bits for n = 1, 2 or 3. For E2 82 AC, n
    // is 2 and cp goes from 0x2 to 0x82 to 0x20AC, the euro sign.
    uint32_t cp = c & (0x3Fu >> n);
    for (size_t k = 1; k <= n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            // Only the lead byte is consumed here, so the bytes after it are decoded afresh on the
            // next calls.
            ++i;
            return c;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += n + 1;
    return cp;
}

const char* message_name(uint32_t m) {
    switch (m) {
        case WM_PAINT: return "WM_PAINT";
        case WM_TIMER: return "WM_TIMER";
        case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
        case WM_COMMAND: return "WM_COMMAND";
        default: return "message";
    }
}

}  // namespace

int run_until_idle(int max_messages) {
    int n = 0;
    Msg m;
    while (peek_message(m, 0, 0, 0, PM_REMOVE)) {
        // The quit message ends the run at once: it is neither dispatched nor counted, and
        // whatever is still queued stays there for a later call.
        if (m.message == WM_QUIT) {
            hstate().quitSeen = true;
            hstate().quitCode = int32_t(int64_t(m.wParam));
            break;
        }
        translate_message(m);
        dispatch_message(m);
        // The check comes after the dispatch, so exactly max_messages messages are allowed and the
        // next one throws once it has been handled.
        if (++n > max_messages) {
            char buf[200];
            std::snprintf(buf, sizeof buf,
                          "the loop never went idle: over %d messages, the last %s (0x%04x) to window %u (%s)",
                          max_messages, message_name(m.message), m.message, m.hwnd, get_class_name(m.hwnd).c_str());
            throw Stall(buf);
        }
    }
    return n;
}

uint64_t now() { return hstate().clock; }

void advance(uint64_t ms) {
    auto& s = hstate();
    const uint64_t target = s.clock + ms;
    // Inside a wait only the clock moves. The waiting loop finds the timers that became due, and
    // running a second loop here would take its messages.
    if (s.waitDepth > 0) {
        s.clock = target;
        return;
    }
    // Work already queued runs at the old time first, so a timer it sets is counted from there and
    // is seen by the loop below.
    run_until_idle();
    for (;;) {
        // With no timer set this is UINT64_MAX, which ends the loop. For a 100 ms timer set at 0
        // and advance(250), the clock stops at 100 and 200, then 300 is past the target and the
        // clock ends at 250.
        const uint64_t due = next_timer_due();
        if (due > target) break;
        // An overdue timer has a due time behind the clock; max keeps the clock from running
        // backwards.
        s.clock = std::max(s.clock, due);
        run_until_idle();
    }
    s.clock = target;
    run_until_idle();
}

bool advance_to_next_timer() {
    auto& s = hstate();
    const uint64_t due = next_timer_due();
    if (due == UINT64_MAX) return false;
    s.clock = std::max(s.clock, due);
    // Inside a wait the answer is still true, but the timer has not run yet: the waiting loop
    // takes it.
    if (s.waitDepth == 0) run_until_idle();
    return true;
}

bool quit_seen() { return hstate().quitSeen; }
int32_t quit_code() { return hstate().quitCode; }

// ---- Mouse --------------------------------------------------------------------------------------

void move_screen(Point s) {
    input_mouse_move(s);
    settle();
}

void press_screen(Point s, MouseButton b) {
    // The pointer is moved first so that the button event happens where the pointer already is.
    input_mouse_move(s);
    input_mouse_button(b, true, s);
    settle();
}

void release_screen(Point s, MouseButton b) {
    input_mouse_move(s);
    input_mouse_button(b, false, s);
    settle();
}

// The whole drag is queued before the loop runs. Called outside a wait, it has been dispatched by
// the time this returns.
void drag_screen(Point from, Point to, MouseButton b, uint64_t mods, int steps) {
    hold_mods(mods, true);
    input_mouse_move(from);
    input_mouse_button(b, true, from);
    // Zero or negative steps would divide by zero or skip the moves; at least one move, straight
    // to the end point, is always made.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        // Each point is worked out from the start, not from the previous point, so rounding does
        // not add up and the last step lands exactly on to. From x = 10 to 20 in 4 steps gives 12,
        // 15, 17, 20.
        const Point p{from.x + int32_t(int64_t(to.x - from.x) * i / steps),
                      from.y + int32_t(int64_t(to.y - from.y) * i / steps)};
        input_mouse_move(p);
    }
    // The button goes up before the modifier keys do, so the release is still made with Shift or
    // Control held.
    input_mouse_button(b, false, to);
    hold_mods(mods, false);
    settle();
}

void move(Hwnd h, Point p) { move_screen(to_screen(h, p)); }
void press(Hwnd h, Point p, MouseButton b) { press_screen(to_screen(h, p), b); }
void release(Hwnd h, Point p, MouseButton b) { release_screen(to_screen(h, p), b); }

void click(Hwnd h, Point p, MouseButton b, uint64_t mods) {
    // Converted once, before anything is dispatched: if the press makes the program move the
    // window, the release still happens at the same screen point.
    const Point s = to_screen(h, p);
    hold_mods(mods, true);
    input_mouse_move(s);
    input_mouse_button(b, true, s);
    input_mouse_button(b, false, s);
    hold_mods(mods, false);
    settle();
}

void drag(Hwnd h, Point from, Point to, MouseButton b, uint64_t mods, int steps) {
    drag_screen(to_screen(h, from), to_screen(h, to), b, mods, steps);
}

// ---- Keyboard -----------------------------------------------------------------------------------

void key_down(uint32_t vk) {
    input_key(vk, true, char_of(vk));
    settle();
}

void key_up(uint32_t vk) {
    input_key(vk, false);
    settle();
}

void key(uint32_t vk, uint64_t mods) {
    hold_mods(mods, true);
    // The character is looked up after hold_mods, so Shift counts: with Caps Lock off, key('A')
    // types 'a' and key('A', MK_SHIFT) types 'A'.
    input_key(vk, true, char_of(vk));
    input_key(vk, false);
    hold_mods(mods, false);
    settle();
}

void type_text(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = next_code_point(text, i);
        KeyOf k;
        // The range test comes first because key_of takes a char, and a larger code point would be
        // cut down to some unrelated character.
        if (cp < 0x80 && key_of(char(cp), k)) {
            // When the test itself is holding Shift, it is neither pressed again nor let go here,
            // so the hold outlasts the text.
            const bool shiftHeld = (get_async_key_state(VK_SHIFT) & 0x8000) != 0;
            if (k.shift && !shiftHeld) input_key(VK_SHIFT, true);
            // The character is passed outright instead of through char_of. A newline is sent as
            // '\r', the character char_of gives for VK_RETURN.
            input_key(k.vk, true, cp == '\n' ? '\r' : cp);
            input_key(k.vk, false);
            if (k.shift && !shiftHeld) input_key(VK_SHIFT, false);
        } else {
            input_char(cp);
        }
    }
    settle();
}

void set_caps_lock(bool on) {
    // A press flips the toggle, so pressing when the state is already right would set the
    // opposite.
    if (caps_on() == on) return;
    input_key(VK_CAPITAL, true);
    input_key(VK_CAPITAL, false);
    settle();
}

// ---- Menus, frames, scroll bars, dropped files ----------------------------------------------------

namespace {

// The menu bar opens first, then the pop-ups in the order of path, then the item is chosen; a
// refusal at one step ends it with false. The answer tells whether the item was accepted, not what
// the program did with it.
bool choose(Hwnd h, uint32_t id, const std::vector<Hmenu>& path) {
    if (!input_menu_open(h)) return false;
    for (Hmenu popup : path)
        if (!input_menu_popup(h, popup)) return false;
    const bool ok = input_menu_command(h, id);
    settle();
    return ok;
}

// The screen point at the middle of a rectangle in window coordinates.
Point window_point(Hwnd h, const Rect& r) {
    // These rectangles are measured from the window's outer top-left corner, frame included, so
    // client_to_screen would be off by the frame. A window at left 100 with r from 10 to 30 gives
    // x = 120.
    const Rect w = get_window_rect(h);
    return Point{w.left + (r.left + r.right) / 2, w.top + (r.top + r.bottom) / 2};
}

}  // namespace

bool choose_menu(Hwnd h, uint32_t id) {
    const Hmenu m = get_menu(h);
    std::vector<Hmenu> path;
    if (!m || !find_menu_item(m, id, path)) return false;
    return choose(h, id, path);
}

bool choose_menu(Hwnd h, std::string_view path) {
    const Hmenu m = get_menu(h);
    std::vector<Hmenu> popups;
    // An id of 0 stands for "not found", so an item whose id is 0 cannot be chosen by path.
    const uint32_t id = m ? find_menu_command(m, path, &popups) : 0;
    if (id == 0) return false;
    return choose(h, id, popups);
}

// True means the box was clicked; the program may still keep the window open.
bool close(Hwnd h) {
    const FrameLayout f = frame_layout(h);
    if (f.closeBox.empty()) return false;
    const Point s = window_point(h, f.closeBox);
    input_mouse_move(s);
    input_mouse_button(MouseButton::Left, true, s);
    input_mouse_button(MouseButton::Left, false, s);
    settle();
    return true;
}

bool move_by_caption(Hwnd h, int32_t dx, int32_t dy) {
    const FrameLayout f = frame_layout(h);
    if (f.caption.empty()) return false;
    // Grab the caption left of the close box.
    Rect grip = f.caption;
    // The grip is the middle of what remains: a caption from 0 to 200 with the box starting at 180
    // is held at 90.
    if (!f.closeBox.empty()) grip.right = f.closeBox.left;
    const Point s = window_point(h, grip);
    drag_screen(s, Point{s.x + dx, s.y + dy});
    return true;
}

bool size_by_frame(Hwnd h, int32_t dw, int32_t dh) {
    if (!(get_window_style(h) & WS_THICKFRAME)) return false;
    const Rect w = get_window_rect(h);
    // Right and bottom lie just outside the window, so one less is its last pixel, within the
    // sizing corner.
    const Point s{w.right - 1, w.bottom - 1};
    drag_screen(s, Point{s.x + dw, s.y + dh});
    return true;
}

bool minimize(Hwnd h) {
    const bool ok = input_show_state(h, SW_MINIMIZE);
    settle();
    return ok;
}

bool maximize(Hwnd h) {
    const bool ok = input_show_state(h, SW_SHOWMAXIMIZED);
    settle();
    return ok;
}

bool restore(Hwnd h) {
    const bool ok = input_show_state(h, SW_RESTORE);
    settle();
    return ok;
}

bool scroll_click(Hwnd h, int bar, uint32_t code, uint64_t hold_ms) {
    const FrameLayout f = frame_layout(h);
    const Rect r = bar == SB_HORZ ? f.hScroll : f.vScroll;
    const Rect th = bar == SB_HORZ ? f.hThumb : f.vThumb;
    if (r.empty()) return false;
    const SystemMetrics m = system_metrics();
    const bool vert = bar == SB_VERT;
    const int32_t arrow = vert ? m.vScrollArrowHeight : m.hScrollArrowWidth;
    // Starts as the whole bar and is narrowed to the part the code names; the click goes to its
    // middle. On a vertical bar from 0 to 200 with arrows of 16 and the thumb at 50 to 70,
    // SB_PAGEUP leaves 16 to 50 and clicks at 33.
    Rect part = r;
    switch (code) {
        case SB_LINEUP:
            if (vert)
                part.bottom = part.top + arrow;
            else
                part.right = part.left + arrow;
            break;
        case SB_LINEDOWN:
            if (vert)
                part.top = part.bottom - arrow;
            else
                part.left = part.right - arrow;
            break;
        case SB_PAGEUP:
            // Without a thumb there is no page area on either side of it.
            if (th.empty()) return false;
            if (vert)
                part.top += arrow, part.bottom = th.top;
            else
                part.left += arrow, part.right = th.left;
            break;
        case SB_PAGEDOWN:
            if (th.empty()) return false;
            if (vert)
                part.top = th.bottom, part.bottom -= arrow;
            else
                part.left = th.right, part.right -= arrow;
            break;
        default: return false;
    }
    // A thumb resting against the arrow leaves no page area on that side, so there is nothing to
    // click.
    if (part.empty()) return false;
    const Point s = window_point(h, part);
    input_mouse_move(s);
    input_mouse_button(MouseButton::Left, true, s);
    if (hold_ms > 0) {
        // The press has to be handled before the clock moves, so that the bar's repeat is under
        // way when the time passes; the release is queued only after the hold.
        settle();
        advance(hold_ms);
    }
    input_mouse_button(MouseButton::Left, false, s);
    settle();
    return true;
}

bool scroll_drag_thumb(Hwnd h, int bar, int32_t pos) {
    const FrameLayout f = frame_layout(h);
    const Rect r = bar == SB_HORZ ? f.hScroll : f.vScroll;
    const Rect th = bar == SB_HORZ ? f.hThumb : f.vThumb;
    int32_t lo = 0, hi = 0;
    // hi must be greater than lo, both for the clamp and for the division by the range below.
    if (th.empty() || !get_scroll_range(h, bar, lo, hi) || hi <= lo) return false;
    const SystemMetrics m = system_metrics();
    const bool vert = bar == SB_VERT;
    const int32_t arrow = vert ? m.vScrollArrowHeight : m.hScrollArrowWidth;
    const int32_t start = (vert ? r.top : r.left) + arrow;
    // The distance the thumb's leading edge can travel: the bar without its two arrows and the
    // thumb itself.
    const int32_t room = (vert ? r.height() : r.width()) - 2 * arrow - m.thumbSize;
    const Point from = window_point(h, th);
    // How far into the thumb it is held. The thumb's edge, not the pointer, marks the position, so
    // this is added back to the target.
    const int32_t grab = vert ? from.y - get_window_rect(h).top - th.top : from.x - get_window_rect(h).left - th.left;
    // A position outside the range is dragged to the nearer end.
    const int64_t clamped = std::clamp<int64_t>(pos, lo, hi);
    // On a vertical bar from 0 to 200 with arrows and thumb of 16, start is 16 and room is 152.
    // Position 50 of 0 to 100 puts the thumb's edge at 16 + 76 = 92, and a grab of 8 puts the
    // pointer at 100. When the range has more positions than room has pixels, several of them
    // share a pixel.
    const int32_t along = start + int32_t((clamped - lo) * room / (int64_t(hi) - lo)) + grab;
    const Rect w = get_window_rect(h);
    const Point to = vert ? Point{from.x, w.top + along} : Point{w.left + along, from.y};
    drag_screen(from, to);
    return true;
}

bool drop_files(Hwnd h, Point p, const std::vector<std::string>& paths) {
    const bool ok = input_drop_files(to_screen(h, p), paths);
    settle();
    return ok;
}

// ---- Reading ------------------------------------------------------------------------------------

const Surface& surface(Hwnd h) {
    // Shared by all calls that find no surface, so that a reference can still be returned.
    static const Surface empty;
    const Surface* s = window_surface(h);
    return s ? *s : empty;
}

uint32_t pixel(Hwnd h, int32_t x, int32_t y) {
    const Surface& s = surface(h);
    // A pixel whose value is 0 cannot be told from a point outside the surface by this answer.
    return s.inside(x, y) ? s.at(x, y) : 0;
}

std::string cursor() { return cursor_name(get_cursor()); }

// A negative n counts as 0. The limit is kept in the window layer's own state, not in the headless
// state used elsewhere here.
void set_timer_capacity(int n) { plat::detail::state().timerCapacity = std::max(n, 0); }

}  // namespace plat::headless
