#include "film/film_files.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/messages.h"
#include "film/film_store.h"
#include "film/state.h"
#include "platform/byte_reader.h"

namespace {
int16_t fail(std::FILE* file, const char* note) {
    if (file) std::fclose(file);
    show_note(note, nullptr);
    return 1;
}

}  // namespace

// The header is checked; reading the frames comes with the film-strip file format.
int16_t film_read_file(const char* path) {
    film.lastFrameCount = film.totalFrames;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return fail(nullptr, "File Not Found.");
    uint8_t header[16];
    const size_t got = std::fread(header, 1, sizeof header, file);
    plat::ByteReader in(header, got);
    const std::span<const uint8_t> magic = in.view(4);
    if (in.overrun()) return fail(file, "Problem reading from film strip file (1)");
    if (std::memcmp(magic.data(), "PFLM", 4) != 0) return fail(file, "File is not a Plenth film strip");
    const int32_t width = in.i32le(), height = in.i32le(), count = in.i32le();
    if (in.overrun()) return fail(file, "Problem reading from film strip file (2)");
    if (width < 1 || width > 1024 || height < 1 || height > 1024 || count < 1 || count > 4096)
        return fail(file, "Film strip file is damaged.");
    std::fclose(file);
    return 1;
}

int16_t film_load_cmd() { return 1; }
int16_t film_save_cmd() { return 1; }
int16_t film_save_flic_cmd() { return 1; }
int16_t film_save_avi_cmd(int16_t) { return 1; }
