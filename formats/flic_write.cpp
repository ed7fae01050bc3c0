#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/hooks.h"
#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/progress.h"
#include "core/state.h"
#include "display/chain_lines.h"
#include "display/output_reduction.h"
#include "display/render.h"
#include "display/render_tables.h"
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

// ---- Every frame in one call --------------------------------------------------------------------

// The batch reduces its frames on worker threads, where reduce_image_for_output may not run: it
// takes tracked blocks (core/memory's table), opens and reports a progress level (which
// dispatches messages) and tells of its failures, none of it safe off the calling thread. So the
// two forms a FLIC is reduced in (form 1 with the default palette, form 2 the grey scale) run
// here on the display's line chain, which touches only what it is given, into buffers made
// beforehand on the calling thread. The tests compare its files with those of
// write_flic_frame, byte for byte.

// The output palette as reduce_image_for_output puts it into its red, green, blue.
void fill_output_palette(uint8_t* red, uint8_t* green, uint8_t* blue, bool grey) {
    if (!grey) {
        palette_fill_default(red, green, blue);
        return;
    }
    for (int i = 0; i < 256; ++i) red[i] = green[i] = blue[i] = uint8_t(i);
}

// Error rows a frame's chain needs: its sets of three rows, one read and one written a row.
constexpr int64_t kErrorRowsPerFrame = int64_t(kChainRowSets) * 3;

// The picture (width x height pixels of 4 bytes) in palette indices, one a pixel, rows top first;
// errors holds kErrorRowsPerFrame x width entries. Touches nothing else, so any thread may run it.
void reduce_frame(const uint8_t* pixels, int32_t width, int32_t height, bool grey, uint8_t* out, uint16_t* errors) {
    if (grey) {
        for (int32_t y = 0; y < height; ++y)
            luma_of_row(pixels + int64_t(y) * width * 4, 0, width, out + int64_t(y) * width);
        return;
    }
    std::fill_n(errors, size_t(kErrorRowsPerFrame) * size_t(width), uint16_t(kCarryBias));
    for (int32_t y = 0; y < height; ++y) {
        const ColourRows rows = ChainRowSets{errors, 3, width}.colour(y);
        const LinePixels src{pixels + int64_t(y) * width * 4, nullptr, false};
        uint8_t* o = out + int64_t(y) * width;
        (y & 1) == 0 ? colour_chain_line<true, false>(src, width, rows, o)
                     : colour_chain_line<false, false>(src, width, rows, o);
    }
}

// Reduced frames a window holds at most: two a thread, within kWindowBytes. The threads reduce
// a window in about the time of two frames while the calling thread writes the window before;
// each window ends when its slowest frame does, and two frames a thread let a thread that was
// held up on a busy machine fall behind the others less than one did (100 frames of 640 x 480
// on 15 cores under a load of 10 to 16: 1.2x to 1.8x the plain write, against 1.6x to 2.6x
// with one frame a thread).
constexpr int64_t kWindowBytes = int64_t(32) << 20;
int32_t batch_window(int32_t width, int32_t height) {
    const int64_t threads = std::clamp<int64_t>(std::thread::hardware_concurrency(), 1, 256);
    const int64_t frameBytes = std::max<int64_t>(int64_t(width) * height, 1);
    return int32_t(std::clamp<int64_t>(kWindowBytes / frameBytes, 1, 2 * threads));
}

// The buffer of the batch's stream, which takes the frames a row at a time: glibc keeps its own
// of 4 KB unless setvbuf is given the buffer itself, and the kernel took three times as long to
// take a file in writes of 4 KB as in writes of 64 KB or more (100 frames of 640 x 480: 120 ms
// against 38 ms). The frame-at-a-time writer keeps the stream's own, so that its messages for a
// full disk stay as they were.
constexpr size_t kStreamBuffer = size_t(1) << 18;
struct StreamBuffer {
    std::unique_ptr<char[]> bytes;
    // Before the first write to the stream, which it must outlive; without the memory the stream
    // keeps its own.
    void attach(std::FILE* file) {
        if (!bytes) bytes.reset(new (std::nothrow) char[kStreamBuffer]);
        if (bytes) std::setvbuf(file, bytes.get(), _IOFBF, kStreamBuffer);
    }
};

