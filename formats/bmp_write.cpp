#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/progress.h"
#include "core/state.h"
#include "display/output_reduction.h"
#include "display/state.h"
#include "formats/bmp.h"
#include "formats/file_write.h"

namespace {

void put16(uint8_t* at, uint32_t v) { at[0] = uint8_t(v), at[1] = uint8_t(v >> 8); }
void put32(uint8_t* at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); }

// The 14-byte file header and the 40-byte info header of a bottom-up, uncompressed bitmap.
std::array<uint8_t, 54> headers(const Image* image, int16_t bits, uint32_t colors, uint32_t rowBytes) {
    std::array<uint8_t, 54> h{};
    const uint32_t pixelBytes = rowBytes * uint32_t(image->height);
    h[0] = 'B', h[1] = 'M';
    put32(&h[2], colors * 4 + pixelBytes + 54);
    put32(&h[10], colors * 4 + 54);
    put32(&h[14], 40);
    put32(&h[18], uint32_t(image->width));
    put32(&h[22], uint32_t(image->height));
    put16(&h[26], 1);
    put16(&h[28], uint16_t(bits));
    put32(&h[34], pixelBytes);
    put32(&h[46], colors);
    put32(&h[50], colors);
    return h;
}

// One row of RGBA pixels as the file's blue, green, red bytes: four pixels in three word stores,
// then the rest byte by byte, so nothing is written past the row's own bytes.
void bgr_row(const uint8_t* p, int32_t width, uint8_t* out) {
    auto bgr = [](uint32_t v) { return (v >> 16 & 0xFF) | (v & 0xFF00) | (v & 0xFF) << 16; };
    int32_t x = 0;
    for (; x + 4 <= width; x += 4, p += 16, out += 12) {
        uint32_t v[4];
        std::memcpy(v, p, 16);
        const uint32_t c0 = bgr(v[0]), c1 = bgr(v[1]), c2 = bgr(v[2]), c3 = bgr(v[3]);
        const uint32_t words[3] = {c0 | c1 << 24, c1 >> 8 | c2 << 16, c2 >> 16 | c3 << 8};
        std::memcpy(out, words, 12);
    }
    for (; x < width; ++x, p += 4, out += 3) out[0] = p[2], out[1] = p[1], out[2] = p[0];
}

// Writes the pieces of a file in the order they come, on a thread of its own while the caller
// makes the next piece; without the thread each piece is written at once.
class PieceWriter {
public:
    PieceWriter(ImageWriting& writing, bool behind) : w_(writing) {
        if (!behind) return;
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
        }
    }
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;
    ~PieceWriter() { finish(); }

    // Hands a piece over once the one before is written: its bytes stay untouched until the
    // next put or finish. False once a write failed.
    bool put(const uint8_t* data, size_t size) {
        if (!thread_.joinable()) return !(failed_ = failed_ || !w_.write(data, size));
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return !pending_; });
        if (failed_) return false;
        data_ = data, size_ = size, pending_ = true;
        lock.unlock();
        wake_.notify_one();
        return true;
    }
    // Once every piece handed over is written; false when a write failed.
    bool finish() {
        if (thread_.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                closing_ = true;
            }
            wake_.notify_one();
            thread_.join();
        }
        return !failed_;
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return pending_ || closing_; });
            if (!pending_) return;
            lock.unlock();
            const bool ok = w_.write(data_, size_);
            lock.lock();
            failed_ = failed_ || !ok;
            pending_ = false;
            idle_.notify_one();
        }
    }

    ImageWriting& w_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool pending_ = false, closing_ = false, failed_ = false;
};

}  // namespace

