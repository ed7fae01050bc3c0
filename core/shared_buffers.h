// The buffers shared across the program that start-up makes and shut-down frees: the readers'
// palette work areas and the Histogram operation's bins and maps, each a tracked block under its
// own name, and the names and directories of the current image and the sequence list file.
// (The other shared paths are texts of core/state.h.)
#pragma once

#include <cstdint>
#include <string>

// Makes the tracked buffers (a failed one stays null; the fills of bins and maps need all three
// of their kind) and empties the texts. Answers 0.
int16_t app_alloc_shared_buffers();
// Frees the palette, bin and map buffers in the shut-down's order and empties the texts.
void app_free_shared_buffers();

