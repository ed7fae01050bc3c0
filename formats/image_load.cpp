#include "formats/image_load.h"

#include <cstdio>

#include "core/log.h"
#include "core/messages.h"
#include "core/system_box.h"

// The first bytes are checked; no reader is known yet, so every file is unrecognised.
Image* load_image_file(Image* replace, const char* path) {
    log_printf("\nLoading image: \"%s\"\n", path);
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        message_box(6);
        return replace;
    }
    unsigned char header[6] = {};
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (got < 4) {
        show_error_box("Image file too small for I.D.", "Error");
        return replace;
    }
    message_box(18);
    log_printf("Image header = %02X %02X %02X %02X %02X %02X\n", header[0], header[1], header[2], header[3],
               header[4], header[5]);
    return replace;
}
