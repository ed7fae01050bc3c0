/*
 * Projects a flat card the size of the source image into the target and shows it as an outline on
 * the target's view. perspective_place stores the card's points, the half sizes and the transform;
 * perspective_project uses them, so it must come later. The outline is drawn by exclusive-or, so
 * drawing the same points again removes it. The stored screen points and perspectiveOutlineGone
 * therefore have to match what is on the screen: the flag is set when a repaint wiped the outline
 * and cleared after a draw.
 */
#include "effects/outline_preview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/image.h"
#include "core/state.h"
#include "display/coords.h"
#include "display/paint.h"
#include "display/state.h"
#include "display/views.h"
#include "effects/state.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "resources/command_ids.h"

namespace {

constexpr double kDegree = 0.0174532925;

bool source_in_a_view(const Image* source) {
    // Both the count and the vector's size bound the index, so a count larger than the vector
    // cannot read past its end.
    for (int32_t i = 0; i < display.viewCount && size_t(i) < display.viewimgs.size(); ++i)
        if (display.viewimgs[size_t(i)] == source) return true;
    return false;
}

// Turns the two columns a and b of every row by the angle in degrees.
void turn(std::array<std::array<double, 3>, 3>& M, int32_t degrees, size_t a, size_t b) {
    // This multiplies the matrix from the right, so the turn added last acts on a point first.
    // Both old values are copied because the first assignment overwrites one that the second still
    // needs.
    const double angle = degrees * kDegree, s = std::sin(angle), c = std::cos(angle);
    for (auto& row : M) {
        const double ra = row[a], rb = row[b];
        row[a] = c * ra - s * rb;
        row[b] = s * ra + c * rb;
    }
}

// A projected position as an integer, bounded so that a point near or behind the viewer
// converts without overflow and the pen's line stays within the 16-bit view plane.
int32_t bounded(double v) {
    // The negated comparison also catches a value that is not a number, which would otherwise
    // reach the integer conversion.
    if (!(v > -32000.0)) return -32000;
    if (!(v < 32000.0)) return 32000;
    return int32_t(v);
}

void draw_polyline(plat::Hwnd window, const std::array<int32_t, 8>& X, const std::array<int32_t, 8>& Y) {
    using namespace plat;
    const Hdc dc = get_dc(window);
    if (!dc) return;
    const Rect client = get_client_rect(window);
    select_clip_rect(dc, &client);
    set_rop2(dc, R2_XORPEN);
    const Hpen pen = create_pen(PS_SOLID, 1, rgb(255, 255, 255));
    const Hgdiobj oldPen = select_object(dc, pen);
    move_to(dc, X[0], Y[0]);
    // Points 0 to 3 close the border. The lines after it join points 4, 5 and 6, two half axes
    // meeting in the centre, and then run from the centre to point 7, the tip of the normal.
    for (size_t i : {1, 2, 3, 0}) line_to(dc, X[i], Y[i]);
    move_to(dc, X[4], Y[4]);
    line_to(dc, X[5], Y[5]);
    line_to(dc, X[6], Y[6]);
    move_to(dc, X[5], Y[5]);
    line_to(dc, X[7], Y[7]);
    // The old pen goes back into the device context first, since a pen must not be deleted while
    // it is selected.
    select_object(dc, oldPen);
    delete_object(pen);
    release_dc(window, dc);
}

bool target_view_valid() {
    const int32_t v = effects.perspectiveTargetView;
    return v >= 0 && v < display.viewCount && size_t(v) < display.viewimgs.size() && display.viewimgs[size_t(v)];
}

}  // namespace

