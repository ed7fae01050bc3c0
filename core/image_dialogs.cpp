/*
 * Implements the image dialogs: facts, changes, new image, chooser, alpha views and the question
 * before discarding. Each procedure passes its messages to dialog_proc, which calls an init
 * function once and a command function for every command. List boxes are filled in the order of
 * core.theimgs or of the views, so a list position serves directly as the index. Typed values are
 * taken when the focus leaves a box, which is tracked in core.dialogLastFocus, so only one dialog
 * may use that field at a time. Choices reach the callers through fields of core, or are applied
 * to the image or view at once.
 */
#include "core/image_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "core/color.h"
#include "core/dialog_controls.h"
#include "core/dialog_run.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "resources/dialogs_images.h"

namespace {
using namespace plat;

using namespace image_facts_ids;
using namespace change_info_ids;
using namespace alpha_views_ids;
using namespace ask_save_ids;
using namespace new_image_ids;
using chooser_ids::kNewViewAlpha;
constexpr double kMillimetresPerInch = 25.40005;
constexpr size_t kNameLimit = 39;
constexpr size_t kNewNameLimit = 19;

// A text cut to at most limit bytes, not inside a character.
std::string cut_text(std::string text, size_t limit) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte to go. If it continues a UTF-8 character, the cut moves back to
    // that character's first byte: with limit 39 and a two-byte character at bytes 38 and 39, 38
    // bytes remain.
    size_t end = limit;
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// Patterns with a single number pass 0 for b, which printf ignores. Longer output is cut to the 63
// characters that fit.
std::string figures(const char* pattern, double a, double b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

double x_dpi(const Image* image) { return double(image->xResNum) / nonzero_long(image->xResDen); }
double y_dpi(const Image* image) { return double(image->yResNum) / nonzero_long(image->yResDen); }
// A size in inches; a resolution of 0 shows 0 rather than dividing by it.
double inches(int32_t pixels, double dpi) { return dpi != 0 ? pixels / dpi : 0.0; }

// Takes 64 bits so that a list box's answer can be tested before it is narrowed; the -1 for no
// selection fails here.
bool listed(int64_t index) { return index >= 0 && index < core.imageCount && size_t(index) < core.theimgs.size(); }
// Compares addresses without reading through the pointer, so a parent that has left the list
// simply gives -1.
int32_t list_index(const Image* image) {
    if (!image) return -1;
    const auto at = std::find(core.theimgs.begin(), core.theimgs.end(), image);
    return at == core.theimgs.end() ? -1 : int32_t(at - core.theimgs.begin());
}

// Entries must stay in the order they are added, because the selected position is used as an index
// into core.theimgs. A list box or combo box that sorts would pick the wrong image.
void fill_image_names(Hwnd dialog, uint32_t list, uint32_t addMessage) {
    for (const Image* image : core.theimgs) send_dlg_item_message(dialog, list, addMessage, 0, text_param(image->name.c_str()));
}

int64_t selected(Hwnd dialog, uint32_t list) { return send_dlg_item_message(dialog, list, LB_GETCURSEL); }

// The facts block; the chooser leaves out path, format and bits and adds "Changed".
void show_facts(Hwnd dialog, const Image* image, bool chooser) {
    const double xd = x_dpi(image), yd = y_dpi(image);
    // 640 pixels at a resolution of 200/1 give 3.2 inches, shown as 81.3 mm.
    const double xi = inches(image->width, xd), yi = inches(image->height, yd);
    char pixels[64];
    std::snprintf(pixels, sizeof pixels, "%d  x  %d", int(image->width), int(image->height));
    set_dlg_item_text(dialog, kFactName, image->name);
    set_dlg_item_text(dialog, kFactPixels, pixels);
    set_dlg_item_text(dialog, kFactDpi, figures("%5.1f x %5.1f", xd, yd));
    set_dlg_item_text(dialog, kFactInches, figures("%5.1f x %5.1f", xi, yi));
    set_dlg_item_text(dialog, kFactMm, figures("%5.1f x %5.1f", xi * kMillimetresPerInch, yi * kMillimetresPerInch));
    set_dlg_item_text(dialog, kFactAlpha, image->hasAlpha ? "YES" : "NO");
    // The name is read from the list entry and not through image->parent, which may point to an
    // image no longer listed.
    const int32_t parent = list_index(image->parent);
    set_dlg_item_text(dialog, kFactParent, parent >= 0 ? core.theimgs[size_t(parent)]->name : "(none)");
    if (chooser) {
        set_dlg_item_text(dialog, kFactChanged, image->modified ? "YES" : "NO");
        return;
    }
    set_dlg_item_text(dialog, kFactPath, image->path);
    set_dlg_item_text(dialog, kFactFormat, image->formatName);
    set_dlg_item_int(dialog, kFactBits, image->fileBits);
}

// ---- Change Image Information ---------------------------------------------------------------------

// What "Cancel This Change" gives back to the image selected.
struct ChangeDialog {
    int32_t index = 0;
    std::string name;
    // Whole numbers, as the dpi boxes show them.
    int32_t xDpi = 1, yDpi = 1;
    int16_t hasAlpha = 0;
    Image* parent = nullptr;
};
// Describes one image at a time: selecting another overwrites it, and with it the way back for the
// image before.
ChangeDialog change;

// Looked up afresh by each user, so an index that is no longer listed gives null and the change is
// skipped.
Image* changed_image() { return listed(change.index) ? core.theimgs[size_t(change.index)] : nullptr; }

// Drops the fraction: 300/7 shows as 42.
int32_t integer_dpi(int32_t num, int32_t den) { return num / nonzero_long(den); }

void show_change_sizes(Hwnd dialog, const Image* image) {
    const double xd = x_dpi(image), yd = y_dpi(image);
    const double xi = inches(image->width, xd), yi = inches(image->height, yd);
    set_dlg_item_text(dialog, kChangeXInches, figures("%5.2f", xi, 0));
    set_dlg_item_text(dialog, kChangeYInches, figures("%5.2f", yi, 0));
    set_dlg_item_text(dialog, kChangeXMm, figures("%5.1f", xi * kMillimetresPerInch, 0));
    set_dlg_item_text(dialog, kChangeYMm, figures("%5.1f", yi * kMillimetresPerInch, 0));
}

void select_for_change(Hwnd dialog, int32_t index) {
    // Cleared first, so that an index without an image leaves no values of the image before it
    // behind.
    change = ChangeDialog{};
    change.index = index;
    Image* image = changed_image();
    if (!image) return;
    change.name = image->name;
    change.xDpi = integer_dpi(image->xResNum, image->xResDen);
    change.yDpi = integer_dpi(image->yResNum, image->yResDen);
    change.hasAlpha = image->hasAlpha;
    change.parent = image->parent;
    core.dialogLastFocus = get_dlg_focus_id(dialog);  // filling the boxes below is no typing
    set_dlg_item_text(dialog, kChangeName, image->name);
    set_dlg_item_uint(dialog, kChangeWidth, uint32_t(image->width));
    set_dlg_item_uint(dialog, kChangeHeight, uint32_t(image->height));
    set_dlg_item_int(dialog, kChangeXDpi, change.xDpi);
    set_dlg_item_int(dialog, kChangeYDpi, change.yDpi);
    show_change_sizes(dialog, image);
    check_dlg_button(dialog, kChangeAlpha, image->hasAlpha != 0);
    set_dlg_item_text(dialog, kChangePath, image->path);
    set_dlg_item_text(dialog, kChangeFormat, image->formatName);
    set_dlg_item_int(dialog, kChangeBits, image->fileBits);
    // This runs again for every image selected, so the names of the last filling have to go first.
    send_dlg_item_message(dialog, kChangeParent, CB_RESETCONTENT);
    send_dlg_item_message(dialog, kChangeParent, CB_ADDSTRING, 0, text_param("<none>"));
    fill_image_names(dialog, kChangeParent, CB_ADDSTRING);
    send_dlg_item_message(dialog, kChangeParent, CB_SETCURSEL, uint64_t(list_index(image->parent) + 1));
}

// Every change of name, the one undone by a cancel included, passes through here, so the length
// limit holds and the views' titles follow.
void rename(Image* image, const std::string& name) {
    image->name = cut_text(name, kNameLimit);
    hooks.viewUpdateTitles(image);
}

// A typed dpi held to 1..10000; a box that holds no number keeps the one stored.
int32_t typed_dpi(Hwnd dialog, uint32_t id, int32_t stored) {
    bool ok = false;
    const uint32_t typed = get_dlg_item_uint(dialog, id, &ok);
    // Clamped while still unsigned: 0 becomes 1 and 12000 becomes 10000, so the conversion cannot
    // turn negative.
    return ok ? int32_t(std::clamp<uint32_t>(typed, 1, 10000)) : stored;
}

void take_typed_dpi(Hwnd dialog, Image* image) {
    const int32_t xStored = integer_dpi(image->xResNum, image->xResDen);
    const int32_t yStored = integer_dpi(image->yResNum, image->yResDen);
    const int32_t x = typed_dpi(dialog, kChangeXDpi, xStored), y = typed_dpi(dialog, kChangeYDpi, yStored);
    // The comparison uses the whole numbers the boxes were filled with, so merely passing through
    // a box leaves a resolution of 300/7 alone. A change in either box stores both values over 1.
    if (x == xStored && y == yStored) return;
    set_image_resolution(image, x, 1, y, 1);
    show_change_sizes(dialog, image);
}

// A box is taken when the focus has left it, before the command that came with the move.
void take_left_change_box(Hwnd dialog) {
    const uint32_t focused = get_dlg_focus_id(dialog);
    // The focus is still where it was, so the user may be in the middle of typing.
    if (focused == core.dialogLastFocus) return;
    const uint32_t left = core.dialogLastFocus;
    // Moved on before anything is taken, so a command arriving while the box is being taken sees
    // no change of focus and does not take it twice.
    core.dialogLastFocus = focused;
    Image* image = changed_image();
    if (!image) return;
    if (left == kChangeName) rename(image, get_dlg_item_text(dialog, kChangeName));
    if (left == kChangeXDpi || left == kChangeYDpi) take_typed_dpi(dialog, image);
}

// Only the image now selected goes back. Images edited earlier in the same dialog keep their
// changes, since select_for_change has replaced their stored values.
void cancel_change() {
    Image* image = changed_image();
    if (!image) return;
    rename(image, change.name);
    set_image_resolution(image, change.xDpi, 1, change.yDpi, 1);
    image->hasAlpha = change.hasAlpha;
    image->parent = change.parent;
}

void change_command(Hwnd dialog, uint32_t id, uint32_t code) {
    // Must come before the switch: when the command selects another image, change.index still
    // names the one whose box was left, and the typed text goes to that one.
    take_left_change_box(dialog);
    Image* image = changed_image();
    switch (id) {
        case kChangeList:
            if (code == LBN_SELCHANGE) {
                const int64_t index = selected(dialog, kChangeList);
                if (listed(index)) select_for_change(dialog, int32_t(index));
            }
            break;
        case kChangeParent:
            if (code == CBN_SELCHANGE && image) {
                // Position 0 clears the parent and position n means core.theimgs[n - 1]. With
                // nothing selected the answer is -1, which passes neither test, and the parent
                // stays.
                const int64_t chosen = send_dlg_item_message(dialog, kChangeParent, CB_GETCURSEL);
                if (chosen == 0)
                    image->parent = nullptr;
                else if (listed(chosen - 1))
                    image->parent = core.theimgs[size_t(chosen - 1)];
            }
            break;
        case kChangeAlpha:
            // Only the flag changes here; the alpha bytes of the pixels are not touched.
            if (image) image->hasAlpha = is_dlg_button_checked(dialog, kChangeAlpha) ? 1 : 0;
            break;
        case IDOK:
            // Pressing Enter can end the dialog with the focus still in the name box, so the name
            // is read here once more.
            if (image) rename(image, get_dlg_item_text(dialog, kChangeName));
            end_dialog(dialog, IDOK);
            break;
        // Qualified because new_image_ids, also opened above, has a kCancel of its own.
        case change_info_ids::kCancel:
        case IDCANCEL:
            cancel_change();
            end_dialog(dialog, IDCANCEL);
            break;
        default:
            break;
    }
}

// ---- New Image ------------------------------------------------------------------------------------

void show_new_sizes(Hwnd dialog) {
    const NewImageSettings& s = core.newImageSettings;
    // The settings hold plain dpi values, not fractions as an image does. 640 x 480 at 75 gives
    // 8.5 x 6.4 inches and 216.7 x 162.6 mm.
    const double xi = double(s.width) / nonzero_long(s.xDpi), yi = double(s.height) / nonzero_long(s.yDpi);
    set_dlg_item_text(dialog, kNewInches, figures("%5.1f x %5.1f", xi, yi));
    set_dlg_item_text(dialog, kNewMm, figures("%5.1f x %5.1f", xi * kMillimetresPerInch, yi * kMillimetresPerInch));
}

void paint_swatch(Hwnd dialog) {
    // A left edge of 0 means not computed yet. init_new_image resets it, so the place is worked
    // out once per opening from the client area's size and grows with the dialog: a client width
    // of 466 puts the left edge at 240.
    if (core.newImageSwatch.left == 0) {
        const Rect client = get_client_rect(dialog);
        const int32_t w = client.width(), h = client.height();
        core.newImageSwatch = Rect{w * 120 / 233, h * 94 / 136, w * 220 / 233, h * 112 / 136};
    }
    const NewImageSettings& s = core.newImageSettings;
    paint_color_swatch(dialog, core.newImageSwatch, s.red, s.green, s.blue);
}

// A typed number; a box that holds no number keeps the setting.
int32_t typed_number(Hwnd dialog, uint32_t id, int32_t setting) {
    bool ok = false;
    const uint32_t typed = get_dlg_item_uint(dialog, id, &ok);
    if (!ok) return setting;
    // Capped before the conversion, so 3000000000 becomes 2147483647 and not a negative size. A
    // typed 0 is kept, and sizes that are too large are refused later by new_image_fits.
    return int32_t(std::min<uint32_t>(typed, uint32_t(std::numeric_limits<int32_t>::max())));
}

// Reads all the boxes whichever one was left. The settings are written straight away, so what was
// taken outlasts a cancel and is offered at the next opening.
void take_new_boxes(Hwnd dialog) {
    NewImageSettings& s = core.newImageSettings;
    s.width = typed_number(dialog, kNewWidth, s.width);
    s.height = typed_number(dialog, kNewHeight, s.height);
    s.xDpi = typed_number(dialog, kNewXDpi, s.xDpi);
    s.yDpi = typed_number(dialog, kNewYDpi, s.yDpi);
    core.newImageName = cut_text(get_dlg_item_text(dialog, kNewName), kNewNameLimit);
    show_new_sizes(dialog);
}

void init_new_image(Hwnd dialog) {
    core.newImageSwatch = Rect{};
    // No box counts as left yet, so the first move of the focus takes nothing.
    core.dialogLastFocus = 0;
    NewImageSettings& s = core.newImageSettings;
    // Width 0 asks for fresh values: those of the first listed image, or 640 x 480 at 75 dpi when
    // there is none. With another width the settings, colour and name stay as they were last left.
    if (s.width == 0) {
        if (core.imageCount > 0 && !core.theimgs.empty()) {
            const Image* first = core.theimgs.front();
            s.width = first->width;
            s.height = first->height;
            s.xDpi = integer_dpi(first->xResNum, first->xResDen);
            s.yDpi = integer_dpi(first->yResNum, first->yResDen);
        } else {
            s.width = 640, s.height = 480, s.xDpi = 75, s.yDpi = 75;
        }
        s.red = s.green = s.blue = 0;
        core.newImageName = "new";
    }
    set_dlg_item_text(dialog, kNewName, core.newImageName);
    set_dlg_item_int(dialog, kNewWidth, s.width);
    set_dlg_item_int(dialog, kNewHeight, s.height);
    set_dlg_item_int(dialog, kNewXDpi, s.xDpi);
    set_dlg_item_int(dialog, kNewYDpi, s.yDpi);
    show_new_sizes(dialog);
}

void new_image_command(Hwnd dialog, uint32_t id) {
    const uint32_t focused = get_dlg_focus_id(dialog);
    if (focused != core.dialogLastFocus) {
        const uint32_t left = core.dialogLastFocus;
        core.dialogLastFocus = focused;
        // The range test relies on the ids of the four number boxes lying together from kNewWidth
        // to kNewYDpi. A new control with an id in between would be treated as one of them.
        if (left == kNewName || (left >= kNewWidth && left <= kNewYDpi)) take_new_boxes(dialog);
        paint_swatch(dialog);
    }
    NewImageSettings& s = core.newImageSettings;
    switch (id) {
        case kNewColor: {
            // choose_color works on copies, which go back to the settings only when it answers 0,
            // so otherwise the old colour stays.
            int16_t r = int16_t(s.red & 0xFF), g = int16_t(s.green & 0xFF), b = int16_t(s.blue & 0xFF);
            if (choose_color(r, g, b) == 0) {
                s.red = r, s.green = g, s.blue = b;
                paint_swatch(dialog);
            }
            break;
        }
        case IDOK:
            // The focus may still be in a box when OK comes by the Enter key, so the boxes are
            // read before the size is judged.
            take_new_boxes(dialog);
            // A size past the limit stays in the boxes to be put right.
            if (new_image_fits()) end_dialog(dialog, IDOK);
            break;
        case new_image_ids::kCancel:
        case IDCANCEL:
            end_dialog(dialog, IDCANCEL);
            break;
        default:
            break;
    }
}

// ---- The chooser ----------------------------------------------------------------------------------

void init_chooser(Hwnd dialog) {
    // The box starts unticked, so a tick from an earlier opening must not carry over to the next
    // view.
    hooks.setNewViewAlpha(0);
    static const char* const kCaptions[] = {"Select Image to Save", "Select Image to Clone", "Select Image for View",
                                            "Select Source Image"};
    // A mode outside 0..3 keeps the title the dialog came with.
    if (core.chooserMode >= 0 && core.chooserMode < 4) set_window_text(dialog, kCaptions[core.chooserMode]);
    fill_image_names(dialog, kImageList, LB_ADDSTRING);
    // chooserIndex carries the preselection in and the choice out. A -1 left by an earlier cancel
    // falls back to the first image.
    const int32_t preset = listed(core.chooserIndex) ? core.chooserIndex : 0;
    send_dlg_item_message(dialog, kImageList, LB_SETCURSEL, uint64_t(preset));
    if (listed(preset)) show_facts(dialog, core.theimgs[size_t(preset)], true);
}

void chooser_command(Hwnd dialog, uint32_t id, uint32_t code) {
    const int64_t index = selected(dialog, kImageList);
    switch (id) {
        case kImageList:
            // The list also sends notifications while nothing is selected.
            if (!listed(index)) break;
            show_facts(dialog, core.theimgs[size_t(index)], true);
            // A double click chooses the image just as OK does.
            if (code == LBN_DBLCLK) {
                core.chooserIndex = int32_t(index);
                end_dialog(dialog, IDOK);
            }
            break;
        case kNewViewAlpha:
            hooks.setNewViewAlpha(is_dlg_button_checked(dialog, kNewViewAlpha) ? 1 : 0);
            break;
        case IDOK:
            // OK with nothing selected still ends with IDOK, so a caller has to look at
            // chooserIndex and not only at the dialog's result.
            core.chooserIndex = listed(index) ? int32_t(index) : -1;
            end_dialog(dialog, IDOK);
            break;
        case chooser_ids::kCancel:
        case IDCANCEL:
            core.chooserIndex = -1;
            end_dialog(dialog, IDCANCEL);
            break;
        default:
            break;
    }
}

// ---- Display Alpha View ---------------------------------------------------------------------------

void show_alpha_box(Hwnd dialog) {
    const int64_t v = selected(dialog, kViewList);
    // Without views nothing is selected, and the box is cleared without asking for the type of
    // view -1.
    check_dlg_button(dialog, kAlphaBox, v >= 0 && hooks.viewType(int32_t(v)) == 1);
}

void init_alpha_views(Hwnd dialog) {
    // Captions go in by rising view number, which is why the selected position can be handed to
    // the view hooks as it is.
    for (int32_t v = 0; v < hooks.viewCount(); ++v) {
        const std::string caption = cut_text(get_window_text(hooks.viewWindow(v)), 200);
        send_dlg_item_message(dialog, kViewList, LB_ADDSTRING, 0, text_param(caption.c_str()));
    }
    send_dlg_item_message(dialog, kViewList, LB_SETCURSEL, 0);
    show_alpha_box(dialog);
}

// The procedure of a dialog that OK, Cancel or closing end; `command` takes the rest.
template <class Init, class Command>
int64_t dialog_proc(Hwnd dialog, uint32_t message, uint64_t wParam, Init init, Command command) {
    switch (message) {
        case WM_INITDIALOG:
            init(dialog);
            return 1;
        case WM_COMMAND:
            command(dialog, command_id(wParam), command_notification(wParam));
            return 1;
        case WM_CLOSE:
            // Closing is turned into IDCANCEL, so every command function passed in must end the
            // dialog on that id, or the close button would do nothing.
            command(dialog, IDCANCEL, 0);
            return 1;
        default:
            return 0;
    }
}

void end_on_ok(Hwnd dialog, uint32_t id) {
    if (id == IDOK || id == IDCANCEL) end_dialog(dialog, id);
}
}  // namespace

bool new_image_fits() {
    const NewImageSettings& s = core.newImageSettings;
    // A 0 is taken as 1 when the image is made.
    if (image_size_allowed(std::max<int64_t>(s.width, 1), std::max<int64_t>(s.height, 1))) return true;
    const std::string most = "An image has at most " + format_thousands(core.imageMaxPixels) + " pixels.";
    show_note("The new image would be too large.", most.c_str());
    return false;
}

// Answers 1 to save, 0 to discard and -1 to keep the image. The image reaches ASKSAVEPROC through
// core.askSaveImage, which is set only while the dialog runs.
int16_t ask_save_image(Image* image) {
    core.askSaveImage = image;
    // Preset so that a dialog ending without a choice counts as keeping the image.
    core.askSaveAnswer = -1;
    if (run_main_dialog("AskSave", ASKSAVEPROC) == -1) core.askSaveAnswer = -1;
    core.askSaveImage = nullptr;
    return core.askSaveAnswer;
}

int64_t IMGINFOPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    const auto init = [](Hwnd d) {
        fill_image_names(d, kImageList, LB_ADDSTRING);
        send_dlg_item_message(d, kImageList, LB_SETCURSEL, 0);
        if (listed(0)) show_facts(d, core.theimgs[0], false);
    };
    const auto command = [](Hwnd d, uint32_t id, uint32_t) {
        if (id == kImageList) {
            // Read anew on each message from the list, so the facts follow the selection; nothing
            // in this dialog alters an image.
            const int64_t index = selected(d, kImageList);
            if (listed(index)) show_facts(d, core.theimgs[size_t(index)], false);
        }
        end_on_ok(d, id);
    };
    return dialog_proc(dialog, message, wParam, init, command);
}

