#include "operations/project_files.h"

#include <cstdio>
#include <string>

#include "core/messages.h"
#include "core/text.h"
#include "display/views.h"
#include "operations/trends.h"

namespace {
// The first line, without its line end, at most 197 characters.
bool read_first_line(std::FILE* file, std::string& line) {
    char buffer[198];
    if (!std::fgets(buffer, sizeof buffer, file)) return false;
    line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return true;
}
}  // namespace

// The kind of file is checked; its keys are read once the operation catalogue exists.
int16_t read_settings_file(const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (!file) {
        message_box(71);
        return 0;
    }
    std::string line;
    const bool read = read_first_line(file, line);
    std::fclose(file);
    if (!read || (compare_nocase_n(line, "ZTOPSET", 7) != 0 && compare_nocase_n(line, "ZTPROJ", 6) != 0))
        message_box(42);
    return 0;
}

int16_t load_project_dialog() { return 1; }
int16_t save_project_dialog() { return 1; }

// Until projects are written there is no project to offer for saving: every image is closed
// (each changed one offered for saving) and the trends go.
int16_t close_project_cmd() {
    if (image_list_close_all() != 0) return 1;
    trends_free_all();
    return 0;
}

int16_t load_op_settings_dialog() { return 1; }
int16_t save_op_settings_dialog() { return 1; }
