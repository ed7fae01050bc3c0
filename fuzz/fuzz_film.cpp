// The film-strip file readers on arbitrary bytes: the whole-film reader into a small store and
// the one-frame reader. Each answers or refuses after a note, never reads or writes outside the
// file, the store or the picture, and leaves no tracked block behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/app_reset.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/state.h"
#include "film/film_files.h"
#include "film/film_render.h"
#include "film/film_store.h"
#include "film/state.h"
#include "formats/film_frame.h"
#include "platform/headless/test_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (plat::headless::start(), app_state_reset(), std::atexit(mem_reset), true);
    (void)started;
    static const std::string path = "/tmp/fuzz_film_" + std::to_string(getpid()) + ".flm";
    core.imageMaxPixels = 1 << 20;
    core.showFilm = 1;
    core.sequenceRunning = 1;  // the frame choice without its dialog
    const int64_t blocks = memPlacesInUse;

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    film.totalFrames = 3;
    film.filmFrameWidth = 8;
    film.filmFrameHeight = 6;
    if (film_alloc_used() == 0) {
        film_read_file(path.c_str());
        // Every frame the store has matches the frame size the film now states.
        for (int32_t i = 0; i < film.filmStoreCount; ++i) {
            Image* frame = film.filmFrames[i];
            if (frame && (frame->width != film.filmFrameWidth || frame->height != film.filmFrameHeight))
                __builtin_trap();
        }
        if (film.totalFrames != film.filmStoreCount) __builtin_trap();
    }
    film_free();
    film_free_frame_bitmaps();

    if (Image* image = read_film_frame(std::fopen(path.c_str(), "rb"), path.c_str())) {
        if (image->pixels || image->width < 1 || image->height < 1 || image->formatName != "FiLM") __builtin_trap();
        free_image(image);
    }
    std::remove(path.c_str());
    if (memPlacesInUse != blocks) __builtin_trap();
    return 0;
}
