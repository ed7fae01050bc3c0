#include "formats/bmp.h"

Image* read_bmp(std::FILE* file) {
    if (file) std::fclose(file);
    return nullptr;
}
Image* read_bmp_bytes(std::span<const uint8_t>) { return nullptr; }
