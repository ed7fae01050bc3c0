// The main window's menu commands, the busy rule that refuses some of them while a task runs or
// is paused, and the menu's check marks.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/state.h"
#include "app/toolbar.h"
#include "areas/area_files.h"
#include "areas/color_key.h"
#include "areas/font_tool.h"
#include "areas/state.h"
#include "areas/toolbox.h"
#include "areas/transparency.h"
#include "core/buttons.h"
#include "core/color.h"
#include "core/dialog_run.h"
#include "core/image.h"
#include "core/image_dialogs.h"
#include "core/info_boxes.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/text.h"
#include "core/undo.h"
#include "core/window_places.h"
#include "display/image_list.h"
#include "display/state.h"
#include "display/view_dialogs.h"
#include "display/views.h"
#include "effects/perspective_preview.h"
#include "effects/state.h"
#include "film/animation.h"
#include "film/film_files.h"
#include "film/film_render.h"
#include "film/film_store.h"
#include "film/film_window.h"
#include "film/sequence_controls.h"
#include "film/sequence_lists.h"
#include "film/sequence_run.h"
#include "film/state.h"
#include "formats/file_commands.h"
#include "formats/state.h"
#include "operations/controls_window.h"
#include "operations/project_files.h"
#include "operations/state.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace {
using namespace plat;

// Refused while a task runs or is paused: every command that changes images, files, the film or
// the sequence, or the current operation. Beyond those the menu marks, this covers Close
// Project, the film and area file saves, the film's resolution, frame rate and showing, undo
// levels, Accumulate Changes, the operation slots, settings files and Change Image Info.
constexpr uint32_t kBusyCommands[] = {
    3030, 3040, 3050, 106, 103, 111, 107, 9898,                    // File
    201, 395, 396, 397, 398, 104,                                  // Generate
    302, 303, 304, 305, 306, 307, 308, 309, 361,                   // Display
    613, 205, 202,                                                 // Settings
    626, 627,                                                      // Area
    901, 3010, 3020, 3022, 3024, 3026, 908, 9493,                  // Filmstrip
    628, 629,                                                      // Operations
    706, 709, 708,                                                 // View
};

bool is_operation_item(uint32_t id) { return id >= 3111 && id <= 3184 && is_strip_operation(int32_t(id)); }

Hmenu menu() { return get_menu(core.mainWindow); }
void check(uint32_t id, bool on) { check_menu_item(menu(), id, on); }

void toggle(int16_t& flag, uint32_t id) {
    flag = flag ? 0 : 1;
    check(id, flag != 0);
}

// One of a group of menu items that choose a value: the item of the new value is checked, the
// others unchecked.
void choose(int16_t& setting, int16_t value, uint32_t id, std::initializer_list<uint32_t> others) {
    setting = value;
    for (uint32_t other : others) check(other, false);
    check(id, true);
}

void fit_every_view() {
    for (int32_t v = 0; v < display.viewCount; ++v) view_fit_to_aspect(display.viewWnds[size_t(v)]);
}

// The image chooser: answers the image chosen, or null. A chooser that could not be shown
// chose nothing, though the preset is still in chooserIndex.
Image* choose_image(const char* templateName, int16_t mode, int32_t preset) {
    core.chooserMode = mode;
    core.chooserIndex = preset;
    if (run_main_dialog(templateName, SAVEIMGPROC) == -1) return nullptr;
    if (core.chooserIndex < 0 || core.chooserIndex >= core.imageCount) return nullptr;
    return core.theimgs[size_t(core.chooserIndex)];
}

bool no_images(int16_t message) {
    if (core.imageCount != 0) return false;
    message_box(message);
    return true;
}

void choose_output_type(uint32_t id) {
    static const char* const kExtensions[] = {"BMP", "BMP", "BMP", "BMP", "TIF", "TIF", "IFF", "GIF",
                                              "PCX", "PCX", "PCX", "PCX", "FLC", "TGA", "TRM"};
    check(801 + uint32_t(std::clamp<int16_t>(formats.saveType, 0, 17)), false);
    check(id, true);
    formats.saveType = int16_t(id - 801);
    if (formats.saveType < int16_t(std::size(kExtensions))) core.oext = kExtensions[formats.saveType];
}

