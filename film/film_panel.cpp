/*
 * Paints the film window's control panel and turns presses on it into frame moves, play and stop,
 * eject and speed changes. film_paint_controls makes or places the controls and fills in the
 * counters. film_mouse follows a press from button down to release and hands the control's id to
 * film_button, which acts on the shared film state. film_repeat_tick sends a held arrow down the
 * same path. Frame moves go through position, which may tell the next paint to leave the panel
 * alone. The press, the hover and the button row live in file variables that film_panel_reset
 * clears.
 */
#include "film/film_panel.h"

#include <algorithm>
#include <cstdio>

#include "core/buttons.h"
#include "core/dialog_run.h"
#include "core/hooks.h"
#include "core/messages.h"
#include "core/state.h"
#include "film/animation.h"
#include "film/film_window.h"
#include "film/state.h"
#include "platform/gdi.h"
#include "platform/font.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {
// kStopIdle is only a bitmap, shown on the stop button while nothing plays; no control is added
// under that id.
constexpr int16_t kHelp = 9700, kPlay = 9701, kFirst = 9702, kLast = 9703, kBack8 = 9704, kForward8 = 9705,
                  kStop = 9706, kEject = 9707, kFrameSlider = 9708, kStopIdle = 9709, kRight = kFilmArrowRight,
                  kLeft = kFilmArrowLeft, kSpeedSlider = 9712;
constexpr uint32_t kRepeatMs = 500;

// film_paint_controls compares this with the row it works out now, and a difference makes it
// remove and remake the controls.
int32_t buttonRow = -1;  // the top of the button row when the controls were made
int16_t filmPanelSkip = 0;  // the strip moved: the next paint leaves the panel alone
// Negative while no control is held; film_mouse then ignores moves and releases.
int16_t filmPressedButton = -1;
// The control under the pointer during a press. An arrow repeats only while this equals
// filmPressedButton.
int16_t filmHoverButton = -1;

plat::Hbrush stock(int32_t id) { return plat::Hbrush(plat::get_stock_object(id)); }

// An empty film answers 0, not -1, so the clamp in position always has a valid range.
int32_t last_frame() { return std::max(film.totalFrames - 1, 0); }

// Moves the strip to the current frame; when it moved, the paint that follows skips the panel.
void position(plat::Hwnd window, int32_t frame) {
    plat::bring_window_to_top(window);
    // Callers pass targets past either end and rely on this clamp: back 8 from frame 3 asks for -5
    // and lands on 0.
    film.filmCurrentFrame = std::clamp(frame, 0, last_frame());
    const int32_t before = film.filmStripOffset;
    film_center_current();
    if (film.filmStripOffset != before) filmPanelSkip = 1;
}

// Looks through the store's slots, not totalFrames, because a slot may be empty. A film with no
// table, or with only empty slots, has nothing to eject.
bool has_frame_image() {
    if (!film.filmFrames) return false;
    for (int32_t i = 0; i < film.filmStoreCount; ++i)
        if (film.filmFrames[i]) return true;
    return false;
}

void write_text(plat::Hwnd window, const plat::Rect& text, int32_t top, const std::string& s) {
    // Painting is clipped to the invalid area, so the rectangle is invalidated first, or the fill
    // and the text might not show.
    plat::invalidate_rect(window, &text, false);
    plat::PaintStruct ps;
    const plat::Hdc dc = plat::begin_paint(window, ps);
    if (!dc) return;
    plat::fill_rect(dc, text, stock(plat::GRAY_BRUSH));
    plat::set_bk_color(dc, plat::rgb(127, 127, 127));
    plat::text_out(dc, text.left + 2, top, s);
    plat::end_paint(window, ps);
}

// Two pixels in from each edge keeps new text off the bevel, so the counters can be rewritten
// without redrawing their boxes: 300 to 370 becomes 302 to 368.
plat::Rect inset(plat::Rect r) { return {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}; }
}  // namespace

plat::Rect film_counter_box(int32_t clientHeight) { return {300, clientHeight - 24, 370, clientHeight - 2}; }
plat::Rect film_time_box(int32_t clientHeight) { return {375, clientHeight - 24, 470, clientHeight - 2}; }

// Only the box's right edge is read, so a height of 0 serves. The bevel also colours column 470,
// hence a width of 471.
plat::Point film_panel_extent() {
    // The sliders' tops lie 51 above the bottom (the button row at 24, the arrow row 25 above it).
    return {film_time_box(0).right + 1, 51};
}

