/*
 * Saves a picture as a GIF of one image with a 256-entry colour table. The picture is first
 * reduced to palette indexes, then the headers, the coded rows and the trailer go out in that
 * order through one Output. Small fields collect in its buffer, while coded chunks go straight to
 * the stream once the buffer is emptied. Errors travel back as negative codes, and Output also
 * remembers a failed write until the end.
 */
#include <array>
#include <cstring>

#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "display/output_reduction.h"
#include "display/state.h"
#include "formats/file_write.h"
#include "formats/gif.h"
#include "formats/gif_lzw.h"

namespace {

// The encoder also answers -3 for a bad initial code size, but the 8 passed here is within its
// range.
constexpr int32_t kWriteFailed = -3;

// The headers and the trailer pass through a buffer of 1024 bytes; the coded data comes in large
// chunks, written as they come after what the buffer holds.
struct Output {
    std::FILE* file = nullptr;
    std::array<uint8_t, 1024> buffer{};
    size_t fill = 0;
    bool failed = false;
    int32_t width = 0, height = 0;

    // Flushing as soon as the buffer fills leaves room for the next byte.
    int32_t put(uint8_t byte) {
        buffer[fill++] = byte;
        if (fill == buffer.size()) return flush() ? 0 : kWriteFailed;
        return 0;
    }
    // Low byte first: 300 (0x012C) goes out as 2C 01.
    int32_t put16(uint32_t v) {
        if (int32_t e = put(uint8_t(v))) return e;
        return put(uint8_t(v >> 8));
    }
    // A failure sticks: later calls answer false even with nothing left to write.
    bool flush() {
        if (fill > 0 && std::fwrite(buffer.data(), 1, fill, file) != fill) failed = true;
        fill = 0;
        return !failed;
    }
};

// The flush must come first: the headers take 13 + 768 + 10 = 791 bytes, so they are still in the
// buffer when the first chunk arrives.
int32_t write_chunk(void* context, const uint8_t* bytes, size_t count) {
    Output& o = *static_cast<Output*>(context);
    if (!o.flush() || std::fwrite(bytes, 1, count, o.file) != count) {
        o.failed = true;
        return kWriteFailed;
    }
    return 0;
}

void row_done(void*, int32_t row) { progress_update(row + 1); }

// The header, the screen descriptor, the colour table and the image descriptor.
int32_t put_headers(Output& o, const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
    for (const char c : {'G', 'I', 'F', '8', '7', 'a'})
        if (int32_t e = o.put(uint8_t(c))) return e;
    int32_t e = o.put16(uint32_t(o.width));
    if (!e) e = o.put16(uint32_t(o.height));
    // 0xF7 has bit 7 set for a global table, and its low three bits, 7, give 1 << (7 + 1) = 256
    // entries.
    for (const uint8_t b : {0xF7, 0, 0})
        if (!e) e = o.put(b);
    for (int i = 0; i < 256 && !e; ++i) {
        if (logFile) log_printf(" Saved at %3d RR= %3d GG= %3d BB= %3d\n", i, red[i], green[i], blue[i]);
        e = o.put(red[i]);
        if (!e) e = o.put(green[i]);
        if (!e) e = o.put(blue[i]);
    }
    if (!e) e = o.put(0x2C);
    for (const uint32_t v : {0u, 0u, uint32_t(o.width), uint32_t(o.height)})
        if (!e) e = o.put16(v);
    // No local colour table and no interlacing, so rows are stored top to bottom.
    if (!e) e = o.put(0);
    return e;
}

}  // namespace

int16_t write_gif(Image* image, const char* path) {
    if (!image || !path) return 1;
    log_printf("\n About to save to GIF format: %s\n", path);
    // The screen and image descriptors hold the sides in 16 bits.
    if (image->width > 65535 || image->height > 65535) {
        show_note("GIF files cannot hold pictures wider or taller than 65535 pixels.", nullptr);
        return 1;
    }
    lock_image(image);
    // Without the program's shared palette buffers (a tool, a test) the writer keeps its own.
    std::array<uint8_t, 256> ownRed{}, ownGreen{}, ownBlue{};
    const bool shared = core.palrr && core.palgg && core.palbb;
    uint8_t* red = shared ? core.palrr : ownRed.data();
    uint8_t* green = shared ? core.palgg : ownGreen.data();
    uint8_t* blue = shared ? core.palbb : ownBlue.data();
    uint8_t* indexes = reduce_image_for_output(image, red, green, blue, 1, display.chooseColors);
    if (!indexes) {
        unlock_image(image);
        return 1;
    }
    Output o;
    o.file = std::fopen(path, "wb");
    if (!o.file) {
        show_note("Unable to open output file.", nullptr);
        mem_free_numbered(indexes);
        unlock_image(image);
        return 1;
    }
    o.width = image->width, o.height = image->height;
    progress_begin("Saving GIF", o.height, 5);
    int32_t e = put_headers(o, red, green, blue);
    if (!e) e = gif_lzw_encode_rows(8, indexes, o.width, o.height, write_chunk, row_done, &o);
    if (!e) e = o.put(';');
    progress_end();
    // The trailer is still in the buffer here; a failure shows up through o.failed, not e.
    if (!e) o.flush();
    const bool closed = close_written_file(o.file);
    const bool written = !o.failed;
    mem_free_numbered(indexes);
    unlock_image(image);
    // Only the encoder answers -2, when it cannot get its hash table.
    if (e == -2) {
        message_box(22);
        return 1;
    }
    if (e || !written || !closed) {
        message_box(26);
        return 1;
    }
    return 0;
}
