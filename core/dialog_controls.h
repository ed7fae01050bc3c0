// The controls that the settings dialogs of several folders share: a scroll bar paired with an
// edit box, a check box, and a colour swatch painted into the dialog.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types.h"

// The scroll bar's range := minimum..maximum (not redrawn), its position := value (redrawn),
// then, with an edit box id that is not 0, the box shows value as a signed number. The value is
// not held to the range here: a setting from a file shows as it is in the box. Answers 0.
int16_t set_slider(plat::Hwnd dialog, uint32_t bar, uint32_t edit, int32_t value, int32_t minimum, int32_t maximum);

// What a horizontal scroll bar's message makes of a setting's value: line steps of 1, page steps
// of 10, the thumb's position while it is held and where it is let go; none for a code that moves
// nothing (top, bottom, end of scrolling). In 64 bits, so a step from either end of int32 cannot
// wrap before the caller holds it to its range.
std::optional<int64_t> scroll_bar_value(uint32_t code, int64_t value, int32_t thumb);

// Checks the button for a state other than 0, else unchecks it. Answers 0.
int16_t set_check(plat::Hwnd dialog, uint32_t button, int32_t state);

// Paints the rectangle at once, outside a paint message too: a black frame filled with the
// colour, of which only the low byte of each channel counts. Answers 0.
int16_t paint_color_swatch(plat::Hwnd window, const plat::Rect& r, int32_t red, int32_t green, int32_t blue);

// The same for a colour given as hue 0..360, saturation and value 0..255 (held to those).
int16_t paint_hsl_swatch(plat::Hwnd window, const plat::Rect& r, int32_t hue, int32_t saturation, int32_t value);
