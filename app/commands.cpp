// The main window's menu commands, the busy rule that refuses some of them while a task runs or
// is paused, and the menu's check marks.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/toolbar.h"
#include "areas/area_files.h"
#include "areas/area_mouse.h"
#include "areas/color_key.h"
#include "areas/font_tool.h"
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

Hmenu menu() { return get_menu(mainWindow); }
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
    for (int32_t v = 0; v < viewCount; ++v) view_fit_to_aspect(viewWnds[size_t(v)]);
}

// The image chooser: answers the image chosen, or null. A chooser that could not be shown
// chose nothing, though the preset is still in chooserIndex.
Image* choose_image(const char* templateName, int16_t mode, int32_t preset) {
    chooserMode = mode;
    chooserIndex = preset;
    if (run_main_dialog(templateName, SAVEIMGPROC) == -1) return nullptr;
    if (chooserIndex < 0 || chooserIndex >= imageCount) return nullptr;
    return theimgs[size_t(chooserIndex)];
}

bool no_images(int16_t message) {
    if (imageCount != 0) return false;
    message_box(message);
    return true;
}

void choose_output_type(uint32_t id) {
    static const char* const kExtensions[] = {"BMP", "BMP", "BMP", "BMP", "TIF", "TIF", "IFF", "GIF",
                                              "PCX", "PCX", "PCX", "PCX", "FLC", "TGA", "TRM"};
    check(801 + uint32_t(std::clamp<int16_t>(saveType, 0, 17)), false);
    check(id, true);
    saveType = int16_t(id - 801);
    if (saveType < int16_t(std::size(kExtensions))) oext = kExtensions[saveType];
}

void choose_display_mode(uint32_t id) {
    check(302 + uint32_t(std::clamp<int16_t>(displayMode, 0, 7)), false);
    check(id, true);
    displayMode = int16_t(id - 302);
    filmDirtyFrame = -1;
    filmRenderPending = 1;
    for (int32_t v = 0; v < viewCount; ++v) {
        nuked[size_t(v)] = 1;
        invalidate_rect(viewWnds[size_t(v)], nullptr, true);
        update_window(viewWnds[size_t(v)]);
    }
    if (showFilm && filmWindow) {
        invalidate_rect(filmWindow, nullptr, true);
        update_window(filmWindow);
    }
}

void choose_source() {
    if (no_images(11)) return;
    const auto listed = std::find(theimgs.begin(), theimgs.end(), sourceImage);
    const int32_t preset = sourceImage && listed != theimgs.end() ? int32_t(listed - theimgs.begin()) : 0;
    Image* chosen = choose_image("SaveImage", 3, preset);
    if (!chosen) return;
    sourceImage = chosen;
    if (perspectiveShow && imageCount > 0) {
        perspective_outline_erase();
        if (perspectiveTargetView < viewCount) perspective_preview_setup();
    }
}

void sequence_controls() {
    const int32_t oldCurrent = currentFrame;
    const int32_t oldTotal = totalFrames;
    lastFrameCount = totalFrames;
    run_main_dialog("SeqBox", SEQSET);
    if (totalFrames != oldTotal) apply_total_frames_change();
    if (currentFrame != oldCurrent && sequenceRunning) sequence_frame_changed(currentFrame - 1);
    beginFrame = std::clamp(beginFrame, 1, std::max(totalFrames, 1));
    if (finishFrame < beginFrame) finishFrame = beginFrame;
    if (finishFrame > totalFrames) finishFrame = totalFrames;
}

void show_film(bool on) {
    if (!on) {
        buttons_remove_window(filmWindow);
        filmButtonsMade = 0;
        film_free();
        capture_window_positions();
        destroy_window(filmWindow);
        filmWindow = 0;
        check(901, false);
        showFilm = 0;
        return;
    }
    filmButtonsMade = 0;
    if (film_window_open() != 0) {
        message_box(23);
        return;
    }
    invalidate_rect(filmWindow, nullptr, false);
    check(901, true);
    showFilm = 1;
}

