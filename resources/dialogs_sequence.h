// Dialog templates of the sequence set-up: the sequential file lists and Apply To Sequence.
#pragma once

#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> sequence_dialog_templates();
void register_sequence_dialogs();
