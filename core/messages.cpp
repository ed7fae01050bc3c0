/*
 * Builds the text of a message or note, logs it, and then hands it to messagePresenter if a
 * function is installed there. Numbered messages leave their heading, text and extra line in core,
 * where the next one overwrites them.
 */
#include "core/messages.h"

#include <cstdio>

#include "core/log.h"
#include "core/state.h"
#include "resources/strings.h"

MessagePresenter messagePresenter;

namespace {
// Counted in bytes: a 130-byte text loses its last 30. The extra line is not cut.
constexpr size_t kMessageLimit = 100;

void make_heading(int16_t id) {
    char heading[32];
    // Id 7 gives "Message 007". The longest int16_t result, "Message -32768", fits the buffer
    // easily.
    std::snprintf(heading, sizeof heading, "Message %03d", int(id));
    core.messageHeading = heading;
}
}  // namespace

// The pointer leads into core.messageText, so it is good only until the next message is loaded.
const char* load_message_text(int16_t id) {
    core.messageText = message_string(id);
    if (core.messageText.size() > kMessageLimit) core.messageText.resize(kMessageLimit);
    return core.messageText.c_str();
}

void message_box(int16_t id, int16_t) {
    load_message_text(id);
    log_printf("MESSAGE(%03d): \"%s\"\n", int(id), core.messageText.c_str());
    make_heading(id);
    if (messagePresenter.showMessage) messagePresenter.showMessage(core.messageHeading, core.messageText, nullptr);
}

void message_box_extra(int16_t id, int16_t, const char* extra) {
    load_message_text(id);
    // A null extra becomes an empty string, and the presenter still gets a non-null pointer.
    core.messageExtra = extra ? extra : "";
    log_printf("MESSAGE(%03d): \"%s\"\n%s\n", int(id), core.messageText.c_str(), core.messageExtra.c_str());
    make_heading(id);
    if (messagePresenter.showMessage) messagePresenter.showMessage(core.messageHeading, core.messageText, &core.messageExtra);
}

void message_box_file(int16_t id, int16_t level, const char* fileName) {
    std::string extra = "File: \"" + std::string(fileName ? fileName : "") + "\"";
    message_box_extra(id, level, extra.c_str());
}

int16_t show_note(const char* text, const char* extra) {
    std::string note = text ? text : "";
    if (extra) note += "\n" + std::string(extra);
    log_printf("MESSAGE: \"%s\"\n", note.c_str());
    if (messagePresenter.showNote) messagePresenter.showNote(note);
    return 0;
}

int16_t show_busy_note() { return show_note(kBusyNoteText, nullptr); }
