#include "film/film_store.h"

#include <algorithm>
#include <vector>

#include "core/dialog_run.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/system_box.h"
#include "film/film_render.h"
#include "film/state.h"
#include "platform/gdi.h"

namespace {
constexpr int32_t kSpareSlots = 100;

int64_t slots_for(int32_t count) { return int64_t(std::max(count, 0)) + kSpareSlots; }

}  // namespace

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
    return frames;
}

int16_t film_alloc_used() {
    film.filmFrames = film_free_frame_array(film.filmFrames, film.totalFrames);
    film.filmFrames = film_alloc_empty_frames(film.totalFrames);
    if (film.filmFrames) return 0;
    show_error_box("No real memory for film image", "Error");
    return 1;
}

Image** film_alloc_frame_array(int32_t count, int32_t width, int32_t height) {
    auto* frames = static_cast<Image**>(mem_alloc_numbered(slots_for(count) * int64_t(sizeof(Image*)), 26));
    if (!frames) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        frames[i] = alloc_image(width, height, "fflm");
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

int16_t film_free() {
    film.filmFrames = film_free_frame_array(film.filmFrames, film.totalFrames);
    return 0;
}

int16_t film_resize_frame_count(int32_t oldCount, int32_t newCount) {
    const auto fail = [&](void* made) {
        if (made) mem_free(made);
        message_box(4);
        film.totalFrames = oldCount;
        return int16_t(1);
    };
    auto* frames = static_cast<Image**>(mem_alloc(int64_t(std::max(newCount, 1)) * int64_t(sizeof(Image*)), "new film_a"));
    if (!frames) return fail(nullptr);
    auto* thumbs = static_cast<plat::Hbitmap*>(mem_alloc(slots_for(newCount) * int64_t(sizeof(plat::Hbitmap)), "new hBmp4"));
    if (!thumbs) return fail(frames);
    for (int32_t i = 0; i < std::max(oldCount, newCount); ++i) {
        Image* frame = film.filmFrames && i < oldCount ? film.filmFrames[i] : nullptr;
        plat::Hbitmap thumb = film.filmFrameBitmaps && i < oldCount ? film.filmFrameBitmaps[i] : 0;
        if (i < newCount) {
            frames[i] = frame;
            thumbs[i] = thumb;
        } else {
            if (frame) free_image(frame);
            if (thumb) plat::delete_object(thumb);
        }
    }
    if (film.filmFrames) mem_free(film.filmFrames);
    if (film.filmFrameBitmaps) mem_free(film.filmFrameBitmaps);
    film.filmFrames = frames;
    film.filmFrameBitmaps = thumbs;
    return 0;
}

int16_t film_rescale(int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight) {
    if (!film.filmFrames) return 0;
    // Every new frame is made before any old one goes, so a failure leaves one frame size throughout.
    std::vector<Image*> made(size_t(std::max(film.totalFrames, 0)), nullptr);
    const auto fail = [&]() {
        for (Image*& image : made)
            if (image) image = free_image(image);
        message_box(4);
        return int16_t(1);
    };
    if (newWidth < 1 || newHeight < 1 || oldWidth < 1 || oldHeight < 1) return fail();
    for (int32_t k = 0; k < film.totalFrames; ++k) {
        Image* old = film.filmFrames[k];
        if (!old) continue;
        Image* image = alloc_image(newWidth, newHeight, "tflm");
        if (!image) return fail();
        made[size_t(k)] = image;
        if (lock_image(old) != 0 || lock_image(image) != 0) return fail();
        for (int32_t y = 0; y < newHeight; ++y) {
            const int32_t sy = int32_t(int64_t(oldHeight) * y / newHeight);
            for (int32_t x = 0; x < newWidth; ++x) {
                const int32_t sx = int32_t(int64_t(oldWidth) * x / newWidth);
                const uint8_t* from = image_pixel(old, sx, sy);
                uint8_t* to = image_pixel(image, x, y);
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
            }
        }
        unlock_image(old);
        unlock_image(image);
    }
    for (int32_t k = 0; k < film.totalFrames; ++k) {
        if (!made[size_t(k)]) continue;
        free_image(film.filmFrames[k]);
        film.filmFrames[k] = made[size_t(k)];
    }
    return 0;
}

int64_t film_resolution_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}
