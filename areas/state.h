// Area state read across the subsystems.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "areas/point_list.h"
#include "core/memory.h"
#include "platform/font.h"
#include "platform/types.h"

// A rectangle in view client pixels (or image pixels, as its user says): left, top, right, bottom.
struct AreaRect {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const AreaRect&, const AreaRect&) = default;
};

// The Area Edit box: its edges and centre; its nine handles sit at the corners, the edge middles
// and the centre, numbered 1..9 row by row (5 moves the whole box).
struct HandleBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0, centreX = 0, centreY = 0;
};

struct AreasState {
    // Kept by color_key.cpp and flood_fill.cpp
    std::array<int16_t, 3> keyColor{0, 0, 200};  // red, green, blue
    std::array<int32_t, 3> keyRangeRgb{20, 20, 20};  // red, green, blue tolerances, 0..255
    std::array<int32_t, 3> keyRangeHsl{40, 30, 30};  // hue 0..180, saturation and value 0..255
    int16_t keyUseHsl = 0;  // 1 compares hue, saturation and value; 0 red, green and blue
    // The reference of the colour test: the key colour, or the flood fill's seed colour.
    std::array<int16_t, 3> matchColor{0, 0, 0};
    std::array<int16_t, 3> matchHsv{0, 0, 0};  // hue 0..360, saturation, value
    int32_t floodSeedX = 160, floodSeedY = 100;  // the last fill's seed, image pixels
    // The fill's pending seeds ("xfill", "yfill"), made by its first push and freed at its end.
    int32_t* floodSeedsX = nullptr;
    int32_t* floodSeedsY = nullptr;
    int32_t floodSeedCount = 0;
    int32_t floodSeedCapacity = 0;

    // Kept by font_tool.cpp and font_handles.cpp
    int16_t fontTyping = 0;  // text is being typed in a view: keys go to the Font tool
    plat::Hwnd fontView = 0;  // the view the text is placed and typed in
    int32_t fontViewIndex = 0;
    // The handles in view client pixels, placed by the preview and moved by the handle drags:
    // the anchor (the baseline's start), the baseline end, the top above the anchor, the far
    // corner, the shear handle beyond the top and the rotation handle beyond the baseline end.
    int16_t fontAnchorX = 0, fontAnchorY = 0;
    int16_t fontBaseEndX = 0, fontBaseEndY = 0;
    int16_t fontTopX = 0, fontTopY = 0;
    int16_t fontCornerX = 0, fontCornerY = 0;
    int16_t fontShearX = 0, fontShearY = 0;
    int16_t fontRotateX = 0, fontRotateY = 0;
    int16_t fontHandleState = 0;  // the handle being dragged: 0 none, 1 anchor .. 6 rotation
    // The five handles after the anchor as they were at the drag's press, in the order above.
    std::array<plat::Point, 5> fontPressPoints{};
    // Where the last mask build put the text (image pixels) and that image's size, 0 for none.
    int32_t fontPosX = 0, fontPosY = 0;
    int32_t fontRefWidth = 0, fontRefHeight = 0;
    // The font of the preview and the mask.
    plat::LogFont fontLogFont{-23, 0, plat::kFontNormal, false, false, false, true, "Arial"};
    int16_t fontPreviewDone = 0;  // the first preview of the run sets the transform's defaults
    int16_t fontDialogOpened = 0;  // the font dialog keeps its own colour after its first use
    plat::Colorref fontDialogColor = 0;

    // Kept by mask.cpp
    MemHandle maskHandle = 0;  // the mask's moveable block, 0 for none
    uint8_t* maskPixels = nullptr;  // its locked address, null while unlocked
    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
    uint8_t* oldm = nullptr;  // the previous build's mask, kept for combining; null for none
    int32_t oldmWidth = 0;
    int32_t oldmHeight = 0;
    // The selection in image pixels: its bounds (inclusive, within the image after a build), its
    // centre and its half extents.
    AreaRect areaRect;
    int32_t areaCenterX = 0;
    int32_t areaCenterY = 0;
    int32_t areaRadiusX = 0;
    int32_t areaRadiusY = 0;
    // What the last build was made from, for the area file writer: the tool and the image size.
    int16_t storedAreaMode = 0;
    int32_t storedAreaWidth = 0;
    int32_t storedAreaHeight = 0;
    int32_t targetViewIndex = 0;  // the view the last build was for

    // Read across the folder and above
    // The current area tool, 1..14 (areas/area_tools.h); any other value selects no tool.
    int16_t AreaMode = 6;

