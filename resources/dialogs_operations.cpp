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

constexpr int32_t kPitch = 14;  // one row of controls
constexpr int32_t kTrendWidth = 30;
constexpr int32_t kEditWidth = 28;
constexpr int32_t kBarLeft = 58;

DialogTemplate child(const char* name, int32_t cx, int32_t cy) { return {name, "", cx, cy, kChild, {}, 8, {}}; }

int32_t trend_x(const DialogTemplate& t) { return t.cx - 6 - kTrendWidth; }
int32_t edit_x(const DialogTemplate& t) { return trend_x(t) - 4 - kEditWidth; }

// A label, a scroll bar, its edit box and its Trend button (none when trend is 0; its column
// stays free, so the rows above and below line up).
void slider_row(DialogTemplate& t, int32_t y, const char* label, uint32_t bar, uint32_t edit, uint32_t trend,
                uint32_t labelId = kNoId) {
    t.items.push_back(ltext(labelId, label, 6, y + 2, kBarLeft - 8, 8));
    t.items.push_back(scroll_bar(bar, kBarLeft, y + 1, edit_x(t) - 4 - kBarLeft, 10));
    t.items.push_back(edit_text(edit, edit_x(t), y, kEditWidth, 12));
    if (trend) t.items.push_back(push_button(trend, "Trend", trend_x(t), y, kTrendWidth, 12));
}

// A check box with its Trend button at the row's end.
void check_row(DialogTemplate& t, int32_t y, const char* label, uint32_t box, uint32_t trend, int32_t x = 6,
               int32_t width = 0) {
    if (width == 0) width = trend_x(t) - 4 - x;
    t.items.push_back(check_box(box, label, x, y, width, 12));
    if (trend) t.items.push_back(push_button(trend, "Trend", x + width + 4, y, kTrendWidth, 12));
}

// The red, green and blue rows of a colour group, from y.
void color_rows(DialogTemplate& t, int32_t y) {
    slider_row(t, y, "Red", 10104, 10106, 10108);
    slider_row(t, y + kPitch, "Green", 10112, 10114, 10116);
    slider_row(t, y + 2 * kPitch, "Blue", 10120, 10122, 10124);
}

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

void load_save(DialogTemplate& t, int32_t y) {
    t.items.push_back(push_button(10190, "Load", 120, y, 50, 14));
    t.items.push_back(push_button(10192, "Save", 174, y, 50, 14));
}

// ---- Lighting ----------------------------------------------------------------------------------

DialogTemplate asterize() {
    DialogTemplate t = child("AstDlg", 231, 219);
    // The edge and peak swatches are painted at 75..125 and 160..210, 6..16.
    t.items.push_back(ltext(kNoId, "Edge Color", 36, 7, 38, 8));
    t.items.push_back(ltext(kNoId, "Peak", 132, 7, 26, 8));
    color_rows(t, 22);
    slider_row(t, 64, "Saturation", 10128, 10130, 10132);
    slider_row(t, 78, "Width", 10136, 10138, 10140);
    slider_row(t, 92, "Rotate", 10144, 10146, 10148);
    slider_row(t, 106, "Arms", 10152, 10154, 10156);
    check_row(t, 124, "Center Glow", 10158, 10160, 6, 70);
    check_row(t, 138, "Additive", 10162, 10164, 6, 70);
    check_row(t, 152, "Taper", 10166, 10168, 6, 70);
    t.items.push_back(push_button(10173, "Edit Profile", 120, 124, 104, 14));
    load_save(t, 142);
    presets_group(t, 168, 48, 4, 51,
                         {{10174, "Vert Glare"}, {10176, "Four Star"}, {10178, "Hex Lens"}, {10180, "Oct Lens"},
                          {10182, "Solar Flare"}, {10184, "Even Glow"}, {10186, "Sparkle"}, {10188, "Flash"}});
    return t;
}

DialogTemplate annular() {
    DialogTemplate t = child("AnnDlg", 231, 162);
    // Swatches at 85..135 and 170..220, 6..16.
    t.items.push_back(ltext(kNoId, "Edge Color", 46, 7, 38, 8));
    t.items.push_back(ltext(kNoId, "Peak", 142, 7, 26, 8));
    color_rows(t, 22);
    slider_row(t, 64, "Saturation", 10128, 10130, 10132);
    check_row(t, 82, "Additive", 10162, 10164, 6, 70);
    t.items.push_back(push_button(10173, "Edit Profile", 120, 80, 104, 14));
    load_save(t, 98);
    presets_group(t, 116, 44, 3, 70,
                         {{10196, "Flat Glare"}, {10198, "Bright Ring"}, {10200, "Halo"}, {10202, "Milk Ripples"},
                          {10194, "Even Glow"}, {10204, "St Elmo's Fire"}});
    return t;
}

