// Dialog templates: the registry by name, the helpers that build items, and dialog units.
#include <cctype>
#include <memory>
#include <unordered_map>

#include "platform/dialog.h"

namespace plat {

namespace {

// Keeps dialog templates in a map under their lower-case names and builds the items they are made
// of. The item helpers share one function that fills in a DialogItem, and differ in window class
// and in the styles they add to the caller's. Positions and sizes are stored as given;
// dialog_units_to_pixels is a separate step.
std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for a negative char, hence the cast for bytes above 127.
    for (char& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

std::unordered_map<std::string, std::unique_ptr<DialogTemplate>>& registry() {
    // Built on first use, so a template registered during static initialisation finds the map
    // ready.
    static std::unordered_map<std::string, std::unique_ptr<DialogTemplate>> r;
    return r;
}

DialogItem item(const char* cls, uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy,
                uint32_t style) {
    DialogItem i;
    i.className = cls;
    i.id = id;
    i.text = std::move(text);
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    // WS_VISIBLE is always added, so an item cannot be made hidden through its style argument.
    i.style = style | WS_VISIBLE;
    return i;
}

}  // namespace

void register_dialog_template(DialogTemplate t) {
    // The key has to be made before the move below, which may leave t.name empty.
    std::string key = lower(t.name);
    // A name already present, in whatever case, gets the new template and the old one is
    // destroyed, along with what earlier find_dialog_template pointers to it refer to. Adding
    // other names leaves such pointers good, as each template has its own allocation.
    registry()[key] = std::make_unique<DialogTemplate>(std::move(t));
}

const DialogTemplate* find_dialog_template(std::string_view name) {
    auto it = registry().find(lower(name));
    return it == registry().end() ? nullptr : it->second.get();
}

// Converts the four edges, not a width and height, so rectangles that share an edge in dialog
// units share it in pixels too.
Rect dialog_units_to_pixels(const Rect& u) {
    return Rect{dialog_x_to_pixels(u.left), dialog_y_to_pixels(u.top), dialog_x_to_pixels(u.right),
                dialog_y_to_pixels(u.bottom)};
}

DialogItem push_button(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style) {
    return item(kButtonClass, id, std::move(text), x, y, cx, cy, BS_PUSHBUTTON | WS_TABSTOP | style);
}

DialogItem def_push_button(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style) {
    return item(kButtonClass, id, std::move(text), x, y, cx, cy, BS_DEFPUSHBUTTON | WS_TABSTOP | style);
}

DialogItem check_box(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style) {
    return item(kButtonClass, id, std::move(text), x, y, cx, cy, BS_AUTOCHECKBOX | WS_TABSTOP | style);
}

// Unlike a check box, it gets no WS_TABSTOP by itself. The caller gives WS_TABSTOP and WS_GROUP to
// the button that begins a set; the arrows then move within the set.
DialogItem radio_button(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style) {
    return item(kButtonClass, id, std::move(text), x, y, cx, cy, BS_AUTORADIOBUTTON | style);
}

DialogItem group_box(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style) {
    return item(kButtonClass, id, std::move(text), x, y, cx, cy, BS_GROUPBOX | style);
}

DialogItem edit_text(uint32_t id, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style) {
    return item(kEditClass, id, "", x, y, cx, cy, ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | style);
}

// WS_GROUP makes the label end the group before it, so the arrows do not run on from one set of
// controls into the next.
DialogItem ltext(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style) {
    return item(kStaticClass, id, std::move(text), x, y, cx, cy, SS_LEFT | WS_GROUP | style);
}

DialogItem ctext(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style) {
    return item(kStaticClass, id, std::move(text), x, y, cx, cy, SS_CENTER | WS_GROUP | style);
}

DialogItem rtext(uint32_t id, std::string text, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style) {
    return item(kStaticClass, id, std::move(text), x, y, cx, cy, SS_RIGHT | WS_GROUP | style);
}

// The text holds the icon's name, not a caption, and the size is given as 0 by 0.
DialogItem icon(uint32_t id, std::string iconName, int32_t x, int32_t y) {
    return item(kStaticClass, id, std::move(iconName), x, y, 0, 0, SS_ICON);
}

DialogItem static_shape(uint32_t id, uint32_t kind, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style) {
    // Only the type bits of kind are kept; other style bits have to come through style.
    return item(kStaticClass, id, "", x, y, cx, cy, (kind & SS_TYPEMASK) | style);
}

DialogItem list_box(uint32_t id, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style) {
    return item(kListBoxClass, id, "", x, y, cx, cy, WS_TABSTOP | style);
}

// The caller's style can add bits to these but cannot take one away.
DialogItem combo_box(uint32_t id, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style) {
    return item(kComboBoxClass, id, "", x, y, cx, cy, CBS_DROPDOWNLIST | WS_TABSTOP | style);
}

// No tab stop is added, so Tab passes it by unless the caller's style asks for one.
DialogItem scroll_bar(uint32_t id, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style) {
    return item(kScrollBarClass, id, "", x, y, cx, cy, style);
}

}  // namespace plat
