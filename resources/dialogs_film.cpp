/*
 * Builds the five modal dialog templates of the film strip and hands them to the platform's
 * template registry. Each builder fills a local template with a caption, a size and controls at
 * fixed positions, then returns it by value. film_dialog_templates() collects the results and
 * register_film_dialogs() passes them on one by one. No state is kept between calls, so each call
 * builds the whole set anew.
 */
#include "resources/dialogs_film.h"

#include "resources/dialog_style.h"

namespace {
using namespace plat;
using namespace dialog_style;

// Cancel is kCancel (9490), not IDCANCEL, and OK is the bare value 1, which is IDOK.
DialogTemplate sequence_controls() {
    using namespace sequence_controls_ids;
    DialogTemplate t{"SeqBox", "Sequence Controls", 250, 176, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Total frames :", 6, 8, 70, 8),
        edit_text(kTotalEdit, 80, 6, 40, 12),
        ltext(kNoId, "Begin frame :", 6, 24, 70, 8),
        edit_text(kBeginEdit, 80, 22, 40, 12),
        ltext(kNoId, "Finish frame :", 130, 24, 60, 8),
        edit_text(kFinishEdit, 194, 22, 40, 12),
        ltext(kNoId, "Current frame :", 6, 40, 70, 8),
        scroll_bar(kCurrentBar, 80, 41, 108, 10),
        edit_text(kCurrentEdit, 194, 38, 40, 12),
        check_box(kSaveResultBox, "Save Result", 6, 56, 80, 12),
        list_box(kOutputTypeList, 6, 72, 140, 52),
        ltext(kNoId, "Output path and name :", 6, 128, 100, 8),
        edit_text(kPathEdit, 6, 138, 160, 12),
        edit_text(kExtensionEdit, 170, 138, 30, 12),
        push_button(kSpecify, "Specify", 204, 138, 40, 12),
        def_push_button(1, "&OK", 60, 156, 50, 14),
        push_button(kCancel, "&Cancel", 140, 156, 50, 14),
    };
    return t;
}

// The vertical scroll bar starts at x 141, one unit after the edit box ends (100 + 40), and shares
// its height, so the two look like one number field with arrows.
DialogTemplate sequence_maximum() {
    using namespace sequence_maximum_ids;
    DialogTemplate t{"SeqMax", "Maximum Operations Per Frame", 180, 84, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Operations per frame :", 6, 10, 90, 8),
        edit_text(kNumberEdit, 100, 8, 40, 12),
        scroll_bar(kNumberArrows, 141, 8, 9, 12, SBS_VERT),
        ltext(kNoId, "(Only relevant to MULTIPLE Sequential Lists)", 6, 30, 168, 8),
        def_push_button(1, "&OK", 30, 60, 50, 14),
        push_button(kCancel, "&Cancel", 100, 60, 50, 14),
    };
    return t;
}

// The only film template whose Cancel is the standard IDCANCEL; the other four use 9490.
DialogTemplate film_resolution() {
    using namespace film_resolution_ids;
    DialogTemplate t{"ResBox", "Filmstrip Resolution", 200, 110, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Film frame X resolution :", 6, 8, 110, 8),
        edit_text(kWidthEdit, 120, 6, 40, 12),
        ltext(kNoId, "Film frame Y resolution :", 6, 24, 110, 8),
        edit_text(kHeightEdit, 120, 22, 40, 12),
        push_button(kMatchOutputAspect, "Match Output Aspect Ratio", 6, 42, 120, 14),
        push_button(kMatchOutputSize, "Match Output Size", 6, 60, 90, 14),
        push_button(kSetToDefault, "Set to Default", 100, 60, 90, 14),
        def_push_button(IDOK, "OK", 30, 88, 50, 14),
        push_button(IDCANCEL, "Cancel", 110, 88, 50, 14),
    };
    return t;
}

DialogTemplate eject_film() {
    using namespace eject_ids;
    // The id namespace is opened inside each builder because names repeat between them: kHelp is
    // 9492 here and 799 in frame_rate(). Opened together at file scope, the plain names would be
    // ambiguous.
    DialogTemplate t{"EjectDlg", "Eject Film Strip", 180, 84, kModal, {}, 8, {}};
    t.items = {
        push_button(kSaveFirst, "&Save film strip before ejecting", 10, 6, 160, 14),
        def_push_button(IDOK, "&OK  - Eject film strip and discard", 10, 24, 160, 14),
        push_button(kCancel, "&CANCEL  - Do not eject", 10, 42, 160, 14),
        push_button(kHelp, "&Help", 10, 60, 160, 14),
    };
    return t;
}
// None of the buttons is made the default one, and OK sends 9290 instead of IDOK.
DialogTemplate frame_rate() {
    using namespace frame_rate_ids;
    DialogTemplate t{"RateDlg", "Animation (File) Frame Rate", 180, 90, kModal, {}, 8, {}};
    t.items = {
        ltext(kNoId, "Milliseconds per frame :", 6, 8, 100, 8),
        edit_text(kMillisEdit, 120, 6, 40, 12),
        ltext(kNoId, "Frames per second :", 6, 24, 100, 8),
        edit_text(kFpsEdit, 120, 22, 40, 12),
        ltext(kNoId, "Jiffies (per frame) :", 6, 40, 100, 8),
        edit_text(kJiffiesEdit, 120, 38, 40, 12),
        push_button(kOk, "&OK", 6, 68, 50, 14),
        push_button(kCancel, "&Cancel", 64, 68, 50, 14),
        push_button(kHelp, "&Help", 122, 68, 50, 14),
    };
    return t;
}
}  // namespace

std::vector<DialogTemplate> film_dialog_templates() {
    return {sequence_controls(), sequence_maximum(), film_resolution(), eject_film(), frame_rate()};
}

void register_film_dialogs() {
    // The loop keeps the temporary vector alive until it ends, so moving out of its elements is
    // fine: nobody reads them afterwards.
    for (DialogTemplate& t : film_dialog_templates()) register_dialog_template(std::move(t));
}
