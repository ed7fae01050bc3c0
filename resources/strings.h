// String resources of the program.
#pragma once

constexpr int kMessageCount = 75;

// Message id 0..74; an id out of range gives an empty text.
const char* message_string(int id);