void choose_display_mode(uint32_t id) {
    check(302 + uint32_t(std::clamp<int16_t>(display.displayMode, 0, 7)), false);
    check(id, true);
    display.displayMode = int16_t(id - 302);
    film.filmDirtyFrame = -1;
    film.filmRenderPending = 1;
    for (int32_t v = 0; v < display.viewCount; ++v) {
        display.nuked[size_t(v)] = 1;
        invalidate_rect(display.viewWnds[size_t(v)], nullptr, true);
        update_window(display.viewWnds[size_t(v)]);
    }
    if (core.showFilm && film.filmWindow) {
        invalidate_rect(film.filmWindow, nullptr, true);
        update_window(film.filmWindow);
    }
}

void choose_source() {
    if (no_images(11)) return;
    const auto listed = std::find(core.theimgs.begin(), core.theimgs.end(), core.sourceImage);
    const int32_t preset = core.sourceImage && listed != core.theimgs.end() ? int32_t(listed - core.theimgs.begin()) : 0;
    Image* chosen = choose_image("SaveImage", 3, preset);
    if (!chosen) return;
    core.sourceImage = chosen;
    if (operations.perspectiveShow && core.imageCount > 0) {
        perspective_outline_erase();
        if (effects.perspectiveTargetView < display.viewCount) perspective_preview_setup();
    }
}

void sequence_controls() {
    const int32_t oldCurrent = film.currentFrame;
    const int32_t oldTotal = film.totalFrames;
    film.lastFrameCount = film.totalFrames;
    run_main_dialog("SeqBox", SEQSET);
    if (film.totalFrames != oldTotal) apply_total_frames_change();
    if (film.currentFrame != oldCurrent && core.sequenceRunning) sequence_frame_changed(film.currentFrame - 1);
    film.beginFrame = std::clamp(film.beginFrame, 1, std::max(film.totalFrames, 1));
    if (film.finishFrame < film.beginFrame) film.finishFrame = film.beginFrame;
    if (film.finishFrame > film.totalFrames) film.finishFrame = film.totalFrames;
}

void show_film(bool on) {
    if (!on) {
        buttons_remove_window(film.filmWindow);
        film.filmButtonsMade = 0;
        film_free();
        capture_window_positions();
        destroy_window(film.filmWindow);
        film.filmWindow = 0;
        check(901, false);
        core.showFilm = 0;
        return;
    }
    film.filmButtonsMade = 0;
    if (film_window_open() != 0) {
        message_box(23);
        return;
    }
    invalidate_rect(film.filmWindow, nullptr, false);
    check(901, true);
    core.showFilm = 1;
}

void film_resolution() {
    film.filmLaidOutWidth = film.filmFrameWidth;
    film.filmLaidOutHeight = film.filmFrameHeight;
    const int32_t oldWidth = film.filmFrameWidth, oldHeight = film.filmFrameHeight;
    run_main_dialog("ResBox", film_resolution_dlg_proc);
    if (!film.filmWindow || (film.filmFrameWidth == oldWidth && film.filmFrameHeight == oldHeight)) return;
    if (film_rescale(oldWidth, oldHeight, film.filmFrameWidth, film.filmFrameHeight) == 0) {
        film.filmDirtyFrame = -1;
        film.filmRenderPending = 1;
        invalidate_rect(film.filmWindow, nullptr, false);
    } else {
        film.filmFrameWidth = oldWidth;
        film.filmFrameHeight = oldHeight;
    }
}

void film_command(int16_t (*command)()) {
    if (!film.filmFrames)
        message_box(19);
    else
        command();
}

void choose_operation(int16_t id) {
    app.showOpControls = 1;
    const int16_t old = core.currentOp;
    core.currentOp = id;
    if (old != id) {
        menu_check_operation(old, id);
        toolbar_select_operation(old, id);
    }
    select_operation(old, id);
}

void keep_log() {
    if (core.keepLog) {
        core.keepLog = 0;
        log_close();
        check(114, false);
    } else {
        core.keepLog = 1;
        log_open(1);
        check(114, true);
    }
}
}  // namespace


