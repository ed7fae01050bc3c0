#include "core/undo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/dialog_controls.h"
#include "core/dialog_run.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/progress.h"
#include "core/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "resources/dialogs_images.h"
#include "resources/strings.h"

namespace {
using namespace plat;

using undo_chooser_ids::kChoiceList;
using undo_levels_ids::kLevelsBar;
using undo_levels_ids::kLevelsEdit;
constexpr int32_t kMostLevels = 20;
constexpr int64_t kPixelsForThreadedCopy = int64_t(1) << 18;

// Slots the level-bound calls (Undo, De-Undo, undo_latest, undo_drop_redo) look at; never past
// the history's end, which the levels may have been raised beyond since it was made.
int32_t level_slots() { return std::clamp<int32_t>(core.undoWant, 0, core.undoCapacity); }
// Slots that may hold entries: max(undoWant, 1), within the history.
int32_t kept_slots() { return std::min<int32_t>(std::max<int32_t>(core.undoWant, 1), core.undoCapacity); }

Image*& slot(int32_t s) { return core.undo[s]; }

// Exchanges n bytes through a small buffer. A loop swapping in place stalls when the two blocks
// lie at the same offset within their pages, as an entry and its image's rows do: every load
// waits for the store just before it.
void swap_bytes(uint8_t* a, uint8_t* b, size_t n) {
    uint8_t buffer[1024];
    for (size_t at = 0; at < n; at += sizeof buffer) {
        const size_t k = std::min(sizeof buffer, n - at);
        std::memcpy(buffer, a + at, k);
        std::memcpy(a + at, b + at, k);
        std::memcpy(b + at, buffer, k);
    }
}

// While a hold is on, the entries of the history as it was are kept when dropped, so that the
// history can be given back whole.
struct Hold {
    bool on = false;
    std::vector<Image*> slots;  // the history at the start of the hold
    std::vector<Image*> held;   // entries of it dropped since
    bool kept(const Image* entry) const { return std::find(slots.begin(), slots.end(), entry) != slots.end(); }
};
Hold hold;

void free_entry(Image* entry) {
    if (entry == core.newestUndoEntry) core.newestUndoEntry = nullptr;
    if (core.snapshotPixels && entry->pixels == core.snapshotPixels) {
        core.snapshotPixels = nullptr;
        core.snapshotRows = nullptr;
    }
    if (hold.on && hold.kept(entry)) {
        hold.held.push_back(entry);
        return;
    }
    free_image(entry);
}

// Frees the entry in slot s and closes the gap up to slot end - 1, which becomes empty.
void remove_entry(int32_t s, int32_t end) {
    free_entry(slot(s));
    for (int32_t t = s; t + 1 < end; ++t) slot(t) = slot(t + 1);
    slot(end - 1) = nullptr;
}

// The history holds at least undoWant + 4 slots: 0, or 1 when it cannot be had.
int16_t make_room() {
    const int32_t want = std::max<int32_t>(core.undoWant, 0) + 4;
    if (core.undo && core.undoCapacity >= want) return 0;
    auto* grown = static_cast<Image**>(mem_alloc(int64_t(want) * int64_t(sizeof(Image*)), "undo"));
    if (!grown) return 1;
    if (core.undo) {
        std::memcpy(grown, core.undo, size_t(core.undoCapacity) * sizeof(Image*));
        mem_free(core.undo);
    }
    core.undo = grown;
    core.undoCapacity = want;
    return 0;
}

void no_memory_for_undo() { message_box(core.undoWant == 0 ? 38 : 39); }

bool applied(const Image* entry) { return entry && entry->undone == 0; }
bool undone(const Image* entry) { return entry && entry->undone != 0; }

// The owner's newest applied entry among slots 0 .. slots - 1, undone by a swap.
int16_t undo_newest_of(Image* image, int32_t slots) {
    for (int32_t s = 0; s < slots; ++s) {
        Image* entry = slot(s);
        if (!applied(entry) || entry->parent != image) continue;
        if (undo_swap(image, entry, "Undo") != 0) return 1;
        entry->undone = 1;
        return 0;
    }
    return 0;
}

// The slots of the entries a chooser lists, in slot order.
std::vector<int32_t> listed_slots(bool (*listed)(const Image*)) {
    std::vector<int32_t> slots;
    if (!core.undo) return slots;
    for (int32_t s = 0; s < level_slots(); ++s)
        if (listed(slot(s))) slots.push_back(s);
    return slots;
}

// What Undo (De-Undo) can offer; none after message 41 without images, else `nothing`.
std::vector<int32_t> offered_slots(bool (*listed)(const Image*), int16_t nothing) {
    if (core.imageCount == 0) {
        message_box(41);
        return {};
    }
    undo_drop_past_levels();
    std::vector<int32_t> slots = listed_slots(listed);
    if (!core.undo || !slot(0) || slots.empty()) {
        message_box(nothing);
        slots.clear();
    }
    return slots;
}

// Runs a chooser over the listed entries: the chosen slot, or -1 when there is none or the
// chooser was cancelled.
int32_t choose_slot(const std::vector<int32_t>& slots, const char* templateName, DialogProc proc) {
    if (slots.empty()) return -1;
    if (slots.size() == 1) return slots.front();
    core.undoChoiceCancelled = 1;
    run_main_dialog(templateName, proc);
    const int32_t line = core.undoChoicePosition;
    if (core.undoChoiceCancelled || line < 0 || size_t(line) >= slots.size()) return -1;
    return slots[size_t(line)];
}

void fill_choice_list(Hwnd dialog, bool (*listed)(const Image*), bool selectLast) {
    const std::vector<int32_t> slots = listed_slots(listed);
    for (int32_t s : slots) {
        const Image* entry = slot(s);
        char line[320];
        std::snprintf(line, sizeof line, "[%d] %-12s (%s)", int(s + 1), entry->parent->name.c_str(),
                      entry->path.c_str());
        send_dlg_item_message(dialog, kChoiceList, LB_ADDSTRING, 0, text_param(line));
    }
    const int64_t chosen = selectLast && !slots.empty() ? int64_t(slots.size()) - 1 : 0;
    send_dlg_item_message(dialog, kChoiceList, LB_SETCURSEL, uint64_t(chosen));
}

int64_t choice_proc(Hwnd dialog, uint32_t message, uint64_t wParam, bool (*listed)(const Image*), bool selectLast) {
    switch (message) {
        case WM_INITDIALOG:
            fill_choice_list(dialog, listed, selectLast);
            return 1;
        case WM_COMMAND: {
            const uint32_t id = command_id(wParam);
            if (id == IDOK) {
                const int64_t line = send_dlg_item_message(dialog, kChoiceList, LB_GETCURSEL);
                core.undoChoiceCancelled = line < 0 ? 1 : 0;
                core.undoChoicePosition = int16_t(std::max<int64_t>(line, 0));
                end_dialog(dialog, IDOK);
                return 1;
            }
            if (id == undo_chooser_ids::kCancel || id == IDCANCEL) {
                core.undoChoiceCancelled = 1;
                end_dialog(dialog, IDCANCEL);
                return 1;
            }
            return 0;
        }
        case WM_CLOSE:
            core.undoChoiceCancelled = 1;
            end_dialog(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
    }
}

void set_levels_slider(Hwnd dialog, int32_t value) { set_slider(dialog, kLevelsBar, kLevelsEdit, value, 0, kMostLevels); }

// The levels typed into the edit; a box that holds no number keeps the levels as they are, so a
// slip of the keyboard does not drop the history.
int32_t typed_levels(Hwnd dialog) {
    bool ok = false;
    const uint32_t typed = get_dlg_item_uint(dialog, kLevelsEdit, &ok);
    return ok ? int32_t(std::min<uint32_t>(typed, kMostLevels)) : core.undoWant;
}

void levels_scrolled(Hwnd dialog, uint64_t wParam) {
    const auto value = scroll_bar_value(scroll_code(wParam), core.undoWant, scroll_position(wParam));
    if (!value) return;
    core.undoWant = int32_t(std::clamp<int64_t>(*value, 0, kMostLevels));
    scroll_control_set_pos(get_dlg_item(dialog, kLevelsBar), core.undoWant, true);
    set_dlg_item_int(dialog, kLevelsEdit, core.undoWant);
}

// A number typed into the edit is taken when the focus has left it.
void take_left_levels(Hwnd dialog) {
    const uint32_t focused = get_dlg_focus_id(dialog);
    if (focused == core.dialogLastFocus) return;
    const uint32_t left = core.dialogLastFocus;
    core.dialogLastFocus = focused;
    if (left != kLevelsEdit) return;
    const int32_t typed = typed_levels(dialog);
    if (typed == core.undoWant) return;
    core.undoWant = typed;
    scroll_control_set_pos(get_dlg_item(dialog, kLevelsBar), typed, true);
}

void end_levels(Hwnd dialog, int64_t result) {
    undo_drop_past_levels();
    end_dialog(dialog, result);
}
}  // namespace

int16_t undo_save(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Image* owner) {
    if (!owner || !owner->pixels || !owner->rowTable) {
        log_printf("undo_save: the image is not locked\n");
        return 1;
    }
    // Only pixels that exist can be saved or given back.
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, owner->width - 1), y2 = std::min(y2, owner->height - 1);
    if (x1 > x2 || y1 > y2) {
        log_printf("undo_save: the rectangle lies outside the image\n");
        return 1;
    }
    const int32_t w = x2 - x1 + 1, h = y2 - y1 + 1;
    undo_drop_past_levels();
    if (make_room() != 0) {
        no_memory_for_undo();
        return 1;
    }
    // Every pixel of the entry is copied below.
    Image* entry = alloc_image_unfilled(w, h, "iund");
    if (!entry || lock_image(entry) != 0) {
        free_image(entry);
        no_memory_for_undo();
        return 1;
    }
    auto copy_row = [&](int32_t r) {
        std::memcpy(image_pixel(entry, 0, r), image_pixel(owner, x1, y1 + r), size_t(w) * 4);
    };
    // One thread's copy of a large region is most of the wait in a fast operation; a small one
    // costs less than waking the workers.
    if (int64_t(w) * h >= kPixelsForThreadedCopy)
        parallel_rows(0, h - 1, copy_row, [](int32_t) -> int16_t { return 0; });
    else
        for (int32_t r = 0; r < h; ++r) copy_row(r);
    entry->parent = owner;
    entry->originX = x1;
    entry->originY = y1;

