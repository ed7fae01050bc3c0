// Effect-engine state read across the subsystems.
#pragma once

#include <array>
#include <cstdint>

#include "areas/state.h"
#include "effects/refraction_profiles.h"
#include "platform/types.h"

struct EffectsState {
    // Kept by level_tables.cpp
    int32_t* rhist = nullptr;  // 256 entries each, tracked "rhist", "ghist", "bhist"
    int32_t* ghist = nullptr;
    int32_t* bhist = nullptr;

    // Kept by outline_preview.cpp: the Perspective placement and its preview outline
    int32_t perspectiveTargetView = 0;  // view index of the Perspective target view
    plat::Hwnd perspectiveTargetWnd = 0;  // that view's window
    int16_t perspectiveShow = 0;          // the outline preview is on
    int16_t perspectiveGrab = 0;          // what a right or middle drag changes, 0..7
    int16_t perspectiveOutlineGone = 1;   // no outline is on the screen
    std::array<std::array<double, 3>, 8> perspectivePoints{};  // source-centred x, y, z
    std::array<int32_t, 8> perspectiveOutlineX{};  // view positions of the points as last drawn
    std::array<int32_t, 8> perspectiveOutlineY{};
    int32_t perspectiveSourceHalfW = 0, perspectiveSourceHalfH = 0;
    int32_t perspectiveTargetHalfW = 0, perspectiveTargetHalfH = 0;
    std::array<std::array<double, 3>, 3> perspectiveMatrix{};  // row-major
    std::array<double, 3> perspectiveShift{};                  // Tx, Ty, Tz

    // Kept by refraction_profiles.cpp
    // Each curve is 201 signed values, null until first needed.
    std::array<int16_t*, kRefractionCurveCount> refractionCurves{};

    // Kept by asterize.cpp: the arm profile of Asterize ("aprof") and the radial profile of
    // Annular ("nprof"), 201 signed values each, null until first needed, kept until exit.
    int16_t* aprof = nullptr;
    int16_t* nprof = nullptr;

    // The run of an operation, set by the runner (operations/runner.cpp) and read by the engines
    int16_t opOnAlpha = 0;  // the run changes the alpha byte only
    // An area operation's set-up sets it: the inclusive rectangle its engine reads, which the
    // driver saves as the snapshot, so it lies inside the image.
    AreaRect opExtent;
    int16_t opFullRedraw = 0;  // the engine made a new image: only the run's view is repainted

    // Read across the folder and above
    // The peak colour of Asterize and Annular, red, green, blue: whichever computed it last owns it.
    std::array<int32_t, 3> lightPeakColor{};
    // The reference size that Enlarge and Reduce show their sizes against.
    int32_t resizeOldWidth = 320;
    int32_t resizeOldHeight = 200;
    // The tolerances of the Color Sample operation around its colour (core/state.h): red, green,
    // blue; hue, saturation, value.
    std::array<int32_t, 3> sampleRange{20, 20, 20};
    std::array<int32_t, 3> sampleHsvRange{30, 20, 20};

    // Operation settings, by family: the values the controls, files and trends set and the
    // set-ups read. The ranges and controls are rows of operations/catalogue.cpp.

    // Tone adjustments: Contrast, Brightness, Gamma, Balance, Histogram, Color Fill
    int32_t contrastAmount = 100;
    int32_t brightnessAmount = 100;
    int32_t gammaAmount = 100;
    int32_t balanceRed = 0;
    int32_t balanceGreen = 0;
    int32_t balanceBlue = 0;
    int32_t balanceForceRange = 0;
    int32_t histogramBrightness = 0;
    int32_t histogramContrast = 0;
    int32_t histogramGather = 0;
    int16_t histogramIndependent = 1;  // the one 16-bit setting; settings files do not keep it
    int32_t colorFillRed = 0;
    int32_t colorFillGreen = 0;
    int32_t colorFillBlue = 255;

    // Colour analysis and Colorize: Color Sample (its colour is core.sampleColor, its range
    // sampleRange above), Colorize
    int32_t sampleMakeKey = 1;
    int32_t sampleIncludeExtremes = 0;
    int32_t colorizeHue = 0;
    int32_t colorizeSaturation = 255;
    int32_t colorizeLightness = 200;
    int32_t colorizeApplySaturation = 1;

    // Asterize and Annular
    int32_t asterizeRed = 64;
    int32_t asterizeGreen = 64;
    int32_t asterizeBlue = 255;
    int32_t asterizeSaturation = 0;
    int32_t asterizeWidth = 10;
    int32_t asterizeRotate = 0;
    int32_t asterizeArms = 4;
    int32_t asterizeCenterGlow = 0;
    int32_t asterizeAdditive = 0;
    int32_t asterizeTaper = 1;
    int32_t annularRed = 64;
    int32_t annularGreen = 64;
    int32_t annularBlue = 255;
    int32_t annularSaturation = 0;
    int32_t annularAdditive = 0;

    // Refraction
    int32_t refractionRotate = 180;

