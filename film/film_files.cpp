/*
 * Loads and saves the film as a file and asks for its path. A film file holds "PFLM", then width,
 * height and frame count as little-endian 32-bit numbers, then three planes of one byte per pixel
 * for every frame. film_read_file checks the header and fits the store to it before read_frames
 * fills the slots; FLI and FLC files go through read_flic_film. While frames are read or written
 * here film.filmInUse is raised, and every way out must lower it again.
 */
#include "film/film_files.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/text.h"
#include "film/film_store.h"
#include "film/sequence_controls.h"
#include "film/state.h"
#include "formats/file_write.h"
#include "formats/flic.h"
#include "platform/byte_reader.h"
#include "platform/common_dialogs.h"
#include "platform/window.h"

namespace {
// Bounds for the header of a film file, tested before its numbers size a buffer or the store. A
// plane is then at most 1024 * 1024 = 1048576 bytes.
constexpr int32_t kMaxSide = 1024;
constexpr int32_t kMaxFrames = 4096;

std::string filmFileName;  // the path of the last film file dialog, where the next one starts

// Takes over the file: it is closed here and the caller must not use it again. Null stands for a
// file that never opened.
int16_t fail(std::FILE* file, const char* note) {
    if (file) std::fclose(file);
    show_note(note, nullptr);
    return 1;
}

bool write_all(std::FILE* file, const void* data, size_t size) {
    return std::fwrite(data, 1, size, file) == size && !std::ferror(file);
}

// Splits the value by shifts, so the file is little-endian on any machine, as the reader's i32le
// expects: 320 becomes the bytes 64, 1, 0, 0.
bool put32(std::FILE* file, int32_t value) {
    const auto v = uint32_t(value);
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return write_all(file, bytes, 4);
}

}  // namespace

bool film_file_dialog(bool save, const char* title, const char* filters) {
    plat::FileDialogRequest request;
    request.owner = core.mainWindow;
    request.save = save;
    request.title = title;
    request.filters = plat::parse_file_filters(filters);
    request.initialDir = core.filmPath;
    request.fileName = filmFileName;
    request.overwritePrompt = save;
    request.maxChars = 127;
    plat::FileDialogAnswer answer;
    const bool chosen = plat::file_dialog(request, answer) && !answer.paths.empty();
    // Repaints what the dialog covered before a long load or save can hold up the paint messages.
    if (core.mainWindow) plat::update_window(core.mainWindow);
    if (!chosen) return false;
    filmFileName = answer.paths.front();
    core.filmPath = path_directory(filmFileName);
    return true;
}

// Refers to the stored path, which the next confirmed dialog overwrites; copy it to keep it.
const std::string& film_file_name() { return filmFileName; }

