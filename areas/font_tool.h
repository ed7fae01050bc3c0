// The Font tool: text typed into a view becomes the selection.
#pragma once

#include <cstdint>

// A key for the typed text (keyUp 0 for a press, 1 for a release); answers what the common key
// handling passes on.
int16_t font_handle_key(int16_t keyUp, uint32_t key, int16_t flag);
// The Area menu's "Font style..." command. Answers 0.
int16_t font_choose_style();

