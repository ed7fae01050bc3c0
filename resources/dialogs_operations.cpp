/*
 * Builds the 31 child dialogs that hold the controls of the operations, and registers them with
 * the platform. Small helpers append whole rows to a template: slider_row() and check_row() work
 * out their columns from the template's width, and color_rows(), colored_rows(), rows_template()
 * and one_check() build on them. A template must therefore have its final width before the first
 * row is added. Vertical positions are given by the caller, and nothing checks that rows fit the
 * height or stay clear of each other or of the painted swatches.
 */
#include "resources/dialogs_operations.h"

#include <initializer_list>
#include <tuple>
#include <utility>

#include "resources/dialog_style.h"

namespace {
using namespace plat;
using namespace dialog_style;

// Child dialogs: placed at the top left of the operation-controls window, which takes their size.
constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;

// Edit boxes and Trend buttons are 12 high, so this leaves 2 units between rows.
constexpr int32_t kPitch = 14;  // one row of controls
constexpr int32_t kTrendWidth = 30;
constexpr int32_t kEditWidth = 28;
constexpr int32_t kBarLeft = 58;

// The caption stays empty, as these are child windows. The size counts: cx drives the columns of
// every row and cy has to cover the last one.
DialogTemplate child(const char* name, int32_t cx, int32_t cy) { return {name, "", cx, cy, kChild, {}, 8, {}}; }

// Columns are laid out from the right edge: Trend ends 6 units before it. For a width of 231 this
// gives 195.
int32_t trend_x(const DialogTemplate& t) { return t.cx - 6 - kTrendWidth; }
// The edit box ends 4 units before Trend: 195 - 4 - 28 = 163 for a width of 231. It does not
// depend on whether the row has a Trend button.
int32_t edit_x(const DialogTemplate& t) { return trend_x(t) - 4 - kEditWidth; }

// A label, a scroll bar, its edit box and its Trend button (none when trend is 0; its column
// stays free, so the rows above and below line up).
void slider_row(DialogTemplate& t, int32_t y, const char* label, uint32_t bar, uint32_t edit, uint32_t trend,
                uint32_t labelId = kNoId) {
    // The label is 50 wide and ends at 56, 2 units before the bar. Its id matters only where the
    // text is replaced later, so most callers leave it out.
    t.items.push_back(ltext(labelId, label, 6, y + 2, kBarLeft - 8, 8));
    // The bar takes what is left, which comes to the template's width less 130: 101 units at 231,
    // 120 at 250 and 75 at 205. A template of 130 or less would leave no bar at all.
    t.items.push_back(scroll_bar(bar, kBarLeft, y + 1, edit_x(t) - 4 - kBarLeft, 10));
    t.items.push_back(edit_text(edit, edit_x(t), y, kEditWidth, 12));
    if (trend) t.items.push_back(push_button(trend, "Trend", trend_x(t), y, kTrendWidth, 12));
}

// A check box with its Trend button at the row's end.
void check_row(DialogTemplate& t, int32_t y, const char* label, uint32_t box, uint32_t trend, int32_t x = 6,
               int32_t width = 0) {
    // Width 0 means up to the Trend column: at template width 231 and x 6 the box is 195 - 4 - 6 =
    // 185 wide, and Trend lands at 195, in line with the slider rows. A given width pulls Trend in
    // right behind the box instead, which leaves room for more controls on the same line.
    if (width == 0) width = trend_x(t) - 4 - x;
    t.items.push_back(check_box(box, label, x, y, width, 12));
    // As in slider_row(), a trend id of 0 means no button.
    if (trend) t.items.push_back(push_button(trend, "Trend", x + width + 4, y, kTrendWidth, 12));
}

// The red, green and blue rows of a colour group, from y.
void color_rows(DialogTemplate& t, int32_t y) {
    using namespace color_rows_ids;
    // Takes 40 units of height: with y 30 the rows stand at 30, 44 and 58 and end at 70. The ids
    // are fixed, so a template can hold this block only once; lined(), with two colour groups,
    // spells out its rows for that reason.
    slider_row(t, y, "Red", kRedBar, kRedEdit, kRedTrend);
    slider_row(t, y + kPitch, "Green", kGreenBar, kGreenEdit, kGreenTrend);
    slider_row(t, y + 2 * kPitch, "Blue", kBlueBar, kBlueEdit, kBlueTrend);
}

// Fills a frame row by row, perRow buttons to a line, 3 units apart and 17 units down per line.
// The height is not derived from the number of buttons, so adding one may call for a taller group
// and a taller template. perRow must not be 0, since it divides the index.
void presets_group(DialogTemplate& t, int32_t y, int32_t height, int32_t perRow, int32_t width,
                   std::initializer_list<std::pair<uint32_t, const char*>> buttons) {
    t.items.push_back(group_box(kNoId, "Presets", 3, y, t.cx - 6, height));
    int32_t i = 0;
    for (const auto& [id, text] : buttons) {
        const int32_t x = 8 + (i % perRow) * (width + 3), by = y + 10 + (i / perRow) * 17;
        t.items.push_back(push_button(id, text, x, by, width, 14));
        ++i;
    }
}

// The pair spans 120 to 224, the same as the Edit Profile button above it in asterize() and
// annular().
void load_save(DialogTemplate& t, int32_t y) {
    t.items.push_back(push_button(load_save_ids::kLoad, "Load", 120, y, 50, 14));
    t.items.push_back(push_button(load_save_ids::kSave, "Save", 174, y, 50, 14));
}

// ---- Lighting ----------------------------------------------------------------------------------

DialogTemplate asterize() {
    using namespace asterize_ids;
    DialogTemplate t = child("AstDlg", 231, 219);
    // The edge and peak swatches are painted at 75..125 and 160..210, 6..16.
    t.items.push_back(ltext(kNoId, "Edge Color", 36, 7, 38, 8));
    t.items.push_back(ltext(kNoId, "Peak", 132, 7, 26, 8));
    color_rows(t, 22);
    slider_row(t, 64, "Saturation", kSaturationBar, kSaturationEdit, kSaturationTrend);
    slider_row(t, 78, "Width", kWidthBar, kWidthEdit, kWidthTrend);
    slider_row(t, 92, "Rotate", kRotateBar, kRotateEdit, kRotateTrend);
    slider_row(t, 106, "Arms", kArmsBar, kArmsEdit, kArmsTrend);
    // The width of 70 puts Trend at 80 to 110, so the three check rows stay left of the profile
    // buttons that start at 120.
    check_row(t, 124, "Center Glow", kCenterGlowBox, kCenterGlowTrend, 6, 70);
    check_row(t, 138, "Additive", kAdditiveBox, kAdditiveTrend, 6, 70);
    check_row(t, 152, "Taper", kTaperBox, kTaperTrend, 6, 70);
    t.items.push_back(push_button(kEditProfile, "Edit Profile", 120, 124, 104, 14));
    load_save(t, 142);
    // Eight presets make two lines, at 178 and 195; the last ends at 209, inside the frame, which
    // ends at 216.
    presets_group(t, 168, 48, 4, 51,
                         {{kVertGlare, "Vert Glare"}, {kFourStar, "Four Star"}, {kHexLens, "Hex Lens"},
                          {kOctLens, "Oct Lens"}, {kSolarFlare, "Solar Flare"}, {kEvenGlow, "Even Glow"},
                          {kSparkle, "Sparkle"}, {kFlash, "Flash"}});
    return t;
}

DialogTemplate annular() {
    using namespace annular_ids;
    DialogTemplate t = child("AnnDlg", 231, 162);
    // Swatches at 85..135 and 170..220, 6..16.
    t.items.push_back(ltext(kNoId, "Edge Color", 46, 7, 38, 8));
    t.items.push_back(ltext(kNoId, "Peak", 142, 7, 26, 8));
    color_rows(t, 22);
    slider_row(t, 64, "Saturation", kSaturationBar, kSaturationEdit, kSaturationTrend);
    check_row(t, 82, "Additive", kAdditiveBox, kAdditiveTrend, 6, 70);
    t.items.push_back(push_button(kEditProfile, "Edit Profile", 120, 80, 104, 14));
    load_save(t, 98);
    // Six presets, three to a line: the third button runs from 154 to 224, just inside the frame's
    // right edge at 228.
    presets_group(t, 116, 44, 3, 70,
                         {{kFlatGlare, "Flat Glare"}, {kBrightRing, "Bright Ring"}, {kHalo, "Halo"},
                          {kMilkRipples, "Milk Ripples"}, {kEvenGlow, "Even Glow"}, {kStElmosFire, "St Elmo's Fire"}});
    return t;
}

DialogTemplate refraction() {
    using namespace refraction_ids;
    DialogTemplate t = child("RefDlg", 231, 184);
    // The order of ids must follow the labels array, because both are read with the same index:
    // entry 0 is the hue profile, entry 3 the hue priority.
    struct Column {
        const char* title;
        int32_t x;
        uint32_t ids[6];
    };
    const char* labels[6] = {"&Hue Profile",        "&Saturation Profile", "&Luminance Profile",
                             "H Priority Profile", "S Priority Profile",  "L Priority Profile"};
    const Column columns[] = {{"Circumferential",
                               3,
                               {kCircHueProfile, kCircSatProfile, kCircLumProfile, kCircHuePriority,
                                kCircSatPriority, kCircLumPriority}},
                              {"Radial",
                               117,
                               {kRadHueProfile, kRadSatProfile, kRadLumProfile, kRadHuePriority, kRadSatPriority,
                                kRadLumPriority}}};
    for (const Column& c : columns) {
        t.items.push_back(group_box(kNoId, c.title, c.x, 2, 111, 106));
        // The six buttons stand 15 apart from y 12, so the last one ends at 100, within the frame
        // that ends at 108.
        for (int i = 0; i < 6; ++i) t.items.push_back(push_button(c.ids[i], labels[i], c.x + 6, 12 + 15 * i, 99, 13));
    }
    slider_row(t, 114, "Rotate", kRotateBar, kRotateEdit, kRotateTrend);
    t.items.push_back(group_box(kNoId, "Presets", 3, 130, 150, 48));
    const std::pair<uint32_t, const char*> presets[] = {
        {kThroughSilk, "Through Silk"}, {kRainbow, "Rainbow"}, {kTropicalSunset, "Tropical Sunset"},
        {kOutbackSunrise, "Outback Sunrise"}};
    // Placed by hand in a 2 by 2 grid, since presets_group() draws its frame across the full width
    // and this one leaves the right side to Load and Save.
    for (int i = 0; i < 4; ++i)
        t.items.push_back(push_button(presets[i].first, presets[i].second, 8 + (i % 2) * 71, 140 + (i / 2) * 17, 68, 14));
    t.items.push_back(push_button(kLoad, "Load", 160, 140, 66, 14));
    t.items.push_back(push_button(kSave, "Save", 160, 157, 66, 14));
    return t;
}

// ---- The shared templates: placeholder labels that the dialog's start-up replaces ----------------

DialogTemplate rows_template(const char* name, int rows) {
    using namespace shared_rows_ids;
    struct Row {
        uint32_t label, bar, edit, trend;
    };
    constexpr Row kRows[] = {{kRow1Label, kRow1Bar, kRow1Edit, kRow1Trend}, {kRow2Label, kRow2Bar, kRow2Edit, kRow2Trend},
                             {kRow3Label, kRow3Bar, kRow3Edit, kRow3Trend}, {kRow4Label, kRow4Bar, kRow4Edit, kRow4Trend},
                             {kRow5Label, kRow5Bar, kRow5Edit, kRow5Trend}, {kRow6Label, kRow6Bar, kRow6Edit, kRow6Trend}};
    // Six units of margin above and below the rows: one row gives a height of 26, six rows give
    // 96. The table has six entries, so rows must lie between 1 and 6.
    DialogTemplate t = child(name, 231, 12 + kPitch * rows);
    for (int i = 0; i < rows; ++i) {
        // With two or more rows the ids run from the first row onwards, so a lookup by id must
        // treat the one-row template differently.
        const Row& r = rows == 1 ? kRows[2] : kRows[i];  // C1Dlg's one row is the third
        // Passes a label id, which the other callers of slider_row() leave out, so that the text
        // Amount can be replaced by id.
        slider_row(t, 6 + kPitch * i, "Amount", r.bar, r.edit, r.trend, r.label);
    }
    return t;
}

// ---- Geometric -----------------------------------------------------------------------------------

DialogTemplate perspective() {
    using namespace perspective_ids;
    DialogTemplate t = child("PersDlg", 231, 162);
    struct Group {
        const char* title;
        int32_t y;
        int rows;
    };
    struct Row {
        const char* letter;
        uint32_t arrows, edit, trend, grab;
    };
    // The row counts add up to 3 + 3 + 2 = 8, the length of the rows table below. They have to
    // stay equal, as the loop trusts the counts.
    const Group groups[] = {{"Rotation", 2, 3}, {"Position", 58, 3}, {"Zoom", 114, 2}};
    const Row rows[] = {{"X", kRotXArrows, kRotXEdit, kRotXTrend, kRotXGrab},
                        {"Y", kRotYArrows, kRotYEdit, kRotYTrend, kRotYGrab},
                        {"Z", kRotZArrows, kRotZEdit, kRotZTrend, kRotZGrab},
                        {"X", kPosXArrows, kPosXEdit, kPosXTrend, kPosXGrab},
                        {"Y", kPosYArrows, kPosYEdit, kPosYTrend, kPosYGrab},
                        {"Z", kPosZArrows, kPosZEdit, kPosZTrend, kPosZGrab},
                        {"H", kZoomHArrows, kZoomHEdit, kZoomHTrend, kZoomHGrab},
                        {"V", kZoomVArrows, kZoomVEdit, kZoomVTrend, kZoomVGrab}};
    // Runs on across the groups while i restarts in each: Zoom starts with r = 6, the H row, at i
    // = 0.
    int r = 0;
    for (const Group& g : groups) {
        // The frame grows with its rows: three rows give 14 + 42 = 56, so Rotation ends at 58,
        // exactly where Position begins. A change in a row count means moving the groups below it.
        t.items.push_back(group_box(kNoId, g.title, 3, g.y, 140, 14 + kPitch * g.rows));
        for (int i = 0; i < g.rows; ++i, ++r) {
            const int32_t y = g.y + 10 + kPitch * i;
            t.items.push_back(ltext(kNoId, rows[r].letter, 10, y + 2, 8, 8));
            t.items.push_back(edit_text(rows[r].edit, 20, y, 36, 12));
            // Starts at 56, where the edit box ends (20 + 36), with the same height, so it serves
            // as the arrows of that field.
            t.items.push_back(scroll_bar(rows[r].arrows, 56, y, 9, 12, SBS_VERT));
            t.items.push_back(push_button(rows[r].trend, "Trend", 70, y, kTrendWidth, 12));
            t.items.push_back(radio_button(rows[r].grab, "Grab", 106, y, 34, 12));
        }
    }
    t.items.push_back(ltext(kNoId, "Target View", 148, 6, 80, 8));
    // The 60 units of height include the dropped list. Closed, the box is one line high and leaves
    // the check boxes at 38 and 52 in view.
    t.items.push_back(combo_box(kTargetList, 148, 16, 80, 60, CBS_DROPDOWNLIST));
    t.items.push_back(check_box(kShowBox, "Show", 148, 38, 78, 12));
    t.items.push_back(check_box(kHoldBox, "Hold 1:1", 148, 52, 78, 12));
    return t;
}

DialogTemplate rotate() {
    using namespace rotate_ids;
    DialogTemplate t = child("RotDlg", 231, 40);
    slider_row(t, 6, "Rotation", kRotationBar, kRotationEdit, kRotationTrend);
    // No width is given, so Trend lines up with the one in the slider row above.
    check_row(t, 22, "In place", kInPlaceBox, kInPlaceTrend);
    return t;
}

// ---- Patterns ------------------------------------------------------------------------------------

// 3-D Net, Random Tile and Pixelize: the colour group (titled at start-up; the swatch is painted
// at 90..190, 10..25) above their own rows.
DialogTemplate colored_rows(const char* name, int32_t cy,
                            std::initializer_list<std::tuple<const char*, uint32_t, uint32_t, uint32_t>> rows) {
    // The width is 240 for all three users, so their bars are 110 long. Height comes from the
    // caller and has to cover 80 plus 14 for each extra row, less the gap after the last.
    DialogTemplate t = child(name, 240, cy);
    // The group has an id because its title is set later; the text Color is just a placeholder.
    t.items.push_back(group_box(colored_rows_ids::kColorGroup, "Color", 3, 2, t.cx - 6, 72));
    color_rows(t, 30);
    int32_t y = 80;
    // The list is read only during the call, so callers can pass it as a temporary in braces.
    for (const auto& [label, bar, edit, trend] : rows) {
        slider_row(t, y, label, bar, edit, trend);
        y += kPitch;
    }
    return t;
}

DialogTemplate net_3d() {
    using namespace net_3d_ids;
    // Five rows from 80 end at 80 + 4 * 14 + 12 = 148, which fits the height of 150.
    return colored_rows("NetDlg", 150,
                        {{"Hor. Size", kHorSizeBar, kHorSizeEdit, kHorSizeTrend},
                         {"Vert. Size", kVertSizeBar, kVertSizeEdit, kVertSizeTrend},
                         {"Hor. Move", kHorMoveBar, kHorMoveEdit, kHorMoveTrend},
                         {"Vert. Move", kVertMoveBar, kVertMoveEdit, kVertMoveTrend},
                         {"Line Width", kLineWidthBar, kLineWidthEdit, kLineWidthTrend}});
}

DialogTemplate random_tile() {
    using namespace random_tile_ids;
    // One row more than the net: the sixth starts at 150 and ends at 162, hence the height of 165.
    return colored_rows("TilDlg", 165,
                        {{"Hor. Size", kHorSizeBar, kHorSizeEdit, kHorSizeTrend},
                         {"Vert. Size", kVertSizeBar, kVertSizeEdit, kVertSizeTrend},
                         {"Hor. Move", kHorMoveBar, kHorMoveEdit, kHorMoveTrend},
                         {"Vert. Move", kVertMoveBar, kVertMoveEdit, kVertMoveTrend},
                         {"Size Change", kSizeChangeBar, kSizeChangeEdit, kSizeChangeTrend},
                         {"Line Width", kLineWidthBar, kLineWidthEdit, kLineWidthTrend}});
}

DialogTemplate pixelize() {
    using namespace pixelize_ids;
    return colored_rows("PixDlg", 123,
                        {{"Width", kWidthBar, kWidthEdit, kWidthTrend},
                         {"Height", kHeightBar, kHeightEdit, kHeightTrend},
                         {"Edge Width", kEdgeWidthBar, kEdgeWidthEdit, kEdgeWidthTrend}});
}

DialogTemplate cellular() {
    using namespace cellular_ids;
    DialogTemplate t = child("CellDlg", 250, 155);
    // Its title is fixed and the template is 250 wide, so it builds the group itself and does not
    // go through colored_rows().
    t.items.push_back(group_box(kNoId, "Edge Color", 3, 2, t.cx - 6, 72));  // swatch at 90..190, 10..25
    color_rows(t, 30);
    check_row(t, 80, "Discrete Edge", kDiscreteEdgeBox, kDiscreteEdgeTrend, 6, 70);
    check_row(t, 80, "Transparent", kTransparentBox, kTransparentTrend, 128, 70);
    slider_row(t, 98, "Width", kWidthBar, kWidthEdit, kWidthTrend);
    slider_row(t, 112, "Height", kHeightBar, kHeightEdit, kHeightTrend);
    slider_row(t, 126, "Fade In", kFadeInBar, kFadeInEdit, kFadeInTrend);
    return t;
}

DialogTemplate lined() {
    using namespace lined_ids;
    DialogTemplate t = child("LineDlg", 250, 170);
    // The line and background swatches are painted at 50..110, 8..18 and 78..88.
    t.items.push_back(group_box(kNoId, "Line Color", 3, 2, t.cx - 6, 64));
    // Line and background colours each have their own set of ids, so both groups can be present in
    // one dialog.
    slider_row(t, 22, "Red", kLineRedBar, kLineRedEdit, kLineRedTrend);
    slider_row(t, 36, "Green", kLineGreenBar, kLineGreenEdit, kLineGreenTrend);
    slider_row(t, 50, "Blue", kLineBlueBar, kLineBlueEdit, kLineBlueTrend);
    t.items.push_back(group_box(kNoId, "Background Color", 3, 68, t.cx - 6, 68));
    // Starting at x 120, the box is 214 - 4 - 120 = 90 wide. This leaves the left part of the line
    // to the background swatch, which ends at 110.
    check_row(t, 77, "Place background", kPlaceBackgroundBox, kPlaceBackgroundTrend, 120);
    slider_row(t, 92, "Red", kBackRedBar, kBackRedEdit, kBackRedTrend);
    slider_row(t, 106, "Green", kBackGreenBar, kBackGreenEdit, kBackGreenTrend);
    slider_row(t, 120, "Blue", kBackBlueBar, kBackBlueEdit, kBackBlueTrend);
    slider_row(t, 146, "Height", kHeightBar, kHeightEdit, kHeightTrend);
    return t;
}

// ---- Texture -------------------------------------------------------------------------------------

DialogTemplate dither() {
    using namespace dither_ids;
    DialogTemplate t = child("DithDlg", 231, 68);
    slider_row(t, 6, "Width", kWidthBar, kWidthEdit, kWidthTrend);
    slider_row(t, 20, "Height", kHeightBar, kHeightEdit, kHeightTrend);
    slider_row(t, 34, "Amount", kAmountBar, kAmountEdit, kAmountTrend);
    // Two units more than the usual pitch after the last slider set the check box apart from the
    // sliders.
    check_row(t, 50, "Keep Gray", kKeepGrayBox, kKeepGrayTrend);
    return t;
}

DialogTemplate elevations() {
    using namespace elevations_ids;
    DialogTemplate t = child("GeogDlg", 231, 40);
    slider_row(t, 6, "Sea Level", kSeaLevelBar, kSeaLevelEdit, kSeaLevelTrend);
    slider_row(t, 20, "Shading %", kShadingBar, kShadingEdit, kShadingTrend);
    return t;
}

// ---- Collage and the one-check dialogs -----------------------------------------------------------

DialogTemplate one_check(const char* name, const char* label) {
    // The label and the template name are all that differ between the users; the box and Trend ids
    // are the same in each of them. The height of 26 equals that of the one-row slider template.
    DialogTemplate t = child(name, 231, 26);
    check_row(t, 7, label, one_check_ids::kBox, one_check_ids::kTrend);
    return t;
}

DialogTemplate resize() {
    using namespace resize_ids;
    DialogTemplate t = child("SizeDlg", 231, 78);
    slider_row(t, 6, "Width", kWidthBar, kWidthEdit, kWidthTrend);
    slider_row(t, 20, "Height", kHeightBar, kHeightEdit, kHeightTrend);
    struct Box {
        const char* label;
        uint32_t id;
        int32_t x, y;
    };
    const Box boxes[] = {{"Old Width", kOldWidth, 6, 42}, {"New Width", kNewWidth, 118, 42},
                         {"Old Height", kOldHeight, 6, 58}, {"New Height", kNewHeight, 118, 58}};
    // These four are plain numbers without bar or Trend. The left edit boxes begin at 6 + 52 = 58,
    // in line with the slider bars above; the right ones end at 220.
    for (const Box& b : boxes) {
        t.items.push_back(ltext(kNoId, b.label, b.x, b.y + 2, 50, 8));
        t.items.push_back(edit_text(b.id, b.x + 52, b.y, 50, 12));
    }
    return t;
}

// ---- Standard adjustments ------------------------------------------------------------------------

DialogTemplate balance() {
    using namespace balance_ids;
    DialogTemplate t = child("BalDlg", 234, 119);  // swatch at 112..215, 10..24
    t.items.push_back(push_button(kPickColor, "Pick Color", 6, 10, 60, 14));
    slider_row(t, 32, "Red", kRedBar, kRedEdit, kRedTrend);
    slider_row(t, 46, "Green", kGreenBar, kGreenEdit, kGreenTrend);
    slider_row(t, 60, "Blue", kBlueBar, kBlueEdit, kBlueTrend);
    check_row(t, 78, "Force Dynamic Range", kForceRangeBox, kForceRangeTrend);
    // Three buttons of 72 with gaps of 3 fill the line from 6 to 228, which leaves 6 units at the
    // right edge of the 234 wide template.
    t.items.push_back(push_button(kToBlack, "Balance to Black", 6, 98, 72, 14));
    t.items.push_back(push_button(kToWhite, "Balance to White", 81, 98, 72, 14));
    t.items.push_back(push_button(kToGray, "Balance to Gray", 156, 98, 72, 14));
    return t;
}

DialogTemplate histogram() {
    using namespace histogram_ids;
    DialogTemplate t = child("HistDlg", 234, 158);  // the graph is painted at 5..229, 6..58
    // Brightness and contrast have no Trend button of their own. The empty column beside them is
    // where Apply goes.
    slider_row(t, 64, "Brightness", kBrightnessBar, kBrightnessEdit, 0);
    slider_row(t, 78, "Contrast", kContrastBar, kContrastEdit, 0);
    // Centred between the two sliders: it covers 70 to 84, while the rows cover 64 to 76 and 78 to
    // 90.
    t.items.push_back(push_button(kApply, "Apply", trend_x(t), 70, kTrendWidth, 14));
    check_row(t, 98, "Gather Histogram", kGatherBox, kGatherTrend);
    // Added directly and not through check_row(), as it is a plain box of fixed width without
    // Trend.
    t.items.push_back(check_box(kIndependentBox, "Independent R,G,B", 6, 112, 100, 12));
    t.items.push_back(push_button(kShowMap, "Show Map", 6, 134, 56, 14));
    t.items.push_back(push_button(kResetMap, "Reset Map", 66, 134, 56, 14));
    t.items.push_back(push_button(kEqualize, "Histogram Equalize", 126, 134, 80, 14));
    return t;
}

DialogTemplate color_fill() {
    DialogTemplate t = child("ColorDlg", 224, 62);  // swatch at 80..160, 3..17
    t.items.push_back(push_button(color_fill_ids::kPickColor, "Pick Color", 6, 3, 60, 14));
    // The rows end at 20 + 40 = 60, so the height of 62 has just enough room for them.
    color_rows(t, 20);
    return t;
}

DialogTemplate color_sample() {
    using namespace color_sample_ids;
    DialogTemplate t = child("SamDlg", 205, 145);  // swatch at 75..175, 4..14
    t.items.push_back(ltext(kNoId, "Sample", 6, 5, 60, 8));
    // Six sliders pass 0 for Trend. Their edit boxes still keep the column free, as the two check
    // rows below do have a Trend button, at 169.
    slider_row(t, 18, "Red", kRedBar, kRedEdit, 0);
    slider_row(t, 32, "Green", kGreenBar, kGreenEdit, 0);
    slider_row(t, 46, "Blue", kBlueBar, kBlueEdit, 0);
    slider_row(t, 62, "Red range", kRedRangeBar, kRedRangeEdit, 0);
    slider_row(t, 76, "Green range", kGreenRangeBar, kGreenRangeEdit, 0);
    slider_row(t, 90, "Blue range", kBlueRangeBar, kBlueRangeEdit, 0);
    check_row(t, 110, "Make this the Key Color", kMakeKeyBox, kMakeKeyTrend);
    check_row(t, 126, "Include Extreme Variations", kExtremesBox, kExtremesTrend);
    return t;
}

DialogTemplate colorize() {
    using namespace colorize_ids;
    DialogTemplate t = child("HueDlg", 234, 96);  // swatch at 80..160, 3..17
    t.items.push_back(push_button(kPickColor, "Pick Color", 6, 3, 60, 14));
    slider_row(t, 22, "Hue", kHueBar, kHueEdit, kHueTrend);
    slider_row(t, 36, "Sat", kSatBar, kSatEdit, kSatTrend);
    // Luminance has no Trend, and the note beneath its label tells the user that it is not
    // applied. The note starts at 61, right below the label, which ends at 60, so moving the row
    // means moving the note.
    slider_row(t, 50, "Lum", kLumBar, kLumEdit, 0);
    t.items.push_back(ltext(kNoId, "(Not Applied)", 6, 61, 50, 8));
    check_row(t, 76, "Apply Saturation Also", kApplySaturationBox, kApplySaturationTrend);
    return t;
}

DialogTemplate make_alpha() {
    using namespace make_alpha_ids;
    DialogTemplate t = child("AlphaDlg", 231, 40);
    // No width is given, so the long label gets the full 185 units up to Trend.
    check_row(t, 6, "Mask with Existing Alpha", kExistingAlphaBox, kExistingAlphaTrend);
    check_row(t, 22, "Mask with Source Luminance", kSourceLuminanceBox, kSourceLuminanceTrend);
    return t;
}

// ---- Mathematical --------------------------------------------------------------------------------

DialogTemplate derivative() {
    using namespace derivative_ids;
    DialogTemplate t = child("DerDlg", 231, 56);
    // Same labels as in variance() for the multiplier and the add box, but with ids from this
    // dialog's own namespace.
    slider_row(t, 6, "Multiply Effect", kMultiplyBar, kMultiplyEdit, kMultiplyTrend);
    check_row(t, 22, "Signed; On Gray", kSignedBox, kSignedTrend);
    check_row(t, 38, "Add to Image", kAddBox, kAddTrend);
    return t;
}

DialogTemplate variance() {
    using namespace variance_ids;
    DialogTemplate t = child("VarDlg", 231, 54);
    // The second slider pushes the check box down to 36; it ends at 48 within the height of 54.
    slider_row(t, 6, "Radius", kRadiusBar, kRadiusEdit, kRadiusTrend);
    slider_row(t, 20, "Multiply Effect", kMultiplyBar, kMultiplyEdit, kMultiplyTrend);
    check_row(t, 36, "Add to Image", kAddBox, kAddTrend);
    return t;
}
}  // namespace

