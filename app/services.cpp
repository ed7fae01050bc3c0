// The links between the core and the window system, and between the toolbar and the
// subsystems it calls, made once before the first window.
#include <optional>

#include "app/keys.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/state.h"
#include "app/toolbar.h"
#include "areas/state.h"
#include "areas/toolbox.h"
#include "core/color.h"
#include "core/hooks.h"
#include "core/message_dialogs.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/undo.h"
#include "core/window_places.h"
#include "display/paint.h"
#include "display/state.h"
#include "display/views.h"
#include "effects/outline_preview.h"
#include "effects/state.h"
#include "film/film_export.h"
#include "film/film_render.h"
#include "film/film_store.h"
#include "film/film_window.h"
#include "film/sequence_run.h"
#include "film/state.h"
#include "formats/file_commands.h"
#include "operations/controls_window.h"
#include "operations/curve_windows.h"
#include "operations/runner.h"
#include "operations/state.h"
#include "operations/trend_window.h"
#include "platform/common_dialogs.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "resources/register.h"
#include "resources/strings.h"

namespace {
using namespace plat;

// Bridges two structs of the same name: the global ColorDialogRequest that the colour chooser
// fills, and the one in plat that the platform dialog takes. The global qualifier matters, because
// the using directive makes both names visible here.
bool run_color_dialog(::ColorDialogRequest& request) {
    plat::ColorDialogRequest asked;
    asked.owner = request.owner;
    asked.initial = request.color;
    asked.fullOpen = request.fullOpen;
    asked.custom = request.customColors;
    asked.showHelp = request.helpButton;
    asked.hook = request.hook;
    ColorDialogAnswer answer;
    // When the dialog gives no answer, the request is left untouched, so the caller still holds
    // its old colour and its old custom colours, even if some were edited in the dialog.
    if (!color_dialog(asked, answer)) return false;
    request.color = answer.color;
    request.customColors = answer.custom;
    return true;
}

// Only the keyword is used; a null one becomes an empty topic, so help_topic is not handed a null
// pointer.
void show_help(Hwnd, const char*, const char* keyword) { help_topic(keyword ? keyword : ""); }

// Tells "no window" apart from a real rectangle: a zero handle, or one whose window is already
// destroyed, gives nullopt instead of a meaningless place.
std::optional<Rect> rect_of(Hwnd window) {
    if (!window || !is_window(window)) return std::nullopt;
    return get_window_rect(window);
}

void kept_window_rects(KeptWindowRects& rects) {
    rects.main = rect_of(core.mainWindow);
    // Without a view, the three view fields keep whatever the caller's struct held. With one, the
    // client size is taken besides the outer rectangle, which also includes the frame.
    if (display.viewCount > 0) {
        rects.firstView = rect_of(display.viewWnds[0]);
        const Rect client = get_client_rect(display.viewWnds[0]);
        rects.firstViewClientWidth = client.width();
        rects.firstViewClientHeight = client.height();
    }
    rects.toolbox = rect_of(areas.toolboxWindow);
    rects.film = rect_of(film.filmWindow);
    rects.operations = rect_of(operations.opWindow);
}

// Counts the views with a nonzero zoom entry and hands back the window of the lowest-numbered one.
// With views 1 and 3 zoomed the answer is 2 and first receives the window of view 1. If none is
// zoomed, first is not written, so look at the count before using it.
int32_t count_zoomed_views(Hwnd* first) {
    int32_t n = 0;
    for (int32_t v = 0; v < display.viewCount; ++v) {
        if (!display.vzoom[size_t(v)]) continue;
        // The increment stands before the test of the pointer, so a caller that passes null still
        // gets the full count.
        if (n++ == 0 && first) *first = display.viewWnds[size_t(v)];
    }
    return n;
}

// The operation's name from the string table, as the toolbar caption shows it.
void set_resize_reference(int32_t width, int32_t height) {
    effects.resizeOldWidth = width;
    effects.resizeOldHeight = height;
}

// Zeroing the handle makes a second call do nothing, and keeps other users of filmDib from
// reaching freed memory.
void free_film_dib() {
    if (film.filmDib) vmem_free(film.filmDib);
    film.filmDib = 0;
}

// Turns an empty text into null, so that the toolbar can test the pointer alone. The text is not
// copied; the pointer is the one string_resource gave.
const char* operation_name(int16_t id) {
    const char* name = string_resource(id);
    return *name ? name : nullptr;
}

// The sign is tested first, because a negative index cast to size_t would become a huge number.
// The count and the length of the window array must both admit the index.
bool is_view(int32_t v) { return v >= 0 && v < display.viewCount && size_t(v) < display.viewWnds.size(); }

// One image may be shown in several views, so the loop goes on after a match. Each match is redone
// over its whole client area; an image without a view costs nothing.
void rerender_views_of(Image* image) {
    for (int32_t v = 0; v < display.viewCount; ++v) {
        if (display.viewimgs[size_t(v)] != image) continue;
        const Rect client = get_client_rect(display.viewWnds[size_t(v)]);
        view_rerender_rect(v, 0, 0, client.width(), client.height());
    }
}

// An index that names no view is ignored. The new type and the nuked mark are stored before the
// window is invalidated, so the paint that follows finds both.
void set_view_type(int32_t v, int16_t type) {
    if (!is_view(v)) return;
    display.vtype[size_t(v)] = type;
    display.nuked[size_t(v)] = 1;
    invalidate_rect(display.viewWnds[size_t(v)], nullptr, false);
    view_update_titles(display.viewimgs[size_t(v)]);
}
}  // namespace