// What stops a frame, found when it is fetched and told only when its turn to be written comes,
// in the order write_flic_frame tells them.
enum class Refusal : uint8_t { None, NoImage, TooLarge, TooMany, OtherSize, NoPixels, NoMemory };

struct BatchFrame {
    Image* image = nullptr;
    const uint8_t* pixels = nullptr;  // read by a worker while the frame is reduced
    Refusal refusal = Refusal::None;
    // The reduced picture and the chain's error rows, made once a slot and not cleared (the
    // reduction writes every index and clears the rows), so their pages are first touched by the
    // thread that reduces into them.
    std::unique_ptr<uint8_t[]> indices;
    std::unique_ptr<uint16_t[]> errors;
};

// An image from its first fetch to the end of its last frame in flight: it stays locked
// meanwhile, and is unlocked at the end if write_flic_frame would have left it so (a frame of
// it was written or refused) or if it was unlocked before.
struct Locking {
    Image* image;
    int32_t pending;
    bool touched;
    bool lockedHere;
};

class Batch {
public:
    Batch(int32_t count, const std::function<Image*(int32_t)>& frameOf, const char* path,
          const std::function<void(int32_t)>& before)
        : count_(count), frameOf_(frameOf), path_(path), before_(before) {}

    int16_t run() {
        lastPlace = {};
        grey_ = (display.chooseColors & 1) != 0;
        int32_t next = 0;  // the first frame not yet fetched
        bool fetching = true;
        while (!failed_) {
            // Frames written_ .. waiting - 1 are reduced; next .. end - 1 are fetched now and
            // reduced while those are written.
            const int32_t waiting = next;
            const int32_t end = fetching ? fetch_window(next, fetching) : next;
            if (end > next) {
                // parallel_rows runs fewer than 16 rows on the calling thread alone, a measure
                // for picture rows: a frame is worth hundreds of them, so the window is padded.
                const int32_t rows = std::max(end - next, 16);
                bool wrote = false;
                const auto write = [&] {
                    wrote = true;
                    while (written_ < waiting && !failed_) write_next();
                };
                parallel_rows(
                    0, rows - 1, [&](int32_t r) { reduce(next + r, end); },
                    [&](int32_t) -> int16_t {
                        if (!wrote) write();
                        return failed_ ? 1 : 0;
                    });
                if (!wrote) write();
            } else {
                while (written_ < waiting && !failed_) write_next();
            }
            next = end;
            if (written_ == next) break;
        }
        // Frames fetched but never written: after a failure.
        for (int32_t k = written_; k < next; ++k) release(frame(k).image, false);
        if (failed_) return close_failed();
        return close_written();
    }

private:
    BatchFrame& frame(int32_t k) { return slots_[size_t(k) % slots_.size()]; }

    // Fetches frames from first on, a window of them at most, up to and including one refused.
    int32_t fetch_window(int32_t first, bool& fetching) {
        int32_t k = first;
        while (k < count_ && (k == first || k - first < window_)) {
            const bool refused = fetch(k);
            ++k;
            if (refused) {
                fetching = false;
                return k;
            }
        }
        if (k == count_) fetching = false;
        return k;
    }

