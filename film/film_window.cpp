#include "film/film_window.h"

#include <algorithm>

#include "core/buttons.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/window_fit.h"
#include "core/window_places.h"
#include "display/paint.h"
#include "film/animation.h"
#include "film/film_panel.h"
#include "film/film_render.h"
#include "film/film_store.h"
#include "film/state.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window.h"

int16_t film_window_close() {
    const plat::Hwnd window = film.filmWindow;
    if (!core.showFilm || !window) return 0;
    if (core.runBusy || film.filmInUse) {
        show_busy_note();
        return 1;
    }
    // The animation ends with its window, so its menu check and state do not outlive it.
    if (film.filmAnimating) film_toggle_animation();
    buttons_remove_window(window);
    film.filmButtonsMade = 0;
    film_panel_reset();
    film_free();
    capture_window_positions();
    plat::destroy_window(window);
    film.filmWindow = 0;
    plat::check_menu_item(plat::get_menu(core.mainWindow), 901, false);
    core.showFilm = 0;
    return 0;
}

namespace {

int16_t filmRendering = 0;  // a render runs inside a paint
int16_t filmPaintAgain = 0;  // a paint came during the render: render once more

// The render dispatches messages through its progress display, so a second paint can arrive
// inside the first; it only asks for another render afterwards.
void paint_film_window(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (filmRendering) {
        filmPaintAgain = 1;
        plat::invalidate_rect(window, nullptr, true);
        plat::def_window_proc(window, message, wParam, lParam);
        return;
    }
    if (film.filmRenderPending) {
        const int16_t animating = film.filmAnimating;
        film.filmAnimating = 0;
        filmRendering = 1;
        render_window(window);
        film.filmAnimating = animating;
        if (!filmPaintAgain) view_paint(window);
        film.filmRenderPending = 0;
        filmRendering = 0;
        if (filmPaintAgain) {
            film.filmRenderPending = 1;
            filmPaintAgain = 0;
            plat::invalidate_rect(window, nullptr, false);
        }
        return;
    }
    view_repaint_from_cache(window);
}
}  // namespace

void film_center_current() {
    // A window made only wider keeps its layout; the paint needs the new width to draw the
    // frames it uncovers.
    if (film.filmWindow) film.filmWindowWidth = plat::get_client_rect(film.filmWindow).right + 1;
    const int32_t w = film.filmWindowWidth, t = film.filmThumbWidth, before = film.filmStripOffset;
    int32_t offset = w / 2 - t / 2 - (t + 3) * film.filmCurrentFrame;
    offset = std::max(offset, w / 2 + t / 2 - film.filmStripLength + 3);
    offset = std::min(offset, w / 2 - (t + 3) / 2 - 3);
    film.filmStripOffset = offset;
    if (offset != before && film.filmWindow) plat::invalidate_rect(film.filmWindow, nullptr, false);
}

int16_t film_window_open() {
    using namespace plat;
    if (film_alloc_used() != 0) return 1;
    // The first paint lays the new store out for this window and the frame size, which may
    // have changed while no film window was open.
    film.filmDirtyFrame = -1;
    film.filmRenderPending = 1;
    film.filmWindow = create_window("filmClass", "Film Strip",
                               WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPSIBLINGS,
                               core.posFilm.x, core.posFilm.y, core.posFilm.width, core.posFilm.height, core.mainWindow);
    if (!film.filmWindow) {
        log_printf("Open filmWnd failed\n");
        return 1;
    }
    // The default place, or one kept from a narrower window, would cut the time box off.
    const plat::Point panel = film_panel_extent();
    grow_to_show(film.filmWindow, panel.x, panel.y);
    show_window(film.filmWindow, core.showCommand);
    update_window(film.filmWindow);
    film.filmWindowHeight = int16_t(get_client_rect(film.filmWindow).height());
    return 0;
}

int64_t FILMWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (window != film.filmWindow && film.filmWindow != 0) return plat::def_window_proc(window, message, wParam, lParam);
    switch (message) {
        case plat::WM_SIZE: {
            const auto h = int16_t(plat::high_of(lParam));
            if (core.initDone) {
                film.filmDirtyFrame = -1;
                if (h == film.filmWindowHeight) {
                    film_center_current();
                } else {
                    film.filmRenderPending = 1;
                    if (h > film.filmWindowHeight) film_paint_background();
                }
                plat::invalidate_rect(window, nullptr, false);
            }
            film.filmWindowHeight = h;
            return 0;
        }
        case plat::WM_PAINT:
            if (core.showFilm) {
                paint_film_window(window, message, wParam, lParam);
                return 0;
            }
            return plat::def_window_proc(window, message, wParam, lParam);
        case plat::WM_KEYDOWN:
            // The keys act as the arrow controls, which also move the strip while it animates.
            if (wParam == plat::VK_LEFT) film_button(window, kFilmArrowLeft);
            if (wParam == plat::VK_RIGHT) film_button(window, kFilmArrowRight);
            return 0;
        case plat::WM_CLOSE:
            film_window_close();
            return 0;
        case plat::WM_KEYUP:
            hooks.commonKey(uint32_t(wParam), 0);
            return 0;
        case plat::WM_TIMER:
            if (plat::command_id(wParam) != kFilmTimer) return 0;
            if (film.filmAnimating)
                film_animate_step();
            else
                film_repeat_tick();
            return 0;
        case plat::WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<plat::MinMaxInfo*>(lParam);
            info->minTrackSize = plat::Point{320, 100};
            return 0;
        }
        case plat::WM_LBUTTONDOWN:
        case plat::WM_MOUSEMOVE:
        case plat::WM_LBUTTONUP:
        case plat::WM_RBUTTONUP:
            film_mouse(window, message, lParam);
            return 0;
        case plat::WM_RBUTTONDOWN:
            return 0;
        default:
            return plat::def_window_proc(window, message, wParam, lParam);
    }
}

int16_t film_destroy_window() {
    if (film.filmWindow) {
        buttons_remove_window(film.filmWindow);
        film_panel_reset();
        plat::destroy_window(film.filmWindow);
        film.filmWindow = 0;
    }
    film.filmButtonsMade = 0;
    film_free();
    return 0;
}

void film_render_hook() { film.filmDib = film_render_strip(film.filmDib); }

void film_paint_hook() {
    film_paint_controls();
    film_window_paint();
    film_paint_counters();
    if (film.filmAnimating) film_begin_animation_view();
    // A skipped panel is left as it is on purpose; left invalid it would be asked for forever.
    if (film.filmWindow) plat::validate_rect(film.filmWindow, nullptr);
}
