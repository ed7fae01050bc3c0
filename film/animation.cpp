/*
 * Plays the film strip as an animation on a window timer, and runs the dialogs for the frame
 * duration and for ejecting the film. Starting the animation paints the strip area as a dark
 * screen and stores filmAnimRect, into which film_animate_step then draws a frame per tick, so the
 * view has to be begun before the first tick. The playing speed (filmSpeed) and the frame duration
 * (animMillis) are separate values, and neither is derived from the other here.
 */
#include "film/animation.h"

#include <algorithm>

#include "core/dialog_run.h"
#include "core/messages.h"
#include "core/state.h"
#include "film/film_files.h"
#include "film/film_store.h"
#include "film/film_window.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "film/state.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "resources/dialogs_film.h"

namespace {
constexpr uint32_t kAnimateMenuItem = 902;

void check_animate_item(bool on) {
    if (core.mainWindow) plat::check_menu_item(plat::get_menu(core.mainWindow), kAnimateMenuItem, on);
}

void stop_animation() {
    film.filmAnimating = 0;
    if (film.filmWindow) plat::kill_timer(film.filmWindow, kFilmTimer);
    check_animate_item(false);
    film_end_animation_view();
}

}  // namespace

// Falls linearly from 1000 ms at speed 0 to 1 ms at 100, so the period is never 0. Integer
// division shortens the subtracted part: speed 50 gives 49950 / 100 = 499, hence 501 ms.
int32_t film_animation_period(int32_t speed) { return 1000 - std::clamp(speed, 0, 100) * 999 / 100; }

int16_t film_toggle_animation() {
    if (film.filmAnimating) {
        stop_animation();
        return 0;
    }
    if (!core.showFilm || !film.filmWindow) {
        message_box(19);
        return 0;
    }
    // The timer is asked for before any state changes: if none can be had, flag, menu mark and
    // view still belong to a stopped film and nothing needs undoing.
    if (plat::set_timer(film.filmWindow, kFilmTimer, uint32_t(film_animation_period(film.filmSpeed))) == 0) {
        show_note("System was unable to provide Timer.", nullptr);
        return 0;
    }
    film.filmAnimating = 1;
    check_animate_item(true);
    film_begin_animation_view();
    return 0;
}

// Paints at once instead of waiting for a paint message. The grey strip goes down first because
// the black screen lies on top of it, reaching two thirds of the strip height beyond the thumbnail
// on both sides. With a window 640 wide, thumbnails 80 wide and a strip 120 high, x0 is 320 - 40 =
// 280 and the screen runs from 200 to 440.
void film_begin_animation_view() {
    if (!film.filmWindow) return;
    const int32_t h = film.filmStripHeight;
    const int32_t x0 = film.filmWindowWidth / 2 - film.filmThumbWidth / 2;
    const plat::Rect client = plat::get_client_rect(film.filmWindow);
    const plat::Rect strip{client.left, client.top, client.right, client.top + h - 1};
    const plat::Rect screen{x0 - 2 * h / 3, client.top, x0 + film.filmThumbWidth + 2 * h / 3, client.top + h - 1};
    // begin_paint clips drawing to the invalid region, so without this the fills below might not
    // appear.
    plat::invalidate_rect(film.filmWindow, &strip, false);
    plat::PaintStruct ps;
    if (plat::Hdc dc = plat::begin_paint(film.filmWindow, ps)) {
        plat::fill_rect(dc, strip, plat::Hbrush(plat::get_stock_object(plat::GRAY_BRUSH)));
        plat::fill_rect(dc, screen, plat::Hbrush(plat::get_stock_object(plat::BLACK_BRUSH)));
        plat::end_paint(film.filmWindow, ps);
    }
    plat::validate_rect(film.filmWindow, &strip);
    film.filmAnimRect = {x0, h / 8, x0 + film.filmThumbWidth, h / 8 + film.filmThumbHeight};
}

void film_end_animation_view() {
    if (film.filmWindow) plat::invalidate_rect(film.filmWindow, nullptr, false);
}