std::string film_counter_text(int32_t frame, int32_t total) {
    char text[40];
    std::snprintf(text, sizeof text, "%3ld /%3ld", long(frame) + 1, long(total));
    return text;
}

std::string film_time_text(int32_t frame, int32_t millisPerFrame) {
    // The product is taken in 64 bits because a long film could overflow 32. Frame 1501 at 40 ms
    // is 60040 ms, shown as "01:00.040". Minutes wrap at 60.
    const int64_t t = int64_t(frame) * millisPerFrame;
    char text[40];
    std::snprintf(text, sizeof text, "%02ld:%02ld.%03ld", long(t / 1000 / 60 % 60), long(t / 1000 % 60),
                  long(t % 1000));
    return text;
}

int32_t film_frame_slider_value(int32_t frame, int32_t total) {
    if (total <= 1) return 0;  // one frame: the slider rests at its start
    // Dividing by total - 1 puts the last frame exactly at 1000: frame 5 of 11 gives 5 * 1000 / 10
    // = 500.
    return int32_t(std::clamp<int64_t>(int64_t(frame) * 1000 / (total - 1), 0, 1000));
}

void film_draw_sunken_box(plat::Hwnd window, const plat::Rect& box) {
    plat::invalidate_rect(window, &box, false);
    plat::PaintStruct ps;
    const plat::Hdc dc = plat::begin_paint(window, ps);
    if (!dc) return;
    plat::fill_rect(dc, box, stock(plat::GRAY_BRUSH));
    const plat::Hpen dark = plat::create_pen(plat::PS_SOLID, 2, plat::rgb(63, 63, 63));
    const plat::Hpen light = plat::create_pen(plat::PS_SOLID, 2, plat::rgb(191, 191, 191));
    // The old pen is kept so that it can be selected back before the two new ones are deleted; a
    // pen still selected into a context must not be deleted.
    const plat::Hgdiobj old = plat::select_object(dc, dark);
    plat::move_to(dc, box.left, box.bottom);
    plat::line_to(dc, box.left, box.top + 1);
    plat::line_to(dc, box.right, box.top + 1);
    plat::select_object(dc, light);
    plat::move_to(dc, box.left + 1, box.bottom);
    plat::line_to(dc, box.right, box.bottom);
    plat::line_to(dc, box.right, box.top + 2);
    plat::select_object(dc, old);
    plat::delete_object(dark);
    plat::delete_object(light);
    plat::end_paint(window, ps);
}

void film_paint_counter_boxes() {
    if (!film.filmWindow) return;
    const int32_t h = plat::get_client_rect(film.filmWindow).height();
    film_draw_sunken_box(film.filmWindow, film_counter_box(h));
    film_draw_sunken_box(film.filmWindow, film_time_box(h));
}

// Both texts use the counter's top, as the two boxes share one row. The slider is set here too, so
// that it agrees with the numbers beside it.
void film_paint_counters() {
    if (!film.filmWindow) return;
    const int32_t h = plat::get_client_rect(film.filmWindow).height();
    const plat::Rect counter = inset(film_counter_box(h)), time = inset(film_time_box(h));
    write_text(film.filmWindow, counter, counter.top, film_counter_text(film.filmCurrentFrame, film.totalFrames));
    write_text(film.filmWindow, time, counter.top, film_time_text(film.filmCurrentFrame, film.animMillis));
    slider_set_value(film.filmWindow, kFrameSlider, film_frame_slider_value(film.filmCurrentFrame, film.totalFrames));
}

