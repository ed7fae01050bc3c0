// Dialog templates of the operation controls: one modeless child dialog an operation (some
// shared), shown inside the operation-controls window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog.h"

std::vector<plat::DialogTemplate> operation_dialog_templates();
void register_operation_dialogs();

// ---- Rows several templates share ------------------------------------------------------------------

// The red, green and blue rows of a colour group: scroll bar, edit box, Trend button.
namespace color_rows_ids {
constexpr uint32_t kRedBar = 10104, kRedEdit = 10106, kRedTrend = 10108;
constexpr uint32_t kGreenBar = 10112, kGreenEdit = 10114, kGreenTrend = 10116;
constexpr uint32_t kBlueBar = 10120, kBlueEdit = 10122, kBlueTrend = 10124;
}  // namespace color_rows_ids

// The Load and Save buttons of the lighting dialogs.
namespace load_save_ids {
constexpr uint32_t kLoad = 10190, kSave = 10192;
}  // namespace load_save_ids

// The shared slider templates ("C1Dlg" .. "C6Dlg"): each row's placeholder label, scroll bar,
// edit box and Trend button. C1Dlg's one row is the third.
namespace shared_rows_ids {
constexpr uint32_t kRow1Label = 10012, kRow1Bar = 10014, kRow1Edit = 10016, kRow1Trend = 10018;
constexpr uint32_t kRow2Label = 10020, kRow2Bar = 10022, kRow2Edit = 10024, kRow2Trend = 10026;
constexpr uint32_t kRow3Label = 10028, kRow3Bar = 10029, kRow3Edit = 10030, kRow3Trend = 10032;
constexpr uint32_t kRow4Label = 10042, kRow4Bar = 10044, kRow4Edit = 10046, kRow4Trend = 10048;
constexpr uint32_t kRow5Label = 10052, kRow5Bar = 10054, kRow5Edit = 10056, kRow5Trend = 10058;
constexpr uint32_t kRow6Label = 10062, kRow6Bar = 10064, kRow6Edit = 10066, kRow6Trend = 10068;
}  // namespace shared_rows_ids

// The one-check templates ("ClipDlg", "MergDlg", "PlaceDlg", "AddDlg", "SubDlg").
namespace one_check_ids {
constexpr uint32_t kBox = 10012, kTrend = 10014;
}  // namespace one_check_ids

// The colour group of 3-D Net, Random Tile and Pixelize, titled at start-up.
namespace colored_rows_ids {
using namespace color_rows_ids;
constexpr uint32_t kColorGroup = 10093;
}  // namespace colored_rows_ids

// ---- Lighting ----------------------------------------------------------------------------------

// Asterize ("AstDlg").
namespace asterize_ids {
using namespace color_rows_ids;
using namespace load_save_ids;
constexpr uint32_t kSaturationBar = 10128, kSaturationEdit = 10130, kSaturationTrend = 10132;
constexpr uint32_t kWidthBar = 10136, kWidthEdit = 10138, kWidthTrend = 10140;
constexpr uint32_t kRotateBar = 10144, kRotateEdit = 10146, kRotateTrend = 10148;
constexpr uint32_t kArmsBar = 10152, kArmsEdit = 10154, kArmsTrend = 10156;
constexpr uint32_t kCenterGlowBox = 10158, kCenterGlowTrend = 10160;
constexpr uint32_t kAdditiveBox = 10162, kAdditiveTrend = 10164;
constexpr uint32_t kTaperBox = 10166, kTaperTrend = 10168;
constexpr uint32_t kEditProfile = 10173;
// The presets take every second id from kVertGlare to kFlash.
constexpr uint32_t kVertGlare = 10174, kFourStar = 10176, kHexLens = 10178, kOctLens = 10180;
constexpr uint32_t kSolarFlare = 10182, kEvenGlow = 10184, kSparkle = 10186, kFlash = 10188;
}  // namespace asterize_ids