    const int32_t n = kept_slots();
    if (slot(n - 1)) {
        free_entry(slot(n - 1));
        slot(n - 1) = nullptr;
    }
    for (int32_t s = n - 2; s >= 0; --s) slot(s + 1) = slot(s);
    entry->path = std::string(string_resource(core.currentOp)).substr(0, 100);
    entry->name = owner->name;
    slot(0) = entry;

    core.targetPixels = owner->pixels;
    core.targetRows = owner->rowTable;
    core.targetWidth = owner->width;
    core.targetHeight = owner->height;
    core.snapshotPixels = entry->pixels;
    core.snapshotRows = entry->rowTable;
    core.snapshotX = x1;
    core.snapshotY = y1;
    core.snapshotWidth = w;
    core.snapshotHeight = h;
    core.newestUndoEntry = entry;
    return 0;
}

int16_t undo_drop_redo(Image* image) {
    core.newestUndoEntry = nullptr;
    if (!core.undo) return 0;
    undo_drop_past_levels();
    const int32_t end = level_slots();
    for (int32_t s = 0; s < end;) {
        const Image* entry = slot(s);
        if (undone(entry) && entry->parent == image)
            remove_entry(s, end);
        else
            ++s;
    }
    if (core.undoWant == 0 && slot(0)) {
        free_entry(slot(0));
        slot(0) = nullptr;
    }
    return 0;
}

