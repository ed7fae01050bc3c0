// Dialog templates of the film strip: the sequence controls, the film frame size and the eject.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> film_dialog_templates();
void register_film_dialogs();

// Sequence Controls ("SeqBox").
namespace sequence_controls_ids {
constexpr uint32_t kTotalEdit = 1101, kBeginEdit = 1102, kFinishEdit = 1103, kCurrentEdit = 1104;
constexpr uint32_t kCurrentBar = 1111;
constexpr uint32_t kSaveResultBox = 1106;
constexpr uint32_t kOutputTypeList = 388;
constexpr uint32_t kPathEdit = 1105, kExtensionEdit = 1107;
constexpr uint32_t kSpecify = 381;
constexpr uint32_t kCancel = 9490;
}  // namespace sequence_controls_ids

// Maximum Operations Per Frame ("SeqMax").
namespace sequence_maximum_ids {
constexpr uint32_t kNumberEdit = 10012;
constexpr uint32_t kNumberArrows = 10014;
constexpr uint32_t kCancel = 9490;
}  // namespace sequence_maximum_ids

// Filmstrip Resolution ("ResBox").
namespace film_resolution_ids {
constexpr uint32_t kWidthEdit = 1108, kHeightEdit = 1109;
constexpr uint32_t kMatchOutputAspect = 1120;
constexpr uint32_t kMatchOutputSize = 1122;
constexpr uint32_t kSetToDefault = 1130;
}  // namespace film_resolution_ids

// Eject Film Strip ("EjectDlg").
namespace eject_ids {
constexpr uint32_t kSaveFirst = 1106;
constexpr uint32_t kCancel = 9490;
constexpr uint32_t kHelp = 9492;
}  // namespace eject_ids

// Animation (File) Frame Rate ("RateDlg").
namespace frame_rate_ids {
constexpr uint32_t kMillisEdit = 9494, kFpsEdit = 9495, kJiffiesEdit = 9496;
constexpr uint32_t kOk = 9290;
constexpr uint32_t kCancel = 9490;
constexpr uint32_t kHelp = 799;
}  // namespace frame_rate_ids
