// Mouse cursors: a registry of cursor shapes by name, filled by the resources, and the current
// cursor. A window's class cursor becomes current when the pointer moves over the window while
// no window has the capture, so a cursor set during a capture stays until it is released.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace plat {

// The picture of a cursor: 0xAARRGGBB pixels, row after row (alpha 0 is transparent), the pixels
// that invert the screen under them (1 a pixel, or empty for none), and the hot spot.
struct CursorShape {
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotX = 0;
    int32_t hotY = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> invert;
};

enum class StandardCursor { Arrow, IBeam, Wait, Cross };

// Registers a cursor resource (names compared without regard to case); registering a name again
// replaces its shape and keeps its handle. Cursors are program data: they outlive
// window_system_reset.
Hcursor register_cursor(std::string_view name, CursorShape shape);
// The handle of a registered cursor, 0 when there is none of that name.
Hcursor load_cursor(std::string_view name);
Hcursor standard_cursor(StandardCursor which);

// The answer is the previous cursor. 0 shows no cursor.
Hcursor set_cursor(Hcursor cursor);
Hcursor get_cursor();

// For presenters and tests: the name ("" for 0 or a stale handle; standard cursors are
// "#arrow", "#ibeam", "#wait", "#cross") and the shape (null when none was registered; the
// presenter draws standard cursors its own way).
std::string cursor_name(Hcursor cursor);
const CursorShape* cursor_shape(Hcursor cursor);

}  // namespace plat
