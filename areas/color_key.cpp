/*
 * Decides which pixels count as the key colour and lets the user edit how far they may stray. The
 * dialog's controls write straight into the shared area state through a table of pointers, so a
 * new tolerance holds from the next pixel test on, with no apply step. The pixel test takes its
 * reference, mode and tolerances from that same state, so the reference must be set before the
 * first pixel is tested. The mask builder does this itself, then scans the whole image and records
 * the bounds of what matched.
 */
#include "areas/color_key.h"

#include <algorithm>
#include <cstdlib>

#include "areas/rasterise.h"
#include "areas/state.h"
#include "core/color.h"
#include "core/dialog_controls.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/progress.h"
#include "core/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/command_ids.h"
#include "resources/dialogs_areas.h"

namespace {
using namespace plat;

using namespace color_key_ids;
constexpr int16_t kColorSample = 3177;

// One tolerance of the dialog: its scroll bar, its edit box, where it is kept and its top.
struct Tolerance {
    uint32_t bar, edit;
    int32_t* value;
    int32_t maximum;
};
// Each call refills the static table with the same entries, so pointers into it stay valid after
// the return. Hue stops at 180 because the shorter way round a circle of 360 is never longer.
const Tolerance* tolerances() {
    static Tolerance all[6];
    all[0] = {kRedBar, kRedEdit, &areas.keyRangeRgb[0], 255};
    all[1] = {kGreenBar, kGreenEdit, &areas.keyRangeRgb[1], 255};
    all[2] = {kBlueBar, kBlueEdit, &areas.keyRangeRgb[2], 255};
    all[3] = {kHueBar, kHueEdit, &areas.keyRangeHsl[0], 180};
    all[4] = {kSatBar, kSatEdit, &areas.keyRangeHsl[1], 255};
    all[5] = {kLumBar, kLumEdit, &areas.keyRangeHsl[2], 255};
    return all;
}
// The member pointer picks the column to search, so one loop finds a row by its bar or by its edit
// box. An id outside the table gives nullptr, which callers must test for.
const Tolerance* tolerance_with(uint32_t id, uint32_t Tolerance::*field) {
    for (int i = 0; i < 6; ++i)
        if (tolerances()[i].*field == id) return &tolerances()[i];
    return nullptr;
}

// The range goes first, because a scroll bar holds its position within the range it has at that
// moment.
void set_slider(Hwnd dialog, const Tolerance& t) {
    send_dlg_item_message(dialog, t.bar, SBM_SETRANGE, 0, t.maximum);
    send_dlg_item_message(dialog, t.bar, SBM_SETPOS, uint64_t(int64_t(*t.value)), 1);
    set_dlg_item_int(dialog, t.edit, *t.value);
}
void set_all_sliders(Hwnd dialog) {
    for (int i = 0; i < 6; ++i) set_slider(dialog, tolerances()[i]);
}

void show_mode(Hwnd dialog) {
    check_dlg_button(dialog, kUseRgb, areas.keyUseHsl ? 0 : 1);
    check_dlg_button(dialog, kUseHsl, areas.keyUseHsl ? 1 : 0);
}

// A number typed into a box is taken once the focus has left it.
void take_typed_number(Hwnd dialog) {
    // Runs after a command and compares the focus now with the focus at the previous one. A number
    // half typed is therefore left alone while its box keeps the focus.
    const uint32_t focused = get_dlg_focus_id(dialog);
    const Tolerance* t = tolerance_with(core.dialogLastFocus, &Tolerance::edit);
    if (focused != core.dialogLastFocus && t) {
        // The minimum is taken unsigned, before the cast, so a huge entry becomes the maximum and
        // not a negative number: 200 typed for hue is kept as 180.
        const int32_t typed = int32_t(std::min<uint32_t>(get_dlg_item_uint(dialog, t->edit), uint32_t(t->maximum)));
        if (typed != *t->value) {
            *t->value = typed;
            send_dlg_item_message(dialog, t->bar, SBM_SETPOS, uint64_t(int64_t(typed)), 1);
        }
    }
    core.dialogLastFocus = focused;
}

void command(Hwnd dialog, uint32_t id) {
    switch (id) {
        case IDOK:
            end_dialog(dialog, IDOK);
            return;
        case kUseRgb:
            areas.keyUseHsl = is_dlg_button_checked(dialog, kUseRgb) ? 0 : 1;
            show_mode(dialog);
            break;
        case kUseHsl:
            areas.keyUseHsl = is_dlg_button_checked(dialog, kUseHsl) ? 1 : 0;
            show_mode(dialog);
            break;
        case kCopy:
            // Index 0 stands for the red, green and blue triple, index 1 for hue, saturation and
            // value. A null pointer skips just that triple, here and in the paste below.
            if (int32_t* rgb = hooks.colorSampleRange(0)) std::copy(areas.keyRangeRgb.begin(), areas.keyRangeRgb.end(), rgb);
            if (int32_t* hsv = hooks.colorSampleRange(1)) std::copy(areas.keyRangeHsl.begin(), areas.keyRangeHsl.end(), hsv);
            if (core.currentOp == kColorSample) hooks.refreshOperationControls();
            break;
        case kPaste:
            if (const int32_t* rgb = hooks.colorSampleRange(0)) std::copy(rgb, rgb + 3, areas.keyRangeRgb.begin());
            if (const int32_t* hsv = hooks.colorSampleRange(1)) std::copy(hsv, hsv + 3, areas.keyRangeHsl.begin());
            // A range kept elsewhere may exceed the tolerances' own.
            for (int i = 0; i < 6; ++i) *tolerances()[i].value = std::clamp(*tolerances()[i].value, 0, tolerances()[i].maximum);
            // The boxes must show the pasted values before take_typed_number reads one of them, or
            // the old number in the box just left would overwrite the pasted one.
            set_all_sliders(dialog);
            break;
        default:
            break;
    }
    take_typed_number(dialog);
}

void scroll(Hwnd dialog, uint32_t code, int32_t position, Hwnd bar) {
    const Tolerance* t = tolerance_with(get_dlg_ctrl_id(bar), &Tolerance::bar);
    if (!t) return;
    // An empty result means that this scroll code changes nothing.
    const auto value = scroll_bar_value(code, *t->value, position);
    if (!value) return;
    *t->value = int32_t(std::clamp<int64_t>(*value, 0, t->maximum));
    set_dlg_item_int(dialog, t->edit, *t->value);
    // While the thumb is being dragged only the value and the edit box follow; the bar's position
    // is set on the other codes.
    if (code != SB_THUMBTRACK) send_dlg_item_message(dialog, t->bar, SBM_SETPOS, uint64_t(int64_t(*t->value)), 1);
}
}  // namespace

