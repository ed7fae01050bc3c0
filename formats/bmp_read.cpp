#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "formats/bmp.h"
#include "platform/byte_reader.h"

namespace {

constexpr int32_t kMaxSide = 40000;
constexpr const char* kCorrupted = "BMP file looks corrupted";

struct Header {
    uint32_t pixelOffset = 0;
    uint32_t infoSize = 0;
    int32_t width = 0, height = 0;
    uint16_t bits = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    uint32_t colorsUsed = 0;
    bool os2 = false;
};

using Palette = std::array<uint8_t, 256>;

// A note after its log line; answers null so that a refusal is one line.
Image* refuse(const char* note, const char* logLine = nullptr) {
    if (logLine) log_printf("%s", logLine);
    show_note(note, nullptr);
    return nullptr;
}

// Depth and compression pairs that have a decoder; the rest would leave the picture undrawn.
enum class Coding { Bits1, Bits4, Rle4, Bits8, Rle8, Bits24, None };
Coding coding_of(const Header& h) {
    switch (h.bits) {
        case 1: return h.compression == 0 ? Coding::Bits1 : Coding::None;
        case 4: return h.compression == 0 ? Coding::Bits4 : h.compression <= 2 ? Coding::Rle4 : Coding::None;
        case 8: return h.compression == 0 ? Coding::Bits8 : h.compression == 1 ? Coding::Rle8 : Coding::None;
        case 24: return h.compression == 0 ? Coding::Bits24 : Coding::None;
        default: return Coding::None;
    }
}

// Writes run-length pixels bottom row first. Pixels past the end of a row are dropped: encoders
// code the row padding as pixels, and carrying them into the row above would shift the picture.
class RunWriter {
public:
    RunWriter(Image* image, const Palette& r, const Palette& g, const Palette& b)
        : image_(image), r_(r), g_(g), b_(b), y_(image->height - 1) {}
    void put(uint8_t index) {
        if (x_ >= image_->width) return;
        uint8_t* p = image_pixel(image_, x_, y_);
        p[0] = r_[index], p[1] = g_[index], p[2] = b_[index];
        ++x_;
    }
    void end_of_line() {
        if (y_ > 0) --y_;
        x_ = 0;
    }
    // False when the move leaves the picture.
    bool delta(uint32_t dx, uint32_t dy) {
        if (int64_t(x_) + dx > image_->width || int64_t(y_) - int64_t(dy) < 0) return false;
        x_ += int32_t(dx), y_ -= int32_t(dy);
        return true;
    }
    int32_t rows_done() const { return image_->height - 1 - y_; }

private:
    Image* image_;
    const Palette &r_, &g_, &b_;
    int32_t x_ = 0, y_;
};

// Decodes RLE4 (nibbles) or RLE8 (bytes). False when a delta leaves the picture.
bool decode_runs(plat::ByteReader data, RunWriter& out, bool nibbles) {
    while (data.remaining() >= 2) {
        const uint8_t n = data.u8(), c = data.u8();
        if (n > 0) {
            for (int i = 0; i < n; ++i) out.put(nibbles ? ((i & 1) ? c & 15 : c >> 4) : c);
            continue;
        }
        if (c == 0) {
            out.end_of_line();
            progress_update(out.rows_done());
        } else if (c == 1) {
            return true;
        } else if (c == 2) {
            const uint8_t dx = data.u8(), dy = data.u8();
            if (data.overrun()) return true;
            if (!out.delta(dx, dy)) return false;
        } else {
            // Absolute run of c pixels, padded to a whole number of 16-bit words.
            const size_t bytes = nibbles ? size_t((c + 3) / 4) * 2 : size_t((c + 1) / 2) * 2;
            plat::ByteReader run = data.sub(bytes);
            for (int i = 0; i < c && run.remaining() > 0; ++i) {
                if (!nibbles) {
                    out.put(run.u8());
                } else {
                    const uint8_t byte = run.u8();
                    out.put(byte >> 4);
                    if (++i < c) out.put(byte & 15);
                }
            }
        }
    }
    return true;
}

// Reads the headers and the colour table; null answers mean the note was shown.
bool read_header(plat::ByteReader& in, Header& h) {
    in.seek(0);
    plat::ByteReader file = in.sub(14);
    if (file.overrun()) return refuse("BMP file Header truncated.", "BMP Header read failed\n"), false;
    if (file.u8() != 'B' || file.u8() != 'M')
        return refuse("File is not a Windows or OS/2 bitmap.", "Image file header not recognized\n"), false;
    file.skip(8);
    h.pixelOffset = file.u32le();
    plat::ByteReader sizeField = in.range(14, 4);
    if (sizeField.overrun()) return refuse("BMP file info truncated.", "BMP Info size read failed\n"), false;
    h.infoSize = sizeField.u32le();
    h.os2 = h.infoSize == 12;
    plat::ByteReader info = in.range(14, h.os2 ? 12 : 40);
    if (info.overrun())
        return refuse(h.os2 ? "BMP file old info truncated." : "BMP file full info truncated.", "BMP Info read failed\n"),
               false;
    info.skip(4);
    if (h.os2) {
        h.width = info.u16le();
        h.height = info.u16le();
        info.skip(2);
        h.bits = info.u16le();
        h.colorsUsed = uint16_t(1u << (h.bits & 31));  // 16-bit, as the header's own rule: 0 for 24 bits
        if (h.bits >= 16) h.colorsUsed = 0;
    } else {
        h.width = info.i32le();
        h.height = info.i32le();
        info.skip(2);
        h.bits = info.u16le();
        h.compression = info.u32le();
        h.imageSize = info.u32le();
        info.skip(8);
        h.colorsUsed = info.u32le();
    }
    return true;
}

}  // namespace

