#include "resources/dialogs_sequence.h"

#include "platform/controls.h"
#include "resources/dialog_style.h"

namespace {
using namespace plat;
using namespace dialog_style;

// The caption is the list kind's, set as the dialog opens.
DialogTemplate sequential_lists() {
    DialogTemplate t{"MotSList", "Specify Sequential Images", 260, 196, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "List for:", 6, 8, 40, 8),
        combo_box(388, 50, 6, 130, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
        list_box(380, 6, 24, 174, 130, WS_VSCROLL | WS_HSCROLL),
        push_button(381, "Specify File", 188, 24, 66, 14),
        push_button(10028, "Use Previous", 188, 42, 66, 14),
        push_button(382, "Remove Entry", 188, 60, 66, 14),
        check_box(384, "Show path", 188, 82, 66, 12),
        push_button(9060, "&Load", 188, 104, 66, 14),
        push_button(1106, "&Save", 188, 122, 66, 14),
        ltext(383, "", 6, 158, 174, 8),
        def_push_button(1, "&OK", 105, 174, 50, 14),
    };
    return t;
}

DialogTemplate apply_to_sequence() {
    DialogTemplate t{"ApplyDlg", "Apply To Sequence", 300, 226, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Choose From", 6, 6, 110, 8),
        ltext(kNoId, "Operations", 6, 14, 110, 8),
        list_box(388, 6, 24, 110, 110, WS_VSCROLL),
        push_button(361, "&Add  ->", 122, 40, 56, 14),
        push_button(366, "&Replace ->", 122, 60, 56, 14),
        push_button(382, "&Delete <-", 122, 80, 56, 14),
        ltext(kNoId, "Selected", 184, 6, 110, 8),
        ltext(kNoId, "Operations", 184, 14, 110, 8),
        list_box(389, 184, 24, 110, 110, WS_VSCROLL),
        ltext(kNoId, "Target", 6, 142, 30, 8),
        combo_box(367, 40, 140, 140, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
        check_box(10012, "Use List of Images", 190, 140, 104, 12),
        check_box(10014, "Use Op. Settings List", 190, 154, 104, 12),
        radio_button(10028, "Use &Previous Area Selection", 6, 158, 150, 12, WS_GROUP),
        radio_button(10029, "Use Area Selection to &Follow", 6, 172, 150, 12),
        radio_button(10030, "Use Area Selection &List", 6, 186, 150, 12),
        def_push_button(1, "&OK", 90, 206, 50, 14),
        push_button(9490, "&Cancel", 160, 206, 50, 14),
    };
    return t;
}
}  // namespace

std::vector<DialogTemplate> sequence_dialog_templates() { return {sequential_lists(), apply_to_sequence()}; }

void register_sequence_dialogs() {
    for (DialogTemplate& t : sequence_dialog_templates()) register_dialog_template(std::move(t));
}
