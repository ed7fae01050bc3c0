#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/hooks.h"
#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "display/output_reduction.h"
#include "display/state.h"
#include "formats/byte_order.h"
#include "formats/flic.h"
#include "formats/flic_codec.h"
#include "formats/state.h"

namespace {

constexpr uint16_t kColor256 = 4;
constexpr uint16_t kByteRun = 15;
constexpr uint16_t kCopy = 16;
constexpr int64_t kPaletteChunk = 778;  // 6 + 2 + 1 + 1 + 768

void put16(uint8_t* at, uint32_t v) { at[0] = uint8_t(v), at[1] = uint8_t(v >> 8); }
void put32(uint8_t* at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); }

// Readers of the uncompressed chunk disagree about rows whose width is not a multiple of 4 (some
// pad them to 4 bytes); such frames are stored as byte runs of literal packets instead, which
// every reader takes alike. Packet counts are bytes, so at most 255 packets of 127 pixels a row.
bool literal_runs(int32_t width) { return width % 4 != 0 && width <= 255 * 127; }

// The size of a frame's picture chunk with its head.
int64_t picture_chunk_size(int32_t width, int32_t height) {
    if (!literal_runs(width)) return int64_t(width) * height + 6;
    const int64_t packets = (width + 126) / 127;
    return 6 + int64_t(height) * (1 + packets + width);
}

struct Writing {
    Image* image;
    std::FILE* file = nullptr;
    uint8_t* pixels = nullptr;  // the reduced picture
    uint8_t* first = nullptr;  // frame 0 of the file being appended to
    int32_t frameCount = 0;    // the animation's frames: the ring frame follows the last
    bool progress = false;
    int16_t finish(int16_t answer) {
        if (pixels) pixels = static_cast<uint8_t*>(mem_free_numbered(pixels));
        if (first) first = static_cast<uint8_t*>(mem_free_numbered(first));
        if (progress) progress_end();
        if (file) {
            // The frame reaches the disk only at the close: a full disk shows there.
            const bool closed = std::fclose(file) == 0;
            file = nullptr;
            if (answer == 0 && !closed) {
                message_box(26);
                answer = 1;
            }
        }
        unlock_image(image);
        return answer;
    }
    int16_t note(const char* text) {
        show_note(text, nullptr);
        return finish(1);
    }
    int16_t message(int16_t id) {
        message_box(id);
        return finish(1);
    }
};

// Where the frame this process wrote last ends, so that the next frame of the same file goes
// there at once instead of after decoding frame 0 and skipping every frame before it. It holds
// only while the file is exactly as that write left it.
struct AppendPlace {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    struct timespec modified = {};
    int32_t frame = -1;
    int64_t next = 0;  // where frame + 1 starts, before any ring frame
    int32_t width = 0, height = 0;
};
AppendPlace lastPlace;

void remember_place(const char* path, int32_t frame, int64_t next, int32_t width, int32_t height) {
    struct stat st;
    if (::stat(path, &st) != 0) {
        lastPlace = {};
        return;
    }
    lastPlace = {path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, frame, next, width, height};
}

bool place_holds(const char* path, std::FILE* file, int32_t frame, int32_t width, int32_t height) {
    const AppendPlace& p = lastPlace;
    struct stat st;
    if (p.frame != frame - 1 || p.path != path || p.width != width || p.height != height) return false;
    if (::fstat(fileno(file), &st) != 0) return false;
    return st.st_dev == p.device && st.st_ino == p.inode && st.st_size == p.size &&
           st.st_mtim.tv_sec == p.modified.tv_sec && st.st_mtim.tv_nsec == p.modified.tv_nsec;
}

bool write_all(std::FILE* file, const void* data, size_t size) { return std::fwrite(data, 1, size, file) == size; }

bool write_frame_head(std::FILE* file, int64_t size, uint16_t chunks) {
    uint8_t head[16] = {};
    put32(head, uint32_t(size));
    put16(head + 4, kFrameMagic);
    put16(head + 6, chunks);
    return write_all(file, head, sizeof head);
}

bool write_palette(std::FILE* file, const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
    std::array<uint8_t, kPaletteChunk> chunk{};
    put32(chunk.data(), uint32_t(kPaletteChunk));
    put16(chunk.data() + 4, kColor256);
    put16(chunk.data() + 6, 1);  // one packet: skip 0, count 0 (256 colours)
    for (size_t i = 0; i < 256; ++i)
        chunk[10 + 3 * i] = red[i], chunk[11 + 3 * i] = green[i], chunk[12 + 3 * i] = blue[i];
    return write_all(file, chunk.data(), chunk.size());
}