DialogTemplate refraction() {
    DialogTemplate t = child("RefDlg", 231, 184);
    struct Column {
        const char* title;
        int32_t x;
        uint32_t ids[6];
    };
    const char* labels[6] = {"&Hue Profile",        "&Saturation Profile", "&Luminance Profile",
                             "H Priority Profile", "S Priority Profile",  "L Priority Profile"};
    const Column columns[] = {{"Circumferential", 3, {10012, 10014, 10016, 10018, 10019, 10017}},
                              {"Radial", 117, {10020, 10022, 10024, 10026, 10023, 10025}}};
    for (const Column& c : columns) {
        t.items.push_back(group_box(kNoId, c.title, c.x, 2, 111, 106));
        for (int i = 0; i < 6; ++i) t.items.push_back(push_button(c.ids[i], labels[i], c.x + 6, 12 + 15 * i, 99, 13));
    }
    slider_row(t, 114, "Rotate", 10029, 10030, 10032);
    t.items.push_back(group_box(kNoId, "Presets", 3, 130, 150, 48));
    const std::pair<uint32_t, const char*> presets[] = {
        {10042, "Through Silk"}, {10044, "Rainbow"}, {10046, "Tropical Sunset"}, {10048, "Outback Sunrise"}};
    for (int i = 0; i < 4; ++i)
        t.items.push_back(push_button(presets[i].first, presets[i].second, 8 + (i % 2) * 71, 140 + (i / 2) * 17, 68, 14));
    t.items.push_back(push_button(10190, "Load", 160, 140, 66, 14));
    t.items.push_back(push_button(10192, "Save", 160, 157, 66, 14));
    return t;
}

// ---- The shared templates: placeholder labels that the dialog's start-up replaces ----------------

DialogTemplate rows_template(const char* name, int rows) {
    struct Row {
        uint32_t label, bar, edit, trend;
    };
    constexpr Row kRows[] = {{10012, 10014, 10016, 10018}, {10020, 10022, 10024, 10026}, {10028, 10029, 10030, 10032},
                             {10042, 10044, 10046, 10048}, {10052, 10054, 10056, 10058}, {10062, 10064, 10066, 10068}};
    DialogTemplate t = child(name, 231, 12 + kPitch * rows);
    for (int i = 0; i < rows; ++i) {
        const Row& r = rows == 1 ? kRows[2] : kRows[i];  // C1Dlg's one row is the third
        slider_row(t, 6 + kPitch * i, "Amount", r.bar, r.edit, r.trend, r.label);
    }
    return t;
}

// ---- Geometric -----------------------------------------------------------------------------------

DialogTemplate perspective() {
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
    const Group groups[] = {{"Rotation", 2, 3}, {"Position", 58, 3}, {"Zoom", 114, 2}};
    const Row rows[] = {{"X", 10014, 10016, 10018, 10019}, {"Y", 10022, 10024, 10026, 10023},
                        {"Z", 10029, 10030, 10032, 10034}, {"X", 10044, 10046, 10048, 10049},
                        {"Y", 10054, 10056, 10058, 10059}, {"Z", 10064, 10066, 10068, 10069},
                        {"H", 10074, 10075, 10076, 10079}, {"V", 10078, 10081, 10083, 10084}};
    int r = 0;
    for (const Group& g : groups) {
        t.items.push_back(group_box(kNoId, g.title, 3, g.y, 140, 14 + kPitch * g.rows));
        for (int i = 0; i < g.rows; ++i, ++r) {
            const int32_t y = g.y + 10 + kPitch * i;
            t.items.push_back(ltext(kNoId, rows[r].letter, 10, y + 2, 8, 8));
            t.items.push_back(edit_text(rows[r].edit, 20, y, 36, 12));
            t.items.push_back(scroll_bar(rows[r].arrows, 56, y, 9, 12, SBS_VERT));
            t.items.push_back(push_button(rows[r].trend, "Trend", 70, y, kTrendWidth, 12));
            t.items.push_back(radio_button(rows[r].grab, "Grab", 106, y, 34, 12));
        }
    }
    t.items.push_back(ltext(kNoId, "Target View", 148, 6, 80, 8));
    t.items.push_back(combo_box(388, 148, 16, 80, 60, CBS_DROPDOWNLIST));
    t.items.push_back(check_box(10088, "Show", 148, 38, 78, 12));
    t.items.push_back(check_box(10091, "Hold 1:1", 148, 52, 78, 12));
    return t;
}

DialogTemplate rotate() {
    DialogTemplate t = child("RotDlg", 231, 40);
    slider_row(t, 6, "Rotation", 10014, 10016, 10018);
    check_row(t, 22, "In place", 10020, 10022);
    return t;
}

// ---- Patterns ------------------------------------------------------------------------------------

