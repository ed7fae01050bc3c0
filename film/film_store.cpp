/*
 * Owns the strip's frame images and their thumbnail handles as two parallel arrays in the shared
 * film state. The arrays have their own counts, filmStoreCount and filmThumbSlots, and are
 * released by separate routines, so code that moves frames has to move both. A run's result enters
 * through film_take_run_result, is scaled into a slot by film_insert_frame, and film_frame_changed
 * then leaves the thumbnail to the next paint. Scaling shows progress with filmInUse raised, and
 * closing the window, changing the frame count or changing the frame size is refused while it is
 * up.
 */
#include "film/film_store.h"

#include <algorithm>
#include <vector>

#include "core/dialog_run.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/system_box.h"
#include "film/state.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/dialogs_film.h"

namespace {
constexpr int32_t kSpareSlots = 100;

// Worked out in 64 bits so that adding the spare slots to a very large count cannot overflow. A
// negative count is taken as 0: 30 frames give 130 slots, -5 gives 100.
int64_t slots_for(int32_t count) { return int64_t(std::max(count, 0)) + kSpareSlots; }

// The frames both totalFrames and the store have: totalFrames may run ahead of the store.
int32_t usable_frames() { return film.filmFrames ? std::clamp(film.totalFrames, 0, film.filmStoreCount) : 0; }

void copy_rgb(const uint8_t* from, uint8_t* to) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

}  // namespace

// Both arrays are obtained before the old thumbnails go, so a failure leaves filmFrameBitmaps and
// filmThumbSlots untouched. On success the thumbnail array is already installed, while the frame
// array is only returned: the caller has to store it and set filmStoreCount.
Image** film_alloc_empty_frames(int32_t count) {
    auto* frames = static_cast<Image**>(mem_alloc_numbered(slots_for(count) * int64_t(sizeof(Image*)), 27));
    if (!frames) return nullptr;
    auto* thumbs = static_cast<plat::Hbitmap*>(mem_alloc_numbered(slots_for(count) * int64_t(sizeof(plat::Hbitmap)), 28));
    if (!thumbs) {
        mem_free(frames);
        return nullptr;
    }
    film_free_frame_bitmaps();
    film.filmFrameBitmaps = thumbs;
    film.filmThumbSlots = int32_t(slots_for(count));
    return frames;
}

// The old images are freed before the new arrays are requested. After a failure there is therefore
// no store at all: filmFrames is null and filmStoreCount 0.
int16_t film_alloc_used() {
    film_free();
    film.filmFrames = film_alloc_empty_frames(film.totalFrames);
    if (film.filmFrames) {
        film.filmStoreCount = std::max(film.totalFrames, 0);
        return 0;
    }
    show_error_box("No real memory for film image", "Error");
    return 1;
}

Image** film_alloc_frame_array(int32_t count, int32_t width, int32_t height) {
    auto* frames = static_cast<Image**>(mem_alloc_numbered(slots_for(count) * int64_t(sizeof(Image*)), 26));
    if (!frames) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        frames[i] = alloc_image(width, height, "fflm");
        // The failing index is the number of images made so far: a failure at i = 3 frees slots 0
        // to 2 and then the array.
        if (!frames[i]) return film_free_frame_array(frames, i);
    }
    return frames;
}

Image** film_free_frame_array(Image** frames, int32_t count) {
    if (!frames) return nullptr;
    for (int32_t i = 0; i < count; ++i)
        if (frames[i]) frames[i] = free_image(frames[i]);
    mem_free(frames);
    return nullptr;
}

// Takes ownership of the array and its images. It must not be the array already installed, since
// that one is freed first. The count has to match the slots, as film_free later walks exactly that
// many. Thumbnails are left alone.
void film_install_frames(Image** frames, int32_t count) {
    film_free();
    film.filmFrames = frames;
    film.filmStoreCount = frames ? std::max(count, 0) : 0;
}

// The stored pointer becomes null and the count 0 together, so a second call finds nothing to
// free. Thumbnail bitmaps survive this call.
int16_t film_free() {
    film.filmFrames = film_free_frame_array(film.filmFrames, film.filmStoreCount);
    film.filmStoreCount = 0;
    return 0;
}

int16_t film_free_frame_bitmaps() {
    if (!film.filmFrameBitmaps) return 0;
    // Goes by filmThumbSlots, not by the frame count: film_alloc_used has already set
    // filmStoreCount to 0 through film_free when this runs.
    for (int32_t i = 0; i < film.filmThumbSlots; ++i)
        if (film.filmFrameBitmaps[i]) plat::delete_object(film.filmFrameBitmaps[i]);
    film.filmFrameBitmaps = static_cast<plat::Hbitmap*>(mem_free(film.filmFrameBitmaps));
    film.filmThumbSlots = 0;
    return 0;
}

