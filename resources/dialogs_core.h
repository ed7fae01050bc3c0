// Dialog templates of the application core: the numbered message boxes, the About box and the
// system and memory information dialog.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> core_dialog_templates();
void register_core_dialogs();

// The numbered message boxes ("MessRC", and "MessRC2" with its extra line).
namespace message_box_ids {
constexpr uint32_t kHeading = 105, kText = 106, kExtra = 107;
constexpr uint32_t kHelp = 799;
}  // namespace message_box_ids

// System Information ("MemDlg").
namespace memory_ids {
constexpr uint32_t kProcessor = 10014;
constexpr uint32_t kCoprocessor = 10022;
constexpr uint32_t kMode = 10029;
constexpr uint32_t kTotal = 10044, kTotalKilobytes = 10046;
constexpr uint32_t kFree = 10054, kFreeKilobytes = 10056;
constexpr uint32_t kLargestFree = 10064, kLargestFreeKilobytes = 10066;
}  // namespace memory_ids