// 3-D Net, Random Tile and Pixelize: the colour group (titled at start-up; the swatch is painted
// at 90..190, 10..25) above their own rows.
DialogTemplate colored_rows(const char* name, int32_t cy,
                            std::initializer_list<std::tuple<const char*, uint32_t, uint32_t, uint32_t>> rows) {
    DialogTemplate t = child(name, 240, cy);
    t.items.push_back(group_box(10093, "Color", 3, 2, t.cx - 6, 72));
    color_rows(t, 30);
    int32_t y = 80;
    for (const auto& [label, bar, edit, trend] : rows) {
        slider_row(t, y, label, bar, edit, trend);
        y += kPitch;
    }
    return t;
}

DialogTemplate net_3d() {
    return colored_rows("NetDlg", 150,
                        {{"Hor. Size", 10014, 10016, 10018},
                         {"Vert. Size", 10022, 10024, 10026},
                         {"Hor. Move", 10029, 10030, 10032},
                         {"Vert. Move", 10044, 10046, 10048},
                         {"Line Width", 10054, 10056, 10058}});
}

DialogTemplate random_tile() {
    return colored_rows("TilDlg", 165,
                        {{"Hor. Size", 10014, 10016, 10018},
                         {"Vert. Size", 10022, 10024, 10026},
                         {"Hor. Move", 10029, 10030, 10032},
                         {"Vert. Move", 10044, 10046, 10048},
                         {"Size Change", 10054, 10056, 10058},
                         {"Line Width", 10064, 10066, 10068}});
}

DialogTemplate pixelize() {
    return colored_rows("PixDlg", 123,
                        {{"Width", 10014, 10016, 10018}, {"Height", 10022, 10024, 10026}, {"Edge Width", 10029, 10030, 10032}});
}

DialogTemplate cellular() {
    DialogTemplate t = child("CellDlg", 250, 155);
    t.items.push_back(group_box(kNoId, "Edge Color", 3, 2, t.cx - 6, 72));  // swatch at 90..190, 10..25
    color_rows(t, 30);
    check_row(t, 80, "Discrete Edge", 10012, 10014, 6, 70);
    check_row(t, 80, "Transparent", 10020, 10022, 128, 70);
    slider_row(t, 98, "Width", 10029, 10030, 10032);
    slider_row(t, 112, "Height", 10044, 10046, 10048);
    slider_row(t, 126, "Fade In", 10054, 10056, 10058);
    return t;
}

DialogTemplate lined() {
    DialogTemplate t = child("LineDlg", 250, 170);
    // The line and background swatches are painted at 50..110, 8..18 and 78..88.
    t.items.push_back(group_box(kNoId, "Line Color", 3, 2, t.cx - 6, 64));
    slider_row(t, 22, "Red", 10014, 10016, 10018);
    slider_row(t, 36, "Green", 10022, 10024, 10026);
    slider_row(t, 50, "Blue", 10029, 10030, 10032);
    t.items.push_back(group_box(kNoId, "Background Color", 3, 68, t.cx - 6, 68));
    check_row(t, 77, "Place background", 10042, 10044, 120);
    slider_row(t, 92, "Red", 10054, 10056, 10058);
    slider_row(t, 106, "Green", 10064, 10066, 10068);
    slider_row(t, 120, "Blue", 10074, 10075, 10076);
    slider_row(t, 146, "Height", 10078, 10081, 10083);
    return t;
}

// ---- Texture -------------------------------------------------------------------------------------

DialogTemplate dither() {
    DialogTemplate t = child("DithDlg", 231, 68);
    slider_row(t, 6, "Width", 10014, 10016, 10018);
    slider_row(t, 20, "Height", 10022, 10024, 10026);
    slider_row(t, 34, "Amount", 10029, 10030, 10032);
    check_row(t, 50, "Keep Gray", 10042, 10044);
    return t;
}

DialogTemplate elevations() {
    DialogTemplate t = child("GeogDlg", 231, 40);
    slider_row(t, 6, "Sea Level", 10014, 10016, 10018);
    slider_row(t, 20, "Shading %", 10022, 10024, 10026);
    return t;
}

// ---- Collage and the one-check dialogs -----------------------------------------------------------

DialogTemplate one_check(const char* name, const char* label) {
    DialogTemplate t = child(name, 231, 26);
    check_row(t, 7, label, 10012, 10014);
    return t;
}

DialogTemplate resize() {
    DialogTemplate t = child("SizeDlg", 231, 78);
    slider_row(t, 6, "Width", 10014, 10016, 10018);
    slider_row(t, 20, "Height", 10022, 10024, 10026);
    struct Box {
        const char* label;
        uint32_t id;
        int32_t x, y;
    };
    const Box boxes[] = {{"Old Width", 10017, 6, 42}, {"New Width", 10019, 118, 42},
                         {"Old Height", 10025, 6, 58}, {"New Height", 10023, 118, 58}};
    for (const Box& b : boxes) {
        t.items.push_back(ltext(kNoId, b.label, b.x, b.y + 2, 50, 8));
        t.items.push_back(edit_text(b.id, b.x + 52, b.y, 50, 12));
    }
    return t;
}

