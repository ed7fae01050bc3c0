// The controls' own state and helpers, shared by platform/control_*.cpp and platform/dialog_*.cpp
// only. A parent's answer to a notification may destroy the control and its dialog: see Live in
// window.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/controls.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace plat::ctl {

struct ListItem {
    std::string text;
    int64_t data = 0;
};

// Push buttons, check boxes, radio buttons and group boxes.
struct ButtonState {
    int32_t check = 0;
    bool pushed = false;     // drawn pressed
    bool mouseDown = false;  // the left button went down on it and it holds the capture
    bool spaceDown = false;
    bool isDefault = false;  // push buttons: drawn as the default, the one Enter presses
};

// Byte offsets on character boundaries; the caret is at `caret`, the selection runs between
// anchor and caret.
struct EditState {
    size_t anchor = 0;
    size_t caret = 0;
    int32_t scrollX = 0;  // pixels of text scrolled out at the left
    uint32_t limit = kEditDefaultLimit;
    bool selecting = false;  // a mouse drag selects
};

// The items of a list or combo box.
struct ListState {
    std::vector<ListItem> items;
    int32_t sel = -1;
    int32_t top = 0;  // the first row shown
};

struct ListBoxState : ListState {
    uint64_t lastClickMs = 0;
    int32_t lastClickItem = -1;
    bool clickValid = false;
};

struct ComboState : ListState {
    bool dropped = false;
    int32_t hot = -1;           // the row highlighted in the open list
    int32_t fieldHeight = 0;    // the closed height
    int32_t droppedHeight = 0;  // the height with the list shown
};

struct ScrollState {
    int32_t minPos = 0;
    int32_t maxPos = 100;
    int32_t pos = 0;
    bool tracking = false;  // the thumb is dragged (by the mouse or by user_scroll)
    int32_t trackPos = 0;
    int32_t grab = 0;  // pointer offset inside the thumb
    int part = 0;      // the part pressed (Part in control_scrollbar.cpp)
    bool partInside = false;
};

struct Control {
    Hwnd h = 0;
    ControlKind kind = ControlKind::None;
    Hfont font = 0;
    // Group boxes and frames: drawn by the parent (see ControlInfo::parentDrawn).
    bool parentDrawn = false;
    bool shown = true;
    // The kind's own state; statics have none.
    std::variant<std::monostate, ButtonState, EditState, ListBoxState, ComboState, ScrollState> part;
};

// The control's part of that kind; null for a control of another kind.
template <class Part>
Part* part_of(Control& c) {
    return std::get_if<Part>(&c.part);
}
template <class Part>
const Part* part_of(const Control& c) {
    return std::get_if<Part>(&c.part);
}
Control* find_control(Hwnd h);
template <class Part>
Part* find_part(Hwnd h) {
    Control* c = find_control(h);
    return c ? part_of<Part>(*c) : nullptr;
}
// The part looked up at each use, for code that sends messages in between.
template <class Part>
Live<Part> live(Hwnd h) {
    return Live<Part>(h, &find_part<Part>);
}
// The items of a list box or a combo box; null for another kind.
ListState* list_of(Control& c);
const ListState* list_of(const Control& c);
ListState* find_list(Hwnd h);

// An edit's selection, its lower end and its upper.
inline size_t sel_start(const EditState& e) { return std::min(e.anchor, e.caret); }
inline size_t sel_end(const EditState& e) { return std::max(e.anchor, e.caret); }

// A control of the kind, its part made to match.
Control& make_control(Hwnd h, ControlKind kind);
void forget_control(Hwnd h);
void forget_all_controls();
// Group boxes and frame statics are drawn by their dialog (see ControlInfo::parentDrawn).
bool drawn_by_parent(ControlKind kind, uint32_t style);

// The text a text_param carries; none is the empty text.
std::string text_of(int64_t lParam);