    // The toolbox's options; none is kept in the settings file.
    int16_t areaEditMode = 0;     // Area Edit is on
    int16_t maskCombineMode = 0;  // 0 replace; 1, 2, 3 combine with the previous mask
    int16_t maskInvert = 0;
    int16_t areaConstraint = 0;   // 0 free; 1 equal half width and height; 2 the view's aspect
    int16_t Roundness = 50;       // Round Rect corners, percent of the box's width and height

    // Mouse engine and view window flags (areaButtonDown is in core/state.h: every modal dialog
    // clears it).
    int16_t areaMoving = 0;          // a right or middle press moves the whole shape
    int16_t areaClickArmed = 0;      // a click tool saw its left press; the release completes it
    int32_t areaPickedHandle = 0;    // Area Edit: 1-based handle or vertex picked, 0 none
    int16_t areaSelectionDone = 1;   // the selection went to the operation runner
    int16_t areaSelectionPending = 0;  // an area file replaces the drawn selection at the next build

    // The selection in view client pixels. Box tools keep the corners as dragged (for an I-shape
    // the order carries the mirroring); the centre is the press point, the first outline point,
    // the Flood Fill click or the Num Rect centre.
    AreaRect areaViewRect;
    int32_t areaViewCenterX = 0;
    int32_t areaViewCenterY = 0;

    // Area Edit.
    HandleBox handleBox;
    AreaRect outlineBounds;     // inclusive, in the outline points' own coordinates
    int32_t linkedVertex = 0;   // 1-based vertex that follows the picked one, 0 none

    // The mouse engine's working state, view client pixels.
    AreaRect rubberBox;  // the box being dragged; for line tools x1, y1 is the last fixed point
    int32_t moveLastX = 0;
    int32_t moveLastY = 0;
    int16_t polyArcPending = 0;
    int16_t polyArcClosing = 0;
    // The tool whose selection is under way (areaSelectionDone 0); another tool starts afresh.
    int16_t shapeTool = 0;

    // Num Rect: the rectangle in image pixels (kept for the run, not saved), the view the dialog
    // works on and the preview box it draws.
    int16_t numRectLeft = 10, numRectRight = 100, numRectTop = 10, numRectBottom = 100;
    int32_t numRectView = 0;
    int16_t numRectAccepted = 0;
    int16_t numRectShown = 0;
    plat::Hwnd numRectWindow = 0;
    AreaRect numRectBox;
    uint32_t numRectLastFocus = 0;  // the dialog's control focused at its previous command

    // The outline (Freehand and Polygon points, I-shape and curve outlines) and the control points
    // of Poly-arc and Spline.
    PointList outline{nullptr, nullptr, nullptr, 0, 0, "xline", "yline", "mline"};
    PointList spline{nullptr, nullptr, nullptr, 0, 0, "xspline", "yspline", "mspline"};
    // The image whose pixels the outline and spline points are, as the last build that converted
    // them (or used a loaded selection's) left them; 0 while they are view points.
    int32_t outlineImageWidth = 0, outlineImageHeight = 0;
    // The current I-shape, 0..1000 on both axes, and its displayed name ("" for none).
    PointList shape{nullptr, nullptr, nullptr, 0, 0, "xshape", "yshape", "mshape"};
    std::string shapetext;
    // The last I-shape file: directory, name without extension, extension. The file dialogs start here.
    std::string shapepath;
    std::string shapename;
    std::string shapeextn;
    // The Font tool's preview colour: red, green, blue.
    std::array<int16_t, 3> FontColor{255, 0, 0};
    char* textin = nullptr;  // the Font tool's typed text, 4096 bytes (tracked "textin")
    // The text's transform: rotation in degrees, horizontal and vertical magnification, shear.
    float Rot = 0.0f;
    std::array<float, 2> Mag{1.0f, 1.0f};
    float Shear = 0.0f;
    int32_t fontTextLength = 0;

    // Kept by toolbox.cpp
    int16_t toolboxButtonsMade = 0;  // the toolbox's drawn buttons exist
    int16_t toolboxPressed = -1;  // the button of the press being tracked, -1 for none
    int16_t toolboxCaptionTop = 193;  // top of the caption strip naming the tool
    plat::Hwnd toolboxWindow = 0;  // 0 while the toolbox is closed

    // Kept by transparency.cpp
    int32_t TranLevel = 255;  // 0..255
    int32_t TranEdge = 0;  // 0..100
    int32_t TranGrow = 100;  // 0..100
    int32_t makeAlphaWithExisting = 0;  // Make Alpha's "Mask with Existing Alpha"; read by the shaping
    int16_t tranLastFocus = 0;  // the Transparency dialog's control focused at its previous command
    int32_t tranPreviewLeft = 0, tranPreviewTop = 0, tranPreviewRight = 0, tranPreviewBottom = 0;
};
extern AreasState areas;