// ---- Standard adjustments ------------------------------------------------------------------------

DialogTemplate balance() {
    DialogTemplate t = child("BalDlg", 234, 119);  // swatch at 112..215, 10..24
    t.items.push_back(push_button(10062, "Pick Color", 6, 10, 60, 14));
    slider_row(t, 32, "Red", 10014, 10016, 10018);
    slider_row(t, 46, "Green", 10022, 10024, 10026);
    slider_row(t, 60, "Blue", 10029, 10030, 10032);
    check_row(t, 78, "Force Dynamic Range", 10042, 10044);
    t.items.push_back(push_button(10052, "Balance to Black", 6, 98, 72, 14));
    t.items.push_back(push_button(10054, "Balance to White", 81, 98, 72, 14));
    t.items.push_back(push_button(10056, "Balance to Gray", 156, 98, 72, 14));
    return t;
}

DialogTemplate histogram() {
    DialogTemplate t = child("HistDlg", 234, 158);  // the graph is painted at 5..229, 6..58
    slider_row(t, 64, "Brightness", 10029, 10030, 0);
    slider_row(t, 78, "Contrast", 10044, 10046, 0);
    t.items.push_back(push_button(10032, "Apply", trend_x(t), 70, kTrendWidth, 14));
    check_row(t, 98, "Gather Histogram", 10052, 10054);
    t.items.push_back(check_box(10062, "Independent R,G,B", 6, 112, 100, 12));
    t.items.push_back(push_button(10012, "Show Map", 6, 134, 56, 14));
    t.items.push_back(push_button(10014, "Reset Map", 66, 134, 56, 14));
    t.items.push_back(push_button(10016, "Histogram Equalize", 126, 134, 80, 14));
    return t;
}

DialogTemplate color_fill() {
    DialogTemplate t = child("ColorDlg", 224, 62);  // swatch at 80..160, 3..17
    t.items.push_back(push_button(10052, "Pick Color", 6, 3, 60, 14));
    color_rows(t, 20);
    return t;
}

DialogTemplate color_sample() {
    DialogTemplate t = child("SamDlg", 205, 145);  // swatch at 75..175, 4..14
    t.items.push_back(ltext(kNoId, "Sample", 6, 5, 60, 8));
    slider_row(t, 18, "Red", 10104, 10106, 0);
    slider_row(t, 32, "Green", 10112, 10114, 0);
    slider_row(t, 46, "Blue", 10120, 10122, 0);
    slider_row(t, 62, "Red range", 10014, 10016, 0);
    slider_row(t, 76, "Green range", 10022, 10024, 0);
    slider_row(t, 90, "Blue range", 10029, 10030, 0);
    check_row(t, 110, "Make this the Key Color", 10042, 10044);
    check_row(t, 126, "Include Extreme Variations", 10052, 10054);
    return t;
}

DialogTemplate colorize() {
    DialogTemplate t = child("HueDlg", 234, 96);  // swatch at 80..160, 3..17
    t.items.push_back(push_button(10052, "Pick Color", 6, 3, 60, 14));
    slider_row(t, 22, "Hue", 10014, 10016, 10018);
    slider_row(t, 36, "Sat", 10022, 10024, 10026);
    slider_row(t, 50, "Lum", 10029, 10030, 0);
    t.items.push_back(ltext(kNoId, "(Not Applied)", 6, 61, 50, 8));
    check_row(t, 76, "Apply Saturation Also", 10042, 10044);
    return t;
}

DialogTemplate make_alpha() {
    DialogTemplate t = child("AlphaDlg", 231, 40);
    check_row(t, 6, "Mask with Existing Alpha", 10012, 10014);
    check_row(t, 22, "Mask with Source Luminance", 10020, 10022);
    return t;
}

// ---- Mathematical --------------------------------------------------------------------------------

DialogTemplate derivative() {
    DialogTemplate t = child("DerDlg", 231, 56);
    slider_row(t, 6, "Multiply Effect", 10014, 10016, 10018);
    check_row(t, 22, "Signed; On Gray", 10020, 10022);
    check_row(t, 38, "Add to Image", 10028, 10029);
    return t;
}

DialogTemplate variance() {
    DialogTemplate t = child("VarDlg", 231, 54);
    slider_row(t, 6, "Radius", 10014, 10016, 10018);
    slider_row(t, 20, "Multiply Effect", 10022, 10024, 10026);
    check_row(t, 36, "Add to Image", 10028, 10029);
    return t;
}
}  // namespace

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
    for (DialogTemplate& t : operation_dialog_templates()) register_dialog_template(std::move(t));
}
