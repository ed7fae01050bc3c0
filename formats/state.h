// File format state read across the subsystems.
#pragma once

#include <cstdint>

// The output file type 0..17 of Save Image as and of every single save.
extern int16_t saveType;

void formats_state_reset();
