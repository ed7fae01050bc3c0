// The operation dialog: every control of the current operation's setting rows (the catalogue's)
// kept in step with its setting, and the colour swatches that follow them.
#include <algorithm>
#include <array>
#include <string_view>

#include "areas/state.h"
#include "core/dialog_controls.h"
#include "core/hooks.h"
#include "core/state.h"
#include "effects/asterize.h"
#include "effects/state.h"
#include "operations/catalogue.h"
#include "operations/controls_window.h"
#include "operations/op_commands.h"
#include "operations/op_dialog.h"
#include "operations/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/command_ids.h"
#include "resources/dialogs_operations.h"

namespace {
using namespace plat;

constexpr int16_t kAsterize = int16_t(cmd::kOpAsterize);
constexpr int16_t kAnnular = int16_t(cmd::kOpAnnular);
constexpr int16_t kHistogram = int16_t(cmd::kOpHistogram);
constexpr int16_t kColorize = int16_t(cmd::kOpColorize);

// A swatch's place: each coordinate is the dialog's client width (height) times the numerator
// over the denominator, so the swatches scale with the dialog. Balance's x denominator is 250
// while its template is 234 wide, which puts its swatch right of the Pick Color button.
struct Swatch {
    // The same 16-bit width as the operation ids handed to the paint functions, which this field
    // is compared with.
    int16_t op;
    // False places the swatch in opSwatchRect, true in opSwatchRect2. With only these two
    // rectangles, an operation can have at most one entry of each kind; a further one would
    // overwrite the earlier place.
    bool second;
    int32_t x1, x2, xd, y1, y2, yd;
};
constexpr Swatch kSwatches[] = {
    {3111, false, 75, 125, 231, 6, 16, 219},  {3111, true, 160, 210, 231, 6, 16, 219},
    {3112, false, 85, 135, 231, 6, 16, 162},  {3112, true, 170, 220, 231, 6, 16, 162},
    {3141, false, 90, 190, 240, 10, 25, 150}, {3142, false, 90, 190, 240, 10, 25, 165},
    {3143, false, 90, 190, 240, 10, 25, 123}, {3144, false, 90, 190, 250, 10, 25, 155},
    {3145, false, 50, 110, 250, 8, 18, 170},  {3145, true, 50, 110, 250, 78, 88, 170},
    {3174, false, 120, 230, 250, 10, 24, 119}, {3175, false, 5, 229, 234, 6, 58, 158},
    {3176, false, 80, 160, 224, 3, 17, 62},   {3177, false, 75, 175, 205, 4, 14, 145},
    {3178, false, 80, 160, 234, 3, 17, 96},
};

// Decides both whether rectangles are computed and whether WM_PAINT is taken over, so an operation
// without a table entry keeps the dialog's default painting.
bool has_swatches(int16_t op) {
    return std::any_of(std::begin(kSwatches), std::end(kSwatches), [op](const Swatch& s) { return s.op == op; });
}

// The shared templates ("C1Dlg" .. "C6Dlg") carry a placeholder label beside each scroll bar.
struct SharedLabel {
    int16_t bar, label;
};
constexpr SharedLabel kSharedLabels[] = {
    {shared_rows_ids::kRow1Bar, shared_rows_ids::kRow1Label}, {shared_rows_ids::kRow2Bar, shared_rows_ids::kRow2Label},
    {shared_rows_ids::kRow3Bar, shared_rows_ids::kRow3Label}, {shared_rows_ids::kRow4Bar, shared_rows_ids::kRow4Label},
    {shared_rows_ids::kRow5Bar, shared_rows_ids::kRow5Label}, {shared_rows_ids::kRow6Bar, shared_rows_ids::kRow6Label}};

// Looked up afresh on each call, so it follows a change of core.currentOp. The callers accept null
// and then treat the dialog as having no rows.
const Operation* current_operation() { return find_operation(core.currentOp); }

// The member pointer chooses which control id of a row is compared, so one search serves scroll
// bars, edit boxes, check boxes and Trend buttons. Id 0 marks a control the row does not have; it
// is refused on both sides, or a command with id 0 would match the first row lacking that control.
// The first matching row wins.
const SettingRow* row_where(const Operation* op, int16_t SettingRow::*control, uint32_t id) {
    if (!op || id == 0) return nullptr;
    for (const SettingRow& row : op->settings)
        if (row.*control != 0 && uint32_t(row.*control) == id) return &row;
    return nullptr;
}

std::array<int32_t, 3> swatch_color(int16_t op, bool second) {
    const EffectsState& e = effects;
    switch (op) {
        // Asterize and Annular read the same lightPeakColor for their second swatch, so its
        // content depends on which peak function ran last.
        case 3111: return second ? e.lightPeakColor : std::array{e.asterizeRed, e.asterizeGreen, e.asterizeBlue};
        case 3112: return second ? e.lightPeakColor : std::array{e.annularRed, e.annularGreen, e.annularBlue};
        case 3141: return {e.net3dRed, e.net3dGreen, e.net3dBlue};
        case 3142: return {e.randomTileRed, e.randomTileGreen, e.randomTileBlue};
        case 3143: return {e.pixelizeRed, e.pixelizeGreen, e.pixelizeBlue};
        case 3144: return {e.cellularRed, e.cellularGreen, e.cellularBlue};
        case 3145:
            return second ? std::array{e.linedBackRed, e.linedBackGreen, e.linedBackBlue}
                          : std::array{e.linedRed, e.linedGreen, e.linedBlue};
        case 3174: return {e.balanceRed, e.balanceGreen, e.balanceBlue};
        case 3176: return {e.colorFillRed, e.colorFillGreen, e.colorFillBlue};
        case 3177: return core.sampleColor;
        default: return {0, 0, 0};
    }
}

void paint_swatch(Hwnd dialog, int16_t op, bool second) {
    const Rect& r = second ? operations.opSwatchRect2 : operations.opSwatchRect;
    // The rectangle stays empty until place_operation_swatches has run, and fill passes a null
    // opDialog while the dialog is still being made; both end here without drawing.
    if (!dialog || r.empty()) return;
    // The Histogram's rectangle holds its graph instead of a plain colour, so it must leave before
    // swatch_color is asked.
    if (op == kHistogram) {
        paint_histogram_graph(dialog, r);
        return;
    }
    if (op == kColorize) {
        paint_hsl_swatch(dialog, r, effects.colorizeHue, effects.colorizeSaturation, effects.colorizeLightness);
        return;
    }
    // The peak colour is worked out again right before swatch_color reads it, so the second swatch
    // matches the settings as they are now.
    if (second && op == kAsterize) asterize_peak_color();
    if (second && op == kAnnular) annular_peak_color();
    const std::array<int32_t, 3> c = swatch_color(op, second);
    paint_color_swatch(dialog, r, c[0], c[1], c[2]);
}

void paint_swatches_of(Hwnd dialog, int16_t op) {
    for (const Swatch& s : kSwatches)
        if (s.op == op) paint_swatch(dialog, op, s.second);
}

// Goes one way only, from the settings to the controls: nothing is stored here. A slider also
// receives its range again on each fill, while a spin box shows its number unclamped.
void fill_rows(Hwnd dialog, const Operation* op) {
    if (!op) return;
    for (const SettingRow& row : op->settings) {
        switch (row.kind) {
            case ::ControlKind::slider: set_slider(dialog, row.scrollBar, row.edit, row.get(), row.low, row.high); break;
            case ::ControlKind::spin: set_dlg_item_int(dialog, row.edit, row.get()); break;
            case ::ControlKind::check: set_check(dialog, row.checkBox, row.get()); break;
            case ::ControlKind::none: break;
        }
    }
}

// Every control from its setting; the swatches go into the open dialog (none while the dialog is
// still being made: select_operation paints them once their rectangles are known).
void fill(Hwnd dialog) {
    // These two have their own fill functions because their peak colour, and for Asterize the
    // profile, must be ready before the rows are shown. Each also paints its swatches itself, so
    // only the other branch does it here.
    if (core.currentOp == kAsterize) {
        fill_asterize_controls(dialog);
    } else if (core.currentOp == kAnnular) {
        fill_annular_controls(dialog);
    } else {
        fill_rows(dialog, current_operation());
        paint_swatches_of(operations.opDialog, core.currentOp);
    }
    fill_operation_extras(dialog);
}

void set_labels(Hwnd dialog, const Operation* op) {
    if (!op || !op->dialogTemplate) return;
    const std::string_view name = op->dialogTemplate;
    // The second character is not checked: "C3Dlg" passes because it has five characters, begins
    // with C and ends in "Dlg". Any other template keeps the labels it came with.
    if (name.size() == 5 && name[0] == 'C' && name.substr(2) == "Dlg") {
        for (const SettingRow& row : op->settings)
            for (const SharedLabel& l : kSharedLabels)
                if (row.scrollBar == l.bar) set_dlg_item_text(dialog, uint32_t(l.label), row.label);
    }
    switch (op->id) {
        case 3141: set_dlg_item_text(dialog, colored_rows_ids::kColorGroup, "Line Color"); break;
        case 3142: set_dlg_item_text(dialog, colored_rows_ids::kColorGroup, "Background Color"); break;
        case 3143: set_dlg_item_text(dialog, colored_rows_ids::kColorGroup, "Border Color"); break;
        default: break;
    }
}

void set_initial_focus(Hwnd dialog) {
    uint32_t id = 0;
    switch (core.currentOp) {
        case 3111:
        case 3112:
        case 3176:
        case 3177: id = color_rows_ids::kRedBar; break;
        case 3113: id = refraction_ids::kCircHueProfile; break;
        case 3135: id = rotate_ids::kRotationBar; break;
        // No focus is set for the remaining operations, and since WM_INITDIALOG is answered with
        // 0, the system does not choose a control either.
        default: return;
    }
    set_dlg_item_focus(dialog, id);
}

void start_up(Hwnd dialog) {
    // Cleared before the controls are filled: writing the boxes can send notifications back
    // through command, and an id left from an earlier dialog would be taken for a box that was
    // just left.
    operations.opFocusControl = 0;
    set_labels(dialog, current_operation());
    fill(dialog);
    set_initial_focus(dialog);
}

// After a setting changed through its scroll bar or a typed number.
void follow_up(Hwnd dialog, bool byScrollBar) {
    if (core.currentOp != kHistogram) paint_swatches_of(dialog, core.currentOp);  // its markers move instead
    op_value_changed(dialog, byScrollBar);
}

void scrolled(Hwnd dialog, uint32_t code, int32_t position, Hwnd bar) {
    bring_window_to_top(operations.opWindow);
    const SettingRow* row = row_where(current_operation(), &SettingRow::scrollBar, get_dlg_ctrl_id(bar));
    if (row && row->kind == ::ControlKind::slider) {
        // Without a new value the setting, thumb and box stay as they are, but follow_up below
        // still runs.
        if (const auto next = scroll_bar_value(code, row->get(), position)) {
            // Clamped while still 64 bits wide, so a step past the 32-bit range cannot wrap before
            // it is limited. With a range of 0 to 100, a next value of 110 is stored as 100.
            const auto value = int32_t(std::clamp<int64_t>(*next, row->low, row->high));
            row->set(value);
            // While the person holds the thumb it stays where they hold it.
            if (code != SB_THUMBTRACK)
                scroll_control_set_pos(get_dlg_item(dialog, uint32_t(row->scrollBar)), value, true);
            set_dlg_item_int(dialog, uint32_t(row->edit), value);
        }
    }
    follow_up(dialog, true);
}

// A number typed into a box is taken once the focus has left the box. The box keeps what was
// typed, so a number beyond the range stays visible until the controls are filled again.
void take_typed_number(Hwnd dialog) {
    const uint32_t focused = get_dlg_focus_id(dialog);
    // The id is kept in a signed 16-bit field, so it goes through uint16_t on the way back. Id
    // 40000 is stored as -25536 and returns as 40000; widened directly it would be sign-extended
    // and match no control.
    const auto left = uint32_t(uint16_t(operations.opFocusControl));
    // Taken once: what the box's number changes may write other boxes, whose notifications come
    // back here.
    operations.opFocusControl = int16_t(focused);
    // Zero means no control was recorded yet. While the focus stays in the same box nothing is
    // taken, so a half-typed number is not stored at each keystroke.
    if (left != 0 && focused != left) {
        const SettingRow* row = row_where(current_operation(), &SettingRow::edit, left);
        // Text that is no number reads as 0; a number beyond 32 bits too.
        const int32_t typed = row ? get_dlg_item_int(dialog, left) : 0;
        if (row && row->kind == ::ControlKind::slider) {
            // Clamping also covers text that reads as 0: with a range of 1 to 50, letters give 1
            // and 250 gives 50.
            const int32_t value = std::clamp(typed, row->low, row->high);
            // Compared with the stored setting, so passing through a box without changing its
            // number causes no repaint and no follow-up.
            if (value != row->get()) {
                row->set(value);
                scroll_control_set_pos(get_dlg_item(dialog, uint32_t(row->scrollBar)), value, true);
                follow_up(dialog, false);
            }
        } else if (row && row->kind == ::ControlKind::spin) {
            row->set(typed);  // the Perspective boxes keep any number
        }
        // Called for whichever control lost the focus, with or without a row, and only after the
        // number was stored, so it can read the new setting.
        op_box_left(dialog, left);
    }
}

void command(Hwnd dialog, uint32_t id, uint32_t notify) {
    // The window is not raised while an area is being moved.
    if (!areas.areaMoving) bring_window_to_top(operations.opWindow);
    const Operation* op = current_operation();
    if (const SettingRow* row = row_where(op, &SettingRow::trendButton, id)) {
        // A Trend button's other notifications, and a row without a value to edit, end here and
        // are not passed on to op_dialog_command.
        if (notify == BN_CLICKED && row->value)
            hooks.openTrendWindow(row->value, row->trendName, row->trendLow, row->trendHigh, row->trendSwitch ? 1 : 0);
    } else {
        // The box's state is stored first, so op_dialog_command already finds the new setting when
        // it acts on the same id.
        if (const SettingRow* row = row_where(op, &SettingRow::checkBox, id))
            row->set(is_dlg_button_checked(dialog, id) ? 1 : 0);
        op_dialog_command(dialog, id, notify);
    }
    // Runs after each command, whatever its id, because a focus change is noticed only by
    // comparing the focused control with the one recorded last time.
    take_typed_number(dialog);
}
}  // namespace