int16_t undo_if_last(Image* image) {
    if (!core.undo || !core.newestUndoEntry || core.newestUndoEntry->parent != image) return 0;
    // With no levels the one entry is still the region as it was: a cancelled change goes back.
    undo_newest_of(image, core.undoWant > 0 ? level_slots() : kept_slots());
    return 0;
}

int16_t undo_latest(Image* image) {
    if (!core.undo) return 0;
    return undo_newest_of(image, level_slots());
}

int16_t undo_swap(Image* image, Image* entry, const char* title) {
    if (lock_image(image) != 0) {
        message_box(52);
        return 1;
    }
    if (lock_image(entry) != 0) {
        unlock_image(image);
        message_box(52);
        return 1;
    }
    // The progress pumps messages: nothing may close the image or change the history meanwhile.
    const int16_t wasBusy = core.runBusy;
    core.runBusy = 1;
    // An owner whose size changed since the save swaps only the part that still lies inside it.
    const int32_t x0 = std::max(entry->originX, 0), y0 = std::max(entry->originY, 0);
    const int32_t x1 = std::min(entry->originX + entry->width, image->width);
    const int32_t y1 = std::min(entry->originY + entry->height, image->height);
    uint8_t* const imagePixels = image->pixels;
    const int32_t* const imageRows = image->rowTable;
    uint8_t* const entryPixels = entry->pixels;
    const int32_t* const entryRows = entry->rowTable;
    auto swap_row = [&](int32_t r) {
        const int32_t y = entry->originY + r;
        if (y < y0 || y >= y1 || x0 >= x1) return;
        uint8_t* a = entryPixels + (int64_t(entryRows[r]) + (x0 - entry->originX)) * 4;
        uint8_t* b = imagePixels + (int64_t(imageRows[y]) + x0) * 4;
        swap_bytes(a, b, size_t(x1 - x0) * 4);
    };
    progress_begin(title, entry->height, 2);
    // Every row swaps only its own bytes, so the order does not matter; the progress (which
    // pumps messages) stays on this thread. A small entry costs less than waking the workers.
    const int64_t swapped = x0 < x1 && y0 < y1 ? int64_t(x1 - x0) * (y1 - y0) : 0;
    if (swapped >= kPixelsForThreadedCopy) {
        parallel_rows(0, entry->height - 1, swap_row, [](int32_t done) -> int16_t {
            progress_update(done);
            return 0;
        });
    } else {
        for (int32_t r = 0; r < entry->height; ++r) {
            progress_update(r);
            swap_row(r);
        }
    }
    progress_end();
    core.runBusy = wasBusy;
    unlock_image(image);
    unlock_image(entry);
    return 0;
}

