// Rendering an image into a packed device-independent bitmap in one of the eight display modes.
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "platform/types.h"

struct Image;

// Display modes (display.displayMode): 0 RGB 24-bit, 1 256 colour, 2 256 grey, 3 16 colour,
// 4 16 grey, 5 black and white, 6 RGB 16-bit, 7 64 grey.
constexpr int16_t kDisplayModes = 8;

// Renders the image into a new packed DIB: a moveable tracked block holding the 40-byte header,
// the colour table (blue, green, red, 0 per entry) and the bits, bottom scan line first. With a
// window the DIB is the client size plus one each way and follows the view's zoom box (an alpha
// view shows the alpha byte as grey); without one (0) it has the image's size. firstRow..lastRow
// are window rows counted from the top; a band's scan lines are stored from the start of the bits.
// Rows outside the picture have no scan lines; a mode outside 0..7 renders as mode 0. The
// previous DIB, when given, is freed. Answers the new DIB's handle, unlocked, or 0 after a
// message, or for no image (the caller stores the answer in place of its old handle).
MemHandle render_image_dib(Image* image, plat::Hwnd window, MemHandle previous, int16_t mode, int32_t firstRow,
                           int32_t lastRow);

// The error carried from pixel to pixel along a scan line of the dithered modes, per channel.
struct DitherCarries {
    int r = 0, g = 0, b = 0;
};
// Makes display's error rows (rdith, gdith, bdith) at least `width` wide, rounded up to 32 when
// they grow (their content is then lost). False after the note "Not enough memory to render".
bool render_error_rows(int32_t width);
// One scan line in a display mode, as render_image_dib makes it, for renders that sample a
// picture in their own way (the film's thumbnails): column x of the line shows the pixel at
// source + 4 * columns[x]; it is written to out packed as the mode's DIB rows are, dithered with
// display's error rows (at least width wide) and the carries, rightwards or, in the serpentine
// modes 1, 3, 4 and 5, leftwards. The caller clears the rows and carries when it wants.
void render_dib_line(int16_t mode, const uint8_t* source, const int32_t* columns, int32_t width, bool rightward,
                     DitherCarries& carries, uint8_t* out);

// Bits a pixel and colour-table entries of a display mode's DIB (mode 0..7).
struct DisplayModeForm {
    int16_t bits, colors;
};
DisplayModeForm display_mode_form(int16_t mode);
// The colour table of a mode's DIB, its colors entries of blue, green, red and 0. Mode 3's 16
// colours show one below the palette, or the palette's own values with exactPalette16 (for a
// render that measures its dithering error against them).
void render_color_table(int16_t mode, uint8_t* table, bool exactPalette16);
// The grey shown for level index (0..63) of the 64-grey mode.
inline int grey64_level(int index) { return index * 4 + index / 16; }

// The default 256-entry palette: a 7 x 8 x 4 colour cube, then 32 greys. Answers 0.
int16_t palette_fill_default(uint8_t* red, uint8_t* green, uint8_t* blue);
