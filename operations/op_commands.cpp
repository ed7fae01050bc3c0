#include "operations/op_commands.h"

// The buttons are laid out in the templates; what they do comes with their own engines.
void op_dialog_command(plat::Hwnd, uint32_t, uint32_t) {}
