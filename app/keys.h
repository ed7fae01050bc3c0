// The keys every window of the program shares, passed on at their release.
#pragma once

#include <cstdint>

// F1 help, F2 memory information, F3 transparency, F4 change image information, Up and Down
// hide and show the operation controls, A animates the film. While the Font tool is typing, every
// key goes to it. flag non-zero: nothing. Answers 0 (or the Font tool's answer).
int16_t handle_common_key(uint32_t key, int16_t flag);
