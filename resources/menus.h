// The program's menu resources.
#pragma once

#include <vector>

#include "platform/menu.h"

// The main window's menu bar "TAMIXMENU", as data.
const std::vector<plat::MenuItemDef>& tamix_menu();
// Registers every menu resource of the program with the window system.
void register_menus();
