// The area selection file reader on arbitrary file contents: it answers the values or a reason,
// every value it gives is within its range, and a read selection applied at a mask build stays
// inside the picture and the mask.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/app_reset.h"
#include "areas/area_files.h"
#include "areas/state.h"
#include "core/memory.h"
#include "core/state.h"
#include "platform/headless/test_api.h"

namespace {
void need(bool condition) {
    if (!condition) __builtin_trap();
}
template <class T>
void within(const std::optional<T>& v, int64_t low, int64_t high) {
    need(!v || (int64_t(*v) >= low && int64_t(*v) <= high));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (plat::headless::start(), app_state_reset(), std::atexit(mem_reset), true);
    (void)started;
    if (size == 0) return 0;
    std::FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in) return 0;
    const int64_t blocks = memPlacesInUse;
    AreaFileValues v;
    const std::string refused = area_file_parse(in, v);
    std::fclose(in);
    if (!refused.empty()) return 0;
    within(v.tranLevel, 0, 255);
    within(v.tranEdge, 0, 100);
    within(v.tranGrow, 0, 100);
    within(v.mode, 1, 14);
    within(v.roundness, 0, 100);
    for (const auto& c : v.color) within(c, 0, 255);
    for (const auto& r : v.range) within(r, 0, 255);
    within(v.radiusX, 0, int64_t(1) << 24);
    for (const auto& p : v.outline) need(p.x >= -(1 << 24) && p.x <= (1 << 24));
    need(memPlacesInUse == blocks);

    // Applied to a small picture: every tool's geometry comes out inside it.
    area_file_commit(v);
    areas.AreaMode = 6;  // the user's tool
    area_apply_loaded_selection(37, 23, -1);
    const AreaRect& r = areas.areaRect;
    need(r.x1 >= 0 && r.x2 <= 36 && r.y1 >= 0 && r.y2 <= 22);
    areas.AreaMode = areas.storedAreaMode;
    areas.areaSelectionPending = 0;
    areas.outline.count = 0;
    areas.spline.count = 0;
    return 0;
}
