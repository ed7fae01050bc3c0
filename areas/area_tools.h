// The area tools: their codes (areas.AreaMode) and their toolbox buttons, whose command id is also
// the button's bitmap id and the string id of its caption.
#pragma once

#include <array>
#include <cstdint>

enum AreaTool : int16_t {
    kToolFreehand = 1,
    kToolPolygon = 2,
    kToolIShape = 3,
    kToolRectangle = 4,
    kToolRoundRect = 5,
    kToolEllipse = 6,
    kToolPolyArc = 7,
    kToolSpline = 8,
    kToolNumRect = 9,
    kToolFloodFill = 10,
    kToolColorKey = 11,
    kToolEntire = 12,
    kToolFont = 13,
    kToolRedo = 14,
};

struct AreaToolButton {
    int16_t tool;
    uint32_t button;  // command, bitmap and caption string id
};

inline constexpr std::array<AreaToolButton, 14> kAreaToolButtons{{
    {kToolFreehand, 9750}, {kToolPolygon, 9753}, {kToolIShape, 9756},  {kToolRectangle, 9751},
    {kToolRoundRect, 9757}, {kToolEllipse, 9752}, {kToolPolyArc, 9754}, {kToolSpline, 9755},
    {kToolNumRect, 9758},   {kToolFloodFill, 9760}, {kToolColorKey, 9759}, {kToolEntire, 9761},
    {kToolFont, 9772},      {kToolRedo, 9763},
}};

// The families the mouse engine tells apart.
constexpr bool is_outline_tool(int16_t t) { return t == kToolFreehand || t == kToolPolygon; }
constexpr bool is_box_tool(int16_t t) { return t >= kToolIShape && t <= kToolEllipse; }
constexpr bool is_curve_tool(int16_t t) { return t == kToolPolyArc || t == kToolSpline; }
constexpr bool is_click_tool(int16_t t) {
    return t == kToolNumRect || t == kToolFloodFill || t == kToolColorKey || t == kToolEntire || t == kToolRedo;
}
constexpr bool is_area_tool(int16_t t) { return t >= kToolFreehand && t <= kToolRedo; }

// Toolbox option buttons.
constexpr uint32_t kAreaEditButton = 9762;
constexpr uint32_t kCombineButtons[3] = {9764, 9765, 9766};  // modes 1, 2, 3
constexpr uint32_t kInvertButton = 9767;
constexpr uint32_t kConstraintButtons[2] = {9770, 9771};     // constraints 1, 2
