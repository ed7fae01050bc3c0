// The list of images the program holds; it owns every image that is shown.
#pragma once

#include <cstdint>
#include <vector>

struct Image;

// Adds the image to the list (and, once views exist, shows it); the first image becomes the source.
void image_list_add_and_show(Image* image);
// Takes the image out of the list without freeing it; answers 0, or 1 when it was not listed.
int16_t image_list_remove(Image* image);
