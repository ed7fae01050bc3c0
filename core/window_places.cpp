/*
 * Records window places in core: screen rectangles come in through the settingsWindowRects
 * callback, the main window's is stored as it is, and the view, toolbox, film and operation
 * windows become offsets from its client area. The frame sizes and core.posMain must therefore be
 * set before an offset is computed.
 */
#include "core/window_places.h"

#include <algorithm>
#include <climits>

#include "core/progress.h"
#include "core/state.h"

void (*settingsWindowRects)(KeptWindowRects& rects) = nullptr;

namespace {

// Saturates, so a value beyond 16 bits does not wrap to the opposite sign.
int16_t to_short(int32_t value) { return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

// A corner in screen coordinates made relative to the main window's client area.
void make_relative(int32_t& x, int32_t& y) {
    // With the main window at x 100 and a frame of 8, a screen x of 150 becomes 42.
    x = x - core.frameWidth - core.posMain.x;
    y = y - core.captionMenuHeight - core.posMain.y;
}

}  // namespace

void measure_frames(const plat::SystemMetrics& m) {
    core.frameWidth = to_short(m.frameWidth);
    core.frameHeight = to_short(m.frameHeight);
    core.captionMenuHeight = to_short(m.captionHeight + m.menuHeight + m.frameHeight);
}

int16_t capture_window_positions() {
    measure_frames(plat::system_metrics());
    // The frame sizes are already refreshed here, even when no places can be recorded yet.
    if (!core.initDone || !settingsWindowRects) return 0;

    KeptWindowRects rects;
    settingsWindowRects(rects);
    if (!rects.main || !rects.firstView) return 0;

    core.posMain = {rects.main->left, rects.main->top, rects.main->width(), rects.main->height()};
    const plat::Rect& view = *rects.firstView;
    core.posView = {view.left, view.top, view.width(), view.height()};
    make_relative(core.posView.x, core.posView.y);
    core.viewInsetX = to_short(view.width() - rects.firstViewClientWidth - 1);
    core.viewInsetY = to_short(view.height() - rects.firstViewClientHeight);
    // A window that is not open keeps the place recorded last.
    if (rects.toolbox) {
        core.posTool = {rects.toolbox->left, rects.toolbox->top};
        make_relative(core.posTool.x, core.posTool.y);
    }
    if (core.showFilm && rects.film) {
        core.posFilm = {rects.film->left, rects.film->top, rects.film->width(), rects.film->height()};
        make_relative(core.posFilm.x, core.posFilm.y);
    }
    if (rects.operations) {
        core.posOp = {rects.operations->left, rects.operations->top};
        make_relative(core.posOp.x, core.posOp.y);
    }
    save_progress_window_rect();  // only while the progress window is open
    return 0;
}
