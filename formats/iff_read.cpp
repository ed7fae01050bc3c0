#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>
#include <atomic>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "formats/byte_order.h"
#include "formats/iff.h"
#include "formats/state.h"
#include "formats/trim.h"
#include "platform/byte_reader.h"

namespace {

constexpr size_t kChunkBuffer = 8192;
constexpr const char* kCorrupted = "IFF file looks corrupted";

bool is_id(const uint8_t* at, const char* id) { return std::memcmp(at, id, 4) == 0; }
uint32_t be32(const uint8_t* at) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return swap32_for_file(v);
}
uint16_t be16(const uint8_t* at) {
    uint16_t v;
    std::memcpy(&v, at, 2);
    return swap16_for_file(v);
}

// spread[b] has bit 7 - i of b in bit 0 of byte i: one plane byte as eight pixels' bits.
const std::array<uint64_t, 256> spread = [] {
    std::array<uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i) t[size_t(b)] |= uint64_t((b >> (7 - i)) & 1) << (8 * i);
    return t;
}();

// Threads that read an ILBM body: 1 the calling thread alone, 0 as many as the machine and the
// picture's size call for.
int32_t ilbmThreads = 0;

#if defined(__SSE2__)
// The bytes of one channel for 128 pixels from its eight plane rows (rowBytes apart, plane 0 the
// channel's bit 0), 16 bytes of each: out[g] holds pixels 16g .. 16g + 15.
void channel_bytes(const uint8_t* plane0, size_t rowBytes, __m128i out[8]) {
    __m128i v[8];
    for (size_t k = 0; k < 8; ++k) v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane0 + k * rowBytes));
    // A lane of eight bytes per eight pixels, plane 7 - i in byte i.
    __m128i pairs[8], upper[4], lower[4];  // planes 7 to 4 and 3 to 0 of four groups each
    for (int h = 0; h < 4; ++h) {
        pairs[h] = _mm_unpacklo_epi8(v[7 - 2 * h], v[6 - 2 * h]);
        pairs[h + 4] = _mm_unpackhi_epi8(v[7 - 2 * h], v[6 - 2 * h]);
    }
    for (int h = 0; h < 2; ++h) {
        upper[2 * h] = _mm_unpacklo_epi16(pairs[4 * h], pairs[4 * h + 1]);
        upper[2 * h + 1] = _mm_unpackhi_epi16(pairs[4 * h], pairs[4 * h + 1]);
        lower[2 * h] = _mm_unpacklo_epi16(pairs[4 * h + 2], pairs[4 * h + 3]);
        lower[2 * h + 1] = _mm_unpackhi_epi16(pairs[4 * h + 2], pairs[4 * h + 3]);
    }
    for (int h = 0; h < 4; ++h) {
        out[2 * h] = _mm_unpacklo_epi32(upper[h], lower[h]);
        out[2 * h + 1] = _mm_unpackhi_epi32(upper[h], lower[h]);
    }
    // Each lane's 8 x 8 bits flipped about the other diagonal: byte i bit c from byte 7 - c bit
    // 7 - i, which is pixel i's bit of plane c.
    const __m128i m1 = _mm_set1_epi64x(0x0055005500550055), m2 = _mm_set1_epi64x(0x0000333300003333),
                  m3 = _mm_set1_epi64x(0x000000000F0F0F0F);
    for (int g = 0; g < 8; ++g) {
        __m128i x = out[g];
        __m128i t = _mm_and_si128(_mm_xor_si128(x, _mm_srli_epi64(x, 9)), m1);
        x = _mm_xor_si128(x, _mm_xor_si128(t, _mm_slli_epi64(t, 9)));
        t = _mm_and_si128(_mm_xor_si128(x, _mm_srli_epi64(x, 18)), m2);
        x = _mm_xor_si128(x, _mm_xor_si128(t, _mm_slli_epi64(t, 18)));
        t = _mm_and_si128(_mm_xor_si128(x, _mm_srli_epi64(x, 36)), m3);
        out[g] = _mm_xor_si128(x, _mm_xor_si128(t, _mm_slli_epi64(t, 36)));
    }
}
#endif

