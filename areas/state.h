// Area state read across the subsystems.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The current area tool, 1..14; any other value selects no tool.
extern int16_t AreaMode;

// The last I-shape file: directory, name without extension, extension. The file dialogs start here.
extern std::string shapepath;
extern std::string shapename;
extern std::string shapeextn;

// The Font tool's preview colour: red, green, blue.
extern std::array<int16_t, 3> FontColor;

extern char* textin;  // the Font tool's typed text, 4096 bytes (tracked "textin")
extern int32_t fontTextLength;

void areas_state_reset();
