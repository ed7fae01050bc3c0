// Autodesk FLI (320 x 200) and FLC animations: one frame read as an image, the first frames read
// into a film frame array, and frames written one call at a time or all of them in one call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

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

// Writes frames 0 .. count - 1 as a new animation at path: the file of write_flic_frame(
// frameOf(k), path, k, count) called for k = 0, 1, ... until one fails, byte for byte, with its
// answer and its refusals (no image, too large, too many frames, another size than frame 0);
// no frame after a failing one is written. The file stays open from the first frame to the
// last, so a write that fails (a full disk) is told as a failure, though not always with the
// message the frame-by-frame calls would have given at that byte. The frames are reduced to 256
// colours on the core row pool (core/parallel_rows), a bounded window of them ahead of the
// writing, and written in order on the calling thread. frameOf(k) is called on the calling
// thread, in order of k, at most two windows ahead of the writing; its image must stay as it is
// until frame k has been written. before(k), when given, is called on the calling thread just
// before frame k is written or refused (for a frames bar). The images are left locked or
// unlocked as the frame-by-frame calls leave them. 0 written; 1 after the user was told (or, as
// there, for a frame without an image or pixels), or with no count or path.
int16_t write_flic_frames(int32_t count, const std::function<Image*(int32_t)>& frameOf, const char* path,
                          const std::function<void(int32_t)>& before = {});
