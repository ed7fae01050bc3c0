// Dialog templates of the display: the window sizes and the display information.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> display_dialog_templates();
void register_display_dialogs();

// Set Window Sizes ("WinSize").
namespace window_sizes_ids {
constexpr uint32_t kViewList = 388;
constexpr uint32_t kViewX = 10012;
constexpr uint32_t kViewY = 10014;
constexpr uint32_t kMatchImage = 10016;
constexpr uint32_t kMatchAspect = 10018;
constexpr uint32_t kFilmX = 10020;
constexpr uint32_t kFilmY = 10022;
constexpr uint32_t kMatchFrame = 10024;
constexpr uint32_t kViewAdjust = 10028;
constexpr uint32_t kKeepAspect = 10029;
}  // namespace window_sizes_ids

// Display Information ("DispInfo").
namespace display_info_ids {
constexpr uint32_t kDepth = 630;
constexpr uint32_t kColorBits = 632;
constexpr uint32_t kColors = 634;
constexpr uint32_t kMode = 636;
constexpr uint32_t kWidth = 638;
constexpr uint32_t kHeight = 640;
// Not in the template: the program's other OK command, which closes the box too.
constexpr uint32_t kOkCommand = 9290;
}  // namespace display_info_ids
