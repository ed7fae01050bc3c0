// Dialog templates of the operation controls: one modeless child dialog an operation (some
// shared), shown inside the operation-controls window.
#pragma once

#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> operation_dialog_templates();
void register_operation_dialogs();
