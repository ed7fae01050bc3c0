// The list of images the program holds (core.theimgs, in the order they came); it owns every
// image in it, and each image is in it once.
#pragma once

#include <cstdint>

struct Image;

// Lists the image and shows it: in view 0 while that is empty, else in a new view, rendered at
// once. The first image becomes the source. 0, or 1 when the list cannot take it (the caller
// still owns it); a view that cannot be made leaves the image listed without one.
int16_t image_list_add_and_show(Image* image);
// The image's index in the list, or -1.
int32_t image_list_find(const Image* image);
// Takes the image out of the list without freeing it; answers 0, or 1 when it was not listed.
int16_t image_list_remove(Image* image);