namespace {

// The frames of the open file into the store, which already has the file's size and count.
int16_t read_frames(std::FILE* file, int32_t width, int32_t height, int32_t count) {
    const auto plane = size_t(width) * size_t(height);
    auto* buffer = static_cast<uint8_t*>(mem_alloc_numbered(int64_t(plane), 25));
    if (!buffer) {
        std::fclose(file);
        message_box(22);
        return 1;
    }
    // Undoes the raised filmInUse and the begun progress, so it may be used only after both; the
    // failed allocation above therefore has its own exit.
    const auto stop = [&](const char* note) {
        --film.filmInUse;
        progress_end();
        mem_free(buffer);
        return fail(file, note);
    };
    progress_begin("Reading film", count, 1);
    ++film.filmInUse;
    for (int32_t k = 0; k < count; ++k) {
        progress_update(k);
        // The progress display dispatches messages: the store is looked up again every frame.
        if (k >= film.filmStoreCount || !film.filmFrames) return stop("Not enough memory for film.");
        Image*& slot = film.filmFrames[k];
        if (slot) slot = free_image(slot);
        slot = alloc_image(width, height, "aflm");
        if (!slot) return stop("Not enough memory for film.");
        if (lock_image(slot) != 0) return stop("Not enough real memory for film.");
        for (int channel = 0; channel < 3; ++channel) {
            if (std::fread(buffer, 1, plane, file) != plane) {
                unlock_image(slot);
                return stop("Problem reading from film strip file (3)");
            }
            uint8_t* pixel = image_pixel(slot, 0, 0);
            // Pixels take 4 bytes and the rows must follow one another without a gap, since one
            // index runs over the whole image. Channel 1 of pixel 10 lands in byte 41; the fourth
            // byte of a pixel is not written here.
            for (size_t j = 0; j < plane; ++j) pixel[j * 4 + size_t(channel)] = buffer[j];
        }
        unlock_image(slot);
    }
    --film.filmInUse;
    progress_end();
    mem_free(buffer);
    std::fclose(file);
    return 0;
}

// An FLI or FLC animation in place of the film.
int16_t read_flic_film(const char* path) {
    // As for a film-strip file: with no strip shown the frames would only be dropped unseen.
    if (!film.filmFrames) {
        message_box(19);
        return 1;
    }
    film.lastFrameCount = film.totalFrames;
    // These start with the film's present values and come back with those of the file; film takes
    // them over only after the read has succeeded.
    int32_t count = film.totalFrames, width = film.filmFrameWidth, height = film.filmFrameHeight;
    Image** frames = read_flic_into_film(path, count, width, height);
    if (!frames) return 1;
    film_install_frames(frames, count);
    film.totalFrames = count;
    film.filmFrameWidth = width;
    film.filmFrameHeight = height;
    // The store already has the new count; the counters and the trends follow it here, once.
    if (film.totalFrames != film.lastFrameCount) apply_total_frames_change();
    film_frame_changed(-1);
    return 0;
}

}  // namespace

int16_t film_write_file(const char* path) {
    const int32_t width = film.filmFrameWidth, height = film.filmFrameHeight;
    const auto plane = size_t(width) * size_t(height);
    auto* buffer = static_cast<uint8_t*>(mem_alloc_numbered(int64_t(plane * 3), 24));
    if (!buffer) {
        message_box(1);
        return 1;
    }
    // The film goes to a file beside the target first, so a failed save leaves the old file whole.
    const SaveBeside beside(path);
    std::FILE* file = beside.made() ? std::fopen(beside.temporary.c_str(), "wb") : nullptr;
    // inProgress tells whether filmInUse was raised, as lowering it without that would upset the
    // busy test. The file is closed before the temporary is dropped, because Windows does not
    // normally delete a file that is still open.
    const auto stop = [&](const char* note, bool inProgress) {
        if (inProgress) {
            --film.filmInUse;
            progress_end();
        }
        if (file) std::fclose(file);
        beside.drop();
        mem_free(buffer);
        show_note(note, nullptr);
        return int16_t(1);
    };
    if (!file) return stop("File Not Found.", false);
    if (!write_all(file, "PFLM", 4) || !put32(file, width) || !put32(file, height) || !put32(file, film.totalFrames))
        return stop("Problem writing to film strip file", false);
    progress_begin("Writing film", film.totalFrames, 1);
    ++film.filmInUse;
    for (int32_t k = 0; k < film.totalFrames; ++k) {
        progress_update(k);
        Image* frame = film_frame(k);
        if (frame) {
            if (lock_image(frame) != 0) return stop("Not enough real memory for save.", true);
            const uint8_t* pixel = image_pixel(frame, 0, 0);
            // Sorts the 4-byte pixels into planes: in a 320 x 200 frame of 64000 pixels, pixel 5
            // goes to bytes 5, 64005 and 128005.
            for (size_t j = 0; j < plane; ++j) {
                buffer[j] = pixel[j * 4];
                buffer[plane + j] = pixel[j * 4 + 1];
                buffer[2 * plane + j] = pixel[j * 4 + 2];
            }
            unlock_image(frame);
        } else {
            // The format has no mark for an empty frame, so it is written as zeros and read_frames
            // brings it back as a black image, not as an empty slot.
            std::memset(buffer, 0, plane * 3);
        }
        if (!write_all(file, buffer, plane * 3)) return stop("Out of disk space", true);
    }
    --film.filmInUse;
    progress_end();
    // Buffered bytes may reach the disk only at the close, so a full disk can still show here; the
    // old file is replaced after this has succeeded.
    const bool closed = close_written_file(file);
    // stop sees this variable by reference and would otherwise close the file a second time.
    file = nullptr;
    if (!closed) return stop("Out of disk space", false);
    if (!beside.put()) return stop("File Not Found.", false);
    mem_free(buffer);
    return 0;
}

