#include "film/film_export.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "display/render.h"
#include "display/state.h"
#include "film/film_files.h"
#include "film/film_store.h"
#include "film/state.h"
#include "formats/avi.h"
#include "formats/file_write.h"
#include "formats/flic.h"
#include "platform/gdi.h"

namespace {

// The display mode an AVI frame of 24 or 8 bits is rendered in.
int16_t avi_render_mode(int16_t bits) {
    if (bits == 24) return 0;
    return display.chooseColors == 1 ? 2 : 1;
}

// While an export runs, its progress dispatches messages: nothing may free or change the frames,
// and the commands that change images or files are refused.
struct ExportRunning {
    int16_t wasBusy = core.runBusy;
    ExportRunning() {
        ++film.filmInUse;
        core.runBusy = 1;
    }
    ~ExportRunning() {
        --film.filmInUse;
        core.runBusy = wasBusy;
    }
};

// A rendered frame: its packed DIB, locked while this lives.
struct RenderedFrame {
    MemHandle handle = 0;
    const uint8_t* dib = nullptr;
    plat::DibHeader header;
    RenderedFrame(Image* image, int16_t mode) {
        handle = render_image_dib(image, 0, 0, mode, 0, image->height - 1);
        if (handle) dib = static_cast<const uint8_t*>(vmem_lock(handle));
        if (dib) plat::dib_read_header(dib, plat::kDibHeaderBytes, &header);
    }
    ~RenderedFrame() {
        if (dib) vmem_unlock(handle);
        if (handle) vmem_free(handle);
    }
    RenderedFrame(const RenderedFrame&) = delete;
    RenderedFrame& operator=(const RenderedFrame&) = delete;
};

bool any_empty_frame() {
    for (int32_t i = 0; i < film.totalFrames; ++i)
        if (!film_frame(i)) return true;
    return false;
}

int16_t export_cmd(bool flic, int16_t bits) {
    if (!core.showFilm || !film_has_image()) {
        message_box(19);
        return 0;
    }
    if (any_empty_frame()) message_box(74);
    const bool chosen = flic ? film_file_dialog(true, "Save Film as FLIC", "FLICs (*.FLC)|*.FLC|All Files (*.*)|*.*")
                             : film_file_dialog(true, "Save Film as AVI", "AVI files (*.AVI)|*.AVI|All Files (*.*)|*.*");
    if (!chosen) return 1;
    const std::string path = film_file_name();
    if (flic)
        film_export_flic(path.c_str(), film.filmFrames);
    else
        film_export_avi(path.c_str(), film.filmFrames, bits);
    return 0;
}

}  // namespace

int16_t film_save_flic_cmd() { return export_cmd(true, 8); }
int16_t film_save_avi_cmd(int16_t bits) { return export_cmd(false, bits == 24 ? 24 : 8); }

int16_t film_export_flic(const char* path, Image**) {
    if (!path || !*path) return 1;
    const ExportRunning running;
    const int32_t total = film.totalFrames;
    // Empty frames are left out; the others are numbered on without a gap.
    std::vector<int32_t> filled;
    for (int32_t i = 0; i < total; ++i)
        if (film_frame(i)) filled.push_back(i);
    if (filled.empty()) return 1;
    const SaveBeside file(path);
    if (!file.made()) {
        message_box(53);  // what the writer says of a file it cannot create
        return 1;
    }
    progress_sequence_begin("Saving FLICK", total);
    // With empty frames left out, the ring follows the last frame written, not the film's last.
    // The writer reduces frames ahead on threads and writes them in order; the frames bar shows
    // the frame being written.
    const int16_t answer = write_flic_frames(
        int32_t(filled.size()), [&](int32_t k) { return film_frame(filled[size_t(k)]); }, file.temporary.c_str(),
        [&](int32_t k) { progress_sequence_update(filled[size_t(k)]); });
    if (answer != 0) {
        file.drop();
        progress_sequence_end();
        return 1;
    }
    progress_sequence_end();
    if (!file.put()) {
        message_box_file(26, 0, path);
        return 1;
    }
    return 0;
}

