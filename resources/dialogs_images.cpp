/*
 * Builds the ten modal templates of the image and undo dialogs from eight builders, two of which
 * make a pair of templates each. Dialogs that show the facts of an image share add_facts(), which
 * stacks label and value rows; the others list their controls in place. Value fields start as
 * empty text with an id of their own, so that they can be filled by id later.
 * register_image_dialogs() builds the full set and moves each template into the platform's
 * registry.
 */
#include "resources/dialogs_images.h"

#include <iterator>

#include "resources/dialog_style.h"

namespace {
using namespace plat;
using namespace dialog_style;
using namespace image_facts_ids;

// The facts block of an image: a label and its value, one row each.
struct FactRow {
    // Points to the text and does not own it; the tables below use string literals, which live as
    // long as the program.
    const char* label;
    uint32_t id;
};
// Appends two items per row, 11 units apart: the label at x and the value at x + 54. Called with x
// 112, the values run from 166 to 286, which fits the 300 wide dialogs. With count 0 nothing is
// added.
void add_facts(DialogTemplate& t, const FactRow* rows, size_t count, int32_t x, int32_t y) {
    for (size_t i = 0; i < count; ++i, y += 11) {
        t.items.push_back(ltext(kNoId, rows[i].label, x, y, 52, 8));
        // SS_NOPREFIX shows an ampersand in a name or path as it is; without it the character
        // would vanish and underline the next letter.
        t.items.push_back(ltext(rows[i].id, "", x + 54, y, 120, 8, SS_NOPREFIX));
    }
}

DialogTemplate image_info() {
    DialogTemplate t{"ImgInfo", "Image Information", 300, 150, kModal, {}, 8, {}};
    t.items.push_back(list_box(kImageList, 6, 6, 100, 120));
    const FactRow rows[] = {{"Name:", kFactName},   {"Pixels:", kFactPixels}, {"DPI:", kFactDpi},
                            {"Inches:", kFactInches}, {"mm:", kFactMm},       {"Path:", kFactPath},
                            {"Format:", kFactFormat}, {"Bits:", kFactBits},   {"Alpha:", kFactAlpha},
                            {"Parent:", kFactParent}};
    // Ten rows from y 6 put the last one at 6 + 9 * 11 = 105, ending at 113, clear of the OK
    // button at 130. An eleventh row would still fit, a twelfth would end at 135 and run into it.
    add_facts(t, rows, std::size(rows), 112, 6);
    t.items.push_back(def_push_button(IDOK, "&OK", 125, 130, 50, 14));
    return t;
}

// Name, DPI, parent and alpha are controls the user can change; pixels, inches, mm, path, format
// and bits are static text. Paired values stand in two columns, at x 160 and 206. The 80 units of
// height of the parent combo box include its dropped list, so the rows beneath it are covered only
// while the list is open.
DialogTemplate change_info() {
    using namespace change_info_ids;
    DialogTemplate t{"ChangeDlg", "Change Image Information", 330, 176, kModal, {}, 8, {}};
    t.items = {
        list_box(kChangeList, 6, 6, 100, 140),
        ltext(kNoId, "Name:", 112, 8, 40, 8),
        edit_text(kChangeName, 160, 6, 120, 12),
        ltext(kNoId, "Pixels:", 112, 24, 40, 8),
        ltext(kChangeWidth, "", 160, 24, 40, 8),
        ltext(kChangeHeight, "", 206, 24, 40, 8),
        ltext(kNoId, "DPI:", 112, 40, 40, 8),
        edit_text(kChangeXDpi, 160, 38, 40, 12),
        edit_text(kChangeYDpi, 206, 38, 40, 12),
        ltext(kNoId, "Inches:", 112, 56, 40, 8),
        ltext(kChangeXInches, "", 160, 56, 40, 8),
        ltext(kChangeYInches, "", 206, 56, 40, 8),
        ltext(kNoId, "mm:", 112, 68, 40, 8),
        ltext(kChangeXMm, "", 160, 68, 40, 8),
        ltext(kChangeYMm, "", 206, 68, 40, 8),
        ltext(kNoId, "Parent:", 112, 84, 40, 8),
        combo_box(kChangeParent, 160, 82, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
        check_box(kChangeAlpha, "Image Has Alpha", 112, 100, 100, 10),
        ltext(kNoId, "Path:", 112, 116, 40, 8),
        ltext(kChangePath, "", 160, 116, 164, 8, SS_NOPREFIX),
        ltext(kNoId, "Format:", 112, 128, 40, 8),
        ltext(kChangeFormat, "", 160, 128, 60, 8),
        ltext(kNoId, "Bits:", 112, 140, 40, 8),
        ltext(kChangeBits, "", 160, 140, 40, 8),
        push_button(kCancel, "&Cancel This Change", 112, 156, 90, 14),
        def_push_button(IDOK, "&OK", 230, 156, 50, 14),
    };
    return t;
}

DialogTemplate alpha_views() {
    using namespace alpha_views_ids;
    DialogTemplate t{"VAlphaDlg", "Display Alpha View", 200, 110, kModal, {}, 8, {}};
    t.items = {
        list_box(kViewList, 6, 6, 188, 70),
        check_box(kAlphaBox, "Display Alpha", 6, 82, 90, 10),
        def_push_button(IDOK, "&OK", 140, 90, 50, 14),
    };
    return t;
}

// "SaveImage" serves saving, cloning and the source; "NewView" adds the alpha box.
DialogTemplate chooser(const char* name, bool alphaBox) {
    // Both names get the same caption and the same ids for the shared controls, so code written
    // for one template finds its controls in the other.
    DialogTemplate t{name, "Select Image to Save", 300, 130, kModal, {}, 8, {}};
    using namespace chooser_ids;
    t.items.push_back(list_box(kImageList, 6, 6, 100, 100));
    const FactRow rows[] = {{"Name:", kFactName},     {"Pixels:", kFactPixels}, {"DPI:", kFactDpi},
                            {"Inches:", kFactInches}, {"mm:", kFactMm},         {"Alpha:", kFactAlpha},
                            {"Parent:", kFactParent}, {"Changed:", kFactChanged}};
    add_facts(t, rows, std::size(rows), 112, 6);
    // The eight fact rows end at 6 + 7 * 11 + 8 = 91 and the buttons start at 110, so the box at
    // 96 fits between them. Without it the gap stays empty and nothing else moves.
    if (alphaBox) t.items.push_back(check_box(kNewViewAlpha, "Display Alpha", 112, 96, 90, 10));
    t.items.push_back(push_button(kCancel, "&Cancel", 112, 110, 50, 14));
    t.items.push_back(def_push_button(IDOK, "&OK", 180, 110, 50, 14));
    return t;
}

// The three answers have ids of their own, not IDOK or IDCANCEL. Save is the default button. The
// question text starts empty and, like the prompt, has an id through which it can be set.
DialogTemplate ask_save() {
    using namespace ask_save_ids;
    DialogTemplate t{"AskSave", "Closing Last View on Image", 280, 74, kModal, {}, 8, {}};
    t.items = {
        icon(kNoId, "9912", 10, 9),
        ltext(kAskQuestion, "", 36, 8, 236, 8, SS_NOPREFIX),
        ltext(kAskPrompt, "Do you want to save the image before closing?", 36, 24, 236, 8),
        push_button(kAskKeep, "&Cancel, do not close", 6, 52, 86, 14),
        push_button(kAskDiscard, "Close &Without saving", 97, 52, 86, 14),
        def_push_button(kAskSave, "&Save before closing", 188, 52, 86, 14),
    };
    return t;
}

// Name, inches and mm reuse the ids 644, 650 and 652 of the facts block, but here 644 is an edit
// box and not static text. Ids need to be unique only within one dialog.
DialogTemplate new_image() {
    using namespace new_image_ids;
    DialogTemplate t{"NewImage", "New Image Details", 233, 136, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Name:", 8, 10, 50, 8),
        edit_text(kNewName, 62, 8, 100, 12),
        ltext(kNoId, "Pixels X, Y:", 8, 28, 50, 8),
        edit_text(kNewWidth, 62, 26, 40, 12),
        edit_text(kNewHeight, 108, 26, 40, 12),
        ltext(kNoId, "DPI X, Y:", 8, 46, 50, 8),
        edit_text(kNewXDpi, 62, 44, 40, 12),
        edit_text(kNewYDpi, 108, 44, 40, 12),
        ltext(kNoId, "Inches:", 8, 64, 50, 8),
        ltext(kNewInches, "", 62, 64, 100, 8),
        ltext(kNoId, "mm:", 8, 76, 50, 8),
        ltext(kNewMm, "", 62, 76, 100, 8),
        push_button(kNewColor, "Specify Initial Color", 8, 94, 100, 14),
        push_button(kCancel, "&Cancel", 60, 116, 50, 14),
        def_push_button(IDOK, "&OK", 120, 116, 50, 14),
    };
    return t;
}

// One layout for undo and de-undo: the ids are the same in both, so only the template name and the
// caption tell them apart.
DialogTemplate undo_chooser(const char* name, const char* caption) {
    using namespace undo_chooser_ids;
    DialogTemplate t{name, caption, 220, 120, kModal, {}, 8, {}};
    t.items = {
        list_box(kChoiceList, 6, 6, 208, 86),
        push_button(kCancel, "&Cancel", 50, 100, 50, 14),
        def_push_button(IDOK, "&OK", 120, 100, 50, 14),
    };
    return t;
}

DialogTemplate undo_levels() {
    using namespace undo_levels_ids;
    // The 0 and 20 under the bar are fixed text and do not set its range. If the range changes,
    // the right label has to change with it; it is right-aligned to end at 148, where the bar ends
    // (8 + 140).
    DialogTemplate t{"UndoNum", "Specify Number of Undo Levels", 200, 70, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Levels", 8, 8, 40, 8),
        scroll_bar(kLevelsBar, 8, 20, 140, 10),
        edit_text(kLevelsEdit, 156, 19, 34, 12),
        ltext(kNoId, "0", 8, 32, 20, 8),
        rtext(kNoId, "20", 128, 32, 20, 8),
        push_button(kCancel, "&Cancel", 40, 50, 50, 14),
        def_push_button(IDOK, "&OK", 110, 50, 50, 14),
    };
    return t;
}
}  // namespace

std::vector<DialogTemplate> image_dialog_templates() {
    // A new builder takes effect only once it is listed here, as registration walks this list.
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
    // Moving spares a second copy of every item list; the vector is a temporary that ends with the
    // loop.
    for (DialogTemplate& t : image_dialog_templates()) register_dialog_template(std::move(t));
}
