/*
 * Edits the list of operations for a sequence run and sets the run's options. The left list box
 * shows the operation catalogue; the right one mirrors film.sequenceOps row for row, because the
 * array is changed first and the box follows only when that succeeded. leftRow and rightRow carry
 * the selections between messages. Options go into film as they are clicked, while the target
 * image and a non-zero applyMode are set on acceptance.
 */
#include "film/apply_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/state.h"
#include "display/views.h"
#include "film/state.h"
#include "operations/catalogue.h"
#include "operations/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "resources/dialogs_sequence.h"

namespace {
constexpr int16_t kNoMemory = 68;
using namespace apply_ids;

int32_t leftRow = 0;   // the operations list's selection
int32_t rightRow = 0;  // the selected operations list's selection

// An id missing from the catalogue gives an empty name, so its row is still inserted and rows keep
// matching entries.
std::string operation_name(int16_t id) {
    const Operation* op = find_operation(id);
    return op ? std::string(operation_display_name(*op)).substr(0, 100) : std::string();
}

// The row serves as catalogue index because the box is filled in catalogue order; a sorting list
// box would break this. The clamp needs at least one catalogue entry.
int16_t left_row_id() {
    const auto table = operation_catalogue();
    return table[size_t(std::clamp<int64_t>(leftRow, 0, int64_t(table.size()) - 1))].id;
}

void insert_row(plat::Hwnd dialog, int32_t row, int16_t id) {
    const std::string name = operation_name(id);
    plat::send_dlg_item_message(dialog, kSelected, plat::LB_INSERTSTRING, uint64_t(row), plat::text_param(name.c_str()));
}

// Inserts after the selected row and selects the new entry, so repeated adds keep the order in
// which they were made. With three entries and row 1 selected, the new one goes to row 2 and the
// old row 2 moves to 3; with no selection (-1) it goes to row 0.
void add_operation(plat::Hwnd dialog) {
    if (film.sequenceOpCount == 0) rightRow = -1;
    // After a delete of the last entry the selection lies beyond the list: add at its end.
    const int32_t row = std::clamp(rightRow + 1, 0, film.sequenceOpCount);
    const int16_t id = left_row_id();
    if (oplist_insert(row, id) != 0) return;
    insert_row(dialog, row, id);
    rightRow = row;
    plat::send_dlg_item_message(dialog, kSelected, plat::LB_SETCURSEL, uint64_t(rightRow));
}

void replace_operation(plat::Hwnd dialog) {
    if (rightRow < 0 || rightRow > film.sequenceOpCount) return;
    // Decided before oplist_set, which raises the count when it appends; tested afterwards, an
    // append would look like a replacement and ask for the delete of a missing row.
    const bool appends = rightRow == film.sequenceOpCount;
    const int16_t id = left_row_id();
    if (oplist_set(rightRow, id) != 0) return;
    // A list box has no message that changes a row's text, so the row is deleted and inserted
    // anew, and the selection has to be set again.
    if (!appends) plat::send_dlg_item_message(dialog, kSelected, plat::LB_DELETESTRING, uint64_t(rightRow));
    insert_row(dialog, rightRow, id);
    plat::send_dlg_item_message(dialog, kSelected, plat::LB_SETCURSEL, uint64_t(rightRow));
}

// rightRow keeps its value, so the entry that moves up becomes the selected one. Deleting row 2 of
// three leaves rightRow 2 equal to the count, where add and replace both append.
void delete_operation(plat::Hwnd dialog) {
    if (rightRow < 0 || rightRow >= film.sequenceOpCount) return;
    if (oplist_delete(rightRow) != 0) return;
    plat::send_dlg_item_message(dialog, kSelected, plat::LB_DELETESTRING, uint64_t(rightRow));
    plat::send_dlg_item_message(dialog, kSelected, plat::LB_SETCURSEL, uint64_t(rightRow));
}

void open_apply_dialog(plat::Hwnd dialog) {
    leftRow = 0;
    rightRow = 0;
    int32_t row = 0;
    for (const Operation& op : operation_catalogue()) {
        const std::string name = std::string(operation_display_name(op)).substr(0, 100);
        plat::send_dlg_item_message(dialog, kOperations, plat::LB_ADDSTRING, 0, plat::text_param(name.c_str()));
        // Add takes the row shown selected, so the recorded row is the current operation's too.
        if (op.id == core.currentOp) leftRow = row;
        ++row;
    }
    plat::send_dlg_item_message(dialog, kOperations, plat::LB_SETCURSEL, uint64_t(leftRow));

    // Each opening makes the current operation the first of the list.
    oplist_set(0, core.currentOp);
    for (int32_t i = 0; i < film.sequenceOpCount; ++i) insert_row(dialog, i, film.sequenceOps[i]);
    plat::send_dlg_item_message(dialog, kSelected, plat::LB_SETCURSEL, 0);

    // Indexed by areaListMode; APPLYPROC goes back with id - kAreaPrevious, so the three ids must
    // be consecutive and in this order.
    const uint32_t radios[] = {kAreaPrevious, kAreaFollow, kAreaList};
    plat::check_radio_button(dialog, kAreaPrevious, kAreaList, radios[std::clamp(film.areaListMode, 0, 2)]);
    plat::check_dlg_button(dialog, kUseImageList, film.useImageList != 0);
    plat::check_dlg_button(dialog, kUseSettingsList, film.useOpSettingsList != 0);

    if (core.imageCount <= 0) return;
    int32_t targetRow = 0;
    // An empty slot gets a blank row, which keeps the combo box row equal to the index in theimgs
    // that accept uses.
    for (size_t i = 0; i < core.theimgs.size(); ++i) {
        const Image* image = core.theimgs[i];
        plat::send_dlg_item_message(dialog, kTarget, plat::CB_ADDSTRING, 0,
                                    plat::text_param(image ? image->name.c_str() : ""));
        if (image && image == core.targetImage) targetRow = int32_t(i);
    }
    plat::send_dlg_item_message(dialog, kTarget, plat::CB_SETCURSEL, uint64_t(targetRow));
}

void accept(plat::Hwnd dialog) {
    if (core.imageCount > 0 && !core.theimgs.empty()) {
        // CB_GETCURSEL gives -1 with nothing selected, which the clamp turns into row 0.
        const int64_t row = plat::send_dlg_item_message(dialog, kTarget, plat::CB_GETCURSEL);
        core.targetImage = core.theimgs[size_t(std::clamp<int64_t>(row, 0, int64_t(core.theimgs.size()) - 1))];
        if (view_image(operations.sequenceTargetView) != core.targetImage)
            if (const int32_t v = view_of_image(core.targetImage); v >= 0) operations.sequenceTargetView = v;
    }
    // Mode 1 (kAreaFollow) makes the run wait for the next selection; modes 0 and 2 start it at
    // once.
    film.applyMode = film.areaListMode == 1 ? 2 : 1;
    plat::end_dialog(dialog, plat::IDOK);
}
}  // namespace