void place_operation_swatches(Hwnd dialog) {
    const int16_t op = core.currentOp;
    if (!has_swatches(op)) return;
    const Rect client = get_client_rect(dialog);
    const int32_t w = client.width(), h = client.height();
    for (const Swatch& s : kSwatches) {
        if (s.op != op) continue;
        // Multiplied before dividing, as the integer quotient 75 / 231 alone would be 0. For 3111
        // a client width of 231 gives x from 75 to 125, and a width of 462 gives 150 to 250.
        const Rect r{w * s.x1 / s.xd, h * s.y1 / s.yd, w * s.x2 / s.xd, h * s.y2 / s.yd};
        (s.second ? operations.opSwatchRect2 : operations.opSwatchRect) = r;
    }
}

void paint_operation_swatches(Hwnd dialog) { paint_swatches_of(dialog, core.currentOp); }

int16_t fill_asterize_controls(Hwnd dialog) {
    asterize_profile_alloc();
    asterize_peak_color();
    fill_rows(dialog, find_operation(kAsterize));
    // Painted into the open dialog rather than the one passed in, so nothing is drawn while
    // opDialog is still null.
    paint_swatches_of(operations.opDialog, kAsterize);
    return 0;
}

int16_t fill_annular_controls(Hwnd dialog) {
    annular_peak_color();
    fill_rows(dialog, find_operation(kAnnular));
    paint_swatches_of(operations.opDialog, kAnnular);
    return 0;
}