// WM_COMMAND(id, code) to the control's parent; lParam the control.
void notify_parent(Hwnd h, uint32_t code);
// A control_changed notice to the dialogs presenter.
void changed(Hwnd h, uint32_t what);
void redraw(Hwnd h);
// Redraws the control, or its part of the parent when the parent draws it.
void redraw_where_drawn(Hwnd h);
// The text a button or static shows changed: redrawn, and the presenter told.
void text_changed(Hwnd h);
uint64_t now_ms();
bool usable(Hwnd h);  // exists, shown and enabled: what the person can reach

// A push button of a dialog gained or lost the focus, which `focus` has now: the dialog's default
// follows it (dialog_keys.cpp). Nothing for a button outside a dialog.
void default_follows_focus(Hwnd button, Hwnd focus);
// The focus came or went: the control redraws its focus look and tells its parent (code).
void focus_notice(Hwnd h, uint32_t code);
// A click moves the focus to the control unless it has it; false when the control is then gone
// or did not take the focus.
bool focus_on_click(Hwnd h);
// A user_* call moves the focus to the control first; false when the control is then gone or
// out of the person's reach.
bool focus_for_user(Hwnd h);

// A control's WM_PAINT: draws between begin_paint and end_paint, with the control's font chosen
// and its client rectangle, unless the control or the context is gone.
using PaintBody = void (*)(Hdc dc, Hwnd h, const Control& c, const Rect& client);

// What a control class does its own way in the messages every control answers.
struct ControlClass {
    PaintBody paint;
    void (*created)(Hwnd, const CreateStruct&);  // after WM_CREATE made the record; or null
    // WM_SETTEXT puts the text in; null for a class that keeps no text, whose text messages go
    // to the default procedure.
    void (*setText)(Hwnd, const std::string&);
    std::string (*text)(Hwnd);  // what WM_GETTEXT answers; null: the window's text
    void (*fontSet)(Hwnd);      // after WM_SETFONT; or null
};
// Messages every control answers alike (its creation, text, font, painting, erasing, enabling,
// its window destroyed); true with the result when it handled the message.
bool common_message(Hwnd h, const ControlClass& cls, uint32_t message, uint64_t wParam, int64_t lParam, int64_t& result);
// setText of a class that shows its window text (redrawn, the presenter told), and of one that
// keeps it unshown.
void set_shown_text(Hwnd h, const std::string& text);
void set_kept_text(Hwnd h, const std::string& text);

int64_t button_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t edit_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t static_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t listbox_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t combobox_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t scrollbar_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t dialog_class_proc(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam);

// The parent-drawn children (group boxes, frames) that are shown, drawn into the parent's
// context; called by the dialog's erase.
void draw_parent_drawn_children(Hwnd parent, Hdc dc);
// A group box or frame static drawn in rectangle r of the context.
void paint_group_box(Hdc dc, const Rect& r, Hwnd h);
void paint_static_shape(Hdc dc, const Rect& r, Hwnd h);
// The rectangle of a child in its parent's client coordinates.
Rect rect_in_parent(Hwnd h);

// The controls of a parent in the order the dialog manager walks them (a dialog's template
// order, then any others), and the group of one of them (WS_GROUP starts a group).
std::vector<Hwnd> nav_order(Hwnd parent);
std::vector<Hwnd> group_of(Hwnd parent, Hwnd control);
// Invalidates the part of the parent a parent-drawn control covers.
void invalidate_in_parent(Hwnd h);

// The person's actions, by kind (the user_* calls dispatch here).
bool button_user_click(Hwnd h);
bool edit_user_set_text(Hwnd h, std::string_view text);
bool list_user_select(Hwnd h, int32_t index, bool doubleClick);
bool combo_user_select(Hwnd h, int32_t index);
bool scroll_user_scroll(Hwnd h, uint32_t code, int32_t pos);

// The items of a list or combo box, shared by both (control_list_items.cpp).
int32_t item_height(Hfont font);  // a row: the font's cell height + 2
bool has_item(const ListState& l, int64_t index);
int64_t items_add(ListState& l, std::string text, bool sorted);
int64_t items_insert(ListState& l, int64_t index, std::string text);
int64_t items_delete(ListState& l, int64_t index);
// Copies an item's text; -1 for no such item.
int64_t items_text(const ListState& l, int64_t index, std::string* out);
// The person's choice of item index (user_select): an item there is, then focus_for_user.
bool items_user_choice(Hwnd h, int32_t index);
// Item texts start this far from the left of the client area.
constexpr int32_t kItemTextPad = 3;
// An item's row: white on navy when highlighted, else the text in ink.
void draw_item(Hdc dc, const Rect& row, std::string_view text, bool highlighted, Colorref ink);

