// The main window's commands as one table: a row a command id, with what it does, whether the
// busy rule refuses it and how its menu check mark follows the settings. The dispatch, the busy
// rule and the check marks all read these rows.
#pragma once

#include <cstdint>
#include <vector>

enum class WhileBusy : uint8_t { Runs, Refused };

struct CommandRow {
    uint32_t id;
    // Runs the command; takes the id, so the output types, display modes and operations share one.
    void (*run)(uint32_t id);
    WhileBusy whileBusy;
    // Whether the item is checked by the current settings; null when the menu's opening sets no
    // mark for it.
    bool (*checked)(uint32_t id) = nullptr;
};

// Every row, in menu order; built once.
const std::vector<CommandRow>& command_table();
// The row of a command id, or null for an id that is no command.
const CommandRow* find_command(uint32_t id);
