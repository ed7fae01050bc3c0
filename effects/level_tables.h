// The three level tables of the tone adjustments: entry v of a table is the new value of its
// channel for the old value v. Made once at start-up, freed at exit; between runs they keep the
// last set-up's contents.
#pragma once

#include <cstdint>

// 0, or 1 when one of the tables cannot be had (those made stay, to be freed at exit).
int16_t level_tables_alloc();
int16_t level_tables_free();

