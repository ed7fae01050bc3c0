// Dialog templates of the image files: the frame choice of files that hold several frames.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> formats_dialog_templates();
void register_formats_dialogs();

// Select Frame ("SelFrame").
namespace select_frame_ids {
constexpr uint32_t kFrameBar = 9210;
constexpr uint32_t kFrameEdit = 9220;
constexpr uint32_t kFrameOk = 9290;
}  // namespace select_frame_ids
