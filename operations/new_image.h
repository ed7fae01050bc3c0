// The New Image command's image. It lives with the operation controls, which it refreshes when
// they show a resize.
#pragma once

#include <cstdint>

// Builds and shows the image the New Image settings describe: 0 done, 1 failed.
int16_t create_new_image();
