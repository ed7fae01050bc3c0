#include "film/film_files.h"

#include <cstdio>
#include <cstring>

#include "core/messages.h"
#include "film/film_store.h"
#include "film/state.h"

namespace {
int16_t fail(std::FILE* file, const char* note) {
    if (file) std::fclose(file);
    show_note(note, nullptr);
    return 1;
}

int32_t little_endian_32(const unsigned char* b) {
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}
}  // namespace

// The header is checked; reading the frames comes with the film-strip file format.
int16_t film_read_file(const char* path) {
    film.lastFrameCount = film.totalFrames;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return fail(nullptr, "File Not Found.");
    unsigned char magic[4];
    if (std::fread(magic, 1, 4, file) != 4) return fail(file, "Problem reading from film strip file (1)");
    if (std::memcmp(magic, "PFLM", 4) != 0) return fail(file, "File is not a Plenth film strip");
    unsigned char sizes[12];
    if (std::fread(sizes, 1, 12, file) != 12) return fail(file, "Problem reading from film strip file (2)");
    const int32_t width = little_endian_32(sizes), height = little_endian_32(sizes + 4);
    const int32_t count = little_endian_32(sizes + 8);
    if (width < 1 || width > 1024 || height < 1 || height > 1024 || count < 1 || count > 4096)
        return fail(file, "Film strip file is damaged.");
    std::fclose(file);
    return 1;
}

int16_t film_load_cmd() { return 1; }
int16_t film_save_cmd() { return 1; }
int16_t film_save_flic_cmd() { return 1; }
int16_t film_save_avi_cmd(int16_t) { return 1; }
