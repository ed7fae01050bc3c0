/*
 * Keeps each point list as three parallel arrays that share one count and one capacity. An append
 * to a full list allocates a larger set, copies the entries, frees the old set and only then adds
 * the point, so array pointers a caller took earlier do not survive growth.
 */
#include "areas/point_list.h"

#include <climits>
#include <cstring>

#include "areas/state.h"
#include "core/memory.h"
#include "platform/invariant.h"

namespace {

struct Arrays {
    int32_t* x = nullptr;
    int32_t* y = nullptr;
    uint8_t* pen = nullptr;
};

// All three arrays of n entries, or none.
Arrays allocate(const PointList& list, int64_t n) {
    Arrays a;
    // Each array is tried only after the one before it succeeded, so a non-null pen proves that
    // all three exist.
    a.x = static_cast<int32_t*>(mem_alloc(n * 4, list.xName));
    a.y = a.x ? static_cast<int32_t*>(mem_alloc(n * 4, list.yName)) : nullptr;
    a.pen = a.y ? static_cast<uint8_t*>(mem_alloc(n, list.penName)) : nullptr;
    if (!a.pen) {
        if (a.y) mem_free(a.y);
        if (a.x) mem_free(a.x);
        return {};
    }
    return a;
}

// Leaves count and capacity to the caller, because growth still needs the count.
void release_arrays(PointList& list) {
    if (list.x) mem_free_named(list.x, list.xName);
    if (list.y) mem_free_named(list.y, list.yName);
    if (list.pen) mem_free_named(list.pen, list.penName);
    list.x = list.y = nullptr;
    list.pen = nullptr;
}

}  // namespace

int32_t point_list_add(PointList& list, int32_t x, int32_t y, uint8_t pen) {
    ZOLT_INVARIANT(list.count >= 0 && list.count <= list.capacity);
    if (!list.x || !list.y || !list.pen || list.count >= list.capacity) {
        // An empty list grows to 256 entries, then 768, then 1792. The 64-bit sum and the limit
        // below keep the later cast to int32_t exact.
        const int64_t grown = (int64_t(list.capacity) + 128) * 2;
        if (grown > INT32_MAX) return list.count;
        const Arrays a = allocate(list, grown);
        // Nothing in the list has changed yet, so the old points survive a failed growth.
        if (!a.pen) return list.count;
        if (list.x && list.y && list.pen) {
            std::memcpy(a.x, list.x, size_t(list.count) * 4);
            std::memcpy(a.y, list.y, size_t(list.count) * 4);
            std::memcpy(a.pen, list.pen, size_t(list.count));
        } else {
            list.count = 0;  // nothing was kept
        }
        release_arrays(list);
        list.x = a.x;
        list.y = a.y;
        list.pen = a.pen;
        list.capacity = int32_t(grown);
    }
    list.x[list.count] = x;
    list.y[list.count] = y;
    list.pen[list.count] = pen;
    return ++list.count;
}

// The block names stay, so the list can be filled again.
void point_list_free(PointList& list) {
    release_arrays(list);
    list.count = 0;
    list.capacity = 0;
}

int32_t outline_add_point(int32_t x, int32_t y, uint8_t pen) { return point_list_add(areas.outline, x, y, pen); }
int32_t spline_add_point(int32_t x, int32_t y, uint8_t pen) { return point_list_add(areas.spline, x, y, pen); }

void spline_free() { point_list_free(areas.spline); }
