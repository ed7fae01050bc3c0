// File format state read across the subsystems.
#pragma once

#include <cstdint>

struct FormatsState {
    // Read across the folder and above
    // The output file type 0..17 of Save Image as and of every single save.
    int16_t saveType = 0;
};
extern FormatsState formats;