void show_operation_controls(bool on) {
    app.showOpControls = on ? 1 : 0;
    check(kShowOpControlsItem, on);
    if (on)
        select_operation(0, core.currentOp);
    else
        close_operation_controls();
}

bool command_refused_while_busy(uint32_t id) {
    return is_operation_item(id) || std::find(std::begin(kBusyCommands), std::end(kBusyCommands), id) != std::end(kBusyCommands);
}

void main_command(uint32_t id) {
    // The exit's ask-save step pumps messages: a command queued before it (a second Exit, Close
    // Project) would work on the images and tables the exit is taking apart.
    if (app.appClosing) return;
    if (core.runBusy && command_refused_while_busy(id)) {
        show_busy_note();
        return;
    }
    if (id >= 801 && id <= 818) return choose_output_type(id);
    if (id >= 302 && id <= 309) return choose_display_mode(id);
    if (is_operation_item(id)) return choose_operation(int16_t(id));
    switch (id) {
        // File
        case 3030: load_project_dialog(); break;
        case 3040:
            save_project_dialog();
            core.areaButtonDown = 0;
            break;
        case 3050: close_project_cmd(); break;
        case 106: {
            char name[32];
            std::snprintf(name, sizeof name, "NEW_%d", int(++core.newImageCounter));
            core.newImageName = name;
            run_main_dialog("NewImage", NEWIMGPROC);
            break;
        }
        case 103:
            load_image_cmd();
            operations.projectModified = 1;
            break;
        case 111:
            if (no_images(11)) break;
            if (core.imageCount == 1)
                save_image_cmd(core.theimgs.front());
            else if (Image* image = choose_image("SaveImage", 0, 0))
                save_image_cmd(image);
            break;
        case 107:
            if (no_images(11)) break;
            if (Image* image = choose_image("SaveImage", 1, 0))
                if (Image* clone = clone_image(image)) image_list_add_and_show(clone);
            break;
        case 891: choose(display.chooseColors, 0, 891, {892, 893}); break;
        case 892: choose(display.chooseColors, 2, 892, {891, 893}); break;
        case 893: choose(display.chooseColors, 1, 893, {891, 892}); break;
        case 9898:
            app.appClosing = 1;
            if (app_shutdown() != 0) app.appClosing = 0;
            break;
        // Generate
        case 201:
            // applyMode is the dialog's outcome only when it was shown.
            if (run_main_dialog("ApplyDlg", APPLYPROC) == -1 || film.applyMode == 0) break;
            if (core.imageCount == 0 && film.targetList.count == 0)
                message_box(11);
            else if (film.applyMode == 1)
                seq_run();
            break;
        case 395:
        case 396:
        case 397:
            film.seqListKind = int16_t(id - 395);
            run_main_dialog("MotSList", SMOTION);
            break;
        case 398: run_main_dialog("SeqMax", SEQMAXPROC); break;
        case 104: choose_source(); break;
        // Display
        case 624: run_main_dialog("DispInfo", DISPINFOPROC); break;
        case 615:
            toggle(core.darkBack, 615);
            invalidate_rect(core.mainWindow, nullptr, false);
            break;
        case 625: toggle(core.progressLight, 625); break;
        case 361: {
            const int16_t before = display.keepAspect;
            run_main_dialog("WinSize", window_sizes_dlg_proc);
            check(362, display.keepAspect != 0);
            if (display.keepAspect && !before) fit_every_view();
            break;
        }
        case 362:
            toggle(display.keepAspect, 362);
            if (display.keepAspect) fit_every_view();
            break;
        case 387: toggle(core.paletteBeep, 387); break;
        // Settings
        case 613: sequence_controls(); break;
        case 117: choose(core.modAlpha, 2, 117, {115, 116}); break;
        case 115: choose(core.modAlpha, 0, 115, {116, 117}); break;
        case 116: choose(core.modAlpha, 1, 116, {115, 117}); break;
        case 205: run_main_dialog("UndoNum", UNDOLEVPROC); break;
        case 202: toggle(core.accumulateChanges, 202); break;
        case 114: keep_log(); break;
        // Area
        case 616:
            if (!areas.toolboxWindow) {
                if (toolbox_open() == 0) check(616, true);
            } else if (toolbox_close() == 0) {
                check(616, false);
            }
            break;
        case 626: area_file_load_command(); break;
        case 627: area_file_save_command(); break;
        case 619: font_choose_style(); break;
        case 618: run_main_dialog("Roundness", ROUNDPROC); break;
        case 621: choose_color(areas.keyColor[0], areas.keyColor[1], areas.keyColor[2]); break;
        case 623: run_main_dialog("RangeDlg", RANGEPROC); break;
        case 911: run_main_dialog("TranDlg", TRANPROC); break;
        case 393: toggle(core.withAlpha, 393); break;
        // Filmstrip
        case 901: show_film(film.filmWindow == 0); break;
        case 3010: {
            const int32_t before = film.totalFrames;
            film.lastFrameCount = film.totalFrames;
            film_load_cmd();
            if (film.totalFrames != before) apply_total_frames_change();
            break;
        }
        case 3020: film_command(film_save_cmd); break;
        case 3022: film_command(film_save_flic_cmd); break;
        case 3024: film_command([] { return film_save_avi_cmd(8); }); break;
        case 3026: film_command([] { return film_save_avi_cmd(24); }); break;
        case 908: film_resolution(); break;
        case 902: film_toggle_animation(); break;
        case 904: toggle(film.filmPong, 904); break;
        case 905: toggle(film.filmReverse, 905); break;
        case 9493: run_main_dialog("RateDlg", frame_rate_dlg_proc); break;
        case 3027: choose(core.filmScrolling, 0, 3027, {3025, 3029}); break;
        case 3025: choose(core.filmScrolling, 1, 3025, {3027, 3029}); break;
        case 3029: choose(core.filmScrolling, 2, 3029, {3027, 3025}); break;
        // Operations
        case 3997: show_operation_controls(app.showOpControls == 0); break;
        case 628: load_op_settings_dialog(); break;
        case 629: save_op_settings_dialog(); break;
        // View
        case 706:
            if (no_images(11)) break;
            if (Image* image = choose_image("NewView", 2, 0)) view_open_another(image);
            break;
        case 709:
            if (!no_images(11)) run_main_dialog("VAlphaDlg", VALPHAPROC);
            break;
        case 705:
            if (!no_images(29)) run_main_dialog("ImgInfo", IMGINFOPROC);
            break;
        case 708:
            if (no_images(29)) break;
            run_main_dialog("ChangeDlg", CHANGEPROC);
            if (display.keepAspect) fit_every_view();
            break;
        // Help
        case 701: run_main_dialog("AboutBox", ABOUT); break;
        case 702: open_help("Getting Started"); break;
        case 703: open_help("Display Quality"); break;
        case 704: open_help(nullptr); break;
        case 707: run_main_dialog("MemDlg", MEMPROC); break;
        default: break;
    }
}

