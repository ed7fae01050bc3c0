#include "resources/dialogs_areas.h"

#include "resources/dialog_style.h"

namespace {
using namespace plat;
using namespace dialog_style;

DialogTemplate roundness() {
    DialogTemplate t{"ROUNDNESS", "Rounded Rectangle Roundness", 180, 62, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Corner size, percent of the box:", 8, 6, 164, 8),
        scroll_bar(620, 8, 20, 120, 10),
        edit_text(622, 136, 19, 36, 12),
        def_push_button(IDOK, "OK", 65, 40, 50, 14),
    };
    return t;
}

DialogTemplate numeric_rectangle() {
    DialogTemplate t{"NUMRECT", "Numeric Rectangle Area Selection", 180, 104, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Left:", 8, 10, 30, 8),
        edit_text(10206, 40, 8, 40, 12),
        ltext(kNoId, "Right:", 92, 10, 30, 8),
        edit_text(10208, 128, 8, 40, 12),
        ltext(kNoId, "Top:", 8, 28, 30, 8),
        edit_text(10210, 40, 26, 40, 12),
        ltext(kNoId, "Bottom:", 92, 28, 34, 8),
        edit_text(10212, 128, 26, 40, 12),
        ltext(kNoId, "Image width:", 8, 50, 60, 8),
        ltext(10214, "", 70, 50, 40, 8),
        ltext(kNoId, "Image height:", 8, 62, 60, 8),
        ltext(10216, "", 70, 62, 40, 8),
        def_push_button(IDOK, "OK", 30, 82, 50, 14),
        push_button(9490, "Cancel", 100, 82, 50, 14),
    };
    return t;
}
DialogTemplate color_key_range() {
    DialogTemplate t{"RangeDlg", "Color Key Range", 200, 150, kModal, {}, 8, {}};
    t.items = {
        check_box(10012, "Use R,G,B", 8, 6, 80, 10),
        check_box(10014, "Use H,S,L", 108, 6, 80, 10),
    };
    struct Row {
        const char* label;
        uint32_t bar, edit;
    };
    const Row rows[] = {{"Red", 10029, 10030}, {"Green", 10044, 10046}, {"Blue", 10054, 10056},
                        {"Hue", 10064, 10066}, {"Sat", 10074, 10075},   {"Lum", 10078, 10081}};
    int32_t y = 22;
    for (const Row& row : rows) {
        t.items.push_back(ltext(kNoId, row.label, 8, y + 2, 28, 8));
        t.items.push_back(scroll_bar(row.bar, 38, y + 1, 112, 10));
        t.items.push_back(edit_text(row.edit, 156, y, 32, 12));
        y += row.bar == 10054 ? 20 : 16;
    }
    t.items.push_back(push_button(9499, "&Copy", 8, 128, 50, 14));
    t.items.push_back(push_button(9497, "&Paste", 64, 128, 50, 14));
    t.items.push_back(def_push_button(IDOK, "&OK", 142, 128, 50, 14));
    return t;
}
}  // namespace

std::vector<DialogTemplate> area_dialog_templates() { return {roundness(), numeric_rectangle(), color_key_range()}; }

void register_area_dialogs() {
    for (DialogTemplate& t : area_dialog_templates()) register_dialog_template(std::move(t));
}