int16_t undo_choose() {
    const std::vector<int32_t> slots = offered_slots(applied, 49);
    const int32_t chosen = choose_slot(slots, "UndoChoose", UNDOPROC);
    if (chosen < 0) return 1;
    Image* owner = slot(chosen)->parent;
    // Every applied entry of the owner up to the chosen one, newest first.
    for (int32_t s : slots) {
        if (s > chosen) break;
        Image* entry = slot(s);
        if (entry->parent != owner) continue;
        if (undo_swap(owner, entry, "Undo") != 0) return 1;
        entry->undone = 1;
    }
    hooks.rerenderViewsOf(owner);
    return 0;
}

int16_t de_undo_choose() {
    const std::vector<int32_t> slots = offered_slots(undone, 64);
    const int32_t chosen = choose_slot(slots, "DeUndoChoose", DEUNDOPROC);
    if (chosen < 0) return 1;
    Image* owner = slot(chosen)->parent;
    // Every undone entry of the owner from the oldest down to the chosen one.
    for (auto it = slots.rbegin(); it != slots.rend() && *it >= chosen; ++it) {
        Image* entry = slot(*it);
        if (entry->parent != owner) continue;
        if (undo_swap(owner, entry, "De-Undo") != 0) return 1;
        entry->undone = 0;
    }
    hooks.rerenderViewsOf(owner);
    return 0;
}

