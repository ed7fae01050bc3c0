// Registers the program's resources with the window system: menus, dialog templates, cursors
// and icons. Done once at start-up; the window system keeps them across its resets.
#pragma once

void register_program_resources();
