// Dialogs: templates as data, a registry of them by name, modal and modeless dialogs made from
// them, the keyboard handling of the dialog manager and the item calls.
//
// Dialog units: a template measures in units of the interface font's base size, taken as
// 8 x 16 pixels (4 horizontal and 8 vertical units a base), so one unit is 2 pixels across and
// 2 pixels down. The interface font (average character 6 pixels, cell 14) fits a line of text
// in 8 units of height with room for the widest texts the templates hold.
//
// A dialog procedure, int64_t PROC(dialog, message, wParam, lParam), gets every message of the
// dialog window except WM_CREATE. Answering non-zero means it handled the message (and that
// answer is the message's); answering 0 lets the dialog manager's own handling run. To
// WM_INITDIALOG (wParam: the first control with WS_TABSTOP, lParam: the caller's parameter) a
// non-zero answer gives that control the focus.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/window.h"

namespace plat {

using DlgProc = int64_t (*)(Hwnd, uint32_t, uint64_t, int64_t);

// Windows of the dialog class are made by the dialog calls below only: their creation
// parameter carries the dialog manager's record.
constexpr const char* kDialogClass = "dialog";

constexpr uint32_t WM_INITDIALOG = 0x01A0;

// Command ids of the dialog manager and the message box.
constexpr uint32_t IDOK = 1;
constexpr uint32_t IDCANCEL = 2;
constexpr uint32_t IDYES = 6;
constexpr uint32_t IDNO = 7;

// ---- Templates ----------------------------------------------------------------------------------

// One control of a template. Rectangles are in dialog units within the dialog's client area.
// WS_CHILD is added when the control is made; WS_VISIBLE must be in the style for it to show
// (the helpers below put it there).
struct DialogItem {
    std::string className;  // kButtonClass, kEditClass ... or a class of the program
    uint32_t id = 0;
    std::string text;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t style = 0;
};

// A top-level dialog is placed over its owner (centred on it, kept on the screen); a dialog with
// WS_CHILD in its style is placed at (0, 0) of its parent's client area. cx and cy are the client
// size. An empty font face is the interface font; otherwise the face at fontPoints points
// (96 pixels an inch).
struct DialogTemplate {
    std::string name;
    std::string caption;
    int32_t cx = 0, cy = 0;
    uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    std::string fontFace;
    int32_t fontPoints = 8;
    std::vector<DialogItem> items;
};

// Helpers in the manner of a resource script: each sets the class, the kind and WS_VISIBLE, and
// the usual extras (WS_TABSTOP for what takes the focus, WS_GROUP for texts); more style bits may
// be given.
DialogItem push_button(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = 0);
DialogItem def_push_button(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = 0);
DialogItem check_box(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = 0);  // auto
DialogItem radio_button(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = 0);  // auto
DialogItem group_box(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = 0);
DialogItem edit_text(uint32_t id, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = 0);
DialogItem ltext(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = 0);
DialogItem ctext(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = 0);
DialogItem rtext(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = 0);
DialogItem icon(uint32_t id, std::string iconName, int32_t x, int32_t y);
// A static of kind SS_BLACKRECT ... SS_WHITEFRAME.
DialogItem static_shape(uint32_t id, uint32_t kind, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = 0);
DialogItem list_box(uint32_t id, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = WS_VSCROLL);
// cy is the height with the list dropped down, as templates always gave it.
DialogItem combo_box(uint32_t id, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = 0);
DialogItem scroll_bar(uint32_t id, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = SBS_HORZ);

// Templates are program data: they outlive window_system_reset. Registering a name again
// replaces the template. Names are compared without regard to case.
void register_dialog_template(DialogTemplate t);
const DialogTemplate* find_dialog_template(std::string_view name);

// The one conversion from dialog units to pixels. Units beyond +-2^20 are held there.
constexpr int32_t kDialogUnitPixelsX = 2;
constexpr int32_t kDialogUnitPixelsY = 2;
constexpr int32_t kDialogUnitLimit = 1 << 20;
constexpr int32_t clamp_dialog_units(int32_t units) {
    return units < -kDialogUnitLimit ? -kDialogUnitLimit : units > kDialogUnitLimit ? kDialogUnitLimit : units;
}
constexpr int32_t dialog_x_to_pixels(int32_t units) { return clamp_dialog_units(units) * kDialogUnitPixelsX; }
constexpr int32_t dialog_y_to_pixels(int32_t units) { return clamp_dialog_units(units) * kDialogUnitPixelsY; }
Rect dialog_units_to_pixels(const Rect& units);

// ---- Making dialogs -----------------------------------------------------------------------------

// A modeless dialog: made, shown when its style has WS_VISIBLE (a top-level one is then activated
// once WM_INITDIALOG is done), and left to the caller's loop, which passes its messages through
// is_dialog_message. 0 when the template is unknown or the window cannot be made. end_dialog or
// destroy_window ends it.
Hwnd create_dialog(std::string_view templateName, Hwnd parent, DlgProc proc, int64_t param = 0);

// A modal dialog: made and shown over its owner, whose top-level window is disabled until the
// dialog ends; a nested loop runs (through is_dialog_message) until end_dialog. The answer is the
// result given to end_dialog, IDCANCEL when the dialog was destroyed without one or the loop met
// the quit message (which is posted again), -1 when the template is unknown or the window cannot
// be made.
int64_t dialog_box(std::string_view templateName, Hwnd owner, DlgProc proc, int64_t param = 0);

// Ends a modal dialog once the message being handled returns; destroys a modeless one.
bool end_dialog(Hwnd dialog, int64_t result);

bool is_dialog(Hwnd h);
// The template a dialog was made from; empty for a window that is no dialog.
std::string dialog_template_name(Hwnd dialog);

// The dialog manager's keyboard handling for the dialog's windows: Tab and Shift+Tab move the
// focus among the WS_TABSTOP controls, arrow keys within a group (WS_GROUP starts one; radio
// buttons are clicked as the focus reaches them), Enter sends WM_COMMAND for the focused push
// button, else the default push button, else IDOK; Escape sends IDCANCEL (nothing for a
// disabled button of that id). Every other message for the dialog's windows is translated and
// dispatched here. Answers false, doing nothing, for messages of other windows.
bool is_dialog_message(Hwnd dialog, const Msg& msg);

// The next (or previous) control that Tab reaches from control (0: from the start); the control
// itself when there is no other.
Hwnd get_next_dlg_tab_item(Hwnd dialog, Hwnd control, bool previous);
Hwnd get_next_dlg_group_item(Hwnd dialog, Hwnd control, bool previous);
// The dialog's default push button, else 0. It starts as the template's BS_DEFPUSHBUTTON; a push
// button with the focus is the default while it has it, and then the template's is again.
Hwnd get_default_button(Hwnd dialog);

// ---- Item calls ---------------------------------------------------------------------------------

Hwnd get_dlg_item(Hwnd dialog, uint32_t id);
uint32_t get_dlg_ctrl_id(Hwnd control);
bool set_dlg_item_text(Hwnd dialog, uint32_t id, std::string_view text);
std::string get_dlg_item_text(Hwnd dialog, uint32_t id);

// The number in an item's text: blanks before and after are allowed, a '-' only when signed;
// anything else, an empty text, or a number beyond the type's range answers 0 with ok = false.
int32_t get_dlg_item_int(Hwnd dialog, uint32_t id, bool* ok = nullptr);
uint32_t get_dlg_item_uint(Hwnd dialog, uint32_t id, bool* ok = nullptr);
bool set_dlg_item_int(Hwnd dialog, uint32_t id, int32_t value);
bool set_dlg_item_uint(Hwnd dialog, uint32_t id, uint32_t value);
// The same reading, for text from elsewhere.
int32_t parse_dlg_int(std::string_view text, bool* ok);
uint32_t parse_dlg_uint(std::string_view text, bool* ok);

bool check_dlg_button(Hwnd dialog, uint32_t id, bool checked);
bool is_dlg_button_checked(Hwnd dialog, uint32_t id);
// Checks the button `checked` and clears every other button whose id lies in first..last.
bool check_radio_button(Hwnd dialog, uint32_t first, uint32_t last, uint32_t checked);

int64_t send_dlg_item_message(Hwnd dialog, uint32_t id, uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);
bool enable_dlg_item(Hwnd dialog, uint32_t id, bool enable);
// SW_HIDE or SW_SHOW; also for group boxes and frames, which their dialog draws.
bool show_dlg_item(Hwnd dialog, uint32_t id, int command);
// Gives the control the focus (selecting an edit's whole text, as Tab does).
bool set_dlg_item_focus(Hwnd dialog, uint32_t id);
// The id of the control that has the focus, 0 when the focus is elsewhere.
uint32_t get_dlg_focus_id(Hwnd dialog);

// The person's close box: WM_CLOSE to the dialog at once. False when the dialog is disabled.
bool user_close_dialog(Hwnd dialog);

// Forgets the dialog manager's records of dialogs (window_system_reset drops the windows).
void dialogs_reset();

}  // namespace plat