void menu_set_check_marks() {
    const auto mark = [](uint32_t id) { check(id, true); };
    if (display.displayMode >= 0 && display.displayMode <= 7) mark(302 + uint32_t(display.displayMode));
    if (formats.saveType >= 0 && formats.saveType <= 17) mark(801 + uint32_t(formats.saveType));
    if (core.showFilm) mark(901);
    if (core.darkBack) mark(615);
    if (core.progressLight) mark(625);
    if (film.filmPong) mark(904);
    if (film.filmReverse) mark(905);
    if (core.accumulateChanges) mark(202);
    if (core.keepLog) mark(114);
    mark(display.chooseColors == 2 ? 892 : display.chooseColors == 1 ? 893 : 891);
    if (core.withAlpha) mark(393);
    if (display.keepAspect) mark(362);
    if (core.paletteBeep) mark(387);
    if (areas.toolboxWindow) mark(616);
    menu_check_operation(0, core.currentOp);
    if (core.filmScrolling >= 0 && core.filmScrolling <= 2) mark(core.filmScrolling == 0 ? 3027 : core.filmScrolling == 1 ? 3025 : 3029);
    if (app.showOpControls) mark(3997);
    mark(core.modAlpha == 2 ? 117 : core.modAlpha == 1 ? 116 : 115);
}
