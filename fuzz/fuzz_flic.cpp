// The FLIC reader on arbitrary bytes: it answers an image or null after a message, never reads or
// writes outside the file, the frame buffer or the palette, and leaves no tracked block behind.
// The last byte picks the frame to show, so later frames' deltas are reached too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/app_reset.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/state.h"
#include "formats/flic.h"
#include "platform/headless/test_api.h"

namespace {
int32_t frameWanted = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The memory manager keeps freed large blocks for reuse; they go at exit, before the leak check.
    static const bool started = (plat::headless::start(), app_state_reset(), std::atexit(mem_reset), true);
    (void)started;
    if (size == 0) return 0;
    // Small pictures keep each run quick; the checks are the same at any limit.
    core.imageMaxPixels = 1 << 20;
    core.sequenceRunning = 1;
    frameWanted = data[size - 1] % 8;
    hooks.currentFrame = []() -> int32_t { return frameWanted; };
    const int64_t blocks = memPlacesInUse;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file) return 0;
    Image* image = read_flic(file, "fuzz.flc");
    if (image) {
        if (image->pixels || image->width < 1 || image->height < 1 || image->formatName != "FLI/FLC") __builtin_trap();
        free_image(image);
    }
    if (memPlacesInUse != blocks) __builtin_trap();
    return 0;
}