// Annular ("AnnDlg").
namespace annular_ids {
using namespace color_rows_ids;
using namespace load_save_ids;
constexpr uint32_t kSaturationBar = 10128, kSaturationEdit = 10130, kSaturationTrend = 10132;
constexpr uint32_t kAdditiveBox = 10162, kAdditiveTrend = 10164;
constexpr uint32_t kEditProfile = 10173;
// The presets take every second id from kEvenGlow to kStElmosFire.
constexpr uint32_t kEvenGlow = 10194, kFlatGlare = 10196, kBrightRing = 10198, kHalo = 10200;
constexpr uint32_t kMilkRipples = 10202, kStElmosFire = 10204;
}  // namespace annular_ids

// Refraction ("RefDlg").
namespace refraction_ids {
using namespace load_save_ids;
constexpr uint32_t kCircHueProfile = 10012, kCircSatProfile = 10014, kCircLumProfile = 10016;
constexpr uint32_t kCircHuePriority = 10018, kCircSatPriority = 10019, kCircLumPriority = 10017;
constexpr uint32_t kRadHueProfile = 10020, kRadSatProfile = 10022, kRadLumProfile = 10024;
constexpr uint32_t kRadHuePriority = 10026, kRadSatPriority = 10023, kRadLumPriority = 10025;
constexpr uint32_t kRotateBar = 10029, kRotateEdit = 10030, kRotateTrend = 10032;
constexpr uint32_t kThroughSilk = 10042, kRainbow = 10044, kTropicalSunset = 10046, kOutbackSunrise = 10048;
}  // namespace refraction_ids

// ---- Geometric -----------------------------------------------------------------------------------

// Perspective ("PersDlg"): each row's vertical arrows, edit box, Trend button and Grab button.
namespace perspective_ids {
constexpr uint32_t kRotXArrows = 10014, kRotXEdit = 10016, kRotXTrend = 10018, kRotXGrab = 10019;
constexpr uint32_t kRotYArrows = 10022, kRotYEdit = 10024, kRotYTrend = 10026, kRotYGrab = 10023;
constexpr uint32_t kRotZArrows = 10029, kRotZEdit = 10030, kRotZTrend = 10032, kRotZGrab = 10034;
constexpr uint32_t kPosXArrows = 10044, kPosXEdit = 10046, kPosXTrend = 10048, kPosXGrab = 10049;
constexpr uint32_t kPosYArrows = 10054, kPosYEdit = 10056, kPosYTrend = 10058, kPosYGrab = 10059;
constexpr uint32_t kPosZArrows = 10064, kPosZEdit = 10066, kPosZTrend = 10068, kPosZGrab = 10069;
constexpr uint32_t kZoomHArrows = 10074, kZoomHEdit = 10075, kZoomHTrend = 10076, kZoomHGrab = 10079;
constexpr uint32_t kZoomVArrows = 10078, kZoomVEdit = 10081, kZoomVTrend = 10083, kZoomVGrab = 10084;
constexpr uint32_t kTargetList = 388;
constexpr uint32_t kShowBox = 10088, kHoldBox = 10091;
}  // namespace perspective_ids

// Rotate ("RotDlg").
namespace rotate_ids {
constexpr uint32_t kRotationBar = 10014, kRotationEdit = 10016, kRotationTrend = 10018;
constexpr uint32_t kInPlaceBox = 10020, kInPlaceTrend = 10022;
}  // namespace rotate_ids

// ---- Patterns ------------------------------------------------------------------------------------

// 3-D Net ("NetDlg").
namespace net_3d_ids {
using namespace colored_rows_ids;
constexpr uint32_t kHorSizeBar = 10014, kHorSizeEdit = 10016, kHorSizeTrend = 10018;
constexpr uint32_t kVertSizeBar = 10022, kVertSizeEdit = 10024, kVertSizeTrend = 10026;
constexpr uint32_t kHorMoveBar = 10029, kHorMoveEdit = 10030, kHorMoveTrend = 10032;
constexpr uint32_t kVertMoveBar = 10044, kVertMoveEdit = 10046, kVertMoveTrend = 10048;
constexpr uint32_t kLineWidthBar = 10054, kLineWidthEdit = 10056, kLineWidthTrend = 10058;
}  // namespace net_3d_ids

