#include "film/sequence_controls.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/dialog_controls.h"
#include "core/dialog_run.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/text.h"
#include "film/film_render.h"
#include "film/film_store.h"
#include "film/film_window.h"
#include "film/sequence_lists.h"
#include "film/state.h"
#include "operations/trends.h"
#include "platform/common_dialogs.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "resources/strings.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/dialogs_film.h"

namespace {
using namespace sequence_controls_ids;

// The largest count these dialogs take; a larger typed number is held to it rather than cut.
constexpr uint32_t kMaxTypedCount = 65535;

int32_t focusRecord = 0;
int32_t outputTypeRow = 0;  // the list's selected row  // the control focused at the last command; -1 once the dialog closes

uint32_t focused_id(plat::Hwnd dialog) {
    const plat::Hwnd focus = plat::get_focus();
    for (uint32_t id : {kTotalEdit, kBeginEdit, kFinishEdit, kCurrentEdit, kPathEdit, kExtensionEdit, kCurrentBar,
                        kSaveResultBox})
        if (focus && plat::get_dlg_item(dialog, id) == focus) return id;
    return 0;
}

// A count typed into an edit, held to 0..65535: a number of any length beyond that is held to
// 65535. Text that is no number reads as 0, as in the operation controls.
int32_t typed_count(plat::Hwnd dialog, uint32_t id) {
    bool ok = false;
    const uint32_t value = plat::get_dlg_item_uint(dialog, id, &ok);
    if (!ok) {
        const std::string text = plat::get_dlg_item_text(dialog, id);
        const size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
        const bool digits = first != std::string::npos &&
                            std::all_of(text.begin() + ptrdiff_t(first), text.begin() + ptrdiff_t(last) + 1,
                                        [](char c) { return c >= '0' && c <= '9'; });
        return digits ? int32_t(kMaxTypedCount) : 0;
    }
    return int32_t(std::min(value, kMaxTypedCount));
}

void show_current(plat::Hwnd dialog) {
    set_slider(dialog, kCurrentBar, kCurrentEdit, film.currentFrame, 1, std::max(film.totalFrames, 1));
}

// The path edits joined and split into opat, onam, oext.
void take_output_path(plat::Hwnd dialog) {
    const std::string path = plat::get_dlg_item_text(dialog, kPathEdit).substr(0, 100);
    std::string extension = plat::get_dlg_item_text(dialog, kExtensionEdit).substr(0, 100);
    const std::string joined = extension.empty() || extension[0] == '.' ? path + extension : path + "." + extension;
    split_path(core.opat, core.onam, core.oext, joined);
}

void show_output_path(plat::Hwnd dialog) {
    // Joined as the frames' paths are, with "/", so what is shown is where the frames go.
    std::string directory = core.opat;
    if (!directory.empty() && directory.back() != '\\' && directory.back() != '/') directory += '/';
    plat::set_dlg_item_text(dialog, kPathEdit, directory + core.onam);
    plat::set_dlg_item_text(dialog, kExtensionEdit, core.oext);
}

// "Specify": the file chooser starts from the output file; a chosen file becomes the output path.
void specify_output(plat::Hwnd dialog) {
    take_output_path(dialog);
    core.full = build_path(core.opat, core.onam, core.oext);
    split_path(core.mpat, core.mnam, core.mext, core.full);
    if (seq_pick_output_file() != 0) return;
    split_path(core.opat, core.onam, core.oext, core.full);
    show_output_path(dialog);
}

// A number typed into the total or current edit takes effect once the focus leaves it.
void commit_on_focus_change(plat::Hwnd dialog) {
    const auto now = int32_t(focused_id(dialog));
    if (focusRecord == -1 || now == focusRecord) return;
    if (focusRecord == int32_t(kCurrentEdit)) {
        const auto typed = int32_t(std::clamp<int64_t>(typed_count(dialog, kCurrentEdit), 1,
                                                       std::max(film.totalFrames, 1)));
        if (typed != film.currentFrame) {
            film.currentFrame = typed;
            plat::scroll_control_set_pos(plat::get_dlg_item(dialog, kCurrentBar), typed, true);
        }
    } else if (focusRecord == int32_t(kTotalEdit)) {
        const int32_t typed = typed_count(dialog, kTotalEdit);
        if (typed != film.totalFrames) {
            film.totalFrames = typed;
            film.currentFrame = std::clamp(film.currentFrame, 1, std::max(film.totalFrames, 1));
            const plat::Hwnd bar = plat::get_dlg_item(dialog, kCurrentBar);
            plat::scroll_control_set_range(bar, 1, std::max(film.totalFrames, 1), false);
            plat::scroll_control_set_pos(bar, film.currentFrame, true);
        }
    }
    focusRecord = now;
}

void fill_output_types(plat::Hwnd dialog) {
    outputTypeRow = 0;
    int32_t row = 0;
    for (const OfferedOutputType& type : kOfferedOutputTypes) {
        const int id = type.id;
        const std::string text = std::string(string_resource(id)).substr(0, 100);
        plat::send_dlg_item_message(dialog, kOutputTypeList, plat::LB_ADDSTRING, 0, plat::text_param(text.c_str()));
        if (id == 801 + film.sequenceOutputType) outputTypeRow = row;
        ++row;
    }
    plat::send_dlg_item_message(dialog, kOutputTypeList, plat::LB_SETCURSEL, uint64_t(outputTypeRow));
}

// OK: everything is read first; the checks then may keep the dialog open.
void sequence_ok(plat::Hwnd dialog) {
    const int32_t row = std::clamp(outputTypeRow, 0, int32_t(std::size(kOfferedOutputTypes)) - 1);
    const auto chosen = int16_t(kOfferedOutputTypes[row].id - 801);
    if (chosen != film.sequenceOutputType) {
        if (core.mainWindow) {
            const plat::Hmenu menu = plat::get_menu(core.mainWindow);
            plat::check_menu_item(menu, uint32_t(801 + film.sequenceOutputType), false);
            plat::check_menu_item(menu, uint32_t(801 + chosen), true);
        }
        film.sequenceOutputType = chosen;
    }
    film.totalFrames = typed_count(dialog, kTotalEdit);
    film.beginFrame = typed_count(dialog, kBeginEdit);
    film.finishFrame = typed_count(dialog, kFinishEdit);
    film.currentFrame = typed_count(dialog, kCurrentEdit);
    film.saveResult = plat::is_dlg_button_checked(dialog, kSaveResultBox) ? 1 : 0;
    take_output_path(dialog);
    int16_t message = 0;
    if (film.totalFrames < 2) {
        message = 32;
        film.currentFrame = film.totalFrames - 1;
    } else if (film.currentFrame > film.totalFrames) {
        message = 30;
        film.currentFrame = film.totalFrames - 1;
    } else if (film.currentFrame < 1) {
        message = 46;
        film.currentFrame = 1;
    }
    if (message) {
        message_box(message);
        plat::set_dlg_item_int(dialog, kCurrentEdit, film.currentFrame);
        return;
    }
    focusRecord = -1;
    plat::end_dialog(dialog, 1);
}

}  // namespace

