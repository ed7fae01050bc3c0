/*
 * Builds an image filled with one colour from the New Image settings, names it, and adds it to the
 * image list. Zero sizes and resolutions count as 1, and each failure returns 1 before the list is
 * touched. At the end the new size becomes the reference size of Enlarge and Reduce.
 */
#include "operations/new_image.h"

#include "core/image.h"
#include "core/image_dialogs.h"
#include "core/state.h"
#include "display/image_list.h"
#include "effects/state.h"
#include "operations/controls_window.h"
#include "operations/state.h"
#include "resources/command_ids.h"

int16_t create_new_image() {
    const int32_t w = core.newImageSettings.width == 0 ? 1 : core.newImageSettings.width;
    const int32_t h = core.newImageSettings.height == 0 ? 1 : core.newImageSettings.height;
    if (!new_image_fits()) return 1;
    Image* image = alloc_image(w, h, "inew");
    if (!image) return 1;
    // The image is not yet in the list, so it must be freed here.
    if (lock_image(image) != 0) {
        free_image(image);
        return 1;
    }
    const uint8_t r = uint8_t(core.newImageSettings.red & 0xFF);
    const uint8_t g = uint8_t(core.newImageSettings.green & 0xFF);
    const uint8_t b = uint8_t(core.newImageSettings.blue & 0xFF);
    uint8_t* p = image->pixels;
    // Counted in 64 bits: 50000 by 50000 pixels is 2,500,000,000, more than an int32_t holds.
    const int64_t count = int64_t(image->width) * image->height;
    for (int64_t i = 0; i < count; ++i, p += 4) {
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = 0;
    }
    image->name = core.newImageName.empty() ? "new" : core.newImageName;
    set_image_resolution(image, core.newImageSettings.xDpi == 0 ? 1 : core.newImageSettings.xDpi, 1,
                         core.newImageSettings.yDpi == 0 ? 1 : core.newImageSettings.yDpi, 1);
    image->formatName = "new";
    image->fileBits = 24;
    unlock_image(image);
    image_list_add_and_show(image);
    effects.resizeOldWidth = image->width;
    effects.resizeOldHeight = image->height;
    // The open resize controls would otherwise still show the former reference size.
    if (operations.opDialog != 0 && (core.currentOp == int16_t(cmd::kOpEnlarge) || core.currentOp == int16_t(cmd::kOpReduce))) refresh_operation_controls();
    return 0;
}