// Draws first and advances afterwards, so between ticks filmAnimFrame is the frame to be shown
// next.
void film_animate_step() {
    const int32_t n = film.totalFrames;
    if (film.filmWindow) {
        plat::invalidate_rect(film.filmWindow, &film.filmAnimRect, false);
        plat::PaintStruct ps;
        if (plat::Hdc dc = plat::begin_paint(film.filmWindow, ps)) {
            if (!film.filmMemoryDc) film.filmMemoryDc = plat::create_compatible_dc(dc);
            // The thumbnail array is only read inside the store's frames; a shrunk count shows black.
            const int32_t i = film.filmAnimFrame;
            const plat::Hbitmap thumb =
                film.filmFrameBitmaps && i >= 0 && i < std::min({n, film.filmStoreCount, film.filmThumbSlots}) ? film.filmFrameBitmaps[i] : 0;
            if (thumb && film.filmMemoryDc) {
                const plat::Hgdiobj old = plat::select_object(film.filmMemoryDc, thumb);
                plat::bit_blt(dc, film.filmAnimRect.left, film.filmAnimRect.top, film.filmThumbWidth,
                              film.filmThumbHeight, film.filmMemoryDc, 0, 0, plat::SRCCOPY);
                // A bitmap fits into one DC at a time and cannot be deleted while selected, so the
                // thumbnail is let go before the tick ends.
                plat::select_object(film.filmMemoryDc, old);
            } else {
                plat::fill_rect(dc, film.filmAnimRect, plat::Hbrush(plat::get_stock_object(plat::BLACK_BRUSH)));
            }
            plat::end_paint(film.filmWindow, ps);
        }
    }
    // Without back-and-forth play the direction is set afresh on every tick; with it, filmPongStep
    // carries the direction from tick to tick and turns at the ends.
    if (!film.filmPong) film.filmPongStep = film.filmReverse ? -1 : 1;
    // A wrap puts the index one place outside the range so that the addition below lands on the
    // far end. With 5 frames, forward goes 4, -1, 0 and reverse goes 0, 5, 4, while back-and-forth
    // turns from 4 to 3 and from 0 to 1.
    if (film.filmAnimFrame >= n - 1) {
        if (film.filmPong)
            film.filmPongStep = -1;
        else if (film.filmPongStep > 0)
            film.filmAnimFrame = -1;
    } else if (film.filmAnimFrame <= 0) {
        if (film.filmPong)
            film.filmPongStep = 1;
        else if (film.filmPongStep < 0)
            film.filmAnimFrame = n;
    }
    film.filmAnimFrame += film.filmPongStep;
    // One frame (or none) keeps the index at 0; a shrunk count brings it back inside.
    if (n <= 1) film.filmAnimFrame = 0;
    film.filmAnimFrame = std::clamp(film.filmAnimFrame, 0, std::max(n - 1, 0));
}

int16_t film_set_speed(int32_t speed) {
    film.filmSpeed = int16_t(std::clamp(speed, 0, 100));
    const int32_t period = film_animation_period(film.filmSpeed);
    if (period == film.filmTimerPeriod || !film.filmWindow) return 0;
    film.filmTimerPeriod = period;
    plat::kill_timer(film.filmWindow, kFilmTimer);
    // The old timer is already gone, so a failure takes the steps of stop_animation except the
    // kill.
    if (plat::set_timer(film.filmWindow, kFilmTimer, uint32_t(period)) == 0) {
        film.filmAnimating = 0;
        check_animate_item(false);
        film_end_animation_view();
        show_note("System was unable to provide Timer.", nullptr);
    }
    return 0;
}

namespace {
using namespace frame_rate_ids;
int32_t rateAtOpening = 70;  // Cancel puts it back

// m must be at least 1, which the callers ensure. Both conversions round down, but not below 1: 40
// ms gives 25 frames per second and 2800 / 1000 = 2 jiffies, at 70 jiffies a second.
int32_t fps_of(int32_t m) { return std::max(1000 / m, 1); }
int32_t jiffies_of(int32_t m) { return std::max(m * 70 / 1000, 1); }
// Keeps the low 16 bits, so 65576 reads as 40. With at most 65535, the products with 70 and 1000
// stay within 32 bits.
int32_t typed(plat::Hwnd dialog, uint32_t id) { return int32_t(uint16_t(plat::get_dlg_item_uint(dialog, id))); }

void show_rate(plat::Hwnd dialog, int32_t m, int32_t fps, int32_t jiffies) {
    plat::set_dlg_item_uint(dialog, kMillisEdit, uint32_t(m));
    plat::set_dlg_item_uint(dialog, kFpsEdit, uint32_t(fps));
    plat::set_dlg_item_uint(dialog, kJiffiesEdit, uint32_t(jiffies));
}

// Enter converts from the edit with the focus and moves the focus on.
void convert_from_focus(plat::Hwnd dialog) {
    const plat::Hwnd focus = plat::get_focus();
    if (focus == plat::get_dlg_item(dialog, kMillisEdit)) {
        const int32_t m = typed(dialog, kMillisEdit);
        film.animMillis = m ? m : 40;
        show_rate(dialog, film.animMillis, fps_of(film.animMillis), jiffies_of(film.animMillis));
        plat::set_focus(plat::get_dlg_item(dialog, kFpsEdit));
    } else if (focus == plat::get_dlg_item(dialog, kFpsEdit)) {
        int32_t fps = typed(dialog, kFpsEdit);
        if (fps == 0) fps = 25;
        film.animMillis = 1000 / fps ? 1000 / fps : 40;
        // The typed rate is shown as it stands: 60 gives 16 ms, and fps_of(16) would turn it into
        // 62.
        show_rate(dialog, film.animMillis, fps, jiffies_of(film.animMillis));
        plat::set_focus(plat::get_dlg_item(dialog, kJiffiesEdit));
    } else if (focus == plat::get_dlg_item(dialog, kJiffiesEdit)) {
        int32_t jiffies = typed(dialog, kJiffiesEdit);
        if (jiffies == 0) jiffies = 7;
        film.animMillis = jiffies * 1000 / 70 ? jiffies * 1000 / 70 : 40;
        show_rate(dialog, film.animMillis, fps_of(film.animMillis), jiffies);
        plat::set_focus(plat::get_dlg_item(dialog, kMillisEdit));
    }
}
}  // namespace

