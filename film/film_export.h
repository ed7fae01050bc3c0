// The film strip exported as an FLC animation or an AVI file, and the sequence run's frames
// written into one AVI file.
#pragma once

#include <cstdint>

struct Image;

// The export commands, each with its own file dialog and messages: 0 done or nothing to save
// (message 19), 1 when the dialog was cancelled.
int16_t film_save_flic_cmd();
int16_t film_save_avi_cmd(int16_t bits);

// Write every filled frame of the film store (the frames argument names it; every frame is taken
// from the store, which checks its index) to path, through a file beside it that replaces one at
// path only when complete. Empty frames are left out. 0 written, 1 failed after telling the user.
// The FLIC is an FLI for 320 x 200 frames, else an FLC, with the ring frame after the last; its
// frames are reduced a few ahead on threads and written in order (write_flic_frames), the file
// that frame-by-frame calls of write_flic_frame would write.
int16_t film_export_flic(const char* path, Image** frames);
// Frames of 24 bits, or of 8 with the default palette dithered (greys when chooseColors is 1),
// each a key frame of animMillis; a frame that cannot be written ends the export (message 73).
int16_t film_export_avi(const char* path, Image** frames, int16_t bits);

// The sequence AVI: armed before a run's first frame, each saved frame appended, closed after
// the last; the file, written beside path meanwhile, takes its place at the close (message 73
// when it cannot).
int16_t seq_avi_begin();
void seq_avi_end();
// Appends image (8 or 24 bits) to the sequence AVI, creating it at path on the first frame:
// 0 written or nothing to write, 1 failed after a message (57 when no run armed the file, 73
// when it cannot be created or written, a note for a frame whose size or depth differs from the
// first frame's).
int16_t seq_avi_write_frame(Image* image, const char* path, int16_t bits);
