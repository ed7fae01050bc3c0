/*
 * Holds the shared hook table and the default film-size answer.
 */
#include "core/hooks.h"

Hooks hooks;

FilmSizeFacts film_window_only() {
    FilmSizeFacts facts;
    facts.window = hooks.filmWindow();
    return facts;
}