// The one list of operation templates: a builder missing here is never registered. Several entries
// differ only by name, such as the C templates, which exist for 1, 2, 3, 4 and 6 rows but not for
// 5, and the five one_check() dialogs.
std::vector<DialogTemplate> operation_dialog_templates() {
    return {asterize(),
            annular(),
            refraction(),
            rows_template("C1Dlg", 1),
            rows_template("C2Dlg", 2),
            rows_template("C3Dlg", 3),
            rows_template("C4Dlg", 4),
            rows_template("C6Dlg", 6),
            perspective(),
            rotate(),
            net_3d(),
            random_tile(),
            pixelize(),
            cellular(),
            lined(),
            dither(),
            elevations(),
            one_check("ClipDlg", "Assign the Result as Source"),
            one_check("MergDlg", "Warp to new Shape"),
            one_check("PlaceDlg", "Only Place in Area Selected"),
            resize(),
            balance(),
            histogram(),
            color_fill(),
            color_sample(),
            colorize(),
            make_alpha(),
            derivative(),
            variance(),
            one_check("AddDlg", "Absolute Addition"),
            one_check("SubDlg", "Signed; On Gray")};
}

void register_operation_dialogs() {
    // The temporary vector lives until the loop ends, and each template is moved out once and not
    // read again.
    for (DialogTemplate& t : operation_dialog_templates()) register_dialog_template(std::move(t));
}
