// Dialog templates of the area tools: the Round Rect roundness, the numeric rectangle and the
// colour key's tolerances.
#pragma once

#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> area_dialog_templates();
void register_area_dialogs();
