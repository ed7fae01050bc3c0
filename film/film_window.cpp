#include "film/film_window.h"

#include "core/buttons.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/window_places.h"
#include "film/film_store.h"
#include "platform/menu.h"
#include "platform/window.h"

plat::Hwnd filmWindow = 0;
int16_t filmWindowHeight = 0;
int16_t filmButtonsMade = 0;

namespace {
// The close box discards the frames, like turning the film strip off.
void close_film_window(plat::Hwnd window) {
    if (!showFilm) return;
    if (runBusy) {
        show_busy_note();
        return;
    }
    buttons_remove_window(window);
    filmButtonsMade = 0;
    film_free();
    capture_window_positions();
    plat::destroy_window(window);
    filmWindow = 0;
    plat::check_menu_item(plat::get_menu(mainWindow), 901, false);
    showFilm = 0;
}
}  // namespace

int16_t film_window_open() {
    using namespace plat;
    if (film_alloc_used() != 0) return 1;
    filmWindow = create_window("filmClass", "Film Strip",
                               WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPSIBLINGS,
                               posFilm.x, posFilm.y, posFilm.width, posFilm.height, mainWindow);
    if (!filmWindow) {
        log_printf("Open filmWnd failed\n");
        return 1;
    }
    show_window(filmWindow, showCommand);
    update_window(filmWindow);
    filmWindowHeight = int16_t(get_client_rect(filmWindow).height());
    return 0;
}

int64_t FILMWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (window != filmWindow && filmWindow != 0) return plat::def_window_proc(window, message, wParam, lParam);
    switch (message) {
        case plat::WM_SIZE:
            filmWindowHeight = int16_t(plat::high_of(lParam));
            return 0;
        case plat::WM_CLOSE:
            close_film_window(window);
            return 0;
        case plat::WM_KEYUP:
            hooks.commonKey(uint32_t(wParam), 0);
            return 0;
        default:
            return plat::def_window_proc(window, message, wParam, lParam);
    }
}

int16_t film_destroy_window() {
    if (filmWindow) {
        buttons_remove_window(filmWindow);
        plat::destroy_window(filmWindow);
        filmWindow = 0;
    }
    filmButtonsMade = 0;
    film_free();
    return 0;
}

void film_window_reset() {
    filmWindow = 0;
    filmWindowHeight = 0;
    filmButtonsMade = 0;
}