// Random Tile ("TilDlg").
namespace random_tile_ids {
using namespace colored_rows_ids;
constexpr uint32_t kHorSizeBar = 10014, kHorSizeEdit = 10016, kHorSizeTrend = 10018;
constexpr uint32_t kVertSizeBar = 10022, kVertSizeEdit = 10024, kVertSizeTrend = 10026;
constexpr uint32_t kHorMoveBar = 10029, kHorMoveEdit = 10030, kHorMoveTrend = 10032;
constexpr uint32_t kVertMoveBar = 10044, kVertMoveEdit = 10046, kVertMoveTrend = 10048;
constexpr uint32_t kSizeChangeBar = 10054, kSizeChangeEdit = 10056, kSizeChangeTrend = 10058;
constexpr uint32_t kLineWidthBar = 10064, kLineWidthEdit = 10066, kLineWidthTrend = 10068;
}  // namespace random_tile_ids

// Pixelize ("PixDlg").
namespace pixelize_ids {
using namespace colored_rows_ids;
constexpr uint32_t kWidthBar = 10014, kWidthEdit = 10016, kWidthTrend = 10018;
constexpr uint32_t kHeightBar = 10022, kHeightEdit = 10024, kHeightTrend = 10026;
constexpr uint32_t kEdgeWidthBar = 10029, kEdgeWidthEdit = 10030, kEdgeWidthTrend = 10032;
}  // namespace pixelize_ids

// Cellular ("CellDlg").
namespace cellular_ids {
using namespace color_rows_ids;
constexpr uint32_t kDiscreteEdgeBox = 10012, kDiscreteEdgeTrend = 10014;
constexpr uint32_t kTransparentBox = 10020, kTransparentTrend = 10022;
constexpr uint32_t kWidthBar = 10029, kWidthEdit = 10030, kWidthTrend = 10032;
constexpr uint32_t kHeightBar = 10044, kHeightEdit = 10046, kHeightTrend = 10048;
constexpr uint32_t kFadeInBar = 10054, kFadeInEdit = 10056, kFadeInTrend = 10058;
}  // namespace cellular_ids

// Lined ("LineDlg").
namespace lined_ids {
constexpr uint32_t kLineRedBar = 10014, kLineRedEdit = 10016, kLineRedTrend = 10018;
constexpr uint32_t kLineGreenBar = 10022, kLineGreenEdit = 10024, kLineGreenTrend = 10026;
constexpr uint32_t kLineBlueBar = 10029, kLineBlueEdit = 10030, kLineBlueTrend = 10032;
constexpr uint32_t kPlaceBackgroundBox = 10042, kPlaceBackgroundTrend = 10044;
constexpr uint32_t kBackRedBar = 10054, kBackRedEdit = 10056, kBackRedTrend = 10058;
constexpr uint32_t kBackGreenBar = 10064, kBackGreenEdit = 10066, kBackGreenTrend = 10068;
constexpr uint32_t kBackBlueBar = 10074, kBackBlueEdit = 10075, kBackBlueTrend = 10076;
constexpr uint32_t kHeightBar = 10078, kHeightEdit = 10081, kHeightTrend = 10083;
}  // namespace lined_ids

// ---- Texture -------------------------------------------------------------------------------------

// Dither ("DithDlg").
namespace dither_ids {
constexpr uint32_t kWidthBar = 10014, kWidthEdit = 10016, kWidthTrend = 10018;
constexpr uint32_t kHeightBar = 10022, kHeightEdit = 10024, kHeightTrend = 10026;
constexpr uint32_t kAmountBar = 10029, kAmountEdit = 10030, kAmountTrend = 10032;
constexpr uint32_t kKeepGrayBox = 10042, kKeepGrayTrend = 10044;
}  // namespace dither_ids

// Elevations ("GeogDlg").
namespace elevations_ids {
constexpr uint32_t kSeaLevelBar = 10014, kSeaLevelEdit = 10016, kSeaLevelTrend = 10018;
constexpr uint32_t kShadingBar = 10022, kShadingEdit = 10024, kShadingTrend = 10026;
}  // namespace elevations_ids

// ---- Collage -------------------------------------------------------------------------------------

