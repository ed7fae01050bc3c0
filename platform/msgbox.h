// The system message box: a text, a caption, an icon and a set of buttons; the answer is the
// button the person chose. The presenter shows it (dialogs_presenter.h); while it is up the
// owner's top-level window is disabled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dialog.h"
#include "platform/types.h"

namespace plat {

// Buttons (low 4 bits) and icon (next 4 bits), or-ed together.
constexpr uint32_t MB_OK = 0x00;
constexpr uint32_t MB_OKCANCEL = 0x01;
constexpr uint32_t MB_YESNOCANCEL = 0x03;
constexpr uint32_t MB_YESNO = 0x04;
constexpr uint32_t MB_TYPEMASK = 0x0F;
constexpr uint32_t MB_ICONSTOP = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
constexpr uint32_t MB_ICONMASK = 0xF0;

enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageBoxIcon { None, Stop, Information, Question, Exclamation };

struct MessageBoxRequest {
    Hwnd owner = 0;
    std::string text;
    std::string caption;
    MessageBoxIcon icon = MessageBoxIcon::None;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
};

// Whether the answer is one of the request's buttons.
bool message_box_offers(MessageBoxButtons buttons, int32_t answer);
// What closing the box without a button gives: IDCANCEL with a Cancel button, IDOK for OK alone,
// IDNO for Yes / No.
int32_t message_box_dismissed(MessageBoxButtons buttons);

// IDOK, IDCANCEL, IDYES or IDNO; 0 when no presenter can show the box. An unknown button kind is
// taken as MB_OK. An answer the presenter gives that is not one of the buttons counts as closing
// the box.
int32_t message_box(Hwnd owner, std::string_view text, std::string_view caption, uint32_t type);
int32_t message_box(const MessageBoxRequest& request);

}  // namespace plat
