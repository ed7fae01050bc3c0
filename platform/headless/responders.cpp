// The scripted dialogs presenter of the headless presenter.
#include "platform/headless/responders.h"

#include <cctype>
#include <deque>
#include <map>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialogs_presenter.h"

namespace plat::headless {

namespace {

// Answers dialogs from queues that the test fills beforehand, one queue for each kind and, for
// template dialogs, one for each name. When a dialog opens, ScriptedDialogs records it, takes the
// next responder from its queue and runs it; an empty queue throws Stall, which names the kind of
// dialog. The functions at the end act on an open dialog's controls as a user would, and are meant
// to be called from a responder. Starting and stopping both drop the queues and the record, so
// responders have to be queued after the start.
template <typename Fn>
struct Entry {
    Fn fn;
    // Uses left. A negative number is never counted down, so that entry stays at the front and
    // those queued behind it are not reached.
    int times = 1;
};

template <typename Fn>
using Queue = std::deque<Entry<Fn>>;

template <typename Fn>
void add(Queue<Fn>& q, Fn fn, int times) {
    // Zero times queues nothing, since take() would treat a stored 0 as unlimited.
    if (times != 0) q.push_back({std::move(fn), times});
}

// The first responder of a queue, counted off; empty when there is none.
template <typename Fn>
Fn take(Queue<Fn>& q) {
    if (q.empty()) return Fn{};
    // Copied before the entry may be popped, and run by the caller after the queue has settled, so
    // a responder can queue others or open another dialog. With times 2, the first take leaves 1
    // and the second removes the entry.
    Fn fn = q.front().fn;
    if (q.front().times > 0 && --q.front().times == 0) q.pop_front();
    return fn;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters because std::tolower is undefined for negative char values other than EOF.
    for (char& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

struct Script {
    // Keyed by the lower-case template name, so "About" and "ABOUT" share a queue.
    std::map<std::string, Queue<DialogResponder>> dialogs;
    Queue<MessageBoxResponder> boxes;
    Queue<FileResponder> files;
    Queue<ColorResponder> colors;
    Queue<FontResponder> fonts;
    std::vector<ShownDialog> shown;
};

Script& script() {
    static Script s;
    return s;
}

const char* button_names(MessageBoxButtons b) {
    switch (b) {
        case MessageBoxButtons::Ok: return "OK";
        case MessageBoxButtons::OkCancel: return "OK / Cancel";
        case MessageBoxButtons::YesNo: return "Yes / No";
        default: return "Yes / No / Cancel";
    }
}

class ScriptedDialogs final : public DialogsPresenter {
public:
    void dialog_opened(Hwnd dialog, std::string_view name, bool modal) override {
        // Modeless dialogs are neither recorded nor answered; the test works on them directly.
        if (!modal) return;
        // Recorded before the lookup, so a dialog that fails for want of a responder still appears
        // in dialogs_shown(), in its original spelling.
        script().shown.push_back(ShownDialog{"dialog", std::string(name), {}});
        DialogResponder r = take(script().dialogs[lower(name)]);
        if (!r) throw Stall("modal dialog \"" + std::string(name) + "\" opened with no responder");
        r(dialog);
    }

    // Reached when the responder has returned and the dialog is still up. Nobody else will close
    // it, so it throws instead of waiting.
    bool modal_dialog_idle(Hwnd, std::string_view name) override {
        throw Stall("modal dialog \"" + std::string(name) + "\" was left open by its responder");
    }

    int32_t message_box(const MessageBoxRequest& request) override {
        script().shown.push_back(ShownDialog{"message box", request.caption, request.text});
        MessageBoxResponder r = take(script().boxes);
        if (!r)
            throw Stall("message box \"" + request.caption + "\" (\"" + request.text + "\") opened with no responder");
        const int32_t answer = r(request);
        // An answer that matches none of the box's buttons would send the program down a path no
        // user could reach, so it fails the test here.
        if (!message_box_offers(request.buttons, answer))
            throw Stall("the responder answered " + std::to_string(answer) + " to message box \"" + request.caption +
                        "\", which offers " + button_names(request.buttons));
        return answer;
    }

    void file_dialog(const FileDialogRequest& request, FileDialogAnswer& answer) override {
        const char* kind = request.save ? "file save" : "file open";
        script().shown.push_back(ShownDialog{kind, request.title, {}});
        FileResponder r = take(script().files);
        if (!r) throw Stall(std::string(kind) + " dialog \"" + request.title + "\" opened with no responder");
        // Assigned only once the responder has returned; if it throws, the caller's answer is
        // unchanged.
        answer = r(request);
    }

    void color_dialog(const ColorDialogRequest& request, ColorDialogAnswer& answer) override {
        script().shown.push_back(ShownDialog{"color", {}, {}});
        ColorResponder r = take(script().colors);
        if (!r) throw Stall("colour dialog opened with no responder");
        answer = r(request);
    }

    void font_dialog(const FontDialogRequest& request, FontDialogAnswer& answer) override {
        script().shown.push_back(ShownDialog{"font", {}, {}});
        FontResponder r = take(script().fonts);
        if (!r) throw Stall("font dialog opened with no responder");
        answer = r(request);
    }
};

ScriptedDialogs& scripted() {
    static ScriptedDialogs s;
    return s;
}

// Called whenever a responder is queued, so the scripted presenter takes over again if another was
// installed in the meantime.
void ensure_installed() {
    if (dialogs_presenter() != &scripted()) set_dialogs_presenter(&scripted());
}

}  // namespace

void responders_start() {
    script() = Script{};
    help_reset();
    set_dialogs_presenter(&scripted());
}

void responders_stop() {
    script() = Script{};
    // Uninstalls only itself, never a presenter set by someone else.
    if (dialogs_presenter() == &scripted()) set_dialogs_presenter(nullptr);
}

void respond_to_dialog(std::string_view templateName, DialogResponder responder, int times) {
    ensure_installed();
    add(script().dialogs[lower(templateName)], std::move(responder), times);
}

void respond_to_message_box(int32_t answer, int times) {
    // The fixed answer is checked against the buttons when the box opens, not here.
    respond_to_message_box([answer](const MessageBoxRequest&) { return answer; }, times);
}

void respond_to_message_box(MessageBoxResponder responder, int times) {
    ensure_installed();
    add(script().boxes, std::move(responder), times);
}

void respond_to_file_dialog(FileResponder responder, int times) {
    ensure_installed();
    add(script().files, std::move(responder), times);
}

void respond_to_file_dialog(std::string path) { respond_to_file_dialog(std::vector<std::string>{std::move(path)}); }

void respond_to_file_dialog(std::vector<std::string> paths) {
    respond_to_file_dialog([paths](const FileDialogRequest& r) {
        FileDialogAnswer a;
        a.ok = true;
        a.paths = paths;
        // Hands back the filter the dialog was opened with, as if the user had left it alone.
        a.filterIndex = r.filterIndex;
        return a;
    });
}

void cancel_file_dialog() {
    respond_to_file_dialog([](const FileDialogRequest&) { return FileDialogAnswer{}; });
}

void respond_to_color_dialog(ColorResponder responder, int times) {
    ensure_installed();
    add(script().colors, std::move(responder), times);
}

void respond_to_color_dialog(Colorref chosen) {
    respond_to_color_dialog([chosen](const ColorDialogRequest& r) {
        ColorDialogAnswer a;
        a.ok = true;
        a.color = chosen;
        // The custom colours go back unchanged, so a caller that stores them loses nothing.
        a.custom = r.custom;
        return a;
    });
}

// Returns the initial colour and custom colours and does not set ok.
void cancel_color_dialog() {
    respond_to_color_dialog([](const ColorDialogRequest& r) {
        ColorDialogAnswer a;
        a.color = r.initial;
        a.custom = r.custom;
        return a;
    });
}

void respond_to_font_dialog(FontResponder responder, int times) {
    ensure_installed();
    add(script().fonts, std::move(responder), times);
}

void respond_to_font_dialog(const LogFont& font, Colorref color) {
    respond_to_font_dialog([font, color](const FontDialogRequest& r) {
        bool offered = false;
        // Checked when the dialog opens, because the list of faces comes with the request. Case is
        // ignored, and an empty list offers nothing and so throws.
        for (const std::string& f : r.faces) offered = offered || lower(f) == lower(font.face);
        if (!offered) throw Stall("the font responder chose \"" + font.face + "\", which the dialog does not offer");
        FontDialogAnswer a;
        a.ok = true;
        a.font = font;
        a.color = color;
        return a;
    });
}

void cancel_font_dialog() {
    respond_to_font_dialog([](const FontDialogRequest& r) {
        FontDialogAnswer a;
        a.font = r.font;
        a.color = r.color;
        return a;
    });
}

// ---- Acting on a dialog -------------------------------------------------------------------------------

bool press(Hwnd dialog, uint32_t id) { return user_click(get_dlg_item(dialog, id)); }

bool type_into(Hwnd dialog, uint32_t id, std::string_view text) { return user_set_text(get_dlg_item(dialog, id), text); }

bool choose_item(Hwnd dialog, uint32_t id, int32_t index) { return user_select(get_dlg_item(dialog, id), index); }

bool choose_item(Hwnd dialog, uint32_t id, std::string_view text) {
    const Hwnd c = get_dlg_item(dialog, id);
    ControlInfo info;
    if (!control_info(c, info)) return false;
    for (size_t i = 0; i < info.items.size(); ++i)
        if (info.items[i] == text) return user_select(c, int32_t(i));
    return false;
}

bool double_click_item(Hwnd dialog, uint32_t id, int32_t index) {
    return user_double_click(get_dlg_item(dialog, id), index);
}

bool scroll(Hwnd dialog, uint32_t id, uint32_t code, int32_t pos) {
    const Hwnd bar = get_dlg_item(dialog, id);
    switch (code) {
        // Sends no end of scroll, so a test can track through several positions and finish with
        // SB_THUMBPOSITION or SB_ENDSCROLL.
        case SB_THUMBTRACK: return user_scroll(bar, SB_THUMBTRACK, pos);
        case SB_THUMBPOSITION:
            // Plays a whole drag: for pos 40 it tracks to 40, drops the thumb at 40 and ends the
            // scroll, stopping at the first step that fails.
            return user_scroll(bar, SB_THUMBTRACK, pos) && user_scroll(bar, SB_THUMBPOSITION, pos) &&
                   user_scroll(bar, SB_ENDSCROLL);
        case SB_ENDSCROLL: return user_scroll(bar, SB_ENDSCROLL);
        // Line and page steps ignore pos and are each followed by the end of the scroll.
        default: return user_scroll(bar, code) && user_scroll(bar, SB_ENDSCROLL);
    }
}

bool focus(Hwnd dialog, uint32_t id) { return user_focus(get_dlg_item(dialog, id)); }

bool close_dialog(Hwnd dialog) { return user_close_dialog(dialog); }

// Refers to the live list: later dialogs are appended to it, and a start or stop empties it. Copy
// it to keep a snapshot.
const std::vector<ShownDialog>& dialogs_shown() { return script().shown; }

}  // namespace plat::headless
