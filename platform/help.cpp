// The help service: a record of what was asked, shown by the presenter.
#include "platform/help.h"

#include "platform/dialogs_presenter.h"

namespace plat {

namespace {

// Keeps one record of the last help request and hands it to the presenter, if there is one, after
// each call that shows the window or takes it down.
HelpState& state() {
    static HelpState s;
    return s;
}

void tell() {
    if (DialogsPresenter* p = dialogs_presenter()) p->help_changed(state());
}

}  // namespace

void help_index() {
    HelpState& s = state();
    s.last = HelpCommand::Index;
    s.topic.clear();
    s.shown = true;
    ++s.calls;
    tell();
}

void help_topic(std::string_view keyword) {
    HelpState& s = state();
    s.last = HelpCommand::Topic;
    s.topic = std::string(keyword);
    s.shown = true;
    ++s.calls;
    tell();
}

void help_quit() {
    HelpState& s = state();
    s.last = HelpCommand::Quit;
    // Only a quit that closes a shown window tells the presenter, so a second quit in a row is
    // silent.
    const bool was = s.shown;
    s.shown = false;
    if (was) tell();
}

const HelpState& help_state() { return state(); }

void help_reset() { state() = HelpState{}; }

}  // namespace plat