// Runs over filmStoreCount rather than totalFrames, so images in slots past a smaller totalFrames
// are freed too. Each slot takes the answer of free_image, and the pending render brings the strip
// up to date at the next paint.
int16_t film_eject() {
    for (int32_t i = 0; film.filmFrames && i < film.filmStoreCount; ++i)
        if (film.filmFrames[i]) film.filmFrames[i] = free_image(film.filmFrames[i]);
    film.filmRenderPending = 1;
    if (film.filmWindow) plat::invalidate_rect(film.filmWindow, nullptr, false);
    return 0;
}

Image* film_frame(int32_t i) { return i >= 0 && i < usable_frames() ? film.filmFrames[i] : nullptr; }

bool film_has_image() {
    for (int32_t i = 0; i < usable_frames(); ++i)
        if (film.filmFrames[i]) return true;
    return false;
}

// An index outside the store or a null picture answers 0 without a message, so a caller that needs
// to know whether anything was drawn has to check the index itself, as film_take_run_result does.
// An empty slot gets its image here at the present frame size; a filled one is overwritten in
// place.
int16_t film_insert_frame(Image* picture, int32_t index) {
    if (index < 0 || index >= usable_frames() || !picture) return 0;
    if (lock_image(picture) != 0) {
        message_box(2);
        return 1;
    }
    Image*& slot = film.filmFrames[index];
    if (!slot) slot = alloc_image(film.filmFrameWidth, film.filmFrameHeight, "iflm");
    if (!slot) {
        unlock_image(picture);
        message_box(50);
        return 1;
    }
    if (lock_image(slot) != 0) {
        unlock_image(picture);
        message_box(3);
        return 1;
    }
    const int32_t width = film.filmFrameWidth, height = film.filmFrameHeight;
    // Raised for the length of the copy, so that a command arriving meanwhile cannot free or
    // replace the frame being written.
    ++film.filmInUse;
    progress_begin("Film", height, 20);
    for (int32_t y = 0; y < height; ++y) {
        progress_update(y);
        // Rounds down, so the source row stays below the picture's height: for 480 rows scaled to
        // 72, y = 71 reads row 473. The 64-bit product keeps large pictures from overflowing.
        const auto sy = int32_t(int64_t(picture->height) * y / height);
        for (int32_t x = 0; x < width; ++x)
            copy_rgb(image_pixel(picture, int32_t(int64_t(x) * picture->width / width), sy), image_pixel(slot, x, y));
    }
    progress_end();
    --film.filmInUse;
    unlock_image(picture);
    unlock_image(slot);
    return 0;
}

// Frames A B C D become B C D A. No image is copied or freed; only the pointers move, and the
// caller overwrites the old first frame now at the end.
int16_t film_rotate() {
    if (!film.filmFrames) return 1;
    const int32_t n = usable_frames();
    if (n < 2) return 0;
    std::rotate(film.filmFrames, film.filmFrames + 1, film.filmFrames + n);
    // Thumbnails travel with their frames, so after a rotation only the last frame needs a new
    // one. They are left in place when their array is shorter than the frames being rotated.
    if (film.filmFrameBitmaps && n <= film.filmThumbSlots) std::rotate(film.filmFrameBitmaps, film.filmFrameBitmaps + 1, film.filmFrameBitmaps + n);
    return 0;
}

