#include "film/animation.h"

#include <algorithm>

#include "core/dialog_run.h"
#include "core/messages.h"
#include "core/state.h"
#include "film/film_window.h"
#include "film/state.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace {
constexpr uint32_t kAnimateMenuItem = 902;

void check_animate_item(bool on) {
    if (core.mainWindow) plat::check_menu_item(plat::get_menu(core.mainWindow), kAnimateMenuItem, on);
}

void stop_animation() {
    film.filmAnimating = 0;
    if (film.filmWindow) plat::kill_timer(film.filmWindow, kFilmTimer);
    check_animate_item(false);
    film_end_animation_view();
}

}  // namespace

int32_t film_animation_period(int32_t speed) { return 1000 - std::clamp(speed, 0, 100) * 999 / 100; }

int16_t film_toggle_animation() {
    if (film.filmAnimating) {
        stop_animation();
        return 0;
    }
    if (!core.showFilm || !film.filmWindow) {
        message_box(19);
        return 0;
    }
    if (plat::set_timer(film.filmWindow, kFilmTimer, uint32_t(film_animation_period(film.filmSpeed))) == 0) {
        show_note("System was unable to provide Timer.", nullptr);
        return 0;
    }
    film.filmAnimating = 1;
    check_animate_item(true);
    film_begin_animation_view();
    return 0;
}

void film_begin_animation_view() {
    if (!film.filmWindow) return;
    const int32_t h = film.filmStripHeight;
    const int32_t x0 = film.filmWindowWidth / 2 - film.filmThumbWidth / 2;
    const plat::Rect client = plat::get_client_rect(film.filmWindow);
    const plat::Rect strip{client.left, client.top, client.right, client.top + h - 1};
    const plat::Rect screen{x0 - 2 * h / 3, client.top, x0 + film.filmThumbWidth + 2 * h / 3, client.top + h - 1};
    plat::invalidate_rect(film.filmWindow, &strip, false);
    plat::PaintStruct ps;
    if (plat::Hdc dc = plat::begin_paint(film.filmWindow, ps)) {
        plat::fill_rect(dc, strip, plat::Hbrush(plat::get_stock_object(plat::GRAY_BRUSH)));
        plat::fill_rect(dc, screen, plat::Hbrush(plat::get_stock_object(plat::BLACK_BRUSH)));
        plat::end_paint(film.filmWindow, ps);
    }
    plat::validate_rect(film.filmWindow, &strip);
    film.filmAnimRect = {x0, h / 8, x0 + film.filmThumbWidth, h / 8 + film.filmThumbHeight};
}

void film_end_animation_view() {
    if (film.filmWindow) plat::invalidate_rect(film.filmWindow, nullptr, false);
}

void film_animate_step() {
    const int32_t n = film.totalFrames;
    if (film.filmWindow) {
        plat::invalidate_rect(film.filmWindow, &film.filmAnimRect, false);
        plat::PaintStruct ps;
        if (plat::Hdc dc = plat::begin_paint(film.filmWindow, ps)) {
            if (!film.filmMemoryDc) film.filmMemoryDc = plat::create_compatible_dc(dc);
            // The thumbnail array is only read inside the store's frames; a shrunk count shows black.
            const int32_t i = film.filmAnimFrame;
            const plat::Hbitmap thumb =
                film.filmFrameBitmaps && i >= 0 && i < std::min({n, film.filmStoreCount, film.filmThumbSlots}) ? film.filmFrameBitmaps[i] : 0;
            if (thumb && film.filmMemoryDc) {
                const plat::Hgdiobj old = plat::select_object(film.filmMemoryDc, thumb);
                plat::bit_blt(dc, film.filmAnimRect.left, film.filmAnimRect.top, film.filmThumbWidth,
                              film.filmThumbHeight, film.filmMemoryDc, 0, 0, plat::SRCCOPY);
                plat::select_object(film.filmMemoryDc, old);
            } else {
                plat::fill_rect(dc, film.filmAnimRect, plat::Hbrush(plat::get_stock_object(plat::BLACK_BRUSH)));
            }
            plat::end_paint(film.filmWindow, ps);
        }
    }
    if (!film.filmPong) film.filmPongStep = film.filmReverse ? -1 : 1;
    if (film.filmAnimFrame >= n - 1) {
        if (film.filmPong)
            film.filmPongStep = -1;
        else if (film.filmPongStep > 0)
            film.filmAnimFrame = -1;
    } else if (film.filmAnimFrame <= 0) {
        if (film.filmPong)
            film.filmPongStep = 1;
        else if (film.filmPongStep < 0)
            film.filmAnimFrame = n;
    }
    film.filmAnimFrame += film.filmPongStep;
    // One frame (or none) keeps the index at 0; a shrunk count brings it back inside.
    if (n <= 1) film.filmAnimFrame = 0;
    film.filmAnimFrame = std::clamp(film.filmAnimFrame, 0, std::max(n - 1, 0));
}

int16_t film_set_speed(int32_t speed) {
    film.filmSpeed = int16_t(std::clamp(speed, 0, 100));
    const int32_t period = film_animation_period(film.filmSpeed);
    if (period == film.filmTimerPeriod || !film.filmWindow) return 0;
    film.filmTimerPeriod = period;
    plat::kill_timer(film.filmWindow, kFilmTimer);
    if (plat::set_timer(film.filmWindow, kFilmTimer, uint32_t(period)) == 0) {
        film.filmAnimating = 0;
        check_animate_item(false);
        film_end_animation_view();
        show_note("System was unable to provide Timer.", nullptr);
    }
    return 0;
}

int64_t frame_rate_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}
