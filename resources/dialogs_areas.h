// Dialog templates of the area tools: the Round Rect roundness, the numeric rectangle and the
// colour key's tolerances.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> area_dialog_templates();
void register_area_dialogs();

// Rounded Rectangle Roundness ("ROUNDNESS").
namespace roundness_ids {
constexpr uint32_t kBar = 620;
constexpr uint32_t kEdit = 622;
// Not in the template: the program's other OK command, taken as OK.
constexpr uint32_t kOkCommand = 9290;
}  // namespace roundness_ids

// Numeric Rectangle Area Selection ("NUMRECT").
namespace numeric_rect_ids {
constexpr uint32_t kLeft = 10206;
constexpr uint32_t kRight = 10208;
constexpr uint32_t kTop = 10210;
constexpr uint32_t kBottom = 10212;
constexpr uint32_t kImageWidth = 10214;
constexpr uint32_t kImageHeight = 10216;
constexpr uint32_t kCancel = 9490;
}  // namespace numeric_rect_ids

// Color Key Range ("RangeDlg").
namespace color_key_ids {
constexpr uint32_t kUseRgb = 10012, kUseHsl = 10014;
constexpr uint32_t kRedBar = 10029, kRedEdit = 10030;
constexpr uint32_t kGreenBar = 10044, kGreenEdit = 10046;
constexpr uint32_t kBlueBar = 10054, kBlueEdit = 10056;
constexpr uint32_t kHueBar = 10064, kHueEdit = 10066;
constexpr uint32_t kSatBar = 10074, kSatEdit = 10075;
constexpr uint32_t kLumBar = 10078, kLumEdit = 10081;
constexpr uint32_t kCopy = 9499, kPaste = 9497;
}  // namespace color_key_ids