    // Path blurs: Shine, Motion Blur, Spiral Blur, Explode
    int32_t shineWidth = 5;
    int32_t shineHeight = 20;
    int32_t shineAmount = 100;
    int32_t shineThreshold = 80;
    int32_t motionBlurLength = 50;
    int32_t motionBlurDirection = 0;
    int32_t motionBlurAmount = 70;
    int32_t spiralBlurRadius = 50;
    int32_t spiralBlurRotation = 120;
    int32_t spiralBlurAmount = 70;
    int32_t explodeLength = 25;
    int32_t explodeAmount = 80;

    // Warps: Dome, Caricature, Radial Wave
    int32_t domeDistortion = 200;
    int32_t caricatureDistortion = 95;
    int32_t radialWaveDistortion = 25;
    int32_t radialWaveFrequency = 5;
    int32_t radialWaveHalfWaves = 10;
    int32_t radialWaveRadius = 0;
    int32_t radialWavePhase = 0;
    int32_t radialWaveShading = 20;

    // Perspective
    int32_t perspectiveRotX = 0;
    int32_t perspectiveRotY = 0;
    int32_t perspectiveRotZ = 0;
    int32_t perspectivePosX = 0;
    int32_t perspectivePosY = 0;
    int32_t perspectivePosZ = 480;
    int32_t perspectiveZoomH = 200;
    int32_t perspectiveZoomV = 200;

    // Rotate
    int32_t rotateAngle = 45;
    int32_t rotateInPlace = 1;

    // Lines: 3-D Net, Lined
    int32_t net3dRed = 0;
    int32_t net3dGreen = 255;
    int32_t net3dBlue = 255;
    int32_t net3dSpacingX = 20;
    int32_t net3dSpacingY = 20;
    int32_t net3dMoveX = 30;
    int32_t net3dMoveY = 30;
    int32_t net3dLineWidth = 2;
    int32_t linedRed = 255;
    int32_t linedGreen = 255;
    int32_t linedBlue = 255;
    int32_t linedPlaceBackground = 1;
    int32_t linedHeight = 20;
    int32_t linedBackRed = 0;
    int32_t linedBackGreen = 0;
    int32_t linedBackBlue = 0;

    // Tiles: Random Tile, Pixelize, Point Cellular
    int32_t randomTileRed = 0;
    int32_t randomTileGreen = 0;
    int32_t randomTileBlue = 127;
    int32_t randomTileSizeX = 20;
    int32_t randomTileSizeY = 20;
    int32_t randomTileMoveX = 30;
    int32_t randomTileMoveY = 30;
    int32_t randomTileSizeChange = 50;
    int32_t randomTileLineWidth = 2;
    int32_t pixelizeRed = 0;
    int32_t pixelizeGreen = 0;
    int32_t pixelizeBlue = 127;
    int32_t pixelizeWidth = 20;
    int32_t pixelizeHeight = 20;
    int32_t pixelizeEdgeWidth = 2;
    int32_t cellularRed = 127;
    int32_t cellularGreen = 127;
    int32_t cellularBlue = 230;
    int32_t cellularDiscreteEdge = 0;
    int32_t cellularTransparent = 0;
    int32_t cellularWidth = 20;
    int32_t cellularHeight = 20;
    int32_t cellularFadeIn = 50;

    // Dither and Make Alpha
    int32_t ditherWidth = 8;
    int32_t ditherHeight = 8;
    int32_t ditherAmount = 40;
    int32_t ditherKeepGray = 0;
    int32_t ditherFrFlag = 0;  // no control: only a settings file sets it
    int32_t makeAlphaWithExisting = 0;
    int32_t makeAlphaWithSourceLuminance = 0;

    // Neighbourhood filters: Relief, Elevations, Derivative, Variance
    int32_t reliefDepth = 4;
    int32_t elevationsSeaLevel = 127;
    int32_t elevationsShading = 50;
    int32_t derivativeMultiply = 1;
    int32_t derivativeSignedOnGray = 0;
    int32_t derivativeAddToImage = 0;
    int32_t varianceRadius = 2;
    int32_t varianceMultiply = 4;
    int32_t varianceAddToImage = 0;

    // Enlarge, Reduce, Clip and Clip Alpha
    int32_t enlargeWidthPercent = 200;
    int32_t enlargeHeightPercent = 200;
    int32_t reduceWidthPercent = 50;
    int32_t reduceHeightPercent = 50;
    // The output sizes the engines scale to: the reference size by the percents, as the controls
    // last computed them (resize_new_sizes in effects/resize.h), or as typed.
    int32_t enlargeNewWidth = 0;
    int32_t enlargeNewHeight = 0;
    int32_t reduceNewWidth = 0;
    int32_t reduceNewHeight = 0;
    int32_t clipAssignSource = 1;
    int32_t clipAlphaAssignSource = 0;

    // Two-image collage: Merge, Place, Add Images, Subtract
    int32_t mergeWarp = 0;
    int32_t placeOnlyInArea = 0;
    int32_t addImagesAbsolute = 0;
    int32_t subtractSignedOnGray = 0;
};
extern EffectsState effects;
