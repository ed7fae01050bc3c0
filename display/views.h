// The view windows ("viewClass") and the per-view tables of display/state.h, indexed by view
// number 0 .. viewCount - 1 in the order the views were made. Every table holds exactly
// viewCount entries; closing a view moves the later ones down, so a window's number changes.
#pragma once

#include <cstdint>
#include <string>

#include "display/zoom.h"  // a view's zoom and scrolling, which the views' users call with them
#include "platform/types.h"

struct Image;

// Start-up, before the first view: 0, or 1 when the tables cannot be had.
int16_t view_tables_alloc();
// Shut-down, after the views are gone. Answers 0.
int16_t view_tables_free();
// A new, empty view at the next cascaded place, shown with the start-up show command and
// accepting dropped files: 0, or 1 when the window or its table entries cannot be made.
int16_t view_create_window();
// The view number of a window, or -1.
int32_t view_find(plat::Hwnd window);
// The image of view v, null for no such view or an empty one.
Image* view_image(int32_t v);
// The first view (lowest number) that shows the image, or -1.
int32_t view_of_image(const Image* image);
// The caption of view v: "View" while empty, "View - name", or with several views of its image
// "View[k] - name", k counting that image's views in view order ("Alpha" for alpha views).
std::string view_title(int32_t v);
// Sets the caption of every view of the image: "View - name", or with several views of it
// "View[k] - name", k counting its views in view order ("Alpha" for alpha views). Answers 0.
int16_t view_update_titles(Image* image);
// Closes one view and, with an image's last view, the image (asking to save a changed one):
// 0 closed; 1 kept (cancelled, the save failed), no view, or refused because a save question
// or a view's render is under way.
int16_t view_close(plat::Hwnd window);
// Closes every image (offering each changed one for saving) and every view: 0, or 1 when the
// user cancelled or a save failed (the images not yet reached stay).
int16_t image_list_close_all();
// Destroys every view window, deletes the cached bitmaps and empties the tables. Answers 0.
int16_t view_destroy_all();
// Another view of an image already listed, an alpha view when display.newViewAlpha is set (which
// this clears). Answers 0.
int16_t view_open_another(Image* image);
