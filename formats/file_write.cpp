#include "formats/file_write.h"

bool close_written_file(std::FILE* file) {
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
