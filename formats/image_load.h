// Loading an image file, the reader chosen by the file's first bytes.
#pragma once

struct Image;

// The new image, or the one given to be replaced (may be null) after the loader's or the
// reader's own message.
Image* load_image_file(Image* replace, const char* path);
