// The one picture type: 8-bit red, green, blue and alpha per pixel, whatever the file or display.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/memory.h"

struct Image {
    int32_t width = 1;
    int32_t height = 1;
    MemHandle pixelBlock = 0;  // "iHrgba": width * height * 4 bytes
    MemHandle rowBlock = 0;    // "iyof": the row table, height entries
    std::string name;          // display name
    std::array<uint8_t, 256> paletteRed{};
    std::array<uint8_t, 256> paletteGreen{};
    std::array<uint8_t, 256> paletteBlue{};
    uint8_t* pixels = nullptr;  // the locked pixel block; null while unlocked
    std::array<int16_t, 1024> renderColumnMap{};  // the renderer's own
    std::array<int16_t, 1024> renderRowMap{};
    int32_t* rowTable = nullptr;  // pixel index of each row's start; null while unlocked
    int32_t xResNum = 200, xResDen = 1;
    int32_t yResNum = 200, yResDen = 1;
    int16_t hasAlpha = 0;
    Image* parent = nullptr;
    int32_t originX = 0, originY = 0;
    std::string path;        // source or last saved file; an undo entry's operation name
    std::string formatName;  // "BMP", "TIFF", ..., "new"
    int16_t fileBits = 0;
    int16_t undone = 0;
    int16_t modified = 0;
    int16_t sourceFrame = -1;
};

bool image_size_allowed(int64_t width, int64_t height);

Image* alloc_image(int32_t width, int32_t height, const char* name);
// alloc_image with the pixels left as they come, for a caller that writes every byte itself.
Image* alloc_image_unfilled(int32_t width, int32_t height, const char* name);
Image* free_image(Image* image);  // answers null; callers store it back
int16_t lock_image(Image* image);  // 0 done, 1 pixels not lockable, 4 row table not lockable
void unlock_image(Image* image);
// A copy of the image named "<name>[clone]", modified, with source as its parent; the caller lists
// it. Null when it cannot be had.
Image* clone_image(Image* source);
int16_t set_image_resolution(Image* image, int32_t xNum, int32_t xDen, int32_t yNum, int32_t yDen);
int16_t image_make_alpha_opaque(Image* image);
int16_t image_is_null(const Image* image);
int16_t image_noop(Image* image);

// The default palette of every new record: a 7 x 8 x 4 colour cube and 32 greys.
void image_default_palette(uint8_t* red, uint8_t* green, uint8_t* blue);

// Pixel (x, y) of a locked image.
inline uint8_t* image_pixel(const Image* image, int32_t x, int32_t y) {
    return image->pixels + (int64_t(image->rowTable[y]) + x) * 4;
}
