/*
 * Builds the layouts of three modal dialogs as data and hands them to the platform layer. Each
 * builder fills a DialogTemplate with its controls, area_dialog_templates() gathers the results in
 * a new vector, and register_area_dialogs() moves them out of that vector into the registry. The
 * ids from the header tie a control to the code that runs its dialog, while labels that nobody
 * addresses share kNoId.
 */
#include "resources/dialogs_areas.h"

#include "resources/dialog_style.h"

namespace {
using namespace plat;
using namespace dialog_style;

DialogTemplate roundness() {
    DialogTemplate t{"ROUNDNESS", "Rounded Rectangle Roundness", 180, 62, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Corner size, percent of the box:", 8, 6, 164, 8),
        scroll_bar(roundness_ids::kBar, 8, 20, 120, 10),
        edit_text(roundness_ids::kEdit, 136, 19, 36, 12),
        def_push_button(IDOK, "OK", 65, 40, 50, 14),
    };
    return t;
}

// The image size labels start empty and have their own ids so that the dialog's code can fill them
// in. Cancel carries kCancel (9490) rather than IDCANCEL, so the code has to test for that id.
DialogTemplate numeric_rectangle() {
    using namespace numeric_rect_ids;
    DialogTemplate t{"NUMRECT", "Numeric Rectangle Area Selection", 180, 104, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Left:", 8, 10, 30, 8),
        edit_text(kLeft, 40, 8, 40, 12),
        ltext(kNoId, "Right:", 92, 10, 30, 8),
        edit_text(kRight, 128, 8, 40, 12),
        ltext(kNoId, "Top:", 8, 28, 30, 8),
        edit_text(kTop, 40, 26, 40, 12),
        ltext(kNoId, "Bottom:", 92, 28, 34, 8),
        edit_text(kBottom, 128, 26, 40, 12),
        ltext(kNoId, "Image width:", 8, 50, 60, 8),
        ltext(kImageWidth, "", 70, 50, 40, 8),
        ltext(kNoId, "Image height:", 8, 62, 60, 8),
        ltext(kImageHeight, "", 70, 62, 40, 8),
        def_push_button(IDOK, "OK", 30, 82, 50, 14),
        push_button(kCancel, "Cancel", 100, 82, 50, 14),
    };
    return t;
}
DialogTemplate color_key_range() {
    using namespace color_key_ids;
    DialogTemplate t{"RangeDlg", "Color Key Range", 200, 150, kModal, {}, 8, {}};
    t.items = {
        check_box(kUseRgb, "Use R,G,B", 8, 6, 80, 10),
        check_box(kUseHsl, "Use H,S,L", 108, 6, 80, 10),
    };
    // One colour component: its label, and the scroll bar and edit field that show the same value.
    struct Row {
        const char* label;
        uint32_t bar, edit;
    };
    const Row rows[] = {{"Red", kRedBar, kRedEdit}, {"Green", kGreenBar, kGreenEdit}, {"Blue", kBlueBar, kBlueEdit},
                        {"Hue", kHueBar, kHueEdit}, {"Sat", kSatBar, kSatEdit},         {"Lum", kLumBar, kLumEdit}};
    int32_t y = 22;
    for (const Row& row : rows) {
        t.items.push_back(ltext(kNoId, row.label, 8, y + 2, 28, 8));
        t.items.push_back(scroll_bar(row.bar, 38, y + 1, 112, 10));
        t.items.push_back(edit_text(row.edit, 156, y, 32, 12));
        // Rows are 16 units apart, with 4 more after Blue to set the two colour models apart: y
        // runs 22, 38, 54, 74, 90, 106. The last field ends at 118, clear of the buttons at 128.
        y += row.bar == kBlueBar ? 20 : 16;
    }
    t.items.push_back(push_button(kCopy, "&Copy", 8, 128, 50, 14));
    t.items.push_back(push_button(kPaste, "&Paste", 64, 128, 50, 14));
    t.items.push_back(def_push_button(IDOK, "&OK", 142, 128, 50, 14));
    return t;
}
}  // namespace

std::vector<DialogTemplate> area_dialog_templates() { return {roundness(), numeric_rectangle(), color_key_range()}; }

void register_area_dialogs() {
    // The vector is a temporary that lives until the loop ends, so its elements can be moved from.
    for (DialogTemplate& t : area_dialog_templates()) register_dialog_template(std::move(t));
}
