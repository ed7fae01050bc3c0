// The settings file "TOLVAR.ini": window places, last directories and names, display and output
// choices, frame counters, film settings, custom colours and new-image defaults. Read once at
// start-up, before any window exists, and written back once at exit; the rest of the program
// sees only the globals it fills (core/state.h and the state headers of the other subsystems).
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

// The file read and written.
std::string settings_file_path();

// Measures the screen (plat::system_metrics), then reads every key of setting_keys()
// (app/settings_keys.h); a missing key gives its default and every number is brought into a range
// the program can use. Answers 1.
int16_t settings_load();
// Writes every key back in one go, in the table's order, whether or not it changed; a failed
// write goes unnoticed (it is logged). Answers 0.
int16_t settings_save();
