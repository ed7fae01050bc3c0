/*
 * Builds a constant table of image operations and answers lookups on it by id. Small constexpr
 * builders (slider, check, spin) all funnel into row(), which fills one SettingRow; the rows of an
 * operation form an array, and kCatalogue ties each array to an id, a key, a group, a driver and a
 * dialog template. The rows hold addresses of live fields in effects and core, not copies, so a
 * write through a row changes the state that the rest of the program sees. The table itself never
 * changes after compilation. Of the lookups at the end, operation_driver is the one that also
 * consults a live setting, so its answer can change while the program runs.
 */
#include "operations/catalogue.h"

#include <array>
#include <limits>

#include "core/state.h"
#include "effects/state.h"
#include "resources/dialogs_operations.h"
#include "resources/strings.h"

namespace {

// The trend half of a row, bundled so that the builders can pass it as one argument. row() takes
// it apart again into the last columns of SettingRow, so this type never leaves the file.
struct Trend {
    // Control id of the trend button. It is 0 in kNoTrend, so 0 stands for a row without one.
    int16_t button = 0;
    // Kept apart from the row's label because the two often differ: the Net 3D slider labelled
    // "Hor. Size" has the trend name "Horizontal Spacing".
    const char* name = nullptr;
    // The trend's range is given separately from the control's and need not match it. The Motion
    // Blur direction slider runs 0 to 360 while its trend runs -360 to 360.
    int32_t low = 0;
    int32_t high = 0;
    // Set by switch_trend() for on/off settings. A numeric trend that happened to run from 0 to 1
    // would still have false here, so the range alone does not tell the two apart.
    bool isSwitch = false;
};

// For rows that offer no trend, such as the red, green and blue values of Color Sample. Button 0
// and a null name reach the SettingRow as they are, so code that reads a row's trend name must
// allow for null.
constexpr Trend kNoTrend{};

// Numeric trend. The switch flag is fixed to false here, so an on/off setting has to go through
// switch_trend() to be marked as one.
constexpr Trend trend(int16_t button, const char* name, int32_t low, int32_t high) {
    return {button, name, low, high, false};
}

// The range of a switch is fixed at 0 to 1, the same range that check() gives the control itself.
constexpr Trend switch_trend(int16_t button, const char* name) { return {button, name, 0, 1, true}; }

// The one place where the columns of a regular row are laid out; slider, check and spin differ
// only in the arguments they fix. Control ids that a kind does not use are passed as 0. Note the
// order low, high, initial: all three are int32_t, so a mix-up compiles without a word. For
// example, 0, 50, 5 in Shine's Width means a range of 0 to 50 that starts at 5.
constexpr SettingRow row(const char* name, int32_t* value, const char* label, int32_t low, int32_t high,
                         int32_t initial, ControlKind kind, int16_t scrollBar, int16_t edit, int16_t checkBox,
                         Trend t) {
    // The initialiser is positional, so it must follow the order in which SettingRow declares its
    // fields; several neighbours share a type and would swap silently. The nullptr after value
    // fills a second pointer column, and the final true is the same for every row built here. A
    // row that needs other values in those two columns has to be written out by hand, as the last
    // one of kHistogram is.
    return {name,       value,         nullptr, label,  low,        high,   initial,
            kind,       scrollBar,     edit,    checkBox, t.button, t.name, t.low,
            t.high,     t.isSwitch,    true};
}

// A scroll bar paired with an edit field. Both ids belong to the same value, and the check box id
// is fixed at 0.
constexpr SettingRow slider(const char* name, int32_t* value, const char* label, int32_t low, int32_t high,
                            int32_t initial, int16_t scrollBar, int16_t edit, Trend t) {
    // The 0 before the trend is the check box column, which a slider leaves empty.
    return row(name, value, label, low, high, initial, ControlKind::slider, scrollBar, edit, 0, t);
}

// An on/off setting held in an int32_t. The caller gives only the starting state, since the range
// cannot be anything but 0 to 1.
constexpr SettingRow check(const char* name, int32_t* value, const char* label, int32_t initial, int16_t box,
                           Trend t) {
    // The first pair 0, 1 is the range; the later pair 0, 0 stands for the missing scroll bar and
    // edit field.
    return row(name, value, label, 0, 1, initial, ControlKind::check, 0, 0, box, t);
}

// The Perspective arrows step without a clamp, so their range is all of int32.
constexpr SettingRow spin(const char* name, int32_t* value, const char* label, int32_t initial, int16_t arrows,
                          int16_t edit, Trend t) {
    // The arrows' id travels in the scrollBar column, so that column has to be read together with
    // the kind. With these limits high - low is 4294967295, which does not fit in int32_t; code
    // that works out the span of a row needs a wider type. The trend keeps a finite range of its
    // own, such as 0 to 360 for "X Rotn".
    return row(name, value, label, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
               initial, ControlKind::spin, arrows, edit, 0, t);
}

// Expands to two arguments, the field's name as text and its address: FX(shineWidth) becomes
// "shineWidth", &effects.shineWidth. That fills the name and value parameters together and keeps
// them in step, but it also means that renaming a field in effects changes the name stored in its
// row. It works because the builders are functions; a macro taking FX(...) would count it as one
// argument.
#define FX(field) #field, &effects.field

// The control ids of each row, from its dialog's template.
namespace ast = asterize_ids;
namespace ann = annular_ids;
namespace refr = refraction_ids;
namespace rows = shared_rows_ids;
namespace persp = perspective_ids;
namespace rot = rotate_ids;
namespace net = net_3d_ids;
namespace tile = random_tile_ids;
namespace pix = pixelize_ids;
namespace cell = cellular_ids;
namespace lined = lined_ids;
namespace dith = dither_ids;
namespace elev = elevations_ids;
namespace one = one_check_ids;
namespace resize = resize_ids;
namespace bal = balance_ids;
namespace hist = histogram_ids;
namespace colorfill = color_fill_ids;
namespace sam = color_sample_ids;
namespace hue = colorize_ids;
namespace alpha = make_alpha_ids;
namespace der = derivative_ids;
namespace var = variance_ids;

// The trend of the "Rotate" slider is named "Rotation". Arms starts at 1, not 0, so a value inside
// the range always asks for at least one arm. Taper is the only one of the three check boxes that
// begins switched on.
constexpr SettingRow kAsterize[] = {
    slider(FX(asterizeRed), "Red", 0, 255, 64, ast::kRedBar, ast::kRedEdit, trend(ast::kRedTrend, "Red", 0, 255)),
    slider(FX(asterizeGreen), "Green", 0, 255, 64, ast::kGreenBar, ast::kGreenEdit,
           trend(ast::kGreenTrend, "Green", 0, 255)),
    slider(FX(asterizeBlue), "Blue", 0, 255, 255, ast::kBlueBar, ast::kBlueEdit,
           trend(ast::kBlueTrend, "Blue", 0, 255)),
    slider(FX(asterizeSaturation), "Saturation", 0, 100, 0, ast::kSaturationBar, ast::kSaturationEdit,
           trend(ast::kSaturationTrend, "Saturation", 0, 100)),
    slider(FX(asterizeWidth), "Width", 0, 100, 10, ast::kWidthBar, ast::kWidthEdit,
           trend(ast::kWidthTrend, "Width", 0, 100)),
    slider(FX(asterizeRotate), "Rotate", 0, 360, 0, ast::kRotateBar, ast::kRotateEdit,
           trend(ast::kRotateTrend, "Rotation", 0, 360)),
    slider(FX(asterizeArms), "Arms", 1, 100, 4, ast::kArmsBar, ast::kArmsEdit, trend(ast::kArmsTrend, "Arms", 1, 100)),
    check(FX(asterizeCenterGlow), "Center Glow", 0, ast::kCenterGlowBox,
          switch_trend(ast::kCenterGlowTrend, "Center Glow")),
    check(FX(asterizeAdditive), "Additive", 0, ast::kAdditiveBox, switch_trend(ast::kAdditiveTrend, "Additive")),
    check(FX(asterizeTaper), "Taper", 1, ast::kTaperBox, switch_trend(ast::kTaperTrend, "Taper")),
};

// The same colour and saturation rows as Asterize, with equal ranges and starting values, but
// bound to fields and control ids of their own. A changed default in one table does not carry over
// to the other.
constexpr SettingRow kAnnular[] = {
    slider(FX(annularRed), "Red", 0, 255, 64, ann::kRedBar, ann::kRedEdit, trend(ann::kRedTrend, "Red", 0, 255)),
    slider(FX(annularGreen), "Green", 0, 255, 64, ann::kGreenBar, ann::kGreenEdit,
           trend(ann::kGreenTrend, "Green", 0, 255)),
    slider(FX(annularBlue), "Blue", 0, 255, 255, ann::kBlueBar, ann::kBlueEdit, trend(ann::kBlueTrend, "Blue", 0, 255)),
    slider(FX(annularSaturation), "Saturation", 0, 100, 0, ann::kSaturationBar, ann::kSaturationEdit,
           trend(ann::kSaturationTrend, "Saturation", 0, 100)),
    check(FX(annularAdditive), "Additive", 0, ann::kAdditiveBox, switch_trend(ann::kAdditiveTrend, "Additive")),
};

// The angle starts at 180, the middle of its 0 to 360 range.
constexpr SettingRow kRefraction[] = {
    slider(FX(refractionRotate), "Rotate", 0, 360, 180, refr::kRotateBar, refr::kRotateEdit,
           trend(refr::kRotateTrend, "Rotate", 0, 360)),
};

// Uses the numbered rows of shared_rows_ids, which several operations have in common. The ids say
// which row of the dialog a setting sits in and nothing of its meaning: kRow1 is Width here,
// Length in Motion Blur and Radius in Spiral Blur. The operation must therefore be known before
// such an id can be matched to a setting.
constexpr SettingRow kShine[] = {
    slider(FX(shineWidth), "Width", 0, 50, 5, rows::kRow1Bar, rows::kRow1Edit, trend(rows::kRow1Trend, "Width", 0, 50)),
    slider(FX(shineHeight), "Height", 0, 50, 20, rows::kRow2Bar, rows::kRow2Edit,
           trend(rows::kRow2Trend, "Height", 0, 50)),
    slider(FX(shineAmount), "Amount", 0, 100, 100, rows::kRow3Bar, rows::kRow3Edit,
           trend(rows::kRow3Trend, "Amount", 0, 100)),
    slider(FX(shineThreshold), "Threshold", 0, 100, 80, rows::kRow4Bar, rows::kRow4Edit,
           trend(rows::kRow4Trend, "Threshold", 0, 100)),
};

// Three settings in rows 1 to 3, to go with the "C3Dlg" template named in the catalogue; Spiral
// Blur uses the same template and the same ids.
constexpr SettingRow kMotionBlur[] = {
    slider(FX(motionBlurLength), "Length", 0, 200, 50, rows::kRow1Bar, rows::kRow1Edit,
           trend(rows::kRow1Trend, "Length", 0, 200)),
    slider(FX(motionBlurDirection), "Direction", 0, 360, 0, rows::kRow2Bar, rows::kRow2Edit,
           trend(rows::kRow2Trend, "Direction", -360, 360)),
    slider(FX(motionBlurAmount), "Amount", 0, 100, 70, rows::kRow3Bar, rows::kRow3Edit,
           trend(rows::kRow3Trend, "Amount", 0, 100)),
};

// The rotation is signed and starts at 120, whereas the direction slider of Motion Blur has no
// negative half.
constexpr SettingRow kSpiralBlur[] = {
    slider(FX(spiralBlurRadius), "Radius", 0, 200, 50, rows::kRow1Bar, rows::kRow1Edit,
           trend(rows::kRow1Trend, "Radius", 0, 200)),
    slider(FX(spiralBlurRotation), "Rotation", -360, 360, 120, rows::kRow2Bar, rows::kRow2Edit,
           trend(rows::kRow2Trend, "Direction", -360, 360)),
    slider(FX(spiralBlurAmount), "Amount", 0, 100, 70, rows::kRow3Bar, rows::kRow3Edit,
           trend(rows::kRow3Trend, "Amount", 0, 100)),
};

// Length may be negative down to -200, so code that uses it must handle both signs and zero. Rows
// 1 and 2 go with "C2Dlg".
constexpr SettingRow kExplode[] = {
    slider(FX(explodeLength), "Length", -200, 200, 25, rows::kRow1Bar, rows::kRow1Edit,
           trend(rows::kRow1Trend, "Length", -200, 200)),
    slider(FX(explodeAmount), "Amount", 0, 100, 80, rows::kRow2Bar, rows::kRow2Edit,
           trend(rows::kRow2Trend, "Amount", 0, 100)),
};

// A lone setting sits in row 3, not row 1. Every operation here that uses "C1Dlg" does the same,
// so a new one on that template should take the kRow3 ids as well.
constexpr SettingRow kDome[] = {
    slider(FX(domeDistortion), "Distortion%", 0, 500, 200, rows::kRow3Bar, rows::kRow3Edit,
           trend(rows::kRow3Trend, "Distortion%", 0, 500)),
};

// Same dialog and control ids as Dome, with a lower top (300 against 500) and another starting
// value. The range has to come from the row, since the template is the same for both.
constexpr SettingRow kCaricature[] = {
    slider(FX(caricatureDistortion), "Distortion%", 0, 300, 95, rows::kRow3Bar, rows::kRow3Edit,
           trend(rows::kRow3Trend, "Distortion%", 0, 300)),
};

// The largest user of the shared rows, filling rows 1 to 6 for "C6Dlg". Radius starts at 0, which
// is also the bottom of its range, so 0 is a normal value that code reading it must expect.
constexpr SettingRow kRadialWave[] = {
    slider(FX(radialWaveDistortion), "Distortion%", 0, 100, 25, rows::kRow1Bar, rows::kRow1Edit,
           trend(rows::kRow1Trend, "Distortion%", 0, 100)),
    slider(FX(radialWaveFrequency), "Frequency", 0, 100, 5, rows::kRow2Bar, rows::kRow2Edit,
           trend(rows::kRow2Trend, "Frequency", 0, 100)),
    slider(FX(radialWaveHalfWaves), "Half Waves", 0, 200, 10, rows::kRow3Bar, rows::kRow3Edit,
           trend(rows::kRow3Trend, "Half Waves", 0, 200)),
    slider(FX(radialWaveRadius), "Radius", 0, 1000, 0, rows::kRow4Bar, rows::kRow4Edit,
           trend(rows::kRow4Trend, "Radius", 0, 1000)),
    slider(FX(radialWavePhase), "Phase", 0, 360, 0, rows::kRow5Bar, rows::kRow5Edit,
           trend(rows::kRow5Trend, "Phase", 0, 360)),
    slider(FX(radialWaveShading), "Shading", 0, 100, 20, rows::kRow6Bar, rows::kRow6Edit,
           trend(rows::kRow6Trend, "Shading", 0, 100)),
};

// The labels are the column letters; the template's "Rotation", "Position" and "Zoom" head them.
constexpr SettingRow kPerspective[] = {
    spin(FX(perspectiveRotX), "X", 0, persp::kRotXArrows, persp::kRotXEdit, trend(persp::kRotXTrend, "X Rotn", 0, 360)),
    spin(FX(perspectiveRotY), "Y", 0, persp::kRotYArrows, persp::kRotYEdit, trend(persp::kRotYTrend, "Y Rotn", 0, 360)),
    spin(FX(perspectiveRotZ), "Z", 0, persp::kRotZArrows, persp::kRotZEdit, trend(persp::kRotZTrend, "Z Rotn", 0, 360)),
    spin(FX(perspectivePosX), "X", 0, persp::kPosXArrows, persp::kPosXEdit,
         trend(persp::kPosXTrend, "X Pos", -500, 500)),
    spin(FX(perspectivePosY), "Y", 0, persp::kPosYArrows, persp::kPosYEdit,
         trend(persp::kPosYTrend, "Y Pos", -500, 500)),
    spin(FX(perspectivePosZ), "Z", 480, persp::kPosZArrows, persp::kPosZEdit,
         trend(persp::kPosZTrend, "Z Pos", -500, 500)),
    spin(FX(perspectiveZoomH), "H", 200, persp::kZoomHArrows, persp::kZoomHEdit,
         trend(persp::kZoomHTrend, "X Zoom", 0, 1000)),
    spin(FX(perspectiveZoomV), "V", 200, persp::kZoomVArrows, persp::kZoomVEdit,
         trend(persp::kZoomVTrend, "Y Zoom", 0, 1000)),
};

// The angle is signed, -180 to 180, unlike the 0 to 360 of Asterize and Refraction, so a value
// taken from one of those fields can lie outside this range: 270 there would have to be -90 here.
constexpr SettingRow kRotate[] = {
    slider(FX(rotateAngle), "Rotation", -180, 180, 45, rot::kRotationBar, rot::kRotationEdit,
           trend(rot::kRotationTrend, "Rotation", -180, 180)),
    check(FX(rotateInPlace), "In place", 1, rot::kInPlaceBox, switch_trend(rot::kInPlaceTrend, "In Place")),
};

// Sizes, movements and line width all have a lower limit of 1, so no value within range is zero.
// The trend names are longer than the labels, "Vertical Movement" against "Vert. Move".
constexpr SettingRow kNet3d[] = {
    slider(FX(net3dRed), "Red", 0, 255, 0, net::kRedBar, net::kRedEdit, trend(net::kRedTrend, "Red", 0, 255)),
    slider(FX(net3dGreen), "Green", 0, 255, 255, net::kGreenBar, net::kGreenEdit,
           trend(net::kGreenTrend, "Green", 0, 255)),
    slider(FX(net3dBlue), "Blue", 0, 255, 255, net::kBlueBar, net::kBlueEdit, trend(net::kBlueTrend, "Blue", 0, 255)),
    slider(FX(net3dSpacingX), "Hor. Size", 1, 100, 20, net::kHorSizeBar, net::kHorSizeEdit,
           trend(net::kHorSizeTrend, "Horizontal Spacing", 1, 100)),
    slider(FX(net3dSpacingY), "Vert. Size", 1, 100, 20, net::kVertSizeBar, net::kVertSizeEdit,
           trend(net::kVertSizeTrend, "Vertical Spacing", 1, 100)),
    slider(FX(net3dMoveX), "Hor. Move", 1, 100, 30, net::kHorMoveBar, net::kHorMoveEdit,
           trend(net::kHorMoveTrend, "Horizontal Movement", 1, 100)),
    slider(FX(net3dMoveY), "Vert. Move", 1, 100, 30, net::kVertMoveBar, net::kVertMoveEdit,
           trend(net::kVertMoveTrend, "Vertical Movement", 1, 100)),
    slider(FX(net3dLineWidth), "Line Width", 1, 20, 2, net::kLineWidthBar, net::kLineWidthEdit,
           trend(net::kLineWidthTrend, "Line Width", 1, 20)),
};

// Shares the size and movement rows of Net 3D in range and starting value, but not the line width:
// it may be 0 here, while Net 3D needs at least 1. Code moved from one to the other must take that
// into account.
constexpr SettingRow kRandomTile[] = {
    slider(FX(randomTileRed), "Red", 0, 255, 0, tile::kRedBar, tile::kRedEdit, trend(tile::kRedTrend, "Red", 0, 255)),
    slider(FX(randomTileGreen), "Green", 0, 255, 0, tile::kGreenBar, tile::kGreenEdit,
           trend(tile::kGreenTrend, "Green", 0, 255)),
    slider(FX(randomTileBlue), "Blue", 0, 255, 127, tile::kBlueBar, tile::kBlueEdit,
           trend(tile::kBlueTrend, "Blue", 0, 255)),
    slider(FX(randomTileSizeX), "Hor. Size", 1, 100, 20, tile::kHorSizeBar, tile::kHorSizeEdit,
           trend(tile::kHorSizeTrend, "Horizontal Spacing", 1, 100)),
    slider(FX(randomTileSizeY), "Vert. Size", 1, 100, 20, tile::kVertSizeBar, tile::kVertSizeEdit,
           trend(tile::kVertSizeTrend, "Vertical Spacing", 1, 100)),
    slider(FX(randomTileMoveX), "Hor. Move", 1, 100, 30, tile::kHorMoveBar, tile::kHorMoveEdit,
           trend(tile::kHorMoveTrend, "Horizontal Movement", 1, 100)),
    slider(FX(randomTileMoveY), "Vert. Move", 1, 100, 30, tile::kVertMoveBar, tile::kVertMoveEdit,
           trend(tile::kVertMoveTrend, "Vertical Movement", 1, 100)),
    slider(FX(randomTileSizeChange), "Size Change", 0, 100, 50, tile::kSizeChangeBar, tile::kSizeChangeEdit,
           trend(tile::kSizeChangeTrend, "Size Change", 0, 100)),
    slider(FX(randomTileLineWidth), "Line Width", 0, 20, 2, tile::kLineWidthBar, tile::kLineWidthEdit,
           trend(tile::kLineWidthTrend, "Line Width", 0, 20)),
};

// Block width and height cannot go below 1, but the edge width can be 0. The trend calls that last
// value "Border Width", so a search for the label alone misses it.
constexpr SettingRow kPixelize[] = {
    slider(FX(pixelizeRed), "Red", 0, 255, 0, pix::kRedBar, pix::kRedEdit, trend(pix::kRedTrend, "Red", 0, 255)),
    slider(FX(pixelizeGreen), "Green", 0, 255, 0, pix::kGreenBar, pix::kGreenEdit,
           trend(pix::kGreenTrend, "Green", 0, 255)),
    slider(FX(pixelizeBlue), "Blue", 0, 255, 127, pix::kBlueBar, pix::kBlueEdit,
           trend(pix::kBlueTrend, "Blue", 0, 255)),
    slider(FX(pixelizeWidth), "Width", 1, 100, 20, pix::kWidthBar, pix::kWidthEdit,
           trend(pix::kWidthTrend, "Block width", 1, 100)),
    slider(FX(pixelizeHeight), "Height", 1, 100, 20, pix::kHeightBar, pix::kHeightEdit,
           trend(pix::kHeightTrend, "Block height", 1, 100)),
    slider(FX(pixelizeEdgeWidth), "Edge Width", 0, 20, 2, pix::kEdgeWidthBar, pix::kEdgeWidthEdit,
           trend(pix::kEdgeWidthTrend, "Border Width", 0, 20)),
};

// Check boxes and sliders are mixed, so the kind has to be read row by row; position in the table
// does not tell it. The setting labelled "Transparent" has the trend name "Translucent".
constexpr SettingRow kCellular[] = {
    slider(FX(cellularRed), "Red", 0, 255, 127, cell::kRedBar, cell::kRedEdit, trend(cell::kRedTrend, "Red", 0, 255)),
    slider(FX(cellularGreen), "Green", 0, 255, 127, cell::kGreenBar, cell::kGreenEdit,
           trend(cell::kGreenTrend, "Green", 0, 255)),
    slider(FX(cellularBlue), "Blue", 0, 255, 230, cell::kBlueBar, cell::kBlueEdit,
           trend(cell::kBlueTrend, "Blue", 0, 255)),
    check(FX(cellularDiscreteEdge), "Discrete Edge", 0, cell::kDiscreteEdgeBox,
          switch_trend(cell::kDiscreteEdgeTrend, "Discrete Edge")),
    check(FX(cellularTransparent), "Transparent", 0, cell::kTransparentBox,
          switch_trend(cell::kTransparentTrend, "Translucent")),
    slider(FX(cellularWidth), "Width", 1, 100, 20, cell::kWidthBar, cell::kWidthEdit,
           trend(cell::kWidthTrend, "Cell width", 1, 100)),
    slider(FX(cellularHeight), "Height", 1, 100, 20, cell::kHeightBar, cell::kHeightEdit,
           trend(cell::kHeightTrend, "Cell height", 1, 100)),
    slider(FX(cellularFadeIn), "Fade In", 0, 100, 50, cell::kFadeInBar, cell::kFadeInEdit,
           trend(cell::kFadeInTrend, "Edge Fade In", 0, 100)),
};

// Two colours in one table, so the labels "Red", "Green" and "Blue" each occur twice. Only the row
// name (linedRed, linedBackRed), the control ids and the trend name ("Line Red", "Background Red")
// tell them apart; a lookup by label would stop at the line colour.
constexpr SettingRow kLined[] = {
    slider(FX(linedRed), "Red", 0, 255, 255, lined::kLineRedBar, lined::kLineRedEdit,
           trend(lined::kLineRedTrend, "Line Red", 0, 255)),
    slider(FX(linedGreen), "Green", 0, 255, 255, lined::kLineGreenBar, lined::kLineGreenEdit,
           trend(lined::kLineGreenTrend, "Line Green", 0, 255)),
    slider(FX(linedBlue), "Blue", 0, 255, 255, lined::kLineBlueBar, lined::kLineBlueEdit,
           trend(lined::kLineBlueTrend, "Line Blue", 0, 255)),
    check(FX(linedPlaceBackground), "Place background", 1, lined::kPlaceBackgroundBox,
          switch_trend(lined::kPlaceBackgroundTrend, "Place Background")),
    slider(FX(linedHeight), "Height", 1, 100, 20, lined::kHeightBar, lined::kHeightEdit,
           trend(lined::kHeightTrend, "Height", 1, 100)),
    slider(FX(linedBackRed), "Red", 0, 255, 0, lined::kBackRedBar, lined::kBackRedEdit,
           trend(lined::kBackRedTrend, "Background Red", 0, 255)),
    slider(FX(linedBackGreen), "Green", 0, 255, 0, lined::kBackGreenBar, lined::kBackGreenEdit,
           trend(lined::kBackGreenTrend, "Background Green", 0, 255)),
    slider(FX(linedBackBlue), "Blue", 0, 255, 0, lined::kBackBlueBar, lined::kBackBlueEdit,
           trend(lined::kBackBlueTrend, "Background Blue", 0, 255)),
};

// Depth is signed and 0 lies inside the range, so it is a value that code using the depth must be
// ready for.
constexpr SettingRow kRelief[] = {
    slider(FX(reliefDepth), "Depth", -20, 20, 4, rows::kRow3Bar, rows::kRow3Edit,
           trend(rows::kRow3Trend, "Depth", -20, 20)),
};

// The last row has no label, no controls and no trend, and its kind is none. It still carries a
// name, an address, a range of 0 to 1 and a starting value, so code that walks the rows meets it
// and must not assume a label or a control id.
constexpr SettingRow kDither[] = {
    slider(FX(ditherWidth), "Width", 1, 100, 8, dith::kWidthBar, dith::kWidthEdit,
           trend(dith::kWidthTrend, "Width", 1, 100)),
    slider(FX(ditherHeight), "Height", 1, 100, 8, dith::kHeightBar, dith::kHeightEdit,
           trend(dith::kHeightTrend, "Height", 1, 100)),
    slider(FX(ditherAmount), "Amount", 1, 100, 40, dith::kAmountBar, dith::kAmountEdit,
           trend(dith::kAmountTrend, "Amount", 1, 100)),
    check(FX(ditherKeepGray), "Keep Gray", 0, dith::kKeepGrayBox, switch_trend(dith::kKeepGrayTrend, "Keep Gray")),
    row(FX(ditherFrFlag), nullptr, 0, 1, 0, ControlKind::none, 0, 0, 0, kNoTrend),
};

// Sea level is on a 0 to 255 scale and starts near the middle at 127, while shading is a
// percentage that starts at 50.
constexpr SettingRow kElevations[] = {
    slider(FX(elevationsSeaLevel), "Sea Level", 0, 255, 127, elev::kSeaLevelBar, elev::kSeaLevelEdit,
           trend(elev::kSeaLevelTrend, "Sea Level", 0, 255)),
    slider(FX(elevationsShading), "Shading %", 0, 100, 50, elev::kShadingBar, elev::kShadingEdit,
           trend(elev::kShadingTrend, "Shading %", 0, 100)),
};

// The ids in one_check_ids serve every operation whose dialog holds a single check box: Clip,
// Merge, Place, Clip Alpha, Add Images and Subtract. As with the shared rows, the operation must
// be known before the box can be tied to a setting.
constexpr SettingRow kClip[] = {
    check(FX(clipAssignSource), "Assign the Result as Source", 1, one::kBox,
          switch_trend(one::kTrend, "Assign as Source")),
};

// Same box and trend ids as Clip, but bound to mergeWarp and switched off at the start.
constexpr SettingRow kMerge[] = {
    check(FX(mergeWarp), "Warp to new Shape", 0, one::kBox, switch_trend(one::kTrend, "Warp to Shape")),
};

// Percentages of at least 100. Reduce uses the same "SizeDlg" and the same control ids for 1 to
// 100, so the two ranges meet at 100 and only the row says which limits apply.
constexpr SettingRow kEnlarge[] = {
    slider(FX(enlargeWidthPercent), "Width", 100, 1000, 200, resize::kWidthBar, resize::kWidthEdit,
           trend(resize::kWidthTrend, "Width%", 100, 1000)),
    slider(FX(enlargeHeightPercent), "Height", 100, 1000, 200, resize::kHeightBar, resize::kHeightEdit,
           trend(resize::kHeightTrend, "Height%", 100, 1000)),
};

// The lower limit of 1 keeps a value within range from being zero per cent. Even so, 1% of a
// picture less than 100 pixels wide comes to less than one pixel.
constexpr SettingRow kReduce[] = {
    slider(FX(reduceWidthPercent), "Width", 1, 100, 50, resize::kWidthBar, resize::kWidthEdit,
           trend(resize::kWidthTrend, "Width%", 1, 100)),
    slider(FX(reduceHeightPercent), "Height", 1, 100, 50, resize::kHeightBar, resize::kHeightEdit,
           trend(resize::kHeightTrend, "Height%", 1, 100)),
};

// One check box on the shared ids, off at the start.
constexpr SettingRow kPlace[] = {
    check(FX(placeOnlyInArea), "Only Place in Area Selected", 0, one::kBox, switch_trend(one::kTrend, "Only in Area")),
};

// Same dialog, label and trend name as Clip, yet a separate field with the opposite starting
// state: Clip begins with the box ticked, this one without.
constexpr SettingRow kClipAlpha[] = {
    check(FX(clipAlphaAssignSource), "Assign the Result as Source", 0, one::kBox,
          switch_trend(one::kTrend, "Assign as Source")),
};

// Starts at 100, the top of its range. The contrast row in kHistogram has the same limits but
// another field, and starts at 0.
constexpr SettingRow kContrast[] = {
    slider(FX(contrastAmount), "Contrast", -100, 100, 100, rows::kRow3Bar, rows::kRow3Edit,
           trend(rows::kRow3Trend, "Contrast", -100, 100)),
};

// Starts at its upper limit as Contrast does, with a field separate from the brightness of
// Histogram.
constexpr SettingRow kBrightness[] = {
    slider(FX(brightnessAmount), "Brightness", -100, 100, 100, rows::kRow3Bar, rows::kRow3Edit,
           trend(rows::kRow3Trend, "Brightness", -100, 100)),
};

// Runs to 200 either way, so the starting 100 is half of the upper limit and not the end of the
// scale, as it is for Contrast and Brightness.
constexpr SettingRow kGamma[] = {
    slider(FX(gammaAmount), "Gamma", -200, 200, 100, rows::kRow3Bar, rows::kRow3Edit,
           trend(rows::kRow3Trend, "Gamma", -200, 200)),
};

// The channels run from 0 to 255 and begin at 0, and the force-range switch begins off.
constexpr SettingRow kBalance[] = {
    slider(FX(balanceRed), "Red", 0, 255, 0, bal::kRedBar, bal::kRedEdit, trend(bal::kRedTrend, "Red", 0, 255)),
    slider(FX(balanceGreen), "Green", 0, 255, 0, bal::kGreenBar, bal::kGreenEdit,
           trend(bal::kGreenTrend, "Green", 0, 255)),
    slider(FX(balanceBlue), "Blue", 0, 255, 0, bal::kBlueBar, bal::kBlueEdit, trend(bal::kBlueTrend, "Blue", 0, 255)),
    check(FX(balanceForceRange), "Force Dynamic Range", 0, bal::kForceRangeBox,
          switch_trend(bal::kForceRangeTrend, "Force Dynamic Range")),
};

// Brightness and Contrast have no trend; Gather does. Gather is more than a setting: while it is
// not 0, operation_driver() reports this operation as a reading one. The last row is written out
// by hand because row() cannot make it: its address goes in the second pointer column, with value
// left null, and its final flag is false. Code that follows value without a check would fail on
// it.
constexpr SettingRow kHistogram[] = {
    slider(FX(histogramBrightness), "Brightness", -100, 100, 0, hist::kBrightnessBar, hist::kBrightnessEdit, kNoTrend),
    slider(FX(histogramContrast), "Contrast", -100, 100, 0, hist::kContrastBar, hist::kContrastEdit, kNoTrend),
    check(FX(histogramGather), "Gather Histogram", 0, hist::kGatherBox,
          switch_trend(hist::kGatherTrend, "Gather Histogram")),
    {"histogramIndependent", nullptr, &effects.histogramIndependent, "Independent R,G,B", 0, 1, 1,
     ControlKind::check, 0, 0, hist::kIndependentBox, 0, nullptr, 0, 0, false, false},
};

// Starts as pure blue: 0, 0, 255.
constexpr SettingRow kColorFill[] = {
    slider(FX(colorFillRed), "Red", 0, 255, 0, colorfill::kRedBar, colorfill::kRedEdit,
           trend(colorfill::kRedTrend, "Red", 0, 255)),
    slider(FX(colorFillGreen), "Green", 0, 255, 0, colorfill::kGreenBar, colorfill::kGreenEdit,
           trend(colorfill::kGreenTrend, "Green", 0, 255)),
    slider(FX(colorFillBlue), "Blue", 0, 255, 255, colorfill::kBlueBar, colorfill::kBlueEdit,
           trend(colorfill::kBlueTrend, "Blue", 0, 255)),
};

// The colour and range are the results of the last sampling, which the user may edit.
constexpr SettingRow kColorSample[] = {
    slider("sampleColor red", &core.sampleColor[0], "Red", 0, 255, 0, sam::kRedBar, sam::kRedEdit, kNoTrend),
    slider("sampleColor green", &core.sampleColor[1], "Green", 0, 255, 0, sam::kGreenBar, sam::kGreenEdit, kNoTrend),
    slider("sampleColor blue", &core.sampleColor[2], "Blue", 0, 255, 0, sam::kBlueBar, sam::kBlueEdit, kNoTrend),
    slider("sampleRange red", &effects.sampleRange[0], "Red range", 0, 255, 20, sam::kRedRangeBar, sam::kRedRangeEdit,
           kNoTrend),
    slider("sampleRange green", &effects.sampleRange[1], "Green range", 0, 255, 20, sam::kGreenRangeBar,
           sam::kGreenRangeEdit, kNoTrend),
    slider("sampleRange blue", &effects.sampleRange[2], "Blue range", 0, 255, 20, sam::kBlueRangeBar,
           sam::kBlueRangeEdit, kNoTrend),
    check(FX(sampleMakeKey), "Make this the Key Color", 1, sam::kMakeKeyBox,
          switch_trend(sam::kMakeKeyTrend, "Make Key Color")),
    check(FX(sampleIncludeExtremes), "Include Extreme Variations", 0, sam::kExtremesBox,
          switch_trend(sam::kExtremesTrend, "Include Extremes")),
};

// Hue is in degrees, 0 to 360, while saturation and lightness run to 255, not to 100 as the
// saturation of Asterize does. Lightness is the one row here without a trend.
constexpr SettingRow kColorize[] = {
    slider(FX(colorizeHue), "Hue", 0, 360, 0, hue::kHueBar, hue::kHueEdit, trend(hue::kHueTrend, "Hue", 0, 360)),
    slider(FX(colorizeSaturation), "Sat", 0, 255, 255, hue::kSatBar, hue::kSatEdit,
           trend(hue::kSatTrend, "Saturation", 0, 255)),
    slider(FX(colorizeLightness), "Lum", 0, 255, 200, hue::kLumBar, hue::kLumEdit, kNoTrend),
    check(FX(colorizeApplySaturation), "Apply Saturation Also", 1, hue::kApplySaturationBox,
          switch_trend(hue::kApplySaturationTrend, "Apply Saturation")),
};

// Two independent switches, both off at the start; the table does nothing to stop both being on
// together. The second one's trend speaks of "Brightness" where its label says "Luminance".
constexpr SettingRow kMakeAlpha[] = {
    check(FX(makeAlphaWithExisting), "Mask with Existing Alpha", 0, alpha::kExistingAlphaBox,
          switch_trend(alpha::kExistingAlphaTrend, "Mask with Existing Alpha")),
    check(FX(makeAlphaWithSourceLuminance), "Mask with Source Luminance", 0, alpha::kSourceLuminanceBox,
          switch_trend(alpha::kSourceLuminanceTrend, "Mask with Source Brightness")),
};

// The multiplier starts at 1, the bottom of its range, where multiplying changes nothing. Both
// switches can be on at once as far as the table is concerned.
constexpr SettingRow kDerivative[] = {
    slider(FX(derivativeMultiply), "Multiply Effect", 1, 20, 1, der::kMultiplyBar, der::kMultiplyEdit,
           trend(der::kMultiplyTrend, "Multiply Effect", 1, 20)),
    check(FX(derivativeSignedOnGray), "Signed; On Gray", 0, der::kSignedBox,
          switch_trend(der::kSignedTrend, "Signed; On Gray")),
    check(FX(derivativeAddToImage), "Add to Image", 0, der::kAddBox, switch_trend(der::kAddTrend, "Add to Image")),
};

// The radius is at least 1. The multiplier shares the 1 to 20 range of Derivative but starts at 4,
// and its trend has a shorter name than its label.
constexpr SettingRow kVariance[] = {
    slider(FX(varianceRadius), "Radius", 1, 10, 2, var::kRadiusBar, var::kRadiusEdit,
           trend(var::kRadiusTrend, "Radius", 1, 10)),
    slider(FX(varianceMultiply), "Multiply Effect", 1, 20, 4, var::kMultiplyBar, var::kMultiplyEdit,
           trend(var::kMultiplyTrend, "Multiply", 1, 20)),
    check(FX(varianceAddToImage), "Add to Image", 0, var::kAddBox, switch_trend(var::kAddTrend, "Add to Image")),
};

// The shared single-box ids again, under the template name "AddDlg".
constexpr SettingRow kAddImages[] = {
    check(FX(addImagesAbsolute), "Absolute Addition", 0, one::kBox, switch_trend(one::kTrend, "Absolute")),
};

// The trend is named just "Signed", while Derivative uses the full label "Signed; On Gray" for its
// own switch.
constexpr SettingRow kSubtract[] = {
    check(FX(subtractSignedOnGray), "Signed; On Gray", 0, one::kBox, switch_trend(one::kTrend, "Signed")),
};

#undef FX

// Holds a single %s, so whatever formats it must supply exactly one string. Color Sample gives its
// own "%s Contents" instead, and the three sequence-only entries have a null format, which must be
// checked for before use.
constexpr const char* kSettings = "%s Settings";

using G = OpGroup;
using D = OpDriver;

// In strip order, which is also the order of the project file's blocks.
constexpr Operation kCatalogue[] = {
    {3111, "asterize", G::lighting, D::point, "AstDlg", kSettings, kAsterize},
    {3112, "annular", G::lighting, D::point, "AnnDlg", kSettings, kAnnular},
    {3113, "refraction", G::lighting, D::point, "RefDlg", kSettings, kRefraction},
    {3114, "shine", G::lighting, D::pointAll, "C4Dlg", kSettings, kShine},
    {3121, "motion_blur", G::motion, D::pointAll, "C3Dlg", kSettings, kMotionBlur},
    {3122, "spiral_blur", G::motion, D::pointAll, "C3Dlg", kSettings, kSpiralBlur},
    {3123, "explode", G::motion, D::pointAll, "C2Dlg", kSettings, kExplode},
    {3131, "dome", G::geometric, D::pointMasked, "C1Dlg", kSettings, kDome},
    {3132, "caricature", G::geometric, D::pointMasked, "C1Dlg", kSettings, kCaricature},
    {3133, "radial_wave", G::geometric, D::pointMasked, "C6Dlg", kSettings, kRadialWave},
    {3134, "perspective", G::geometric, D::area, "PersDlg", kSettings, kPerspective},
    {3135, "rotate", G::geometric, D::area, "RotDlg", kSettings, kRotate},
    {3141, "net_3d", G::patterns, D::area, "NetDlg", kSettings, kNet3d},
    {3142, "random_tile", G::patterns, D::area, "TilDlg", kSettings, kRandomTile},
    {3143, "pixelize", G::patterns, D::area, "PixDlg", kSettings, kPixelize},
    {3144, "cellular", G::patterns, D::area, "CellDlg", kSettings, kCellular},
    {3145, "lined", G::patterns, D::area, "LineDlg", kSettings, kLined},
    {3151, "relief", G::texture, D::area, "C1Dlg", kSettings, kRelief},
    {3152, "dither", G::texture, D::area, "DithDlg", kSettings, kDither},
    {3153, "elevations", G::texture, D::area, "GeogDlg", kSettings, kElevations},
    {3181, "derivative", G::mathematical, D::area, "DerDlg", kSettings, kDerivative},
    {3182, "variance", G::mathematical, D::area, "VarDlg", kSettings, kVariance},
    {3183, "add_images", G::mathematical, D::area, "AddDlg", kSettings, kAddImages},
    {3184, "subtract", G::mathematical, D::area, "SubDlg", kSettings, kSubtract},
    {3161, "clip", G::collage, D::area, "ClipDlg", kSettings, kClip},
    {3162, "merge", G::collage, D::area, "MergDlg", kSettings, kMerge},
    {3165, "place", G::collage, D::area, "PlaceDlg", kSettings, kPlace},
    {3163, "enlarge", G::collage, D::area, "SizeDlg", kSettings, kEnlarge},
    {3164, "reduce", G::collage, D::area, "SizeDlg", kSettings, kReduce},
    {3166, "clip_alpha", G::collage, D::area, "ClipDlg", kSettings, kClipAlpha},
    {3176, "color_fill", G::standardAdjustments, D::color, "ColorDlg", kSettings, kColorFill},
    {3178, "colorize", G::standardAdjustments, D::color, "HueDlg", kSettings, kColorize},
    {3172, "brightness", G::standardAdjustments, D::color, "C1Dlg", kSettings, kBrightness},
    {3171, "contrast", G::standardAdjustments, D::color, "C1Dlg", kSettings, kContrast},
    {3173, "gamma", G::standardAdjustments, D::color, "C1Dlg", kSettings, kGamma},
    {3174, "balance", G::standardAdjustments, D::color, "BalDlg", kSettings, kBalance},
    {3175, "histogram", G::standardAdjustments, D::color, "HistDlg", kSettings, kHistogram},
    {3177, "color_sample", G::standardAdjustments, D::read, "SamDlg", "%s Contents", kColorSample},
    {3179, "make_alpha", G::standardAdjustments, D::area, "AlphaDlg", kSettings, kMakeAlpha},
    {kOpSwapTargetSource, "swap_target_source", G::sequenceOnly, D::none, nullptr, nullptr, {}},
    {kOpRemoveOtherImages, "remove_other_images", G::sequenceOnly, D::none, nullptr, nullptr, {}},
    {kOpCloneTargetAsSource, "clone_target_as_source", G::sequenceOnly, D::none, nullptr, nullptr, {}},
};

}  // namespace

