#include "effects/geometry_run.h"

#include <cstdint>
#include <cstdio>

#include "areas/state.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/undo.h"
#include "display/coords.h"
#include "display/image_list.h"
#include "display/state.h"
#include "effects/state.h"
#include "platform/window.h"

namespace {
constexpr int16_t kRefused = 2;
constexpr int16_t kMessageNoChange = 65;
constexpr int16_t kMessageNoResultMemory = 70;
}  // namespace

int16_t geometry_refuse_no_change(int32_t view) {
    if (view >= 0 && view < display.viewCount) plat::invalidate_rect(display.viewWnds[size_t(view)], nullptr, false);
    if (!core.sequenceRunning) message_box(kMessageNoChange);
    return kRefused;
}

void geometry_set_view_rect(int32_t view) {
    const AreaRect r = areas.areaRect;
    areas.areaViewRect = {image_to_view_x(r.x1, view), image_to_view_y(r.y1, view), image_to_view_x(r.x2, view),
                          image_to_view_y(r.y2, view)};
}

Image* geometry_new_image(int64_t width, int64_t height, const char* tracked) {
    // The allocator tells of a size past the image limit itself; a size past any int32 cannot
    // reach it.
    const bool fits = width >= 1 && height >= 1 && width <= INT32_MAX && height <= INT32_MAX;
    // Every engine that asks writes every byte of it, so it is not filled first.
    Image* image = fits ? alloc_image_unfilled(int32_t(width), int32_t(height), tracked) : nullptr;
    if (image && lock_image(image) != 0) image = free_image(image);
    if (!image) message_box(kMessageNoResultMemory);
    return image;
}

void geometry_drop_new_image(Image* image) {
    if (!image) return;
    unlock_image(image);
    free_image(image);
}

int16_t geometry_hand_new_image(Image* image) {
    const Image* target = core.targetImage;
    char name[32];
    std::snprintf(name, sizeof name, "NEW_%d", int(++core.newImageCounter));
    image->name = name;
    image->hasAlpha = 1;
    if (target) {
        image->xResNum = target->xResNum, image->xResDen = target->xResDen;
        image->yResNum = target->yResNum, image->yResDen = target->yResDen;
    }
    image->modified = 1;
    unlock_image(image);
    if (image_list_add_and_show(image) != 0) {
        free_image(image);
        message_box(kMessageNoResultMemory);
        return 1;
    }
    effects.opFullRedraw = 1;
    // The run's snapshot is of no use: the target did not change.
    if (core.undo && core.undo[0] && core.undo[0]->parent == target) core.undo[0]->undone = 1;
    undo_drop_redo(core.targetImage);
    return 0;
}