// The picture chunk: its head, then each row, reported before every fourth row from base on.
// Answers 0, 1 when the head failed, 2 when a row failed.
int write_picture(std::FILE* file, const uint8_t* pixels, int32_t width, int32_t height, int32_t base) {
    const bool runs = literal_runs(width);
    uint8_t head[6];
    put32(head, uint32_t(picture_chunk_size(width, height)));
    put16(head + 4, runs ? kByteRun : kCopy);
    if (!write_all(file, head, sizeof head)) return 1;
    std::vector<uint8_t> row;
    for (int32_t y = 0; y < height; ++y) {
        if (y % 4 == 0) progress_update(base + y);
        const uint8_t* in = pixels + int64_t(y) * width;
        if (!runs) {
            if (!write_all(file, in, size_t(width))) return 2;
            continue;
        }
        row.clear();
        row.push_back(uint8_t((width + 126) / 127));
        for (int32_t x = 0; x < width; x += 127) {
            const int32_t n = std::min(127, width - x);
            row.push_back(uint8_t(-n));
            row.insert(row.end(), in + x, in + x + n);
        }
        if (!write_all(file, row.data(), row.size())) return 2;
    }
    return 0;
}

// One frame with no palette: the later frames and the ring frame.
int write_plain_frame(std::FILE* file, const uint8_t* pixels, int32_t width, int32_t height, int32_t base) {
    if (!write_frame_head(file, 16 + picture_chunk_size(width, height), 1)) return 1;
    const int r = write_picture(file, pixels, width, height, base);
    return r == 0 ? 0 : r + 1;
}

// The ring frame closes the loop after the sequence's last frame. Answers 0, or 1 after its note.
int16_t write_ring_frame(Writing& w, const uint8_t* pixels, int32_t frame) {
    if (w.frameCount - frame != 1) return 0;
    const int32_t width = w.image->width, height = w.image->height;
    const int r = write_plain_frame(w.file, pixels, width, height, height);
    if (r == 1) return show_note("Could not write the FRMChunk.", nullptr), 1;
    if (r != 0) return show_note("Could not write the last frame.", nullptr), 1;
    return 0;
}

// The picture in 256 palette indices: the default palette or the grey scale, so that every
// frame of a file shares the palette of its first frame.
uint8_t* reduce(Image* image, FlicState& s) {
    return reduce_image_for_output(image, s.red, s.green, s.blue, 1, int16_t(display.chooseColors & 1));
}

int16_t jiffies_fli() {
    const int32_t ticks = int32_t(hooks.animMillis() * 70 / 1000);
    return int16_t(ticks < 1 ? 7 : ticks);
}

std::array<uint8_t, 128> new_header(int32_t width, int32_t height) {
    std::array<uint8_t, 128> h{};
    const bool fli = width == 320 && height == 200;
    put16(&h[4], fli ? kFliMagic : kFlcMagic);
    put16(&h[6], 1);
    put16(&h[8], uint32_t(width));
    put16(&h[10], uint32_t(height));
    put16(&h[12], 8);
    if (fli) {
        put16(&h[16], uint32_t(jiffies_fli()));
        return h;
    }
    // Players take the FLC speed as milliseconds per frame.
    put32(&h[16], uint32_t(std::max<int32_t>(hooks.animMillis(), 1)));
    put16(&h[38], 1);
    put16(&h[40], 1);
    put32(&h[80], 128);
    put32(&h[84], uint32_t(128 + 16 + kPaletteChunk + picture_chunk_size(width, height)));
    return h;
}

int16_t create_file(Writing& w, const char* path, int32_t frame) {
    Image* image = w.image;
    const int32_t width = image->width, height = image->height;
    w.file = std::fopen(path, "wb");
    if (!w.file) return w.message(53);
    const std::array<uint8_t, 128> header = new_header(width, height);
    if (!write_all(w.file, header.data(), header.size())) return w.message(8);
    FlicState s;
    w.pixels = reduce(image, s);
    if (!w.pixels) return w.finish(1);
    progress_begin("Saving FLIC frame", 2 * height, 10);
    w.progress = true;
    if (!write_frame_head(w.file, 16 + kPaletteChunk + picture_chunk_size(width, height), 2))
        return w.note("Could not write the FRMChunk.");
    if (!write_palette(w.file, s.red, s.green, s.blue)) return w.message(9);
    if (write_picture(w.file, w.pixels, width, height, 0) != 0) return w.message(10);
    const int64_t next = int64_t(ftello(w.file));
    if (write_ring_frame(w, w.pixels, frame) != 0) return w.finish(1);
    const uint32_t size = uint32_t(ftello(w.file));
    uint8_t field[4];
    put32(field, size);
    if (fseeko(w.file, 0, SEEK_SET) == 0) write_all(w.file, field, sizeof field);
    if (w.finish(0) != 0) return 1;
    remember_place(path, frame, next, width, height);
    return 0;
}

