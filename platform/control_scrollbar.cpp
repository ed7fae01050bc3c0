// The scroll bar class: arrows, page areas and a thumb, sending the scroll codes to the parent
// (WM_HSCROLL or WM_VSCROLL, lParam the control). Held arrows and page areas repeat, as the
// standard bars do; a dragged thumb reports SB_THUMBTRACK as it moves and SB_THUMBPOSITION
// where it is let go; every action of the mouse or keys ends with SB_ENDSCROLL.
#include <algorithm>
#include <tuple>

#include "platform/control_internal.h"
#include "platform/dialogs_presenter.h"

namespace plat::ctl {

namespace {

// Listed in the order the parts lie along the bar. ScrollState keeps the pressed part, with NONE
// meaning no mouse action is under way.
enum Part { NONE, LINE_UP, PAGE_UP, THUMB, PAGE_DOWN, LINE_DOWN };

constexpr uint32_t kRepeatTimer = 1;
// A held arrow or page area acts at once, again after this delay, and from then on every
// kRepeatMs.
constexpr uint32_t kRepeatDelayMs = 400;
constexpr uint32_t kRepeatMs = 100;
constexpr Colorref kTrack = rgb(224, 224, 224);

bool vertical(Hwnd h) { return (get_window_style(h) & SBS_VERT) != 0; }

struct Geometry {
    int32_t length = 0;     // along the bar
    int32_t thickness = 0;  // across
    int32_t arrow = 0;
    int32_t thumb = 0;       // thumb length, 0 when there is no thumb
    int32_t thumbStart = 0;  // along the bar
};

// Worked out afresh for each use from the client area, the range and the position passed in. A bar
// 100 long and 16 thick has arrows of 16, a track of 68 and a thumb of 16, leaving a room of 52.
// At position 5 in 0 to 10 the thumb starts at 16 + 5 * 52 / 10 = 42.
Geometry geometry(Hwnd h, const ScrollState& sb, int32_t pos) {
    const Rect r = get_client_rect(h);
    Geometry g;
    g.length = vertical(h) ? r.height() : r.width();
    g.thickness = vertical(h) ? r.width() : r.height();
    // Arrows are square until the bar is too short for two of them; then each takes half and no
    // track is left.
    g.arrow = std::min(g.thickness, g.length / 2);
    const int32_t track = g.length - 2 * g.arrow;
    // An empty range or a short track leaves the thumb at 0, which part_at and paint read as no
    // thumb. The test also keeps the divisor below from being zero.
    if (sb.maxPos > sb.minPos && track >= g.thickness) {
        g.thumb = std::min(g.thickness, track);
        const int64_t room = track - g.thumb;
        // Done in 64 bits because the distance between two 32-bit limits, and its product with the
        // room, can overflow 32.
        const int64_t off = (int64_t(std::clamp(pos, sb.minPos, sb.maxPos)) - sb.minPos) * room / (int64_t(sb.maxPos) - sb.minPos);
        g.thumbStart = g.arrow + int32_t(off);
    }
    return g;
}

int32_t along(Hwnd h, Point p) { return vertical(h) ? p.y : p.x; }

Part part_at(Hwnd h, const ScrollState& sb, Point p) {
    const Rect r = get_client_rect(h);
    if (!r.contains(p.x, p.y)) return NONE;
    // During a drag the thumb is drawn at trackPos, so the hit test has to use the same position.
    const Geometry g = geometry(h, sb, sb.tracking ? sb.trackPos : sb.pos);
    const int32_t a = along(h, p);
    if (a < g.arrow) return LINE_UP;
    if (a >= g.length - g.arrow) return LINE_DOWN;
    // Without a thumb the track between the arrows does nothing.
    if (g.thumb == 0) return NONE;
    if (a < g.thumbStart) return PAGE_UP;
    if (a >= g.thumbStart + g.thumb) return PAGE_DOWN;
    return THUMB;
}

// The position for the thumb's leading edge at a point along the bar.
int32_t pos_at(Hwnd h, const ScrollState& sb, int32_t lead) {
    // The reverse of geometry. The position passed here does not matter, since only lengths are
    // read from the result.
    const Geometry g = geometry(h, sb, sb.pos);
    const int32_t room = g.length - 2 * g.arrow - g.thumb;
    if (room <= 0 || sb.maxPos <= sb.minPos) return sb.pos;
    const int64_t off = std::clamp<int64_t>(lead - g.arrow, 0, room);
    const int64_t span = int64_t(sb.maxPos) - sb.minPos;
    // Half the room is added to round to the nearest position. With a room of 52 and a range of 0
    // to 10, position 3 is drawn at offset 15, and (150 + 26) / 52 gives 3 again; plain division
    // would give 2 and the thumb would slip back.
    return int32_t(sb.minPos + (off * span + room / 2) / room);
}

// The default stands for PAGE_DOWN. Callers sort out NONE and THUMB before they come here.
uint32_t code_of(Part p) {
    switch (p) {
        case LINE_UP: return SB_LINEUP;
        case LINE_DOWN: return SB_LINEDOWN;
        case PAGE_UP: return SB_PAGEUP;
        default: return SB_PAGEDOWN;
    }
}

// The parent's handler runs before this returns and may change or destroy the bar, so callers test
// the state again if they still need it. Without a parent nothing is sent.
void send(Hwnd h, uint32_t code, int32_t pos = 0) {
    const Hwnd parent = get_parent(h);
    if (parent) send_message(parent, vertical(h) ? WM_VSCROLL : WM_HSCROLL, make_scroll_wparam(code, pos), int64_t(h));
}

void take_focus(Hwnd h) {
    if ((get_window_style(h) & WS_TABSTOP) && get_focus() != h) set_focus(h);
}

// Records where a dragged thumb is shown and leaves sb->pos alone. The real position changes
// through SBM_SETPOS or a new range, so it is up to the parent to accept a drag.
void set_tracking(Hwnd h, bool on, int32_t pos) {
    ScrollState* sb = find_part<ScrollState>(h);
    if (!sb) return;
    if (sb->tracking == on && sb->trackPos == pos) return;
    sb->tracking = on;
    sb->trackPos = pos;
    redraw(h);
    changed(h, CONTROL_POSITION);
}

void button_down(Hwnd h, Point p) {
    take_focus(h);
    // Fetched after take_focus, because a focus change runs other handlers first.
    const Live<ScrollState> sb = live<ScrollState>(h);
    if (!sb) return;
    const Part part = part_at(h, *sb, p);
    if (part == NONE) return;
    set_capture(h);
    if (!sb) return;
    sb->part = part;
    sb->partInside = true;
    if (part == THUMB) {
        const Geometry g = geometry(h, *sb, sb->pos);
        // Remembers how far into the thumb it was caught, so it does not jump to the pointer:
        // caught at 50 with the thumb starting at 42, grab is 8, and mouse_move subtracts it
        // again.
        sb->grab = along(h, p) - g.thumbStart;
        set_tracking(h, true, sb->pos);
        return;
    }
    redraw(h);
    send(h, code_of(part));
    // The first step has already been sent, and the timer starts only if the bar outlived it.
    // Should the action have ended meanwhile, repeat finds no pressed part and kills the timer.
    if (sb) set_timer(h, kRepeatTimer, kRepeatDelayMs);
}

void mouse_move(Hwnd h, Point p) {
    ScrollState* sb = find_part<ScrollState>(h);
    if (!sb || sb->part == NONE) return;
    if (sb->part == THUMB) {
        const int32_t pos = pos_at(h, *sb, along(h, p) - sb->grab);
        // Several pixels can map to one position; the parent is told only when the position
        // changes.
        if (pos != sb->trackPos) {
            set_tracking(h, true, pos);
            send(h, SB_THUMBTRACK, pos);
        }
        return;
    }
    // Leaving the pressed part releases its look but not the action: coming back presses it again.
    const bool inside = part_at(h, *sb, p) == Part(sb->part);
    if (inside != sb->partInside) {
        sb->partInside = inside;
        redraw(h);
    }
}

void repeat(Hwnd h) {
    ScrollState* sb = find_part<ScrollState>(h);
    if (!sb || sb->part == NONE || sb->part == THUMB) {
        kill_timer(h, kRepeatTimer);
        return;
    }
    // Set again before the send, so that if the parent's handler ends the action, end_action kills
    // the timer and nothing restarts it.
    set_timer(h, kRepeatTimer, kRepeatMs);
    // A page repeat stops once the thumb has come under the pointer.
    sb->partInside = part_at(h, *sb, screen_to_client(h, get_cursor_pos())) == Part(sb->part);
    // While the pointer is elsewhere the timer keeps running without sending, so the repeat
    // resumes when the pointer returns.
    if (sb->partInside) send(h, code_of(Part(sb->part)));
}

// Ends a mouse action. With report false, as when the capture is lost, the parent gets neither the
// final position nor SB_ENDSCROLL.
void end_action(Hwnd h, bool report) {
    const Live<ScrollState> sb = live<ScrollState>(h);
    if (!sb || sb->part == NONE) return;
    const Part part = Part(sb->part);
    // Saved now because set_tracking resets trackPos to 0 before the position is sent.
    const int32_t pos = sb->trackPos;
    // Cleared before the capture is released, since the release can bring WM_CAPTURECHANGED and a
    // second call, which then returns at once.
    sb->part = NONE;
    kill_timer(h, kRepeatTimer);
    if (get_capture() == h) release_capture();
    if (part == THUMB) {
        set_tracking(h, false, 0);
        if (report) send(h, SB_THUMBPOSITION, pos);
    }
    redraw(h);
    if (report && sb) send(h, SB_ENDSCROLL);
}

// A triangle pointing along the bar's direction (up or left when back).
void arrow(Hdc dc, const Rect& r, bool vert, bool back, Colorref ink) {
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int32_t i = 0; i < 4; ++i) {
        // The distance to each side of the centre line grows 0, 1, 2, 3 for a back arrow and
        // shrinks 3, 2, 1, 0 for a forward one, which puts the tip at the proper end.
        const int32_t step = back ? i : 3 - i;
        if (vert) hline(dc, cx - step, cx + step + 1, cy - 2 + i, ink);
        else vline(dc, cx - 2 + i, cy - step, cy + step + 1, ink);
    }
}

void paint(Hdc dc, Hwnd h, const Control& control, const Rect& r) {
    const ScrollState& sb = *part_of<ScrollState>(control);
    const bool vert = vertical(h);
    const Geometry g = geometry(h, sb, sb.tracking ? sb.trackPos : sb.pos);
    // Turns a stretch along the bar into a rectangle across its full thickness, so the drawing
    // below is written once for both directions.
    const auto span = [&](int32_t a0, int32_t a1) {
        return vert ? Rect{0, a0, r.width(), a1} : Rect{a0, 0, a1, r.height()};
    };
    const Colorref ink = text_ink(is_window_enabled(h));
    fill(dc, r, kTrack);
    if (sb.part == PAGE_UP && sb.partInside) fill(dc, span(g.arrow, g.thumbStart), kShadow);
    if (sb.part == PAGE_DOWN && sb.partInside) fill(dc, span(g.thumbStart + g.thumb, g.length - g.arrow), kShadow);
    const Rect up = span(0, g.arrow), down = span(g.length - g.arrow, g.length);
    for (const auto& [box, back, part] : {std::tuple{up, true, LINE_UP}, std::tuple{down, false, LINE_DOWN}}) {
        const bool pressed = sb.part == part && sb.partInside;
        button_face(dc, box, pressed);
        // A pressed arrow moves one pixel right and down with its button.
        arrow(dc, pressed ? Rect{box.left + 1, box.top + 1, box.right + 1, box.bottom + 1} : box, vert, back, ink);
    }
    if (g.thumb > 0) {
        const Rect thumb = span(g.thumbStart, g.thumbStart + g.thumb);
        button_face(dc, thumb, false);
        if (get_focus() == h) focus_rect(dc, inset(thumb, 3));
    }
}

// Both pairs of arrow keys work whichever way the bar lies. UINT32_MAX marks a key that does not
// scroll.
uint32_t key_code(uint64_t vk) {
    switch (vk) {
        case VK_LEFT:
        case VK_UP: return SB_LINEUP;
        case VK_RIGHT:
        case VK_DOWN: return SB_LINEDOWN;
        case VK_PRIOR: return SB_PAGEUP;
        case VK_NEXT: return SB_PAGEDOWN;
        case VK_HOME: return SB_TOP;
        case VK_END: return SB_BOTTOM;
        default: return UINT32_MAX;
    }
}

void set_range(Hwnd h, int32_t lo, int32_t hi, bool redraw_it) {
    ScrollState* sb = find_part<ScrollState>(h);
    if (!sb) return;
    sb->minPos = lo;
    // A maximum below the minimum is raised to it, so 10 to 5 becomes 10 to 10 and the thumb
    // disappears. std::clamp needs limits in this order, here and wherever the range is used.
    sb->maxPos = std::max(hi, lo);
    sb->pos = std::clamp(sb->pos, sb->minPos, sb->maxPos);
    if (redraw_it) redraw(h);
    // Sent even when no redraw was asked for, as the range and position may have changed all the
    // same.
    changed(h, CONTROL_RANGE | CONTROL_POSITION);
}

constexpr ControlClass kScrollBars{&paint, nullptr, nullptr, nullptr, nullptr};

}  // namespace

