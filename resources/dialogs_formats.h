// Dialog templates of the image files: the frame choice of files that hold several frames.
#pragma once

#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> formats_dialog_templates();
void register_formats_dialogs();
