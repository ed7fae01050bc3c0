// Controls: windows of the layer's built-in classes "button", "edit", "static", "listbox",
// "combobox" and "scrollbar". Their state (text, check, items, selection, range, position) lives
// here in the model; they draw themselves into their surfaces and tell their parent what the
// person did with WM_COMMAND (id and notification code, lParam the control) or, for scroll bars,
// WM_HSCROLL / WM_VSCROLL (lParam the control).
//
// Every control draws all of itself, its frame included, so templates leave WS_BORDER off.
//
// Changes made by the program (BM_SETCHECK, LB_SETCURSEL, SBM_SETPOS ...) notify nobody, except
// that setting an edit's text sends EN_CHANGE, as typing does. Changes made by the person (mouse,
// keys, or the user_* calls below, which the presenters' own widgets and the test responders use)
// notify the parent.
//
// Text parameters: a text going in is a zero-terminated UTF-8 `const char*` (text_param), a text
// coming out is written to a `std::string*` (out_param). Message answers of -1 (LB_ERR, CB_ERR)
// mean "no such item" or "refused".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"
#include "platform/types.h"

namespace plat {

// ---- Class names --------------------------------------------------------------------------------

constexpr const char* kButtonClass = "button";
constexpr const char* kEditClass = "edit";
constexpr const char* kStaticClass = "static";
constexpr const char* kListBoxClass = "listbox";
constexpr const char* kComboBoxClass = "combobox";
constexpr const char* kScrollBarClass = "scrollbar";

// Registers the control classes and the dialog class unless they are there; window_system_reset
// forgets classes, so every call of the layer that makes controls or dialogs calls this first.
// A program creating controls with create_window itself calls it once after a reset.
void register_control_classes();

// ---- Styles (the low 15 bits of the window style) --------------------------------------------------

// Buttons: one kind in the low 4 bits.
constexpr uint32_t BS_PUSHBUTTON = 0x0;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;  // drawn with a heavier frame; Enter in a dialog presses it
constexpr uint32_t BS_CHECKBOX = 0x2;       // the parent checks it on BN_CLICKED
constexpr uint32_t BS_AUTOCHECKBOX = 0x3;   // a click toggles the check itself
constexpr uint32_t BS_RADIOBUTTON = 0x4;    // the parent checks it on BN_CLICKED
constexpr uint32_t BS_GROUPBOX = 0x7;       // a frame with a title; takes no input
constexpr uint32_t BS_AUTORADIOBUTTON = 0x9;  // a click checks it and clears the others of its group
constexpr uint32_t BS_TYPEMASK = 0xF;

// Edits (single line).
constexpr uint32_t ES_LEFT = 0x0;
constexpr uint32_t ES_CENTER = 0x1;
constexpr uint32_t ES_RIGHT = 0x2;
constexpr uint32_t ES_AUTOHSCROLL = 0x80;  // accepted; the text always scrolls to the caret
constexpr uint32_t ES_READONLY = 0x800;
constexpr uint32_t ES_NUMBER = 0x2000;  // only the digits 0..9 can be typed

// Statics: one kind in the low 5 bits. SS_ICON's text names an icon picture (register_icon_picture).
constexpr uint32_t SS_LEFT = 0x0;
constexpr uint32_t SS_CENTER = 0x1;
constexpr uint32_t SS_RIGHT = 0x2;
constexpr uint32_t SS_ICON = 0x3;
constexpr uint32_t SS_BLACKRECT = 0x4;
constexpr uint32_t SS_GRAYRECT = 0x5;
constexpr uint32_t SS_WHITERECT = 0x6;
constexpr uint32_t SS_BLACKFRAME = 0x7;
constexpr uint32_t SS_GRAYFRAME = 0x8;
constexpr uint32_t SS_WHITEFRAME = 0x9;
constexpr uint32_t SS_TYPEMASK = 0x1F;
constexpr uint32_t SS_NOPREFIX = 0x80;  // '&' is shown, not taken as the mnemonic mark
// Statics of the text kinds; icons, filled rectangles and frames are pictures.
constexpr bool is_text_static(uint32_t style) { return (style & SS_TYPEMASK) <= SS_RIGHT; }

// List boxes. Notifications are always sent.
constexpr uint32_t LBS_SORT = 0x2;  // LB_ADDSTRING keeps the items sorted, without regard to case

// Combo boxes: only the drop-down list kind exists.
constexpr uint32_t CBS_DROPDOWNLIST = 0x3;
constexpr uint32_t CBS_SORT = 0x100;

// Scroll bars.
constexpr uint32_t SBS_HORZ = 0x0;
constexpr uint32_t SBS_VERT = 0x1;

// ---- Message codes (0x0100..0x01FF; dialog messages in dialog.h) --------------------------------

// Every control: wParam / lParam as given.
constexpr uint32_t WM_SETTEXT = 0x0100;        // lParam: text_param; answer 1
constexpr uint32_t WM_GETTEXT = 0x0101;        // lParam: out_param; answer the length in bytes
constexpr uint32_t WM_GETTEXTLENGTH = 0x0102;  // answer the length in bytes
constexpr uint32_t WM_SETFONT = 0x0103;        // wParam: Hfont (0 the system font); lParam: 1 to redraw
constexpr uint32_t WM_GETFONT = 0x0104;        // answer the Hfont
// Asked by the dialog manager before it takes a key from the focused control; wParam the key code.
constexpr uint32_t WM_GETDLGCODE = 0x0105;     // answer DLGC_* flags

constexpr int64_t DLGC_WANTARROWS = 0x01;     // arrow keys stay with the control
constexpr int64_t DLGC_WANTTAB = 0x02;
constexpr int64_t DLGC_WANTALLKEYS = 0x04;
constexpr int64_t DLGC_WANTCHARS = 0x08;
constexpr int64_t DLGC_HASSETSEL = 0x10;      // an edit: its text is selected when Tab brings the focus
constexpr int64_t DLGC_DEFPUSHBUTTON = 0x20;
constexpr int64_t DLGC_UNDEFPUSHBUTTON = 0x40;
constexpr int64_t DLGC_RADIOBUTTON = 0x80;
constexpr int64_t DLGC_BUTTON = 0x100;        // check boxes and radio buttons
constexpr int64_t DLGC_STATIC = 0x200;        // statics and group boxes: never focused by the dialog

// Buttons.
constexpr uint32_t BM_GETCHECK = 0x0110;  // answer 0 or 1
constexpr uint32_t BM_SETCHECK = 0x0111;  // wParam: 0 or 1 (check and radio kinds only)
constexpr uint32_t BM_GETSTATE = 0x0112;  // answer BST_* flags
constexpr uint32_t BM_CLICK = 0x0113;     // as a click of the person (auto kinds change; BN_CLICKED)
constexpr int64_t BST_CHECKED = 0x1;
constexpr int64_t BST_PUSHED = 0x4;
constexpr int64_t BST_FOCUS = 0x8;

// Edits. Positions are byte offsets into the UTF-8 text, kept on character boundaries.
constexpr uint32_t EM_GETSEL = 0x0120;     // answer make_lparam(start, end)
constexpr uint32_t EM_SETSEL = 0x0121;     // wParam: start, lParam: end (int64; -1 the end of the text)
constexpr uint32_t EM_LIMITTEXT = 0x0122;  // wParam: most characters the person can type; 0 the default
constexpr uint32_t EM_GETLIMITTEXT = 0x0123;
constexpr uint32_t kEditDefaultLimit = 32767;

// List boxes: wParam is an item index.
constexpr uint32_t LB_ADDSTRING = 0x0140;     // lParam: text; answer its index
constexpr uint32_t LB_INSERTSTRING = 0x0141;  // wParam: index (-1 the end); lParam: text; answer its index
constexpr uint32_t LB_DELETESTRING = 0x0142;  // answer the count left
constexpr uint32_t LB_RESETCONTENT = 0x0143;
constexpr uint32_t LB_SETCURSEL = 0x0144;     // wParam: index, -1 for none; answer the index or LB_ERR
constexpr uint32_t LB_GETCURSEL = 0x0145;     // answer the index or LB_ERR when none is selected
constexpr uint32_t LB_GETCOUNT = 0x0146;
constexpr uint32_t LB_GETTEXT = 0x0147;       // lParam: out_param; answer the length
constexpr uint32_t LB_GETTEXTLEN = 0x0148;
constexpr uint32_t LB_SETITEMDATA = 0x0149;   // lParam: the value
constexpr uint32_t LB_GETITEMDATA = 0x014A;
constexpr uint32_t LB_SETTOPINDEX = 0x014B;
constexpr uint32_t LB_GETTOPINDEX = 0x014C;
constexpr uint32_t LB_GETITEMHEIGHT = 0x014D;  // pixels of one row (the font's cell height + 2)
constexpr int64_t LB_ERR = -1;

// Combo boxes (drop-down lists): as the list box messages.
constexpr uint32_t CB_ADDSTRING = 0x0160;
constexpr uint32_t CB_INSERTSTRING = 0x0161;
constexpr uint32_t CB_DELETESTRING = 0x0162;
constexpr uint32_t CB_RESETCONTENT = 0x0163;
constexpr uint32_t CB_SETCURSEL = 0x0164;
constexpr uint32_t CB_GETCURSEL = 0x0165;
constexpr uint32_t CB_GETCOUNT = 0x0166;
constexpr uint32_t CB_GETLBTEXT = 0x0167;
constexpr uint32_t CB_GETLBTEXTLEN = 0x0168;
constexpr uint32_t CB_SETITEMDATA = 0x0169;
constexpr uint32_t CB_GETITEMDATA = 0x016A;
constexpr uint32_t CB_SHOWDROPDOWN = 0x016B;     // wParam: 1 open, 0 close
constexpr uint32_t CB_GETDROPPEDSTATE = 0x016C;
constexpr uint32_t CB_GETITEMHEIGHT = 0x016D;    // wParam: -1 the closed field's height, else a row's
constexpr int64_t CB_ERR = -1;

// Scroll bar controls. The control never moves its own thumb except while it is dragged: the
// parent answers each scroll code by setting the position.
constexpr uint32_t SBM_SETPOS = 0x0180;          // wParam: position (int32); lParam: 1 to redraw; answer the old one
constexpr uint32_t SBM_GETPOS = 0x0181;
constexpr uint32_t SBM_SETRANGE = 0x0182;        // wParam: minimum, lParam: maximum (int32); no redraw
constexpr uint32_t SBM_SETRANGEREDRAW = 0x0183;  // the same, redrawn
constexpr uint32_t SBM_GETRANGE = 0x0184;        // wParam, lParam: int32_t* for minimum and maximum

// ---- Notification codes (command_notification of WM_COMMAND's wParam) ------------------------------

constexpr uint32_t BN_CLICKED = 0;
constexpr uint32_t EN_SETFOCUS = 1;
constexpr uint32_t EN_KILLFOCUS = 2;
constexpr uint32_t EN_CHANGE = 3;  // after every change of the text, typed or set
constexpr uint32_t LBN_SELCHANGE = 1;
constexpr uint32_t LBN_DBLCLK = 2;
constexpr uint32_t LBN_SETFOCUS = 4;
constexpr uint32_t LBN_KILLFOCUS = 5;
constexpr uint32_t CBN_SELCHANGE = 1;
constexpr uint32_t CBN_SETFOCUS = 3;
constexpr uint32_t CBN_KILLFOCUS = 4;
constexpr uint32_t CBN_DROPDOWN = 7;
constexpr uint32_t CBN_CLOSEUP = 8;

// Two presses on the same list item within this time make a double click.
constexpr uint64_t kDoubleClickMs = 500;

// ---- Parameter helpers --------------------------------------------------------------------------

inline int64_t text_param(const char* text) { return int64_t(reinterpret_cast<intptr_t>(text)); }
inline int64_t out_param(std::string* out) { return int64_t(reinterpret_cast<intptr_t>(out)); }

// ---- Typed calls for scroll bar controls --------------------------------------------------------

bool scroll_control_set_range(Hwnd bar, int32_t minPos, int32_t maxPos, bool redraw);
int32_t scroll_control_set_pos(Hwnd bar, int32_t pos, bool redraw);  // the previous position
int32_t scroll_control_get_pos(Hwnd bar);
bool scroll_control_get_range(Hwnd bar, int32_t& minPos, int32_t& maxPos);

// ---- What the person does -----------------------------------------------------------------------
// For presenters that show controls as widgets of their own, and for the test responders: each
// call does what the mouse or keyboard would, state and notifications alike, and answers false
// (doing nothing) when the person could not do it: a stale handle, a control of another kind,
// or one that is hidden or disabled.

// A click on a button: the focus moves to it, the auto kinds change their check, BN_CLICKED.
bool user_click(Hwnd control);
// The person puts the text in the edit: the focus moves to it and its whole text is replaced as
// if typed (read-only edits refuse; ES_NUMBER drops what is not a digit; the limit cuts). One
// EN_CHANGE follows.
bool user_set_text(Hwnd edit, std::string_view text);
// Chooses an item of a list box or combo box: the focus moves there, the item is selected,
// LBN_SELCHANGE / CBN_SELCHANGE. An index outside the items is refused.
bool user_select(Hwnd control, int32_t index);
// A double click on a list box item: selection as above, then LBN_DBLCLK.
bool user_double_click(Hwnd listBox, int32_t index);
// One scroll code from the person's scroll bar, sent to the parent as it is (position for the
// thumb codes). SB_THUMBTRACK also shows the thumb at the position until SB_THUMBPOSITION or
// SB_ENDSCROLL; the presenter sends SB_ENDSCROLL when the person lets the bar go.
bool user_scroll(Hwnd bar, uint32_t code, int32_t pos = 0);
// The focus moves to the control, as a click on it would.
bool user_focus(Hwnd control);

// ---- Reading the state, for presenters and tests ------------------------------------------------

enum class ControlKind { None, PushButton, CheckBox, RadioButton, GroupBox, Edit, Static, ListBox, ComboBox, ScrollBar };

// The kind a window of the class (its name compared without regard to case) and style is made
// as; None for a class that is no control class. The model makes its controls by it, and a
// presenter chooses its widgets by it.
ControlKind control_kind_of(std::string_view className, uint32_t style);

struct ControlInfo {
    ControlKind kind = ControlKind::None;
    uint32_t style = 0;
    std::string text;            // buttons, statics, edits; a combo box's selected item
    bool isDefault = false;      // push buttons: drawn as the default, the one Enter presses
    bool autoCheck = false;      // check boxes and radio buttons that change themselves
    int32_t check = 0;           // 0 or 1
    bool pushed = false;         // a button held down
    // Group boxes and frame statics are drawn by their dialog into its own surface, so that what
    // the dialog paints inside them shows: their windows stay hidden. shown is whether they are
    // shown all the same (show_dlg_item changes it).
    bool parentDrawn = false;
    bool shown = true;
    int32_t selStart = 0;  // edits, byte offsets
    int32_t selEnd = 0;
    uint32_t limit = kEditDefaultLimit;
    std::vector<std::string> items;  // list and combo boxes
    std::vector<int64_t> itemData;
    int32_t selection = -1;
    int32_t topIndex = 0;
    bool dropped = false;  // combo boxes
    int32_t minPos = 0;    // scroll bars
    int32_t maxPos = 100;
    int32_t pos = 0;
    bool tracking = false;  // the thumb is being dragged
    int32_t trackPos = 0;
    Hfont font = 0;
};

// false for a window that is no control.
bool control_info(Hwnd h, ControlInfo& info);

// What control_changed notices are about (flags).
enum ControlChange : uint32_t {
    CONTROL_TEXT = 0x01,
    CONTROL_CHECK = 0x02,
    CONTROL_ITEMS = 0x04,
    CONTROL_SELECTION = 0x08,  // list or combo selection, edit selection or caret
    CONTROL_RANGE = 0x10,
    CONTROL_POSITION = 0x20,   // position or tracking of a scroll bar, top item of a list
    CONTROL_PRESSED = 0x40,    // pushed state, combo drop-down opened or closed
    CONTROL_SHOWN = 0x80,      // a parent-drawn control shown or hidden
    CONTROL_FONT = 0x100,
    CONTROL_DEFAULT = 0x200,  // a push button became or stopped being the default
};

// ---- Icon pictures ------------------------------------------------------------------------------
// Pictures for SS_ICON statics, by name ("9912"; compared without regard to case). Program data:
// they outlive window_system_reset. Pixels are 0xAARRGGBB; alpha 0 shows the ground.

struct IconPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};
// false, registering nothing, when the pixels do not fill width x height.
bool register_icon_picture(std::string_view name, IconPicture picture);
const IconPicture* find_icon_picture(std::string_view name);

}  // namespace plat