// Turns the 24 colour plane rows of one picture row (rowBytes apart) into its pixels, opaque.
void planes_to_pixels(const uint8_t* planes, size_t rowBytes, int32_t width, uint8_t* px) {
    int32_t j = 0;
#if defined(__SSE2__)
    for (; (j + 16) * 8 <= width; j += 16) {
        __m128i ch[3][8];
        for (int32_t c = 0; c < 3; ++c) channel_bytes(planes + size_t(c * 8) * rowBytes + size_t(j), rowBytes, ch[c]);
        const __m128i opaque = _mm_set1_epi8(-1);
        for (int32_t g = 0; g < 8; ++g) {
            uint8_t* out = px + (j * 8 + g * 16) * 4;
            const __m128i rg0 = _mm_unpacklo_epi8(ch[0][g], ch[1][g]), rg1 = _mm_unpackhi_epi8(ch[0][g], ch[1][g]);
            const __m128i ba0 = _mm_unpacklo_epi8(ch[2][g], opaque), ba1 = _mm_unpackhi_epi8(ch[2][g], opaque);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(rg0, ba0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(rg0, ba0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm_unpacklo_epi16(rg1, ba1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 48), _mm_unpackhi_epi16(rg1, ba1));
        }
    }
#endif
    for (; j * 8 < width; ++j) {
        uint64_t bits[3] = {};
        for (int32_t c = 0; c < 3; ++c)
            for (int32_t k = 0; k < 8; ++k) bits[c] |= spread[planes[size_t(c * 8 + k) * rowBytes + size_t(j)]] << k;
        const int32_t count = std::min(8, width - j * 8);
#if defined(__SSE2__)
        if (count == 8) {
            // Red and green, blue and opaque alpha interleaved: eight pixels in two stores.
            const __m128i rg = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(bits[0])), _mm_cvtsi64_si128(int64_t(bits[1])));
            const __m128i ba = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(bits[2])), _mm_set1_epi8(-1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px + j * 32), _mm_unpacklo_epi16(rg, ba));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px + j * 32 + 16), _mm_unpackhi_epi16(rg, ba));
            continue;
        }
#endif
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t v = uint32_t(bits[0] >> (8 * i) & 0xFF) | uint32_t(bits[1] >> (8 * i) & 0xFF) << 8 |
                               uint32_t(bits[2] >> (8 * i) & 0xFF) << 16 | 0xFF000000u;
            std::memcpy(px + (j * 8 + i) * 4, &v, 4);
        }
    }
}

// The bytes [start, end) of the stream, read in pieces through a buffer. Nothing outside them is
// read; asking past the end answers 0 and sets the overrun flag.
class ChunkInput {
public:
    ChunkInput(std::FILE* file, uint8_t* buffer, size_t capacity, int64_t start, int64_t end)
        : file_(file), buffer_(buffer), capacity_(capacity), next_(start), end_(end) {
        if (std::fseek(file, long(start), SEEK_SET) != 0) shortRead_ = true, end_ = start;
    }
    int64_t remaining() const { return int64_t(lim_ - pos_) + (end_ - next_); }
    bool overrun() const { return overrun_; }
    // The file held fewer bytes than its measured length promised.
    bool short_read() const { return shortRead_; }
    uint8_t u8() {
        if (pos_ == lim_ && !refill()) return overrun_ = true, 0;
        return buffer_[pos_++];
    }
    // Fills out; what the chunk does not have reads as 0.
    void read(uint8_t* out, size_t n) {
        while (n > 0) {
            if (pos_ == lim_ && !refill()) {
                overrun_ = true;
                std::memset(out, 0, n);
                return;
            }
            const size_t got = std::min(n, lim_ - pos_);
            std::memcpy(out, buffer_ + pos_, got);
            pos_ += got, out += got, n -= got;
        }
    }
    // The bytes next in the chunk, at least n of them while the chunk has them (n at most the
    // capacity), in place; consume() moves past those used.
    std::span<const uint8_t> window(size_t n) {
        if (lim_ - pos_ < n && next_ < end_) {
            std::memmove(buffer_, buffer_ + pos_, lim_ - pos_);
            lim_ -= pos_, pos_ = 0;
            fill();
        }
        return {buffer_ + pos_, lim_ - pos_};
    }
    void consume(size_t n) { pos_ += n; }

private:
    bool refill() {
        pos_ = lim_ = 0;
        fill();
        return lim_ > 0;
    }
    void fill() {
        const size_t want = size_t(std::min<int64_t>(int64_t(capacity_ - lim_), end_ - next_));
        if (want == 0) return;
        const size_t got = std::fread(buffer_ + lim_, 1, want, file_);
        next_ += int64_t(got), lim_ += got;
        if (got < want) shortRead_ = true, end_ = next_;
    }
    std::FILE* file_;
    uint8_t* buffer_;
    size_t capacity_;
    size_t pos_ = 0, lim_ = 0;
    int64_t next_, end_;
    bool overrun_ = false;
    bool shortRead_ = false;
};