FrameCounters frame_counters() {
    return {film.beginFrame, film.finishFrame, film.currentFrame, film.filmCurrentFrame};
}

void restore_frame_counters(const FrameCounters& counters) {
    film.beginFrame = counters.begin;
    film.finishFrame = counters.finish;
    film.currentFrame = counters.current;
    film.filmCurrentFrame = counters.filmCurrent;
}

int16_t apply_total_frames_change() {
    // A change the store cannot follow leaves every counter as it was before it.
    const FrameCounters before = frame_counters();
    film.beginFrame = 1;
    film.finishFrame = film.totalFrames;
    if (film.currentFrame > film.totalFrames) {
        film.currentFrame = film.totalFrames / 2;
        film.filmCurrentFrame = std::max(film.currentFrame - 1, 0);
    }
    // A store that already has the new count (a loaded film) is left alone.
    if (core.showFilm && film.filmFrames && film.filmStoreCount != film.totalFrames) {
        if (film_resize_frame_count(film.lastFrameCount, film.totalFrames) != 0) {
            film.totalFrames = film.lastFrameCount;
            restore_frame_counters(before);
            return 0;
        }
        film_frame_changed(-1);
    }
    // Trends that cannot follow a growth keep the old total, so no trend is shorter than it;
    // the film store may keep the frames it got, as after a loaded film.
    if (trends_rescale(film.lastFrameCount, film.totalFrames) != 0) {
        film.totalFrames = film.lastFrameCount;
        restore_frame_counters(before);
        return 0;
    }
    film.filmCurrentFrame = std::clamp(film.filmCurrentFrame, 0, std::max(film.totalFrames - 1, 0));
    film.lastFrameCount = film.totalFrames;
    return 0;
}

