// Dialog templates of the display: the window sizes and the display information.
#pragma once

#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> display_dialog_templates();
void register_display_dialogs();