// The span looks at a constant array that lives as long as the program, so it may be kept and
// nothing has to be freed. Its order carries meaning (see the table), and it includes the
// sequence-only entries, whose templates are null and whose setting rows are empty.
std::span<const Operation> operation_catalogue() { return kCatalogue; }

// Gives null for an id that is not in the table. A result that is not null points into the
// constant table, so it stays valid and two lookups of the same id give the same address.
const Operation* find_operation(int32_t id) {
    // A plain walk, because the table is not sorted by id: 3184 is followed by 3161, and 3165
    // stands before 3163. A binary search would miss entries. If an id were entered twice, the
    // earlier entry would win.
    for (const Operation& op : kCatalogue)
        if (op.id == id) return &op;
    return nullptr;
}

// The name comes from the string resources by way of the operation's nameId(); the key in the
// table, such as "motion_blur", is not used for it.
const char* operation_display_name(const Operation& op) { return string_resource(op.nameId()); }

// Ask here instead of reading op.driver, which does not know about the gather switch. The answer
// holds only until that setting changes, so it should be asked for again and not stored across an
// edit of the settings.
OpDriver operation_driver(const Operation& op) {
    // 3175 is the histogram entry. With Gather ticked it gets the read driver, the same one that
    // Color Sample has in the table; with Gather at 0 it falls through to the color driver of its
    // own entry.
    if (op.id == 3175 && effects.histogramGather != 0) return OpDriver::read;
    return op.driver;
}

// Never gives null: an id that is not in the catalogue and an entry without a template both get
// "C1Dlg". A caller therefore cannot tell from the result whether the id exists; find_operation()
// answers that.
const char* operation_dialog_template(int32_t id) {
    const Operation* op = find_operation(id);
    // The && is evaluated before the ?:, so op is tested before either use of its template. For
    // 3135 the result is "RotDlg"; for kOpSwapTargetSource the entry exists but its template is
    // null, so the fallback is used.
    return op && op->dialogTemplate ? op->dialogTemplate : "C1Dlg";
}
