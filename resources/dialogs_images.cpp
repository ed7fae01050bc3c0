#include "resources/dialogs_images.h"

#include <iterator>

#include "resources/dialog_style.h"

namespace {
using namespace plat;
using namespace dialog_style;
constexpr uint32_t kCancel = 9490;

// The facts block of an image: a label and its value, one row each.
struct FactRow {
    const char* label;
    uint32_t id;
};
void add_facts(DialogTemplate& t, const FactRow* rows, size_t count, int32_t x, int32_t y) {
    for (size_t i = 0; i < count; ++i, y += 11) {
        t.items.push_back(ltext(kNoId, rows[i].label, x, y, 52, 8));
        t.items.push_back(ltext(rows[i].id, "", x + 54, y, 120, 8, SS_NOPREFIX));
    }
}

DialogTemplate image_info() {
    DialogTemplate t{"ImgInfo", "Image Information", 300, 150, kModal, {}, 8, {}};
    t.items.push_back(list_box(642, 6, 6, 100, 120));
    const FactRow rows[] = {{"Name:", 644},   {"Pixels:", 646}, {"DPI:", 648},     {"Inches:", 650},
                            {"mm:", 652},     {"Path:", 654},   {"Format:", 656},  {"Bits:", 658},
                            {"Alpha:", 660},  {"Parent:", 662}};
    add_facts(t, rows, std::size(rows), 112, 6);
    t.items.push_back(def_push_button(IDOK, "&OK", 125, 130, 50, 14));
    return t;
}

DialogTemplate change_info() {
    DialogTemplate t{"ChangeDlg", "Change Image Information", 330, 176, kModal, {}, 8, {}};
    t.items = {
        list_box(388, 6, 6, 100, 140),
        ltext(kNoId, "Name:", 112, 8, 40, 8),
        edit_text(10014, 160, 6, 120, 12),
        ltext(kNoId, "Pixels:", 112, 24, 40, 8),
        ltext(10022, "", 160, 24, 40, 8),
        ltext(10026, "", 206, 24, 40, 8),
        ltext(kNoId, "DPI:", 112, 40, 40, 8),
        edit_text(10029, 160, 38, 40, 12),
        edit_text(10032, 206, 38, 40, 12),
        ltext(kNoId, "Inches:", 112, 56, 40, 8),
        ltext(10044, "", 160, 56, 40, 8),
        ltext(10048, "", 206, 56, 40, 8),
        ltext(kNoId, "mm:", 112, 68, 40, 8),
        ltext(10054, "", 160, 68, 40, 8),
        ltext(10058, "", 206, 68, 40, 8),
        ltext(kNoId, "Parent:", 112, 84, 40, 8),
        combo_box(389, 160, 82, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
        check_box(10073, "Image Has Alpha", 112, 100, 100, 10),
        ltext(kNoId, "Path:", 112, 116, 40, 8),
        ltext(10078, "", 160, 116, 164, 8, SS_NOPREFIX),
        ltext(kNoId, "Format:", 112, 128, 40, 8),
        ltext(10089, "", 160, 128, 60, 8),
        ltext(kNoId, "Bits:", 112, 140, 40, 8),
        ltext(10092, "", 160, 140, 40, 8),
        push_button(kCancel, "&Cancel This Change", 112, 156, 90, 14),
        def_push_button(IDOK, "&OK", 230, 156, 50, 14),
    };
    return t;
}

DialogTemplate alpha_views() {
    DialogTemplate t{"VAlphaDlg", "Display Alpha View", 200, 110, kModal, {}, 8, {}};
    t.items = {
        list_box(388, 6, 6, 188, 70),
        check_box(10012, "Display Alpha", 6, 82, 90, 10),
        def_push_button(IDOK, "&OK", 140, 90, 50, 14),
    };
    return t;
}

// "SaveImage" serves saving, cloning and the source; "NewView" adds the alpha box.
DialogTemplate chooser(const char* name, bool alphaBox) {
    DialogTemplate t{name, "Select Image to Save", 300, 130, kModal, {}, 8, {}};
    t.items.push_back(list_box(642, 6, 6, 100, 100));
    const FactRow rows[] = {{"Name:", 644},  {"Pixels:", 646}, {"DPI:", 648},    {"Inches:", 650},
                            {"mm:", 652},    {"Alpha:", 660},  {"Parent:", 662}, {"Changed:", 663}};
    add_facts(t, rows, std::size(rows), 112, 6);
    if (alphaBox) t.items.push_back(check_box(10052, "Display Alpha", 112, 96, 90, 10));
    t.items.push_back(push_button(kCancel, "&Cancel", 112, 110, 50, 14));
    t.items.push_back(def_push_button(IDOK, "&OK", 180, 110, 50, 14));
    return t;
}

DialogTemplate ask_save() {
    DialogTemplate t{"AskSave", "Closing Last View on Image", 280, 74, kModal, {}, 8, {}};
    t.items = {
        icon(kNoId, "9912", 10, 9),
        ltext(10012, "", 36, 8, 236, 8, SS_NOPREFIX),
        ltext(10014, "Do you want to save the image before closing?", 36, 24, 236, 8),
        push_button(10028, "&Cancel, do not close", 6, 52, 86, 14),
        push_button(10029, "Close &Without saving", 97, 52, 86, 14),
        def_push_button(10030, "&Save before closing", 188, 52, 86, 14),
    };
    return t;
}

DialogTemplate new_image() {
    DialogTemplate t{"NewImage", "New Image Details", 233, 136, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Name:", 8, 10, 50, 8),
        edit_text(644, 62, 8, 100, 12),
        ltext(kNoId, "Pixels X, Y:", 8, 28, 50, 8),
        edit_text(665, 62, 26, 40, 12),
        edit_text(666, 108, 26, 40, 12),
        ltext(kNoId, "DPI X, Y:", 8, 46, 50, 8),
        edit_text(667, 62, 44, 40, 12),
        edit_text(668, 108, 44, 40, 12),
        ltext(kNoId, "Inches:", 8, 64, 50, 8),
        ltext(650, "", 62, 64, 100, 8),
        ltext(kNoId, "mm:", 8, 76, 50, 8),
        ltext(652, "", 62, 76, 100, 8),
        push_button(669, "Specify Initial Color", 8, 94, 100, 14),
        push_button(kCancel, "&Cancel", 60, 116, 50, 14),
        def_push_button(IDOK, "&OK", 120, 116, 50, 14),
    };
    return t;
}

DialogTemplate undo_chooser(const char* name, const char* caption) {
    DialogTemplate t{name, caption, 220, 120, kModal, {}, 8, {}};
    t.items = {
        list_box(642, 6, 6, 208, 86),
        push_button(kCancel, "&Cancel", 50, 100, 50, 14),
        def_push_button(IDOK, "&OK", 120, 100, 50, 14),
    };
    return t;
}

DialogTemplate undo_levels() {
    DialogTemplate t{"UndoNum", "Specify Number of Undo Levels", 200, 70, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Levels", 8, 8, 40, 8),
        scroll_bar(206, 8, 20, 140, 10),
        edit_text(207, 156, 19, 34, 12),
        ltext(kNoId, "0", 8, 32, 20, 8),
        rtext(kNoId, "20", 128, 32, 20, 8),
        push_button(kCancel, "&Cancel", 40, 50, 50, 14),
        def_push_button(IDOK, "&OK", 110, 50, 50, 14),
    };
    return t;
}
}  // namespace

std::vector<DialogTemplate> image_dialog_templates() {
    return {image_info(),
            change_info(),
            alpha_views(),
            chooser("SaveImage", false),
            chooser("NewView", true),
            ask_save(),
            new_image(),
            undo_chooser("UndoChoose", "Choose Undo Level"),
            undo_chooser("DeUndoChoose", "Choose De-Undo Level"),
            undo_levels()};
}

void register_image_dialogs() {
    for (DialogTemplate& t : image_dialog_templates()) register_dialog_template(std::move(t));
}
