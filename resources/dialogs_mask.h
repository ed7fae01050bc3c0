// Dialog templates of the mask: the transparency settings.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> mask_dialog_templates();
void register_mask_dialogs();

// Transparency Control ("TranDlg").
namespace transparency_ids {
// transparency() creates this item hidden: it marks a place and draws no border.
constexpr uint32_t kProfileFrame = 101;
constexpr uint32_t kFlat = 10012;
constexpr uint32_t kSoftEdges = 10020;
constexpr uint32_t kBroadEdgeFade = 10028;
constexpr uint32_t kConicalFade = 10042;
// Each slider has three ids: the scroll bar, the edit box and the Trend button, which
// transparency() puts side by side in one row.
constexpr uint32_t kLevelBar = 10054, kLevelEdit = 10056, kLevelTrend = 10058;
constexpr uint32_t kEdgeFadeBar = 10064, kEdgeFadeEdit = 10066, kEdgeFadeTrend = 10068;
constexpr uint32_t kGrowBar = 10074, kGrowEdit = 10075, kGrowTrend = 10076;
}  // namespace transparency_ids