int16_t write_bmp(Image* image, const char* path, int16_t bits) {
    if (!image || !path || (bits != 24 && bits != 8 && bits != 4 && bits != 1)) return 1;
    lock_image(image);
    ImageWriting w(image);
    const uint32_t rowBytes = uint32_t((int64_t(image->width) * bits + 31) / 32 * 4);
    const uint32_t colors = bits == 24 ? 0 : 1u << bits;

    w.file = std::fopen(path, "wb");
    if (!w.file) {
        show_note("Unable to Create file.", nullptr);
        return w.finish(1);
    }
    const std::array<uint8_t, 54> h = headers(image, bits, colors, rowBytes);
    if (!w.write(h.data(), h.size())) return w.fail(26);
    // Rows go out a piece at a time, a quarter megabyte or one row if longer; 24-bit rows two
    // megabytes, turned on the row pool, so a big picture goes out in few writes.
    const int32_t width = image->width, height = image->height;
    const int64_t pieceTarget = bits == 24 ? int64_t(1) << 21 : int64_t(1) << 18;
    const int32_t piece = int32_t(std::clamp<int64_t>(pieceTarget / rowBytes, 1, height));
    const int64_t pieceBytes = int64_t(piece) * rowBytes;
    // The block comes cleared: the 24-bit rows never write their padding.
    uint8_t* rows = w.block(pieceBytes, 12017);
    if (!rows) {
        show_note("Not enough memory for save", nullptr);
        return w.finish(1);
    }

    if (bits == 24) {
        // A second piece for the rows made while the one before goes out.
        uint8_t* spare = piece < height ? w.block(pieceBytes, 12017) : nullptr;
        uint8_t* const pieces[2] = {rows, spare ? spare : rows};
        PieceWriter out(w, spare != nullptr);
        progress_begin("Saving BMP", height, 5);
        w.progress = true;
        for (int32_t first = 0, k = 0; first < height; first += piece, ++k) {
            const int32_t n = std::min(piece, height - first);
            uint8_t* at = pieces[k % 2];
            // Each row writes only its own bytes, its padding left 0, so any thread count gives
            // the same file.
            parallel_rows(
                first, first + n - 1,
                [&](int32_t y) {
                    bgr_row(image_pixel(image, 0, height - 1 - y), width, at + int64_t(y - first) * rowBytes);
                },
                [&](int32_t done) {
                    progress_update(first + done);
                    return int16_t(0);
                });
            if (!out.put(at, size_t(int64_t(n) * rowBytes))) break;
        }
        if (!out.finish()) return w.fail(26);
        return w.finish(0);
    }

    // Without the program's shared palette buffers (a tool, a test) the writer keeps its own.
    std::array<uint8_t, 256> ownRed{}, ownGreen{}, ownBlue{};
    const bool shared = core.palrr && core.palgg && core.palbb;
    uint8_t* red = shared ? core.palrr : ownRed.data();
    uint8_t* green = shared ? core.palgg : ownGreen.data();
    uint8_t* blue = shared ? core.palbb : ownBlue.data();
    const int16_t form = bits == 8 ? 1 : bits == 4 ? 3 : 5;
    const uint8_t* indexes = w.keep(reduce_image_for_output(image, red, green, blue, form, display.chooseColors));
    if (!indexes) return w.finish(1);
    progress_begin("Saving BMP", height, 5);
    w.progress = true;
    std::array<uint8_t, 4 * 256> table{};
    for (uint32_t i = 0; i < colors; ++i)
        table[i * 4] = blue[i], table[i * 4 + 1] = green[i], table[i * 4 + 2] = red[i];
    if (!w.write(table.data(), size_t(colors) * 4)) return w.fail(26);
    for (int32_t first = 0; first < height; first += piece) {
        const int32_t n = std::min(piece, height - first);
        std::memset(rows, 0, size_t(int64_t(n) * rowBytes));
        for (int32_t k = first; k < first + n; ++k) {
            if (k % 8 == 0) progress_update(k);
            const uint8_t* in = indexes + int64_t(height - 1 - k) * width;
            uint8_t* row = rows + int64_t(k - first) * rowBytes;
            for (int32_t x = 0; x < width; ++x) {
                if (bits == 8) row[x] = in[x];
                else if (bits == 4) row[x / 2] |= uint8_t((in[x] & 15) << ((x & 1) ? 0 : 4));
                else if (in[x]) row[x / 8] |= uint8_t(0x80 >> (x % 8));
            }
        }
        if (!w.write(rows, size_t(int64_t(n) * rowBytes))) return w.fail(26);
    }
    return w.finish(0);
}
