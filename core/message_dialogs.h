// The boxes of the numbered messages ("MessRC", and "MessRC2" with a third line) and the plain
// "Note!" box, installed as the message presenter.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The dialog procedures of "MessRC" and "MessRC2".
int64_t DOMESSAGE(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t message_extra_dialog_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);

// Makes message_box, message_box_extra and show_note show their boxes.
void install_message_boxes();
