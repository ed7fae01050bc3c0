// The film strip exported as an FLC animation or an AVI file, and the sequence run's frames
// written into one AVI file.
#pragma once

#include <cstdint>

struct Image;

// The export commands, each with its own file dialog and messages: 0 done, 1 not.
int16_t film_save_flic_cmd();
int16_t film_save_avi_cmd(int16_t bits);

// The sequence AVI: armed before a run's first frame, each saved frame appended, closed after
// the last.
int16_t seq_avi_begin();
void seq_avi_end();
// Appends image (8 or 24 bits) to the sequence AVI, creating it at path on the first frame:
// 0 written or nothing to write, 1 failed.
int16_t seq_avi_write_frame(Image* image, const char* path, int16_t bits);