// Bytes past the end of a plane row buffer and of the read buffer that byterun1_row_from may
// touch: it moves whole 16-byte pieces, so a group of up to 128 bytes can write 128 past the row's
// end (over later plane rows, which their own decoding then writes whole) and read 15 past the
// bytes it was given.
constexpr size_t kRowSlack = 144;
constexpr size_t kReadSlack = 16;

// Decodes one ByteRun1 plane row from bytes in memory as iff_read_byterun1_row does; answers the
// bytes used, or 0 when the row needs more than there are (nothing is then taken as done). row
// and in have the slack above.
size_t byterun1_row_from(std::span<const uint8_t> in, uint8_t* row, size_t rowBytes) {
    size_t done = 0, i = 0;
    const size_t size = in.size();
    const uint8_t* src = in.data();
    while (done < rowBytes) {
        if (i >= size) return 0;
        const int8_t n = int8_t(src[i++]);
        if (n >= 0) {
            const size_t count = size_t(n) + 1;
            if (count > size - i) return 0;
#if defined(__SSE2__)
            for (size_t k = 0; k < count; k += 16)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + done + k),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + k)));
#else
            std::memcpy(row + done, src + i, std::min(count, rowBytes - done));
#endif
            done += std::min(count, rowBytes - done);
            i += count;
        } else if (n != -128) {
            if (i >= size) return 0;
            const size_t count = std::min<size_t>(size_t(1 - n), rowBytes - done);
#if defined(__SSE2__)
            const __m128i v = _mm_set1_epi8(char(src[i++]));
            for (size_t k = 0; k < count; k += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + done + k), v);
#else
            std::memset(row + done, src[i++], count);
#endif
            done += count;
        }
    }
    return i;
}

// Bytes [0, size) of a chunk in memory, read as ChunkInput reads the stream.
class MemoryInput {
public:
    MemoryInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool overrun() const { return overrun_; }
    uint8_t u8() {
        if (pos_ == size_) return overrun_ = true, 0;
        return data_[pos_++];
    }
    void read(uint8_t* out, size_t n) {
        const size_t got = std::min(n, size_ - pos_);
        std::memcpy(out, data_ + pos_, got);
        std::memset(out + got, 0, n - got);
        pos_ += got;
        if (got < n) overrun_ = true;
    }

private:
    const uint8_t* data_;
    size_t size_, pos_ = 0;
    bool overrun_ = false;
};

// Decodes one ByteRun1 plane row of rowBytes into row; bytes a run carries past the row are
// consumed and dropped, and a row the chunk cuts short ends in zeros.
template <class Input>
void iff_read_byterun1_row(Input& in, uint8_t* row, size_t rowBytes) {
    size_t done = 0;
    while (done < rowBytes && !in.overrun()) {
        const int8_t n = int8_t(in.u8());
        if (n >= 0) {
            for (int i = 0; i <= n; ++i) {
                const uint8_t b = in.u8();
                if (done < rowBytes) row[done++] = b;
            }
        } else if (n != -128) {
            const uint8_t b = in.u8();
            const size_t count = std::min<size_t>(size_t(1 - n), rowBytes - done);
            std::memset(row + done, b, count);
            done += count;
        }
    }
    if (done < rowBytes) std::memset(row + done, 0, rowBytes - done);
}