int16_t film_read_file(const char* path) {
    // Whatever dispatches messages while it uses the frames (a render, a save) would lose them.
    if (film.filmInUse) {
        show_busy_note();
        return 1;
    }
    film.lastFrameCount = film.totalFrames;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return fail(nullptr, "File Not Found.");
    // Room for the mark and three numbers. A shorter file is caught by the overrun tests, whose
    // notes tell which part was missing.
    uint8_t header[16];
    const size_t got = std::fread(header, 1, sizeof header, file);
    plat::ByteReader in(header, got);
    const std::span<const uint8_t> magic = in.view(4);
    if (in.overrun()) return fail(file, "Problem reading from film strip file (1)");
    if (std::memcmp(magic.data(), "PFLM", 4) != 0) {
        // A FLIC header begins with a 32-bit file size, so its type stands in bytes 4 and 5:
        // 0xAF11 for FLI, 0xAF12 for FLC.
        const uint16_t flic = in.u16le();
        if (in.overrun()) return fail(file, "Problem reading from film strip file (1)");
        if (flic != 0xAF11 && flic != 0xAF12) return fail(file, "File is not a Plenth film strip");
        std::fclose(file);
        return read_flic_film(path);
    }
    const int32_t width = in.i32le(), height = in.i32le(), count = in.i32le();
    if (in.overrun()) return fail(file, "Problem reading from film strip file (2)");
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide || count < 1 || count > kMaxFrames)
        return fail(file, "Film strip file is damaged.");
    // Without a film window there is no store to fill; the film is opened first.
    if (!film.filmFrames) {
        std::fclose(file);
        message_box(19);
        return 1;
    }
    // A film of the same size and count is replaced slot by slot. Otherwise the frames are emptied
    // before the new size is set, so that no image of the old size remains under it.
    if (width != film.filmFrameWidth || height != film.filmFrameHeight || count != film.totalFrames ||
        count != film.filmStoreCount) {
        film_eject();
        film.filmFrameWidth = width;
        film.filmFrameHeight = height;
        film.lastFrameCount = film.totalFrames;
        film.totalFrames = count;
        if (film.filmStoreCount != count) {
            apply_total_frames_change();
            // The store kept its old count (message 4): the film stays empty at the old count.
            if (film.filmStoreCount != count) {
                std::fclose(file);
                film_frame_changed(-1);
                return 1;
            }
        }
        film.lastFrameCount = film.totalFrames;
    }
    const int16_t result = read_frames(file, width, height, count);
    // Needed after a failed read too, which may already have replaced some frames.
    film_frame_changed(-1);
    return result;
}

int16_t film_load_cmd() {
    if (!film_file_dialog(false, "Load Film strip",
                          "Film strips (*.FLM)|*.FLM|*.FLI|*.FLI|*.FLC|*.FLC|All Files (*.*)|*.*"))
        return 1;
    // The result is not passed on: 1 from this command means a cancelled dialog, 0 that a file was
    // tried.
    film_read_file(filmFileName.c_str());
    return 0;
}

int16_t film_save_cmd() {
    if (!core.showFilm || !film_has_image()) {
        message_box(19);
        return 0;
    }
    if (!film_file_dialog(true, "Save Film strip", "Film strips (*.FLM)|*.FLM|All Files (*.*)|*.*")) return 1;
    // A failed write is passed on as 1, on which the eject dialog relies to keep the frames.
    return film_write_file(filmFileName.c_str());
}