int16_t seq_pick_output_file() {
    plat::FileDialogRequest request;
    request.owner = core.mainWindow;
    request.title = "Specify Output File";
    request.filters = {{"All Images (*.*)", "*.*"}};
    request.filterIndex = 1;
    const std::string start = build_path(core.mpat, core.mnam, core.mext);
    request.fileName = start.size() <= 4 ? std::string() : start;
    request.initialDir = core.mpat;
    request.defaultExt = core.mext;
    request.overwritePrompt = true;
    request.hideReadOnly = true;
    request.maxChars = 250;
    plat::FileDialogAnswer answer;
    if (!plat::file_dialog(request, answer) || answer.paths.empty()) {
        if (core.mainWindow) plat::invalidate_rect(core.mainWindow, nullptr, true);
        return 1;
    }
    core.full = answer.paths.front();
    return 0;
}

int64_t SEQSET(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    using namespace plat;
    switch (message) {
        case WM_INITDIALOG:
            focusRecord = 0;
            set_dlg_item_uint(dialog, kTotalEdit, uint32_t(film.totalFrames));
            set_dlg_item_uint(dialog, kBeginEdit, uint32_t(film.beginFrame));
            set_dlg_item_uint(dialog, kFinishEdit, uint32_t(film.finishFrame));
            show_current(dialog);
            check_dlg_button(dialog, kSaveResultBox, film.saveResult != 0);
            show_output_path(dialog);
            fill_output_types(dialog);
            return 1;
        case WM_HSCROLL: {
            const auto moved = scroll_bar_value(scroll_code(wParam), film.currentFrame, scroll_position(wParam));
            if (!moved) return 1;
            film.currentFrame = int32_t(std::clamp<int64_t>(*moved, 1, std::max(film.totalFrames, 1)));
            if (scroll_code(wParam) != SB_THUMBTRACK)
                scroll_control_set_pos(get_dlg_item(dialog, kCurrentBar), film.currentFrame, true);
            set_dlg_item_int(dialog, kCurrentEdit, film.currentFrame);
            return 1;
        }
        case WM_CLOSE:
            focusRecord = -1;
            film.totalFrames = film.lastFrameCount;
            end_dialog(dialog, 2);
            return 1;
        case WM_COMMAND:
            switch (command_id(wParam)) {
                case 1:
                    sequence_ok(dialog);
                    return 1;
                case kCancel:
                case 2:
                    focusRecord = -1;
                    film.totalFrames = film.lastFrameCount;
                    end_dialog(dialog, 2);
                    return 1;
                case kSpecify:
                    specify_output(dialog);
                    commit_on_focus_change(dialog);
                    return 1;
                case kOutputTypeList: {
                    const int64_t row = send_dlg_item_message(dialog, kOutputTypeList, LB_GETCURSEL);
                    if (row >= 0) outputTypeRow = int32_t(row);
                    commit_on_focus_change(dialog);
                    return 1;
                }
                default:
                    commit_on_focus_change(dialog);
                    return 0;
            }
        default:
            return 0;
    }
}

int64_t SEQMAXPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    using namespace plat;
    using sequence_maximum_ids::kCancel;
    using sequence_maximum_ids::kNumberEdit;
    switch (message) {
        case WM_INITDIALOG:
            set_dlg_item_uint(dialog, kNumberEdit, uint32_t(film.maxOpsPerFrame));
            return 1;
        case WM_VSCROLL: {
            const int64_t typed = get_dlg_item_uint(dialog, kNumberEdit);
            if (scroll_code(wParam) == SB_LINEUP)
                set_dlg_item_uint(dialog, kNumberEdit, uint32_t(std::min<int64_t>(typed + 1, UINT32_MAX)));
            else if (scroll_code(wParam) == SB_LINEDOWN)
                set_dlg_item_uint(dialog, kNumberEdit, uint32_t(std::max<int64_t>(typed - 1, 1)));
            return 1;
        }
        case WM_CLOSE:
            end_dialog(dialog, 2);
            return 1;
        case WM_COMMAND:
            switch (command_id(wParam)) {
                case 1: {
                    const int32_t wanted = std::max(typed_count(dialog, kNumberEdit), 1);
                    // The count follows the lists only once they were resized.
                    if (wanted != film.maxOpsPerFrame && seq_resize_slot_lists(film.maxOpsPerFrame, wanted) == 0)
                        film.maxOpsPerFrame = wanted;
                    end_dialog(dialog, 1);
                    return 1;
                }
                case kCancel:
                case 2:
                    end_dialog(dialog, 2);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}