void perspective_transform(int32_t targetWidth) {
    const double Wt = targetWidth;
    // The projection divides by depth, so PosX moves the centre by Wt * PosX / 2 / PosZ pixels:
    // width 800, PosX 10 and PosZ 100 give 40. Both axes use the width, so equal settings move
    // equally far, and the minus sign makes a positive PosY lower the y position.
    effects.perspectiveShift = {Wt * effects.perspectivePosX * 0.5, -double(effects.perspectivePosY) * Wt * 0.5,
                                double(effects.perspectivePosZ)};
    std::array<std::array<double, 3>, 3> M{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // Since turn multiplies from the right, a point is turned by RotY first, then RotX, then RotZ.
    // Changing the order of these calls changes the picture.
    turn(M, effects.perspectiveRotZ, 0, 1);
    turn(M, effects.perspectiveRotX, 1, 2);
    turn(M, effects.perspectiveRotY, 0, 2);
    // Scaling the rows after the turns stretches the turned card along the target's axes, not
    // along its own. An unturned card with ZoomH 50 and PosZ 100 appears at half width.
    for (double& m : M[0]) m *= effects.perspectiveZoomH;
    for (double& m : M[1]) m *= effects.perspectiveZoomV;
    effects.perspectiveMatrix = M;
}

std::array<double, 2> perspective_project(const std::array<double, 3>& q) {
    const auto& M = effects.perspectiveMatrix;
    const auto& T = effects.perspectiveShift;
    double p[3];
    for (size_t r = 0; r < 3; ++r) p[r] = M[r][0] * q[0] + M[r][1] * q[1] + M[r][2] * q[2] + T[r];
    // A depth of exactly 0 is replaced to avoid dividing by it. Tiny or negative depths pass
    // through and can give huge positions, which callers have to bound.
    if (p[2] == 0.0) p[2] = 0.1;
    return {p[0] / p[2] + effects.perspectiveTargetHalfW, p[1] / p[2] + effects.perspectiveTargetHalfH};
}

void perspective_place(const Image* source, const Image* target) {
    const int32_t Ws = source->width, Hs = source->height;
    // The halves are whole numbers, so a width of 101 gives 50, the same value that is stored in
    // the half sizes.
    const double hw = Ws / 2, hh = Hs / 2;
    effects.perspectiveSourceHalfW = Ws / 2, effects.perspectiveSourceHalfH = Hs / 2;
    effects.perspectiveTargetHalfW = target->width / 2, effects.perspectiveTargetHalfH = target->height / 2;
    // The order is fixed by draw_polyline. The normal is a quarter of width plus height long, 150
    // for a 400 by 200 source, and points towards smaller depth.
    effects.perspectivePoints = {{{-hw, -hh, 0},
                                  {-hw, hh, 0},
                                  {hw, hh, 0},
                                  {hw, -hh, 0},
                                  {hw, 0, 0},
                                  {0, 0, 0},
                                  {0, -hh, 0},
                                  {0, 0, -double((Ws + Hs) / 4)}}};
    perspective_transform(target->width);
}

int16_t perspective_preview_setup() {
    const Image* source = core.sourceImage;
    // All conditions are tested before anything is stored, so a failed set-up leaves the earlier
    // placement as it was.
    if (core.imageCount == 0 || !source || !source_in_a_view(source) || !target_view_valid()) return 1;
    perspective_place(source, display.viewimgs[size_t(effects.perspectiveTargetView)]);
    if (effects.perspectiveShow && core.imageCount != 0) perspective_outline_draw();
    return 0;
}

void perspective_outline_forget() { effects.perspectiveOutlineGone = 1; }

int16_t perspective_outline_erase() {
    // The window is kept from the last draw and may have stopped being a view since, so it is
    // looked up before the repaint.
    if (effects.perspectiveTargetWnd == 0 || view_find(effects.perspectiveTargetWnd) < 0) return 0;
    view_repaint_from_cache(effects.perspectiveTargetWnd);
    effects.perspectiveOutlineGone = 1;
    return 0;
}

void perspective_outline_draw() {
    if (!target_view_valid()) return;
    const int32_t v = effects.perspectiveTargetView;
    // Only the transform is renewed here, so changed settings show at once. The points and half
    // sizes still come from the last perspective_place.
    perspective_transform(display.viewimgs[size_t(v)]->width);
    const plat::Hwnd window = display.viewWnds[size_t(v)];
    effects.perspectiveTargetWnd = window;
    // The old outline has to go before the loop overwrites its points, because only the same lines
    // drawn again cancel it. After a repaint it is already gone, and drawing it would bring it
    // back.
    if (!effects.perspectiveOutlineGone) draw_polyline(window, effects.perspectiveOutlineX, effects.perspectiveOutlineY);
    for (size_t i = 0; i < 8; ++i) {
        const auto at = perspective_project(effects.perspectivePoints[i]);
        // Bounded twice: once so that the projected position fits the integer conversion, and
        // again because the view's conversion may enlarge it.
        effects.perspectiveOutlineX[i] = bounded(image_to_view_x(bounded(at[0]), v));
        effects.perspectiveOutlineY[i] = bounded(image_to_view_y(bounded(at[1]), v));
    }
    draw_polyline(window, effects.perspectiveOutlineX, effects.perspectiveOutlineY);
    effects.perspectiveOutlineGone = 0;
}

void perspective_view_repainted(int32_t v) {
    if (v != effects.perspectiveTargetView) return;
    // Any repaint of the target view took the outline away, shown or not: a later draw must not
    // draw the old one back.
    perspective_outline_forget();
    if (core.currentOp == int32_t(cmd::kOpPerspective) && effects.perspectiveShow) perspective_outline_draw();
}

bool perspective_grab_move(int32_t v, int32_t dx, int32_t dy) {
    if (v != effects.perspectiveTargetView) return false;
    // Dragging has no limits, only those of the numbers themselves.
    const auto add = [](int32_t& s, int64_t d) {
        // The sum is made in 64 bits and then clamped, so a setting stops at the limit and does
        // not wrap: 2147483640 plus 20 stays at 2147483647.
        s = int32_t(std::clamp<int64_t>(s + d, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };
    switch (effects.perspectiveGrab) {
        case 0:
        case 1: add(effects.perspectiveRotY, -int64_t(dx)), add(effects.perspectiveRotX, -int64_t(dy)); break;
        case 2: add(effects.perspectiveRotZ, -int64_t(dy)); break;
        case 3:
        case 4: add(effects.perspectivePosY, -int64_t(dy)), add(effects.perspectivePosX, dx); break;
        case 5: add(effects.perspectivePosZ, -int64_t(dy)); break;
        case 6:
        case 7: add(effects.perspectiveZoomV, -int64_t(dy)), add(effects.perspectiveZoomH, dx); break;
        // An unknown grab changes nothing, draws nothing and answers false, just like a drag in
        // another view.
        default: return false;
    }
    if (effects.perspectiveShow && core.imageCount != 0) perspective_outline_draw();
    return true;
}
