// Painting the windows that show pictures: a view's render becomes its cached bitmap, which
// later paints blit again; a band of rows can be rendered into that bitmap after an operation.
// The film window's rendering and painting are the film strip's: these hand them over.
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "platform/types.h"

// Drops the view's cached bitmap and renders its whole client area into display.viewDib:
// 1 rendered, 0 failed (or the window is no view). The film window always answers 1.
int16_t render_window(plat::Hwnd window);
// Inside the view's paint after render_window: turns viewDib into the view's new cached bitmap,
// blits it and frees viewDib. Nothing is drawn when the render failed.
void view_paint(plat::Hwnd window);
// Blits the cached bitmap over the whole client area: 0, or 1 when the window is no view.
int16_t view_repaint_from_cache(plat::Hwnd window);
// Renders window rows y1 .. y2 of view v again (whole rows: x1 and x2 do not narrow it) into
// its cached bitmap and blits it: 0, or 1 when rendering failed. A view with no cached bitmap
// gets no new picture.
int16_t view_rerender_rect(int32_t v, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// A logical palette of a locked packed DIB's colour table (or, for a DIB without one, of the
// palette of the image in view 0), or 0.
plat::Hpalette palette_create_from_dib(const uint8_t* dib);
// A moveable block: the DIB's 40-byte header, then the 16-bit indices 0 .. n - 1 of its n
// colours, for setting bits by palette index; 0 when the DIB has no colour table or no memory.
MemHandle dib_palette_index_header(const uint8_t* dib);
// At exit: frees the render not yet painted, the last palette and index header, the error rows
// and the film's DIB. Answers 0.
int16_t render_free_buffers();
// Paints the whole client area of the window grey, or black when red is below 60. Answers 0.
int16_t window_fill_background(plat::Hwnd window, int16_t red, int16_t green, int16_t blue);
