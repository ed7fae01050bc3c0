// Autodesk FLI (320 x 200) and FLC animations: one frame read as an image, the first frames read
// into a film frame array, and frames written one call at a time.
#pragma once

#include <cstdint>
#include <cstdio>

struct Image;

// Reads the frame that choose_file_frame names from the animation in the open stream, closes the
// stream and answers the new image (unlocked, tag "iflc", formatName "FLI/FLC", sourceFrame the
// 0-based frame), or null after a message or a cancelled choice. A frame that cannot be decoded
// ends the decoding: the image shows the picture as far as it was decoded.
Image* read_flic(std::FILE* file, const char* path);

// Reads the first min(totalFrames, frames of the file) frames into a new frame array of the film
// store (hooks.filmAllocFrameArray). Only once the whole animation has been read are totalFrames,
// frameWidth and frameHeight set to its frame count and size; null after a message, with all
// three as they were.
Image** read_flic_into_film(const char* path, int32_t& totalFrames, int32_t& frameWidth, int32_t& frameHeight);

// Writes the image as frame frame of the animation at path: frame 0, or a path with no file,
// creates the file (FLI for 320 x 200, FLC for any other size); a later frame is appended to the
// file there, which must have the image's size. After frame frameCount - 1 a ring frame (the
// first frame again) closes the loop. 0 written, 1 after the user was told.
int16_t write_flic_frame(Image* image, const char* path, int32_t frame, int32_t frameCount);