// The edits call this before they touch the array. After a 0, more than ten entries are free, so
// an edit can write at the count without testing the capacity itself.
int16_t oplist_reserve() {
    if (!film.sequenceOps) {
        film.sequenceOps = static_cast<int16_t*>(mem_alloc(100, "opli"));
        film.sequenceOpCapacity = film.sequenceOps ? 50 : 0;
        film.sequenceOpCount = 0;
    }
    if (!film.sequenceOps) {
        message_box(kNoMemory);
        return 1;
    }
    // At 40 entries the capacity of 50 becomes (50 + 8) * 2 = 116, and at 106 entries it becomes
    // 248.
    if (film.sequenceOpCount >= film.sequenceOpCapacity - 10) {
        const int32_t capacity = (film.sequenceOpCapacity + 8) * 2;
        auto* made = static_cast<int16_t*>(mem_alloc(int64_t(capacity) * int64_t(sizeof(int16_t)), "opli"));
        if (!made) {
            message_box(kNoMemory);
            return 1;
        }
        std::copy(film.sequenceOps, film.sequenceOps + film.sequenceOpCount, made);
        mem_free_named(film.sequenceOps, "opli");
        film.sequenceOps = made;
        film.sequenceOpCapacity = capacity;
    }
    return 0;
}

int16_t oplist_set(int32_t index, int16_t id) {
    if (index < 0 || index > film.sequenceOpCount || oplist_reserve() != 0) return 1;
    film.sequenceOps[index] = id;
    if (index == film.sequenceOpCount) film.sequenceOpCount += 1;
    return 0;
}