// The caller has already changed totalFrames, so each refusal has to put oldCount back. Both new
// arrays are in hand before the first frame moves, which leaves the old store whole if memory runs
// out.
int16_t film_resize_frame_count(int32_t oldCount, int32_t newCount) {
    const auto fail = [&](void* made) {
        if (made) mem_free(made);
        message_box(4);
        film.totalFrames = oldCount;
        return int16_t(1);
    };
    if (film.filmInUse) {
        show_busy_note();
        film.totalFrames = oldCount;
        return 1;
    }
    if (newCount < 1) return fail(nullptr);
    auto* frames = static_cast<Image**>(mem_alloc(int64_t(newCount) * int64_t(sizeof(Image*)), "new film_a"));
    if (!frames) return fail(nullptr);
    auto* thumbs = static_cast<plat::Hbitmap*>(mem_alloc(slots_for(newCount) * int64_t(sizeof(plat::Hbitmap)), "new hBmp4"));
    if (!thumbs) return fail(frames);
    // The old count is what the caller believes; only the slots the store has are moved or freed.
    const int32_t had = film.filmFrames ? film.filmStoreCount : 0;
    (void)oldCount;
    // Covers the longer of the two counts, so one pass keeps, adds and drops slots. Going from 30
    // to 20 frees images 20 to 29; going from 20 to 30 leaves slots 20 to 29 null.
    for (int32_t i = 0; i < std::max(had, newCount); ++i) {
        Image* frame = i < had ? film.filmFrames[i] : nullptr;
        plat::Hbitmap thumb = film.filmFrameBitmaps && i < std::min(had, film.filmThumbSlots) ? film.filmFrameBitmaps[i] : 0;
        if (i < newCount) {
            frames[i] = frame;
            thumbs[i] = thumb;
        } else {
            if (frame) free_image(frame);
            if (thumb) plat::delete_object(thumb);
        }
    }
    // Only the array goes here; its images now belong to the new array or were freed in the loop.
    if (film.filmFrames) mem_free(film.filmFrames);
    // Thumbnails past the frames the store had belong to no frame any more.
    for (int32_t i = had; film.filmFrameBitmaps && i < film.filmThumbSlots; ++i)
        if (film.filmFrameBitmaps[i]) plat::delete_object(film.filmFrameBitmaps[i]);
    if (film.filmFrameBitmaps) mem_free(film.filmFrameBitmaps);
    film.filmFrames = frames;
    film.filmStoreCount = newCount;
    film.filmFrameBitmaps = thumbs;
    film.filmThumbSlots = int32_t(slots_for(newCount));
    return 0;
}

// Needs every stored image to have the old size, because the lookup tables are built from it and
// not from the images. It neither changes the frame size in the film state nor asks for a repaint;
// film_resolution_cmd does both.
int16_t film_rescale(int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight) {
    if (!film.filmFrames) return 0;
    if (film.filmInUse) {
        show_busy_note();
        return 1;
    }
    // Every new frame is made before any old one goes, so a failure leaves one frame size throughout.
    const int32_t n = usable_frames();
    std::vector<Image*> made(size_t(n), nullptr);
    const auto fail = [&]() {
        for (Image*& image : made)
            if (image) image = free_image(image);
        message_box(4);
        return int16_t(1);
    };
    if (newWidth < 1 || newHeight < 1 || oldWidth < 1 || oldHeight < 1) return fail();
    std::vector<int32_t> colmap(static_cast<size_t>(newWidth)), rowmap(static_cast<size_t>(newHeight));
    // Table of source columns, so the division is done once per column and not once per pixel.
    // From 96 to 320 columns, x = 319 reads column 95, the last one.
    for (int32_t x = 0; x < newWidth; ++x) colmap[size_t(x)] = int32_t(int64_t(oldWidth) * x / newWidth);
    for (int32_t y = 0; y < newHeight; ++y) rowmap[size_t(y)] = int32_t(int64_t(oldHeight) * y / newHeight);
    progress_begin("Scaling film", n, 1);
    ++film.filmInUse;
    for (int32_t k = 0; k < n; ++k) {
        progress_update(k);
        Image* old = film.filmFrames[k];
        // An empty frame keeps a null entry in made, which the final loop skips, so it stays
        // empty.
        if (!old) continue;
        Image* image = alloc_image(newWidth, newHeight, "tflm");
        made[size_t(k)] = image;
        if (!image || lock_image(old) != 0 || lock_image(image) != 0) {
            // Lowered on the failure path as well; left raised, the count would make later
            // closing, resizing and rescaling refuse.
            --film.filmInUse;
            progress_end();
            return fail();
        }
        for (int32_t y = 0; y < newHeight; ++y)
            for (int32_t x = 0; x < newWidth; ++x)
                copy_rgb(image_pixel(old, colmap[size_t(x)], rowmap[size_t(y)]), image_pixel(image, x, y));
        unlock_image(old);
        unlock_image(image);
    }
    --film.filmInUse;
    progress_end();
    // Nothing from here on can fail, so the old images can be replaced one by one.
    for (int32_t k = 0; k < n; ++k) {
        if (!made[size_t(k)]) continue;
        free_image(film.filmFrames[k]);
        film.filmFrames[k] = made[size_t(k)];
    }
    return 0;
}

// Does no rendering itself: the window's paint handler sees filmRenderPending and renders before
// it draws.
void film_frame_changed(int32_t frame) {
    film.filmDirtyFrame = frame;
    film.filmRenderPending = 1;
    if (film.filmWindow) plat::invalidate_rect(film.filmWindow, nullptr, false);
}