// Both forms are stored whatever the mode, so switching keyUseHsl needs no new call and the hue is
// not worked out again for each pixel.
void color_key_set_reference(int16_t red, int16_t green, int16_t blue) {
    areas.matchColor = {red, green, blue};
    RgbHsv c;
    c.red = red, c.green = green, c.blue = blue;
    rgb_to_hsv(c);
    areas.matchHsv = {c.hue, c.saturation, c.value};
}

int16_t color_key_match(const uint8_t* pixels, int64_t index) {
    const uint8_t* p = pixels + index * 4;
    // The limits are inclusive: with a reference of 100 and a tolerance of 20, 80 and 120 match
    // and 121 does not. A tolerance of 0 asks for equality.
    if (!areas.keyUseHsl) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(int32_t(p[c]) - areas.matchColor[size_t(c)]) > areas.keyRangeRgb[size_t(c)]) return 1;
        return 0;
    }
    RgbHsv c;
    c.red = p[0], c.green = p[1], c.blue = p[2];
    rgb_to_hsv(c);
    int32_t dh = std::abs(int32_t(c.hue) - areas.matchHsv[0]);
    // Hues of 350 and 10 differ by 340 the long way, which becomes 20 here.
    if (dh > 180) dh = 360 - dh;
    if (dh > areas.keyRangeHsl[0]) return 1;
    if (std::abs(int32_t(c.saturation) - areas.matchHsv[1]) > areas.keyRangeHsl[1]) return 1;
    if (std::abs(int32_t(c.value) - areas.matchHsv[2]) > areas.keyRangeHsl[2]) return 1;
    return 0;
}

int16_t mask_color_key(Image* image) {
    color_key_set_reference(areas.keyColor[0], areas.keyColor[1], areas.keyColor[2]);
    if (mask_frame_begin(image) != 0) return 1;
    // Once mask_frame_begin has succeeded, every way out must pass through mask_frame_end.
    if (progress_update(1) || progress_update(2)) {
        mask_frame_end(image);
        return 1;
    }
    const int32_t W = image->width, H = image->height;
    // The bounds start inside out, so the first match sets all four. If none follows, left is
    // still W and right 0, which the tests after the loop turn into an empty rectangle at the
    // origin.
    int32_t left = W, right = 0, top = H, bottom = 0;
    uint8_t* mask = areas.maskPixels;
    for (int32_t y = 0; y < H; ++y) {
        const int64_t row = int64_t(y) * W;  // the image's rows and the mask's lie alike
        for (int32_t x = 0; x < W; ++x) {
            const int64_t i = row + x;
            if (color_key_match(image->pixels, i) == 0) {
                mask[i] = 255;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            } else {
                mask[i] = 0;
            }
        }
    }
    if (right < left) left = right = 0;
    if (bottom < top) top = bottom = 0;
    // Right and bottom are the last matching column and row, not one past them. Matches in columns
    // 3 to 8 give a centre of 5.
    areas.areaRect = {left, top, right, bottom};
    areas.areaCenterX = (left + right) / 2;
    areas.areaCenterY = (top + bottom) / 2;
    // A cancel here still returns 1, although the mask and the bounds have been written by then.
    const int16_t cancelled = progress_update(4);
    mask_frame_end(image);
    return cancelled ? 1 : 0;
}

int64_t RANGEPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case WM_INITDIALOG:
            show_mode(dialog);
            set_all_sliders(dialog);
            // Filling the edit boxes can itself send WM_COMMAND, which records a focus id;
            // clearing it last drops that id.
            core.dialogLastFocus = 0;
            return 1;
        case WM_COMMAND:
            command(dialog, command_id(wParam));
            return 1;
        case WM_HSCROLL:
            scroll(dialog, scroll_code(wParam), scroll_position(wParam), Hwnd(lParam));
            return 1;
        // Closing the window counts as OK, since each change is already in the area state and
        // there is nothing to take back.
        case WM_CLOSE:
            end_dialog(dialog, IDOK);
            return 1;
        default:
            return 0;
    }
}
