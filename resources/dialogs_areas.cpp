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
}  // namespace

std::vector<DialogTemplate> area_dialog_templates() { return {roundness(), numeric_rectangle()}; }

void register_area_dialogs() {
    for (DialogTemplate& t : area_dialog_templates()) register_dialog_template(std::move(t));
}
