// The main window's command table: what each menu command does, whether the busy rule refuses
// it, and its check mark.
#include "app/command_table.h"

#include <algorithm>
#include <cstdio>
#include <span>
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
#include "display/view_size.h"
#include "display/views.h"
#include "effects/outline_preview.h"
#include "effects/state.h"
#include "film/animation.h"
#include "film/apply_dialog.h"
#include "film/film_export.h"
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
#include "operations/new_image.h"
#include "operations/project_files.h"
#include "operations/state.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "resources/command_ids.h"

namespace {
using namespace plat;
using namespace cmd;

// The handle is fetched anew from core.mainWindow on each call, so no menu handle is kept between
// commands.
Hmenu menu() { return get_menu(core.mainWindow); }
void check(uint32_t id, bool on) { check_menu_item(menu(), id, on); }

// Flips a setting and its menu mark together. The mark has to be cleared here, because
// menu_set_check_marks only adds marks when the menu opens and never removes one. Any non-zero
// flag counts as on, so 2 becomes 0, not 1.
void toggle(int16_t& flag, uint32_t id) {
    flag = flag ? 0 : 1;
    check(id, flag != 0);
}

// One of a group of menu items that choose a value: the item of the new value is checked, the
// others unchecked.
void choose(int16_t& setting, int16_t value, uint32_t id, std::span<const uint32_t> group) {
    // The value and the item are passed separately because a group's order need not follow its
    // values. Unchecking the others matters: the menu's opening would add the new mark but leave
    // the old one standing beside it.
    setting = value;
    for (uint32_t other : group)
        if (other != id) check(other, false);
    check(id, true);
}

// The groups of items that choose one value.
constexpr uint32_t kPalettes[] = {kPaletteDefault, kPaletteChoose, kPaletteGray};
// Listed in another order than the values they set: the first item sets modAlpha to 2, the second
// to 0 and the third to 1.
constexpr uint32_t kAlphaModes[] = {kAffectAlphaInView, kAffectRgbOnly, kAffectAlphaOnly};
constexpr uint32_t kFilmUpdates[] = {kFilmScrollUpdates, kFilmUpdateCurrent, kFilmNoUpdate};

// Used when keepAspect has just been turned on, and after the image info dialog while it is on,
// since views opened earlier may not have the shape it asks for.
void fit_every_view() {
    for (int32_t v = 0; v < display.viewCount; ++v) view_fit_to_aspect(display.viewWnds[size_t(v)]);
}

// The image chooser: answers the image chosen, or null. A chooser that could not be shown
// chose nothing, though the preset is still in chooserIndex.
Image* choose_image(const char* templateName, int16_t mode, int32_t preset) {
    // chooserIndex carries the preset into the dialog and the choice back out, so both fields must
    // be set before it runs. The callers pass mode 0 to save, 1 to clone, 2 for another view and 3
    // for the source image. With three images an answer of 0 to 2 gives an image, while -1 or 3
    // gives null.
    core.chooserMode = mode;
    core.chooserIndex = preset;
    if (run_main_dialog(templateName, SAVEIMGPROC) == -1) return nullptr;
    if (core.chooserIndex < 0 || core.chooserIndex >= core.imageCount) return nullptr;
    return core.theimgs[size_t(core.chooserIndex)];
}

// Shows the caller's message and answers true when there is nothing to work on, so a command can
// leave at once. With at least one image it shows nothing and answers false.
bool no_images(int16_t message) {
    if (core.imageCount != 0) return false;
    message_box(message);
    return true;
}

// The old mark must go before set_output_type is called, as it is found from the old
// formats.saveType. The clamp keeps a stray value inside the group: with saveType 40 it is item 17
// that is unchecked. Clearing comes before setting, so choosing the current type again leaves it
// checked.
void choose_output_type(uint32_t id) {
    check(kFirstOutputType + uint32_t(std::clamp<int16_t>(formats.saveType, 0, 17)), false);
    check(id, true);
    set_output_type(int16_t(id - kFirstOutputType));
}

// Moves the mark as choose_output_type does, then has everything that shows an image drawn again.
// With mode 2 current and the item at offset 5 chosen, item 2 is unchecked, item 5 checked and
// displayMode becomes 5.
void choose_display_mode(uint32_t id) {
    check(kFirstDisplayMode + uint32_t(std::clamp<int16_t>(display.displayMode, 0, 7)), false);
    check(id, true);
    display.displayMode = int16_t(id - kFirstDisplayMode);
    // Set ahead of the update_window calls below, so that whatever they paint already finds the
    // new mode and the pending render.
    film.filmDirtyFrame = -1;
    film.filmRenderPending = 1;
    for (int32_t v = 0; v < display.viewCount; ++v) {
        // The view is marked before it is invalidated and updated, so that its painting finds the
        // mark set.
        display.nuked[size_t(v)] = 1;
        invalidate_rect(display.viewWnds[size_t(v)], nullptr, true);
        update_window(display.viewWnds[size_t(v)]);
    }
    // Both are tested, since the setting alone does not prove that there is a window handle to
    // draw to.
    if (core.showFilm && film.filmWindow) {
        invalidate_rect(film.filmWindow, nullptr, true);
        update_window(film.filmWindow);
    }
}

// Lets the user pick the source image. A cancelled or failed chooser leaves the present source as
// it was.
void choose_source() {
    if (no_images(11)) return;
    // The chooser opens on the present source: if that is the third image in theimgs, the preset
    // is 2. The old pointer is only compared with the list, not followed, and a source that is
    // null or no longer listed gives preset 0.
    const auto listed = std::find(core.theimgs.begin(), core.theimgs.end(), core.sourceImage);
    const int32_t preset = core.sourceImage && listed != core.theimgs.end() ? int32_t(listed - core.theimgs.begin()) : 0;
    Image* chosen = choose_image("SaveImage", 3, preset);
    if (!chosen) return;
    core.sourceImage = chosen;
    // The outline on screen belongs to the old source, so it is erased before a new one is set up.
    // When the target view's index is no longer below viewCount, the outline is erased and not set
    // up again.
    if (effects.perspectiveShow && core.imageCount > 0) {
        perspective_outline_erase();
        if (effects.perspectiveTargetView < display.viewCount) perspective_preview_setup();
    }
}

// Runs the sequence dialog, then brings the rest of the program into line with the counters it
// changed. The steps depend on their order: the new total is settled or taken back first, then a
// running sequence is told of a moved frame, and last the begin and finish frames are fitted to
// the final total.
void sequence_controls() {
    // Kept locally as well as in lastFrameCount, because the test after apply_total_frames_change
    // compares with it: a total equal to the old one again means that the change was refused.
    const int32_t oldTotal = film.totalFrames;
    const FrameCounters before = frame_counters();
    film.lastFrameCount = film.totalFrames;
    run_main_dialog("SeqBox", SEQSET);
    if (film.totalFrames != oldTotal) {
        apply_total_frames_change();
        // A total the strip or the trends could not follow gives back every counter from before
        // the dialog: the frames the dialog read may lie past the old total.
        if (film.totalFrames == oldTotal) restore_frame_counters(before);
    }
    // currentFrame counts from 1 but the call takes a frame counted from 0, so current frame 5 is
    // passed as 4.
    if (film.currentFrame != before.current && core.sequenceRunning) sequence_frame_changed(film.currentFrame - 1);
    // With 10 frames, a begin of 15 and a finish of 20 both become 10; a begin of 8 and a finish
    // of 3 both become 8. The inner max keeps the clamp's upper bound from falling below its lower
    // one, which std::clamp does not allow. With a total of 0, begin is 1 and finish ends at 0.
    film.beginFrame = std::clamp(film.beginFrame, 1, std::max(film.totalFrames, 1));
    if (film.finishFrame < film.beginFrame) film.finishFrame = film.beginFrame;
    if (film.finishFrame > film.totalFrames) film.finishFrame = film.totalFrames;
}

// Opens or closes the film window. The mark and core.showFilm are set only once the window is
// open; after a failed open message 23 is shown and neither is touched here.
void show_film(bool on) {
    if (!on) {
        film_window_close();
        return;
    }
    // Cleared before the open, not after it, so that whatever the opening sets is kept.
    film.filmButtonsMade = 0;
    if (film_window_open() != 0) {
        message_box(23);
        return;
    }
    invalidate_rect(film.filmWindow, nullptr, false);
    check(kShowFilmstrip, true);
    core.showFilm = 1;
}

void film_resolution() { film_resolution_cmd(); }

// Refuses with message 19 while there are no film frames, so the commands passed in need not ask.
// The parameter is a plain function pointer, which is why the AVI rows wrap their bit depth, 8 or
// 24, in lambdas without captures. The command's answer is dropped.
void film_command(int16_t (*command)()) {
    if (!film.filmFrames)
        message_box(19);
    else
        command();
}

// The command id is itself the operation's number and goes into currentOp unchanged. Choosing an
// operation also turns its controls on, so select_operation is called even for the operation
// already current: that is how choosing it again brings hidden controls back.
void choose_operation(uint32_t command) {
    const auto id = int16_t(command);
    operations.showOpControls = 1;
    const int16_t old = core.currentOp;
    core.currentOp = id;
    // The menu and toolbar marks move from the old operation to the new one, so there is nothing
    // to move when they are the same.
    if (old != id) {
        menu_check_operation(old, id);
        toolbar_select_operation(old, id);
    }
    select_operation(old, id);
}

// Does by hand what toggle does, because the log must be opened or closed along with the flag. The
// flag changes first, so log_close runs with it already 0 and log_open with it already 1.
void keep_log() {
    if (core.keepLog) {
        core.keepLog = 0;
        log_close();
        check(kKeepLog, false);
    } else {
        core.keepLog = 1;
        log_open(1);
        check(kKeepLog, true);
    }
}
// One handler serves three rows; the kind is the id's distance from kSequentialImages, so images
// are kind 0 and the ids' spacing matters. It is set before the dialog runs, as the same dialog
// serves each kind.
void sequence_list(uint32_t id) {
    film.seqListKind = int16_t(id - kSequentialImages);
    run_main_dialog("MotSList", SMOTION);
}

constexpr WhileBusy kRuns = WhileBusy::Runs, kRefused = WhileBusy::Refused;

// Assembles the table in menu order. It is put together from several lists because the output
// types, display modes and operations are added by loops between them. The rows hold plain
// function pointers, so their lambdas can capture nothing: they read the state structs when called
// and learn which item they serve from the id.
std::vector<CommandRow> build() {
    std::vector<CommandRow> rows = {
        // File
        {kOpenProject, [](uint32_t) { load_project_dialog(); }, kRefused},
        {kSaveProjectAs,
         [](uint32_t) {
             save_project_dialog();
             core.areaButtonDown = 0;
         },
         kRefused},
        {kCloseProject, [](uint32_t) { close_project_cmd(); }, kRefused},
        {kNewImage,
         [](uint32_t) {
             // The counter goes up before the dialog is shown, so a cancelled dialog still uses up
             // a number: NEW_5 is offered, cancelled, and the next offer is NEW_6.
             char name[32];
             std::snprintf(name, sizeof name, "NEW_%d", int(++core.newImageCounter));
             core.newImageName = name;
             if (run_main_dialog("NewImage", NEWIMGPROC) == plat::IDOK) create_new_image();
         },
         kRefused},
        {kLoadImage,
         [](uint32_t) {
             load_image_cmd();
             operations.projectModified = 1;
         },
         kRefused},
        {kSaveImageAs,
         [](uint32_t) {
             // After this test there is at least one image, so front() below is valid; with
             // exactly one the chooser is skipped.
             if (no_images(11)) return;
             if (core.imageCount == 1)
                 save_image_cmd(core.theimgs.front());
             else if (Image* image = choose_image("SaveImage", 0, 0))
                 save_image_cmd(image);
         },
         kRefused},
        {kCloneImage,
         [](uint32_t) {
             if (no_images(11)) return;
             if (Image* image = choose_image("SaveImage", 1, 0))
                 if (Image* clone = clone_image(image)) image_list_add_and_show(clone);
         },
         kRefused},
    };
    // The last id is included. A single handler and a single check function serve the whole range,
    // each working out its type from the id.
    for (uint32_t id = kFirstOutputType; id <= kLastOutputType; ++id)
        rows.push_back({id, choose_output_type, kRuns,
                        [](uint32_t item) { return formats.saveType == int32_t(item - kFirstOutputType); }});
    // The default item is checked for any value other than 1 and 2, so exactly one of the three
    // palette items matches even a value that none of them sets. The Affect RGB Only row further
    // down does the same for modAlpha.
    const std::vector<CommandRow> more = {
        {kPaletteDefault, [](uint32_t id) { choose(display.chooseColors, 0, id, kPalettes); }, kRuns,
         [](uint32_t) { return display.chooseColors != 2 && display.chooseColors != 1; }},
        {kPaletteChoose, [](uint32_t id) { choose(display.chooseColors, 2, id, kPalettes); }, kRuns,
         [](uint32_t) { return display.chooseColors == 2; }},
        {kPaletteGray, [](uint32_t id) { choose(display.chooseColors, 1, id, kPalettes); }, kRuns,
         [](uint32_t) { return display.chooseColors == 1; }},
        {kExit,
         [](uint32_t) {
             // Set before the shutdown begins, since main_command drops every command while it is
             // non-zero. A non-zero answer means the exit did not go through, and the flag must be
             // cleared again or the menu would stay dead.
             app.appClosing = 1;
             if (app_shutdown() != 0) app.appClosing = 0;
         },
         kRefused},

        // Generate
        {kApplyToSequence,
         [](uint32_t) {
             // applyMode is the dialog's outcome only when it was shown.
             if (run_main_dialog("ApplyDlg", APPLYPROC) == -1 || film.applyMode == 0) return;
             // Having no images is accepted when the image list is used. Mode 1 starts the run at
             // once; another mode starts nothing here and stays set in applyMode.
             if (core.imageCount == 0 && !film.useImageList) {
                 message_box(11);
                 film.applyMode = 0;  // not left armed for a selection made after images come
             } else if (film.applyMode == 1) {
                 seq_run();
             }
         },
         kRefused},
        {kSequentialImages, sequence_list, kRefused},
        {kSequentialAreas, sequence_list, kRefused},
        {kSequentialOpSettings, sequence_list, kRefused},
        {kMaximumOperations, [](uint32_t) { run_main_dialog("SeqMax", SEQMAXPROC); }, kRefused},
        {kSpecifySource, [](uint32_t) { choose_source(); }, kRefused},
    };
    rows.insert(rows.end(), more.begin(), more.end());

    // Display
    for (uint32_t id = kFirstDisplayMode; id <= kLastDisplayMode; ++id)
        rows.push_back({id, choose_display_mode, kRefused,
                        [](uint32_t item) { return display.displayMode == int32_t(item - kFirstDisplayMode); }});
    const std::vector<CommandRow> rest = {
        {kDisplayInfo, [](uint32_t) { run_main_dialog("DispInfo", DISPINFOPROC); }, kRuns},
        {kDarkBackground,
         [](uint32_t id) {
             // on_paint picks its grey from darkBack, so the whole window is invalidated after the
             // change. No erase is asked for, as on_paint fills the background itself.
             toggle(core.darkBack, id);
             invalidate_rect(core.mainWindow, nullptr, false);
         },
         kRuns, [](uint32_t) { return core.darkBack != 0; }},
        {kLightProgressBar, [](uint32_t id) { toggle(core.progressLight, id); }, kRuns,
         [](uint32_t) { return core.progressLight != 0; }},
        {kSizeWindows,
         [](uint32_t) {
             // The dialog can change keepAspect too, so the menu mark is set or cleared to match.
             // The views are refitted only when the setting went from off to on.
             const int16_t before = display.keepAspect;
             run_main_dialog("WinSize", window_sizes_dlg_proc);
             check(kMaintainAspect, display.keepAspect != 0);
             if (display.keepAspect && !before) fit_every_view();
         },
         kRefused},
        {kMaintainAspect,
         [](uint32_t id) {
             // Only turning the setting on refits the views; turning it off leaves them at their
             // present size.
             toggle(display.keepAspect, id);
             if (display.keepAspect) fit_every_view();
         },
         kRuns, [](uint32_t) { return display.keepAspect != 0; }},
        {kPaletteBeep, [](uint32_t id) { toggle(core.paletteBeep, id); }, kRuns,
         [](uint32_t) { return core.paletteBeep != 0; }},

        // Settings
        {kSequenceControls, [](uint32_t) { sequence_controls(); }, kRefused},
        {kAffectAlphaInView, [](uint32_t id) { choose(core.modAlpha, 2, id, kAlphaModes); }, kRuns,
         [](uint32_t) { return core.modAlpha == 2; }},
        {kAffectRgbOnly, [](uint32_t id) { choose(core.modAlpha, 0, id, kAlphaModes); }, kRuns,
         [](uint32_t) { return core.modAlpha != 2 && core.modAlpha != 1; }},
        {kAffectAlphaOnly, [](uint32_t id) { choose(core.modAlpha, 1, id, kAlphaModes); }, kRuns,
         [](uint32_t) { return core.modAlpha == 1; }},
        {kUndoLevels, [](uint32_t) { run_main_dialog("UndoNum", UNDOLEVPROC); }, kRefused},
        {kAccumulateChanges, [](uint32_t id) { toggle(core.accumulateChanges, id); }, kRefused,
         [](uint32_t) { return core.accumulateChanges != 0; }},
        {kKeepLog, [](uint32_t) { keep_log(); }, kRuns, [](uint32_t) { return core.keepLog != 0; }},

        // Area
        {kAreaToolbox,
         [](uint32_t id) {
             // The window handle, not a flag, tells whether the toolbox is open. The mark changes
             // only when the open or close answers 0, so a failed one leaves it as it was.
             if (!areas.toolboxWindow) {
                 if (toolbox_open() == 0) check(id, true);
             } else if (toolbox_close() == 0) {
                 check(id, false);
             }
         },
         kRuns, [](uint32_t) { return areas.toolboxWindow != 0; }},
        {kLoadAreaFile, [](uint32_t) { area_file_load_command(); }, kRefused},
        {kSaveAreaFile, [](uint32_t) { area_file_save_command(); }, kRefused},
        {kFontStyle, [](uint32_t) { font_choose_style(); }, kRuns},
        {kRoundness, [](uint32_t) { run_main_dialog("Roundness", ROUNDPROC); }, kRuns},
        {kKeyColor, [](uint32_t) { choose_color(areas.keyColor[0], areas.keyColor[1], areas.keyColor[2]); }, kRuns},
        {kKeyRange, [](uint32_t) { run_main_dialog("RangeDlg", RANGEPROC); }, kRuns},
        {kTransparency, [](uint32_t) { run_main_dialog("TranDlg", TRANPROC); }, kRuns},
        {kMaskWithAlpha, [](uint32_t id) { toggle(core.withAlpha, id); }, kRuns,
         [](uint32_t) { return core.withAlpha != 0; }},

        // Filmstrip
        {kShowFilmstrip, [](uint32_t) { show_film(film.filmWindow == 0); }, kRefused,
         [](uint32_t) { return core.showFilm != 0; }},
        {kLoadFilm,
         [](uint32_t) {
             film.lastFrameCount = film.totalFrames;
             film_load_cmd();
             // The load applies a count change itself; this only catches one it left pending.
             if (film.totalFrames != film.lastFrameCount) apply_total_frames_change();
         },
         kRefused},
        {kSaveFilm, [](uint32_t) { film_command(film_save_cmd); }, kRefused},
        {kSaveFilmFlic, [](uint32_t) { film_command(film_save_flic_cmd); }, kRefused},
        {kSaveFilmAvi8, [](uint32_t) { film_command([] { return film_save_avi_cmd(8); }); }, kRefused},
        {kSaveFilmAvi24, [](uint32_t) { film_command([] { return film_save_avi_cmd(24); }); }, kRefused},
        {kFilmResolution, [](uint32_t) { film_resolution(); }, kRefused},
        {kAnimateFilm, [](uint32_t) { film_toggle_animation(); }, kRuns},
        {kFilmPong, [](uint32_t id) { toggle(film.filmPong, id); }, kRuns, [](uint32_t) { return film.filmPong != 0; }},
        {kFilmReverse, [](uint32_t id) { toggle(film.filmReverse, id); }, kRuns,
         [](uint32_t) { return film.filmReverse != 0; }},
        {kFrameRate, [](uint32_t) { run_main_dialog("RateDlg", frame_rate_dlg_proc); }, kRefused},
        {kFilmScrollUpdates, [](uint32_t id) { choose(core.filmScrolling, 0, id, kFilmUpdates); }, kRuns,
         [](uint32_t) { return core.filmScrolling == 0; }},
        {kFilmUpdateCurrent, [](uint32_t id) { choose(core.filmScrolling, 1, id, kFilmUpdates); }, kRuns,
         [](uint32_t) { return core.filmScrolling == 1; }},
        {kFilmNoUpdate, [](uint32_t id) { choose(core.filmScrolling, 2, id, kFilmUpdates); }, kRuns,
         [](uint32_t) { return core.filmScrolling == 2; }},

        // Operations
        {kShowOperationControls, [](uint32_t) { show_operation_controls(operations.showOpControls == 0); }, kRuns,
         [](uint32_t) { return operations.showOpControls != 0; }},
        {kLoadOpSettings, [](uint32_t) { load_op_settings_dialog(); }, kRefused},
        {kSaveOpSettings, [](uint32_t) { save_op_settings_dialog(); }, kRefused},
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    // Each operation's id comes from the toolbar's own button list, so the button and the menu
    // item share one row, and a button added there becomes a command without a change here.
    for (const StripButton& b : kStripButtons)
        rows.push_back(
            {uint32_t(b.id), choose_operation, kRefused, [](uint32_t id) { return core.currentOp == int32_t(id); }});

    const std::vector<CommandRow> last = {
        // View
        {kOpenAnotherView,
         [](uint32_t) {
             if (no_images(11)) return;
             if (Image* image = choose_image("NewView", 2, 0)) view_open_another(image);
         },
         kRefused},
        {kAlphaView,
         [](uint32_t) {
             if (!no_images(11)) run_main_dialog("VAlphaDlg", VALPHAPROC);
         },
         kRefused},
        {kImageInfo,
         [](uint32_t) {
             if (!no_images(29)) run_main_dialog("ImgInfo", IMGINFOPROC);
         },
         kRuns},
        {kChangeImageInfo,
         [](uint32_t) {
             // The dialog may change an image's proportions, so with keepAspect on the views are
             // fitted again, whatever the dialog answered.
             if (no_images(29)) return;
             run_main_dialog("ChangeDlg", CHANGEPROC);
             if (display.keepAspect) fit_every_view();
         },
         kRefused},

        // Help
        {kAbout, [](uint32_t) { run_main_dialog("AboutBox", ABOUT); }, kRuns},
        {kHelpGettingStarted, [](uint32_t) { open_help("Getting Started"); }, kRuns},
        {kHelpDisplayQuality, [](uint32_t) { open_help("Display Quality"); }, kRuns},
        {kHelpManual, [](uint32_t) { open_help(nullptr); }, kRuns},
        {kSystemInfo, [](uint32_t) { run_main_dialog("MemDlg", MEMPROC); }, kRuns},
    };
    rows.insert(rows.end(), last.begin(), last.end());
    return rows;
}
}  // namespace

// Also called for the Up and Down keys, so it must set the flag and the mark itself. Showing
// passes 0 as the old operation, since the current one is being shown again, not replaced.
void show_operation_controls(bool on) {
    operations.showOpControls = on ? 1 : 0;
    check(kShowOperationControls, on);
    if (on)
        select_operation(0, core.currentOp);
    else
        close_operation_controls();
}

// Built at the first call and not changed afterwards, so the row pointers that find_command gives
// out stay valid. It holds ids and functions but no settings, so app_state_reset has no need to
// touch it.
const std::vector<CommandRow>& command_table() {
    static const std::vector<CommandRow> rows = build();
    return rows;
}

// Searches from the start, so if an id stood in two rows only the first would be dispatched, while
// menu_set_check_marks would still visit both.
const CommandRow* find_command(uint32_t id) {
    const std::vector<CommandRow>& rows = command_table();
    const auto row = std::find_if(rows.begin(), rows.end(), [id](const CommandRow& r) { return r.id == id; });
    return row == rows.end() ? nullptr : &*row;
}
