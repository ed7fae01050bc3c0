/*
 * Converts the control points in areas.spline into the polyline in areas.outline, replacing what
 * was there. The spline builder takes one stroke at a time, uses the distance along its points as
 * the parameter, and solves x and y as two separate cubic splines over it. The poly-arc builder
 * instead takes points in threes and blends them with fixed weights, so it needs no equations
 * solved. In both lists pen 0 begins a stroke and any other pen continues it.
 */
#include "areas/curves.h"

#include <cmath>
#include <vector>

#include "areas/point_list.h"
#include "areas/state.h"
#include "core/log.h"
#include "core/memory.h"

namespace {

// Casting a double outside the range of int32_t is undefined in C++, so NaN and extreme values are
// caught before the cast.
int32_t to_coordinate(double v) {
    if (!(v == v)) return 0;  // NaN
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);  // truncates toward zero
}

// The tracked work arrays of one spline build, all or none.
struct WorkArrays {
    double* t = nullptr;
    double* x = nullptr;
    double* y = nullptr;
    double* tt = nullptr;
    double* xt = nullptr;
    double* yt = nullptr;
    bool ok() const { return t && x && y && tt && xt && yt; }
    // Frees whichever arrays were obtained, so a build that got only some of them can simply
    // return.
    ~WorkArrays() {
        for (double* p : {t, x, y, tt, xt, yt})
            if (p) mem_free(p);
    }
};

double* alloc_doubles(int64_t n, const char* name) { return static_cast<double*>(mem_alloc(n * int64_t(sizeof(double)), name)); }

struct Control {
    int32_t x, y;
};

// Plain lines through the knots: what a stroke gets when its spline cannot be solved.
void straight_stroke(const double* x, const double* y, int32_t k) {
    for (int32_t i = 0; i < k; ++i) outline_add_point(to_coordinate(x[i]), to_coordinate(y[i]), i == 0 ? 0 : 255);
}

void emit_stroke(WorkArrays& w, int32_t k) {
    // Ten steps for each of the k - 1 intervals plus the last knot: 4 knots give 31 values.
    const int32_t E = 10 * k - 9;
    for (int32_t j = 0; j < E; ++j) {
        const int32_t q = j / 10, r = j % 10;
        // The last value falls on the last knot, where t[q + 1] would lie beyond the stroke.
        const double next = j == E - 1 ? w.t[q] : w.t[q + 1];
        w.tt[j] = w.t[q] + (next - w.t[q]) * r * 0.1;
    }
    // Both coordinates must succeed before a point is added, so the outline never holds part of a
    // failed curve with the straight one after it.
    if (!ispline_gen(w.t, w.x, k, w.tt, w.xt, E) || !ispline_gen(w.t, w.y, k, w.tt, w.yt, E)) {
        straight_stroke(w.x, w.y, k);
        return;
    }
    for (int32_t j = 0; j < E; ++j) outline_add_point(to_coordinate(w.xt[j]), to_coordinate(w.yt[j]), j == 0 ? 0 : 255);
}

// One point of a uniform cubic B-spline. The weights add up to 1; at t = 0 they are 1/6, 4/6, 1/6
// and 0, so the curve is drawn towards its controls without generally passing through them.
void polyarc_point(const Control* c, float t) {
    const double u = 1.0 - t, t2 = double(t) * t, t3 = t2 * t;
    const double b0 = u * u * u / 6, b1 = (3 * t3 - 6 * t2 + 4) / 6, b2 = (-3 * t3 + 3 * t2 + 3 * t + 1) / 6, b3 = t3 / 6;
    const double x = b0 * c[0].x + b1 * c[1].x + b2 * c[2].x + b3 * c[3].x;
    const double y = b0 * c[0].y + b1 * c[1].y + b2 * c[2].y + b3 * c[3].y;
    outline_add_point(to_coordinate(x), to_coordinate(y), 255);
}

