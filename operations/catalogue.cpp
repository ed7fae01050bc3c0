#include "operations/catalogue.h"

#include <array>
#include <limits>

#include "core/state.h"
#include "effects/state.h"
#include "resources/strings.h"

namespace {

struct Trend {
    int16_t button = 0;
    const char* name = nullptr;
    int32_t low = 0;
    int32_t high = 0;
    bool isSwitch = false;
};

constexpr Trend kNoTrend{};

constexpr Trend trend(int16_t button, const char* name, int32_t low, int32_t high) {
    return {button, name, low, high, false};
}

constexpr Trend switch_trend(int16_t button, const char* name) { return {button, name, 0, 1, true}; }

constexpr SettingRow row(const char* name, int32_t* value, const char* label, int32_t low, int32_t high,
                         int32_t initial, ControlKind kind, int16_t scrollBar, int16_t edit, int16_t checkBox,
                         Trend t) {
    return {name,       value,         nullptr, label,  low,        high,   initial,
            kind,       scrollBar,     edit,    checkBox, t.button, t.name, t.low,
            t.high,     t.isSwitch,    true};
}

constexpr SettingRow slider(const char* name, int32_t* value, const char* label, int32_t low, int32_t high,
                            int32_t initial, int16_t scrollBar, int16_t edit, Trend t) {
    return row(name, value, label, low, high, initial, ControlKind::slider, scrollBar, edit, 0, t);
}

constexpr SettingRow check(const char* name, int32_t* value, const char* label, int32_t initial, int16_t box,
                           Trend t) {
    return row(name, value, label, 0, 1, initial, ControlKind::check, 0, 0, box, t);
}

// The Perspective arrows step without a clamp, so their range is all of int32.
constexpr SettingRow spin(const char* name, int32_t* value, const char* label, int32_t initial, int16_t arrows,
                          int16_t edit, Trend t) {
    return row(name, value, label, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
               initial, ControlKind::spin, arrows, edit, 0, t);
}

#define FX(field) #field, &effects.field

constexpr SettingRow kAsterize[] = {
    slider(FX(asterizeRed), "Red", 0, 255, 64, 10104, 10106, trend(10108, "Red", 0, 255)),
    slider(FX(asterizeGreen), "Green", 0, 255, 64, 10112, 10114, trend(10116, "Green", 0, 255)),
    slider(FX(asterizeBlue), "Blue", 0, 255, 255, 10120, 10122, trend(10124, "Blue", 0, 255)),
    slider(FX(asterizeSaturation), "Saturation", 0, 100, 0, 10128, 10130, trend(10132, "Saturation", 0, 100)),
    slider(FX(asterizeWidth), "Width", 0, 100, 10, 10136, 10138, trend(10140, "Width", 0, 100)),
    slider(FX(asterizeRotate), "Rotate", 0, 360, 0, 10144, 10146, trend(10148, "Rotation", 0, 360)),
    slider(FX(asterizeArms), "Arms", 1, 100, 4, 10152, 10154, trend(10156, "Arms", 1, 100)),
    check(FX(asterizeCenterGlow), "Center Glow", 0, 10158, switch_trend(10160, "Center Glow")),
    check(FX(asterizeAdditive), "Additive", 0, 10162, switch_trend(10164, "Additive")),
    check(FX(asterizeTaper), "Taper", 1, 10166, switch_trend(10168, "Taper")),
};

constexpr SettingRow kAnnular[] = {
    slider(FX(annularRed), "Red", 0, 255, 64, 10104, 10106, trend(10108, "Red", 0, 255)),
    slider(FX(annularGreen), "Green", 0, 255, 64, 10112, 10114, trend(10116, "Green", 0, 255)),
    slider(FX(annularBlue), "Blue", 0, 255, 255, 10120, 10122, trend(10124, "Blue", 0, 255)),
    slider(FX(annularSaturation), "Saturation", 0, 100, 0, 10128, 10130, trend(10132, "Saturation", 0, 100)),
    check(FX(annularAdditive), "Additive", 0, 10162, switch_trend(10164, "Additive")),
};

constexpr SettingRow kRefraction[] = {
    slider(FX(refractionRotate), "Rotate", 0, 360, 180, 10029, 10030, trend(10032, "Rotate", 0, 360)),
};

constexpr SettingRow kShine[] = {
    slider(FX(shineWidth), "Width", 0, 50, 5, 10014, 10016, trend(10018, "Width", 0, 50)),
    slider(FX(shineHeight), "Height", 0, 50, 20, 10022, 10024, trend(10026, "Height", 0, 50)),
    slider(FX(shineAmount), "Amount", 0, 100, 100, 10029, 10030, trend(10032, "Amount", 0, 100)),
    slider(FX(shineThreshold), "Threshold", 0, 100, 80, 10044, 10046, trend(10048, "Threshold", 0, 100)),
};

constexpr SettingRow kMotionBlur[] = {
    slider(FX(motionBlurLength), "Length", 0, 200, 50, 10014, 10016, trend(10018, "Length", 0, 200)),
    slider(FX(motionBlurDirection), "Direction", 0, 360, 0, 10022, 10024, trend(10026, "Direction", -360, 360)),
    slider(FX(motionBlurAmount), "Amount", 0, 100, 70, 10029, 10030, trend(10032, "Amount", 0, 100)),
};

constexpr SettingRow kSpiralBlur[] = {
    slider(FX(spiralBlurRadius), "Radius", 0, 200, 50, 10014, 10016, trend(10018, "Radius", 0, 200)),
    slider(FX(spiralBlurRotation), "Rotation", -360, 360, 120, 10022, 10024,
           trend(10026, "Direction", -360, 360)),
    slider(FX(spiralBlurAmount), "Amount", 0, 100, 70, 10029, 10030, trend(10032, "Amount", 0, 100)),
};

constexpr SettingRow kExplode[] = {
    slider(FX(explodeLength), "Length", -200, 200, 25, 10014, 10016, trend(10018, "Length", -200, 200)),
    slider(FX(explodeAmount), "Amount", 0, 100, 80, 10022, 10024, trend(10026, "Amount", 0, 100)),
};

constexpr SettingRow kDome[] = {
    slider(FX(domeDistortion), "Distortion%", 0, 500, 200, 10029, 10030, trend(10032, "Distortion%", 0, 500)),
};

constexpr SettingRow kCaricature[] = {
    slider(FX(caricatureDistortion), "Distortion%", 0, 300, 95, 10029, 10030,
           trend(10032, "Distortion%", 0, 300)),
};

constexpr SettingRow kRadialWave[] = {
    slider(FX(radialWaveDistortion), "Distortion%", 0, 100, 25, 10014, 10016,
           trend(10018, "Distortion%", 0, 100)),
    slider(FX(radialWaveFrequency), "Frequency", 0, 100, 5, 10022, 10024, trend(10026, "Frequency", 0, 100)),
    slider(FX(radialWaveHalfWaves), "Half Waves", 0, 200, 10, 10029, 10030, trend(10032, "Half Waves", 0, 200)),
    slider(FX(radialWaveRadius), "Radius", 0, 1000, 0, 10044, 10046, trend(10048, "Radius", 0, 1000)),
    slider(FX(radialWavePhase), "Phase", 0, 360, 0, 10054, 10056, trend(10058, "Phase", 0, 360)),
    slider(FX(radialWaveShading), "Shading", 0, 100, 20, 10064, 10066, trend(10068, "Shading", 0, 100)),
};

// The labels are the column letters; the template's "Rotation", "Position" and "Zoom" head them.
constexpr SettingRow kPerspective[] = {
    spin(FX(perspectiveRotX), "X", 0, 10014, 10016, trend(10018, "X Rotn", 0, 360)),
    spin(FX(perspectiveRotY), "Y", 0, 10022, 10024, trend(10026, "Y Rotn", 0, 360)),
    spin(FX(perspectiveRotZ), "Z", 0, 10029, 10030, trend(10032, "Z Rotn", 0, 360)),
    spin(FX(perspectivePosX), "X", 0, 10044, 10046, trend(10048, "X Pos", -500, 500)),
    spin(FX(perspectivePosY), "Y", 0, 10054, 10056, trend(10058, "Y Pos", -500, 500)),
    spin(FX(perspectivePosZ), "Z", 480, 10064, 10066, trend(10068, "Z Pos", -500, 500)),
    spin(FX(perspectiveZoomH), "H", 200, 10074, 10075, trend(10076, "X Zoom", 0, 1000)),
    spin(FX(perspectiveZoomV), "V", 200, 10078, 10081, trend(10083, "Y Zoom", 0, 1000)),
};

constexpr SettingRow kRotate[] = {
    slider(FX(rotateAngle), "Rotation", -180, 180, 45, 10014, 10016, trend(10018, "Rotation", -180, 180)),
    check(FX(rotateInPlace), "In place", 1, 10020, switch_trend(10022, "In Place")),
};

constexpr SettingRow kNet3d[] = {
    slider(FX(net3dRed), "Red", 0, 255, 0, 10104, 10106, trend(10108, "Red", 0, 255)),
    slider(FX(net3dGreen), "Green", 0, 255, 255, 10112, 10114, trend(10116, "Green", 0, 255)),
    slider(FX(net3dBlue), "Blue", 0, 255, 255, 10120, 10122, trend(10124, "Blue", 0, 255)),
    slider(FX(net3dSpacingX), "Hor. Size", 1, 100, 20, 10014, 10016, trend(10018, "Horizontal Spacing", 1, 100)),
    slider(FX(net3dSpacingY), "Vert. Size", 1, 100, 20, 10022, 10024, trend(10026, "Vertical Spacing", 1, 100)),
    slider(FX(net3dMoveX), "Hor. Move", 1, 100, 30, 10029, 10030, trend(10032, "Horizontal Movement", 1, 100)),
    slider(FX(net3dMoveY), "Vert. Move", 1, 100, 30, 10044, 10046, trend(10048, "Vertical Movement", 1, 100)),
    slider(FX(net3dLineWidth), "Line Width", 1, 20, 2, 10054, 10056, trend(10058, "Line Width", 1, 20)),
};

constexpr SettingRow kRandomTile[] = {
    slider(FX(randomTileRed), "Red", 0, 255, 0, 10104, 10106, trend(10108, "Red", 0, 255)),
    slider(FX(randomTileGreen), "Green", 0, 255, 0, 10112, 10114, trend(10116, "Green", 0, 255)),
    slider(FX(randomTileBlue), "Blue", 0, 255, 127, 10120, 10122, trend(10124, "Blue", 0, 255)),
    slider(FX(randomTileSizeX), "Hor. Size", 1, 100, 20, 10014, 10016,
           trend(10018, "Horizontal Spacing", 1, 100)),
    slider(FX(randomTileSizeY), "Vert. Size", 1, 100, 20, 10022, 10024, trend(10026, "Vertical Spacing", 1, 100)),
    slider(FX(randomTileMoveX), "Hor. Move", 1, 100, 30, 10029, 10030,
           trend(10032, "Horizontal Movement", 1, 100)),
    slider(FX(randomTileMoveY), "Vert. Move", 1, 100, 30, 10044, 10046,
           trend(10048, "Vertical Movement", 1, 100)),
    slider(FX(randomTileSizeChange), "Size Change", 0, 100, 50, 10054, 10056, trend(10058, "Size Change", 0, 100)),
    slider(FX(randomTileLineWidth), "Line Width", 0, 20, 2, 10064, 10066, trend(10068, "Line Width", 0, 20)),
};

constexpr SettingRow kPixelize[] = {
    slider(FX(pixelizeRed), "Red", 0, 255, 0, 10104, 10106, trend(10108, "Red", 0, 255)),
    slider(FX(pixelizeGreen), "Green", 0, 255, 0, 10112, 10114, trend(10116, "Green", 0, 255)),
    slider(FX(pixelizeBlue), "Blue", 0, 255, 127, 10120, 10122, trend(10124, "Blue", 0, 255)),
    slider(FX(pixelizeWidth), "Width", 1, 100, 20, 10014, 10016, trend(10018, "Block width", 1, 100)),
    slider(FX(pixelizeHeight), "Height", 1, 100, 20, 10022, 10024, trend(10026, "Block height", 1, 100)),
    slider(FX(pixelizeEdgeWidth), "Edge Width", 0, 20, 2, 10029, 10030, trend(10032, "Border Width", 0, 20)),
};

constexpr SettingRow kCellular[] = {
    slider(FX(cellularRed), "Red", 0, 255, 127, 10104, 10106, trend(10108, "Red", 0, 255)),
    slider(FX(cellularGreen), "Green", 0, 255, 127, 10112, 10114, trend(10116, "Green", 0, 255)),
    slider(FX(cellularBlue), "Blue", 0, 255, 230, 10120, 10122, trend(10124, "Blue", 0, 255)),
    check(FX(cellularDiscreteEdge), "Discrete Edge", 0, 10012, switch_trend(10014, "Discrete Edge")),
    check(FX(cellularTransparent), "Transparent", 0, 10020, switch_trend(10022, "Translucent")),
    slider(FX(cellularWidth), "Width", 1, 100, 20, 10029, 10030, trend(10032, "Cell width", 1, 100)),
    slider(FX(cellularHeight), "Height", 1, 100, 20, 10044, 10046, trend(10048, "Cell height", 1, 100)),
    slider(FX(cellularFadeIn), "Fade In", 0, 100, 50, 10054, 10056, trend(10058, "Edge Fade In", 0, 100)),
};

constexpr SettingRow kLined[] = {
    slider(FX(linedRed), "Red", 0, 255, 255, 10014, 10016, trend(10018, "Line Red", 0, 255)),
    slider(FX(linedGreen), "Green", 0, 255, 255, 10022, 10024, trend(10026, "Line Green", 0, 255)),
    slider(FX(linedBlue), "Blue", 0, 255, 255, 10029, 10030, trend(10032, "Line Blue", 0, 255)),
    check(FX(linedPlaceBackground), "Place background", 1, 10042, switch_trend(10044, "Place Background")),
    slider(FX(linedHeight), "Height", 1, 100, 20, 10078, 10081, trend(10083, "Height", 1, 100)),
    slider(FX(linedBackRed), "Red", 0, 255, 0, 10054, 10056, trend(10058, "Background Red", 0, 255)),
    slider(FX(linedBackGreen), "Green", 0, 255, 0, 10064, 10066, trend(10068, "Background Green", 0, 255)),
    slider(FX(linedBackBlue), "Blue", 0, 255, 0, 10074, 10075, trend(10076, "Background Blue", 0, 255)),
};

constexpr SettingRow kRelief[] = {
    slider(FX(reliefDepth), "Depth", -20, 20, 4, 10029, 10030, trend(10032, "Depth", -20, 20)),
};

constexpr SettingRow kDither[] = {
    slider(FX(ditherWidth), "Width", 1, 100, 8, 10014, 10016, trend(10018, "Width", 1, 100)),
    slider(FX(ditherHeight), "Height", 1, 100, 8, 10022, 10024, trend(10026, "Height", 1, 100)),
    slider(FX(ditherAmount), "Amount", 1, 100, 40, 10029, 10030, trend(10032, "Amount", 1, 100)),
    check(FX(ditherKeepGray), "Keep Gray", 0, 10042, switch_trend(10044, "Keep Gray")),
    row(FX(ditherFrFlag), nullptr, 0, 1, 0, ControlKind::none, 0, 0, 0, kNoTrend),
};

constexpr SettingRow kElevations[] = {
    slider(FX(elevationsSeaLevel), "Sea Level", 0, 255, 127, 10014, 10016, trend(10018, "Sea Level", 0, 255)),
    slider(FX(elevationsShading), "Shading %", 0, 100, 50, 10022, 10024, trend(10026, "Shading %", 0, 100)),
};

constexpr SettingRow kClip[] = {
    check(FX(clipAssignSource), "Assign the Result as Source", 1, 10012, switch_trend(10014, "Assign as Source")),
};

constexpr SettingRow kMerge[] = {
    check(FX(mergeWarp), "Warp to new Shape", 0, 10012, switch_trend(10014, "Warp to Shape")),
};

constexpr SettingRow kEnlarge[] = {
    slider(FX(enlargeWidthPercent), "Width", 100, 1000, 200, 10014, 10016, trend(10018, "Width%", 100, 1000)),
    slider(FX(enlargeHeightPercent), "Height", 100, 1000, 200, 10022, 10024, trend(10026, "Height%", 100, 1000)),
};

constexpr SettingRow kReduce[] = {
    slider(FX(reduceWidthPercent), "Width", 1, 100, 50, 10014, 10016, trend(10018, "Width%", 1, 100)),
    slider(FX(reduceHeightPercent), "Height", 1, 100, 50, 10022, 10024, trend(10026, "Height%", 1, 100)),
};

constexpr SettingRow kPlace[] = {
    check(FX(placeOnlyInArea), "Only Place in Area Selected", 0, 10012, switch_trend(10014, "Only in Area")),
};

constexpr SettingRow kClipAlpha[] = {
    check(FX(clipAlphaAssignSource), "Assign the Result as Source", 0, 10012,
          switch_trend(10014, "Assign as Source")),
};

constexpr SettingRow kContrast[] = {
    slider(FX(contrastAmount), "Contrast", -100, 100, 100, 10029, 10030, trend(10032, "Contrast", -100, 100)),
};

constexpr SettingRow kBrightness[] = {
    slider(FX(brightnessAmount), "Brightness", -100, 100, 100, 10029, 10030,
           trend(10032, "Brightness", -100, 100)),
};

constexpr SettingRow kGamma[] = {
    slider(FX(gammaAmount), "Gamma", -200, 200, 100, 10029, 10030, trend(10032, "Gamma", -200, 200)),
};

constexpr SettingRow kBalance[] = {
    slider(FX(balanceRed), "Red", 0, 255, 0, 10014, 10016, trend(10018, "Red", 0, 255)),
    slider(FX(balanceGreen), "Green", 0, 255, 0, 10022, 10024, trend(10026, "Green", 0, 255)),
    slider(FX(balanceBlue), "Blue", 0, 255, 0, 10029, 10030, trend(10032, "Blue", 0, 255)),
    check(FX(balanceForceRange), "Force Dynamic Range", 0, 10042, switch_trend(10044, "Force Dynamic Range")),
};

constexpr SettingRow kHistogram[] = {
    slider(FX(histogramBrightness), "Brightness", -100, 100, 0, 10029, 10030, kNoTrend),
    slider(FX(histogramContrast), "Contrast", -100, 100, 0, 10044, 10046, kNoTrend),
    check(FX(histogramGather), "Gather Histogram", 0, 10052, switch_trend(10054, "Gather Histogram")),
    {"histogramIndependent", nullptr, &effects.histogramIndependent, "Independent R,G,B", 0, 1, 1,
     ControlKind::check, 0, 0, 10062, 0, nullptr, 0, 0, false, false},
};

constexpr SettingRow kColorFill[] = {
    slider(FX(colorFillRed), "Red", 0, 255, 0, 10104, 10106, trend(10108, "Red", 0, 255)),
    slider(FX(colorFillGreen), "Green", 0, 255, 0, 10112, 10114, trend(10116, "Green", 0, 255)),
    slider(FX(colorFillBlue), "Blue", 0, 255, 255, 10120, 10122, trend(10124, "Blue", 0, 255)),
};

// The colour and range are the results of the last sampling, which the user may edit.
constexpr SettingRow kColorSample[] = {
    slider("sampleColor red", &core.sampleColor[0], "Red", 0, 255, 0, 10104, 10106, kNoTrend),
    slider("sampleColor green", &core.sampleColor[1], "Green", 0, 255, 0, 10112, 10114, kNoTrend),
    slider("sampleColor blue", &core.sampleColor[2], "Blue", 0, 255, 0, 10120, 10122, kNoTrend),
    slider("sampleRange red", &effects.sampleRange[0], "Red range", 0, 255, 20, 10014, 10016, kNoTrend),
    slider("sampleRange green", &effects.sampleRange[1], "Green range", 0, 255, 20, 10022, 10024, kNoTrend),
    slider("sampleRange blue", &effects.sampleRange[2], "Blue range", 0, 255, 20, 10029, 10030, kNoTrend),
    check(FX(sampleMakeKey), "Make this the Key Color", 1, 10042, switch_trend(10044, "Make Key Color")),
    check(FX(sampleIncludeExtremes), "Include Extreme Variations", 0, 10052,
          switch_trend(10054, "Include Extremes")),
};

constexpr SettingRow kColorize[] = {
    slider(FX(colorizeHue), "Hue", 0, 360, 0, 10014, 10016, trend(10018, "Hue", 0, 360)),
    slider(FX(colorizeSaturation), "Sat", 0, 255, 255, 10022, 10024, trend(10026, "Saturation", 0, 255)),
    slider(FX(colorizeLightness), "Lum", 0, 255, 200, 10029, 10030, kNoTrend),
    check(FX(colorizeApplySaturation), "Apply Saturation Also", 1, 10042, switch_trend(10044, "Apply Saturation")),
};

constexpr SettingRow kMakeAlpha[] = {
    check(FX(makeAlphaWithExisting), "Mask with Existing Alpha", 0, 10012,
          switch_trend(10014, "Mask with Existing Alpha")),
    check(FX(makeAlphaWithSourceLuminance), "Mask with Source Luminance", 0, 10020,
          switch_trend(10022, "Mask with Source Brightness")),
};

constexpr SettingRow kDerivative[] = {
    slider(FX(derivativeMultiply), "Multiply Effect", 1, 20, 1, 10014, 10016, trend(10018, "Multiply Effect", 1, 20)),
    check(FX(derivativeSignedOnGray), "Signed; On Gray", 0, 10020, switch_trend(10022, "Signed; On Gray")),
    check(FX(derivativeAddToImage), "Add to Image", 0, 10028, switch_trend(10029, "Add to Image")),
};

constexpr SettingRow kVariance[] = {
    slider(FX(varianceRadius), "Radius", 1, 10, 2, 10014, 10016, trend(10018, "Radius", 1, 10)),
    slider(FX(varianceMultiply), "Multiply Effect", 1, 20, 4, 10022, 10024, trend(10026, "Multiply", 1, 20)),
    check(FX(varianceAddToImage), "Add to Image", 0, 10028, switch_trend(10029, "Add to Image")),
};

constexpr SettingRow kAddImages[] = {
    check(FX(addImagesAbsolute), "Absolute Addition", 0, 10012, switch_trend(10014, "Absolute")),
};

constexpr SettingRow kSubtract[] = {
    check(FX(subtractSignedOnGray), "Signed; On Gray", 0, 10012, switch_trend(10014, "Signed")),
};

#undef FX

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

std::span<const Operation> operation_catalogue() { return kCatalogue; }

const Operation* find_operation(int32_t id) {
    for (const Operation& op : kCatalogue)
        if (op.id == id) return &op;
    return nullptr;
}

const char* operation_display_name(const Operation& op) { return string_resource(op.nameId()); }

OpDriver operation_driver(const Operation& op) {
    if (op.id == 3175 && effects.histogramGather != 0) return OpDriver::read;
    return op.driver;
}

const char* operation_dialog_template(int32_t id) {
    const Operation* op = find_operation(id);
    return op && op->dialogTemplate ? op->dialogTemplate : "C1Dlg";
}
