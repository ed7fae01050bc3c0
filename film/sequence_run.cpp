#include "film/sequence_run.h"

#include <algorithm>
#include <string>
#include <vector>

#include "areas/area_files.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/undo.h"
#include "display/image_list.h"
#include "display/paint.h"
#include "display/state.h"
#include "display/views.h"
#include "film/film_export.h"
#include "film/film_store.h"
#include "film/state.h"
#include "formats/file_commands.h"
#include "formats/image_load.h"
#include "operations/controls_window.h"
#include "operations/project_files.h"
#include "operations/runner.h"
#include "operations/state.h"
#include "platform/window.h"

namespace {

constexpr int16_t kMessageSourceMissing = 47;
constexpr int16_t kMessageTargetMissing = 48;
constexpr int16_t kFirstSequenceOnlyStep = 3190;  // ids above it become current without their controls
constexpr int16_t kAviTypes[] = {15, 16};

// One list as the loaders read it: its entries and how many are in use.
struct ListRef {
    char* const* entries = nullptr;
    int32_t count = 0;
};

ListRef target_list() { return {film.targetList.entries, std::max(film.targetList.count, 0)}; }

// The slot's list of one kind, empty when the slot or the arrays do not exist.
ListRef slot_list(char*** lists, const int32_t* counts, int32_t slot) {
    if (slot < 0 || slot >= film.maxOpsPerFrame || slot >= film.seqSlotCount || !lists || !counts) return {};
    return {lists[slot], std::max(counts[slot], 0)};
}

const char* entry_at(ListRef list, int32_t i) {
    const char* e = i >= 0 && i < list.count ? list.entries[i] : nullptr;
    return e ? e : "";
}
bool is_previous(const char* entry) { return entry[0] == '<'; }

// The entry that governs frame f: entry f, or past the list's end its final entry.
const char* governing_entry(ListRef list, int32_t f) { return entry_at(list, std::min(f, list.count - 1)); }

// The last real path at or before frame f, 0 when there is none.
int32_t previous_path_index(ListRef list, int32_t f) {
    for (int32_t j = std::min(f, list.count - 1); j >= 0; --j) {
        const char* e = entry_at(list, j);
        if (e[0] && !is_previous(e)) return j;
    }
    return 0;
}

// The last entry at or before frame f that is not "<use previous file>" (an empty one counts);
// -1 when there is none.
int32_t previous_named_index(ListRef list, int32_t f) {
    for (int32_t j = std::min(f, list.count - 1); j >= 0; --j)
        if (!is_previous(entry_at(list, j))) return j;
    return -1;
}

bool is_view(int32_t v) { return v >= 0 && v < display.viewCount; }
// The sequence's target is read afresh each time: loaders and the sequence-only steps move it.
Image* target_image() { return view_image(operations.sequenceTargetView); }

void repaint_view(int32_t v) {
    const plat::Hwnd window = display.viewWnds[size_t(v)];
    plat::invalidate_rect(window, nullptr, false);
    plat::update_window(window);
}

// A loaded file, or null after the reader's message. A path that names no file (an empty entry,
// "<use previous file>" with nothing before it) gets the loader's own message.
Image* load_entry(const char* path, int16_t missingMessage) {
    if (!path[0] || is_previous(path)) {
        message_box(missingMessage);
        return nullptr;
    }
    return load_image_file(nullptr, path);
}

// Only an image the run loaded is ever replaced and freed by a later frame's load: a picture of
// the person's own (the target or source the run began with, or one a step moved into place)
// stays open, and the loaded one gets a view of its own.
bool loaded_by_run(const Image* image) {
    const std::vector<Image*>& loaded = film.seqLoadedImages;
    return image && std::find(loaded.begin(), loaded.end(), image) != loaded.end();
}

// Lists the image and shows it in a view of its own. 0, or 1 when it could not be listed (it is
// freed) or no view shows it (the list keeps it).
int16_t add_and_show(Image* image, int32_t& shownIn) {
    if (image_list_add_and_show(image) != 0) {
        free_image(image);
        return 1;
    }
    shownIn = view_of_image(image);
    return shownIn < 0 ? 1 : 0;
}

// The new image takes the old one's place in the image list and in every view that showed it,
// and the old one goes with its undo entries. Every pointer to the old image is moved, so none
// is left to a freed picture.
void replace_image(Image* old, Image* image) {
    std::replace(core.theimgs.begin(), core.theimgs.end(), old, image);
    std::replace(film.seqLoadedImages.begin(), film.seqLoadedImages.end(), old, image);
    if (core.sourceImage == old) core.sourceImage = image;
    if (core.targetImage == old) core.targetImage = image;
    std::vector<int32_t> shown;
    for (int32_t v = 0; v < display.viewCount; ++v) {
        if (display.viewimgs[size_t(v)] != old) continue;
        display.viewimgs[size_t(v)] = image;
        display.nuked[size_t(v)] = 1;
        display.vzoom[size_t(v)] = 0;
        shown.push_back(v);
    }
    undo_forget_image(old);
    free_image(old);
    view_update_titles(image);
    for (int32_t v : shown) repaint_view(v);
}

bool in_history(const Image* entry) {
    for (int32_t s = 0; s < core.undoCapacity; ++s)
        if (core.undo[s] == entry) return true;
    return false;
}

// Undoes the frame's entries newest first, each on its own image; an entry no longer in the
// history, or not its owner's newest applied one, is left alone rather than undo another.
void take_back_frame() {
    for (auto it = film.seqFrameEntries.rbegin(); it != film.seqFrameEntries.rend(); ++it) {
        Image* entry = *it;
        if (!core.undo || !in_history(entry) || entry->undone) continue;
        Image* owner = entry->parent;
        const int32_t levels = std::min(core.undoWant, core.undoCapacity);
        Image* newest = nullptr;
        for (int32_t s = 0; s < levels && !newest; ++s)
            if (core.undo[s] && core.undo[s]->parent == owner && !core.undo[s]->undone) newest = core.undo[s];
        if (newest == entry) undo_latest(owner);
    }
}

// After the last frame its taken-back entries go, so the history is the person's again and the
// levels restored do not push the person's entries out behind them.
void drop_taken_back() {
    std::vector<Image*> owners;
    for (Image* entry : film.seqFrameEntries) {
        const bool takenBack = core.undo && in_history(entry) && entry->undone;
        if (takenBack && std::find(owners.begin(), owners.end(), entry->parent) == owners.end())
            owners.push_back(entry->parent);
    }
    for (Image* owner : owners) undo_drop_redo(owner);
    film.seqFrameEntries.clear();
}

bool writes_avi() {
    const int16_t type = film.sequenceOutputType;
    return film.saveResult && std::find(std::begin(kAviTypes), std::end(kAviTypes), type) != std::end(kAviTypes);
}

// Puts the frame into the film strip and shows it there at once.
void insert_into_film(Image* image, int32_t frame) {
    film.filmDirtyFrame = frame;
    film.filmCurrentFrame = frame;
    film_insert_frame(image, frame);
    film_frame_changed(frame);
    plat::update_window(film.filmWindow);
}

// A saved frame is the run's output, not a save of the picture: the target keeps its own path and
// modified flag, so changes the person has not saved are still offered for saving.
int16_t save_frame(Image* image) {
    if (!image) return 1;
    const std::string path = image->path;
    const int16_t modified = image->modified;
    const int16_t failed = save_sequence_frame(image);
    image->path = path;
    image->modified = modified;
    return failed;
}

// One step of the frame with the bookkeeping of its undo entry: 0, or 1 when it failed or was
// cancelled.
int16_t run_step() {
    const int32_t counted = operations.opsThisFrame;
    const int16_t failed = run_sequence_step();
    if (operations.opsThisFrame > counted && core.newestUndoEntry) film.seqFrameEntries.push_back(core.newestUndoEntry);
    return failed;
}

}  // namespace

