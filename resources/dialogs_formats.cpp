#include "resources/dialogs_formats.h"

#include "resources/dialog_style.h"

namespace {
using namespace plat;
using namespace dialog_style;

// Neither button is the default one: Enter takes the typed number and keeps the dialog open.
DialogTemplate select_frame() {
    DialogTemplate t{"SelFrame", "Select Frame", 160, 62, kModal, {}, 8, {}};
    t.items = {
        scroll_bar(select_frame_ids::kFrameBar, 10, 10, 140, 10),
        edit_text(select_frame_ids::kFrameEdit, 55, 24, 50, 12),
        push_button(select_frame_ids::kFrameOk, "&OK", 20, 42, 50, 14),
        push_button(IDCANCEL, "&Cancel", 90, 42, 50, 14),
    };
    return t;
}
}  // namespace

std::vector<DialogTemplate> formats_dialog_templates() { return {select_frame()}; }

void register_formats_dialogs() {
    for (DialogTemplate& t : formats_dialog_templates()) register_dialog_template(std::move(t));
}