int64_t bmp_read_huge(void* buffer, int64_t itemSize, int64_t count, std::FILE* file) {
    if (!buffer || !file || itemSize <= 0 || count <= 0) return 0;
    // Pieces run across item boundaries, so small items do not cost a read each.
    auto* out = static_cast<uint8_t*>(buffer);
    const int64_t total = itemSize * count;
    int64_t done = 0;
    while (done < total) {
        const size_t piece = size_t(std::min<int64_t>(total - done, 16384));
        const size_t got = std::fread(out + done, 1, piece, file);
        done += int64_t(got);
        if (got != piece) break;
    }
    return done / itemSize;
}

bool bmp_read_stream(std::FILE* file, int64_t limit, int32_t number, uint8_t** data, size_t* size) {
    *data = nullptr, *size = 0;
    if (!file || std::fseek(file, 0, SEEK_END) != 0) return true;
    const int64_t length = std::min<int64_t>(std::ftell(file), limit);
    if (std::fseek(file, 0, SEEK_SET) != 0 || length <= 0) return true;
    *data = static_cast<uint8_t*>(mem_alloc_numbered(length, number));
    if (!*data) return false;
    *size = size_t(bmp_read_huge(*data, 1, length, file));
    return true;
}

namespace {

// The rows of uncompressed pixel data: from the bytes in memory, or read from the stream a piece
// at a time into a buffer that stays in the cache. rows(k, n) answers what the file holds of rows
// k .. k + n - 1 (less where it ends).
class MemoryRows {
public:
    MemoryRows(const plat::ByteReader& data, int64_t rowBytes) : data_(data), rowBytes_(rowBytes) {}
    int32_t piece() const { return INT32_MAX; }
    std::span<const uint8_t> rows(int32_t k, int32_t n) const {
        return data_.range(size_t(k) * size_t(rowBytes_), size_t(n) * size_t(rowBytes_)).rest();
    }

private:
    plat::ByteReader data_;
    int64_t rowBytes_;
};

class StreamRows {
public:
    StreamRows(std::FILE* file, uint8_t* buffer, size_t bufferBytes, int64_t start, int64_t length, int64_t rowBytes)
        : file_(file), buffer_(buffer), bufferBytes_(bufferBytes), start_(start), length_(length), rowBytes_(rowBytes),
          piece_(int32_t(std::max<int64_t>(1, int64_t(bufferBytes) / rowBytes))) {}
    int32_t piece() const { return piece_; }
    std::span<const uint8_t> rows(int32_t k, int32_t n) {
        const int64_t offset = int64_t(k) * rowBytes_;
        const int64_t want = std::min({int64_t(n) * rowBytes_, length_ - offset, int64_t(bufferBytes_)});
        if (want <= 0 || std::fseek(file_, long(start_ + offset), SEEK_SET) != 0) return {};
        const size_t got = std::fread(buffer_, 1, size_t(want), file_);
        return plat::ByteReader(buffer_, got).rest();
    }

private:
    std::FILE* file_;
    uint8_t* buffer_;
    size_t bufferBytes_;
    int64_t start_, length_, rowBytes_;
    int32_t piece_;
};

// One row of file bytes into a picture row: 24-bit blue-green-red, or indexes into the palette.
void put_row(Coding coding, std::span<const uint8_t> row, int32_t width, uint8_t* p, const Palette& red,
             const Palette& green, const Palette& blue) {
    if (coding == Coding::Bits24) {
        // Whole pixels, opaque as a new picture is. The last pixel is read by bytes, as its
        // fourth byte may be past the row.
        const size_t w = size_t(width);
        for (size_t x = 0; x + 1 < w; ++x) {
            uint32_t v;
            std::memcpy(&v, &row[x * 3], 4);
            const uint32_t out = (v >> 16 & 0xFF) | (v & 0xFF00) | (v & 0xFF) << 16 | 0xFF000000u;
            std::memcpy(p + x * 4, &out, 4);
        }
        uint8_t* last = p + (w - 1) * 4;
        last[0] = row[(w - 1) * 3 + 2], last[1] = row[(w - 1) * 3 + 1], last[2] = row[(w - 1) * 3], last[3] = 255;
        return;
    }
    for (int32_t x = 0; x < width; ++x, p += 4) {
        const uint8_t index = coding == Coding::Bits8   ? row[size_t(x)]
                              : coding == Coding::Bits4 ? ((x & 1) ? row[size_t(x) / 2] & 15 : row[size_t(x) / 2] >> 4)
                                                        : (row[size_t(x) / 8] >> (7 - x % 8)) & 1;
        p[0] = red[index], p[1] = green[index], p[2] = blue[index], p[3] = 255;
    }
}

// Everything after the headers: in holds the headers and colour table (the whole file, or its
// first piece), fileSize is the file's length, and Rows gives uncompressed pixel rows.
template <class Rows>
Image* decode(const plat::ByteReader& in, Header h, size_t fileSize, Rows* streamed) {
    log_printf("BMP: %d x %d, %u bits, compression %u, %u colours, data at %u\n", int(h.width), int(h.height),
               unsigned(h.bits), unsigned(h.compression), unsigned(h.colorsUsed), unsigned(h.pixelOffset));
    const int64_t rowBytes = (int64_t(h.width) * h.bits + 31) / 32 * 4;
    const Coding coding = coding_of(h);
    if (h.width < 1 || h.width > kMaxSide || h.height < 1 || h.height > kMaxSide || h.bits < 1 || h.bits > 24 ||
        coding == Coding::None)
        return refuse(kCorrupted);
    if (h.imageSize == 0) h.imageSize = uint32_t(rowBytes * h.height);

    // The colour table must be there whole, and the pixel data must start inside the file.
    Palette red{}, green{}, blue{};
    const uint32_t colors = h.colorsUsed ? h.colorsUsed : (h.bits < 24 ? 1u << h.bits : 0u);
    const uint32_t entries = std::min<uint32_t>(colors, 256);
    const size_t entryBytes = h.os2 ? 3 : 4;
    plat::ByteReader table = in.range(14 + size_t(h.infoSize), entries * entryBytes);
    if (table.overrun()) return refuse(kCorrupted, "BMP colour table truncated\n");
    for (uint32_t i = 0; i < entries; ++i) {
        blue[i] = table.u8(), green[i] = table.u8(), red[i] = table.u8();
        if (!h.os2) table.skip(1);
    }
    if (h.pixelOffset >= fileSize) return refuse(kCorrupted, "BMP pixel data missing\n");
    if (core.palrr && core.palgg && core.palbb) {
        std::memcpy(core.palrr, red.data(), red.size());
        std::memcpy(core.palgg, green.data(), green.size());
        std::memcpy(core.palbb, blue.data(), blue.size());
    }

    // Every pixel is written below, alpha opaque included, on every path that keeps the picture.
    Image* image = alloc_image_unfilled(h.width, h.height, "ibmp");
    if (!image) return nullptr;
    if (lock_image(image) != 0) {
        free_image(image);
        return refuse("No real memory for image");
    }
    progress_begin("Reading BMP", h.height, 5);
    // A file that ends early reads as zeros from there on.
    const plat::ByteReader data = in.range(h.pixelOffset, h.imageSize);
    bool ok = true;
    if (coding == Coding::Rle4 || coding == Coding::Rle8) {
        // Pixels that no run reaches take entry 0, as the zeros of a short uncompressed file do.
        for (int32_t y = 0; y < h.height; ++y)
            for (int32_t x = 0; x < h.width; ++x) {
                uint8_t* p = image_pixel(image, x, y);
                p[0] = red[0], p[1] = green[0], p[2] = blue[0], p[3] = 255;
            }
        RunWriter out(image, red, green, blue);
        ok = decode_runs(data, out, coding == Coding::Rle4);
    } else {
        std::vector<uint8_t> shortRow(static_cast<size_t>(rowBytes));
        MemoryRows inMemory(data, rowBytes);
        auto take = [&](int32_t k, int32_t n) { return streamed ? streamed->rows(k, n) : inMemory.rows(k, n); };
        const int32_t piece = streamed ? streamed->piece() : h.height;
        for (int32_t first = 0; first < h.height; first += piece) {
            const int32_t n = std::min(piece, h.height - first);
            const plat::ByteReader got(take(first, n));
            for (int32_t k = first; k < first + n; ++k) {
                std::span<const uint8_t> row =
                    got.range(size_t(k - first) * size_t(rowBytes), size_t(rowBytes)).rest();
                if (row.size() < size_t(rowBytes)) {
                    std::fill(std::copy(row.begin(), row.end(), shortRow.begin()), shortRow.end(), 0);
                    row = shortRow;
                }
                put_row(coding, row, h.width, image_pixel(image, 0, h.height - 1 - k), red, green, blue);
                if (coding != Coding::Bits24 || k % 8 == 0) progress_update(k + 1);
            }
        }
    }
    progress_end();
    unlock_image(image);
    if (!ok) {
        free_image(image);
        return refuse(kCorrupted, "BMP run-length delta leaves the picture\n");
    }
    image->fileBits = int16_t(h.bits);
    image->formatName = "BMP";
    return image;
}

}  // namespace

