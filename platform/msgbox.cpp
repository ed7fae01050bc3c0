// The system message box, answered by the presenter with the owner disabled.
#include "platform/msgbox.h"

#include "platform/dialogs_presenter.h"
#include "platform/window.h"

namespace plat {

namespace {

// Climbs only while the window has WS_CHILD, so it stops at the first window without that style. 0
// stays 0.
Hwnd top_level(Hwnd h) {
    while (h && (get_window_style(h) & WS_CHILD)) h = get_parent(h);
    return h;
}

MessageBoxButtons buttons_of(uint32_t type) {
    // Masking drops the icon bits: 0x24 gives 0x04, Yes / No, here and 0x20, the question icon, in
    // icon_of.
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return MessageBoxButtons::OkCancel;
        case MB_YESNO: return MessageBoxButtons::YesNo;
        case MB_YESNOCANCEL: return MessageBoxButtons::YesNoCancel;
        default: return MessageBoxButtons::Ok;
    }
}

MessageBoxIcon icon_of(uint32_t type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONSTOP: return MessageBoxIcon::Stop;
        case MB_ICONQUESTION: return MessageBoxIcon::Question;
        case MB_ICONEXCLAMATION: return MessageBoxIcon::Exclamation;
        case MB_ICONINFORMATION: return MessageBoxIcon::Information;
        default: return MessageBoxIcon::None;
    }
}

}  // namespace

bool message_box_offers(MessageBoxButtons buttons, int32_t answer) {
    switch (buttons) {
        case MessageBoxButtons::Ok: return answer == int32_t(IDOK);
        case MessageBoxButtons::OkCancel: return answer == int32_t(IDOK) || answer == int32_t(IDCANCEL);
        case MessageBoxButtons::YesNo: return answer == int32_t(IDYES) || answer == int32_t(IDNO);
        case MessageBoxButtons::YesNoCancel:
            return answer == int32_t(IDYES) || answer == int32_t(IDNO) || answer == int32_t(IDCANCEL);
    }
    return false;
}

int32_t message_box_dismissed(MessageBoxButtons buttons) {
    switch (buttons) {
        case MessageBoxButtons::Ok: return IDOK;
        case MessageBoxButtons::YesNo: return IDNO;
        // Both remaining sets have a Cancel button.
        default: return IDCANCEL;
    }
}

int32_t message_box(Hwnd owner, std::string_view text, std::string_view caption, uint32_t type) {
    MessageBoxRequest r;
    r.owner = owner;
    r.text = std::string(text);
    r.caption = std::string(caption);
    r.buttons = buttons_of(type);
    r.icon = icon_of(type);
    return message_box(r);
}

int32_t message_box(const MessageBoxRequest& request) {
    DialogsPresenter* p = dialogs_presenter();
    if (!p) return 0;
    // Taken before the owner is disabled. Declared ahead of restore, it is destroyed after it, so
    // the owner is enabled again by the time this destructor runs.
    FocusReturn focus{get_focus()};
    const Hwnd top = top_level(request.owner);
    // The answer of enable_window is kept as the earlier state: an owner that was already
    // disabled, say by an outer box, stays so afterwards. With no owner, true means there is
    // nothing to undo.
    const bool wasDisabled = top ? enable_window(top, false) : true;
    struct Restore {
        Hwnd top;
        bool wasDisabled;
        ~Restore() {
            // Being in a destructor, this also runs when the presenter throws.
            if (top && !wasDisabled) enable_window(top, true);
        }
    } restore{top, wasDisabled};
    const int32_t answer = p->message_box(request);
    return message_box_offers(request.buttons, answer) ? answer : message_box_dismissed(request.buttons);
}

}  // namespace plat
