// Dialog templates of the image dialogs and the undo history: image information and its change,
// the alpha views, the image chooser, the question before a changed image closes, New Image, the
// undo and de-undo choosers and the number of undo levels.
#pragma once

#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> image_dialog_templates();
void register_image_dialogs();
