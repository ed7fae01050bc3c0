// Growable lists of points: x and y (view client pixels while drawn, image pixels after a mask
// build, 0..1000 for an I-shape) and a pen byte per point (0 starts a stroke, non-zero continues
// it). Users read and write entries 0 .. count - 1 directly and empty a list by setting count to 0.
#pragma once

#include <cstdint>

struct PointList {
    int32_t* x = nullptr;
    int32_t* y = nullptr;
    uint8_t* pen = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    // The tracked blocks' names, one for each array ("xline", "yline", "mline" ...).
    const char* xName = "";
    const char* yName = "";
    const char* penName = "";
};

// Appends a point, growing the arrays to (capacity + 128) x 2 entries when full; answers the new
// count. When memory runs out the point is dropped and the unchanged count answered; the next
// append tries to grow again.
int32_t point_list_add(PointList& list, int32_t x, int32_t y, uint8_t pen);
// Releases the arrays that exist; count and capacity become 0.
void point_list_free(PointList& list);

// The outline list and the spline control-point list (areas.outline, areas.spline).
int32_t outline_add_point(int32_t x, int32_t y, uint8_t pen);
int32_t spline_add_point(int32_t x, int32_t y, uint8_t pen);
void spline_free();
