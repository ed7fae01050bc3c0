#include "display/image_list.h"

#include <algorithm>

#include "core/state.h"

void image_list_add_and_show(Image* image) {
    if (!image) return;
    theimgs.push_back(image);
    imageCount = int32_t(theimgs.size());
    if (!sourceImage) sourceImage = image;
}

int16_t image_list_remove(Image* image) {
    auto it = std::find(theimgs.begin(), theimgs.end(), image);
    if (it == theimgs.end()) return 1;
    theimgs.erase(it);
    imageCount = int32_t(theimgs.size());
    if (sourceImage == image) sourceImage = theimgs.empty() ? nullptr : theimgs.front();
    return 0;
}

void display_state_reset() {
    theimgs.clear();
    imageCount = 0;
}
