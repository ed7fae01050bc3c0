// The buffers shared across the program that start-up makes and shut-down frees: the readers'
// palette work areas and the Histogram operation's bins and maps, each a tracked block under its
// own name, and the names and directories of the current image and the sequence list file.
// (The other shared paths are texts of core/state.h.)
#pragma once

#include <cstdint>
#include <string>

extern uint8_t* palrr;  // 400 bytes each: red, green, blue palette work areas of the image readers
extern uint8_t* palgg;
extern uint8_t* palbb;
extern int32_t* rhis;  // 256 bins each of the Histogram operation, 25 at start
extern int32_t* ghis;
extern int32_t* bhis;
extern int16_t* rmap;  // 256 entries each of the Histogram colour maps, identity at start
extern int16_t* gmap;
extern int16_t* bmap;

extern std::string anam, apat, aext;  // the current image file: name, directory, extension
extern std::string mnam, mpat, mext;  // the sequence list file: name, directory, extension

// Makes the tracked buffers (a failed one stays null; the fills of bins and maps need all three
// of their kind) and empties the texts. Answers 0.
int16_t app_alloc_shared_buffers();
// Frees the palette, bin and map buffers in the shut-down's order and empties the texts.
void app_free_shared_buffers();

// Forgets the buffers without freeing them (the memory manager's reset frees every block).
void shared_buffers_reset();