void film_resolution() {
    filmLaidOutWidth = filmFrameWidth;
    filmLaidOutHeight = filmFrameHeight;
    const int32_t oldWidth = filmFrameWidth, oldHeight = filmFrameHeight;
    run_main_dialog("ResBox", film_resolution_dlg_proc);
    if (!filmWindow || (filmFrameWidth == oldWidth && filmFrameHeight == oldHeight)) return;
    if (film_rescale(oldWidth, oldHeight, filmFrameWidth, filmFrameHeight) == 0) {
        filmDirtyFrame = -1;
        filmRenderPending = 1;
        invalidate_rect(filmWindow, nullptr, false);
    } else {
        filmFrameWidth = oldWidth;
        filmFrameHeight = oldHeight;
    }
}

void film_command(int16_t (*command)()) {
    if (!filmFrames)
        message_box(19);
    else
        command();
}

void choose_operation(int16_t id) {
    showOpControls = 1;
    const int16_t old = currentOp;
    currentOp = id;
    if (old != id) {
        menu_check_operation(old, id);
        toolbar_select_operation(old, id);
    }
    select_operation(old, id);
}

void keep_log() {
    if (keepLog) {
        keepLog = 0;
        log_close();
        check(114, false);
    } else {
        keepLog = 1;
        log_open(1);
        check(114, true);
    }
}
}  // namespace


void show_operation_controls(bool on) {
    showOpControls = on ? 1 : 0;
    check(kShowOpControlsItem, on);
    if (on)
        select_operation(0, currentOp);
    else
        close_operation_controls();
}

bool command_refused_while_busy(uint32_t id) {
    return is_operation_item(id) || std::find(std::begin(kBusyCommands), std::end(kBusyCommands), id) != std::end(kBusyCommands);
}

