// Scripted answers for the headless presenter: modal dialogs, message boxes and the common
// dialogs are answered by responders the test registers beforehand, acting as a person would
// (pressing buttons, typing into edits, choosing items). Nothing ever waits for a person: a
// dialog or box that finds no responder throws Stall naming it, and so does a modal dialog its
// responder left open, so the test fails with the dialog's name instead of hanging.
//
// Responders are kept in order per template name (and per kind of box); each opening takes the
// first one, which then counts one use off its `times` (kAlways: never used up).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common_dialogs.h"
#include "platform/headless/test_api.h"
#include "platform/msgbox.h"
#include "platform/types.h"

namespace plat::headless {

// Installs the scripted dialogs presenter and forgets every responder and record (and the help
// record); stop removes it. The respond_* calls install it too when it is not in place.
void responders_start();
void responders_stop();

constexpr int kAlways = -1;

// ---- Modal dialogs from templates -----------------------------------------------------------------
// The responder runs once the dialog is made and initialised, before its loop takes anything;
// whatever it does happens at once (the calls below act immediately, and raw input given with
// the test interface runs through the dialog's loop afterwards).
using DialogResponder = std::function<void(Hwnd dialog)>;
void respond_to_dialog(std::string_view templateName, DialogResponder responder, int times = 1);

// ---- Message boxes --------------------------------------------------------------------------------
// A responder's answer must be one of the box's buttons.
using MessageBoxResponder = std::function<int32_t(const MessageBoxRequest&)>;
void respond_to_message_box(int32_t answer, int times = 1);
void respond_to_message_box(MessageBoxResponder responder, int times = 1);

// ---- Common dialogs ------------------------------------------------------------------------------
// A responder may press Help with common_dialog_help(request.hook) before it answers.
using FileResponder = std::function<FileDialogAnswer(const FileDialogRequest&)>;
void respond_to_file_dialog(FileResponder responder, int times = 1);
void respond_to_file_dialog(std::string path);                // chooses this file
void respond_to_file_dialog(std::vector<std::string> paths);  // chooses these files
void cancel_file_dialog();

using ColorResponder = std::function<ColorDialogAnswer(const ColorDialogRequest&)>;
void respond_to_color_dialog(ColorResponder responder, int times = 1);
void respond_to_color_dialog(Colorref chosen);  // custom colours left as they came
void cancel_color_dialog();

using FontResponder = std::function<FontDialogAnswer(const FontDialogRequest&)>;
void respond_to_font_dialog(FontResponder responder, int times = 1);
void respond_to_font_dialog(const LogFont& font, Colorref color);
void cancel_font_dialog();

// ---- Acting on a dialog as the person does ---------------------------------------------------------
// Each answers false, doing nothing, when the person could not: no control of that id, a control
// of another kind, hidden or disabled, an index or item not there.

bool press(Hwnd dialog, uint32_t id);  // push, check or radio button
bool type_into(Hwnd dialog, uint32_t id, std::string_view text);  // replaces the edit's text
bool choose_item(Hwnd dialog, uint32_t id, int32_t index);        // list or combo box
bool choose_item(Hwnd dialog, uint32_t id, std::string_view text);
bool double_click_item(Hwnd dialog, uint32_t id, int32_t index);
// A scroll bar used with the mouse: an arrow or page code, SB_TOP or SB_BOTTOM (each followed by
// SB_ENDSCROLL); SB_THUMBPOSITION drags the thumb to pos and lets it go (track, position, end);
// SB_THUMBTRACK drags it there and keeps holding it.
bool scroll(Hwnd dialog, uint32_t id, uint32_t code, int32_t pos = 0);
bool focus(Hwnd dialog, uint32_t id);
bool close_dialog(Hwnd dialog);  // the close box

// ---- What was shown --------------------------------------------------------------------------------

struct ShownDialog {
    std::string kind;  // "dialog", "message box", "file open", "file save", "color", "font"
    std::string name;  // template name, box caption or file dialog title
    std::string text;  // a message box's text
};
// In the order they opened. Modeless dialogs, which stay open beside the windows (the operation
// controls from start-up on), are not listed.
const std::vector<ShownDialog>& dialogs_shown();

}  // namespace plat::headless