int16_t seq_load_target(int32_t f) {
    const ListRef list = target_list();
    if (!list.entries || list.count == 0) return 0;
    const char* governing = governing_entry(list, f);
    Image* shown = target_image();
    const bool reuse = is_previous(governing) || (shown && shown->sourceFrame != -1);
    const char* path = nullptr;
    if (reuse)
        path = entry_at(list, previous_path_index(list, f));
    else if (f < list.count)
        path = entry_at(list, f);
    else {
        message_box(kMessageTargetMissing);
        return 1;
    }
    Image* image = load_entry(path, kMessageTargetMissing);
    if (!image) return 1;

    const int32_t v = operations.sequenceTargetView;
    const bool hasWindow = is_view(v) && plat::is_window(display.viewWnds[size_t(v)]);
    // A view that shows nothing (its first target failed) is filled like a first frame.
    if (f == film.beginFrame - 1 || !hasWindow || !loaded_by_run(shown)) {
        int32_t shownIn = -1;
        if (add_and_show(image, shownIn) != 0) return 1;
        film.seqLoadedImages.push_back(image);
        operations.sequenceTargetView = shownIn;
        return 0;
    }
    replace_image(shown, image);
    return 0;
}

int16_t seq_load_source(int32_t slot, int32_t f) {
    const ListRef list = slot_list(film.seqs, film.nseqs, slot);
    if (!list.entries || list.count == 0) return 0;
    Image* source = core.sourceImage;
    const char* path = nullptr;
    if (is_previous(governing_entry(list, f))) {
        if (source && (source->sourceFrame != -1 || film.sequenceOpCount > 1))
            path = entry_at(list, previous_path_index(list, f));
        else if (f < list.count && source)
            return 0;  // the still source stays
        else {
            message_box(kMessageSourceMissing);
            return 1;
        }
    } else if (f < list.count) {
        path = entry_at(list, f);
    } else {
        message_box(kMessageSourceMissing);
        return 1;
    }
    Image* image = load_entry(path, kMessageSourceMissing);
    if (!image) return 1;

    if (!source || source == target_image() || image_list_find(source) < 0 || !loaded_by_run(source)) {
        if (image_list_add_and_show(image) != 0) {
            free_image(image);
            return 1;
        }
        film.seqLoadedImages.push_back(image);
        core.sourceImage = image;
        return 0;
    }
    replace_image(source, image);
    core.sourceImage = image;
    return 0;
}