// Fills the hook tables by plain assignment. The lambdas capture nothing and read the globals when
// called, so they can be installed while window handles and counts are still unset and yet give
// current values later.
void app_install_services() {
    register_program_resources();
    install_message_boxes();
    colorChooser.runDialog = run_color_dialog;
    colorChooser.showHelp = show_help;
    settingsWindowRects = kept_window_rects;
    hooks.commonKey = handle_common_key;
    hooks.saveImage = save_image_cmd;
    hooks.refreshOperationControls = refresh_operation_controls;
    hooks.openProfileWindow = open_profile_window;
    hooks.drawProfileGraph = draw_profile_graph;
    // Hands out a pointer into the live array, not a copy: a write through it changes the range in
    // use. Nonzero selects the HSV range, zero the other one.
    hooks.colorSampleRange = [](int16_t hsv) -> int32_t* {
        return hsv ? effects.sampleHsvRange.data() : effects.sampleRange.data();
    };
    hooks.appClosing = [] { return app.appClosing != 0; };
    hooks.runOperation = run_operation;
    hooks.perspectiveViewRepainted = perspective_view_repainted;
    // The controls are refreshed only when the grab reports true, which spares a redraw on moves
    // that had no effect for them.
    hooks.perspectiveGrabMove = [](int32_t v, int32_t dx, int32_t dy) {
        if (perspective_grab_move(v, dx, dy)) refresh_operation_controls();
    };
    hooks.sequenceTakesSelection = seq_take_selection;
    hooks.setResizeReference = set_resize_reference;
    hooks.filmWindow = []() -> Hwnd { return film.filmWindow; };
    hooks.filmFreeRender = free_film_dib;
    hooks.sequenceOutputType = []() -> int16_t { return film.sequenceOutputType; };
    hooks.currentFrame = []() -> int32_t { return film.currentFrame; };
    hooks.totalFrames = []() -> int32_t { return film.totalFrames; };
    hooks.animMillis = []() -> int32_t { return film.animMillis; };
    hooks.filmAllocFrameArray = film_alloc_frame_array;
    hooks.filmFreeFrameArray = film_free_frame_array;
    hooks.filmTakeRunResult = film_take_run_result;
    hooks.seqAviWriteFrame = seq_avi_write_frame;
    hooks.filmRenderStrip = film_render_hook;
    hooks.filmPaint = film_paint_hook;
    // The facts are a snapshot by value, to be asked for again after the film window changes. The
    // panel height is a constant; the others come from the film state.
    hooks.filmSizeFacts = [] {
        FilmSizeFacts facts;
        facts.window = film.filmWindow;
        facts.frameHeight = film.filmFrameHeight;
        facts.thumbHeight = film.filmThumbHeight;
        facts.panelHeight = kFilmPanelHeight;
        facts.stripHeight = film.filmStripHeight;
        return facts;
    };
    hooks.buttonBitmap = button_bitmap;
    hooks.openTrendWindow = open_trend_window;
    hooks.rerenderViewsOf = rerender_views_of;
    hooks.viewUpdateTitles = [](Image* image) { view_update_titles(image); };
    hooks.viewCount = []() -> int32_t { return display.viewCount; };
    // An index outside the views answers 0, the same value as no window, so callers may probe
    // without checking the count first.
    hooks.viewWindow = [](int32_t v) -> Hwnd { return is_view(v) ? display.viewWnds[size_t(v)] : 0; };
    hooks.viewType = [](int32_t v) -> int16_t { return is_view(v) ? display.vtype[size_t(v)] : 0; };
    hooks.setViewType = set_view_type;
    hooks.setNewViewAlpha = [](int16_t on) { display.newViewAlpha = on; };
    toolbarHooks.selectOperation = select_operation;
    toolbarHooks.showBusyNote = show_busy_note;
    toolbarHooks.undoChoose = undo_choose;
    toolbarHooks.deUndoChoose = de_undo_choose;
    toolbarHooks.countZoomedViews = count_zoomed_views;
    toolbarHooks.viewUnzoom = view_unzoom;
    toolbarHooks.operationName = operation_name;
}
