#include "display/image_list.h"

#include <algorithm>

#include "core/state.h"

void image_list_add_and_show(Image* image) {
    if (!image) return;
    core.theimgs.push_back(image);
    core.imageCount = int32_t(core.theimgs.size());
    if (!core.sourceImage) core.sourceImage = image;
}

int16_t image_list_remove(Image* image) {
    auto it = std::find(core.theimgs.begin(), core.theimgs.end(), image);
    if (it == core.theimgs.end()) return 1;
    core.theimgs.erase(it);
    core.imageCount = int32_t(core.theimgs.size());
    if (core.sourceImage == image) core.sourceImage = core.theimgs.empty() ? nullptr : core.theimgs.front();
    return 0;
}