int16_t seq_load_area_file(int32_t slot, int32_t f) {
    const ListRef list = slot_list(film.seqa, film.nseqa, slot);
    if (!list.entries) return 0;
    const int32_t q = previous_named_index(list, f);
    // With none, the file read last is read again.
    if (q >= 0) core.arfl = entry_at(list, q);
    return area_file_read() != 0 ? 1 : 0;
}

int16_t seq_load_op_settings(int32_t slot, int32_t f) {
    const ListRef list = slot_list(film.seqo, film.nseqo, slot);
    if (!list.entries) return 0;
    const int32_t q = previous_named_index(list, f);
    if (q >= 0) core.opfl = entry_at(list, q);
    return read_settings_file(core.opfl.c_str()) != 0 ? 1 : 0;
}

int16_t seq_run() {
    if (!is_view(operations.sequenceTargetView)) operations.sequenceTargetView = 0;
    const int16_t startOp = core.currentOp;
    const int32_t startLevels = core.undoWant;
    const int32_t startFrame = film.currentFrame;
    const int32_t opCount = film.sequenceOps ? std::max(film.sequenceOpCount, 0) : 0;
    // Room for every step of a frame. When the frame is taken back, its steps come on top of the
    // person's own levels, so the run pushes none of the person's entries out.
    if (core.accumulateChanges)
        core.undoWant = std::max(core.undoWant, opCount);
    else if (opCount > 0)
        core.undoWant += opCount;

    core.runBusy = 1;
    core.sequenceRunning = 1;
    progress_sequence_begin("Zolt Sequence", film.finishFrame - film.beginFrame + 1);
    const bool avi = writes_avi();
    if (avi) seq_avi_begin();
    film.seqFrameEntries.clear();
    film.seqLoadedImages.clear();
    sequence_steps_begin();

    for (film.currentFrame = film.beginFrame - 1; film.currentFrame < film.finishFrame; ++film.currentFrame) {
        const int32_t f = film.currentFrame;
        operations.opsThisFrame = 0;
        film.seqFrameEntries.clear();
        bool failed = film.useImageList && seq_load_target(f) != 0;
        for (int32_t i = 0; i < opCount && !failed; ++i) {
            if (film.useImageList && i < film.maxOpsPerFrame && seq_load_source(i, f) != 0) failed = true;
            if (film.areaListMode == 2 && seq_load_area_file(i, f) != 0) failed = true;
            if (film.useOpSettingsList && seq_load_op_settings(i, f) != 0) failed = true;
            const int16_t op = film.sequenceOps[i];
            if (op != core.currentOp) {
                if (op < kFirstSequenceOnlyStep) select_operation(core.currentOp, op);
                core.currentOp = op;
            }
            // The operation runs only when CANCEL was not seen; a cancelled or failed step ends
            // the run, and its frame is not kept.
            if (progress_sequence_update(f - film.beginFrame + 1) != 0 || run_step() != 0) {
                failed = true;
                film.currentFrame = film.finishFrame;
            }
        }
        Image* result = target_image();
        if (!failed && film.saveResult && save_frame(result) != 0) {
            core.progressCancelled = 1;
            failed = true;
            film.currentFrame = film.finishFrame;
        }
        if (!failed && film.filmWindow) insert_into_film(result, f);
        if (!core.accumulateChanges) take_back_frame();
    }

    if (avi) seq_avi_end();
    if (!core.accumulateChanges) drop_taken_back();
    film.seqFrameEntries.clear();
    film.seqLoadedImages.clear();
    sequence_steps_end();
    if (is_view(operations.sequenceTargetView)) {
        const plat::Rect client = plat::get_client_rect(display.viewWnds[size_t(operations.sequenceTargetView)]);
        view_rerender_rect(operations.sequenceTargetView, 0, 0, client.right, client.bottom);
    }
    progress_sequence_end();
    film.currentFrame = startFrame;
    core.runBusy = 0;
    core.sequenceRunning = 0;
    if (core.currentOp != startOp) {
        select_operation(core.currentOp, startOp);
        core.currentOp = startOp;
    }
    core.undoWant = startLevels;
    return 0;
}

int16_t seq_take_selection(int32_t view) {
    if (film.applyMode != 2) return 0;
    operations.sequenceTargetView = view;
    film.applyMode = 0;
    seq_run();
    return 1;
}