int16_t refresh_operation_controls() {
    // Repeats the filling of start_up but leaves labels, focus and the recorded focus control
    // alone, so it can run while the person is working in the dialog.
    if (operations.opDialog) fill(operations.opDialog);
    return 0;
}

int64_t OPPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    // While the program closes, no message reaches the settings or the controls; each is answered
    // 0 and the Perspective preview flag is switched off.
    if (hooks.appClosing()) {
        effects.perspectiveShow = 0;
        return 0;
    }
    switch (message) {
        case WM_INITDIALOG:
            start_up(dialog);
            return 0;  // the focus is set by the start-up, or nowhere
        case WM_HSCROLL:
            scrolled(dialog, scroll_code(wParam), scroll_position(wParam), Hwnd(lParam));
            return 1;
        case WM_COMMAND:
            command(dialog, command_id(wParam), command_notification(wParam));
            return 1;
        case WM_PAINT:
            // A left edge of 0 stands for a rectangle not yet placed. The smallest one in the
            // table, 5 / 234 of the width, is above 0 from a client width of 47 on.
            if (operations.opDialog && operations.opSwatchRect.left != 0 && has_swatches(core.currentOp)) {
                PaintStruct ps;
                // The begin and end pair marks the dialog as painted, so the system stops asking.
                // The swatches come afterwards because begin_paint may erase the background, which
                // would wipe them out.
                begin_paint(dialog, ps);
                end_paint(dialog, ps);
                paint_swatches_of(dialog, core.currentOp);
                return 1;
            }
            return 0;
        case WM_KEYUP:
            hooks.commonKey(uint32_t(wParam), 0);
            return 1;
        case WM_LBUTTONDOWN:
            bring_window_to_top(operations.opWindow);
            set_focus(operations.opWindow);
            return 0;
        case WM_CLOSE:
            // Answering 1 marks the message as handled, which keeps the default dialog handling
            // from turning it into a Cancel command.
            return 1;  // only the frame closes
        case WM_VSCROLL:
            return op_dialog_vscroll(dialog, scroll_code(wParam), Hwnd(lParam));
        default:
            return 0;
    }
}