// Where the ByteRun1 plane rows of one picture row that start at `at` end, as decoding them
// would leave off; -1 when they need bytes at or past end.
int64_t byterun1_rows_end(const uint8_t* data, int64_t at, int64_t end, int32_t planeCount, size_t rowBytes) {
    for (int32_t p = 0; p < planeCount; ++p) {
        size_t done = 0;
        while (done < rowBytes) {
            if (at >= end) return -1;
            const int8_t n = int8_t(data[at++]);
            if (n >= 0) at += n + 1, done += size_t(n) + 1;
            else if (n != -128) at += 1, done += size_t(1 - n);
        }
    }
    return at <= end ? at : -1;
}

// A BODY's bytes in memory. The calling thread reads them and finds where each picture row's
// plane rows start; workers take bands of kBand rows as they are found, each decoding its rows
// and turning them into pixels. A row's pixels come from its own bytes alone, so they are the
// same on any number of threads.
constexpr int32_t kBand = 16;
constexpr int32_t kMaxWorkers = 4;
struct BodyRows {
    const uint8_t* data = nullptr;  // with kReadSlack bytes past what was read
    std::vector<int64_t> start;     // row y's bytes are [start[y], start[y + 1])
    int32_t cutRow = -1;            // a row the chunk's end cuts short: what it lacks reads as 0
    bool packed = true;
    size_t rowBytes = 0;
    int32_t planeCount = 0;
    Image* image = nullptr;
    // Rows found, with kFinal once no more will be.
    static constexpr int32_t kFinal = 1 << 30;
    std::atomic<int32_t> ready{0};
    std::atomic<int32_t> nextBand{0};

    void publish(int32_t rows, bool last) {
        ready.store(rows | (last ? kFinal : 0), std::memory_order_release);
        ready.notify_all();
    }
    // planes: one picture row's plane rows with kRowSlack.
    void decode_row(int32_t y, uint8_t* planes) const {
        const uint8_t* from = planes;
        const uint8_t* at = data + start[size_t(y)];
        const size_t size = size_t(start[size_t(y) + 1] - start[size_t(y)]);
        if (y == cutRow) {
            MemoryInput in(at, size);
            for (int32_t p = 0; p < planeCount; ++p) {
                uint8_t* row = planes + size_t(p) * rowBytes;
                if (packed) iff_read_byterun1_row(in, row, rowBytes);
                else in.read(row, rowBytes);
            }
        } else if (!packed) {
            from = at;  // the plane rows as they are in the file
        } else {
            size_t used = 0;
            for (int32_t p = 0; p < planeCount; ++p)
                used += byterun1_row_from({at + used, size - used}, planes + size_t(p) * rowBytes, rowBytes);
        }
        planes_to_pixels(from, rowBytes, image->width, image_pixel(image, 0, y));
    }
    // Takes bands until there are none, or the rows found end before one.
    void work(uint8_t* planes) {
        for (;;) {
            const int32_t top = nextBand.fetch_add(1, std::memory_order_relaxed) * kBand;
            if (top >= image->height) return;
            const int32_t end = std::min(top + kBand, image->height);
            int32_t v = ready.load(std::memory_order_acquire);
            while ((v & ~kFinal) < end && !(v & kFinal)) {
                ready.wait(v, std::memory_order_acquire);
                v = ready.load(std::memory_order_acquire);
            }
            const int32_t have = v & ~kFinal;
            for (int32_t y = top; y < std::min(end, have); ++y) decode_row(y, planes);
            if (have < end) return;
        }
    }
};

struct Bmhd {
    uint16_t width = 0, height = 0;
    uint8_t planes = 0, masking = 0, compression = 0, pad1 = 0;
    uint8_t xAspect = 0, yAspect = 0;
};

struct Reading {
    std::FILE* file = nullptr;
    const char* path = nullptr;
    int64_t length = 0;
    uint8_t* chunkBuffer = nullptr;
    uint8_t* planes = nullptr;  // the plane rows of one picture row, rowBytes apart
    Image* image = nullptr;
    bool progress = false;
    Bmhd bmhd;
    size_t rowBytes = 0;
    int32_t planeCount = 0;
    int32_t rowsWritten = 0;  // rows 0 .. rowsWritten - 1 hold every byte of their pixels

