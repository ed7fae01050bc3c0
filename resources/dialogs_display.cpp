/*
 * Lays out the window size dialog and the display information dialog and registers both by moving
 * them out of a freshly built vector. The first is a fixed list of controls, since its parts
 * differ in kind; the second is made from a table of rows, each giving a caption and an empty
 * value label. The ids decide which control the dialog's code reads or fills.
 */
#include "resources/dialogs_display.h"

#include "resources/dialog_style.h"

namespace {
using namespace plat;
using namespace dialog_style;

// The views and the film window both have fields captioned X and Y, so only the ids tell them
// apart. Labels sit 2 units below the top of their field, which centres 8 units of text on a field
// of 12.
DialogTemplate window_sizes() {
    DialogTemplate t{"WinSize", "Set Window Sizes", 276, 150, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Views:", 8, 6, 60, 8),
        list_box(window_sizes_ids::kViewList, 8, 16, 140, 62),
        ltext(kNoId, "X:", 156, 18, 10, 8),
        edit_text(window_sizes_ids::kViewX, 168, 16, 36, 12),
        ltext(kNoId, "Y:", 156, 34, 10, 8),
        edit_text(window_sizes_ids::kViewY, 168, 32, 36, 12),
        push_button(window_sizes_ids::kMatchImage, "Match Image", 210, 15, 58, 14),
        push_button(window_sizes_ids::kMatchAspect, "Match Aspect", 210, 31, 58, 14),
        ltext(kNoId, "Film window:", 8, 86, 60, 8),
        ltext(kNoId, "X:", 8, 100, 10, 8),
        edit_text(window_sizes_ids::kFilmX, 20, 98, 36, 12),
        ltext(kNoId, "Y:", 62, 100, 10, 8),
        edit_text(window_sizes_ids::kFilmY, 74, 98, 36, 12),
        push_button(window_sizes_ids::kMatchFrame, "Match Frame", 118, 97, 58, 14),
        check_box(window_sizes_ids::kViewAdjust, "Rescale with Main window", 8, 118, 140, 10),
        check_box(window_sizes_ids::kKeepAspect, "Maintain Aspect Ratio", 8, 132, 140, 10),
        def_push_button(IDOK, "OK", 210, 128, 58, 14),
    };
    return t;
}

DialogTemplate display_info() {
    DialogTemplate t{"DispInfo", "Display Information", 190, 122, kModal, {}, 8, {}};
    struct Row {
        const char* label;
        uint32_t id;
    };
    using namespace display_info_ids;
    const Row rows[] = {{"Bits per pixel:", kDepth}, {"Palette depth:", kColorBits}, {"Colors:", kColors},
                        {"Width:", kWidth},          {"Height:", kHeight},           {"Recommended mode:", kMode}};
    int32_t y = 10;
    for (const Row& row : rows) {
        t.items.push_back(ltext(kNoId, row.label, 10, y, 80, 8));
        t.items.push_back(ltext(row.id, "", 94, y, 86, 8));
        // Six rows put y at 10, 22, 34, 46, 58 and 70, and the last ends at 78. A seventh would
        // end at 90, still above the OK button at 98; an eighth would run into it.
        y += 12;
    }
    t.items.push_back(def_push_button(IDOK, "OK", 70, 98, 50, 14));
    return t;
}
}  // namespace

std::vector<DialogTemplate> display_dialog_templates() { return {window_sizes(), display_info()}; }

void register_display_dialogs() {
    for (DialogTemplate& t : display_dialog_templates()) register_dialog_template(std::move(t));
}
