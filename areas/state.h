// Area state read across the subsystems.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/memory.h"
#include "platform/types.h"

struct AreasState {
    // Kept by color_key.cpp
    std::array<int16_t, 3> keyColor{0, 0, 0};  // red, green, blue

    // Kept by font_tool.cpp
    int16_t fontTyping = 0;  // text is being typed in a view: keys go to the Font tool

    // Kept by mask.cpp
    MemHandle maskHandle = 0;  // the mask's moveable block, 0 for none
    uint8_t* maskPixels = nullptr;  // its locked address, null while unlocked
    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
    uint8_t* oldm = nullptr;  // the previous build's mask, kept for combining; null for none

    // Read across the folder and above
    // The current area tool, 1..14; any other value selects no tool.
    int16_t AreaMode = 6;
    // The last I-shape file: directory, name without extension, extension. The file dialogs start here.
    std::string shapepath;
    std::string shapename;
    std::string shapeextn;
    // The Font tool's preview colour: red, green, blue.
    std::array<int16_t, 3> FontColor{255, 0, 0};
    char* textin = nullptr;  // the Font tool's typed text, 4096 bytes (tracked "textin")
    int32_t fontTextLength = 0;

    // Kept by toolbox.cpp
    int16_t toolboxButtonsMade = 0;  // the toolbox's drawn buttons exist
    plat::Hwnd toolboxWindow = 0;  // 0 while the toolbox is closed

    // Kept by transparency.cpp
    int32_t TranLevel = 0;  // 0..255
    int32_t TranEdge = 0;  // 0..100
    int32_t TranGrow = 0;  // 0..100
};
extern AreasState areas;
