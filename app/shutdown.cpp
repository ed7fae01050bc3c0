// The exit: changed images offered for saving, the settings written, the memory report, then
// every subsystem frees its windows and tables in a fixed order, so that the memory manager's
// final sweep logs only what nobody freed, and the log closes last.
#include "app/settings.h"
#include "app/startup.h"
#include "app/toolbar.h"
#include "areas/ishapes.h"
#include "areas/mask.h"
#include "areas/point_list.h"
#include "areas/state.h"
#include "areas/toolbox.h"
#include "core/buttons.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/shared_buffers.h"
#include "core/state.h"
#include "core/undo.h"
#include "core/window_places.h"
#include "display/paint.h"
#include "display/views.h"
#include "effects/level_tables.h"
#include "effects/refraction_profiles.h"
#include "film/film_render.h"
#include "film/film_store.h"
#include "film/film_window.h"
#include "film/sequence_lists.h"
#include "operations/controls_window.h"
#include "operations/curve_windows.h"
#include "operations/trends.h"
#include "operations/state.h"
#include "platform/window.h"

int16_t app_shutdown() {
    if (image_list_close_all() != 0) return 1;
    if (operations.curveWindow) close_profile_window();
    capture_window_positions();
    settings_save();
    mem_report();

    mask_free_all();
    seq_free_slot_lists();
    app_free_shared_buffers();
    seq_free_target_list();
    refraction_profiles_free();
    spline_free();
    film_free_render();
    toolbar_free_bitmaps();
    film_free_frame_bitmaps();
    buttons_remove_window(core.mainWindow);
    buttons_remove_window(areas.toolboxWindow);
    plat::destroy_window(areas.toolboxWindow);
    areas.toolboxWindow = 0;
    if (areas.textin) areas.textin = static_cast<char*>(mem_free(areas.textin));
    trends_free_all();
    close_operation_controls();
    view_tables_free();
    motion_lists_free();
    film_destroy_window();
    render_free_buffers();
    buttons_free();
    ishape_free();
    level_tables_free();
    core.full.clear();
    undo_free_all();
    mem_free_all();
    log_close();
    plat::post_quit_message(0);
    return 0;
}
