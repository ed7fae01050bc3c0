#include "core/window_places.h"

#include <algorithm>
#include <climits>

#include "core/progress.h"
#include "core/state.h"

void (*settingsWindowRects)(KeptWindowRects& rects) = nullptr;

namespace {

int16_t to_short(int32_t value) { return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

// A corner in screen coordinates made relative to the main window's client area.
void make_relative(int32_t& x, int32_t& y) {
    x = x - frameWidth - posMain.x;
    y = y - captionMenuHeight - posMain.y;
}

}  // namespace

void measure_frames(const plat::SystemMetrics& m) {
    frameWidth = to_short(m.frameWidth);
    frameHeight = to_short(m.frameHeight);
    captionMenuHeight = to_short(m.captionHeight + m.menuHeight + m.frameHeight);
}

int16_t capture_window_positions() {
    measure_frames(plat::system_metrics());
    if (!initDone || !settingsWindowRects) return 0;

    KeptWindowRects rects;
    settingsWindowRects(rects);
    if (!rects.main || !rects.firstView) return 0;

    posMain = {rects.main->left, rects.main->top, rects.main->width(), rects.main->height()};
    const plat::Rect& view = *rects.firstView;
    posView = {view.left, view.top, view.width(), view.height()};
    make_relative(posView.x, posView.y);
    viewInsetX = to_short(view.width() - rects.firstViewClientWidth - 1);
    viewInsetY = to_short(view.height() - rects.firstViewClientHeight);
    if (rects.toolbox) {
        posTool = {rects.toolbox->left, rects.toolbox->top};
        make_relative(posTool.x, posTool.y);
    }
    if (showFilm && rects.film) {
        posFilm = {rects.film->left, rects.film->top, rects.film->width(), rects.film->height()};
        make_relative(posFilm.x, posFilm.y);
    }
    if (rects.operations) {
        posOp = {rects.operations->left, rects.operations->top};
        make_relative(posOp.x, posOp.y);
    }
    save_progress_window_rect();  // only while the progress window is open
    return 0;
}
