// The dialogs presenter in use.
#include "platform/dialogs_presenter.h"

namespace plat {

namespace {
DialogsPresenter*& current() {
    static DialogsPresenter* p = nullptr;
    return p;
}
}  // namespace

void set_dialogs_presenter(DialogsPresenter* presenter) { current() = presenter; }
DialogsPresenter* dialogs_presenter() { return current(); }

}  // namespace plat
