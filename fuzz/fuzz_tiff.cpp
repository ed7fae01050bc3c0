// The TIFF reader on arbitrary bytes: it answers an image or null after a message or note, never
// reads or writes outside the file, the strip buffer or the picture, never runs on without end,
// and leaves no tracked block behind.
#include <cstdint>
#include <cstdlib>

#include "app/app_reset.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/state.h"
#include "formats/tiff.h"
#include "platform/headless/test_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The memory manager keeps freed large blocks for reuse; they go at exit, before the leak check.
    static const bool started = (plat::headless::start(), app_state_reset(), std::atexit(mem_reset), true);
    (void)started;
    // Small pictures keep each run quick; the checks are the same at any limit.
    core.imageMaxPixels = 1 << 20;
    const int64_t blocks = memPlacesInUse;
    Image* image = read_tiff_bytes(std::span<const uint8_t>(data, size));
    if (image) {
        if (image->pixels || image->width < 1 || image->height < 1 || image->formatName != "TIFF") __builtin_trap();
        free_image(image);
    }
    if (memPlacesInUse != blocks) __builtin_trap();
    return 0;
}
