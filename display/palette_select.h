// Choosing a palette of up to 256 colours from the picture itself, and mapping colours to it.
#pragma once

#include <cstdint>

struct Image;

struct SelectedPalette {
    uint8_t red[256]{};
    uint8_t green[256]{};
    uint8_t blue[256]{};
    int32_t count = 0;  // colours chosen
};

// Picks up to n colours (at most 256) from the image's pixels, which must be locked, into the
// record; with keep 0 entry 0 is black. Passes with a falling threshold add a colour far from
// those chosen, the last passes every exact colour still missing. Answers 0 (also when the
// selection was cancelled, with what it had), or -1 after the note "Not enough memory for Render".
int32_t palette_select_from_image(Image* image, SelectedPalette* palette, int32_t n, int32_t keep);
// The index of the chosen colour nearest to (r, g, b); 0 while none is chosen.
int16_t palette_nearest_index(int32_t r, int32_t g, int32_t b);
// Makes (r, g, b) entry index and updates the colour cells around it. Answers 0.
int32_t palette_add_color(int32_t r, int32_t g, int32_t b, int32_t index);
// Frees the cell tables and the exact-colour tree. Answers 0.
int32_t palette_free_tables();

// The exact-colour tree. Lookup: the index of exactly that chosen colour, -1 when it is not
// chosen, -2 when the tree cannot be had (built first when it is stale).
int32_t palette_tree_lookup(int32_t r, int32_t g, int32_t b);
int32_t palette_tree_alloc();  // 0, or -2 after the note
int32_t palette_tree_free();
int32_t palette_tree_build();  // from the colours chosen so far
int32_t palette_tree_insert(int32_t r, int32_t g, int32_t b, int32_t index);  // a colour's first index stays
int32_t palette_tree_find(int32_t r, int32_t g, int32_t b);  // index or -1

// Forgets the tables without freeing them: for the program's reset, after the memory table's.
void palette_select_reset();
