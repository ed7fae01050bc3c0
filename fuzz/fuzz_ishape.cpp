// The I-shape file reader on arbitrary file contents: it answers a shape or a reason, and every
// point of a shape it answers lies within 0..1000 on both axes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/app_reset.h"
#include "areas/ishapes.h"
#include "core/memory.h"
#include "platform/headless/test_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (plat::headless::start(), app_state_reset(), std::atexit(mem_reset), true);
    (void)started;
    if (size == 0) return 0;
    std::FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in) return 0;
    IShapePoints points;
    const std::string refused = ishape_parse(in, points);
    std::fclose(in);
    if (!refused.empty()) return 0;
    if (points.x.empty() || points.x.size() != points.y.size() || points.x.size() != points.pen.size()) __builtin_trap();
    for (size_t i = 0; i < points.x.size(); ++i)
        if (points.x[i] < 0 || points.x[i] > 1000 || points.y[i] < 0 || points.y[i] > 1000) __builtin_trap();
    return 0;
}
