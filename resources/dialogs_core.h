// Dialog templates of the application core: the numbered message boxes, the About box and the
// system and memory information dialog.
#pragma once

#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> core_dialog_templates();
void register_core_dialogs();
