// String resources of the program.
#pragma once

constexpr int kMessageCount = 75;

// Message id 0..74; an id out of range gives an empty text.
const char* message_string(int id);

// Any string resource by id: the messages 0..74 and the operation names under their ids
// (3111..3184, 3191..3193); an unknown id gives an empty text.
const char* string_resource(int id);