int16_t append_frame(Writing& w, std::FILE* file, const char* path, int32_t frame) {
    Image* image = w.image;
    const int32_t width = image->width, height = image->height;
    const bool known = place_holds(path, file, frame, width, height);
    const int64_t knownNext = lastPlace.next;
    lastPlace = {};
    FlicState s;
    // Frame 0 is needed only for the ring frame after the last one.
    if (!known || w.frameCount - frame == 1) {
        // The header reader closes the stream when it refuses it.
        if (flic_read_header(s, file) != 0) return w.finish(1);
        w.file = file;
        const FlicHeader& h = s.flicHeader;
        if (h.Width != width || h.Height != height || h.BitPlanes != 8) return w.note("FLIC size is different, cannot add.");
        w.first = static_cast<uint8_t*>(mem_alloc_numbered(int64_t(width) * height, 12054));
        if (!w.first) return w.note("Not enough memory to add to FLIC.");
        std::memset(w.first, 0, size_t(width) * size_t(height));
        s.flicFrame = w.first;
        s.frame_cleared();
        if (!flic_read_frame(s, file)) return w.note("Could not find first frame.");
    }
    w.file = file;
    if (known) {
        if (fseeko(file, off_t(knownNext), SEEK_SET) != 0) return w.note("Problem positioning FLICK");
    } else {
        if (fseeko(file, 128, SEEK_SET) != 0) return w.note("Problem positioning FLICK");
        for (int32_t k = 0; k < frame; ++k)
            if (!flic_skip_frame(file)) return w.note("Problem positioning FLICK");
    }
    // From reading to writing the same stream takes a seek.
    fseeko(file, 0, SEEK_CUR);
    w.pixels = reduce(image, s);
    if (!w.pixels) return w.finish(1);
    progress_begin("Saving FLIC frame", 2 * height, 10);
    w.progress = true;
    const int r = write_plain_frame(file, w.pixels, width, height, 0);
    if (r == 1) return w.note("Could not write the FRMChunk.");
    if (r == 2) return w.note("Could not write current chunk.");
    if (r == 3) return w.note("Could not write the current frame.");
    const int64_t next = int64_t(ftello(file));
    if (write_ring_frame(w, w.first, frame) != 0) return w.finish(1);
    // Frames an earlier save left behind this one are no longer counted: the file ends here.
    const int64_t end = int64_t(ftello(file));
    uint8_t field[4];
    put32(field, uint32_t(end));
    if (fseeko(file, 0, SEEK_SET) == 0) write_all(file, field, sizeof field);
    put16(field, uint32_t(frame + 1));
    if (fseeko(file, 6, SEEK_SET) == 0) write_all(file, field, 2);
    if (std::fflush(file) == 0) (void)::ftruncate(fileno(file), off_t(end));
    if (w.finish(0) != 0) return 1;
    remember_place(path, frame, next, width, height);
    return 0;
}

}  // namespace

int16_t write_flic_frame(Image* image, const char* path, int32_t frame, int32_t frameCount) {
    if (!image || !path || !*path) return 1;
    detect_host_byte_order();
    formats.fileByteOrder = 0;
    lock_image(image);
    Writing w{image};
    w.frameCount = frameCount;
    // The header keeps the size in 16 bits and the frame count in 16 bits.
    if (image->width > 0xFFFF || image->height > 0xFFFF) return w.note("The image is too large for a FLIC file.");
    if (frame > 0xFFFE) return w.note("A FLIC file holds at most 65535 frames.");
    if (frame > 0) {
        std::FILE* file = std::fopen(path, "r+b");
        if (file) return append_frame(w, file, path, frame);
        if (std::FILE* exists = std::fopen(path, "rb")) {
            std::fclose(exists);
            return w.note("Unable to update FLIC file.");
        }
    }
    lastPlace = {};
    return create_file(w, path, frame);
}