Image* read_bmp_bytes(std::span<const uint8_t> bytes) {
    plat::ByteReader in(bytes);
    Header h;
    if (!read_header(in, h)) return nullptr;
    return decode<StreamRows>(in, h, in.size(), nullptr);
}

Image* read_bmp(std::FILE* file) {
    // Nothing a picture within the image limit needs lies further in: headers, a colour table and
    // at most 4 bytes a pixel.
    const int64_t limit = (int64_t(1) << 20) + 4 * core.imageMaxPixels;
    int64_t length = 0;
    if (file && std::fseek(file, 0, SEEK_END) == 0) length = std::min<int64_t>(std::max<long>(std::ftell(file), 0), limit);
    // A long uncompressed file is read a piece of rows at a time after its first piece, which
    // holds the headers and colour table; any other file is read whole.
    constexpr int64_t kPiece = int64_t(1) << 18;
    if (length > kPiece) {
        auto* head = static_cast<uint8_t*>(mem_alloc_numbered(kPiece, 12016));
        if (!head) {
            std::fclose(file);
            return refuse("Not enough memory for file");
        }
        const size_t got = std::fseek(file, 0, SEEK_SET) == 0 ? std::fread(head, 1, size_t(kPiece), file) : 0;
        plat::ByteReader in(head, got);
        Header h;
        Image* image = nullptr;
        bool whole = got < size_t(kPiece);
        if (!whole) {
            if (!read_header(in, h)) {
                mem_free_numbered(head);
                std::fclose(file);
                return nullptr;
            }
            const Coding coding = coding_of(h);
            const uint32_t colors = h.colorsUsed ? h.colorsUsed : (h.bits < 24 ? 1u << h.bits : 0u);
            const int64_t tableEnd = 14 + int64_t(h.infoSize) + int64_t(std::min<uint32_t>(colors, 256)) * (h.os2 ? 3 : 4);
            whole = coding == Coding::Rle4 || coding == Coding::Rle8 || tableEnd > kPiece;
            if (!whole) {
                const int64_t rowBytes = (int64_t(h.width) * h.bits + 31) / 32 * 4;
                const int64_t imageSize = h.imageSize ? h.imageSize : uint32_t(rowBytes * h.height);
                const int64_t start = std::min<int64_t>(h.pixelOffset, length);
                StreamRows rows(file, head, size_t(kPiece), start, std::min<int64_t>(imageSize, length - start),
                                std::max<int64_t>(rowBytes, 1));
                image = decode(in, h, size_t(length), &rows);
            }
        }
        mem_free_numbered(head);
        if (!whole) {
            std::fclose(file);
            return image;
        }
    }
    uint8_t* data;
    size_t size;
    const bool read = bmp_read_stream(file, limit, 12016, &data, &size);
    if (file) std::fclose(file);
    if (!read) return refuse("Not enough memory for file");
    Image* image = read_bmp_bytes(std::span<const uint8_t>(data, size));
    if (data) mem_free_numbered(data);
    return image;
}