    // Every path out: the stream closes, the buffers go, the image unlocks (or goes on a refusal).
    // Rows that no BODY or TRIM chunk reached, or a form with neither, show opaque black.
    Image* finish(bool ok) {
        if (ok && image)
            for (int32_t y = rowsWritten; y < image->height; ++y) {
                uint8_t* p = image_pixel(image, 0, y);
                for (int32_t x = 0; x < image->width; ++x, p += 4) p[0] = p[1] = p[2] = 0, p[3] = 255;
            }
        if (file) std::fclose(file);
        file = nullptr;
        if (planes) planes = static_cast<uint8_t*>(mem_free_numbered(planes));
        if (chunkBuffer) chunkBuffer = static_cast<uint8_t*>(mem_free_numbered(chunkBuffer));
        if (progress) progress_end();
        progress = false;
        if (!image) return nullptr;
        unlock_image(image);
        if (ok) return image;
        image = free_image(image);
        return nullptr;
    }
    bool corrupted(const char* reason) {
        log_printf("IFF: %s\n", reason);
        show_note(kCorrupted, reason);
        return false;
    }
    bool truncated() {
        message_box_extra(25, 0, path ? path : "");
        return false;
    }
    bool note(const char* text) {
        show_note(text, nullptr);
        return false;
    }
    bool read_at(int64_t offset, uint8_t* out, size_t n) {
        return std::fseek(file, long(offset), SEEK_SET) == 0 && std::fread(out, 1, n, file) == n;
    }

    bool read_bmhd(int64_t start, uint32_t size);
    bool read_body(int64_t start, uint32_t size);
    bool stream_body(int64_t from, int64_t end, int32_t& y);
    bool read_trim(int64_t start, uint32_t size, bool mono);
    bool read_anno(int64_t start, uint32_t size);
    bool read_dpi(int64_t start, uint32_t size);
    bool read_chunk(const uint8_t* id, int64_t start, uint32_t size);
    bool walk();
};

bool Reading::read_bmhd(int64_t start, uint32_t size) {
    if (image) return corrupted("a second BMHD chunk");
    if (size < 20) return corrupted("BMHD chunk shorter than 20 bytes");
    uint8_t b[20];
    if (!read_at(start, b, sizeof b)) return truncated();
    bmhd.width = be16(b), bmhd.height = be16(b + 2);
    bmhd.planes = b[8], bmhd.masking = b[9], bmhd.compression = b[10], bmhd.pad1 = b[11];
    bmhd.xAspect = b[14], bmhd.yAspect = b[15];
    log_printf("N planes: %d, Masking: %d, Compress: %d, Display: %d\n", bmhd.planes, bmhd.masking,
               bmhd.compression, bmhd.pad1);
    if (bmhd.compression == 0) log_printf("No compression.\n");
    else if (bmhd.compression == 1) log_printf("Run length encoding.\n");
    if (bmhd.planes != 24) return note("IFF/ILBM other than 24-bit not supported.");
    if (bmhd.compression > 1) return note("IFF/ILBM compression other than run length encoding not supported.");
    if (bmhd.width == 0 || bmhd.height == 0) return corrupted("BMHD gives a picture of no pixels");
    if (!image_size_allowed(bmhd.width, bmhd.height)) {
        message_box(7);
        return false;
    }
    const bool fixedAspect = (bmhd.xAspect == 10 && bmhd.yAspect == 11) || (bmhd.xAspect == 1 && bmhd.yAspect == 1);
    if (fixedAspect && ((bmhd.width == 320 && bmhd.height == 400) || (bmhd.width == 384 && bmhd.height == 480)))
        bmhd.xAspect = 88, bmhd.yAspect = 52;

    // A mask plane follows the 24 colour planes of each row.
    planeCount = bmhd.masking == 1 ? 25 : 24;
    rowBytes = (size_t(bmhd.width) + 15) / 16 * 2;
    planes = static_cast<uint8_t*>(mem_alloc_numbered(int64_t(planeCount) * int64_t(rowBytes) + int64_t(kRowSlack), 12001));
    if (!planes) return note("Not enough memory for planes.");
    // Every pixel is written once: by a BODY or TRIM chunk, or as black when the picture is kept.
    image = alloc_image_unfilled(bmhd.width, bmhd.height, "iiff");
    if (!image) return note("Not enough memory for IFF image.");
    if (lock_image(image) != 0) return note("Not enough real memory for IFF image.");
    progress_begin("Reading IFF", bmhd.height, 5);
    progress = true;
    if (bmhd.xAspect != 0 && bmhd.yAspect != 0) {
        // A pixel's width:height is the inverse of the resolution ratio.
        image->xResNum = bmhd.yAspect, image->xResDen = 1;
        image->yResNum = bmhd.xAspect, image->yResDen = 1;
    }
    image->formatName = "IFF/ILBM";
    image->fileBits = bmhd.planes;
    return true;
}

