/*
 * Keeps core.theimgs, core.imageCount and core.sourceImage in step as images come and go, and
 * gives a new image a view to appear in.
 */
#include "display/image_list.h"

#include <algorithm>
#include <new>

#include "core/hooks.h"
#include "core/state.h"
#include "display/state.h"
#include "display/views.h"
#include "platform/window.h"
#include "resources/command_ids.h"

int16_t image_list_add_and_show(Image* image) {
    if (!image) return 1;
    try {
        // Room is made before anything changes, so push_back cannot throw and a failed call leaves
        // the list as it was; from a capacity of 20 it grows to 60.
        if (core.theimgs.size() == core.theimgs.capacity()) core.theimgs.reserve(2 * (core.theimgs.capacity() + 10));
    } catch (const std::bad_alloc&) {
        return 1;
    }
    core.theimgs.push_back(image);
    core.imageCount = int32_t(core.theimgs.size());
    int32_t v = -1;
    // Only view 0 is tested for a vacancy; a later view that is empty is passed over and a new
    // window is made.
    if (display.viewCount > 0 && !display.viewimgs[0])
        v = 0;
    else if (view_create_window() == 0)
        v = display.viewCount - 1;
    if (v >= 0) {
        display.viewimgs[size_t(v)] = image;
        display.nuked[size_t(v)] = 1;
        display.vzoom[size_t(v)] = 0;
        view_update_titles(image);
        const plat::Hwnd window = display.viewWnds[size_t(v)];
        plat::invalidate_rect(window, nullptr, false);
        plat::update_window(window);
    }
    if (!core.sourceImage) core.sourceImage = image;
    if (core.currentOp == int32_t(cmd::kOpPerspective)) hooks.refreshOperationControls();  // it follows the views
    return 0;
}

int32_t image_list_find(const Image* image) {
    const auto it = std::find(core.theimgs.begin(), core.theimgs.end(), image);
    return it == core.theimgs.end() ? -1 : int32_t(it - core.theimgs.begin());
}

int16_t image_list_remove(Image* image) {
    const int32_t i = image_list_find(image);
    if (i < 0) return 1;
    core.theimgs.erase(core.theimgs.begin() + i);
    core.imageCount = int32_t(core.theimgs.size());
    // A removed source is replaced by the oldest image left, or by null once the list is empty.
    if (core.sourceImage == image) core.sourceImage = core.theimgs.empty() ? nullptr : core.theimgs.front();
    return 0;
}
