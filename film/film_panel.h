// The film window's control panel: drawn buttons, the Frame and Speed sliders, the counters.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

// The one-frame arrows, which the arrow keys press too.
constexpr int16_t kFilmArrowLeft = 9711;
constexpr int16_t kFilmArrowRight = 9710;

// "  5 / 12": frame index 0-based, shown 1-based.
std::string film_counter_text(int32_t frame, int32_t total);
// "mm:ss.mmm" of the start time of the frame.
std::string film_time_text(int32_t frame, int32_t millisPerFrame);
// The frame slider's value 0..1000 for the frame; 0 for a film of one frame.
int32_t film_frame_slider_value(int32_t frame, int32_t total);

// The frame counter's and the time's boxes in a client area clientHeight high. The bevel is drawn
// on the right and bottom edges, so those columns and rows belong to the box.
plat::Rect film_counter_box(int32_t clientHeight);
plat::Rect film_time_box(int32_t clientHeight);
// The smallest client area that shows every control of the panel.
plat::Point film_panel_extent();

// Paints the panel, making its controls at the first paint and after a change of height. Answers 0.
int16_t film_paint_controls();
void film_paint_counter_boxes();
void film_draw_sunken_box(plat::Hwnd window, const plat::Rect& box);
// The frame counter, the time and the frame slider.
void film_paint_counters();
// The action of a panel control; other ids do nothing.
void film_button(plat::Hwnd window, int16_t id);
// The film window's mouse messages and the arrows' repeat on the timer.
void film_mouse(plat::Hwnd window, uint32_t message, int64_t lParam);
void film_repeat_tick();
// Forgets a press (the window closed).
void film_panel_reset();