int64_t CHANGEPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    const auto init = [](Hwnd d) {
        fill_image_names(d, kChangeList, LB_ADDSTRING);
        send_dlg_item_message(d, kChangeList, LB_SETCURSEL, 0);
        select_for_change(d, 0);
        // select_for_change has just stored the present focus; 0 replaces it, so that the first
        // command finds no box to take.
        core.dialogLastFocus = 0;
    };
    return dialog_proc(dialog, message, wParam, init, change_command);
}

int64_t VALPHAPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    const auto command = [](Hwnd d, uint32_t id, uint32_t code) {
        const int64_t v = selected(d, kViewList);
        if (id == kViewList && code == LBN_SELCHANGE) show_alpha_box(d);
        // The view changes at the click, and Cancel does not turn it back. The index is tested
        // against the present count before it reaches the hook.
        if (id == kAlphaBox && v >= 0 && v < hooks.viewCount())
            hooks.setViewType(int32_t(v), is_dlg_button_checked(d, kAlphaBox) ? 1 : 0);
        end_on_ok(d, id);
    };
    return dialog_proc(dialog, message, wParam, init_alpha_views, command);
}

// One procedure serves all four choosers; core.chooserMode, set before the dialog opens, decides
// the title.
int64_t SAVEIMGPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    return dialog_proc(dialog, message, wParam, init_chooser, chooser_command);
}