void main_command(uint32_t id) {
    // The exit's ask-save step pumps messages: a command queued before it (a second Exit, Close
    // Project) would work on the images and tables the exit is taking apart.
    if (appClosing) return;
    if (runBusy && command_refused_while_busy(id)) {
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
            areaButtonDown = 0;
            break;
        case 3050: close_project_cmd(); break;
        case 106: {
            char name[32];
            std::snprintf(name, sizeof name, "NEW_%d", int(++newImageCounter));
            newImageName = name;
            run_main_dialog("NewImage", NEWIMGPROC);
            break;
        }
        case 103:
            load_image_cmd();
            projectModified = 1;
            break;
        case 111:
            if (no_images(11)) break;
            if (imageCount == 1)
                save_image_cmd(theimgs.front());
            else if (Image* image = choose_image("SaveImage", 0, 0))
                save_image_cmd(image);
            break;
        case 107:
            if (no_images(11)) break;
            if (Image* image = choose_image("SaveImage", 1, 0))
                if (Image* clone = clone_image(image)) image_list_add_and_show(clone);
            break;
        case 891: choose(chooseColors, 0, 891, {892, 893}); break;
        case 892: choose(chooseColors, 2, 892, {891, 893}); break;
        case 893: choose(chooseColors, 1, 893, {891, 892}); break;
        case 9898:
            appClosing = 1;
            if (app_shutdown() != 0) appClosing = 0;
            break;
        // Generate
        case 201:
            // applyMode is the dialog's outcome only when it was shown.
            if (run_main_dialog("ApplyDlg", APPLYPROC) == -1 || applyMode == 0) break;
            if (imageCount == 0 && targetList.count == 0)
                message_box(11);
            else if (applyMode == 1)
                seq_run();
            break;
        case 395:
        case 396:
        case 397:
            seqListKind = int16_t(id - 395);
            run_main_dialog("MotSList", SMOTION);
            break;
        case 398: run_main_dialog("SeqMax", SEQMAXPROC); break;
        case 104: choose_source(); break;
        // Display
        case 624: run_main_dialog("DispInfo", DISPINFOPROC); break;
        case 615:
            toggle(darkBack, 615);
            invalidate_rect(mainWindow, nullptr, false);
            break;
        case 625: toggle(progressLight, 625); break;
        case 361: {
            const int16_t before = keepAspect;
            run_main_dialog("WinSize", window_sizes_dlg_proc);
            check(362, keepAspect != 0);
            if (keepAspect && !before) fit_every_view();
            break;
        }
        case 362:
            toggle(keepAspect, 362);
            if (keepAspect) fit_every_view();
            break;
        case 387: toggle(paletteBeep, 387); break;
        // Settings
        case 613: sequence_controls(); break;
        case 117: choose(modAlpha, 2, 117, {115, 116}); break;
        case 115: choose(modAlpha, 0, 115, {116, 117}); break;
        case 116: choose(modAlpha, 1, 116, {115, 117}); break;
        case 205: run_main_dialog("UndoNum", UNDOLEVPROC); break;
        case 202: toggle(accumulateChanges, 202); break;
        case 114: keep_log(); break;
        // Area
        case 616:
            if (!toolboxWindow) {
                if (toolbox_open() == 0) check(616, true);
            } else if (toolbox_close() == 0) {
                check(616, false);
            }
            break;
        case 626: area_file_load_command(); break;
        case 627: area_file_save_command(); break;
        case 619: font_choose_style(); break;
        case 618: run_main_dialog("Roundness", ROUNDPROC); break;
        case 621: choose_color(keyColor[0], keyColor[1], keyColor[2]); break;
        case 623: run_main_dialog("RangeDlg", RANGEPROC); break;
        case 911: run_main_dialog("TranDlg", TRANPROC); break;
        case 393: toggle(withAlpha, 393); break;
        // Filmstrip
        case 901: show_film(filmWindow == 0); break;
        case 3010: {
            const int32_t before = totalFrames;
            lastFrameCount = totalFrames;
            film_load_cmd();
            if (totalFrames != before) apply_total_frames_change();
            break;
        }
        case 3020: film_command(film_save_cmd); break;
        case 3022: film_command(film_save_flic_cmd); break;
        case 3024: film_command([] { return film_save_avi_cmd(8); }); break;
        case 3026: film_command([] { return film_save_avi_cmd(24); }); break;
        case 908: film_resolution(); break;
        case 902: film_toggle_animation(); break;
        case 904: toggle(filmPong, 904); break;
        case 905: toggle(filmReverse, 905); break;
        case 9493: run_main_dialog("RateDlg", frame_rate_dlg_proc); break;
        case 3027: choose(filmScrolling, 0, 3027, {3025, 3029}); break;
        case 3025: choose(filmScrolling, 1, 3025, {3027, 3029}); break;
        case 3029: choose(filmScrolling, 2, 3029, {3027, 3025}); break;
        // Operations
        case 3997: show_operation_controls(showOpControls == 0); break;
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
            if (keepAspect) fit_every_view();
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
    if (displayMode >= 0 && displayMode <= 7) mark(302 + uint32_t(displayMode));
    if (saveType >= 0 && saveType <= 17) mark(801 + uint32_t(saveType));
    if (showFilm) mark(901);
    if (darkBack) mark(615);
    if (progressLight) mark(625);
    if (filmPong) mark(904);
    if (filmReverse) mark(905);
    if (accumulateChanges) mark(202);
    if (keepLog) mark(114);
    mark(chooseColors == 2 ? 892 : chooseColors == 1 ? 893 : 891);
    if (withAlpha) mark(393);
    if (keepAspect) mark(362);
    if (paletteBeep) mark(387);
    if (toolboxWindow) mark(616);
    menu_check_operation(0, currentOp);
    if (filmScrolling >= 0 && filmScrolling <= 2) mark(filmScrolling == 0 ? 3027 : filmScrolling == 1 ? 3025 : 3029);
    if (showOpControls) mark(3997);
    mark(modAlpha == 2 ? 117 : modAlpha == 1 ? 116 : 115);
}