void film_take_run_result(Image* image) {
    if (!film.filmWindow || !film.filmFrames || !image) return;
    int32_t index = 0;
    switch (core.filmScrolling) {
        case 0:
            // The strip moves up before the insert, so the result overwrites what was the first
            // frame. With a single frame nothing rotates and that frame is replaced.
            film_rotate();
            index = film.totalFrames - 1;
            break;
        case 1:
            // currentFrame counts from 1, the store from 0.
            index = film.currentFrame - 1;
            break;
        default:
            return;
    }
    // totalFrames may exceed the slots in the store, and film_insert_frame would answer 0 for such
    // an index, which would then wrongly become the current frame.
    if (index < 0 || index >= usable_frames()) return;
    if (film_insert_frame(image, index) != 0) return;
    film.filmCurrentFrame = index;
    film_frame_changed(index);
}

int64_t film_resolution_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    using namespace plat;
    const auto show = [&] {
        set_dlg_item_uint(dialog, film_resolution_ids::kWidthEdit, uint32_t(film.filmFrameWidth));
        set_dlg_item_uint(dialog, film_resolution_ids::kHeightEdit, uint32_t(film.filmFrameHeight));
    };
    // The buttons write the frame size straight into the film state before the dialog is
    // confirmed, so leaving without OK has to put the size back.
    const auto restore = [&] {
        film.filmFrameWidth = film.filmLaidOutWidth;
        film.filmFrameHeight = film.filmLaidOutHeight;
        end_dialog(dialog, 2);
    };
    switch (message) {
        case WM_INITDIALOG:
            show();
            return 1;
        case WM_CLOSE:
            restore();
            return 1;
        case WM_COMMAND:
            switch (command_id(wParam)) {
                case 1:
                    // Keeps the low 16 bits only: 70000 typed becomes 4464. A 0 gets through here
                    // and is rejected by film_resolution_cmd once the dialog has closed.
                    film.filmFrameWidth = int32_t(uint16_t(get_dlg_item_uint(dialog, film_resolution_ids::kWidthEdit)));
                    film.filmFrameHeight = int32_t(uint16_t(get_dlg_item_uint(dialog, film_resolution_ids::kHeightEdit)));
                    end_dialog(dialog, 1);
                    return 1;
                case 2:
                    restore();
                    return 1;
                case film_resolution_ids::kMatchOutputAspect:
                    film.filmFrameHeight = film.filmFrameWidth * 96 / 72;
                    if (film.filmFrameWidth < 4 || film.filmFrameWidth > 2048 || film.filmFrameHeight < 4 ||
                        film.filmFrameHeight > 2048) {
                        film.filmFrameWidth = 96;
                        film.filmFrameHeight = 72;
                    }
                    show();
                    return 1;
                case film_resolution_ids::kMatchOutputSize:
                    film.filmFrameWidth = 320;
                    film.filmFrameHeight = 200;
                    show();
                    return 1;
                case film_resolution_ids::kSetToDefault:
                    film.filmFrameWidth = 96;
                    film.filmFrameHeight = 72;
                    show();
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

int16_t film_resolution_cmd() {
    if (film.filmWindow && film.filmInUse) {
        show_busy_note();
        return 0;
    }
    // Gives the dialog procedure the size that its Cancel and close paths restore.
    film.filmLaidOutWidth = film.filmFrameWidth;
    film.filmLaidOutHeight = film.filmFrameHeight;
    const int32_t oldWidth = film.filmFrameWidth, oldHeight = film.filmFrameHeight;
    // A render inside the dialog lays the strip out for the size the buttons set, so Cancel's
    // size from filmLaidOut may no longer be the one from before the dialog.
    const bool ok = run_main_dialog("ResBox", film_resolution_dlg_proc) == 1;
    // A size no frame can have (0 typed into an edit) keeps the old one.
    if (!ok || film.filmFrameWidth < 1 || film.filmFrameHeight < 1 ||
        !image_size_allowed(film.filmFrameWidth, film.filmFrameHeight)) {
        film.filmFrameWidth = oldWidth;
        film.filmFrameHeight = oldHeight;
        return 0;
    }
    // Without a film window there are no frames to scale; the new size simply stays, and images
    // are made at that size once a film is open.
    if (!film.filmWindow || (oldWidth == film.filmFrameWidth && oldHeight == film.filmFrameHeight)) return 0;
    if (film_rescale(oldWidth, oldHeight, film.filmFrameWidth, film.filmFrameHeight) != 0) {
        // The frames still have their old size after a failed rescale, and the frame size has to
        // agree with them because film_insert_frame writes by it.
        film.filmFrameWidth = oldWidth;
        film.filmFrameHeight = oldHeight;
        return 0;
    }
    film_frame_changed(-1);
    return 0;
}
