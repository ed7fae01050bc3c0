// Operation state read across the subsystems.
#pragma once

#include "platform/types.h"

extern plat::Hwnd opDialog;  // the operation-controls window, 0 while closed

void operations_state_reset();