// What a class holding items does its own way.
struct ItemClass {
    uint32_t firstMessage;            // LB_ADDSTRING or CB_ADDSTRING; the others follow in one order
    uint32_t sortStyle;               // LBS_SORT or CBS_SORT
    uint32_t selectionChange;         // the ControlChange flags a new selection makes
    void (*fit)(Hwnd);                // after the items changed, before the redraw; or null
    void (*showItem)(Hwnd, int32_t);  // after every selection: brings the item into view; or null
};
// The item messages both classes answer alike (adding, inserting, deleting and resetting, the
// selection, the count, texts and data); true with the result when message is one of them.
bool item_message(Hwnd h, const ItemClass& cls, uint32_t message, uint64_t wParam, int64_t lParam, int64_t& result);
// Selects index (-1: none), redrawn and told when it changed; answers whether it did.
bool items_select(Hwnd h, const ItemClass& cls, int32_t index);

// ---- Drawing ------------------------------------------------------------------------------------

constexpr Colorref kFace = rgb(192, 192, 192);
constexpr Colorref kShadow = rgb(128, 128, 128);
constexpr Colorref kLight = rgb(255, 255, 255);
constexpr Colorref kDark = rgb(0, 0, 0);
constexpr Colorref kWindow = rgb(255, 255, 255);
constexpr Colorref kSelection = rgb(0, 0, 128);
constexpr Colorref kSelectionText = rgb(255, 255, 255);
constexpr Colorref kGrayText = rgb(128, 128, 128);

// Text and marks: black, grey when the control is disabled.
constexpr Colorref text_ink(bool enabled) { return enabled ? kDark : kGrayText; }
// r with n pixels taken off each side.
constexpr Rect inset(const Rect& r, int32_t n) { return Rect{r.left + n, r.top + n, r.right - n, r.bottom - n}; }

void fill(Hdc dc, const Rect& r, Colorref c);
void frame(Hdc dc, const Rect& r, Colorref c);  // 1 pixel inside r
void hline(Hdc dc, int32_t x0, int32_t x1, int32_t y, Colorref c);  // x1 excluded
void vline(Hdc dc, int32_t x, int32_t y0, int32_t y1, Colorref c);  // y1 excluded
// A button's face: grey, with a raised (or, pressed, sunken) bevel of 2 pixels inside r and a
// black outline.
void button_face(Hdc dc, const Rect& r, bool pressed);
void focus_rect(Hdc dc, const Rect& r);  // dotted, 1 pixel inside r
void line(Hdc dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colorref c);  // end pixel excluded
void disc(Hdc dc, const Rect& box, Colorref inside, Colorref outline);
// The ground of an edit, a list or a combo box's field with its 1-pixel grey frame.
void framed_field(Hdc dc, const Rect& r, Colorref ground);

// A label with its '&' marks taken out; mnemonic is the byte offset of the underlined character.
struct Label {
    std::string text;
    int32_t mnemonic = -1;
};
Label parse_label(std::string_view text, bool noPrefix);

// The context's font chosen for the control (0: the interface font).
void use_font(Hdc dc, Hfont font);
TextSize text_size(Hdc dc, std::string_view text);
int32_t line_height(Hfont font);
void draw_text(Hdc dc, int32_t x, int32_t y, std::string_view text, Colorref color);
void draw_label(Hdc dc, int32_t x, int32_t y, const Label& label, Colorref color);

// ---- UTF-8, as the font module reads it: a well-formed sequence, or any other byte alone ----------

size_t char_len_at(std::string_view s, size_t i);
size_t next_char(std::string_view s, size_t i);
size_t prev_char(std::string_view s, size_t i);
size_t char_count(std::string_view s);
std::string utf8_of(uint32_t codePoint);

}  // namespace plat::ctl
