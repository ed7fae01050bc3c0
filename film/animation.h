// The film animation and the animation frame rate.
#pragma once

#include <cstdint>

#include "platform/types.h"

constexpr uint32_t kFilmTimer = 1110;  // the animation and the arrows' repeat share it

// Milliseconds between two animation frames at the speed (0..100).
int32_t film_animation_period(int32_t speed);
// Starts or stops the animation; a note when no timer can be had, message 19 when the film strip
// is not shown. Answers 0.
int16_t film_toggle_animation();
// One timer tick: shows frame filmAnimFrame and moves on (forward, reverse or back and forth).
void film_animate_step();
// The animation's black screen in the strip area, and the return to the strip.
void film_begin_animation_view();
void film_end_animation_view();
// The speed slider moved to speed (0..100): a new period restarts the timer. Answers 0.
int16_t film_set_speed(int32_t speed);

// The dialog procedures of "RateDlg" (milliseconds, frames per second and jiffies per frame)
// and "EjectDlg" (eject, or save first and eject when the save went).
int64_t frame_rate_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t eject_film_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
// Every frame emptied, every thumbnail to be drawn again.
void film_eject_all();