bool Reading::read_body(int64_t start, uint32_t size) {
    const int32_t height = image->height;
    const size_t slotBytes = size_t(planeCount) * rowBytes;
    // Room for the rows at their longest packing and then some, for packers less tight than ours;
    // a body that needs more reads the rest piece by piece.
    const int64_t room = std::min<int64_t>(size, 2 * int64_t(slotBytes) * height + (int64_t(1) << 16));
    // Uncleared, and so without new pages where a kept block of an earlier picture fits.
    const MemHandle block = vmem_alloc(room + int64_t(kReadSlack), "M  3");
    auto* data = block ? static_cast<uint8_t*>(vmem_lock(block)) : nullptr;
    int32_t y = 0;
    if (!data) {
        if (block) vmem_free(block);
        return stream_body(start, start + size, y);
    }
    BodyRows rows;
    rows.data = data, rows.packed = bmhd.compression == 1;
    rows.rowBytes = rowBytes, rows.planeCount = planeCount, rows.image = image;
    rows.start.assign(size_t(height) + 1, 0);

    int32_t workers = ilbmThreads - 1;
    if (ilbmThreads == 0)  // workers only for pictures worth their start
        workers = int64_t(image->width) * height >= (int64_t(1) << 18)
                      ? int32_t(std::clamp<unsigned>(std::thread::hardware_concurrency() / 2, 1, kMaxWorkers))
                      : 0;
    const size_t planesStride = slotBytes + kRowSlack;
    auto* workerPlanes = workers > 0 ? static_cast<uint8_t*>(mem_alloc_numbered(int64_t(workers) * int64_t(planesStride), 12001)) : nullptr;
    std::vector<std::thread> threads;
    for (int32_t w = 0; workerPlanes && w < workers; ++w) {
        try {
            threads.emplace_back([&rows, p = workerPlanes + size_t(w) * planesStride] { rows.work(p); });
        } catch (const std::system_error&) {
            break;  // the bands go to the threads that did start
        }
    }

    // Read in pieces, so that the workers start on the first rows while the rest comes in.
    constexpr int64_t kPiece = int64_t(1) << 20;
    int64_t have = 0;
    bool shortRead = std::fseek(file, long(start), SEEK_SET) != 0;
    int64_t streamFrom = -1;
    // Rows past the picture's height would not be stored: the rest of the chunk is left unread.
    while (y < height) {
        const bool all = shortRead || have == int64_t(size);
        // Until the last piece is in, a row that a worker's reads past its end (kReadSlack) could
        // take into the next piece waits for it.
        const int64_t usable = all ? have : have - int64_t(kReadSlack);
        const int64_t at = rows.start[size_t(y)];
        if (all && at >= have) break;
        int64_t next = rows.packed ? byterun1_rows_end(data, at, usable, planeCount, rowBytes)
                                   : (at + int64_t(slotBytes) <= usable ? at + int64_t(slotBytes) : -1);
        if (next < 0) {
            if (!all && have < room) {
                const size_t want = size_t(std::min(kPiece, room - have));
                const size_t got = std::fread(data + have, 1, want, file);
                have += int64_t(got);
                if (got < want) shortRead = true;
                continue;
            }
            if (!all) {
                streamFrom = at;
                break;
            }
            rows.cutRow = y, next = have;
        }
        rows.start[size_t(y) + 1] = next;
        progress_update(y);
        ++y;
        if (rows.cutRow >= 0) break;
        if (y % kBand == 0) rows.publish(y, false);
    }
    rows.publish(y, true);
    rows.work(planes);
    for (std::thread& t : threads) t.join();
    if (workerPlanes) mem_free_numbered(workerPlanes);
    vmem_unlock(block);
    vmem_free(block);
    rowsWritten = std::max(rowsWritten, y);
    if (shortRead) return truncated();
    return streamFrom < 0 || stream_body(start + streamFrom, start + size, y);
}

