#include "app/app_reset.h"

#include "app/state.h"
#include "app/toolbar.h"
#include "areas/state.h"
#include "core/color.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/random.h"
#include "core/state.h"
#include "core/text.h"
#include "core/undo.h"
#include "core/window_places.h"
#include "display/palette_select.h"
#include "display/state.h"
#include "effects/state.h"
#include "film/state.h"
#include "formats/state.h"
#include "operations/state.h"

void app_state_reset() {
    // What owns resources first: they read the state they free.
    log_close();
    progress_reset();
    // Image records hold strings of their own: they are freed as records, not only as blocks.
    undo_free_all();
    for (Image* image : core.theimgs) free_image(image);
    core.theimgs.clear();
    mem_reset();
    // Working state private to a file.
    text_reset();
    palette_select_reset();
    random_reset();
    // Every folder's state, from the top down.
    app = AppState{};
    film = FilmState{};
    operations = OperationsState{};
    effects = EffectsState{};
    areas = AreasState{};
    formats = FormatsState{};
    display = DisplayState{};
    core = CoreState{};
    // The links that app_install_services makes.
    hooks = Hooks{};
    toolbarHooks = ToolbarHooks{};
    messagePresenter = MessagePresenter{};
    colorChooser = ColorChooser{};
    settingsWindowRects = nullptr;
}
