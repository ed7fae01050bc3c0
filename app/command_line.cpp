// The file named on the command line, recognised by its first bytes whatever its name.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "app/startup.h"
#include "display/image_list.h"
#include "film/film_files.h"
#include "formats/image_load.h"
#include "operations/project_files.h"
#include "operations/state.h"

int16_t open_command_line_file(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return 1;
    struct stat st {};
    if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {  // a folder opens here, but is no file
        std::fclose(file);
        return 1;
    }
    unsigned char first[20] = {};  // a shorter file leaves the rest zero
    std::fread(first, 1, sizeof first, file);
    std::fclose(file);
    if (std::memcmp(first, "PFLM", 4) == 0) {
        film_read_file(path);
    } else if (std::memcmp(first, "ZTPROJ", 6) == 0) {
        read_settings_file(path);
        operations.projectModified = 0;
    } else if (Image* image = load_image_file(nullptr, path)) {
        image_list_add_and_show(image);
    }
    return 0;
}
