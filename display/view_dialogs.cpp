/*
 * Runs two dialogs: one sizes a view and the film window, the other reports the screen's depth and
 * dimensions. In the size dialog every command first passes a check for a size box the focus has
 * just left, then reaches its own action. A size goes to the window itself and the boxes are
 * refilled from what the window took; without a film window the stored film place stands in for
 * it. The chosen view and the last focused control live in one record shared by these functions,
 * so it serves one open size dialog at a time.
 */
#include "display/view_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/hooks.h"
#include "core/image.h"
#include "core/state.h"
#include "display/state.h"
#include "display/view_size.h"
#include "display/views.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/dialogs_display.h"

namespace {
using namespace plat;

using namespace window_sizes_ids;

// Sizes shown and typed are render sizes (client + 1); a typed one is held to these.
constexpr int32_t kSmallestTyped = 2;
constexpr int32_t kLargestTyped = kWindowSizeLimit;

struct WindowSizesDialog {
    // A view number, not a window, so it is checked against the tables at each use.
    int32_t chosenView = 0;
    uint32_t lastFocus = 0;  // the control focused at the previous command
};
WindowSizesDialog sizes;

// Gives 0 when the number fits no view, as with no views at all; callers pass that on, since the
// sizing functions accept a window that is gone.
Hwnd chosen_view_window() {
    const int32_t v = sizes.chosenView;
    if (v < 0 || v >= display.viewCount || size_t(v) >= display.viewWnds.size()) return 0;
    return display.viewWnds[size_t(v)];
}

// Null for an empty view as well as for no view. The window lookup comes first because it also
// rules out a negative number before the index.
Image* chosen_view_image() {
    const int32_t v = sizes.chosenView;
    if (!chosen_view_window() || size_t(v) >= display.viewimgs.size()) return nullptr;
    return display.viewimgs[size_t(v)];
}

void show_size(Hwnd dialog, uint32_t xId, uint32_t yId, Point size) {
    set_dlg_item_int(dialog, xId, size.x);
    set_dlg_item_int(dialog, yId, size.y);
}

// With no view the render size is {0, 0}, so both boxes show 0.
void show_view_size(Hwnd dialog) { show_size(dialog, kViewX, kViewY, window_render_size(chosen_view_window())); }

// A typed size, held to the sane range; a box that holds no number keeps the current size.
Point typed_size(Hwnd dialog, uint32_t xId, uint32_t yId, Point current) {
    // Each box is judged alone: with a current size of 300 by 200, an empty width and a height of
    // 20000 give 300 by 16384. A typed 0 becomes 2.
    bool ok = false;
    Point typed = current;
    const uint32_t x = get_dlg_item_uint(dialog, xId, &ok);
    if (ok) typed.x = int32_t(std::clamp<uint32_t>(x, kSmallestTyped, kLargestTyped));
    const uint32_t y = get_dlg_item_uint(dialog, yId, &ok);
    if (ok) typed.y = int32_t(std::clamp<uint32_t>(y, kSmallestTyped, kLargestTyped));
    return typed;
}

// The typed size goes to the window when it differs from the window's own; the boxes then show
// what the window took.
void apply_typed_size(Hwnd dialog, Hwnd window, uint32_t xId, uint32_t yId) {
    if (!is_window(window)) return;
    const Point current = window_render_size(window);
    const Point typed = typed_size(dialog, xId, yId, current);
    // An unchanged pair must not resize the window, since this runs whenever a height box is left
    // and again on OK.
    if (typed.x == current.x && typed.y == current.y) return;
    window_set_render_size(window, typed.x, typed.y);
    // The window may take less than was typed: with a frame of 16, a typed width of 16384 is cut
    // to a client of 16368, and the box then shows 16369.
    show_size(dialog, xId, yId, window_render_size(window));
}

// The stored film place is an outer size; the boxes show the render size a film window made
// there would have, and a typed size is stored so that it comes back as typed.
Point stored_film_size() {
    return {core.posFilm.width - core.viewInsetX, core.posFilm.height - core.viewInsetY + 1};
}

// Exact inverse of stored_film_size, so the two must change together. With a vertical inset of 40,
// a stored height of 240 shows as 201; typing 301 stores 340, which reads back as 301.
void store_typed_film_size(Hwnd dialog) {
    const Point current = stored_film_size();
    const Point typed = typed_size(dialog, kFilmX, kFilmY, current);
    if (typed.x == current.x && typed.y == current.y) return;
    core.posFilm.width = typed.x + core.viewInsetX;
    core.posFilm.height = typed.y + core.viewInsetY - 1;
    show_size(dialog, kFilmX, kFilmY, stored_film_size());
}

// The film window is looked up at each call, so the size goes to the window while there is one and
// to the stored place otherwise.
void apply_typed_film_size(Hwnd dialog) {
    const FilmSizeFacts film = hooks.filmSizeFacts();
    if (is_window(film.window))
        apply_typed_size(dialog, film.window, kFilmX, kFilmY);
    else
        store_typed_film_size(dialog);
}

void init_window_sizes(Hwnd dialog) {
    // Drops the view and focus left from an earlier opening; view 0 then agrees with the row
    // selected below.
    sizes = WindowSizesDialog{};
    // The row number chosen later is used directly as a view number, so the rows must stand in
    // view order.
    for (int32_t v = 0; v < display.viewCount; ++v) {
        const std::string line = view_title(v);
        send_dlg_item_message(dialog, kViewList, LB_ADDSTRING, 0, int64_t(line.c_str()));
    }
    send_dlg_item_message(dialog, kViewList, LB_SETCURSEL, 0);
    // Selecting a row by message sends no selection notice, so the boxes are filled here.
    show_view_size(dialog);
    const FilmSizeFacts film = hooks.filmSizeFacts();
    show_size(dialog, kFilmX, kFilmY, is_window(film.window) ? window_render_size(film.window) : stored_film_size());
    check_dlg_button(dialog, kViewAdjust, display.viewAdjust != 0);
    check_dlg_button(dialog, kKeepAspect, display.keepAspect != 0);
}

// Makes the film window higher or lower by the difference between frame and thumb: at a render
// height of 120, a frame of 100 and a thumb of 80 give 140. The width is asked for unchanged.
void match_frame(Hwnd dialog) {
    const FilmSizeFacts film = hooks.filmSizeFacts();
    if (is_window(film.window)) {
        const Point now = window_render_size(film.window);
        window_set_render_size(film.window, now.x, now.y + film.frameHeight - film.thumbHeight);
        show_size(dialog, kFilmX, kFilmY, window_render_size(film.window));
    } else {
        // Only the height box changes here; the stored film place is left as it is.
        set_dlg_item_int(dialog, kFilmY, film.panelHeight + film.stripHeight + 1);
    }
}

// A size box is taken when the focus leaves it, before the command that came with the move acts
// (a list choice must not take the next view's size for the typed one).
void take_left_box(Hwnd dialog) {
    // Width and height are taken as a pair when the height box is left, so moving from width to
    // height applies nothing yet. The commands caused by refilling the boxes come back through
    // here, find the focus already recorded and return at once, which stops the size from being
    // applied again inside itself.
    const uint32_t focused = get_dlg_focus_id(dialog);
    if (focused == sizes.lastFocus) return;
    const uint32_t left = sizes.lastFocus;
    sizes.lastFocus = focused;  // setting the boxes below sends commands of their own
    if (left == kViewY) apply_typed_size(dialog, chosen_view_window(), kViewX, kViewY);
    if (left == kFilmY) apply_typed_film_size(dialog);
}

void window_sizes_command(Hwnd dialog, uint32_t id, uint32_t code) {
    take_left_box(dialog);
    switch (id) {
        case kViewList:
            if (code == LBN_SELCHANGE) {
                const int64_t chosen = send_dlg_item_message(dialog, kViewList, LB_GETCURSEL);
                // The list answers a negative number when no row is selected; the earlier choice
                // then stays.
                if (chosen >= 0) sizes.chosenView = int32_t(chosen);
                show_view_size(dialog);
            }
            break;
        case kMatchImage:
            // An image of 640 by 480 asks for a render size of 641 by 481, which is a client of
            // 640 by 480 if the size limit allows it.
            if (const Image* image = chosen_view_image()) {
                // The client takes the image's size, so every pixel shows (the render is one wider).
                window_set_render_size(chosen_view_window(), image->width + 1, image->height + 1);
                show_view_size(dialog);
            }
            break;
        case kMatchAspect:
            if (chosen_view_image()) {
                view_fit_to_aspect(chosen_view_window());
                show_view_size(dialog);
            }
            break;
        case kMatchFrame:
            match_frame(dialog);
            break;
        case kViewAdjust:
            // Takes effect at the click, without waiting for OK.
            display.viewAdjust = is_dlg_button_checked(dialog, kViewAdjust);
            break;
        case kKeepAspect:
            display.keepAspect = is_dlg_button_checked(dialog, kKeepAspect);
            break;
        case IDOK: {
            display.viewAdjust = is_dlg_button_checked(dialog, kViewAdjust);
            display.keepAspect = is_dlg_button_checked(dialog, kKeepAspect);
            // Enter can press OK with the focus still in a size box, when no move was seen, so the
            // boxes are read once more.
            apply_typed_size(dialog, chosen_view_window(), kViewX, kViewY);
            const FilmSizeFacts film = hooks.filmSizeFacts();
            if (is_window(film.window)) apply_typed_size(dialog, film.window, kFilmX, kFilmY);
            end_dialog(dialog, IDOK);
            break;
        }
        case IDCANCEL:
            // Nothing is rolled back: sizes and check boxes taken before this stay in force.
            end_dialog(dialog, IDCANCEL);
            break;
        default:
            break;
    }
}

// Two to the power of depth, as text: 15 gives "32768". The shift is 64 bits wide because a depth
// of 31 gives 2147483648, more than a signed 32-bit number holds.
std::string color_count(int32_t depth) {
    if (depth < 0 || depth >= 32) return "0";
    char text[24];
    std::snprintf(text, sizeof text, "%lld", 1LL << depth);
    return text;
}

void init_display_info(Hwnd dialog) {
    char text[16];
    const auto show = [&](uint32_t id, int32_t value) {
        // Pads to four places, so a depth of 8 is shown after three blanks.
        std::snprintf(text, sizeof text, "%4d", value);
        set_dlg_item_text(dialog, id, text);
    };
    show(display_info_ids::kDepth, core.displayDepth);
    show(display_info_ids::kColorBits, core.displayColorBits);
    show(display_info_ids::kWidth, core.screenWidth);
    show(display_info_ids::kHeight, core.screenHeight);
    // A 32-bit screen is a true-colour screen with a spare byte: 24 bits of colour.
    const int32_t d = core.displayDepth == 32 ? 24 : core.displayDepth;
    std::string colors, mode;
    switch (d) {
        case 24: colors = "16.8 million", mode = "RGB 24-bit"; break;
        case 16: colors = "65,536", mode = "RGB 16-bit"; break;
        case 8: colors = "256", mode = "256 Color"; break;
        case 4: colors = "16", mode = "16 Color"; break;
        case 1: colors = "2", mode = "2 level B + W"; break;
        default:
            colors = color_count(d);
            // Depths without a case of their own take a nearby mode: 2 reads "16 Color", 15 "RGB
            // 16-bit" and 30 "RGB 24-bit".
            mode = d < 15 ? "16 Color" : d <= 17 ? "RGB 16-bit" : "RGB 24-bit";
            break;
    }
    set_dlg_item_text(dialog, display_info_ids::kColors, colors);
    set_dlg_item_text(dialog, display_info_ids::kMode, mode);
}
}  // namespace

// Answers 1 for a message handled here and 0 to leave it to the dialog's default handling.
int64_t window_sizes_dlg_proc(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    switch (message) {
        case WM_INITDIALOG:
            init_window_sizes(dialog);
            return 1;
        case WM_COMMAND:
            window_sizes_command(dialog, command_id(wParam), command_notification(wParam));
            return 1;
        case WM_CLOSE:
            end_dialog(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
    }
}

int64_t DISPINFOPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    switch (message) {
        case WM_INITDIALOG:
            init_display_info(dialog);
            return 1;
        case WM_COMMAND: {
            const uint32_t id = command_id(wParam);
            if (id == IDOK || id == IDCANCEL || id == display_info_ids::kOkCommand) {
                // The button's own id becomes the dialog's result; closing by the caption gives
                // IDCANCEL instead.
                end_dialog(dialog, id);
                return 1;
            }
            return 0;
        }
        case WM_CLOSE:
            end_dialog(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
    }
}
