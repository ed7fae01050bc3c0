// The common dialogs: requests checked and handed to the presenter, answers checked on the way
// back, the owner disabled meanwhile.
#include "platform/common_dialogs.h"

#include <algorithm>
#include <cctype>

#include "platform/dialogs_presenter.h"
#include "platform/window.h"

namespace plat {

namespace {

// Each dialog function resets the caller's answer, fails with a code if no presenter is there,
// shows the dialog within a Session, and copies the reply over only after checking it. The
// presenter writes into a local record, so a refused reply never reaches the caller; custom
// colours are the exception and are taken after a cancel too. All dialogs share one error code:
// Session clears it on opening and fail() sets it, so false with code 0 means a cancel.
uint32_t& last_error() {
    static uint32_t e = 0;
    return e;
}

// Climbs while the window is a child, so a control given as owner leads to the window that holds
// it. An owner of 0 stays 0, and Session then disables nothing.
Hwnd top_level(Hwnd h) {
    while (h && (get_window_style(h) & WS_CHILD)) h = get_parent(h);
    return h;
}

// Disables the owner's top-level window while a common dialog is up, and tells the hook it opened.
struct Session {
    FocusReturn focus{get_focus()};  // destroyed last, after the owner is enabled again
    Hwnd top = 0;
    bool wasDisabled = true;
    Session(Hwnd owner, DlgProc hook) {
        last_error() = 0;
        top = top_level(owner);
        // An owner that was disabled before, say by an outer dialog, is remembered as such and
        // stays disabled when this session ends.
        if (top) wasDisabled = enable_window(top, false);
        if (hook) hook(0, WM_INITDIALOG, 0, 0);
    }
    ~Session() {
        if (top && !wasDisabled) enable_window(top, true);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

bool fail(uint32_t code) {
    last_error() = code;
    return false;
}

bool same_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The sizes are equal here, so b[i] is in range. The casts matter because std::tolower is
    // undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool has_extension(std::string_view path) {
    // Only the part after the last separator counts: "dir.d/name" has no extension, while "name."
    // and ".name" do.
    const size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.find('.') != std::string_view::npos;
}

int32_t clamp_filter(int32_t index, size_t count) {
    // The sign is tested before the cast, or a negative index would turn into a huge unsigned one.
    // With three filters 3 stays 3, while 0, -1 and 4 become 1.
    return (count == 0 || index < 1 || size_t(index) > count) ? 1 : index;
}

}  // namespace

void common_dialog_help(DlgProc hook) {
    if (hook) hook(0, WM_COMMAND, make_command_wparam(kCommonHelpId, BN_CLICKED), 0);
}

uint32_t common_dialog_error() { return last_error(); }

std::vector<FileFilter> parse_file_filters(std::string_view text) {
    std::vector<FileFilter> out;
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    // "A|*.a|B" splits into three parts and yields one pair, as the unpaired "B" is never reached.
    // A dropped pair moves the later filters down by one in the 1-based index.
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i + 1].empty()) out.push_back(FileFilter{std::string(parts[i]), std::string(parts[i + 1])});
    return out;
}

bool file_dialog(const FileDialogRequest& request, FileDialogAnswer& answer) {
    answer = FileDialogAnswer{};
    DialogsPresenter* p = dialogs_presenter();
    if (!p) return fail(CDERR_DIALOGFAILURE);
    FileDialogRequest r = request;
    r.filterIndex = clamp_filter(r.filterIndex, r.filters.size());
    if (r.save) r.multiSelect = false;
    FileDialogAnswer got;
    {
        // The block ends the session before the reply is checked, so the owner is enabled again on
        // failures as well.
        Session session(r.owner, r.showHelp ? r.hook : nullptr);
        p->file_dialog(r, got);
    }
    if (!got.ok) return false;
    if (got.paths.empty()) return fail(FNERR_INVALIDFILENAME);
    if (!r.multiSelect) got.paths.resize(1);
    size_t total = 0;
    for (std::string& path : got.paths) {
        if (path.empty()) return fail(FNERR_INVALIDFILENAME);
        if (!r.defaultExt.empty() && !has_extension(path)) path += "." + r.defaultExt;
        // Counted after the extension is added, with one separator per path: two paths "a.txt"
        // make 12, so a limit of 11 refuses them.
        total += path.size() + 1;
    }
    if (r.maxChars != 0 && total > r.maxChars) return fail(FNERR_BUFFERTOOSMALL);
    answer.ok = true;
    answer.paths = std::move(got.paths);
    answer.filterIndex = clamp_filter(got.filterIndex, r.filters.size());
    return true;
}

bool color_dialog(const ColorDialogRequest& request, ColorDialogAnswer& answer) {
    answer = ColorDialogAnswer{};
    answer.color = request.initial;
    answer.custom = request.custom;
    DialogsPresenter* p = dialogs_presenter();
    if (!p) return fail(CDERR_DIALOGFAILURE);
    ColorDialogAnswer got;
    got.color = request.initial;
    got.custom = request.custom;
    {
        Session session(request.owner, request.showHelp ? request.hook : nullptr);
        p->color_dialog(request, got);
    }
    // Runs before the test for a cancel so that edited custom colours survive it. The mask keeps
    // the low 24 bits: 0xFF112233 becomes 0x00112233.
    for (size_t i = 0; i < answer.custom.size(); ++i) answer.custom[i] = got.custom[i] & 0x00FFFFFFu;
    if (!got.ok) return false;
    answer.ok = true;
    answer.color = got.color & 0x00FFFFFFu;
    return true;
}

bool font_dialog(const FontDialogRequest& request, FontDialogAnswer& answer) {
    answer = FontDialogAnswer{};
    answer.font = request.font;
    answer.color = request.color;
    DialogsPresenter* p = dialogs_presenter();
    if (!p) return fail(CDERR_DIALOGFAILURE);
    FontDialogRequest r = request;
    r.faces = enum_font_faces();
    if (r.faces.empty()) return fail(CFERR_NOFONTS);
    FontDialogAnswer got;
    // Starting from the request means that fields the presenter leaves alone come back unchanged.
    got.font = r.font;
    got.color = r.color;
    {
        Session session(r.owner, r.showHelp ? r.hook : nullptr);
        p->font_dialog(r, got);
    }
    if (!got.ok) return false;
    const auto face = std::find_if(r.faces.begin(), r.faces.end(),
                                   [&](const std::string& f) { return same_nocase(f, got.font.face); });
    if (face == r.faces.end()) return fail(CFERR_NOFONTS);
    answer.ok = true;
    answer.font = got.font;
    // The match ignored case, so the offered spelling replaces the reply's: "sans" comes back as
    // "Sans" if that was offered.
    answer.font.face = *face;
    answer.font.height = std::clamp(answer.font.height, -kMaxFontHeight, kMaxFontHeight);
    answer.font.weight = std::clamp(answer.font.weight, 1, 1000);
    // Without the effects part the reply's colour is ignored and the request's returned.
    answer.color = r.effects ? (got.color & 0x00FFFFFFu) : r.color;
    return true;
}

}  // namespace plat
