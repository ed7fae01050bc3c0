#include "operations/runner.h"

#include <algorithm>
#include <string>
#include <utility>

#include "areas/mask.h"
#include "areas/state.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/text.h"
#include "core/undo.h"
#include "display/coords.h"
#include "display/image_list.h"
#include "display/paint.h"
#include "display/state.h"
#include "display/views.h"
#include "effects/point_rows.h"
#include "effects/state.h"
#include "operations/catalogue.h"
#include "operations/dispatch.h"
#include "operations/state.h"
#include "operations/trends.h"
#include "platform/invariant.h"
#include "platform/window.h"
#include "resources/command_ids.h"
#include "resources/strings.h"

using plat::Hwnd;

namespace {

constexpr int16_t kDone = 0;
constexpr int16_t kFailed = 1;
constexpr int16_t kRefused = 2;

constexpr int16_t kMessageNoImageMemory = 60;
constexpr int16_t kMessageNoMaskMemory = 62;
constexpr const char* kSelectionOffImageNote = "The area selection does not lie on this image.";

// Set by run_sequence_step for the one run_operation it calls: that run may start while the
// sequence holds runBusy. Any other run asked for while a task runs is refused.
bool sequenceStepCalling = false;

std::string operation_name(int32_t id) { return std::string(string_resource(id)).substr(0, 100); }

void invalidate_view(int32_t v) {
    if (v >= 0 && v < display.viewCount) plat::invalidate_rect(display.viewWnds[size_t(v)], nullptr, false);
}

// The drivers walk the selection's rows through the image's row table, over the image and the
// mask alike: the rectangle must lie on the image and the mask be the image's size.
bool selection_fits(const Image* image) {
    const AreaRect r = areas.areaRect;
    const int32_t W = image->width, H = image->height;
    return areas.maskWidth == W && areas.maskHeight == H && r.x1 >= 0 && r.x1 <= r.x2 && r.x2 < W && r.y1 >= 0 &&
           r.y1 <= r.y2 && r.y2 < H;
}

// Cuts the selection to the image: false when nothing of it is left or the mask is not the
// image's size, so that no driver walks off either.
bool keep_selection_on(const Image* image) {
    if (areas.maskWidth != image->width || areas.maskHeight != image->height) return false;
    AreaRect& r = areas.areaRect;
    r.x1 = std::max(r.x1, 0), r.y1 = std::max(r.y1, 0);
    r.x2 = std::min(r.x2, image->width - 1), r.y2 = std::min(r.y2, image->height - 1);
    return r.x1 <= r.x2 && r.y1 <= r.y2;
}

// What a driver holds while it runs: the image and the mask locked, a cancellable progress
// level. Every exit of a driver gives them back through release().
struct DriverHold {
    Image* image = nullptr;
    bool progressOpen = false;

