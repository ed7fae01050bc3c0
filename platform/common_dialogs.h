// The common dialogs: file open and save, the colour chooser and the font chooser. The caller
// fills a request record; the presenter (dialogs_presenter.h) lets the person answer, and the
// answer record comes back. While one is up the owner's top-level window is disabled.
//
// Help: a request with showHelp and a hook shows a Help button. The hook is a dialog procedure
// of the caller's; it gets WM_INITDIALOG once as the dialog opens and, for each press of Help,
// WM_COMMAND with the id kCommonHelpId. The dialog handle it gets is 0: the dialog itself is the
// presenter's, with no window of the model.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/types.h"

namespace plat {

constexpr uint32_t kCommonHelpId = 1038;

// Presses the Help button of a common dialog: WM_COMMAND(kCommonHelpId) to the hook, if any.
void common_dialog_help(DlgProc hook);

// Why the last common dialog gave no answer: 0 after a choice or a cancel by the person.
constexpr uint32_t CDERR_DIALOGFAILURE = 0xFFFF;    // no presenter can show it
constexpr uint32_t FNERR_INVALIDFILENAME = 0x3002;  // an empty path came back
constexpr uint32_t FNERR_BUFFERTOOSMALL = 0x3003;   // the answer is longer than the caller allows
constexpr uint32_t CFERR_NOFONTS = 0x2001;          // no face to offer, or a face not offered came back
uint32_t common_dialog_error();

// ---- Files --------------------------------------------------------------------------------------

struct FileFilter {
    std::string description;  // "Images"
    std::string patterns;     // "*.bmp;*.tif"
};
// "Images|*.bmp;*.tif|All|*.*" into pairs; a description without patterns is dropped.
std::vector<FileFilter> parse_file_filters(std::string_view text);

struct FileDialogRequest {
    Hwnd owner = 0;
    bool save = false;
    std::string title;
    std::vector<FileFilter> filters;
    int32_t filterIndex = 1;  // 1-based; out of range is taken as 1
    std::string initialDir;   // "" for the presenter's choice
    std::string fileName;     // proposed name or path
    std::string defaultExt;   // added (after a '.') to an answered name without an extension
    bool overwritePrompt = false;  // save: ask before an existing file is chosen
    bool multiSelect = false;      // open: several files may be chosen
    bool hideReadOnly = false;
    bool showHelp = false;
    DlgProc hook = nullptr;
    // Most characters the answer may have (a single path, or the paths of a multiple selection
    // each followed by one separator); 0 for no limit.
    size_t maxChars = 0;
};

struct FileDialogAnswer {
    bool ok = false;
    std::vector<std::string> paths;  // one path, or several with multiSelect; '/' separated
    int32_t filterIndex = 1;
};

// true with paths when the person chose; false after a cancel (common_dialog_error 0) or a
// failure (non-zero).
bool file_dialog(const FileDialogRequest& request, FileDialogAnswer& answer);

// ---- Colours ------------------------------------------------------------------------------------

struct ColorDialogRequest {
    Hwnd owner = 0;
    Colorref initial = 0;
    bool fullOpen = false;  // open with the custom-colour part shown
    std::array<Colorref, 16> custom{};
    bool showHelp = false;
    DlgProc hook = nullptr;
};

struct ColorDialogAnswer {
    bool ok = false;
    Colorref color = 0;
    // The custom colours as the person left them, also after a cancel.
    std::array<Colorref, 16> custom{};
};

bool color_dialog(const ColorDialogRequest& request, ColorDialogAnswer& answer);

// ---- Fonts --------------------------------------------------------------------------------------

struct FontDialogRequest {
    Hwnd owner = 0;
    LogFont font;        // the font the dialog starts from
    Colorref color = 0;  // the text colour of the effects part
    bool effects = true; // show the colour (and underline, strike-out) part
    bool showHelp = false;
    DlgProc hook = nullptr;
    // The faces offered; font_dialog fills it with the scalable outline faces (enum_font_faces).
    std::vector<std::string> faces;
};

struct FontDialogAnswer {
    bool ok = false;
    LogFont font;  // height as a character height in pixels (negative)
    Colorref color = 0;
};

// The answer's face is always one of the faces offered; the request's font is left as it was
// after a cancel.
bool font_dialog(const FontDialogRequest& request, FontDialogAnswer& answer);

}  // namespace plat
