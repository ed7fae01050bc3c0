/*
 * Shows numbered messages in one of two dialogs and plain notes in a system box, once
 * install_message_boxes has put its functions into messagePresenter. Whether an extra line is
 * passed picks the dialog, and both dialogs share one procedure. That procedure reads its texts
 * from core, so they must be stored there before the box opens.
 */
#include "core/message_dialogs.h"

#include <string>

#include "core/messages.h"
#include "core/state.h"
#include "core/system_box.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "resources/dialogs_core.h"

namespace {
using message_box_ids::kExtra;
using message_box_ids::kHeading;
using message_box_ids::kHelp;
using message_box_ids::kText;

// Both boxes: the texts on opening, Help on the heading's keyword (the box stays), OK ends.
int64_t message_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, bool extra) {
    switch (message) {
        case plat::WM_INITDIALOG:
            plat::set_dlg_item_text(dialog, kHeading, core.messageHeading);
            plat::set_dlg_item_text(dialog, kText, core.messageText);
            if (extra) plat::set_dlg_item_text(dialog, kExtra, core.messageExtra);
            // OK, not Help (the first tab stop), has the focus, so Return closes the box.
            plat::set_dlg_item_focus(dialog, plat::IDOK);
            // By the Win32 dialog convention, 0 here says that the procedure has set the focus
            // itself; 1 would let the system choose the control.
            return 0;
        case plat::WM_COMMAND:
            switch (plat::command_id(wParam)) {
                case plat::IDOK:
                case plat::IDCANCEL:
                    // Cancel and the close box also end with IDOK, so the result does not tell how
                    // the box was closed.
                    plat::end_dialog(dialog, plat::IDOK);
                    return 1;
                case kHelp:
                    plat::help_topic(core.messageHeading);
                    return 1;
                default:
                    return 0;
            }
        case plat::WM_CLOSE:
            plat::end_dialog(dialog, plat::IDOK);
            return 1;
        default:
            return 0;
    }
}

// Heading and text are unnamed because message_proc takes them from core. The pointer alone picks
// the template: a non-null pointer to an empty string still opens the box with the third line.
void show_message(const std::string&, const std::string&, const std::string* extra) {
    if (extra)
        plat::dialog_box("MessRC2", core.mainWindow, message_extra_dialog_proc);
    else
        plat::dialog_box("MessRC", core.mainWindow, DOMESSAGE);
}

void show_plain_note(const std::string& note) { show_error_box(note.c_str(), "Note!"); }
}  // namespace

int64_t DOMESSAGE(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    return message_proc(dialog, message, wParam, false);
}

int64_t message_extra_dialog_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    return message_proc(dialog, message, wParam, true);
}

void install_message_boxes() {
    messagePresenter.showMessage = show_message;
    messagePresenter.showNote = show_plain_note;
}
