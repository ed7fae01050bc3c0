// The view windows ("viewClass") and the per-view tables, indexed by view number
// 0 .. viewCount - 1 in the order the views were made.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

struct Image;

// 0, or 1 when the tables cannot be had.
int16_t view_tables_alloc();
int16_t view_tables_free();
// A new, empty view at the next cascaded place: 0, or 1 when it cannot be made.
int16_t view_create_window();
// The view number of a window, or -1.
int32_t view_find(plat::Hwnd window);
// Closes one view and, with an image's last view, the image (asking to save a changed one):
// 0 closed, 1 kept or no view.
int16_t view_close(plat::Hwnd window);
// Closes every image (offering each changed one for saving) and every view: 0, or 1 when the
// user cancelled or a save failed (the images not yet reached stay).
int16_t image_list_close_all();
// Destroys every view window and empties the tables. Answers 0.
int16_t view_destroy_all();
// Another view of an image already listed. Answers 0.
int16_t view_open_another(Image* image);
// 0, or 1 when the window is no view.
int16_t view_unzoom(plat::Hwnd window);
int16_t view_zoom_to_rect(plat::Hwnd window, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

