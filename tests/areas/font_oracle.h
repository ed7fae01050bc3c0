// The exact shape of a glyph for the Font tool's tests: its outline from the font, curves cut into
// many short pieces in floating point, and an even-odd point-in-polygon test with the distance to
// the rim, so a filled bitmap or mask can be held against it away from the rim.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/font.h"

namespace font_oracle {

struct Vec {
    double x = 0, y = 0;
};
using Polygon = std::vector<Vec>;

inline Vec pixels(plat::FixedPoint p) { return {p.x / 65536.0, p.y / 65536.0}; }

// The contours as closed polygons, y up, pixels relative to the pen position.
inline std::vector<Polygon> exact_polygons(const std::vector<plat::OutlineContour>& contours) {
    std::vector<Polygon> out;
    for (const plat::OutlineContour& c : contours) {
        Polygon poly{pixels(c.start)};
        Vec a = poly.front();
        for (const plat::OutlineCurve& r : c.curves) {
            if (r.kind == plat::kOutlineLine) {
                for (const plat::FixedPoint& p : r.points) poly.push_back(a = pixels(p));
                continue;
            }
            // Between two control points the curve passes through their midpoint.
            const size_t n = r.points.size();
            for (size_t i = 0; i < n;) {
                const Vec b = pixels(r.points[i]);
                Vec c2 = b;
                if (i + 1 == n) {
                    poly.push_back(a = b);
                    break;
                }
                if (i + 2 == n) {
                    c2 = pixels(r.points[i + 1]);
                    i += 2;
                } else {
                    const Vec next = pixels(r.points[i + 1]);
                    c2 = {(b.x + next.x) / 2, (b.y + next.y) / 2};
                    i += 1;
                }
                for (int k = 1; k <= 64; ++k) {
                    const double t = k / 64.0, u = 1 - t;
                    poly.push_back({u * u * a.x + 2 * u * t * b.x + t * t * c2.x, u * u * a.y + 2 * u * t * b.y + t * t * c2.y});
                }
                a = c2;
            }
        }
        out.push_back(poly);
    }
    return out;
}

inline bool inside(const std::vector<Polygon>& polys, double x, double y) {
    bool in = false;
    for (const Polygon& p : polys)
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                in = !in;
    return in;
}

inline double rim_distance(const std::vector<Polygon>& polys, double x, double y) {
    double best = std::numeric_limits<double>::max();
    for (const Polygon& p : polys)
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            const double dx = p[i].x - p[j].x, dy = p[i].y - p[j].y, len = dx * dx + dy * dy;
            double t = len > 0 ? ((x - p[j].x) * dx + (y - p[j].y) * dy) / len : 0;
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(x - (p[j].x + t * dx), y - (p[j].y + t * dy)));
        }
    return best;
}

}  // namespace font_oracle