// Enlarge and Reduce ("SizeDlg"): the percent sliders, and the sizes in pixels.
namespace resize_ids {
constexpr uint32_t kWidthBar = 10014, kWidthEdit = 10016, kWidthTrend = 10018;
constexpr uint32_t kHeightBar = 10022, kHeightEdit = 10024, kHeightTrend = 10026;
constexpr uint32_t kOldWidth = 10017, kNewWidth = 10019, kOldHeight = 10025, kNewHeight = 10023;
}  // namespace resize_ids

// ---- Standard adjustments ------------------------------------------------------------------------

// Balance ("BalDlg").
namespace balance_ids {
constexpr uint32_t kPickColor = 10062;
constexpr uint32_t kRedBar = 10014, kRedEdit = 10016, kRedTrend = 10018;
constexpr uint32_t kGreenBar = 10022, kGreenEdit = 10024, kGreenTrend = 10026;
constexpr uint32_t kBlueBar = 10029, kBlueEdit = 10030, kBlueTrend = 10032;
constexpr uint32_t kForceRangeBox = 10042, kForceRangeTrend = 10044;
constexpr uint32_t kToBlack = 10052, kToWhite = 10054, kToGray = 10056;
}  // namespace balance_ids

// Histogram ("HistDlg").
namespace histogram_ids {
constexpr uint32_t kBrightnessBar = 10029, kBrightnessEdit = 10030;
constexpr uint32_t kContrastBar = 10044, kContrastEdit = 10046;
constexpr uint32_t kApply = 10032;
constexpr uint32_t kGatherBox = 10052, kGatherTrend = 10054;
constexpr uint32_t kIndependentBox = 10062;
constexpr uint32_t kShowMap = 10012, kResetMap = 10014, kEqualize = 10016;
}  // namespace histogram_ids

// Color Fill ("ColorDlg").
namespace color_fill_ids {
using namespace color_rows_ids;
constexpr uint32_t kPickColor = 10052;
}  // namespace color_fill_ids

// Color Sample ("SamDlg"): the sampled colour's rows (no Trend buttons) and the ranges.
namespace color_sample_ids {
using namespace color_rows_ids;
constexpr uint32_t kRedRangeBar = 10014, kRedRangeEdit = 10016;
constexpr uint32_t kGreenRangeBar = 10022, kGreenRangeEdit = 10024;
constexpr uint32_t kBlueRangeBar = 10029, kBlueRangeEdit = 10030;
constexpr uint32_t kMakeKeyBox = 10042, kMakeKeyTrend = 10044;
constexpr uint32_t kExtremesBox = 10052, kExtremesTrend = 10054;
}  // namespace color_sample_ids

// Colorize ("HueDlg").
namespace colorize_ids {
constexpr uint32_t kPickColor = 10052;
constexpr uint32_t kHueBar = 10014, kHueEdit = 10016, kHueTrend = 10018;
constexpr uint32_t kSatBar = 10022, kSatEdit = 10024, kSatTrend = 10026;
constexpr uint32_t kLumBar = 10029, kLumEdit = 10030;
constexpr uint32_t kApplySaturationBox = 10042, kApplySaturationTrend = 10044;
}  // namespace colorize_ids

// Make Alpha ("AlphaDlg").
namespace make_alpha_ids {
constexpr uint32_t kExistingAlphaBox = 10012, kExistingAlphaTrend = 10014;
constexpr uint32_t kSourceLuminanceBox = 10020, kSourceLuminanceTrend = 10022;
}  // namespace make_alpha_ids

// ---- Mathematical --------------------------------------------------------------------------------

// Derivative ("DerDlg").
namespace derivative_ids {
constexpr uint32_t kMultiplyBar = 10014, kMultiplyEdit = 10016, kMultiplyTrend = 10018;
constexpr uint32_t kSignedBox = 10020, kSignedTrend = 10022;
constexpr uint32_t kAddBox = 10028, kAddTrend = 10029;
}  // namespace derivative_ids

// Variance ("VarDlg").
namespace variance_ids {
constexpr uint32_t kRadiusBar = 10014, kRadiusEdit = 10016, kRadiusTrend = 10018;
constexpr uint32_t kMultiplyBar = 10022, kMultiplyEdit = 10024, kMultiplyTrend = 10026;
constexpr uint32_t kAddBox = 10028, kAddTrend = 10029;
}  // namespace variance_ids
