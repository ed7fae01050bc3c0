// Dialog templates of the image dialogs and the undo history: image information and its change,
// the alpha views, the image chooser, the question before a changed image closes, New Image, the
// undo and de-undo choosers and the number of undo levels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> image_dialog_templates();
void register_image_dialogs();

// The facts block of an image, shown by Image Information ("ImgInfo") and the image choosers
// ("SaveImage", "NewView").
namespace image_facts_ids {
constexpr uint32_t kImageList = 642;
constexpr uint32_t kFactName = 644, kFactPixels = 646, kFactDpi = 648, kFactInches = 650, kFactMm = 652;
constexpr uint32_t kFactPath = 654, kFactFormat = 656, kFactBits = 658, kFactAlpha = 660, kFactParent = 662;
constexpr uint32_t kFactChanged = 663;
}  // namespace image_facts_ids

// Change Image Information ("ChangeDlg").
namespace change_info_ids {
constexpr uint32_t kChangeList = 388, kChangeParent = 389;
constexpr uint32_t kChangeName = 10014, kChangeWidth = 10022, kChangeHeight = 10026;
constexpr uint32_t kChangeXDpi = 10029, kChangeYDpi = 10032;
constexpr uint32_t kChangeXInches = 10044, kChangeYInches = 10048, kChangeXMm = 10054, kChangeYMm = 10058;
constexpr uint32_t kChangeAlpha = 10073, kChangePath = 10078, kChangeFormat = 10089, kChangeBits = 10092;
constexpr uint32_t kCancel = 9490;
}  // namespace change_info_ids

// Display Alpha View ("VAlphaDlg").
namespace alpha_views_ids {
constexpr uint32_t kViewList = 388, kAlphaBox = 10012;
}  // namespace alpha_views_ids

// The image choosers ("SaveImage", "NewView"); the rest is the facts block.
namespace chooser_ids {
constexpr uint32_t kNewViewAlpha = 10052;  // "NewView" only
constexpr uint32_t kCancel = 9490;
}  // namespace chooser_ids

// Closing Last View on Image ("AskSave").
namespace ask_save_ids {
constexpr uint32_t kAskQuestion = 10012, kAskPrompt = 10014;
constexpr uint32_t kAskKeep = 10028, kAskDiscard = 10029, kAskSave = 10030;
}  // namespace ask_save_ids

// New Image Details ("NewImage").
namespace new_image_ids {
constexpr uint32_t kNewName = 644, kNewWidth = 665, kNewHeight = 666, kNewXDpi = 667, kNewYDpi = 668;
constexpr uint32_t kNewInches = 650, kNewMm = 652, kNewColor = 669;
constexpr uint32_t kCancel = 9490;
}  // namespace new_image_ids

// Choose Undo Level and Choose De-Undo Level ("UndoChoose", "DeUndoChoose").
namespace undo_chooser_ids {
constexpr uint32_t kChoiceList = 642;
constexpr uint32_t kCancel = 9490;
}  // namespace undo_chooser_ids

// Specify Number of Undo Levels ("UndoNum").
namespace undo_levels_ids {
constexpr uint32_t kLevelsBar = 206, kLevelsEdit = 207;
constexpr uint32_t kCancel = 9490;
}  // namespace undo_levels_ids
