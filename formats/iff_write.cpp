#include <array>
#include <cstring>

#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "formats/byte_order.h"
#include "formats/file_write.h"
#include "formats/iff.h"
#include "formats/state.h"
#include "formats/trim.h"

namespace {

constexpr const char* kWriteFailed = "Problem writing file";

void put_id(uint8_t* at, const char* id) { std::memcpy(at, id, 4); }
void put32(uint8_t* at, uint32_t v) {
    v = swap32_for_file(v);
    std::memcpy(at, &v, 4);
}
void put16(uint8_t* at, uint16_t v) {
    v = swap16_for_file(v);
    std::memcpy(at, &v, 2);
}

// The aspect bytes from the resolutions: vertical for xAspect, horizontal for yAspect, halved
// together until both fit a byte.
std::array<uint8_t, 2> aspect_of(const Image* image) {
    int32_t a = image->yResNum / (image->yResDen ? image->yResDen : 1);
    int32_t b = image->xResNum / (image->xResDen ? image->xResDen : 1);
    for (int i = 0; i < 20 && (a > 255 || b > 255); ++i) a /= 2, b /= 2;
    // A resolution of 0 or below (or still past 255) would write a byte that means another one.
    if (a < 1) a = 1;
    if (b < 1) b = 1;
    return {uint8_t(a), uint8_t(b)};
}

// FORM, its size (patched at the end), the type, and the BMHD chunk.
std::array<uint8_t, 40> form_header(const Image* image, bool trim) {
    std::array<uint8_t, 40> h{};
    put_id(&h[0], "FORM");
    put_id(&h[8], trim ? "TRIM" : "ILBM");
    put_id(&h[12], "BMHD");
    put32(&h[16], 20);
    uint8_t* b = &h[20];
    put16(b, uint16_t(image->width));
    put16(b + 2, uint16_t(image->height));
    b[8] = 24;  // planes; x, y, masking, pad and transparent colour stay 0
    b[10] = 1;  // ByteRun1, also in TRIM forms
    const std::array<uint8_t, 2> aspect = aspect_of(image);
    b[14] = aspect[0], b[15] = aspect[1];
    put16(b + 16, uint16_t(image->width));
    put16(b + 18, uint16_t(image->height));
    return h;
}

// Tested from the last pixel back, since the test stops at the first that differs.
bool is_grey(const Image* image) {
    for (int32_t y = image->height - 1; y >= 0; --y)
        for (int32_t x = image->width - 1; x >= 0; --x) {
            const uint8_t* p = image_pixel(image, x, y);
            if (p[0] != p[1] || p[1] != p[2]) return false;
        }
    return true;
}

// One channel of a row as eight plane rows: bit k of each value into plane k, pixel x in bit
// 7 - x % 8 of byte x / 8. The bytes past the last pixel are left as they are (0).
void split_planes(const uint8_t* pixels, int32_t width, int32_t channel, uint8_t* const* planes) {
    for (int32_t j = 0; j * 8 < width; ++j) {
        uint64_t v = 0;  // pixel i of the eight in byte i
        for (int32_t i = 0; i < 8 && j * 8 + i < width; ++i) v |= uint64_t(pixels[(j * 8 + i) * 4 + channel]) << (8 * i);
        // The multiply gathers bit 0 of every byte into the top byte, pixel 0 highest.
        for (int32_t k = 0; k < 8; ++k)
            planes[k][j] = uint8_t((((v >> k) & 0x0101010101010101ull) * 0x8040201008040201ull) >> 56);
    }
}

struct Writing {
    Image* image;
    std::FILE* file = nullptr;
    std::array<uint8_t*, 8> planes{};
    uint8_t* packed = nullptr;
    bool progress = false;

    int16_t finish(int16_t answer) {
        for (uint8_t*& p : planes)
            if (p) p = static_cast<uint8_t*>(mem_free_numbered(p));
        if (packed) packed = static_cast<uint8_t*>(mem_free_numbered(packed));
        if (progress) progress_end();
        progress = false;
        if (file) {
            const bool written = close_written_file(file);
            file = nullptr;
            if (answer == 0 && !written) {
                show_note(kWriteFailed, nullptr);
                answer = 1;
            }
        }
        unlock_image(image);
        return answer;
    }
    int16_t fail(const char* note) {
        show_note(note, nullptr);
        return finish(1);
    }
    bool write(const void* data, size_t n) { return std::fwrite(data, 1, n, file) == n; }

