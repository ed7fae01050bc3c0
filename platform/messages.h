// Message codes of the window system and the constants their parameters carry. The codes are
// our own numbers; only the names are the familiar ones. Parameters are 64 bits wide, so the
// packings below keep whole 32-bit values where the old layout squeezed them into 16 bits.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace plat {

// ---- Message codes ------------------------------------------------------------------------------

constexpr uint32_t WM_NULL = 0x0000;

// Life, placement and activation.
constexpr uint32_t WM_CREATE = 0x0010;         // lParam: const CreateStruct*; answer -1 refuses the window
constexpr uint32_t WM_DESTROY = 0x0011;        // the window is going; its children follow
constexpr uint32_t WM_CLOSE = 0x0012;          // the user asks to close; the default destroys the window
constexpr uint32_t WM_QUIT = 0x0013;           // wParam: exit code; only get/peek return it
constexpr uint32_t WM_MOVE = 0x0014;           // lParam: make_lparam(client left, client top) in the parent's client
constexpr uint32_t WM_SIZE = 0x0015;           // wParam: SIZE_*; lParam: make_lparam(client width, client height)
constexpr uint32_t WM_GETMINMAXINFO = 0x0016;  // lParam: MinMaxInfo*, asked before the user sizes a window
constexpr uint32_t WM_ENABLE = 0x0017;         // wParam: 1 enabled, 0 disabled
constexpr uint32_t WM_ACTIVATE = 0x0018;       // wParam: WA_*; lParam: the other window
constexpr uint32_t WM_SETFOCUS = 0x0019;       // wParam: the window that lost the focus
constexpr uint32_t WM_KILLFOCUS = 0x001A;      // wParam: the window that gets the focus
constexpr uint32_t WM_QUERYDRAGICON = 0x001B;  // answer: an icon handle for a minimised window

// Painting and palettes.
constexpr uint32_t WM_PAINT = 0x0020;            // made from the invalid region when the queue is empty
constexpr uint32_t WM_ERASEBKGND = 0x0021;       // wParam: Hdc; answer non-zero when erased
constexpr uint32_t WM_PALETTECHANGED = 0x0022;   // wParam: the window whose palette changed the screen's
constexpr uint32_t WM_QUERYNEWPALETTE = 0x0023;  // sent to a top-level window being activated

// Keyboard: wParam is the key code (VK_*); WM_CHAR's wParam is the character (a code point).
// lParam of key messages: bits 0..15 the repeat count, bits 32..63 the character the key types
// (0 for none), which translate_message turns into WM_CHAR.
constexpr uint32_t WM_KEYDOWN = 0x0030;
constexpr uint32_t WM_KEYUP = 0x0031;
constexpr uint32_t WM_CHAR = 0x0032;

// Mouse: wParam is MK_* flags; lParam is make_lparam(x, y) in the receiving window's client
// coordinates (outside the client, even negative, while the window has the capture).
constexpr uint32_t WM_MOUSEMOVE = 0x0040;
constexpr uint32_t WM_LBUTTONDOWN = 0x0041;
constexpr uint32_t WM_LBUTTONUP = 0x0042;
constexpr uint32_t WM_RBUTTONDOWN = 0x0043;
constexpr uint32_t WM_RBUTTONUP = 0x0044;
constexpr uint32_t WM_MBUTTONDOWN = 0x0045;
constexpr uint32_t WM_MBUTTONUP = 0x0046;
constexpr uint32_t WM_CAPTURECHANGED = 0x0047;  // to the window losing the capture; lParam: the new one

// Commands, menus, scrolling, timers, dropped files.
constexpr uint32_t WM_COMMAND = 0x0050;        // wParam: make_command_wparam(id, notification); lParam: control or 0
constexpr uint32_t WM_INITMENU = 0x0051;       // wParam: the menu bar being opened
constexpr uint32_t WM_INITMENUPOPUP = 0x0052;  // wParam: the pop-up; lParam: make_lparam(position in its parent, 0)
constexpr uint32_t WM_HSCROLL = 0x0053;        // wParam: make_scroll_wparam(SB_* code, position); lParam: control or 0
constexpr uint32_t WM_VSCROLL = 0x0054;
constexpr uint32_t WM_TIMER = 0x0055;      // wParam: the timer id
constexpr uint32_t WM_DROPFILES = 0x0056;  // wParam: the Hdrop to query and finish

// 0x0100..0x0FFF: dialogs and controls. Codes a window class defines for itself start here.
constexpr uint32_t WM_USER = 0x1000;

// ---- Parameter packing --------------------------------------------------------------------------

// Two signed 32-bit values in one lParam: low is x (or width), high is y (or height).
constexpr int64_t make_lparam(int32_t low, int32_t high) {
    return int64_t((uint64_t(uint32_t(high)) << 32) | uint64_t(uint32_t(low)));
}
constexpr int32_t low_of(int64_t lParam) { return int32_t(uint32_t(uint64_t(lParam) & 0xFFFFFFFFu)); }
constexpr int32_t high_of(int64_t lParam) { return int32_t(uint32_t(uint64_t(lParam) >> 32)); }
constexpr Point point_of(int64_t lParam) { return Point{low_of(lParam), high_of(lParam)}; }

constexpr uint64_t make_command_wparam(uint32_t id, uint32_t notification) {
    return (uint64_t(notification) << 32) | id;
}
constexpr uint32_t command_id(uint64_t wParam) { return uint32_t(wParam & 0xFFFFFFFFu); }
constexpr uint32_t command_notification(uint64_t wParam) { return uint32_t(wParam >> 32); }