// Carries out a scroll action given by code instead of by mouse. Each call sends one code, so
// SB_ENDSCROLL has to come as a call of its own. An unknown code gives false, though the focus may
// already have moved.
bool scroll_user_scroll(Hwnd h, uint32_t code, int32_t pos) {
    take_focus(h);
    const ScrollState* sb = find_part<ScrollState>(h);
    if (!sb || !usable(h)) return false;
    switch (code) {
        case SB_THUMBTRACK:
            set_tracking(h, true, std::clamp(pos, sb->minPos, sb->maxPos));
            send(h, code, pos);
            break;
        case SB_THUMBPOSITION:
            set_tracking(h, false, 0);
            send(h, code, pos);
            break;
        case SB_ENDSCROLL:
            set_tracking(h, false, 0);
            send(h, code);
            break;
        case SB_LINEUP:
        case SB_LINEDOWN:
        case SB_PAGEUP:
        case SB_PAGEDOWN:
        case SB_TOP:
        case SB_BOTTOM:
            send(h, code);
            break;
        default:
            return false;
    }
    return true;
}

int64_t scrollbar_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    int64_t result = 0;
    if (common_message(h, kScrollBars, message, wParam, lParam, result)) return result;
    ScrollState* sb = find_part<ScrollState>(h);
    if (!sb) return def_window_proc(h, message, wParam, lParam);
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case SBM_SETPOS: {
            const int32_t old = sb->pos;
            // Going through uint32_t keeps the low 32 bits, so a negative position survives its
            // trip in the unsigned wParam.
            const int32_t pos = std::clamp(int32_t(uint32_t(wParam)), sb->minPos, sb->maxPos);
            if (pos != old) {
                sb->pos = pos;
                if (lParam) redraw(h);
                changed(h, CONTROL_POSITION);
            }
            // The answer is the position before the change, also when nothing changed.
            return old;
        }
        case SBM_GETPOS:
            return sb->pos;
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW:
            set_range(h, int32_t(uint32_t(wParam)), int32_t(lParam), message == SBM_SETRANGEREDRAW);
            return 0;
        case SBM_GETRANGE:
            // Either pointer may be null, and that limit is then skipped.
            if (auto* lo = reinterpret_cast<int32_t*>(wParam)) *lo = sb->minPos;
            if (auto* hi = reinterpret_cast<int32_t*>(lParam)) *hi = sb->maxPos;
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            redraw(h);
            return 0;
        case WM_LBUTTONDOWN:
            button_down(h, point_of(lParam));
            return 0;
        case WM_MOUSEMOVE:
            mouse_move(h, point_of(lParam));
            return 0;
        case WM_LBUTTONUP:
            end_action(h, true);
            return 0;
        case WM_CAPTURECHANGED:
            // A capture that passes to the bar itself is no loss and must not end the action.
            if (Hwnd(lParam) != h) end_action(h, false);
            return 0;
        case WM_TIMER:
            if (wParam == kRepeatTimer) repeat(h);
            return 0;
        case WM_KEYDOWN: {
            const uint32_t code = key_code(wParam);
            // A key moves nothing by itself: the thumb stays until the parent answers with a new
            // position.
            if (code != UINT32_MAX) send(h, code);
            return 0;
        }
        case WM_KEYUP:
            // Holding a key can send its code many times, but the end is reported once, on
            // release.
            if (key_code(wParam) != UINT32_MAX) send(h, SB_ENDSCROLL);
            return 0;
        default:
            return def_window_proc(h, message, wParam, lParam);
    }
}

}  // namespace plat::ctl
