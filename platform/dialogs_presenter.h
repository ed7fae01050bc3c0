// What the presenter does for controls and dialogs, beside the window presenter of presenter.h:
// it hears of control changes (to keep widgets of its own in step), shows modal dialogs and
// decides whether their loop may wait for the person, and answers the message box and the
// common dialogs. The Qt presenter answers with its own dialogs; the headless one with the
// test's scripted responders (platform/headless/responders.h).
//
// Like the window presenter's notices, control_changed is made while the model changes: read
// the new state (control_info), do not send messages from inside it. The answering calls are
// made with the owner already disabled; they may run a loop of the toolkit's own, and may call
// common_dialog_help with the request's hook while they are up.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/common_dialogs.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/types.h"
#include "platform/window.h"

namespace plat {

class DialogsPresenter {
public:
    virtual ~DialogsPresenter() = default;

    // ControlChange flags.
    virtual void control_changed(Hwnd /*control*/, uint32_t /*what*/) {}

    // A dialog is made, initialised and (when its style says so) shown. For a modal dialog its
    // loop starts when this returns: a presenter that answers by script acts here.
    virtual void dialog_opened(Hwnd /*dialog*/, std::string_view /*templateName*/, bool /*modal*/) {}
    // A modal dialog's loop found nothing to do. true: wait for the person (get_message);
    // false: the dialog is ended with IDCANCEL. May throw to end a test.
    virtual bool modal_dialog_idle(Hwnd /*dialog*/, std::string_view /*templateName*/) { return true; }

    // IDOK, IDCANCEL, IDYES or IDNO.
    virtual int32_t message_box(const MessageBoxRequest& request) = 0;
    // Fill the answer; its ok says whether the person chose.
    virtual void file_dialog(const FileDialogRequest& request, FileDialogAnswer& answer) = 0;
    virtual void color_dialog(const ColorDialogRequest& request, ColorDialogAnswer& answer) = 0;
    virtual void font_dialog(const FontDialogRequest& request, FontDialogAnswer& answer) = 0;

    // The help window: show it naming state.topic (the index when empty), or hide it.
    virtual void help_changed(const HelpState& /*state*/) {}
};

// nullptr removes it. Without one, message boxes answer 0, common dialogs fail with
// CDERR_DIALOGFAILURE, and modal loops wait through get_message.
void set_dialogs_presenter(DialogsPresenter* presenter);
DialogsPresenter* dialogs_presenter();

// While a modal dialog or box is up the keyboard focus is in it or nowhere; when it has gone the
// focus goes back to the window that had it, unless something else took it meanwhile, so the
// person's keys do not fall into nothing after every box.
struct FocusReturn {
    Hwnd window = 0;
    ~FocusReturn() {
        if (window && is_window(window) && get_focus() == 0) set_focus(window);
    }
};

}  // namespace plat