int16_t oplist_insert(int32_t index, int16_t id) {
    if (index < 0 || index > film.sequenceOpCount || oplist_reserve() != 0) return 1;
    // The ranges overlap and move up, so the copy runs from the back; from the front it would
    // overwrite entries not yet moved. Inserting 9 at index 1 of 5, 6, 7 gives 5, 9, 6, 7.
    std::copy_backward(film.sequenceOps + index, film.sequenceOps + film.sequenceOpCount,
                       film.sequenceOps + film.sequenceOpCount + 1);
    film.sequenceOps[index] = id;
    film.sequenceOpCount += 1;
    return 0;
}

int16_t oplist_delete(int32_t index) {
    if (index < 0 || index >= film.sequenceOpCount || oplist_reserve() != 0) return 1;
    std::copy(film.sequenceOps + index + 1, film.sequenceOps + film.sequenceOpCount, film.sequenceOps + index);
    film.sequenceOpCount -= 1;
    return 0;
}

int16_t oplist_free() {
    if (film.sequenceOps) film.sequenceOps = static_cast<int16_t*>(mem_free_named(film.sequenceOps, "opli"));
    film.sequenceOpCount = 0;
    film.sequenceOpCapacity = 0;
    return 0;
}

int64_t APPLYPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    using namespace plat;
    switch (message) {
        case WM_INITDIALOG:
            open_apply_dialog(dialog);
            return 1;
        case WM_CLOSE:
            film.applyMode = 0;
            end_dialog(dialog, IDCANCEL);
            return 1;
        case WM_COMMAND:
            switch (command_id(wParam)) {
                case kOperations: {
                    const int64_t row = send_dlg_item_message(dialog, kOperations, LB_GETCURSEL);
                    // The row is taken before the double-click test, so a double click adds the
                    // row it hit. With no selection (-1) the previous row stays in use.
                    if (row >= 0) leftRow = int32_t(row);
                    if (command_notification(wParam) == LBN_DBLCLK) add_operation(dialog);
                    return 1;
                }
                case kSelected:
                    // A -1 is stored as it is: add then inserts at the top, and replace and delete
                    // do nothing.
                    rightRow = int32_t(send_dlg_item_message(dialog, kSelected, LB_GETCURSEL));
                    return 1;
                case kAdd:
                    add_operation(dialog);
                    return 1;
                case kReplace:
                    replace_operation(dialog);
                    return 1;
                case kDelete:
                    delete_operation(dialog);
                    return 1;
                case kUseImageList:
                    film.useImageList = is_dlg_button_checked(dialog, kUseImageList) ? 1 : 0;
                    return 1;
                case kUseSettingsList:
                    film.useOpSettingsList = is_dlg_button_checked(dialog, kUseSettingsList) ? 1 : 0;
                    return 1;
                case kAreaPrevious:
                case kAreaFollow:
                case kAreaList: {
                    const uint32_t id = command_id(wParam);
                    film.areaListMode = int32_t(id - kAreaPrevious);
                    check_radio_button(dialog, kAreaPrevious, kAreaList, id);
                    return 1;
                }
                case IDOK:
                    accept(dialog);
                    return 1;
                case kCancel:
                case IDCANCEL:
                    // Changes to the list and the options are already in film and stay there;
                    // applyMode 0 marks the cancel.
                    film.applyMode = 0;
                    end_dialog(dialog, IDCANCEL);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}
