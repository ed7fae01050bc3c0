#include "operations/state.h"

plat::Hwnd opDialog = 0;

void operations_state_reset() { opDialog = 0; }
