// The main window's menu commands through the command table: the dispatch, the busy rule that
// refuses some of them while a task runs or is paused, and the menu's check marks.
#include "app/command_table.h"
#include "app/main_window.h"
#include "app/state.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/menu.h"
#include "platform/window.h"

bool command_refused_while_busy(uint32_t id) {
    const CommandRow* row = find_command(id);
    return row && row->whileBusy == WhileBusy::Refused;
}

void main_command(uint32_t id) {
    // The exit's ask-save step pumps messages: a command queued before it (a second Exit, Close
    // Project) would work on the images and tables the exit is taking apart.
    if (app.appClosing) return;
    const CommandRow* row = find_command(id);
    if (!row) return;
    if (core.runBusy && row->whileBusy == WhileBusy::Refused) {
        show_busy_note();
        return;
    }
    row->run(id);
}

void menu_set_check_marks() {
    const plat::Hmenu menu = plat::get_menu(core.mainWindow);
    for (const CommandRow& row : command_table())
        if (row.checked && row.checked(row.id)) plat::check_menu_item(menu, row.id, true);
}
