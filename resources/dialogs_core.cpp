/*
 * Describes the message boxes, the About box and the system information dialog as lists of
 * controls and registers them with the platform layer. The two message boxes come from one builder
 * that takes a name and a flag for a further line of text. Texts known only at run time are left
 * empty under ids of their own, for the dialog's code to fill in.
 */
#include "resources/dialogs_core.h"

#include "resources/dialog_style.h"

namespace {
using namespace plat;
using namespace dialog_style;

DialogTemplate message_box_template(const char* name, bool extraLine) {
    using namespace message_box_ids;
    DialogTemplate t{name, "Note !", 281, 74, kModal, {}, 8, {}};
    t.items = {
        icon(kNoId, "9912", 10, 9),
        ltext(kHeading, "", 36, 7, 85, 8),
        ltext(kText, "", 36, extraLine ? 22 : 28, 210, 8),
        push_button(kHelp, "&Help", 37, 53, 74, 14),
        def_push_button(IDOK, "&OK", 164, 53, 77, 14),
    };
    // Items 0 to 2 are the icon, heading and text, so position 3 puts the extra line before Help.
    // It ends at 40 + 8 = 48, above the buttons at 53; the text has moved up from 28 to 22 to make
    // room.
    if (extraLine) t.items.insert(t.items.begin() + 3, ltext(kExtra, "", 36, 40, 210, 8));
    return t;
}

DialogTemplate about_box() {
    DialogTemplate t{"AboutBox", "About Kestrane: Zolt", 180, 92, kModal, {}, 8, {}};
    t.items = {
        icon(kNoId, "9911", 10, 10),
        ltext(kNoId, "Kestrane: Zolt", 40, 10, 130, 8),
        ltext(kNoId, "Image effects and animation", 40, 24, 130, 8),
        ltext(kNoId, "Version 0.1", 40, 36, 130, 8),
        def_push_button(IDOK, "OK", 65, 68, 50, 14),
    };
    return t;
}

// Some of these ids, such as 10029 and 10044, also number controls of the colour key dialog. An id
// has to be unique only within its own dialog.
DialogTemplate memory_dialog() {
    using namespace memory_ids;
    DialogTemplate t{"MemDlg", "System Information", 235, 122, kModal, {}, 8, {}};
    struct Row {
        const char* label;
        uint32_t value, kilobytes;
        int32_t y;
    };
    const Row rows[] = {
        {"Processor (CPU) type :", kProcessor, 0, 10},
        {"Math coprocessor :", kCoprocessor, 0, 22},
        {"Windows mode :", kMode, 0, 34},
        {"Total memory :", kTotal, kTotalKilobytes, 52},
        {"Free Memory :", kFree, kFreeKilobytes, 64},
        {"Largest Free Block :", kLargestFree, kLargestFreeKilobytes, 76},
    };
    for (const Row& row : rows) {
        t.items.push_back(ltext(kNoId, row.label, 10, row.y, 96, 8));
        // A zero kilobytes id marks a row with plain text, which gets one left-aligned value.
        // Memory rows get a right-aligned number ending at 106 + 64 = 170 and a separate label at
        // 174, so the digits line up.
        if (row.kilobytes) {
            t.items.push_back(rtext(row.value, "", 106, row.y, 64, 8));
            t.items.push_back(ltext(row.kilobytes, "", 174, row.y, 56, 8));
        } else {
            t.items.push_back(ltext(row.value, "", 110, row.y, 60, 8));
        }
    }
    t.items.push_back(def_push_button(IDOK, "OK", 92, 98, 50, 14));
    return t;
}
}  // namespace

std::vector<DialogTemplate> core_dialog_templates() {
    return {message_box_template("MessRC", false), message_box_template("MessRC2", true), about_box(),
            memory_dialog()};
}

void register_core_dialogs() {
    for (DialogTemplate& t : core_dialog_templates()) register_dialog_template(std::move(t));
}