constexpr uint64_t make_scroll_wparam(uint32_t code, int32_t position) {
    return (uint64_t(uint32_t(position)) << 32) | code;
}
constexpr uint32_t scroll_code(uint64_t wParam) { return uint32_t(wParam & 0xFFFFFFFFu); }
constexpr int32_t scroll_position(uint64_t wParam) { return int32_t(uint32_t(wParam >> 32)); }

// The character a key message carries for translate_message.
constexpr uint32_t key_char_of(int64_t lParam) { return uint32_t(uint64_t(lParam) >> 32); }

// ---- Parameter values ---------------------------------------------------------------------------

// WM_SIZE
constexpr uint64_t SIZE_RESTORED = 0;
constexpr uint64_t SIZE_MINIMIZED = 1;
constexpr uint64_t SIZE_MAXIMIZED = 2;

// WM_ACTIVATE
constexpr uint64_t WA_INACTIVE = 0;
constexpr uint64_t WA_ACTIVE = 1;
constexpr uint64_t WA_CLICKACTIVE = 2;

// Mouse message flags: the buttons held and the Shift and Control keys at the time of the event.
constexpr uint64_t MK_LBUTTON = 0x01;
constexpr uint64_t MK_MBUTTON = 0x02;
constexpr uint64_t MK_RBUTTON = 0x04;
constexpr uint64_t MK_SHIFT = 0x08;
constexpr uint64_t MK_CONTROL = 0x10;

// Scroll bars: which one, and the codes of WM_HSCROLL and WM_VSCROLL. The codes are the numbers the
// view scrolling tables use.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_BOTH = 2;

constexpr uint32_t SB_LINEUP = 0;
constexpr uint32_t SB_LINELEFT = 0;
constexpr uint32_t SB_LINEDOWN = 1;
constexpr uint32_t SB_LINERIGHT = 1;
constexpr uint32_t SB_PAGEUP = 2;
constexpr uint32_t SB_PAGELEFT = 2;
constexpr uint32_t SB_PAGEDOWN = 3;
constexpr uint32_t SB_PAGERIGHT = 3;
constexpr uint32_t SB_THUMBPOSITION = 4;  // the thumb was let go at the position
constexpr uint32_t SB_THUMBTRACK = 5;     // the thumb is being dragged, at the position
constexpr uint32_t SB_TOP = 6;
constexpr uint32_t SB_LEFT = 6;
constexpr uint32_t SB_BOTTOM = 7;
constexpr uint32_t SB_RIGHT = 7;
constexpr uint32_t SB_ENDSCROLL = 8;

// Key codes. They keep the numbering the program's keyboard tables are indexed by: digits and
// letters are their upper-case ASCII codes, and a table of 256 entries covers every key.
constexpr uint32_t VK_LBUTTON = 0x01;
constexpr uint32_t VK_RBUTTON = 0x02;
constexpr uint32_t VK_MBUTTON = 0x04;
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_MENU = 0x12;  // Alt
constexpr uint32_t VK_PAUSE = 0x13;
constexpr uint32_t VK_CAPITAL = 0x14;  // Caps Lock
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_PRIOR = 0x21;  // Page Up
constexpr uint32_t VK_NEXT = 0x22;   // Page Down
constexpr uint32_t VK_END = 0x23;
constexpr uint32_t VK_HOME = 0x24;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_INSERT = 0x2D;
constexpr uint32_t VK_DELETE = 0x2E;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
constexpr uint32_t VK_NUMPAD0 = 0x60;  // ..VK_NUMPAD9 = 0x69
constexpr uint32_t VK_MULTIPLY = 0x6A;
constexpr uint32_t VK_ADD = 0x6B;
constexpr uint32_t VK_SUBTRACT = 0x6D;
constexpr uint32_t VK_DECIMAL = 0x6E;
constexpr uint32_t VK_DIVIDE = 0x6F;
constexpr uint32_t VK_F1 = 0x70;  // ..VK_F12 = 0x7B
constexpr uint32_t VK_F2 = 0x71;
constexpr uint32_t VK_F3 = 0x72;
constexpr uint32_t VK_F4 = 0x73;
constexpr uint32_t VK_F5 = 0x74;
constexpr uint32_t VK_F6 = 0x75;
constexpr uint32_t VK_F7 = 0x76;
constexpr uint32_t VK_F8 = 0x77;
constexpr uint32_t VK_F9 = 0x78;
constexpr uint32_t VK_F10 = 0x79;
constexpr uint32_t VK_F11 = 0x7A;
constexpr uint32_t VK_F12 = 0x7B;
constexpr uint32_t VK_OEM_1 = 0xBA;       // ; :
constexpr uint32_t VK_OEM_PLUS = 0xBB;    // = +
constexpr uint32_t VK_OEM_COMMA = 0xBC;   // , <
constexpr uint32_t VK_OEM_MINUS = 0xBD;   // - _
constexpr uint32_t VK_OEM_PERIOD = 0xBE;  // . >
constexpr uint32_t VK_OEM_2 = 0xBF;       // / ?
constexpr uint32_t VK_OEM_3 = 0xC0;       // ` ~
constexpr uint32_t VK_OEM_4 = 0xDB;       // [ {
constexpr uint32_t VK_OEM_5 = 0xDC;       // \ |
constexpr uint32_t VK_OEM_6 = 0xDD;       // ] }
constexpr uint32_t VK_OEM_7 = 0xDE;       // ' "

}  // namespace plat