    // 0, or 1 after its message with nothing held.
    int16_t take(int16_t view) {
        image = display.viewimgs[size_t(view)];
        if (!image->pixels && lock_image(image) != 0) {
            unlock_image(image);
            message_box(kMessageNoImageMemory);
            return kFailed;
        }
        // run_operation refused a selection off the image before the set-up, and set-ups keep
        // what they grow on it; a rectangle off the image here is a fault of ours.
        ZOLT_INVARIANT(selection_fits(image));
        if (!keep_selection_on(image)) {
            log_printf("Operation stopped: the selection lies off the image\n");
            unlock_image(image);
            return kFailed;
        }
        if (!areas.maskPixels) areas.maskPixels = static_cast<uint8_t*>(vmem_lock(areas.maskHandle));
        if (!areas.maskPixels) {
            message_box(kMessageNoMaskMemory);
            unlock_image(image);
            return kFailed;
        }
        return kDone;
    }
    void open_progress() {
        const std::string name = operation_name(core.currentOp);
        progress_begin_cancellable(name.c_str(), areas.areaRect.y2 - areas.areaRect.y1 + 1, 2);
        progressOpen = true;
    }
    void release() {
        if (progressOpen) progress_end();
        progressOpen = false;
        vmem_unlock(areas.maskHandle);
        areas.maskPixels = nullptr;
        unlock_image(image);
    }
};

// The snapshot entry the driver saved is unlocked when the driver ends (unless the engine has
// dropped it).
void unlock_snapshot(const Image* image) {
    Image* entry = core.newestUndoEntry;
    if (entry && entry->parent == image && core.undo && core.undo[0] == entry) unlock_image(entry);
}

// A cancelled or failed change goes back from its snapshot.
int16_t cancel(DriverHold& hold, bool restore) {
    Image* image = hold.image;
    hold.release();
    if (restore) undo_if_last(image);
    return kFailed;
}

enum class Walk { colour, pointMarked, pointAll };

// Below these many pixels handing rows to the pool's threads costs more than they save: a colour
// worker takes a few nanoseconds a pixel, a point worker tens to hundreds. A film frame of
// 640 x 480 pays for them in a colour run (100 frames through Brightness: about 330 ms with
// its rows on one thread, 210 to 230 ms on the pool).
constexpr int64_t kColourPixelsForThreads = int64_t(1) << 17;
constexpr int64_t kPointPixelsForThreads = int64_t(1) << 14;

// The pixel drivers: the rows from the row table, a row's progress first. Workers whose rows are
// independent share the rows among threads once the region is saved: a cancel then puts the whole
// region back from the snapshot, whichever rows were done.
int16_t drive_pixels(int16_t view, Walk walk, bool snapshotAlways) {
    DriverHold hold;
    if (hold.take(view) != kDone) return kFailed;
    Image* image = hold.image;
    hold.open_progress();
    undo_drop_redo(image);

    const AreaRect r = areas.areaRect;
    // The colour and point drivers save their region even with no undo levels, so that a cancel
    // can put back the rows already done; what they saved then goes again at the end.
    bool saved = undo_save(r.x1, r.y1, r.x2, r.y2, image) == 0;
    if (!saved && snapshotAlways) return cancel(hold, false);
    if (saved && !snapshotAlways) unlock_image(core.newestUndoEntry);

    const OpWorkers w = operations.opWorkers;
    uint8_t* const pixels = image->pixels;
    const uint8_t* const mask = areas.maskPixels;
    const int32_t* const rows = image->rowTable;
    const int32_t count = r.x2 - r.x1 + 1;
    auto row = [&](int32_t y) {
        const int32_t s = rows[y];
        uint8_t* p = pixels + (int64_t(s) + r.x1) * 4;
        const uint8_t* m = mask + s + r.x1;
        if (walk == Walk::colour) {
            if (w.colorRow) return w.colorRow(p, m, count);
            for (int32_t i = 0; i < count; ++i, p += 4)
                if (m[i]) w.color(p, m[i]);
        } else {
            for (int32_t i = 0; i < count; ++i, p += 4)
                if (walk == Walk::pointAll || m[i]) w.point(p, r.x1 + i, y, m[i]);
        }
    };
    const int64_t area = int64_t(count) * (r.y2 - r.y1 + 1);
    const auto progress = [](int32_t done) { return progress_update(done); };
    // 2 walks the rows on this thread: when they are not shared, or when parallel_point_rows had
    // no memory for its copy (nothing changed then).
    int16_t shared = 2;
    if (saved && w.rowsIndependent && area >= (walk == Walk::colour ? kColourPixelsForThreads : kPointPixelsForThreads)) {
        // Point rows are worked in copies put in from this thread, so a paint during the run never
        // reads a row half written.
        shared = walk == Walk::colour ? parallel_rows(r.y1, r.y2, row, progress)
                                      : parallel_point_rows(pixels, rows, mask, r.x1, r.y1, r.x2, r.y2, w.point,
                                                            walk == Walk::pointAll, progress);
        if (shared == 1) return cancel(hold, true);
    }
    if (shared == 2) {
        for (int32_t y = r.y1; y <= r.y2; ++y) {
            if (progress_update(y - r.y1) != 0) return cancel(hold, saved);
            row(y);
        }
    }
    hold.release();
    if (snapshotAlways)
        unlock_snapshot(image);
    else if (saved && core.undoWant == 0)
        undo_drop_redo(image);  // with no levels the colour drivers leave no entry
    return kDone;
}

// The area drivers: one call of the engine with the whole pixel and mask blocks.
int16_t drive_area(int16_t view, bool readOnly) {
    DriverHold hold;
    if (hold.take(view) != kDone) return kFailed;
    Image* image = hold.image;
    if (readOnly) {
        core.targetRows = image->rowTable;
        core.targetWidth = image->width;
        core.targetHeight = image->height;
    }
    hold.open_progress();
    if (!readOnly) {
        undo_drop_redo(image);
        const AreaRect e = effects.opExtent;
        if (undo_save(e.x1, e.y1, e.x2, e.y2, image) != 0) return cancel(hold, false);
    }
    if (operations.opWorkers.area(image->pixels, areas.maskPixels) != 0) return cancel(hold, !readOnly);
    hold.release();
    if (!readOnly) unlock_snapshot(image);
    return kDone;
}

using Driver = int16_t (*)(Hwnd, int16_t);

Driver driver_of(OpDriver d) {
    switch (d) {
        case OpDriver::color: return drive_color_op;
        case OpDriver::point: return drive_point_op;
        case OpDriver::pointAll: return drive_point_op_all;
        case OpDriver::pointMasked: return drive_point_op_masked;
        case OpDriver::area: return drive_area_op;
        case OpDriver::read: return drive_read_op;
        case OpDriver::none: break;
    }
    return nullptr;
}

const EngineRow* engine_of_current() {
    const Operation* op = find_operation(core.currentOp);
    if (!op || op->driver == OpDriver::none) return nullptr;
    const EngineRow* row = find_engine(op->id, operation_driver(*op));
    return row && row->setup && workers_fit(row->driver, row->workers) ? row : nullptr;
}

// Re-renders the selection's rectangle, grown by a pixel, in every view of the target.
void redraw_views(Image* target, int16_t runView) {
    const AreaRect r = areas.areaRect;
    const bool makeAlpha = core.currentOp == int16_t(cmd::kOpMakeAlpha);
    for (int32_t i = 0; i < display.viewCount; ++i) {
        if (display.viewimgs[size_t(i)] != target) continue;
        const plat::Rect client = plat::get_client_rect(display.viewWnds[size_t(i)]);
        const int32_t R = client.right, B = client.bottom;
        int32_t x1 = image_to_view_x(r.x1 - 1, i), y1 = image_to_view_y(r.y1 - 1, i);
        int32_t x2 = image_to_view_x(r.x2 + 1, i), y2 = image_to_view_y(r.y2 + 1, i);
        if ((x1 < 0 && x2 < 0) || (R < x1 && R < x2) || (y1 < 0 && y2 < 0) || (B < y1 && B < y2)) continue;
        if (makeAlpha) {
            // The alpha views show what changed; the run's own view is painted afresh.
            if (display.vtype[size_t(i)] == 1)
                view_rerender_rect(i, 0, 0, R, B);
            else if (i == runView)
                invalidate_view(i);
            continue;
        }
        x1 = clamp_long(x1, 0, R), x2 = clamp_long(x2, 0, R);
        y1 = clamp_long(y1, 0, B), y2 = clamp_long(y2, 0, B);
        view_rerender_rect(i, x1, y1, x2, y2);
    }
}

// The entry the step's run saved on its image, at the front of the history; newestUndoEntry was
// cleared before the run.
bool entry_of_step(const Image* stepImage) {
    const Image* entry = core.newestUndoEntry;
    return entry && entry->parent == stepImage && core.undo && core.undo[0] == entry;
}

// Ends a run: runBusy goes whatever way the run ends.
int16_t finish(int16_t answer) {
    core.runBusy = 0;
    return answer;
}

}  // namespace

