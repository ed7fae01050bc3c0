// Menus: a menu bar of pop-ups, built from a menu resource or from data. Items carry a command
// id, a text with an '&' before its mnemonic letter, and check and grey states, set and read by
// command id anywhere in the menu's tree. Choosing an item sends WM_COMMAND with its id to the
// window whose menu it is (see input_menu_command in presenter.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace plat {

// Item states (flags).
constexpr uint32_t MF_ENABLED = 0x00;
constexpr uint32_t MF_GRAYED = 0x01;    // shown grey, cannot be chosen
constexpr uint32_t MF_DISABLED = 0x02;  // cannot be chosen, not shown grey
constexpr uint32_t MF_CHECKED = 0x04;
constexpr uint32_t MF_POPUP = 0x10;      // the item opens a pop-up
constexpr uint32_t MF_SEPARATOR = 0x20;  // a separator line

// One item of a menu resource: a command {"E&xit", 9898}, a pop-up {"&File", {items...}}, or a
// separator {} (no text, no id, no items). flags may preset MF_GRAYED, MF_DISABLED or
// MF_CHECKED.
struct MenuItemDef {
    std::string text;
    uint32_t id = 0;
    uint32_t flags = 0;
    std::vector<MenuItemDef> items;

    MenuItemDef() = default;
    MenuItemDef(std::string text_, uint32_t id_, uint32_t flags_ = 0)
        : text(std::move(text_)), id(id_), flags(flags_) {}
    MenuItemDef(std::string text_, std::vector<MenuItemDef> items_, uint32_t flags_ = 0)
        : text(std::move(text_)), flags(flags_), items(std::move(items_)) {}
    MenuItemDef(std::string text_, uint32_t id_, uint32_t flags_, std::vector<MenuItemDef> items_)
        : text(std::move(text_)), id(id_), flags(flags_), items(std::move(items_)) {}
};
inline MenuItemDef menu_separator() { return MenuItemDef{}; }

// Menu resources by name (names compared without regard to case). They are program data, so they
// outlive window_system_reset; registering a name again replaces it.
void register_menu_resource(std::string_view name, std::vector<MenuItemDef> items);
bool menu_resource_exists(std::string_view name);

// A new menu bar from the resource, or 0 when there is none of that name.
Hmenu load_menu(std::string_view name);
Hmenu create_menu_from(const std::vector<MenuItemDef>& items);
// Frees the menu and its pop-ups; a window's menu bar is freed with the window.
bool destroy_menu(Hmenu menu);
bool is_menu(Hmenu menu);

// A top-level window's menu bar. set_menu(h, 0) removes it; both change the client size.
Hmenu get_menu(Hwnd h);
bool set_menu(Hwnd h, Hmenu menu);
bool draw_menu_bar(Hwnd h);  // tells the presenter to show the bar again

// By command id, searching the whole tree; the answers are the previous state, or -1 when no
// item has the id.
int32_t check_menu_item(Hmenu menu, uint32_t id, bool checked);
int32_t enable_menu_item(Hmenu menu, uint32_t id, uint32_t enableFlags);  // MF_ENABLED, MF_GRAYED or MF_DISABLED
// MF_* flags of the item, or -1 when no item has the id.
int32_t get_menu_state(Hmenu menu, uint32_t id);
std::string get_menu_string(Hmenu menu, uint32_t id);  // empty when no item has the id

// By position, for presenters drawing a menu and for tests.
struct MenuItemInfo {
    std::string text;
    uint32_t id = 0;
    uint32_t flags = 0;  // MF_* state, plus MF_POPUP or MF_SEPARATOR
    Hmenu popup = 0;
};
int32_t get_menu_item_count(Hmenu menu);  // -1 for a stale handle
bool get_menu_item_info(Hmenu menu, int32_t position, MenuItemInfo& info);
Hmenu get_sub_menu(Hmenu menu, int32_t position);  // 0 when the item opens no pop-up

// The pop-up holding the item with the command id, and the path of pop-ups from the menu to it
// (outermost first); false when no item has the id.
bool find_menu_item(Hmenu menu, uint32_t id, std::vector<Hmenu>& popupPath);
// The command id of the item at a path of item texts such as "File/Exit" or "&File/E&xit".
// Texts are compared without '&', without what follows a tab, without regard to case and with
// blanks trimmed; an item also matches its text without a trailing "..." or keyboard hint
// ("Transparency Controls" matches "&Transparency Controls...   F3"). 0 when nothing matches.
uint32_t find_menu_command(Hmenu menu, std::string_view path, std::vector<Hmenu>* popupPath = nullptr);

}  // namespace plat
