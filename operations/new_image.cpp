#include "operations/new_image.h"

#include "core/image.h"
#include "core/state.h"
#include "display/image_list.h"
#include "effects/state.h"
#include "operations/controls.h"
#include "operations/state.h"

int16_t create_new_image() {
    const int32_t w = newImageSettings.width == 0 ? 1 : newImageSettings.width;
    const int32_t h = newImageSettings.height == 0 ? 1 : newImageSettings.height;
    Image* image = alloc_image(w, h, "inew");
    if (!image) return 1;
    if (lock_image(image) != 0) {
        free_image(image);
        return 1;
    }
    const uint8_t r = uint8_t(newImageSettings.red & 0xFF);
    const uint8_t g = uint8_t(newImageSettings.green & 0xFF);
    const uint8_t b = uint8_t(newImageSettings.blue & 0xFF);
    uint8_t* p = image->pixels;
    const int64_t count = int64_t(image->width) * image->height;
    for (int64_t i = 0; i < count; ++i, p += 4) {
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = 0;
    }
    image->name = newImageName.empty() ? "new" : newImageName;
    set_image_resolution(image, newImageSettings.xDpi == 0 ? 1 : newImageSettings.xDpi, 1,
                         newImageSettings.yDpi == 0 ? 1 : newImageSettings.yDpi, 1);
    image->formatName = "new";
    image->fileBits = 24;
    unlock_image(image);
    image_list_add_and_show(image);
    resizeOldWidth = image->width;
    resizeOldHeight = image->height;
    if (opDialog != 0 && (currentOp == 3163 || currentOp == 3164)) refresh_operation_controls();
    return 0;
}
