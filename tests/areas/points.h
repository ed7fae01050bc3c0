// A point list's points as values that tests compare and print.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "areas/point_list.h"

struct Pt {
    int32_t x, y;
    uint8_t pen;
    friend bool operator==(const Pt&, const Pt&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Pt& p) {
    return os << "(" << p.x << "," << p.y << "," << int(p.pen) << ")";
}

inline std::vector<Pt> points(const PointList& list) {
    std::vector<Pt> out;
    for (int32_t i = 0; i < list.count; ++i) out.push_back({list.x[i], list.y[i], list.pen[i]});
    return out;
}
