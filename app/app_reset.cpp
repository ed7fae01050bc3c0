#include "app/app_reset.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "app/toolbar.h"
#include "areas/area_mouse.h"
#include "areas/color_key.h"
#include "areas/font_tool.h"
#include "areas/mask.h"
#include "areas/state.h"
#include "areas/toolbox.h"
#include "areas/transparency.h"
#include "core/buttons.h"
#include "core/image_dialogs.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/random.h"
#include "core/shared_buffers.h"
#include "core/state.h"
#include "core/text.h"
#include "display/image_list.h"
#include "display/state.h"
#include "display/views.h"
#include "effects/level_tables.h"
#include "effects/perspective_preview.h"
#include "effects/refraction_profiles.h"
#include "effects/state.h"
#include "film/film_render.h"
#include "film/film_store.h"
#include "film/film_window.h"
#include "film/sequence_lists.h"
#include "film/sequence_run.h"
#include "film/state.h"
#include "formats/state.h"
#include "operations/controls_window.h"
#include "operations/curve_windows.h"
#include "operations/project_files.h"
#include "operations/state.h"

void app_state_reset() {
    log_close();
    keepLog = 0;
    progress_reset();
    core_state_reset();
    startup_reset();
    main_window_reset();
    messages_reset();
    shared_buffers_reset();
    image_dialogs_reset();
    buttons_reset();
    toolbar_reset();
    text_reset();
    random_reset();
    display_settings_state_reset();
    display_state_reset();
    views_reset();
    formats_state_reset();
    areas_state_reset();
    area_mouse_reset();
    color_key_reset();
    font_tool_reset();
    mask_reset();
    toolbox_reset();
    transparency_reset();
    operations_state_reset();
    controls_window_reset();
    curve_windows_reset();
    project_files_reset();
    effects_state_reset();
    level_tables_reset();
    perspective_preview_reset();
    refraction_profiles_reset();
    film_state_reset();
    film_render_reset();
    film_store_reset();
    film_window_reset();
    sequence_lists_reset();
    sequence_run_reset();
    mem_reset();
}
