// What every dialog template of the program shares.
#pragma once

#include <cstdint>

#include "platform/dialog.h"

namespace dialog_style {
// The id of a control nobody addresses (labels, icons).
constexpr uint32_t kNoId = 0xFFFF;
// A modal dialog: a captioned pop-up with a close box.
constexpr uint32_t kModal = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
}  // namespace dialog_style
