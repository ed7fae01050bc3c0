#include "formats/iraw.h"

Image* read_iraw(std::FILE* file) {
    if (file) std::fclose(file);
    return nullptr;
}
Image* read_iraw_bytes(std::span<const uint8_t>) { return nullptr; }