int16_t film_paint_controls() {
    const plat::Hwnd window = film.filmWindow;
    // Runs even when the panel itself is skipped, so the index is put right on each call. With 5
    // frames left, an index of 9 and currentFrame 3, it becomes 2. If that is too high as well the
    // last frame is taken, and an empty film's -1 ends as 0.
    if (film.filmCurrentFrame > film.totalFrames - 1) film.filmCurrentFrame = film.currentFrame - 1;
    if (film.filmCurrentFrame > film.totalFrames - 1) film.filmCurrentFrame = film.totalFrames - 1;
    if (film.filmCurrentFrame < 0) film.filmCurrentFrame = 0;
    // The flag serves for one paint only: it is cleared here, and the paint after this one draws
    // the panel again.
    if (filmPanelSkip) {
        filmPanelSkip = 0;
        return 0;
    }
    if (!window) return 0;
    const plat::Rect client = plat::get_client_rect(window);
    const plat::Rect panel{client.left, film.filmStripHeight - 1, client.right, client.bottom};
    plat::invalidate_rect(window, &panel, false);
    plat::PaintStruct ps;
    if (const plat::Hdc dc = plat::begin_paint(window, ps)) {
        plat::fill_rect(dc, panel, stock(plat::GRAY_BRUSH));
        plat::fill_rect(dc, plat::Rect{panel.left, panel.top, panel.right, panel.top + 1}, stock(plat::BLACK_BRUSH));
        plat::end_paint(window, ps);
    }
    // The rows hang from the bottom edge: in a client area 200 high, y is 176 and y2 is 151.
    const int32_t y = client.height() - 24, y2 = y - 25, r = client.right;
    // Only a change of height remakes the controls. A change of width keeps them, and the arrows
    // and sliders are placed anew further down.
    if (film.filmButtonsMade && y != buttonRow) {
        buttons_remove_window(window);
        film.filmButtonsMade = 0;
    }
    if (!film.filmButtonsMade) {
        // Only the id and the side edges differ between these buttons; all of them share the top y
        // and a height of 22.
        struct Made {
            int16_t id, left, right;
        };
        static constexpr Made row[] = {{kHelp, 3, 37},       {kPlay, 41, 75},     {kStop, 76, 110},
                                       {kFirst, 114, 148},   {kBack8, 149, 183},  {kForward8, 184, 218},
                                       {kLast, 219, 253},    {kEject, 257, 291}};
        for (const Made& b : row) {
            // The stop button keeps its own id and borrows the idle bitmap while no animation
            // runs.
            const int16_t bitmap = b.id == kStop && !film.filmAnimating ? kStopIdle : b.id;
            button_add(window, b.id, b.left, int16_t(y), b.right, int16_t(y + 22), nullptr, hooks.buttonBitmap(bitmap));
        }
        film.filmButtonsMade = 1;
        buttonRow = y;
        film_paint_counter_boxes();
        film_paint_counters();
        button_add(window, kLeft, int16_t(r / 2 + 6), int16_t(y2), int16_t(r / 2 + 26), int16_t(y2 + 17), nullptr,
                   hooks.buttonBitmap(kLeft));
        button_add(window, kRight, int16_t(r / 2 + 28), int16_t(y2), int16_t(r / 2 + 48), int16_t(y2 + 17), nullptr,
                   hooks.buttonBitmap(kRight));
        slider_add(window, kFrameSlider, 12, int16_t(y2 - 2), int16_t(r / 2), int16_t(y2 + 19), "Frame",
                   hooks.buttonBitmap(kFrameSlider),
                   film_frame_slider_value(film.filmCurrentFrame, film.totalFrames));
        slider_add(window, kSpeedSlider, int16_t(r / 2 + 58), int16_t(y2 - 2), int16_t(r - 12), int16_t(y2 + 19),
                   "Speed", hooks.buttonBitmap(kSpeedSlider), film.filmSpeed * 10);
        return 0;
    }
    button_move(window, kLeft, int16_t(r / 2 + 4), int16_t(y2));
    button_move(window, kRight, int16_t(r / 2 + 26), int16_t(y2));
    button_set_rect(window, kFrameSlider, int16_t(r / 32), int16_t(y2 - 2), int16_t(r / 2), int16_t(y2 + 19),
                    int16_t(film_frame_slider_value(film.filmCurrentFrame, film.totalFrames)));
    button_set_rect(window, kSpeedSlider, int16_t(r / 2 + 58), int16_t(y2 - 2), int16_t(r - 12), int16_t(y2 + 19),
                    int16_t(film.filmSpeed * 10));
    // The grey fill above covered the controls, so they are drawn again once they have their new
    // places.
    buttons_draw_window(window);
    film_paint_counter_boxes();
    film_paint_counters();
    return 0;
}

