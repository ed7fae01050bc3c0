/*
 * Places the typed text with the left button and reshapes it by dragging six handles with the
 * others. A press picks a handle and records where the points stood, moves apply that handle's
 * rule to the points in areas, and the release turns the change into areas.Rot, areas.Mag or
 * areas.Shear and draws the preview again. During a drag just the guide lines follow the pointer.
 * The handle points are view coordinates held in 16 bits, and a successful preview recomputes them
 * from the transform.
 */
#include "areas/font_handles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "areas/area_mouse.h"
#include "areas/font_tool.h"
#include "areas/state.h"
#include "core/image.h"
#include "core/state.h"
#include "display/coords.h"
#include "display/paint.h"
#include "display/state.h"
#include "display/views.h"
#include "platform/window.h"

namespace {
using namespace plat;

// Measured along each axis on its own, so a handle is caught within a square of 21 by 21 view
// pixels.
constexpr int64_t kPickDistance = 10;
constexpr double kDegreesPerRadian = 57.2957795;

// The values are tied to the order of the points in handles and store and, less kBaseEnd, to
// fontPressPoints; changing the order means changing all of them.
enum Handle : int16_t { kNone = 0, kAnchor = 1, kBaseEnd = 2, kTop = 3, kCorner = 4, kShear = 5, kRotate = 6 };

// 64-bit coordinates leave room for the products in the drag rules.
struct P {
    int64_t x = 0, y = 0;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }

// The six handle points in the order of Handle (index = handle - 1).
using Handles = std::array<P, 6>;

Handles handles() {
    return {P{areas.fontAnchorX, areas.fontAnchorY}, P{areas.fontBaseEndX, areas.fontBaseEndY},
            P{areas.fontTopX, areas.fontTopY},       P{areas.fontCornerX, areas.fontCornerY},
            P{areas.fontShearX, areas.fontShearY},   P{areas.fontRotateX, areas.fontRotateY}};
}

// Values are held at the limits instead of wrapping: 40000 becomes 32767, so a point far off the
// view stays on its own side.
int16_t to16(int64_t v) {
    return int16_t(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

void store(const Handles& h) {
    areas.fontAnchorX = to16(h[0].x), areas.fontAnchorY = to16(h[0].y);
    areas.fontBaseEndX = to16(h[1].x), areas.fontBaseEndY = to16(h[1].y);
    areas.fontTopX = to16(h[2].x), areas.fontTopY = to16(h[2].y);
    areas.fontCornerX = to16(h[3].x), areas.fontCornerY = to16(h[3].y);
    areas.fontShearX = to16(h[4].x), areas.fontShearY = to16(h[4].y);
    areas.fontRotateX = to16(h[5].x), areas.fontRotateY = to16(h[5].y);
}

// The press position of a handle after the anchor.
P pressed(Handle which) {
    // fontPressPoints leaves out the anchor, so which must lie between kBaseEnd and kRotate; kNone
    // or kAnchor would index outside it.
    const Point p = areas.fontPressPoints[size_t(which - kBaseEnd)];
    return {p.x, p.y};
}

// Keeps divisors from being zero.
int64_t nonzero(int64_t d) { return d == 0 ? 1 : d; }
int64_t manhattan(P v) { return std::abs(v.x) + std::abs(v.y); }
// A length rounded to whole pixels, 0 taken as 1.
int64_t length(P v) { return nonzero(std::llround(std::sqrt(double(v.x) * double(v.x) + double(v.y) * double(v.y)))); }

// What a drag's rule gives besides the points: the shear and the turn at the pointer.
struct Outcome {
    double shear = 0;
    double theta = 0;
};

// Slides a point along the line from a through its press position, as far as the pointer is.
P slide(P a, P from, P p) {
    // The ratio of the two distances scales the press offset. With the anchor at (0, 0) and the
    // press at (100, 50), a pointer at (30, 45) gives 75 / 150 and the point (50, 25). Distances
    // have no sign, so the point never passes behind the anchor.
    const int64_t far = manhattan(p - a), was = nonzero(manhattan(from - a));
    return {a.x + (from.x - a.x) * far / was, a.y + (from.y - a.y) * far / was};
}

// The corner goes to the pointer; the top stays on the line through the shear handle and the
// baseline end on the line through the rotation handle, so the four stay a parallelogram.
void drag_corner(Handles& h, P p) {
    // The shear and rotation handles are not moved by this rule, so they keep giving the
    // directions of the two sides throughout the drag.
    const P a = h[0], s = h[4], r = h[5];
    P& b = h[1];
    P& t = h[2];
    h[3] = p;
    // The case is chosen from the press positions, so it cannot change midway as the points move.
    // The first three cases handle sides that are level or upright, where one coordinate is known
    // at once.
    if (pressed(kBaseEnd).y == a.y) {
        t.y = p.y;
        // With the anchor at (0, 0), the shear handle at (30, -60) and the pointer at (120, -40),
        // the top becomes (20, -40) and the baseline end (100, 0).
        t.x = a.x + (t.y - a.y) * (s.x - a.x) / nonzero(s.y - a.y);
        b = {p.x + a.x - t.x, a.y};
    } else if (pressed(kTop).x == a.x) {
        b.x = p.x;
        b.y = a.y + (b.x - a.x) * (r.y - a.y) / nonzero(r.x - a.x);
        t = {a.x, p.y + a.y - b.y};
    } else if (pressed(kBaseEnd).x == a.x) {
        // An upright baseline adds nothing to x, so the top takes the pointer's x and the baseline
        // end keeps its own.
        t.x = p.x;
        t.y = a.y + (t.x - a.x) * (s.y - a.y) / nonzero(s.x - a.x);
        b.y = p.y + a.y - t.y;
    } else {
        auto cross = [](P u, P v) { return double(u.x) * double(v.y) - double(u.y) * double(v.x); };
        double den = cross(s - a, r - a);
        if (den == 0) den = 0.0001;
        // Splits the pointer's offset into a part along the shear line and one along the baseline;
        // the cross product with the baseline direction removes the latter. For directions (10,
        // -30) and (40, 10) and the offset (50, -20), along is 1300 / 1300 = 1, so the top is at
        // (10, -30).
        const double along = cross(p - a, r - a) / den;
        t.y = a.y + int64_t(std::trunc(along * double(s.y - a.y)));
        t.x = a.x + (t.y - a.y) * (s.x - a.x) / nonzero(s.y - a.y);
        b = p - t + a;
    }
}

// The shear follows the pointer: the top keeps its height over the baseline and moves along it.
double drag_shear(Handles& h, P p) {
    const P a = h[0], b = h[1];
    P& t = h[2];
    if (h[5].y == a.y) {
        // On a level baseline the shear is the sideways shift per pixel of height: a pointer 20
        // right of and 40 above the anchor gives 0.5, and a top 60 high moves 30 to the right.
        const int64_t d = a.y - p.y;
        const double shear = double(p.x - a.x) / double(d == 0 ? 1 : d);
        t.x = a.x + int64_t(double(a.y - t.y) * shear);
        h[4].x = a.x + int64_t(double(a.y - h[4].y) * shear);
        h[3].x = t.x + b.x - a.x;
        return shear;
    }
    const P base = b - a, q = p - a, top = pressed(kTop) - a;
    const int64_t L = length(base);
    // u is the pointer's distance along the baseline and -v its height over it. A baseline of (30,
    // 40) with the pointer at (70, 10) gives u = 50 and v = -50, hence a shear of 1.
    const int64_t u = (q.x * base.x + q.y * base.y) / L;
    const int64_t v = (base.x * q.y - base.y * q.x) / L;
    const double shear = double(u) / double(-v == 0 ? 1 : -v);
    // The height comes from the press position, so rounding does not add up from move to move.
    const double height = -double((base.x * top.y - base.y * top.x) / L);
    t.x = a.x + int64_t((height * shear * double(base.x) + height * double(base.y)) / double(L));
    t.y = a.y + int64_t((height * shear * double(base.y) - height * double(base.x)) / double(L));
    // The shear handle sits half as far again from the anchor as the top, the same proportion
    // place_handles uses.
    h[4] = {t.x + (t.x - a.x) / 2, t.y + (t.y - a.y) / 2};
    h[3] = t + b - a;
    return shear;
}

// Every handle turned about the anchor by the angle from the rotation handle's press position to
// the pointer, in steps of 1/256.
double drag_rotation(Handles& h, P p) {
    const P a = h[0], r = pressed(kRotate);
    // Positive angles turn clockwise on the screen: from (100, 0) to (0, 100) below the anchor is
    // a quarter turn, with c = 0 and s = 256. Each point is turned from its press position, so
    // repeated moves do not wear the shape down.
    const double theta = std::atan2(double(r.x - a.x), double(r.y - a.y)) - std::atan2(double(p.x - a.x), double(p.y - a.y));
    const int64_t c = int64_t(std::cos(theta) * 256), s = int64_t(std::sin(theta) * 256);
    for (int16_t k = kBaseEnd; k <= kRotate; ++k) {
        const P from = pressed(Handle(k));
        h[size_t(k - 1)] = {a.x + ((from.x - a.x) * c + (a.y - from.y) * s) / 256,
                            a.y + ((from.x - a.x) * s + (from.y - a.y) * c) / 256};
    }
    return theta;
}

// The held handle's rule for the pointer at p.
Outcome apply_rule(P p) {
    Handles h = handles();
    Outcome out;
    switch (areas.fontHandleState) {
        case kAnchor: {
            // This rule works from the previous pointer position, kept in rubberBox, and not from
            // the press points; it must be brought up to date at each move or the shift would be
            // applied again.
            const P by = p - P{areas.rubberBox.x1, areas.rubberBox.y1};
            for (P& point : h) point = point + by;
            areas.rubberBox.x1 = int32_t(p.x), areas.rubberBox.y1 = int32_t(p.y);
            break;
        }
        case kBaseEnd:
            h[1] = slide(h[0], pressed(kBaseEnd), p);
            // Top plus baseline end less anchor closes the parallelogram.
            h[3] = h[2] + h[1] - h[0];
            break;
        case kTop:
            h[2] = slide(h[0], pressed(kTop), p);
            h[3] = h[2] + h[1] - h[0];
            break;
        case kCorner:
            drag_corner(h, p);
            break;
        case kShear:
            out.shear = drag_shear(h, p);
            break;
        case kRotate:
            out.theta = drag_rotation(h, p);
            break;
        default:
            return out;
    }
    store(h);
    return out;
}

void redraw(Hwnd window) {
    // The view is looked up by its window each time, since its index can change when another view
    // closes.
    const int32_t v = view_find(window);
    if (v < 0) return;
    font_draw_preview(v, display.viewimgs[size_t(v)], areas.fontAnchorX, areas.fontAnchorY, areas.textin);
}

void left_up(Hwnd window, int16_t v, int32_t x, int32_t y) {
    core.areaButtonDown = 0;
    // A release during typing, or without a press seen before it, hands the selection on; an armed
    // click with no typing under way goes on to place the anchor.
    if (areas.fontTyping || !areas.areaClickArmed) {
        areas.fontTyping = 0;
        areas.areaClickArmed = 0;
        area_selection_finished(window, v);
        return;
    }
    areas.areaClickArmed = 0;
    if (v < 0 || v >= display.viewCount || !display.viewimgs[size_t(v)]) return;
    const Image* image = display.viewimgs[size_t(v)];
    int32_t ax = x, ay = y;
    if (!areas.areaEditMode) {
        // A new text starts empty, upright and unscaled, while edit mode keeps the text and its
        // shape and brings back the stored position.
        areas.Rot = 0.0f;
        areas.Mag = {1.0f, 1.0f};
        areas.Shear = 0.0f;
        areas.fontTextLength = 0;
        if (areas.textin) areas.textin[0] = 0;
    } else {
        const int32_t W = image->width, H = image->height;
        if (areas.fontRefWidth == 0 || areas.fontRefHeight == 0) {
            areas.fontPosX = W / 2;
            areas.fontPosY = H / 2;
        } else {
            // Keeps the place relative to the image size: 100 in a width of 400 becomes 200 in a
            // width of 800. Without a reference size the text goes to the middle.
            areas.fontPosX = int32_t(int64_t(W) * areas.fontPosX / areas.fontRefWidth);
            areas.fontPosY = int32_t(int64_t(H) * areas.fontPosY / areas.fontRefHeight);
        }
        // The position now belongs to this image: placing it again here must not scale it again.
        areas.fontRefWidth = W;
        areas.fontRefHeight = H;
        ax = image_to_view_x(areas.fontPosX, v);
        ay = image_to_view_y(areas.fontPosY, v);
    }
    areas.areaViewRect = {ax, ay, ax, ay};
    areas.areaViewCenterX = ax, areas.areaViewCenterY = ay;
    areas.rubberBox = {ax, ay, ax, ay};
    areas.fontView = window;
    areas.fontViewIndex = v;
    core.areaButtonDown = 0;
    // The anchor is the text's even when its preview cannot be drawn.
    areas.fontAnchorX = to16(ax), areas.fontAnchorY = to16(ay);
    font_draw_preview(v, display.viewimgs[size_t(v)], ax, ay, areas.textin);
    areas.fontTyping = 1;
}

void other_down(Hwnd window, int32_t x, int32_t y) {
    if (!areas.fontTyping || window != areas.fontView) {
        areas.fontHandleState = kNone;
        return;
    }
    const Handles h = handles();
    int16_t picked = kNone;
    // The first handle in order wins where several lie close together, so the anchor goes before
    // the rest.
    for (int16_t k = 0; k < 6 && picked == kNone; ++k)
        if (std::abs(h[size_t(k)].x - x) <= kPickDistance && std::abs(h[size_t(k)].y - y) <= kPickDistance)
            picked = int16_t(k + 1);
    if (picked == kNone) return;
    // Taken before anything moves, as the drag rules and the ratios at the release measure from
    // these points.
    for (size_t k = 0; k < 5; ++k) areas.fontPressPoints[k] = Point{int32_t(h[k + 1].x), int32_t(h[k + 1].y)};
    areas.rubberBox.x1 = x, areas.rubberBox.y1 = y;
    areas.fontHandleState = picked;
    // Capture keeps the moves and the release coming to this window when the pointer leaves it;
    // other_up gives it back.
    set_capture(window);
    core.areaButtonDown = 1;
    font_draw_handles(window);
}

void drag(Hwnd window, int32_t x, int32_t y) {
    if (window != areas.fontView || areas.fontHandleState == kNone) return;
    // The lines are drawn with an XOR pen, so drawing them again at the old points removes them
    // before they appear at the new ones.
    font_draw_handles(window);
    apply_rule(P{x, y});
    font_draw_handles(window);
}

void other_up(Hwnd window, int32_t x, int32_t y) {
    core.areaButtonDown = 0;
    if (areas.fontHandleState == kNone || window != areas.fontView) return;
    const Outcome out = apply_rule(P{x, y});
    const Handles h = handles();
    // Length now over length at the press: a baseline dragged from 80 to 120 gives 1.5 and turns a
    // magnification of 2 into 3. length never returns 0, so the division always has a divisor.
    const double along = double(length(h[1] - h[0])) / double(length(pressed(kBaseEnd) - h[0]));
    const double across = double(length(h[2] - h[0])) / double(length(pressed(kTop) - h[0]));
    switch (areas.fontHandleState) {
        case kBaseEnd:
            areas.Mag[0] = float(areas.Mag[0] * along);
            break;
        case kTop:
            areas.Mag[1] = float(areas.Mag[1] * across);
            break;
        case kCorner:
            areas.Mag[0] = float(areas.Mag[0] * along);
            areas.Mag[1] = float(areas.Mag[1] * across);
            break;
        case kShear:
            // The shear is measured afresh from the upright, so it replaces the old value, whereas
            // the turn counts from the press and is added to Rot in degrees: 0.5 radians add about
            // 28.6.
            areas.Shear = float(out.shear);
            break;
        case kRotate:
            areas.Rot = float(areas.Rot + out.theta * kDegreesPerRadian);
            break;
        default:
            break;
    }
    // Repainting removes the guide lines and the old preview; the new preview then sets the
    // handles from the changed transform.
    view_repaint_from_cache(window);
    redraw(window);
    release_capture();
    areas.fontHandleState = kNone;
}
}  // namespace

void font_tool_mouse(Hwnd window, int16_t v, int16_t event, int32_t x, int32_t y) {
    switch (event) {
        case kAreaLeftDown:
            // The press does no more than arm the click, and left_up acts on it.
            areas.areaClickArmed = 1;
            return;
        case kAreaLeftUp:
            left_up(window, v, x, y);
            return;
        case kAreaOtherDown:
            other_down(window, x, y);
            return;
        case kAreaMove:
            drag(window, x, y);
            return;
        case kAreaOtherUp:
            other_up(window, x, y);
            return;
        case kAreaRepaint:
            redraw(window);
            return;
        default:
            return;
    }
}