int16_t film_export_avi(const char* path, Image**, int16_t bits) {
    if (!path || !*path) return 1;
    const ExportRunning running;
    const int16_t mode = avi_render_mode(bits);
    const int32_t total = film.totalFrames;
    const SaveBeside file(path);
    if (!file.made()) {
        message_box_file(73, 0, path);
        return 1;
    }
    progress_sequence_begin("Saving AVI", total);
    AviWriter* writer = nullptr;
    bool failed = false;
    for (int32_t i = 0; i < total && !failed; ++i) {
        progress_sequence_update(i);
        Image* frame = film_frame(i);
        if (!frame) continue;
        // A frame that cannot be rendered is left out; the render has told why.
        const RenderedFrame rendered(frame, mode);
        if (!rendered.dib) continue;
        int32_t code = writer ? kAviOk : avi_create_video(&writer, file.temporary.c_str(), rendered.dib, 0);
        // A frame that cannot be written ends the export: the file would miss it unseen.
        if (code == kAviOk) code = avi_write_frame(writer, rendered.dib, nullptr, kAviKeyFrame);
        failed = code != kAviOk;
    }
    if (writer && avi_close(writer) != kAviOk) failed = true;
    progress_sequence_end();
    if (failed || (writer && !file.put())) {
        file.drop();
        message_box_file(73, 0, path);
        return 1;
    }
    // No frame could be rendered: nothing was written, and the old file stays.
    if (!writer) file.drop();
    return 0;
}

int16_t seq_avi_begin() {
    film.seqAviState = 1;
    return 0;
}

void seq_avi_end() {
    if (film.seqAviWriter) {
        const bool closed = avi_close(film.seqAviWriter) == kAviOk;
        film.seqAviWriter = nullptr;
        if (!closed || !put_in_place(film.seqAviTemporary, replaced_file(film.seqAviPath))) {
            std::remove(film.seqAviTemporary.c_str());
            message_box_file(73, 0, film.seqAviPath.c_str());
        }
    }
    film.seqAviState = 0;
    film.seqAviPath.clear();
    film.seqAviTemporary.clear();
}

int16_t seq_avi_write_frame(Image* image, const char* path, int16_t bits) {
    if (film.seqAviState == 0) {
        message_box_file(57, 0, path);
        return 1;
    }
    const int16_t mode = avi_render_mode(bits);
    if (!image) return 0;
    const RenderedFrame rendered(image, mode);
    if (!rendered.dib) return 1;
    const plat::DibHeader& h = rendered.header;
    if (film.seqAviState == 1) {
        if (!path || !*path) return 1;
        AviWriter* writer = nullptr;
        const SaveBeside file(path);
        if (!file.made() || avi_create_video(&writer, file.temporary.c_str(), rendered.dib, 0) != kAviOk) {
            file.drop();
            message_box_file(73, 0, path);
            return 1;
        }
        film.seqAviWriter = writer;
        film.seqAviPath = path;
        film.seqAviTemporary = file.temporary;
        film.seqAviWidth = h.width, film.seqAviHeight = h.height, film.seqAviBits = int16_t(h.bit_count);
        film.seqAviState = 2;
    } else if (h.width != film.seqAviWidth || h.height != film.seqAviHeight || h.bit_count != film.seqAviBits) {
        // The stream's format is its first frame's: another size would be read as garbage.
        show_note("The frame's size differs from the first frame of the AVI file.", film.seqAviPath.c_str());
        return 1;
    }
    if (avi_write_frame(film.seqAviWriter, rendered.dib, nullptr, kAviKeyFrame) != kAviOk) {
        message_box_file(73, 0, film.seqAviPath.c_str());
        return 1;
    }
    return 0;
}