int64_t frame_rate_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    using namespace plat;
    if (film.animMillis <= 0) film.animMillis = 40;
    const int32_t m = film.animMillis, fps = fps_of(m), jiffies = jiffies_of(m);
    switch (message) {
        case WM_INITDIALOG:
            show_rate(dialog, m, fps, jiffies);
            rateAtOpening = m;
            return 1;
        case WM_CLOSE:
            // Unlike Cancel, the close box keeps a duration that Enter has already applied.
            end_dialog(dialog, 2);
            return 1;
        case WM_COMMAND:
            switch (command_id(wParam)) {
                case kOk: {
                    // An edit counts as changed when it differs from the value computed from the
                    // current duration, and the first such edit wins in the order milliseconds,
                    // frames, jiffies. With 40, 25 and 2 shown, typing 50 and 10 into the first
                    // two gives 50 ms.
                    const int32_t typedMillis = typed(dialog, kMillisEdit), typedFps = typed(dialog, kFpsEdit),
                                  typedJiffies = typed(dialog, kJiffiesEdit);
                    // A typed 0 would stop the clock of the time display and the files; it keeps 40.
                    if (typedMillis != m) {
                        film.animMillis = typedMillis ? typedMillis : 40;
                    } else if (typedFps != fps) {
                        const int32_t f = typedFps ? typedFps : 25;
                        film.animMillis = 1000 / f ? 1000 / f : 40;
                    } else if (typedJiffies != jiffies) {
                        const int32_t j = typedJiffies ? typedJiffies : 7;
                        film.animMillis = j * 1000 / 70;
                    }
                    if (film.filmWindow) invalidate_rect(film.filmWindow, nullptr, false);
                    end_dialog(dialog, 1);
                    return 1;
                }
                // Enter arrives as the standard id 1, while kOk is an id of its own, so Enter
                // converts and leaves the dialog open.
                case 1:
                    convert_from_focus(dialog);
                    return 1;
                case kCancel:
                case 2:
                    film.animMillis = rateAtOpening;
                    end_dialog(dialog, 2);
                    return 1;
                case kHelp:
                    open_help("Animation Speed Controls");
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

int64_t eject_film_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    using namespace plat;
    switch (message) {
        case WM_INITDIALOG:
            return 1;
        case WM_CLOSE:
            end_dialog(dialog, 2);
            return 1;
        case WM_COMMAND:
            switch (command_id(wParam)) {
                case eject_ids::kSaveFirst:
                    // film_save_cmd answers 1 for a cancelled file dialog or a failed write, and
                    // the frames then stay.
                    if (film_save_cmd() == 0) film_eject_all();
                    end_dialog(dialog, 1);
                    return 1;
                case 1:
                    film_eject_all();
                    end_dialog(dialog, 1);
                    return 1;
                case eject_ids::kCancel:
                case 2:
                    end_dialog(dialog, 2);
                    return 1;
                case eject_ids::kHelp:
                    open_help("Eject Film");
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

void film_eject_all() {
    // Exports, film reads and film writes raise filmInUse while their progress display dispatches
    // messages, so this can be reached while they still need the frames.
    if (film.filmInUse) {
        show_busy_note();
        return;
    }
    film_eject();
    film.filmDirtyFrame = -1;
}
