// Dialog templates of the film strip: the sequence controls, the film frame size and the eject.
#pragma once

#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> film_dialog_templates();
void register_film_dialogs();