// Rows from y on of the body's bytes [from, end) of the stream, through a buffer of a few plane
// rows, decoded and turned into pixels on the calling thread.
bool Reading::stream_body(int64_t from, int64_t end, int32_t& y) {
    // A plane row's run-length bytes, with room for literal counts and a run carried past the row.
    const size_t need = rowBytes + rowBytes / 64 + 260;
    const size_t capacity = std::max<size_t>(size_t(1) << 18, 4 * need);
    auto* buffer = static_cast<uint8_t*>(mem_alloc_numbered(int64_t(capacity + kReadSlack), 12003));
    if (!buffer) return note("Not enough memory for IFF read.");
    ChunkInput in(file, buffer, capacity, from, end);
    for (; y < image->height && in.remaining() > 0; ++y) {
        for (int32_t p = 0; p < planeCount; ++p) {
            uint8_t* row = planes + size_t(p) * rowBytes;
            if (bmhd.compression != 1) {
                in.read(row, rowBytes);
                continue;
            }
            // In place while the buffer holds the row's bytes; across a refill, or at the chunk's
            // end, byte by byte.
            const size_t used = byterun1_row_from(in.window(need), row, rowBytes);
            if (used > 0) in.consume(used);
            else iff_read_byterun1_row(in, row, rowBytes);
        }
        planes_to_pixels(planes, rowBytes, image->width, image_pixel(image, 0, y));
        progress_update(y);
    }
    rowsWritten = std::max(rowsWritten, y);
    mem_free_numbered(buffer);
    return in.short_read() ? truncated() : true;
}

bool Reading::read_trim(int64_t start, uint32_t size, bool mono) {
    // Filled whole by the read before it is decoded: an uncleared block, which a kept block of
    // an earlier picture can be without new pages.
    const MemHandle block = vmem_alloc(std::max<int64_t>(size, 1), "M  4");
    auto* data = static_cast<uint8_t*>(vmem_lock(block));
    if (!data) {
        if (block) vmem_free(block);
        show_note("Memory alloc failed", nullptr);
        message_box(7);
        return false;
    }
    bool ok = read_at(start, data, size) || truncated();
    if (ok) {
        const TrimFault fault = trim_decode(image, std::span<const uint8_t>(data, size), mono ? 1 : 0);
        if (fault == TrimFault::noMemory) ok = false;  // its message was shown
        else if (fault != TrimFault::none) ok = corrupted(trim_fault_text(fault));
        else rowsWritten = image->height;
    }
    vmem_unlock(block);
    vmem_free(block);
    return ok;
}

bool Reading::read_anno(int64_t start, uint32_t size) {
    const size_t n = std::min<size_t>(size, kChunkBuffer - 1);
    if (!read_at(start, chunkBuffer, n)) return truncated();
    log_printf("Annotation is as follows:->\n");
    log_printf("%s\n", std::string(reinterpret_cast<const char*>(chunkBuffer), n).c_str());
    return true;
}

bool Reading::read_dpi(int64_t start, uint32_t size) {
    uint8_t b[4] = {};
    if (!read_at(start, b, std::min<size_t>(size, 4))) return truncated();
    if (const uint16_t x = be16(b); x > 0) image->xResNum = x, image->xResDen = 1;
    if (const uint16_t y = be16(b + 2); y > 0) image->yResNum = y, image->yResDen = 1;
    return true;
}

