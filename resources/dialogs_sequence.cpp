/*
 * Builds two modal dialog templates as data and hands them to the platform's template registry.
 * Each builder sets name, caption and size first, then assigns the list of controls; the public
 * functions gather both templates, and registration moves them on. No clicks are handled here: a
 * control is tied to its behaviour only by the id it gets from the header.
 */
#include "resources/dialogs_sequence.h"

#include "platform/controls.h"
#include "resources/dialog_style.h"

namespace {
using namespace plat;
using namespace dialog_style;

// The caption is the list kind's, set as the dialog opens.
DialogTemplate sequential_lists() {
    using namespace sequential_lists_ids;
    DialogTemplate t{"MotSList", "Specify Sequential Images", 260, 196, kModal, {}, 8, {}};
    // The 80 of the combo box's height counts its dropped list, so it may overlap the list box
    // that starts at y 24. OK has the literal id 1, Win32's IDOK.
    t.items = {
        ltext(kNoId, "List for:", 6, 8, 40, 8),
        combo_box(kListFor, 50, 6, 130, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
        list_box(kEntries, 6, 24, 174, 130, WS_VSCROLL | WS_HSCROLL),
        push_button(kSpecifyFile, "Specify File", 188, 24, 66, 14),
        push_button(kUsePrevious, "Use Previous", 188, 42, 66, 14),
        push_button(kRemoveEntry, "Remove Entry", 188, 60, 66, 14),
        check_box(kShowPath, "Show path", 188, 82, 66, 12),
        push_button(kLoad, "&Load", 188, 104, 66, 14),
        push_button(kSave, "&Save", 188, 122, 66, 14),
        ltext(kStatus, "", 6, 158, 174, 8),
        def_push_button(1, "&OK", 105, 174, 50, 14),
    };
    return t;
}

// Ids need to be unique only within one template: 388 is the operations list here but the "List
// for:" combo box in the other dialog, and 382 is likewise used in both.
DialogTemplate apply_to_sequence() {
    using namespace apply_ids;
    DialogTemplate t{"ApplyDlg", "Apply To Sequence", 300, 226, kModal, {}, 8, {}};
    // WS_GROUP on the first area button opens the radio group, and the next two join it by
    // following it directly, so keep the three together and in this order. Cancel carries 9490,
    // not Win32's IDCANCEL (2), so a test for IDCANCEL doesn't match this button.
    t.items = {
        ltext(kNoId, "Choose From", 6, 6, 110, 8),
        ltext(kNoId, "Operations", 6, 14, 110, 8),
        list_box(kOperations, 6, 24, 110, 110, WS_VSCROLL),
        push_button(kAdd, "&Add  ->", 122, 40, 56, 14),
        push_button(kReplace, "&Replace ->", 122, 60, 56, 14),
        push_button(kDelete, "&Delete <-", 122, 80, 56, 14),
        ltext(kNoId, "Selected", 184, 6, 110, 8),
        ltext(kNoId, "Operations", 184, 14, 110, 8),
        list_box(kSelected, 184, 24, 110, 110, WS_VSCROLL),
        ltext(kNoId, "Target", 6, 142, 30, 8),
        combo_box(kTarget, 40, 140, 140, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
        check_box(kUseImageList, "Use List of Images", 190, 140, 104, 12),
        check_box(kUseSettingsList, "Use Op. Settings List", 190, 154, 104, 12),
        radio_button(kAreaPrevious, "Use &Previous Area Selection", 6, 158, 150, 12, WS_GROUP),
        radio_button(kAreaFollow, "Use Area Selection to &Follow", 6, 172, 150, 12),
        radio_button(kAreaList, "Use Area Selection &List", 6, 186, 150, 12),
        def_push_button(1, "&OK", 90, 206, 50, 14),
        push_button(kCancel, "&Cancel", 160, 206, 50, 14),
    };
    return t;
}
}  // namespace

std::vector<DialogTemplate> sequence_dialog_templates() { return {sequential_lists(), apply_to_sequence()}; }

void register_sequence_dialogs() {
    // The loop keeps the returned temporary vector alive until it ends, so moving out of each
    // element is sound; a later call builds a fresh pair.
    for (DialogTemplate& t : sequence_dialog_templates()) register_dialog_template(std::move(t));
}
