// The I-RAW reader on arbitrary bytes: an image of the stated size when the file holds its
// pixels, else null after its "Error" box, with no tracked block left behind.
#include <cstdint>

#include "app/app_reset.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/state.h"
#include "formats/iraw.h"
#include "platform/dialog.h"
#include "platform/headless/responders.h"
#include "platform/headless/test_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The presenter keeps a record of every box shown, so it starts afresh now and then.
    static int runs = 0;
    if (runs++ % 4096 == 0) {
        if (plat::headless::started()) plat::headless::stop();
        plat::headless::start();
        app_state_reset();
        plat::headless::respond_to_message_box(plat::IDOK, 1 << 30);
    }
    core.imageMaxPixels = 1 << 20;
    const int64_t blocks = memPlacesInUse;
    Image* image = read_iraw_bytes(std::span<const uint8_t>(data, size));
    if (image) {
        if (size < 12 + size_t(image->width) * size_t(image->height) * 3 || image->pixels) __builtin_trap();
        free_image(image);
    }
    if (memPlacesInUse != blocks) __builtin_trap();
    return 0;
}
