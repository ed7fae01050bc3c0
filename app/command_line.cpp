// The file named on the command line, recognised by its first bytes whatever its name.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "app/startup.h"
#include "core/messages.h"
#include "display/image_list.h"
#include "film/film_files.h"
#include "formats/image_load.h"
#include "operations/project_files.h"
#include "operations/state.h"

int16_t open_command_line_file(const char* path) {
    std::FILE* file = open_regular_file(path);
    if (!file) {
        // Something that is there but is no file (a folder, a FIFO, a device) is said so.
        struct stat st {};
        if (path && ::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) message_box(6);
        return 1;
    }
    unsigned char first[20] = {};  // a shorter file leaves the rest zero
    std::fread(first, 1, sizeof first, file);
    std::fclose(file);
    if (std::memcmp(first, "PFLM", 4) == 0) {
        film_read_file(path);
    } else if (std::memcmp(first, "ZTPROJ", 6) == 0) {
        // A project that was refused leaves the project's state as it was.
        if (read_settings_file(path) == 0) operations.projectModified = 0;
    } else if (Image* image = load_image_file(nullptr, path)) {
        image_list_add_and_show(image);
    }
    return 0;
}