bool Reading::read_chunk(const uint8_t* id, int64_t start, uint32_t size) {
    if (is_id(id, "BMHD")) return read_bmhd(start, size);
    if (is_id(id, "ANNO")) return read_anno(start, size);
    // The rest need the picture that a BMHD makes; CMAP and unknown chunks are passed over.
    if (!image) return true;
    if (is_id(id, "BODY")) return read_body(start, size);
    if (is_id(id, "RGBT") || is_id(id, "MONO")) return read_trim(start, size, is_id(id, "MONO"));
    if (is_id(id, "DPI ")) return read_dpi(start, size);
    return true;
}

bool Reading::walk() {
    uint8_t head[12] = {};
    if (length < 4 || !read_at(0, head, 4) ||
        !(is_id(head, "FORM") || is_id(head, "LIST") || is_id(head, "CAT "))) {
        log_printf("IFF: the file does not begin with a form\n");
        message_box(17);
        return false;
    }
    if (length < 12 || !read_at(0, head, 12)) return truncated();
    const uint32_t formSize = be32(head + 4);
    if (formSize < 4) return corrupted("form size below 4");
    const int64_t formEnd = 8 + int64_t(formSize);
    const int64_t end = std::min(formEnd, length);
    if (!is_id(head + 8, "ILBM") && !is_id(head + 8, "TRIM")) {
        log_printf("IFF: form type \"%.4s\" is neither ILBM nor TRIM\n", reinterpret_cast<const char*>(head + 8));
        message_box(17);
        return false;
    }
    log_printf(is_id(head + 8, "TRIM") ? "This is a TRIM format header\n" : "This is an Inter-Leaved Bit Map\n");
    // A LIST or CAT is walked like a form: the forms nested in it are passed over as chunks.
    int64_t at = 12;
    while (at < end) {
        if (end - at < 8) {
            // A few bytes too few for a chunk: the end of a file cut short, or slack in the form.
            if (formEnd > length) return truncated();
            break;
        }
        uint8_t chunk[8];
        if (!read_at(at, chunk, sizeof chunk)) return truncated();
        const uint32_t size = be32(chunk + 4);
        const int64_t start = at + 8, stop = start + int64_t(size);
        if (stop > end) {
            log_printf("IFF: chunk \"%.4s\" of %u bytes at %lld runs past %s\n", reinterpret_cast<const char*>(chunk),
                       unsigned(size), static_cast<long long>(at), stop > length ? "the file" : "its form");
            return stop > length ? truncated() : corrupted("a chunk runs past the end of its form");
        }
        if (!read_chunk(chunk, start, size)) return false;
        at = stop + (size & 1);
    }
    if (!image) {
        log_printf("IFF: the form holds no BMHD chunk\n");
        message_box(24);
        return false;
    }
    return true;
}

}  // namespace

Image* read_iff(std::FILE* file, const char* path) {
    Reading r;
    r.file = file, r.path = path;
    if (!file) {
        message_box(6);
        return nullptr;
    }
    r.chunkBuffer = static_cast<uint8_t*>(mem_alloc_numbered(kChunkBuffer, 12002));
    if (!r.chunkBuffer) {
        show_note("Not enough memory in IFF read (1)", nullptr);
        return r.finish(false);
    }
    if (std::fseek(file, 0, SEEK_END) == 0) r.length = std::max<int64_t>(std::ftell(file), 0);
    detect_host_byte_order();
    formats.fileByteOrder = 1;
    return r.finish(r.walk());
}

void iff_set_threads(bool on) { ilbmThreads = on ? 0 : 1; }
void iff_set_thread_count(int32_t threads) { ilbmThreads = std::max(threads, 0); }

Image* read_iff_bytes(std::span<const uint8_t> bytes, const char* path) {
    static const uint8_t none = 0;
    // A stream over the bytes, so that they take the one path a file takes.
    std::FILE* file = ::fmemopen(const_cast<uint8_t*>(bytes.empty() ? &none : bytes.data()), bytes.size(), "r");
    return read_iff(file, path);
}
