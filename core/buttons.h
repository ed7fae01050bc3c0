// Drawn push buttons and horizontal sliders: controls painted straight into the client area of
// ordinary windows, all kept in one table and known by (owner window, command id). A window
// redraws its controls with buttons_draw_window when it paints, forwards its left-button press,
// moves and release to buttons_track_mouse (phases 0, 1, 2) and acts when the id answered at the
// release equals the id answered at the press.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/types.h"

constexpr int16_t kMaxButtons = 200;
constexpr int32_t kButtonTextSlot = 20;  // a text line holds at most 19 characters

constexpr int16_t kPushButton = 0;
constexpr int16_t kSlider = 1;

// 0, or 1 after message 54 when a block could not be had (what was obtained stays for
// buttons_free).
int16_t buttons_init();
void buttons_free();
int16_t buttons_remove_window(plat::Hwnd window);

// 0, or 1 when the table is full (nothing changes). text: "upper\nlower" or one line; may be null.
int16_t button_add(plat::Hwnd window, int16_t id, int16_t left, int16_t top, int16_t right, int16_t bottom,
                   const char* text, plat::Hbitmap bitmap);
int16_t slider_add(plat::Hwnd window, int16_t id, int16_t left, int16_t top, int16_t right, int16_t bottom,
                   const char* label, plat::Hbitmap thumb, int32_t value);

void buttons_draw_window(plat::Hwnd window);
void button_draw(plat::Hwnd window, int16_t index);
void button_set_pressed(plat::Hwnd window, int16_t id, int16_t pressed);
void button_redraw(plat::Hwnd window, int16_t id);
void slider_draw(plat::Hwnd window, int16_t id, int32_t value);

// phase 0 press, 1 move with the button held, 2 release. Answers the id of the last control of
// the window under the point, or -1.
int16_t buttons_track_mouse(plat::Hwnd window, int32_t x, int32_t y, int16_t phase);

int16_t button_set_bitmap(plat::Hwnd window, int16_t id, plat::Hbitmap bitmap);
int16_t button_move(plat::Hwnd window, int16_t id, int16_t left, int16_t top);
int16_t button_set_rect(plat::Hwnd window, int16_t id, int16_t left, int16_t top, int16_t right, int16_t bottom,
                        int16_t value);
int16_t slider_set_value(plat::Hwnd window, int16_t id, int32_t value);
void slider_move_thumb(plat::Hwnd window, int16_t index, int32_t value);

// Draws at once, clipped through the window's paint cycle to u: u is marked invalid without
// erasing, drawn, then marked valid. The toolbar's bands are drawn the same way.
void paint_through_cycle(plat::Hwnd window, const plat::Rect& u, const std::function<void(plat::Hdc)>& draw);
// Fills (left, top)-(right, bottom), right and bottom excluded, with a stock brush.
void fill_stock(plat::Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t stock);

// Index of the first entry of (window, id), or -1.
int16_t button_find(plat::Hwnd window, int16_t id);
// Thumb centre of a slider drawn from track start tx to right edge x2 at the value.
int32_t slider_thumb_x(int32_t tx, int32_t x2, int32_t value);

