// File format state read across the subsystems.
#pragma once

#include <cstdint>
#include <string>

struct FormatsState {
    // Kept by file_commands.cpp
    std::string loadName;  // the name and extension Load Image proposes: those chosen last
    std::string loadExtension;

    // Kept by image_load.cpp
    int16_t frameChoice = 0;  // 1-based frame last chosen, -1 after a cancelled choice
    int16_t frameChoiceCount = 0;  // frames of the file being chosen from

    // Read across the folder and above
    // The output file type 0..17 of Save Image as and of every single save.
    int16_t saveType = 0;
    // The file being read or written: 0 little-endian, else big-endian.
    int16_t fileByteOrder = 0;
    int16_t hostByteOrder = 0;  // 0 when this machine stores the low byte first
};
extern FormatsState formats;