int64_t ASKSAVEPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    const auto init = [](Hwnd d) {
        const std::string name = core.askSaveImage ? core.askSaveImage->name : std::string();
        set_dlg_item_text(d, kAskQuestion, "The image:  " + name + "  has changed.");
    };
    const auto command = [](Hwnd d, uint32_t id, uint32_t) {
        // Escape and the close button arrive as IDCANCEL and count as keeping. An id that is no
        // answer returns early and leaves the dialog open.
        if (id == kAskKeep || id == IDCANCEL)
            core.askSaveAnswer = -1;
        else if (id == kAskDiscard)
            core.askSaveAnswer = 0;
        else if (id == kAskSave)
            core.askSaveAnswer = 1;
        else
            return;
        end_dialog(d, id);
    };
    return dialog_proc(dialog, message, wParam, init, command);
}

int64_t NEWIMGPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    if (message == WM_PAINT) {
        PaintStruct ps;
        // The begin and end pair marks the window as painted; without it Windows would go on
        // sending WM_PAINT. The swatch is drawn afterwards, through the dialog's handle and not
        // through ps.
        begin_paint(dialog, ps);
        end_paint(dialog, ps);
        paint_swatch(dialog);
        return 1;
    }
    return dialog_proc(dialog, message, wParam, init_new_image,
                       [](Hwnd d, uint32_t id, uint32_t) { new_image_command(d, id); });
}
