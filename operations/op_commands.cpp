/*
 * Handles the parts of the operation dialog that go beyond plain setting rows, choosing the code
 * by core.currentOp. Clicks arrive in op_dialog_command, boxes losing the focus in op_box_left,
 * changed values in op_value_changed and arrow steps in op_dialog_vscroll; fill_operation_extras
 * brings the extra controls in line with the settings. The handlers write into the shared effects,
 * operations, core and areas state and then refresh the controls or the drawing that shows it. The
 * histogram part also paints its graph, whose two markers are drawn by exclusive-or, so the stored
 * marks must match those on the screen.
 */
#include "operations/op_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "areas/state.h"
#include "core/color.h"
#include "core/dialog_controls.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/state.h"
#include "effects/asterize.h"
#include "effects/outline_preview.h"
#include "effects/refraction_profiles.h"
#include "effects/resize.h"
#include "effects/state.h"
#include "operations/catalogue.h"
#include "operations/controls_window.h"
#include "operations/curve_windows.h"
#include "operations/map_window.h"
#include "operations/project_files.h"
#include "operations/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "resources/command_ids.h"
#include "resources/dialogs_operations.h"

namespace {
using namespace plat;

// The operations with commands of their own, as currentOp holds them.
constexpr int16_t kAsterize = int16_t(cmd::kOpAsterize);
constexpr int16_t kAnnular = int16_t(cmd::kOpAnnular);
constexpr int16_t kRefraction = int16_t(cmd::kOpRefraction);
constexpr int16_t kPerspective = int16_t(cmd::kOpPerspective);
constexpr int16_t kEnlarge = int16_t(cmd::kOpEnlarge);
constexpr int16_t kReduce = int16_t(cmd::kOpReduce);
constexpr int16_t kBalance = int16_t(cmd::kOpBalance);
constexpr int16_t kHistogram = int16_t(cmd::kOpHistogram);
constexpr int16_t kColorFill = int16_t(cmd::kOpColorFill);
constexpr int16_t kSample = int16_t(cmd::kOpSample);
constexpr int16_t kColorize = int16_t(cmd::kOpColorize);

using load_save_ids::kLoad;
using load_save_ids::kSave;

// Settings may hold any 32-bit number, so sums are formed in 64 bits and held at the limits here
// instead of wrapping: one step above 2147483647 stays 2147483647.
int32_t saturate(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool images_loaded() { return core.imageCount != 0; }

// ---- Lighting --------------------------------------------------------------------------------------

// The Refraction profile buttons, each on its curve of refractionCurveInfo.
struct ProfileButton {
    uint32_t id;
    RefractionCurve curve;
};
// Each row names its curve, so the order of the rows is free. The curve indexes both
// refractionCurveInfo and effects.refractionCurves, which must keep the order of RefractionCurve.
constexpr ProfileButton kRefractionProfiles[] = {
    {refraction_ids::kCircHueProfile, kCircHue},      {refraction_ids::kCircSatProfile, kCircSat},
    {refraction_ids::kCircLumProfile, kCircLum},      {refraction_ids::kCircHuePriority, kCircHuePri},
    {refraction_ids::kCircSatPriority, kCircSatPri},  {refraction_ids::kCircLumPriority, kCircLumPri},
    {refraction_ids::kRadHueProfile, kRadHue},        {refraction_ids::kRadSatProfile, kRadSat},
    {refraction_ids::kRadLumProfile, kRadLum},        {refraction_ids::kRadHuePriority, kRadHuePri},
    {refraction_ids::kRadSatPriority, kRadSatPri},    {refraction_ids::kRadLumPriority, kRadLumPri},
};
// The position in this table is the number given to refraction_load_preset, so the order matters.
constexpr uint32_t kRefractionPresets[] = {refraction_ids::kThroughSilk, refraction_ids::kRainbow,
                                           refraction_ids::kTropicalSunset, refraction_ids::kOutbackSunrise};

void load_or_save(uint32_t id) {
    // The same refusal as the menu's Load and Save Operation Settings.
    if (core.runBusy) {
        show_busy_note();
        return;
    }
    if (id == kLoad)
        load_op_settings_dialog();
    else
        save_op_settings_dialog();
}

// Load and Save are common to the three operations and are taken first. Asterize and Annular
// recognise presets by an even id within their range and refill their controls after loading; an
// odd id in the range does nothing.
void lighting_command(Hwnd dialog, uint32_t id) {
    const int16_t op = core.currentOp;
    if (id == kLoad || id == kSave) {
        load_or_save(id);
        return;
    }
    if (op == kAsterize) {
        if (id == asterize_ids::kEditProfile) {
            asterize_profile_edit();
        } else if (id >= uint32_t(kAsterizeFirstPreset) && id <= uint32_t(kAsterizeLastPreset) && id % 2 == 0) {
            asterize_load_preset(int16_t(id));
            fill_asterize_controls(dialog);
        }
    } else if (op == kAnnular) {
        if (id == annular_ids::kEditProfile) {
            annular_profile_edit();
        } else if (id >= uint32_t(kAnnularFirstPreset) && id <= uint32_t(kAnnularLastPreset) && id % 2 == 0) {
            annular_load_preset(int16_t(id));
            fill_annular_controls(dialog);
        }
    } else if (op == kRefraction) {
        for (size_t p = 0; p < std::size(kRefractionPresets); ++p)
            if (id == kRefractionPresets[p]) refraction_load_preset(int16_t(p));
        for (const ProfileButton& b : kRefractionProfiles) {
            if (id != b.id) continue;
            // The curves must exist before the window opens, because it keeps the pointer it is
            // given and edits the values in place.
            if (refraction_profiles_alloc() != 0) return;  // the allocation told the person
            const RefractionCurveInfo& info = refractionCurveInfo[size_t(b.curve)];
            open_profile_window(effects.refractionCurves[size_t(b.curve)], info.title, 0, info.maximum);
        }
    }
}

// ---- Colour picking and Balance ----------------------------------------------------------------------

// The chooser starts from the three settings and, when a colour is chosen, sets them.
void pick_into(int32_t& red, int32_t& green, int32_t& blue) {
    // Only the low byte of each setting reaches the chooser, so 256 starts as 0 and -1 as 255. The
    // settings are written only after a colour is chosen, so cancelling leaves even such values as
    // they were.
    int16_t r = int16_t(red & 0xFF), g = int16_t(green & 0xFF), b = int16_t(blue & 0xFF);
    if (choose_color(r, g, b) != 0) return;
    red = r, green = g, blue = b;
    refresh_operation_controls();
}

// The chooser works in red, green and blue while the settings are hue, saturation and lightness,
// so the colour is converted on the way in and back on the way out. The clamps bring settings
// outside the ranges into them before the conversion; a cancelled choice returns before anything
// is stored.
void pick_colorize() {
    RgbHsv c;
    c.hue = int16_t(std::clamp(effects.colorizeHue, 0, 360));
    c.saturation = int16_t(std::clamp(effects.colorizeSaturation, 0, 255));
    c.value = int16_t(std::clamp(effects.colorizeLightness, 0, 255));
    hsv_to_rgb(c);
    if (choose_color(c.red, c.green, c.blue) != 0) return;
    rgb_to_hsv(c);
    effects.colorizeHue = c.hue, effects.colorizeSaturation = c.saturation, effects.colorizeLightness = c.value;
    refresh_operation_controls();
}

// Gives the three channels one level and switches the force range setting off, so the shortcuts to
// black, white and gray all start from the same state.
void balance_to(int32_t level) {
    effects.balanceRed = effects.balanceGreen = effects.balanceBlue = level;
    effects.balanceForceRange = 0;
    refresh_operation_controls();
}

void balance_command(uint32_t id) {
    switch (id) {
        case balance_ids::kPickColor: pick_into(effects.balanceRed, effects.balanceGreen, effects.balanceBlue); break;
        case balance_ids::kToBlack: balance_to(0); break;
        case balance_ids::kToWhite: balance_to(255); break;
        case balance_ids::kToGray: {
            const auto& s = core.sampleColor;
            // The mean of the sampled channels, cut to a whole number: 10, 20 and 40 give 70 / 3 =
            // 23. The sum is taken in 64 bits so that large samples cannot overflow it.
            balance_to(saturate((int64_t(s[0]) + s[1] + s[2]) / 3));
            break;
        }
        default: break;
    }
}

void sample_command(uint32_t id) {
    // The row stored the box's state; checking it makes the sample the colour key at once.
    if (id != color_sample_ids::kMakeKeyBox || effects.sampleMakeKey == 0) return;
    // The colour goes over together with both of its ranges. Clearing the box has already returned
    // above, so a key set earlier stays.
    for (size_t k = 0; k < 3; ++k) areas.keyColor[k] = int16_t(core.sampleColor[k]);
    areas.keyRangeRgb = effects.sampleRange;
    areas.keyRangeHsl = effects.sampleHsvRange;
}

// ---- Histogram ---------------------------------------------------------------------------------------

// Graph coordinates stay in the 16-bit plane whatever a settings file put into the bins.
int32_t coord(int64_t v) { return int32_t(std::clamp<int64_t>(v, -32768, 32767)); }

// Leaves two pixels free on each side. A rectangle from 0 to 100 becomes 2 to 98, and painted then
// reaches to 99 at the right and bottom.
Rect shrunk(const Rect& r) { return {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}; }
// The black ground reaches one pixel past the graph's corner, and the curves of empty bins lie on
// its last row: the painting takes them in.
Rect painted(const Rect& g) { return {g.left, g.top, g.right + 1, g.bottom + 1}; }

// A low level marks 1..255 and a high one 0..254, when painting the graph and when moving the
// markers alike: levels off the graph mark nothing, so no pixel at its edge is flipped by one and
// not by the other.
void draw_markers(Hdc dc, const Rect& g, int32_t low, int32_t high) {
    const int64_t W = g.width();
    const auto line_at = [&](int32_t level) {
        const int32_t x = coord(g.left + W * level / 255);
        move_to(dc, x, g.top + 1);
        line_to(dc, x, g.bottom);
    };
    if (low > 0 && low < 256) line_at(low);
    // Two markers at one level would cancel each other under exclusive-or, so an equal high marker
    // is left out and the low one stays visible.
    if (high >= 0 && high < 255 && high != low) line_at(high);
}

// The white 2-pixel exclusive-or pen of the markers around draw.
template <typename Draw>
void with_marker_pen(Hdc dc, Draw draw) {
    // Exclusive-or with white inverts the pixels below, so drawing the same line twice restores
    // them and a marker can move without repainting the graph. The old pen goes back before the
    // new one is deleted, since a pen must not be deleted while it is selected.
    const int32_t oldRop = set_rop2(dc, R2_XORPEN);
    const Hpen pen = create_pen(PS_SOLID, 2, rgb(255, 255, 255));
    const Hgdiobj oldPen = select_object(dc, pen);
    draw();
    select_object(dc, oldPen);
    delete_object(pen);
    set_rop2(dc, oldRop);
}

// paint is false while the dialog is being made: its graph is painted once it is placed.
void histogram_markers_follow(Hwnd dialog, bool paint = true) {
    // Brightness and contrast of 0 give low 0 and high 255, the full range. A contrast of 50 draws
    // both towards the middle: high is 63 + 128 = 191 and low is -63 + 127 = 64. Brightness shifts
    // both down by 256 / 100 of its value, so 50 alone gives 127 and -128; marks may lie off the
    // graph.
    const int64_t B = effects.histogramBrightness, C = effects.histogramContrast;
    const int32_t high = saturate((100 - C) * 127 / 100 - B * 256 / 100 + 128);
    const int32_t low = saturate((C - 100) * 127 / 100 - B * 256 / 100 + 127);
    if (paint)
        paint_range_markers(dialog, operations.opSwatchRect, operations.histogramLowMark,
                            operations.histogramHighMark, low, high);
    // Stored only after the painting, which needs the former marks to erase them. Without painting
    // they are stored all the same, and paint_histogram_graph draws them later.
    operations.histogramLowMark = low;
    operations.histogramHighMark = high;
}

bool maps_exist() { return core.rmap && core.gmap && core.bmap; }

// Sets each map to the identity, where level i gives i, and returns the marks to 0 and 255, the
// pair that brightness and contrast of 0 produce. With no maps allocated the settings are still
// reset.
void reset_maps() {
    if (maps_exist())
        for (int16_t i = 0; i < 256; ++i) core.rmap[i] = core.gmap[i] = core.bmap[i] = i;
    operations.histogramLowMark = 0;
    operations.histogramHighMark = 255;
    effects.histogramBrightness = 0;
    effects.histogramContrast = 0;
    refresh_operation_controls();
}

void histogram_command(Hwnd dialog, uint32_t id) {
    switch (id) {
        case histogram_ids::kIndependentBox:  // the row stored the box
            paint_histogram_graph(dialog, operations.opSwatchRect);
            break;
        case histogram_ids::kShowMap:
            // The map window works on these very arrays, not on copies. That is why Reset,
            // Equalize and Apply below repaint it after changing them.
            if (maps_exist()) open_color_map_window(core.rmap, core.gmap, core.bmap, "Color Map", 0, 255);
            break;
        case histogram_ids::kResetMap:
            reset_maps();
            repaint_color_map_window();
            break;
        case histogram_ids::kEqualize:
            histogram_equalize();
            repaint_color_map_window();
            break;
        case histogram_ids::kApply:
            histogram_apply();
            repaint_color_map_window();
            break;
        default: break;
    }
}

// ---- Perspective --------------------------------------------------------------------------------------

using perspective_ids::kHoldBox;
using perspective_ids::kShowBox;
using perspective_ids::kTargetList;
using perspective_ids::kZoomHArrows;
using perspective_ids::kZoomHEdit;
using perspective_ids::kZoomVArrows;
using perspective_ids::kZoomVEdit;
// The Grab radio buttons in the order of perspectiveGrab's numbers.
constexpr uint32_t kGrabButtons[8] = {
    perspective_ids::kRotXGrab, perspective_ids::kRotYGrab, perspective_ids::kRotZGrab, perspective_ids::kPosXGrab,
    perspective_ids::kPosYGrab, perspective_ids::kPosZGrab, perspective_ids::kZoomHGrab, perspective_ids::kZoomVGrab};

void outline_if_shown() {
    if (effects.perspectiveShow && images_loaded()) perspective_outline_draw();
}

// Rebuilds the list so that an entry's index is its view number, which target_view_chosen relies
// on. The former target is found again by its window, not by its number, so it is kept even if its
// place in viewWnds has changed. If that window is gone, view 0 becomes the target; with no views
// the target window is 0.
void fill_target_list(Hwnd dialog) {
    send_dlg_item_message(dialog, kTargetList, CB_RESETCONTENT);
    if (!images_loaded()) return;
    effects.perspectiveTargetView = 0;
    const int32_t views = std::min<int32_t>(display.viewCount, int32_t(display.viewWnds.size()));
    for (int32_t v = 0; v < views; ++v) {
        const std::string title = get_window_text(display.viewWnds[size_t(v)]).substr(0, 254);
        send_dlg_item_message(dialog, kTargetList, CB_INSERTSTRING, uint64_t(v), text_param(title.c_str()));
        if (display.viewWnds[size_t(v)] == effects.perspectiveTargetWnd) effects.perspectiveTargetView = v;
    }
    effects.perspectiveTargetWnd = views > 0 ? display.viewWnds[size_t(effects.perspectiveTargetView)] : 0;
    send_dlg_item_message(dialog, kTargetList, CB_SETCURSEL, uint64_t(effects.perspectiveTargetView));
}

void fill_perspective(Hwnd dialog) {
    // The edit boxes were filled with the rows.
    const int16_t grab = effects.perspectiveGrab;
    // A grab number outside 0 to 7 matches no button and leaves them all unchecked.
    for (int16_t i = 0; i < 8; ++i) check_dlg_button(dialog, kGrabButtons[i], i == grab);
    set_check(dialog, kShowBox, effects.perspectiveShow);
    set_check(dialog, kHoldBox, operations.perspectiveHold);
    // The list settles the target view before the preview is set up and the outline drawn.
    fill_target_list(dialog);
    perspective_preview_setup();
    outline_if_shown();
}

void target_view_chosen(Hwnd dialog) {
    if (!images_loaded() || display.viewCount == 0) return;
    const int64_t chosen = send_dlg_item_message(dialog, kTargetList, CB_GETCURSEL);
    // With no entry chosen the target stays: there is no view -1 to take.
    if (chosen < 0 || chosen >= display.viewCount || size_t(chosen) >= display.viewWnds.size()) return;
    // Erased while the target fields still name the view the outline was drawn for; after they
    // change, the old view could no longer be found through them.
    if (effects.perspectiveShow) perspective_outline_erase();
    effects.perspectiveTargetView = int32_t(chosen);
    effects.perspectiveTargetWnd = display.viewWnds[size_t(chosen)];
    perspective_preview_setup();
}

void perspective_command(Hwnd dialog, uint32_t id, uint32_t notify) {
    if (id == kTargetList) {
        target_view_chosen(dialog);  // whatever the notification
        return;
    }
    if (notify != BN_CLICKED) return;
    if (id == kShowBox) {
        effects.perspectiveShow = is_dlg_button_checked(dialog, kShowBox) ? 1 : 0;
        if (!images_loaded()) return;
        if (effects.perspectiveShow) {
            perspective_outline_forget();
            perspective_preview_setup();
        } else {
            perspective_outline_erase();
        }
        return;
    }
    if (id == kHoldBox) {
        operations.perspectiveHold = is_dlg_button_checked(dialog, kHoldBox) ? 1 : 0;
        if (operations.perspectiveHold) {
            // Ticking Hold makes the horizontal zoom lead: with 120 across and 80 down, both
            // become 120. Clearing it changes neither.
            effects.perspectiveZoomV = effects.perspectiveZoomH;
            set_dlg_item_int(dialog, kZoomVEdit, effects.perspectiveZoomV);
            outline_if_shown();
        }
        return;
    }
    for (int16_t i = 0; i < 8; ++i) {
        if (id != kGrabButtons[i]) continue;
        // The button left behind is unchecked by hand. The range test comes first because the
        // stored number may lie outside the table it indexes here.
        if (effects.perspectiveGrab != i && effects.perspectiveGrab >= 0 && effects.perspectiveGrab < 8)
            check_dlg_button(dialog, kGrabButtons[effects.perspectiveGrab], false);
        effects.perspectiveGrab = i;
    }
}

// The member pointer says which control of a row is compared, so one search serves both the edit
// boxes and the arrows. Only spin rows can match; null means the id belongs to none of them.
const SettingRow* perspective_row(int16_t SettingRow::*control, uint32_t id) {
    const Operation* op = find_operation(kPerspective);
    if (!op) return nullptr;
    for (const SettingRow& row : op->settings)
        if (row.kind == ::ControlKind::spin && uint32_t(row.*control) == id) return &row;
    return nullptr;
}

// ---- Enlarge and Reduce -------------------------------------------------------------------------------

using resize_ids::kNewHeight;
using resize_ids::kNewWidth;
using resize_ids::kOldHeight;
using resize_ids::kOldWidth;

// The sizes are worked out anew before the boxes are filled, and each operation shows its own
// pair.
void show_new_sizes(Hwnd dialog) {
    resize_new_sizes();
    const bool enlarge = core.currentOp == kEnlarge;
    set_dlg_item_int(dialog, kNewWidth, enlarge ? effects.enlargeNewWidth : effects.reduceNewWidth);
    set_dlg_item_int(dialog, kNewHeight, enlarge ? effects.enlargeNewHeight : effects.reduceNewHeight);
}

// A size box as an unsigned 16-bit number: anything else reads as 0.
int32_t size_box(Hwnd dialog, uint32_t id) {
    bool ok = false;
    const uint32_t v = get_dlg_item_uint(dialog, id, &ok);
    return ok && v <= 0xFFFF ? int32_t(v) : 0;
}

// One dimension typed: the new size and the reference from their boxes, and the percent that
// joins them, which the slider shows as far as its range goes.
void take_size(Hwnd dialog, uint32_t newBox, uint32_t oldBox, int32_t& newSize, int32_t& oldSize, int32_t& percent,
               uint32_t bar, uint32_t edit) {
    newSize = size_box(dialog, newBox);
    // A reference that is empty, unreadable or 0 becomes 1, which keeps the division below valid.
    // A new size of 300 against 200 gives 150 percent, and 100 against 300 gives 33, the fraction
    // dropped.
    oldSize = std::max(1, size_box(dialog, oldBox));
    percent = int32_t(int64_t(newSize) * 100 / oldSize);
    scroll_control_set_pos(get_dlg_item(dialog, bar), percent, true);
    set_dlg_item_int(dialog, edit, percent);
}

// Leaving a new-size box recomputes its percent in both operations, but leaving a reference box
// does so only in Enlarge. The reference sizes are shared by the two operations, while the new
// sizes and percents are kept apart.
void size_box_left(Hwnd dialog, uint32_t id) {
    const bool enlarge = core.currentOp == kEnlarge;
    const bool width = id == kNewWidth || (enlarge && id == kOldWidth);
    const bool height = id == kNewHeight || (enlarge && id == kOldHeight);
    EffectsState& e = effects;
    if (width)
        take_size(dialog, kNewWidth, kOldWidth, enlarge ? e.enlargeNewWidth : e.reduceNewWidth, e.resizeOldWidth,
                  enlarge ? e.enlargeWidthPercent : e.reduceWidthPercent, resize_ids::kWidthBar,
                  resize_ids::kWidthEdit);
    if (height)
        take_size(dialog, kNewHeight, kOldHeight, enlarge ? e.enlargeNewHeight : e.reduceNewHeight, e.resizeOldHeight,
                  enlarge ? e.enlargeHeightPercent : e.reduceHeightPercent, resize_ids::kHeightBar,
                  resize_ids::kHeightEdit);
}

}  // namespace

// Perspective is taken out before the click filter because its target list must respond to other
// notifications too; it filters its own clicks.
void op_dialog_command(Hwnd dialog, uint32_t id, uint32_t notify) {
    const int16_t op = core.currentOp;
    if (op == kPerspective) {
        perspective_command(dialog, id, notify);
        return;
    }
    if (notify != BN_CLICKED) return;  // the buttons' and boxes' clicks only
    switch (op) {
        case kAsterize:
        case kAnnular:
        case kRefraction: lighting_command(dialog, id); break;
        case kColorFill:
            if (id == color_fill_ids::kPickColor)
                pick_into(effects.colorFillRed, effects.colorFillGreen, effects.colorFillBlue);
            break;
        case kColorize:
            if (id == colorize_ids::kPickColor) pick_colorize();
            break;
        case kBalance: balance_command(id); break;
        case kSample: sample_command(id); break;
        case kHistogram: histogram_command(dialog, id); break;
        default: break;
    }
}

void fill_operation_extras(Hwnd dialog) {
    switch (core.currentOp) {
        case kPerspective: fill_perspective(dialog); break;
        case kEnlarge:
        case kReduce:
            set_dlg_item_int(dialog, kOldWidth, effects.resizeOldWidth);
            set_dlg_item_int(dialog, kOldHeight, effects.resizeOldHeight);
            show_new_sizes(dialog);
            break;
        case kHistogram:
            // A settings file or sequence step sets brightness and contrast behind the controls;
            // the markers (and so Apply) must still stand for the values shown. The graph itself
            // is painted with the swatches.
            histogram_markers_follow(dialog, dialog == operations.opDialog);
            break;
        default: break;
    }
}

void op_value_changed(Hwnd dialog, bool byScrollBar) {
    switch (core.currentOp) {
        case kEnlarge:
        case kReduce:
            // A typed percent leaves the sizes as they were until the next step or refresh.
            if (byScrollBar) show_new_sizes(dialog);
            break;
        case kHistogram: histogram_markers_follow(dialog); break;
        default: break;
    }
}

// Called for boxes the person has finished typing in. Perspective redraws its outline only for the
// edit box of one of its spin rows, while a resize recomputes the percent from the typed sizes.
void op_box_left(Hwnd dialog, uint32_t id) {
    switch (core.currentOp) {
        case kPerspective:
            if (perspective_row(&SettingRow::edit, id)) outline_if_shown();  // typed zooms ignore Hold 1:1
            break;
        case kEnlarge:
        case kReduce: size_box_left(dialog, id); break;
        default: break;
    }
}

// Steps a Perspective setting by one: line up adds 1 and line down takes 1 away. Other scroll
// codes, and bars that belong to no spin row, change nothing. The answer is 0 in every case.
int64_t op_dialog_vscroll(Hwnd dialog, uint32_t code, Hwnd bar) {
    if (core.currentOp != kPerspective) return 0;
    bring_window_to_top(operations.opWindow);
    const uint32_t id = get_dlg_ctrl_id(bar);
    const SettingRow* row = perspective_row(&SettingRow::scrollBar, id);
    if (!row || (code != SB_LINEUP && code != SB_LINEDOWN)) return 0;
    const int32_t value = saturate(int64_t(row->get()) + (code == SB_LINEUP ? 1 : -1));
    row->set(value);
    set_dlg_item_int(dialog, uint32_t(row->edit), value);
    // Under Hold the other zoom takes the stepped value itself, not the step: a horizontal 101
    // sets the vertical to 101 even if it stood at 90.
    if (operations.perspectiveHold) {
        if (id == kZoomHArrows) {
            effects.perspectiveZoomV = value;
            set_dlg_item_int(dialog, kZoomVEdit, value);
        } else if (id == kZoomVArrows) {
            effects.perspectiveZoomH = value;
            set_dlg_item_int(dialog, kZoomHEdit, value);
        }
    }
    outline_if_shown();
    return 0;
}

// Paints from the back to the front: black ground, grey bars of the summed channels, the separate
// curves if asked for, then the markers. Without gathered histograms the ground and markers are
// still painted.
void paint_histogram_graph(Hwnd window, const Rect& r) {
    if (!window || r.empty()) return;
    const Rect g = shrunk(r);
    const int64_t W = g.width(), H = g.height();
    const Rect area = painted(g);
    // Invalidating first makes the drawing context of begin_paint cover the graph; the ground is
    // filled below, so no erasing is asked for.
    invalidate_rect(window, &area, false);
    PaintStruct ps;
    const Hdc dc = begin_paint(window, ps);

    const Hbrush black = create_solid_brush(rgb(0, 0, 0));
    const Hgdiobj oldPen = select_object(dc, get_stock_object(BLACK_PEN));
    const Hgdiobj oldBrush = select_object(dc, black);
    rectangle(dc, g.left, g.top, g.right + 1, g.bottom + 1);

    const int32_t* bins[3] = {core.rhis, core.ghis, core.bhis};
    const bool gathered = bins[0] && bins[1] && bins[2];
    const Hbrush grey = create_solid_brush(rgb(127, 127, 127));
    select_object(dc, get_stock_object(NULL_PEN));
    select_object(dc, grey);
    for (int64_t i = 0; gathered && i < 256; ++i) {
        const int32_t left = coord(g.left + W * i / 256), right = coord(g.left + W * (i + 1) / 256);
        // On a graph narrower than 256 pixels some bins get no column and are skipped: at width
        // 128, bin 0 runs from 0 to 0 and bin 1 from 0 to 1.
        if (left >= right) continue;
        const int64_t sum = int64_t(bins[0][i]) + bins[1][i] + bins[2][i];
        // A sum of 300, or 100 in each channel, fills the height: at height 150, bins of 40, 50
        // and 60 make a bar of 75. The right edge is one further because a rectangle drawn with
        // the null pen comes out a pixel narrower.
        rectangle(dc, left, coord(g.bottom - H * sum / 300), right + 1, g.bottom);
    }

    if (gathered && effects.histogramIndependent) {
        // Blue first, red last, so red lies on top where they meet.
        const std::array<std::pair<const int32_t*, Colorref>, 3> curves{
            {{bins[2], rgb(63, 63, 255)}, {bins[1], rgb(63, 255, 63)}, {bins[0], rgb(255, 63, 63)}}};
        for (const auto& [hist, color] : curves) {
            const Hpen pen = create_pen(PS_SOLID, 1, color);
            select_object(dc, pen);
            for (int64_t i = 0; i < 256; ++i) {
                // Here 100 in the one channel reaches the top, against 300 for the summed bars.
                // Dividing by 255 puts the last point on the right edge.
                const int32_t x = coord(g.left + W * i / 255), y = coord(g.bottom - H * hist[i] / 100);
                if (i == 0)
                    move_to(dc, x, y);
                else
                    line_to(dc, x, y);
            }
            // The curve's pen must be out of the context before it is deleted.
            select_object(dc, get_stock_object(NULL_PEN));
            delete_object(pen);
        }
    }

    // Drawn last and from the stored marks, so that paint_range_markers can later remove exactly
    // these lines by drawing them again.
    with_marker_pen(dc, [&] { draw_markers(dc, g, operations.histogramLowMark, operations.histogramHighMark); });

    select_object(dc, oldBrush);
    select_object(dc, oldPen);
    delete_object(grey);
    delete_object(black);
    end_paint(window, ps);
}

void paint_range_markers(Hwnd window, const Rect& r, int32_t oldLow, int32_t oldHigh, int32_t newLow,
                         int32_t newHigh) {
    if (!window || r.empty()) return;
    const Rect g = shrunk(r), area = painted(g);
    // The background must not be erased: the exclusive-or needs the pixels of the graph and of the
    // old markers still in place.
    invalidate_rect(window, &area, false);
    PaintStruct ps;
    const Hdc dc = begin_paint(window, ps);
    with_marker_pen(dc, [&] {
        draw_markers(dc, g, oldLow, oldHigh);  // drawn again, the old markers go
        draw_markers(dc, g, newLow, newHigh);
    });
    validate_rect(window, &area);
    end_paint(window, ps);
}

// Rewrites the maps from the running sums of the histograms, so crowded levels are spread apart;
// what the maps held before plays no part. With all counts at level 10, levels 0 to 9 map to 0 and
// levels 10 to 255 map to 255. Independent maps each follow their own histogram, otherwise the
// three share one map made from the joint counts. It paints nothing, so the caller repaints the
// map window.
void histogram_equalize() {
    if (!maps_exist() || !core.rhis || !core.ghis || !core.bhis) return;
    const int32_t* his[3] = {core.rhis, core.ghis, core.bhis};
    int16_t* maps[3] = {core.rmap, core.gmap, core.bmap};
    int64_t total[3] = {0, 0, 0};
    for (size_t c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i) total[c] += his[c][i];
    const int64_t all = total[0] + total[1] + total[2];
    int64_t sum[3] = {0, 0, 0};
    for (int i = 0; i < 256; ++i) {
        // Level i is counted before its map entry is written, so the last entry reaches the full
        // 255 whenever there are counts.
        for (size_t c = 0; c < 3; ++c) sum[c] += his[c][i];
        if (effects.histogramIndependent) {
            // A histogram without counts has nothing to equalize: its map stays.
            for (size_t c = 0; c < 3; ++c)
                if (total[c] > 0) maps[c][i] = int16_t(sum[c] * 255 / total[c]);
        } else if (all > 0) {
            const auto level = int16_t((sum[0] + sum[1] + sum[2]) * 255 / all);
            for (int16_t* map : maps) map[i] = level;
        }
    }
}

// Resamples the maps as they stand, so applying twice stretches the stretched result again. The
// marks and the brightness and contrast settings are left alone.
void histogram_apply() {
    if (!maps_exist()) return;
    std::array<std::array<uint8_t, 256>, 3> copy{};
    int16_t* maps[3] = {core.rmap, core.gmap, core.bmap};
    // The maps are overwritten in place while entries are fetched from other positions, so the old
    // values must be read from a copy.
    for (size_t c = 0; c < 3; ++c)
        for (size_t i = 0; i < 256; ++i) copy[c][i] = uint8_t(maps[c][i] & 0xFF);
    // The marker range is stretched onto every index of the maps.
    constexpr int64_t first = 0, last = 255;
    const int64_t low = operations.histogramLowMark;
    int64_t d = int64_t(operations.histogramHighMark) - low;
    // Equal marks would divide by zero. With 1 the result is a step: indexes below the mark get 0,
    // the mark itself gets the old entry 0, and those above it the old entry 255 or 255 itself.
    if (d == 0) d = 1;
    for (int64_t i = 0; i < 256; ++i) {
        // With marks at 64 and 191, d is 127: index 64 takes old entry 0, 128 takes entry 128 and
        // 191 takes entry 255. Index 0 gives -128 and is set to 0, and indexes whose j passes 255
        // are set to 255, whatever the old map held. A high mark below the low one makes d
        // negative and reverses the map.
        const int64_t j = first + (i - low) * (last - first) / d;
        for (size_t c = 0; c < 3; ++c)
            maps[c][i] = j < 0 ? 0 : j > 255 ? 255 : copy[c][size_t(j)];
    }
}