void film_button(plat::Hwnd window, int16_t id) {
    switch (id) {
        case kHelp:
            open_help("Filmstrip Controls");
            break;
        case kPlay:
            // Play while already playing must not toggle, as that would stop the film. The stop
            // bitmap is chosen from the flag after the toggle, so it shows whether the film really
            // runs.
            if (!film.filmAnimating) film_toggle_animation();
            button_set_bitmap(window, kStop, hooks.buttonBitmap(film.filmAnimating ? kStop : kStopIdle));
            break;
        case kStop:
            button_set_bitmap(window, kStop, hooks.buttonBitmap(kStopIdle));
            if (film.filmAnimating) film_toggle_animation();
            break;
        case kFirst: position(window, 0); break;
        case kBack8: position(window, film.filmCurrentFrame - 8); break;
        case kForward8: position(window, film.filmCurrentFrame + 8); break;
        case kLast: position(window, last_frame()); break;
        case kLeft: position(window, film.filmCurrentFrame - 1); break;
        case kRight: position(window, film.filmCurrentFrame + 1); break;
        case kEject:
            if (has_frame_image()) {
                // With -1 no single frame is marked, so the next strip render goes over all
                // frames.
                film.filmDirtyFrame = -1;
                run_main_dialog("EjectDlg", eject_film_dlg_proc);
            } else {
                message_box(56);
            }
            break;
        case kFrameSlider:
            // The inverse of film_frame_slider_value. Dividing by 1001 keeps the top value inside
            // the film: 1000 * 12 / 1001 is 11, the last index of 12 frames.
            position(window, int32_t(int64_t(core.sliderValue) * film.totalFrames / 1001));
            break;
        case kSpeedSlider: film_set_speed(core.sliderValue / 10); break;
        default: break;
    }
}

void film_mouse(plat::Hwnd window, uint32_t message, int64_t lParam) {
    const plat::Point p = plat::point_of(lParam);
    switch (message) {
        case plat::WM_LBUTTONDOWN:
            plat::bring_window_to_top(window);
            plat::set_focus(window);
            // With the capture the release arrives even outside the window, so a press cannot be
            // left hanging.
            plat::set_capture(window);
            filmPressedButton = buttons_track_mouse(window, p.x, p.y, 0);
            // 0 matches no arrow id, so nothing repeats until an arrow is known to be under the
            // pointer.
            filmHoverButton = 0;
            // The arrows act at once on the press and then repeat on the timer; the other controls
            // wait for the release or, for the Speed slider, the drag. During play the arrows do
            // nothing and no timer is set.
            if ((filmPressedButton == kLeft || filmPressedButton == kRight) && !film.filmAnimating) {
                filmHoverButton = filmPressedButton;
                film_button(window, filmPressedButton);
                plat::set_timer(window, kFilmTimer, kRepeatMs);
            }
            break;
        case plat::WM_MOUSEMOVE:
            if (filmPressedButton < 0) break;
            filmHoverButton = buttons_track_mouse(window, p.x, p.y, 1);
            // Speed follows the drag as it happens, while the Frame slider moves the strip only on
            // release.
            if (filmPressedButton == kSpeedSlider) film_button(window, kSpeedSlider);
            break;
        case plat::WM_LBUTTONUP:
        case plat::WM_RBUTTONUP: {
            plat::release_capture();
            if (filmPressedButton < 0) break;
            const int16_t pressed = filmPressedButton;
            // Cleared before the action runs: eject opens a dialog, and mouse messages handled
            // meanwhile must not find the old press.
            filmPressedButton = -1;
            const int16_t id = buttons_track_mouse(window, p.x, p.y, 2);
            // The repeat ends with the press wherever it is released, or its timer would tick on.
            if (pressed == kLeft || pressed == kRight) {
                if (!film.filmAnimating) plat::kill_timer(window, kFilmTimer);
            } else if (id == pressed || pressed == kFrameSlider || pressed == kSpeedSlider) {
                // A button acts only when released over itself, so sliding off cancels it. A
                // slider takes its value wherever the mouse is let go.
                film_button(window, pressed);
            }
            break;
        }
        default: break;
    }
}

// Sliding off a held arrow pauses the repeat and coming back resumes it, because film_mouse
// updates the hover on each move while the timer goes on.
void film_repeat_tick() {
    if ((filmPressedButton == kLeft || filmPressedButton == kRight) && filmHoverButton == filmPressedButton)
        film_button(film.filmWindow, filmPressedButton);
}

void film_panel_reset() {
    filmPressedButton = -1;
    filmHoverButton = -1;
    filmPanelSkip = 0;
    // No usual row is -1, so controls still marked as made are removed and made anew at the next
    // paint.
    buttonRow = -1;
}