Control control(int32_t i) { return {areas.spline.x[i], areas.spline.y[i]}; }
bool same(Control a, Control b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// Solves a tridiagonal system by one elimination pass down and one substitution pass up, leaving
// the answer in right. Rows are not exchanged, so a zero pivot ends it with false, and right may
// be partly overwritten by then. sub[0] and super[n - 1] are not read.
bool getYD_gen(const double* sub, const double* diagonal, const double* super, double* right, int32_t n) {
    if (n <= 0) return true;
    std::vector<double> F(size_t(n), 0.0);
    double e = diagonal[0];
    if (e == 0.0) {
        log_printf("getYD_gen:divide-by-zero\n");
        return false;
    }
    right[0] /= e;
    for (int32_t i = 1; i < n; ++i) {
        F[size_t(i)] = super[i - 1] / e;
        e = diagonal[i] - sub[i] * F[size_t(i)];
        if (e == 0.0) {
            log_printf("getYD_gen:divide-by-zero\n");
            return false;
        }
        right[i] = (right[i] - sub[i] * right[i - 1]) / e;
    }
    for (int32_t i = n - 2; i >= 0; --i) right[i] -= F[size_t(i + 1)] * right[i + 1];
    return true;
}

// Finds the slope of the curve at each knot. t must rise strictly, since each interval's width is
// a divisor.
bool ispline_coeffs(const double* t, const double* y, double* s, int32_t n) {
    if (n < 3) return false;
    std::vector<double> h(static_cast<size_t>(n - 1)), d(static_cast<size_t>(n - 1));
    for (int32_t i = 0; i + 1 < n; ++i) {
        h[size_t(i)] = t[i + 1] - t[i];
        d[size_t(i)] = (y[i + 1] - y[i]) / h[size_t(i)];
    }
    if (n == 3) {
        // The not-a-knot system of three knots is singular; the parabola through them is the
        // cubic it would pick, and it passes back along the line for a stroke A, B, A.
        const double c = (d[1] - d[0]) / (h[0] + h[1]);
        // Knots 0, 1, 2 with values 0, 1, 4 have chord slopes 1 and 3, so c is 1 and the slopes
        // come out as 0, 2, 4, those of t squared.
        s[0] = d[0] - h[0] * c;
        s[1] = d[0] + h[0] * c;
        s[2] = d[1] + h[1] * c;
        return true;
    }
    std::vector<double> A(static_cast<size_t>(n)), B(static_cast<size_t>(n)), C(static_cast<size_t>(n));
    // The first and last rows are the not-a-knot condition: the outer two intervals at each end
    // share one cubic. Both rows are multiplied through by the sum of their two widths, which
    // avoids a division.
    const double h0 = h[0], h1 = h[1];
    B[0] = h1 * (h0 + h1);
    C[0] = (h0 + h1) * (h0 + h1);
    s[0] = (3 * h0 + 2 * h1) * h1 * d[0] + h0 * h0 * d[1];
    // An inner row makes the second derivative agree on both sides of its knot. With all widths 1
    // it reads s[i-1] + 4 s[i] + s[i+1] = 3 (d[i-1] + d[i]).
    for (int32_t i = 1; i <= n - 2; ++i) {
        A[size_t(i)] = h[size_t(i)];
        B[size_t(i)] = 2 * (h[size_t(i - 1)] + h[size_t(i)]);
        C[size_t(i)] = h[size_t(i - 1)];
        s[i] = 3 * (h[size_t(i)] * d[size_t(i - 1)] + h[size_t(i - 1)] * d[size_t(i)]);
    }
    const double a = h[size_t(n - 3)], b = h[size_t(n - 2)];
    A[size_t(n - 1)] = (a + b) * (a + b);
    B[size_t(n - 1)] = a * (a + b);
    s[n - 1] = (3 * b + 2 * a) * a * d[size_t(n - 2)] + b * b * d[size_t(n - 3)];
    return getYD_gen(A.data(), B.data(), C.data(), s, n);
}

// The positions in p must be in ascending order: the interval index q only moves forward, and only
// the first and last positions are checked against the knots.
bool ispline_gen(const double* t, const double* y, int32_t n, const double* p, double* out, int32_t m) {
    if (n < 3 || m <= 0) return false;
    if (p[0] < t[0] || p[m - 1] > t[n - 1]) {
        log_printf("ispline_gen:Out of range\n");
        return false;
    }
    std::vector<double> s(static_cast<size_t>(n));
    if (!ispline_coeffs(t, y, s.data(), n)) return false;
    int32_t q = 0;
    for (int32_t j = 0; j < m; ++j) {
        while (q < n - 2 && p[j] > t[q + 1]) ++q;
        // At a knot the value is the knot's own, whatever the rounding would make of it.
        if (p[j] == t[q + 1]) {
            out[j] = y[q + 1];
            continue;
        }
        const double hq = t[q + 1] - t[q], u = p[j] - t[q];
        const double D = (y[q + 1] - y[q]) / hq;
        // c2 and c3 are chosen so that the cubic reaches the next knot with that knot's value and
        // slope, which joins the pieces smoothly.
        const double c2 = (3 * D - 2 * s[size_t(q)] - s[size_t(q + 1)]) / hq;
        const double c3 = (s[size_t(q)] + s[size_t(q + 1)] - 2 * D) / (hq * hq);
        out[j] = y[q] + u * (s[size_t(q)] + u * (c2 + u * c3));
    }
    return true;
}

void spline_build_outline(int16_t closed) {
    areas.outline.count = 0;
    const PointList& list = areas.spline;
    const int32_t count = list.count;
    if (count <= 0) return;
    WorkArrays w;
    // Leaves room for a knot added to the points. Five points allow 7 knots, which need 61 values,
    // and 72 are reserved.
    const int64_t knots = int64_t(count) + 2, evaluated = int64_t(count) * 10 + 22;
    w.t = alloc_doubles(knots, "ttspline");
    w.x = alloc_doubles(knots, "xtspline");
    w.y = alloc_doubles(knots, "ytspline");
    w.tt = alloc_doubles(evaluated, "ttline");
    w.xt = alloc_doubles(evaluated, "xtline");
    w.yt = alloc_doubles(evaluated, "ytline");
    // The outline was emptied above, so a failed allocation leaves it empty.
    if (!w.ok()) return;

    int32_t k = 0;
    double m = 0.0;
    auto store = [&](double x, double y) {
        if (k > 0) {
            const double dx = x - w.x[k - 1], dy = y - w.y[k - 1];
            const double step = std::sqrt(dx * dx + dy * dy);
            // A step counts as at least 1, so repeated points still get rising parameters and no
            // interval has zero width: (0, 0), (3, 4), (3, 4) are placed at 0, 5 and 6.
            m += step < 1.0 ? 1.0 : step;
        }
        w.x[k] = x, w.y[k] = y, w.t[k] = m;
        ++k;
    };
    int32_t first = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (i == 0 || list.pen[i] == 0) first = i, k = 0, m = 0.0;
        store(list.x[i], list.y[i]);
        const bool last = i == count - 1;
        if (!last && list.pen[i + 1] != 0) continue;
        // Every stroke but the last is closed whatever the argument says; the last one only on
        // request. A stroke already ending on its first point gets no extra knot.
        if ((closed || !last) && (list.x[first] != list.x[i] || list.y[first] != list.y[i])) store(list.x[first], list.y[first]);
        if (k == 1) {
            outline_add_point(to_coordinate(w.x[0]), to_coordinate(w.y[0]), 0);
        } else if (k == 2) {
            outline_add_point(to_coordinate(w.x[0]), to_coordinate(w.y[0]), 0);
            outline_add_point(to_coordinate(w.x[1]), to_coordinate(w.y[1]), 255);
        } else {
            if (k == 3 && !closed && last) {
                // An open last stroke of three knots has its end repeated one unit further on, so
                // it is solved as four knots and not by the three-knot parabola.
                w.x[k] = w.x[k - 1], w.y[k] = w.y[k - 1], w.t[k] = m + 1.0;
                ++k;
            }
            emit_stroke(w, k);
        }
        k = 0, m = 0.0;
    }
}

