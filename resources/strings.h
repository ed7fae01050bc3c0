// String resources of the program.
#pragma once

constexpr int kMessageCount = 75;

// Message id 0..74; an id out of range gives an empty text.
const char* message_string(int id);

// Any string resource by id: the messages 0..74, the output file type names (801 + type) and the
// operation names under their ids (3111..3184, 3191..3193); an unknown id gives an empty text.
const char* string_resource(int id);

// An output file type as the Output File Type menu and the sequence controls' list offer it: its
// command and string id (the type is id - 801), its string text and its menu text.
struct OfferedOutputType {
    int id;
    const char* text;
    const char* menuText;
};
// The 17 offered types in the order both show them; type 8 (809) is not offered and has no text.
extern const OfferedOutputType kOfferedOutputTypes[17];
