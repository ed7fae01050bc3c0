// The Load Image and Save Image as commands.
#pragma once

#include <cstdint>

struct Image;

// Load Image: a file dialog, then the image is read and shown. 0 loaded, 1 not.
int16_t load_image_cmd();
// Saves the image as the output file type says, after a file dialog. 0 saved, 1 not.
int16_t save_image_cmd(Image* image);
