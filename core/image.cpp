/*
 * Makes, locks, copies and frees images whose pixels and row table live in two separately lockable
 * memory blocks. A new image comes back with its pixels locked and its row table unlocked, so
 * lock_image must run before image_pixel is used. Locks are not counted in the record: a pointer
 * that is set means locked, and one unlock_image clears both. Once new_image has built the record,
 * its failures go through free_image, which accepts blocks that are still 0.
 */
#include "core/image.h"

#include <cstring>
#include <new>

#include "core/messages.h"
#include "core/state.h"

bool image_size_allowed(int64_t width, int64_t height) {
    // Each side is held to the limit first, so the 64-bit product is formed only from sides within
    // it.
    return width >= 1 && height >= 1 && width <= core.imageMaxPixels && height <= core.imageMaxPixels &&
           width * height <= core.imageMaxPixels;
}

void image_default_palette(uint8_t* red, uint8_t* green, uint8_t* blue) {
    for (int r = 0; r < 7; ++r)
        for (int g = 0; g < 8; ++g)
            for (int b = 0; b < 4; ++b) {
                // Blue varies fastest: r 3, g 4, b 2 gives entry 96 + 16 + 2 = 114 with the colour
                // 127, 145, 170. The last cube entry is 223, and the greys take over at 224.
                int i = r * 32 + g * 4 + b;
                red[i] = uint8_t(r * 255 / 6);
                green[i] = uint8_t(g * 255 / 7);
                blue[i] = uint8_t(b * 85);
            }
    for (int i = 224; i < 256; ++i) red[i] = green[i] = blue[i] = uint8_t((i - 224) * 255 / 31);
}

namespace {

Image* new_image(int32_t width, int32_t height, const char* name, bool opaque) {
    if (width <= 0) width = 1;
    if (height <= 0) height = 1;
    if (!image_size_allowed(width, height)) {
        message_box(7);
        return nullptr;
    }
    void* record = mem_alloc(sizeof(Image), name);
    if (!record) {
        message_box(7);
        return nullptr;
    }
    // Image holds strings, so the raw memory needs its constructor run here and the explicit
    // destructor call in free_image.
    Image* image = new (record) Image{};
    image->width = width;
    image->height = height;
    image->pixelBlock = vmem_alloc(int64_t(width) * height * 4, "iHrgba");
    image->rowBlock = vmem_alloc(int64_t(height) * 4, "iyof");
    if (image->pixelBlock == 0 || image->rowBlock == 0) {
        free_image(image);
        message_box(7);
        return nullptr;
    }
    image_default_palette(image->paletteRed.data(), image->paletteGreen.data(), image->paletteBlue.data());
    image->rowTable = static_cast<int32_t*>(vmem_lock(image->rowBlock));
    if (!image->rowTable) {
        free_image(image);
        message_box(7);
        return nullptr;
    }
    // The entries count pixels, not bytes: at width 640 row 2 starts at 1280, and image_pixel
    // multiplies by 4.
    for (int32_t y = 0; y < height; ++y) image->rowTable[y] = width * y;
    image->pixels = static_cast<uint8_t*>(vmem_lock(image->pixelBlock));
    if (!image->pixels || (opaque && image_make_alpha_opaque(image) != 0)) {
        free_image(image);
        message_box(7);
        return nullptr;
    }
    vmem_unlock(image->rowBlock);
    image->rowTable = nullptr;
    return image;
}

}  // namespace

Image* alloc_image(int32_t width, int32_t height, const char* name) { return new_image(width, height, name, true); }

Image* alloc_image_unfilled(int32_t width, int32_t height, const char* name) {
    return new_image(width, height, name, false);
}

Image* free_image(Image* image) {
    if (!image) return nullptr;
    if (image == core.sourceImage) core.sourceImage = core.imageCount > 0 ? core.theimgs[0] : nullptr;
    if (image->pixelBlock) vmem_free(image->pixelBlock);
    if (image->rowBlock) vmem_free(image->rowBlock);
    image->~Image();
    mem_free(image);
    return nullptr;
}

int16_t lock_image(Image* image) {
    if (!image) return 1;
    if (!image->pixels) {
        image->pixels = static_cast<uint8_t*>(vmem_lock(image->pixelBlock));
        if (!image->pixels) return 1;
    }
    // When this second lock fails, the answer is 4 and the pixels stay locked.
    if (!image->rowTable) {
        image->rowTable = static_cast<int32_t*>(vmem_lock(image->rowBlock));
        if (!image->rowTable) return 4;
    }
    return 0;
}

void unlock_image(Image* image) {
    if (!image) return;
    vmem_unlock(image->pixelBlock);
    vmem_unlock(image->rowBlock);
    image->pixels = nullptr;
    image->rowTable = nullptr;
}

Image* clone_image(Image* source) {
    if (!source) return nullptr;
    Image* clone = alloc_image_unfilled(source->width, source->height, "clone");
    if (!clone) return nullptr;
    // Both images are unlocked again on every way out from here, so a caller that held source
    // locked must lock it anew before using its pixels.
    if (lock_image(source) != 0 || lock_image(clone) != 0) {
        unlock_image(source);
        free_image(clone);
        return nullptr;
    }
    std::memcpy(clone->pixels, source->pixels, size_t(source->width) * size_t(source->height) * 4);
    // Up to 12 bytes of name take the 7 of the suffix, 19 at most; a longer name is copied
    // unchanged.
    clone->name = source->name.size() < 13 ? source->name + "[clone]" : source->name;
    clone->paletteRed = source->paletteRed;
    clone->paletteGreen = source->paletteGreen;
    clone->paletteBlue = source->paletteBlue;
    clone->xResNum = source->xResNum;
    clone->xResDen = source->xResDen;
    clone->yResNum = source->yResNum;
    clone->yResDen = source->yResDen;
    clone->hasAlpha = source->hasAlpha;
    clone->path = source->path;
    clone->formatName = source->formatName;
    clone->fileBits = source->fileBits;
    clone->parent = source;
    clone->modified = 1;
    unlock_image(source);
    unlock_image(clone);
    return clone;
}

int16_t set_image_resolution(Image* image, int32_t xNum, int32_t xDen, int32_t yNum, int32_t yDen) {
    if (!image) return 1;
    image->xResNum = xNum;
    image->xResDen = xDen;
    image->yResNum = yNum;
    image->yResDen = yDen;
    return 0;
}

int16_t image_make_alpha_opaque(Image* image) {
    if (!image) return 1;
    // Alpha already in use is kept, and the image is then not locked at all. Otherwise it is left
    // locked after the fill, which new_image relies on for the pixels it hands out.
    if (image->hasAlpha) return 0;
    if (lock_image(image) != 0) return 1;
    uint8_t* p = image->pixels;
    const int64_t count = int64_t(image->width) * image->height;
    for (int64_t i = 0; i < count; ++i) p[i * 4 + 3] = 255;
    return 0;
}

int16_t image_is_null(const Image* image) { return image ? 0 : 1; }

int16_t image_noop(Image*) { return 0; }
