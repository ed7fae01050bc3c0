// Dialog templates of the mask: the transparency settings.
#pragma once

#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> mask_dialog_templates();
void register_mask_dialogs();