    // Frame k from the caller, locked, checked as write_flic_frame checks it and given its
    // buffers: true when it is refused.
    bool fetch(int32_t k) {
        Image* image = frameOf_(k);
        if (k == 0) {
            if (image) width_ = image->width, height_ = image->height;
            window_ = batch_window(width_, height_);
            slots_.resize(2 * size_t(window_));
        }
        BatchFrame& f = frame(k);
        f.image = image;
        f.pixels = nullptr;
        f.refusal = check(k, image);
        if (f.refusal == Refusal::None && (!f.indices || (!grey_ && !f.errors))) {
            f.indices.reset(new (std::nothrow) uint8_t[size_t(width_) * size_t(height_)]);
            if (!grey_) f.errors.reset(new (std::nothrow) uint16_t[size_t(kErrorRowsPerFrame) * size_t(width_)]);
            if (!f.indices || (!grey_ && !f.errors)) f.refusal = Refusal::NoMemory;
        }
        if (f.refusal == Refusal::None) f.pixels = image->pixels;
        return f.refusal != Refusal::None;
    }

    Refusal check(int32_t k, Image* image) {
        if (!image) return Refusal::NoImage;
        hold(image);
        if (image->width > 0xFFFF || image->height > 0xFFFF) return Refusal::TooLarge;
        if (k > 0xFFFE) return Refusal::TooMany;
        if (image->width != width_ || image->height != height_) return Refusal::OtherSize;
        if (!image->pixels) return Refusal::NoPixels;
        return Refusal::None;
    }

    // On a worker or the calling thread: row r of the padded window, frame k when it is one.
    void reduce(int32_t k, int32_t end) {
        if (k >= end) return;
        BatchFrame& f = frame(k);
        if (f.refusal != Refusal::None) return;
        reduce_frame(f.pixels, width_, height_, grey_, f.indices.get(), f.errors.get());
    }

    void hold(Image* image) {
        auto l = std::find_if(locking_.begin(), locking_.end(), [&](const Locking& h) { return h.image == image; });
        if (l == locking_.end()) l = locking_.insert(l, {image, 0, false, !image->pixels || !image->rowTable});
        ++l->pending;
        // As write_flic_frame locks it: nothing while it is locked.
        lock_image(image);
    }

    void release(Image* image, bool touched) {
        if (!image) return;
        for (size_t i = 0; i < locking_.size(); ++i) {
            Locking& l = locking_[i];
            if (l.image != image) continue;
            l.touched = l.touched || touched;
            if (--l.pending > 0) return;
            if (l.touched || l.lockedHere) unlock_image(image);
            locking_.erase(locking_.begin() + std::ptrdiff_t(i));
            return;
        }
    }

    void write_next() {
        const int32_t k = written_;
        if (before_) before_(k);
        BatchFrame& f = frame(k);
        const int16_t answer = write_frame(k, f);
        release(f.image, true);
        ++written_;
        if (answer != 0)
            failed_ = true;
        else
            wholeEnd_ = lastEnd_;
    }

    int16_t note(const char* text) {
        show_note(text, nullptr);
        return 1;
    }
    int16_t message(int16_t id) {
        message_box(id);
        return 1;
    }

    // Frame k as write_flic_frame(image, path, k, count) adds it to the file: 0, or 1 after
    // telling why not (nothing told when it has no image or no pixels, as there).
    int16_t write_frame(int32_t k, BatchFrame& f) {
        switch (f.refusal) {
            case Refusal::NoImage: return 1;
            case Refusal::TooLarge: return note("The image is too large for a FLIC file.");
            case Refusal::TooMany: return note("A FLIC file holds at most 65535 frames.");
            default: break;
        }
        if (k == 0) {
            file_ = std::fopen(path_, "wb");
            if (!file_) return message(53);
            buffer_.attach(file_);
            const std::array<uint8_t, 128> header = new_header(width_, height_);
            if (!write_all(file_, header.data(), header.size())) return message(8);
        }
        switch (f.refusal) {
            case Refusal::OtherSize: return note("FLIC size is different, cannot add.");
            case Refusal::NoPixels: return 1;
            case Refusal::NoMemory: return note("Not enough memory to render");
            default: break;
        }
        // The output palette goes to the shared palette as the reduction puts it there.
        FlicState s;
        fill_output_palette(s.red, s.green, s.blue, grey_);
        progress_begin("Saving FLIC frame", 2 * height_, 10);
        const int16_t answer = write_pictures(k, f, s);
        progress_end();
        return answer;
    }

