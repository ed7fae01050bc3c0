/*
 * Builds the one template of the mask, Transparency Control, and registers it with the platform.
 * The upper part is a fixed list of a hidden frame and four profile buttons; three equal slider
 * rows and OK are appended after it.
 */
#include "resources/dialogs_mask.h"

#include "resources/dialog_style.h"

namespace {
using namespace plat;
using namespace dialog_style;

DialogTemplate transparency() {
    using namespace transparency_ids;
    DialogTemplate t{"TranDlg", "Transparency Control", 220, 138, kModal, {}, 8, {}};
    // The profile is painted by the dialog itself where the frame sits, so the frame stays hidden.
    DialogItem frame = static_shape(kProfileFrame, SS_BLACKFRAME, 7, 5, 94, 56);
    // Clears just the visibility bit and leaves the other style bits of the frame as they were.
    frame.style &= ~WS_VISIBLE;
    // Assigning replaces the whole list, so this must come before the rows are appended.
    t.items = {
        frame,
        push_button(kFlat, "Flat", 110, 6, 102, 12),
        push_button(kSoftEdges, "Soft Edges", 110, 20, 102, 12),
        push_button(kBroadEdgeFade, "Broad Edge Fade", 110, 34, 102, 12),
        push_button(kConicalFade, "Conical Fade", 110, 48, 102, 12),
    };
    struct Row {
        const char* label;
        uint32_t bar, edit, trend;
    };
    const Row rows[] = {{"Level", kLevelBar, kLevelEdit, kLevelTrend},
                        {"Edge Fade", kEdgeFadeBar, kEdgeFadeEdit, kEdgeFadeTrend},
                        {"Grow", kGrowBar, kGrowEdit, kGrowTrend}};
    int32_t y = 68;
    // Rows start at y 68, 84 and 100. The offsets centre the label, bar and edit box on one line:
    // for y 68 all three have their middle at 74.
    for (const Row& row : rows) {
        t.items.push_back(ltext(kNoId, row.label, 7, y + 2, 40, 8));
        t.items.push_back(scroll_bar(row.bar, 48, y + 1, 88, 10));
        t.items.push_back(edit_text(row.edit, 140, y, 28, 12));
        t.items.push_back(push_button(row.trend, "Trend", 172, y, 40, 12));
        y += 16;
    }
    t.items.push_back(def_push_button(IDOK, "&OK", 85, 118, 50, 14));
    return t;
}
}  // namespace

std::vector<DialogTemplate> mask_dialog_templates() { return {transparency()}; }

void register_mask_dialogs() {
    for (DialogTemplate& t : mask_dialog_templates()) register_dialog_template(std::move(t));
}
