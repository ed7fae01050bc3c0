// Numbered messages and notes: everything the program tells the user about a failure or a refusal.
#pragma once

#include <cstdint>
#include <string>

const char* load_message_text(int16_t id);
void message_box(int16_t id, int16_t level = 0);
void message_box_extra(int16_t id, int16_t level, const char* extra);
void message_box_file(int16_t id, int16_t level, const char* fileName);
int16_t show_note(const char* text, const char* extra);

// The note every command refused by the busy rule shows.
inline constexpr const char* kBusyNoteText = "This operation cannot be done while Zolt is Running or Paused.";
// The note of every command refused while a task runs or is paused. Answers 0.
int16_t show_busy_note();

// How the boxes are shown: the application installs its dialogs here. Without a presenter the
// boxes are only logged (tools and tests without windows).
struct MessagePresenter {
    void (*showMessage)(const std::string& heading, const std::string& text, const std::string* extra) = nullptr;
    void (*showNote)(const std::string& note) = nullptr;
};
extern MessagePresenter messagePresenter;
