#include "formats/iraw.h"

#include <algorithm>

#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/system_box.h"
#include "formats/bmp.h"
#include "platform/byte_reader.h"

namespace {

Image* damaged(const char* text) {
    show_error_box(text, "Error");
    return nullptr;
}

}  // namespace

Image* read_iraw_bytes(std::span<const uint8_t> bytes) {
    plat::ByteReader in(bytes);
    plat::ByteReader header = in.sub(12);
    if (header.overrun()) return damaged("I-Raw file damaged");
    header.skip(4);
    const uint32_t width = header.u32le(), height = header.u32le();
    log_printf("I-RAW: %u x %u\n", unsigned(width), unsigned(height));
    // A size the file cannot hold is damage, found before anything is allocated for it.
    if (image_size_allowed(width, height) && int64_t(width) * height * 3 > int64_t(in.remaining()))
        return damaged("I-Raw image damaged");
    if (!image_size_allowed(width, height)) {
        // alloc_image's own refusal; it would take a size of 0 or one wrapped negative as 1.
        message_box(7);
        return nullptr;
    }
    const int32_t w = int32_t(width), h = int32_t(height);
    progress_begin("I-RAW", w * h, 2);
    Image* image = alloc_image(w, h, "iirw");
    if (!image) return progress_end(), nullptr;
    if (lock_image(image) != 0) {
        progress_end();
        free_image(image);
        return damaged("Not enough real memory for image");
    }
    for (int32_t y = 0; y < h; ++y) {
        // Every 10th pixel in the original; a row at a time shows the same 2 % steps.
        progress_update(y * w);
        const std::span<const uint8_t> row = in.view(size_t(w) * 3);
        uint8_t* p = image_pixel(image, 0, y);
        for (size_t x = 0; x < size_t(w); ++x, p += 4) p[0] = row[x * 3], p[1] = row[x * 3 + 1], p[2] = row[x * 3 + 2];
    }
    unlock_image(image);
    progress_end();
    return image;
}

Image* read_iraw(std::FILE* file) {
    const int64_t limit = 12 + 3 * core.imageMaxPixels;
    uint8_t* data;
    size_t size;
    const bool read = bmp_read_stream(file, limit, 12016, &data, &size);
    if (file) std::fclose(file);
    if (!read) return damaged("Not enough real memory for image");
    Image* image = read_iraw_bytes(std::span<const uint8_t>(data, size));
    if (data) mem_free_numbered(data);
    return image;
}