int16_t drive_color_op(Hwnd, int16_t view) { return drive_pixels(view, Walk::colour, false); }
int16_t drive_point_op(Hwnd, int16_t view) { return drive_pixels(view, Walk::pointMarked, false); }
int16_t drive_point_op_all(Hwnd, int16_t view) { return drive_pixels(view, Walk::pointAll, true); }
int16_t drive_point_op_masked(Hwnd, int16_t view) { return drive_pixels(view, Walk::pointMarked, true); }
int16_t drive_area_op(Hwnd, int16_t view) { return drive_area(view, false); }
int16_t drive_read_op(Hwnd, int16_t view) { return drive_area(view, true); }

int16_t run_operation(Hwnd window, int16_t view) {
    const bool fromSequence = std::exchange(sequenceStepCalling, false);
    // One run at a time: the progress window lets clicks and keys through while a run works.
    if (core.runBusy && !(fromSequence && core.sequenceRunning)) {
        log_printf("Operation refused: a task is running\n");
        return kRefused;
    }
    areas.areaSelectionDone = 1;
    if (view < 0 || view >= display.viewCount || !display.viewimgs[size_t(view)]) {
        invalidate_view(view);
        return kFailed;
    }
    if (logFile) {
        log_printf("Operation : %s\n", operation_name(core.currentOp).c_str());
        log_printf("On : %s\n", plat::get_window_text(window).substr(0, 150).c_str());
    }
    Image* image = display.viewimgs[size_t(view)];
    // The mask build locks the image for the driver; a run that ends before any driver gives the
    // image back as it found it.
    const bool imageWasLocked = image->pixels != nullptr;
    auto end_before_driver = [&](int16_t answer) {
        if (!imageWasLocked && image->pixels) unlock_image(image);
        return finish(answer);
    };
    const int16_t modAlpha = core.modAlpha;
    effects.opOnAlpha = modAlpha == 1 || (modAlpha == 2 && display.vtype[size_t(view)] == 1) ? 1 : 0;
    if (effects.opOnAlpha && !image->hasAlpha) image->hasAlpha = 1;
    core.runBusy = 1;

    if (mask_build(window, view) != 0) {
        invalidate_view(view);
        return end_before_driver(kFailed);
    }
    // A selection left from another image (a build given up, a Redo) may lie off this one.
    if (!selection_fits(image)) {
        log_printf("Operation refused: the selection (%d,%d,%d,%d) with a mask of %d x %d does not lie on the image of "
                   "%d x %d\n",
                   int(areas.areaRect.x1), int(areas.areaRect.y1), int(areas.areaRect.x2), int(areas.areaRect.y2),
                   int(areas.maskWidth), int(areas.maskHeight), int(image->width), int(image->height));
        show_note(kSelectionOffImageNote, nullptr);
        invalidate_view(view);
        return end_before_driver(kFailed);
    }
    if (hooks.sequenceTakesSelection(view)) return finish(kDone);

    const EngineRow* row = engine_of_current();
    if (!row) {
        log_printf("Operation %d cannot run\n", int(core.currentOp));
        invalidate_view(view);
        return end_before_driver(kRefused);
    }
    if (row->setup(image, view) != 0) {
        if (row->refusal == Refusal::runner) invalidate_view(view);
        return end_before_driver(kRefused);
    }
    operations.opDriver = row->driver;
    operations.opWorkers = row->workers;

    // The set-up may have changed the view list (a new image); the run's image is the view's.
    if (view >= display.viewCount || !display.viewimgs[size_t(view)]) return finish(kFailed);
    Image* target = display.viewimgs[size_t(view)];
    core.targetImage = target;
    areas.targetViewIndex = view;
    effects.opFullRedraw = 0;
    const int16_t answer = driver_of(row->driver)(window, view);

    if (row->driver == OpDriver::read || effects.opFullRedraw || answer != kDone) {
        plat::invalidate_rect(window, nullptr, false);
        return finish(answer);
    }
    target->modified = 1;
    redraw_views(target, view);
    if (!core.sequenceRunning) hooks.filmTakeRunResult(target);
    return finish(answer);
}

