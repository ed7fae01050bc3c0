/*
 * Asks the user for files through the system dialog and turns the answer into the form each caller
 * wants. Both entry points go through ask_for_files, which first writes the proposed file into
 * path and then answers the chosen paths. An empty list stands for cancel and failure alike, and
 * becomes the answer 1.
 */
#include "core/file_dialog.h"

#include "core/dialog_run.h"
#include "core/log.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/common_dialogs.h"
#include "platform/help.h"

namespace {
constexpr size_t kPathLimit = 2047;  // the dialog's buffer less its terminating zero

// "dir name1 name2": the caller takes the entries apart (count_words, multiselect_file_name).
std::string multiple_selection_text(const std::vector<std::string>& paths) {
    if (paths.size() == 1) return paths.front();
    // The first path's directory speaks for the whole list, so the files must share one. For x.bmp
    // and y the names added are " x.bmp y": the dot goes back only where there is an extension.
    std::string text = path_directory(paths.front());
    for (const std::string& p : paths) {
        std::string dir, name, ext;
        split_path(dir, name, ext, p);
        text += " " + (ext.empty() ? name : name + "." + ext);
    }
    return text;
}

// Shows the dialog for the proposed file; the chosen paths, or none after a cancel or a failure
// (a failure is logged).
std::vector<std::string> ask_for_files(std::string& path, const std::string& directory, const std::string& name,
                                       const std::string& extension, const char* title, const char* filter,
                                       bool multiSelect, size_t maxChars) {
    // Without a name nothing is proposed, but the directory still reaches the dialog as
    // initialDir.
    path = name.empty() ? std::string() : build_path(directory, name, extension);
    if (path.size() > kPathLimit) path.resize(kPathLimit);

    plat::FileDialogRequest request;
    request.owner = core.mainWindow;
    request.title = title ? title : "";
    request.filters = plat::parse_file_filters(filter ? filter : "");
    request.filterIndex = 1;
    request.fileName = path;
    request.initialDir = directory;
    request.showHelp = true;
    request.hook = FILEREQPROC;
    request.multiSelect = multiSelect;
    request.maxChars = maxChars;
    // Only the first two letters decide: "SAVE IMAGE" saves, "Select Image" opens.
    request.save = compare_nocase_n(request.title, "Sa", 2) == 0;
    if (request.save) {
        request.overwritePrompt = true;
        request.hideReadOnly = true;
    }

    plat::FileDialogAnswer answer;
    if (plat::file_dialog(request, answer) && !answer.paths.empty()) return answer.paths;
    // Asked right after the dialog, before another one can replace the code; 0 is a plain cancel
    // and is not logged.
    const uint32_t error = plat::common_dialog_error();
    if (error != 0) log_printf("Open File Error %ld \"%s\"\n", long(error), path.c_str());
    return {};
}
}  // namespace

int16_t run_file_dialog(std::string& path, std::string& directory, std::string& name, std::string& extension,
                        const char* title, const char* filter, int16_t multiSelect) {
    const std::vector<std::string> chosen =
        ask_for_files(path, directory, name, extension, title, filter, multiSelect != 0, kPathLimit);
    if (!chosen.empty()) path = multiSelect ? multiple_selection_text(chosen) : chosen.front();
    // Follows the assignment to path, so the parts agree with it. A multiple selection leaves the
    // three parts as the caller gave them.
    if (!multiSelect) split_path(directory, name, extension, path);
    return chosen.empty() ? 1 : 0;
}

int16_t run_file_dialog_multi(std::vector<std::string>& paths, std::string& path, const std::string& directory,
                              const std::string& name, const std::string& extension, const char* title,
                              const char* filter) {
    // The paths come apart already, so their length needs no buffer's limit.
    paths = ask_for_files(path, directory, name, extension, title, filter, true, 0);
    return paths.empty() ? 1 : 0;
}

int64_t FILEREQPROC(plat::Hwnd, uint32_t message, uint64_t wParam, int64_t) {
    if (message == plat::WM_COMMAND && plat::command_id(wParam) == plat::kCommonHelpId) {
        open_help("Loading a File");
        return 1;
    }
    return 0;
}
