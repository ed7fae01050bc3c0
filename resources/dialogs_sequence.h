// Dialog templates of the sequence set-up: the sequential file lists and Apply To Sequence.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> sequence_dialog_templates();
void register_sequence_dialogs();

// Specify Sequential Images and the other sequential lists ("MotSList").
namespace sequential_lists_ids {
constexpr uint32_t kListFor = 388;
constexpr uint32_t kEntries = 380;
constexpr uint32_t kSpecifyFile = 381;
constexpr uint32_t kUsePrevious = 10028;
constexpr uint32_t kRemoveEntry = 382;
constexpr uint32_t kShowPath = 384;
constexpr uint32_t kLoad = 9060;
constexpr uint32_t kSave = 1106;
constexpr uint32_t kStatus = 383;
}  // namespace sequential_lists_ids

// Apply To Sequence ("ApplyDlg").
namespace apply_ids {
constexpr uint32_t kOperations = 388;
constexpr uint32_t kAdd = 361, kReplace = 366, kDelete = 382;
constexpr uint32_t kSelected = 389;
constexpr uint32_t kTarget = 367;
constexpr uint32_t kUseImageList = 10012, kUseSettingsList = 10014;
constexpr uint32_t kAreaPrevious = 10028, kAreaFollow = 10029, kAreaList = 10030;
constexpr uint32_t kCancel = 9490;
}  // namespace apply_ids