int16_t undo_drop_past_levels() {
    for (int32_t s = kept_slots(); s < core.undoCapacity; ++s)
        if (slot(s)) {
            free_entry(slot(s));
            slot(s) = nullptr;
        }
    return 0;
}

int16_t undo_forget_image(Image* image) {
    core.newestUndoEntry = nullptr;
    if (!image) return 0;
    // A held entry of a freed image is not given back.
    if (hold.on) {
        for (Image*& entry : hold.slots)
            if (entry && entry->parent == image) entry = nullptr;
        for (Image*& entry : hold.held)
            if (entry->parent == image) entry = free_image(entry);
        std::erase(hold.held, nullptr);
    }
    // Every slot, not only those within the levels: no entry may outlive its owner.
    for (int32_t s = 0; s < core.undoCapacity;) {
        if (slot(s) && slot(s)->parent == image)
            remove_entry(s, core.undoCapacity);
        else
            ++s;
    }
    return 0;
}

void undo_hold_begin() {
    undo_hold_end(false);
    hold.on = true;
    hold.slots.assign(core.undo, core.undo + (core.undo ? core.undoCapacity : 0));
}

void undo_hold_end(bool restore) {
    if (!hold.on) return;
    hold.on = false;
    if (restore && core.undo) {
        // What the hold began with, in its order; what came since goes.
        for (int32_t s = 0; s < core.undoCapacity; ++s) {
            if (slot(s) && !hold.kept(slot(s))) free_entry(slot(s));
            slot(s) = nullptr;
        }
        int32_t to = 0;
        for (Image* entry : hold.slots)
            if (entry && to < core.undoCapacity) slot(to++) = entry;
        core.newestUndoEntry = nullptr;
    } else {
        for (Image* entry : hold.held) free_image(entry);
    }
    hold = {};
}

int16_t undo_free_all() {
    undo_hold_end(false);
    if (!core.undo) return 0;
    for (int32_t s = 0; s < core.undoCapacity; ++s)
        if (slot(s)) free_entry(slot(s));
    core.undo = static_cast<Image**>(mem_free(core.undo));
    core.undoCapacity = 0;
    core.newestUndoEntry = nullptr;
    return 0;
}

int64_t UNDOPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    return choice_proc(dialog, message, wParam, applied, false);
}

int64_t DEUNDOPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    return choice_proc(dialog, message, wParam, undone, true);
}

int64_t UNDOLEVPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    switch (message) {
        case WM_INITDIALOG:
            core.dialogLastFocus = 0;
            set_levels_slider(dialog, core.undoWant);
            core.undoLevelsBefore = core.undoWant;
            return 1;
        case WM_HSCROLL:
            levels_scrolled(dialog, wParam);
            return 1;
        case WM_COMMAND: {
            take_left_levels(dialog);
            const uint32_t id = command_id(wParam);
            if (id == IDOK) {
                core.undoWant = typed_levels(dialog);
                end_levels(dialog, IDOK);
                return 1;
            }
            if (id == undo_levels_ids::kCancel || id == IDCANCEL) {
                core.undoWant = core.undoLevelsBefore;
                end_levels(dialog, IDCANCEL);
                return 1;
            }
            return 0;
        }
        case WM_CLOSE:
            core.undoWant = core.undoLevelsBefore;
            end_levels(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
    }
}
