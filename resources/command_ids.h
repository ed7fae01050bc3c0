// The main window's command ids: the menu resource, the command table and the operation toolbar
// name them here, so an id is written once.
#pragma once

#include <cstdint>

namespace cmd {

// File
constexpr uint32_t kOpenProject = 3030;
constexpr uint32_t kSaveProjectAs = 3040;
constexpr uint32_t kCloseProject = 3050;
// The number is also message_box_ids::kText, a control inside a dialog, and 107 is likewise both
// kCloneImage and message_box_ids::kExtra. Menu commands and dialog controls are separate sets, so
// a bare number does not tell which is meant.
constexpr uint32_t kNewImage = 106;
constexpr uint32_t kLoadImage = 103;
constexpr uint32_t kSaveImageAs = 111;
constexpr uint32_t kCloneImage = 107;
// The highest id in this header. All of them fit in the 16 bits that a Windows command message has
// for an id.
constexpr uint32_t kExit = 9898;

// File / Output File Type: the id is kFirstOutputType + the save type.
constexpr uint32_t kOutputBmp24 = 801;
constexpr uint32_t kOutputBmp8 = 802;
constexpr uint32_t kOutputBmp4 = 803;
constexpr uint32_t kOutputBmp1 = 804;
constexpr uint32_t kOutputTiff = 805;
constexpr uint32_t kOutputTiffCompressed = 806;
constexpr uint32_t kOutputIff24 = 807;
constexpr uint32_t kOutputGif = 808;
// Its place in the run still counts: it is save type 8 (809 - 801), and the types after it keep
// their numbers only while 809 stays reserved.
constexpr uint32_t kOutputPcx24 = 809;  // a save type the settings may hold; the menu does not offer it
constexpr uint32_t kOutputPcx8 = 810;
constexpr uint32_t kOutputPcx4 = 811;
constexpr uint32_t kOutputPcx1 = 812;
constexpr uint32_t kOutputFlic = 813;
constexpr uint32_t kOutputTargaCompressed = 814;
constexpr uint32_t kOutputTrim = 815;
constexpr uint32_t kOutputAvi8 = 816;
constexpr uint32_t kOutputAvi24 = 817;
constexpr uint32_t kOutputTarga = 818;
// Subtracting this turns a menu id into a save type: kOutputBmp24 gives 801 - 801 = 0 and
// kOutputGif gives 808 - 801 = 7. The ids 801 to 818 have no gap, so the types run from 0 to 17.
// Renumbering an id changes the type it stands for.
constexpr uint32_t kFirstOutputType = kOutputBmp24;
// Inclusive: a range test has to accept 818 itself. A type added after kOutputTarga has to move
// this constant too.
constexpr uint32_t kLastOutputType = kOutputTarga;

// File / Output Palette Selection
constexpr uint32_t kPaletteDefault = 891;
constexpr uint32_t kPaletteChoose = 892;
constexpr uint32_t kPaletteGray = 893;

// Generate
constexpr uint32_t kApplyToSequence = 201;
constexpr uint32_t kSequentialImages = 395;
constexpr uint32_t kSequentialAreas = 396;
constexpr uint32_t kSequentialOpSettings = 397;
constexpr uint32_t kMaximumOperations = 398;
// The number lies among those of the File group, between kLoadImage (103) and kNewImage (106), so
// the menu a command belongs to cannot be worked out from its id.
constexpr uint32_t kSpecifySource = 104;

// Display: the id of a display mode is kFirstDisplayMode + the mode.
constexpr uint32_t kDisplayRgb24 = 302;
constexpr uint32_t kDisplay256Color = 303;
constexpr uint32_t kDisplay256Gray = 304;
constexpr uint32_t kDisplay16Color = 305;
constexpr uint32_t kDisplay16Gray = 306;
constexpr uint32_t kDisplayBlackWhite = 307;
constexpr uint32_t kDisplayRgb16 = 308;
constexpr uint32_t kDisplay64Gray = 309;
// Mode 0 is 302, and kDisplay16Gray gives 306 - 302 = 4. The eight ids follow one another without
// a gap, which the sum needs in order to reach each mode.
constexpr uint32_t kFirstDisplayMode = kDisplayRgb24;
constexpr uint32_t kLastDisplayMode = kDisplay64Gray;
constexpr uint32_t kDisplayInfo = 624;
constexpr uint32_t kDarkBackground = 615;
constexpr uint32_t kLightProgressBar = 625;
constexpr uint32_t kSizeWindows = 361;
constexpr uint32_t kMaintainAspect = 362;
constexpr uint32_t kPaletteBeep = 387;

// Settings
constexpr uint32_t kSequenceControls = 613;
constexpr uint32_t kAffectAlphaInView = 117;
constexpr uint32_t kAffectRgbOnly = 115;
constexpr uint32_t kAffectAlphaOnly = 116;
constexpr uint32_t kUndoLevels = 205;
constexpr uint32_t kAccumulateChanges = 202;
constexpr uint32_t kKeepLog = 114;

// Area
constexpr uint32_t kAreaToolbox = 616;
constexpr uint32_t kLoadAreaFile = 626;
constexpr uint32_t kSaveAreaFile = 627;
constexpr uint32_t kFontStyle = 619;
// 620 and 622, absent from this group, are the scroll bar and edit field of the roundness dialog
// (roundness_ids).
constexpr uint32_t kRoundness = 618;
constexpr uint32_t kKeyColor = 621;
constexpr uint32_t kKeyRange = 623;
constexpr uint32_t kTransparency = 911;
constexpr uint32_t kMaskWithAlpha = 393;

// Filmstrip
constexpr uint32_t kShowFilmstrip = 901;
constexpr uint32_t kLoadFilm = 3010;
constexpr uint32_t kSaveFilm = 3020;
constexpr uint32_t kSaveFilmFlic = 3022;
constexpr uint32_t kSaveFilmAvi8 = 3024;
constexpr uint32_t kSaveFilmAvi24 = 3026;
constexpr uint32_t kFilmResolution = 908;
constexpr uint32_t kAnimateFilm = 902;
constexpr uint32_t kFilmPong = 904;
constexpr uint32_t kFilmReverse = 905;
constexpr uint32_t kFrameRate = 9493;
constexpr uint32_t kFilmScrollUpdates = 3027;
// This id falls between kSaveFilmAvi8 (3024) and kSaveFilmAvi24 (3026), so the film saving
// commands cannot be picked out with a range test.
constexpr uint32_t kFilmUpdateCurrent = 3025;
constexpr uint32_t kFilmNoUpdate = 3029;

// Operations
constexpr uint32_t kShowOperationControls = 3997;
constexpr uint32_t kLoadOpSettings = 628;
constexpr uint32_t kSaveOpSettings = 629;

// Operations: one item an operation, its id the operation's (a group a decade, from 3110); also
// the ids of the toolbar's strip buttons.
constexpr uint32_t kOpAsterize = 3111;
constexpr uint32_t kOpAnnular = 3112;
constexpr uint32_t kOpRefraction = 3113;
constexpr uint32_t kOpShine = 3114;
constexpr uint32_t kOpMotionBlur = 3121;
constexpr uint32_t kOpSpiralBlur = 3122;
constexpr uint32_t kOpExplode = 3123;
constexpr uint32_t kOpDome = 3131;
constexpr uint32_t kOpCaricature = 3132;
constexpr uint32_t kOpRadialWave = 3133;
// The tens give the group and the last digit the place in it, counted from 1: 3134 - 3110 = 24, so
// this is the fourth operation of group 2, counting groups from 0.
constexpr uint32_t kOpPerspective = 3134;
constexpr uint32_t kOpRotate = 3135;
constexpr uint32_t kOpNet3d = 3141;
constexpr uint32_t kOpRandomTile = 3142;
constexpr uint32_t kOpPixelize = 3143;
constexpr uint32_t kOpPointCellular = 3144;
constexpr uint32_t kOpLined = 3145;
constexpr uint32_t kOpRelief = 3151;
constexpr uint32_t kOpDither = 3152;
constexpr uint32_t kOpElevations = 3153;
constexpr uint32_t kOpClip = 3161;
constexpr uint32_t kOpMerge = 3162;
constexpr uint32_t kOpEnlarge = 3163;
constexpr uint32_t kOpReduce = 3164;
constexpr uint32_t kOpPlace = 3165;
constexpr uint32_t kOpClipAlpha = 3166;
constexpr uint32_t kOpContrast = 3171;
constexpr uint32_t kOpBrightness = 3172;
constexpr uint32_t kOpGamma = 3173;
constexpr uint32_t kOpBalance = 3174;
constexpr uint32_t kOpHistogram = 3175;
constexpr uint32_t kOpColorFill = 3176;
constexpr uint32_t kOpSample = 3177;
constexpr uint32_t kOpColorize = 3178;
// The last number of its decade. One more operation in this group would get 3180, which by the
// tens belongs to the next group.
constexpr uint32_t kOpMakeAlpha = 3179;
constexpr uint32_t kOpDerivative = 3181;
constexpr uint32_t kOpVariance = 3182;
constexpr uint32_t kOpAddImages = 3183;
constexpr uint32_t kOpSubtractImages = 3184;
// Not every id between is an operation: the strip's list says which are.
constexpr uint32_t kFirstOperation = kOpAsterize;
// Has to remain the highest operation id: an operation numbered above 3184 would fall outside the
// range until this is moved.
constexpr uint32_t kLastOperation = kOpSubtractImages;

// View
constexpr uint32_t kOpenAnotherView = 706;
constexpr uint32_t kAlphaView = 709;
constexpr uint32_t kImageInfo = 705;
constexpr uint32_t kChangeImageInfo = 708;

// Help
constexpr uint32_t kAbout = 701;
constexpr uint32_t kHelpGettingStarted = 702;
constexpr uint32_t kHelpDisplayQuality = 703;
constexpr uint32_t kHelpManual = 704;
constexpr uint32_t kSystemInfo = 707;

}  // namespace cmd