void sequence_steps_begin() {
    operations.sequenceKeptImages.clear();
    for (const Image* image : core.theimgs)
        if (image && image->modified) operations.sequenceKeptImages.push_back(image);
}

void sequence_steps_end() { operations.sequenceKeptImages.clear(); }

int16_t run_sequence_step() {
    const int32_t v = operations.sequenceTargetView;
    auto first_view_of = [](const Image* image, int32_t otherwise) {
        const int32_t shown = view_of_image(image);
        return shown >= 0 ? shown : otherwise;
    };
    switch (core.currentOp) {
        case kOpSwapTargetSource: {
            Image* oldSource = core.sourceImage;
            core.sourceImage = view_image(v);
            operations.sequenceTargetView = first_view_of(oldSource, 0);
            core.targetImage = view_image(operations.sequenceTargetView);
            return 0;
        }
        case kOpRemoveOtherImages: {
            core.targetImage = view_image(v);
            const std::vector<const Image*>& kept = operations.sequenceKeptImages;
            for (int32_t i = 0; i < display.viewCount;) {
                Image* shown = display.viewimgs[size_t(i)];
                const bool persons = std::find(kept.begin(), kept.end(), shown) != kept.end();
                if (shown && shown != core.sourceImage && shown != core.targetImage && !persons) {
                    const int32_t before = display.viewCount;
                    shown->modified = 0;  // nothing asks to save it
                    view_close(display.viewWnds[size_t(i)]);
                    if (display.viewCount < before) continue;  // the views after it moved down
                }
                ++i;
            }
            operations.sequenceTargetView = first_view_of(core.targetImage, operations.sequenceTargetView);
            core.targetImage = view_image(operations.sequenceTargetView);
            return 0;
        }
        case kOpCloneTargetAsSource: {
            Image* clone = clone_image(core.targetImage);
            if (clone && image_list_add_and_show(clone) == 0)
                core.sourceImage = clone;
            else
                free_image(clone);
            return 0;
        }
        default: break;
    }
    if (v < 0 || v >= display.viewCount) return 0;
    refresh_trend_settings();
    Image* const stepImage = display.viewimgs[size_t(v)];
    core.newestUndoEntry = nullptr;  // so that an entry this run saves is told from any before it
    sequenceStepCalling = true;
    // A step that does not complete has put its region back; the history is then given back as
    // it was, the person's redo entries (which any change drops first) among it.
    undo_hold_begin();
    const int16_t r = run_operation(display.viewWnds[size_t(v)], int16_t(v));
    undo_hold_end(r != kDone);
    sequenceStepCalling = false;
    core.runBusy = 1;  // the sequence is still running
    // The frame takes back one undo step per count: a run that left no applied entry on its image
    // (a new image made, no memory for the undo) must not count, or the take-back would undo the
    // person's own earlier change.
    const bool leftEntry = entry_of_step(stepImage) && core.newestUndoEntry->undone == 0;
    const int16_t op = core.currentOp;
    if (r == kDone && leftEntry && operations.opDriver != OpDriver::read && op != int16_t(cmd::kOpClip) &&
        op != int16_t(cmd::kOpClipAlpha))
        ++operations.opsThisFrame;
    // A failed or cancelled run fails the frame. A refusal does not: settings that change nothing
    // at this frame (a trend at 0) still give a good frame.
    return r == kFailed ? 1 : 0;
}