// Doubling the end controls pulls the curve towards them but not onto them: it starts at (5A + B)
// / 6, so 0 and 60 give 10. The caller therefore adds the end points itself.
void polyarc_segment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const Control c[5] = {{x0, y0}, {x0, y0}, {x1, y1}, {x2, y2}, {x2, y2}};
    for (int segment = 1; segment <= 2; ++segment)
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) polyarc_point(c + segment - 1, t);
}

int16_t polyarc_build_outline(int16_t closed) {
    areas.outline.count = 0;
    const PointList& list = areas.spline;
    const int32_t count = list.count;
    if (count <= 0) return 0;
    Control S = control(0);
    outline_add_point(S.x, S.y, 0);
    // Four points closed into a ring become two arcs, 0-1-2 and 2-3-0. The loop below needs three
    // points for an arc and would leave point 3 out.
    if (closed && count == 4 && !same(control(3), control(0)) && list.pen[1] && list.pen[2] && list.pen[3]) {
        const Control p0 = control(0), p1 = control(1), p2 = control(2), p3 = control(3);
        polyarc_segment(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
        outline_add_point(p2.x, p2.y, 255);
        polyarc_segment(p2.x, p2.y, p3.x, p3.y, p0.x, p0.y);
        outline_add_point(p0.x, p0.y, 255);
        return 0;
    }
    Control lastC = S;
    for (int32_t i = 0; i + 2 < count;) {
        // A new stroke begins here, so the previous one is first closed with a line back to its
        // start S.
        if (closed && i > 0 && list.pen[i] == 0) {
            outline_add_point(S.x, S.y, 255);
            S = control(i);
            outline_add_point(S.x, S.y, 0);
        }
        const Control A = control(i);
        // A point with pen 0 belongs to the next stroke, so A stands in for it and the arc does
        // not reach across the gap.
        const Control B = list.pen[i + 1] ? control(i + 1) : A;
        const Control C = list.pen[i + 2] ? control(i + 2) : A;
        polyarc_segment(A.x, A.y, B.x, B.y, C.x, C.y);
        if (!same(B, C)) outline_add_point(C.x, C.y, 255);
        lastC = C;
        // An arc's end is normally the next one's start, so arcs use 0-1-2 and then 2-3-4. If
        // point 3 begins a stroke, the next arc starts there instead.
        i += (i + 3 < count && list.pen[i + 3] == 0) ? 3 : 2;
    }
    if (closed && !same(lastC, S)) outline_add_point(S.x, S.y, 255);
    return 0;
}