    int16_t write_pictures(int32_t k, BatchFrame& f, const FlicState& s) {
        const uint8_t* pixels = f.indices.get();
        if (k == 0) {
            if (!write_frame_head(file_, 16 + kPaletteChunk + picture_chunk_size(width_, height_), 2))
                return note("Could not write the FRMChunk.");
            if (!write_palette(file_, s.red, s.green, s.blue)) return message(9);
            if (write_picture(file_, pixels, width_, height_, 0) != 0) return message(10);
        } else {
            const int r = write_plain_frame(file_, pixels, width_, height_, 0);
            if (r == 1) return note("Could not write the FRMChunk.");
            if (r == 2) return note("Could not write current chunk.");
            if (r == 3) return note("Could not write the current frame.");
        }
        lastEnd_ = int64_t(ftello(file_));
        if (k == count_ - 1) {
            // The ring frame: frame 0 again, which the later frames keep aside.
            const int r = write_plain_frame(file_, k == 0 ? pixels : ring_.get(), width_, height_, height_);
            if (r == 1) return note("Could not write the FRMChunk.");
            if (r != 0) return note("Could not write the last frame.");
        } else if (k == 0) {
            ring_.swap(f.indices);
        }
        return 0;
    }

    // The header's size and frame count as the frames written so far left them.
    void patch_header(int64_t end, int32_t frames) {
        uint8_t field[4];
        put32(field, uint32_t(end));
        if (fseeko(file_, 0, SEEK_SET) == 0) write_all(file_, field, sizeof field);
        if (frames > 1) {
            put16(field, uint32_t(frames));
            if (fseeko(file_, 6, SEEK_SET) == 0) write_all(file_, field, 2);
        }
    }

    int16_t close_written() {
        // The last frames reach the disk only from the buffer: a full disk shows there. The
        // header's seek sends them, so what it does not send is looked for before it.
        const int64_t end = int64_t(ftello(file_));
        const bool sent = std::fflush(file_) == 0;
        patch_header(end, count_);
        const bool patched = std::fflush(file_) == 0 && !std::ferror(file_);
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!sent || !patched || !closed) return message(26);
        remember_place(path_, count_ - 1, lastEnd_, width_, height_);
        return 0;
    }

    // The failing frame's own bytes stay, as write_flic_frame leaves them; the header counts
    // the frames before it.
    int16_t close_failed() {
        if (!file_) return 1;
        const int32_t whole = written_ - 1;
        if (whole > 0) patch_header(wholeEnd_, whole);
        std::fclose(file_);
        file_ = nullptr;
        return 1;
    }

    const int32_t count_;
    const std::function<Image*(int32_t)>& frameOf_;
    const char* path_;
    const std::function<void(int32_t)>& before_;
    bool grey_ = false;
    int32_t width_ = 0, height_ = 0;
    int32_t window_ = 1;
    std::vector<BatchFrame> slots_;  // two windows: the one being written and the one being reduced
    std::unique_ptr<uint8_t[]> ring_;  // frame 0's picture, for the ring frame
    std::vector<Locking> locking_;
    StreamBuffer buffer_;  // outlives the stream, which run() closes on every way out
    std::FILE* file_ = nullptr;
    int64_t lastEnd_ = 0;   // where the last frame written ends, before any ring frame
    int64_t wholeEnd_ = 0;  // the same of the last frame written whole
    int32_t written_ = 0;  // frames written or refused
    bool failed_ = false;
};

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

int16_t write_flic_frames(int32_t count, const std::function<Image*(int32_t)>& frameOf, const char* path,
                          const std::function<void(int32_t)>& before) {
    if (count < 1 || !frameOf || !path || !*path) return 1;
    detect_host_byte_order();
    formats.fileByteOrder = 0;
    Batch batch(count, frameOf, path, before);
    return batch.run();
}
