#include "film/film_window.h"

#include "core/buttons.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/window_places.h"
#include "film/animation.h"
#include "film/film_store.h"
#include "film/state.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {
// The close box discards the frames, like turning the film strip off.
void close_film_window(plat::Hwnd window) {
    if (!core.showFilm) return;
    if (core.runBusy) {
        show_busy_note();
        return;
    }
    buttons_remove_window(window);
    film.filmButtonsMade = 0;
    film_free();
    capture_window_positions();
    plat::destroy_window(window);
    film.filmWindow = 0;
    plat::check_menu_item(plat::get_menu(core.mainWindow), 901, false);
    core.showFilm = 0;
}
}  // namespace

int16_t film_window_open() {
    using namespace plat;
    if (film_alloc_used() != 0) return 1;
    film.filmWindow = create_window("filmClass", "Film Strip",
                               WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPSIBLINGS,
                               core.posFilm.x, core.posFilm.y, core.posFilm.width, core.posFilm.height, core.mainWindow);
    if (!film.filmWindow) {
        log_printf("Open filmWnd failed\n");
        return 1;
    }
    show_window(film.filmWindow, core.showCommand);
    update_window(film.filmWindow);
    film.filmWindowHeight = int16_t(get_client_rect(film.filmWindow).height());
    return 0;
}

int64_t FILMWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (window != film.filmWindow && film.filmWindow != 0) return plat::def_window_proc(window, message, wParam, lParam);
    switch (message) {
        case plat::WM_SIZE:
            film.filmWindowHeight = int16_t(plat::high_of(lParam));
            return 0;
        case plat::WM_CLOSE:
            close_film_window(window);
            return 0;
        case plat::WM_KEYUP:
            hooks.commonKey(uint32_t(wParam), 0);
            return 0;
        case plat::WM_TIMER:
            if (film.filmAnimating && plat::command_id(wParam) == kFilmTimer) film_animate_step();
            return 0;
        default:
            return plat::def_window_proc(window, message, wParam, lParam);
    }
}

int16_t film_destroy_window() {
    if (film.filmWindow) {
        buttons_remove_window(film.filmWindow);
        plat::destroy_window(film.filmWindow);
        film.filmWindow = 0;
    }
    film.filmButtonsMade = 0;
    film_free();
    return 0;
}
