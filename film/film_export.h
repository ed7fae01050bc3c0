// The film strip exported as an FLC animation or an AVI file, and the sequence run's frames
// written into one AVI file.
#pragma once

#include <cstdint>

// The export commands, each with its own file dialog and messages: 0 done, 1 not.
int16_t film_save_flic_cmd();
int16_t film_save_avi_cmd(int16_t bits);