    // The BODY's plane rows; answers the packed bytes written, or -1 after a message.
    int64_t write_body();
};

int64_t Writing::write_body() {
    const int32_t width = image->width, height = image->height;
    const size_t rowBytes = (size_t(width) + 15) / 16 * 2;
    for (size_t k = 0; k < planes.size(); ++k) {
        planes[k] = static_cast<uint8_t*>(mem_alloc_numbered(int64_t(rowBytes), int32_t(12005 + k)));
        if (!planes[k]) return message_box(22), -1;
    }
    packed = static_cast<uint8_t*>(mem_alloc_numbered(int64_t(iff_byterun1_bound(rowBytes)), 12013));
    if (!packed) return message_box(22), -1;
    progress_begin("-Writing IFF/ILBM File-", height, 5);
    progress = true;
    int64_t total = 0;
    for (int32_t y = 0; y < height; ++y) {
        if (y % 8 == 0) progress_update(y);
        const uint8_t* row = image_pixel(image, 0, y);
        for (int32_t channel = 0; channel < 3; ++channel) {
            split_planes(row, width, channel, planes.data());
            for (uint8_t* plane : planes) {
                const size_t n = iff_pack_byterun1_row(packed, plane, rowBytes);
                if (!write(packed, n)) return show_note("Problem writing IFF line.", nullptr), -1;
                total += int64_t(n);
            }
        }
    }
    return total;
}

}  // namespace

size_t iff_pack_byterun1_row(uint8_t* out, const uint8_t* row, size_t length) {
    if (length == 0) return 0;
    size_t n = 0;
    // The pending group: count bytes, all equal to the last when repeat, else the literal bytes
    // row[start .. start + count).
    size_t count = 0, start = 0;
    bool repeat = false;
    auto emit = [&](uint8_t value) {
        if (repeat && count > 1) {
            out[n++] = uint8_t(int8_t(1 - int32_t(count)));
            out[n++] = value;
        } else {
            out[n++] = uint8_t(count - 1);
            std::memcpy(out + n, row + start, count);
            n += count;
        }
        count = 0;
    };
    uint8_t p = row[0];
    for (size_t i = 1; i < length; ++i) {
        const uint8_t c = row[i];
        if (count == 0) {
            start = i - 1, count = 1;
            repeat = c == p;
        } else if (repeat) {
            ++count;
            if (c != p || count == 128) emit(p);
        } else if ((c == p && i + 1 < length && row[i + 1] == c) || count == 127) {
            emit(p);
            start = i - 1, count = 1;
            repeat = c == p;
        } else {
            ++count;
        }
        p = c;
    }
    if (count == 0) start = length - 1;
    ++count;
    emit(p);
    return n;
}

int16_t write_iff(Image* image, const char* path, int16_t asTrim) {
    if (!image || !path) return 1;
    // BMHD holds the sides in 16 bits; a larger picture would be written as another one.
    if (image->width > 65535 || image->height > 65535) {
        show_note("IFF files hold pictures of at most 65535 x 65535 pixels.", nullptr);
        return 1;
    }
    Writing w{image};
    if (lock_image(image) != 0) {
        message_box(27);
        return w.finish(1);
    }
    detect_host_byte_order();
    formats.fileByteOrder = 1;
    w.file = std::fopen(path, "wb");
    if (!w.file) return w.fail("Unable to Create file.");
    const bool trim = asTrim != 0;
    const std::array<uint8_t, 40> header = form_header(image, trim);
    if (!w.write(header.data(), header.size())) return w.fail(kWriteFailed);

    uint8_t chunk[8] = {};
    const bool mono = trim && is_grey(image);
    put_id(chunk, !trim ? "BODY" : mono ? "MONO" : "RGBT");
    if (!w.write(chunk, sizeof chunk)) return w.fail(kWriteFailed);
    int64_t dataSize = 0;
    if (trim) {
        dataSize = trim_encode(w.file, image, mono ? 1 : 0);
        if (dataSize == 0) return w.finish(1);
    } else {
        dataSize = w.write_body();
        if (dataSize < 0) return w.finish(1);
        if (dataSize % 2 != 0 && !w.write("", 1)) return w.fail(kWriteFailed);
    }

    // The sizes: the data chunk's without its pad byte, the form's everything after its size field.
    uint8_t size[4];
    put32(size, uint32_t(dataSize));
    if (std::fseek(w.file, 44, SEEK_SET) != 0 || !w.write(size, 4)) return w.fail(kWriteFailed);
    put32(size, uint32_t(int64_t(header.size()) + 8 + dataSize + dataSize % 2 - 8));
    if (std::fseek(w.file, 4, SEEK_SET) != 0 || !w.write(size, 4)) return w.fail(kWriteFailed);
    return w.finish(0);
}
