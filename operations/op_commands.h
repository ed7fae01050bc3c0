// The operation dialogs' own buttons and boxes beyond the setting rows: presets, profiles, colour
// picking, the Balance and Histogram buttons, the Perspective preview, the size boxes.
#pragma once

#include <cstdint>

#include "platform/types.h"

// A command of the current operation's dialog that its setting rows do not take: every id but
// the rows' Trend buttons, including the rows' check boxes after their setting was stored (some
// do more). Ids the current operation does not know do nothing.
void op_dialog_command(plat::Hwnd dialog, uint32_t id, uint32_t notify);
