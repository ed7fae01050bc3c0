// The help service. There is no help file: a call is recorded (the tests and the presenter read
// the record) and the presenter shows a small window naming the topic asked for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

enum class HelpCommand { None, Index, Topic, Quit };

struct HelpState {
    HelpCommand last = HelpCommand::None;
    std::string topic;   // the keyword of the last topic asked; "" for the index
    bool shown = false;  // the help window is up (after index or topic, until quit)
    uint32_t calls = 0;  // index and topic calls since the reset
};

void help_index();
void help_topic(std::string_view keyword);
void help_quit();

const HelpState& help_state();
void help_reset();

}  // namespace plat
