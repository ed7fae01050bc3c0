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
#include "formats/gif.h"
#include "formats/gif_lzw.h"
#include "platform/byte_reader.h"

namespace {

constexpr const char* kInvalid = "Invalid GIF format";
constexpr const char* kBadData = "Invalid GIF image data";
constexpr const char* kEndOfData = "Premature end of data in GIF, Part 3";
constexpr const char* kEndOfFile = "Premature EOF in GIF, Part 3";

// A colour table as the pixel words of its entries (alpha 255, as every new picture has it);
// entries the file does not give are black.
using ColourTable = std::array<std::array<uint8_t, 4>, 256>;

ColourTable read_table(plat::ByteReader& in, uint32_t entries) {
    ColourTable t;
    for (auto& c : t) c = {0, 0, 0, 255};
    for (uint32_t i = 0; i < entries; ++i) t[i] = {in.u8(), in.u8(), in.u8(), 255};
    return t;
}

void share_table(const ColourTable& t) {
    if (!core.palrr || !core.palgg || !core.palbb) return;
    for (size_t i = 0; i < 256; ++i) core.palrr[i] = t[i][0], core.palgg[i] = t[i][1], core.palbb[i] = t[i][2];
}

// How an image's data sub-blocks ended.
enum class DataEnd { Terminated, EofAtLength, EofInside };

// Joins the sub-blocks that follow into out; the reader is left after the terminating length 0.
DataEnd join_sub_blocks(plat::ByteReader& in, std::vector<uint8_t>& out) {
    out.clear();
    // Measured first, so the joined data is one allocation of its own size.
    plat::ByteReader probe = in;
    size_t total = 0;
    while (probe.remaining()) {
        const uint8_t n = probe.u8();
        if (n == 0) break;
        total += std::min<size_t>(n, probe.remaining());
        probe.skip(std::min<size_t>(n, probe.remaining()));
    }
    out.reserve(total);
    for (;;) {
        if (in.remaining() == 0) return DataEnd::EofAtLength;
        const uint8_t n = in.u8();
        if (n == 0) return DataEnd::Terminated;
        const std::span<const uint8_t> block = in.view(std::min<size_t>(n, in.remaining()));
        out.insert(out.end(), block.begin(), block.end());
        if (block.size() < n) return DataEnd::EofInside;
    }
}

void skip_sub_blocks(plat::ByteReader& in) {
    while (in.remaining()) {
        const uint8_t n = in.u8();
        if (n == 0) return;
        in.skip(std::min<size_t>(n, in.remaining()));
    }
}

// The image row of data row n: interlaced data gives every 8th row from 0, every 8th from 4,
// every 4th from 2, then every 2nd from 1, and a pass with no rows is passed over.
int32_t image_row(int32_t n, int32_t height, bool interlaced) {
    if (!interlaced) return n;
    static constexpr int32_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const int32_t rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (n < rows) return kStart[pass] + n * kStep[pass];
        n -= rows;
    }
    return height;  // past the image: dropped
}

// One image's placement on the picture, at (left, top).
struct Placement {
    Image* picture;
    const ColourTable* colours;
    int32_t left, top, width, height;
    bool interlaced;
    int32_t rowsDone = 0;
};

void place_row(void* context, int32_t n, const uint8_t* indexes, int32_t pixels) {
    Placement& p = *static_cast<Placement*>(context);
    const int32_t y = p.top + image_row(n, p.height, p.interlaced);
    progress_update(++p.rowsDone);
    if (y >= p.picture->height || p.left >= p.picture->width) return;
    const int32_t count = std::min(pixels, p.picture->width - p.left);
    uint8_t* out = image_pixel(p.picture, p.left, y);
    const ColourTable& c = *p.colours;
    for (int32_t x = 0; x < count; ++x) std::memcpy(out + 4 * x, c[indexes[x]].data(), 4);
}

// What each path out shares: the buffers go, the progress level ends, the picture is unlocked.
struct Reading {
    GifLzwTables* tables = nullptr;
    uint8_t* row = nullptr;
    Image* image = nullptr;
    bool progress = false;
    Image* finish(Image* answer) {
        if (tables) tables = static_cast<GifLzwTables*>(mem_free_numbered(tables));
        if (row) row = static_cast<uint8_t*>(mem_free_numbered(row));
        if (progress) progress_end();
        if (image) unlock_image(image);
        return answer;
    }
};

}  // namespace

Image* read_gif_bytes(std::span<const uint8_t> bytes) {
    plat::ByteReader in(bytes);
    log_printf("Reading GIF image\n");
    if (in.u8() != 'G') {
        show_note("Not GIF file", nullptr);
        return nullptr;
    }
    in.skip(5);
    const uint16_t screenWidth = in.u16le(), screenHeight = in.u16le();
    const uint8_t flags = in.u8();
    in.skip(1);
    const uint8_t reserved = in.u8();
    if (in.overrun() || screenWidth == 0 || screenHeight == 0 || reserved != 0) {
        log_printf("GIF screen %u x %u, reserved byte %u%s\n", screenWidth, screenHeight, reserved,
                   in.overrun() ? ", header cut short" : "");
        show_note(kInvalid, nullptr);
        return nullptr;
    }
    const int16_t bits = int16_t((flags & 7) + 1);

    Reading r;
    r.tables = static_cast<GifLzwTables*>(mem_alloc_numbered(sizeof(GifLzwTables), 12019));
    if (!r.tables) {
        message_box(44);
        return nullptr;
    }
    // The widest image row the 16-bit descriptor can give.
    r.row = static_cast<uint8_t*>(mem_alloc_numbered(65536, 12020));
    if (!r.row) {
        message_box(44);
        return r.finish(nullptr);
    }
    progress_begin("Reading GIF image", screenHeight, 5);
    r.progress = true;
    Image* image = alloc_image(screenWidth, screenHeight, "igif");
    if (!image) {
        show_note("Unable to allocate new image", nullptr);
        return r.finish(nullptr);
    }
    if (lock_image(image) != 0) {
        free_image(image);
        message_box(27);
        return r.finish(nullptr);
    }
    r.image = image;
    // Pixels that no image reaches are black, not whatever the new block held.
    static constexpr uint8_t kBlack[4] = {0, 0, 0, 255};
    for (int64_t i = 0; i < int64_t(screenWidth) * screenHeight; ++i) std::memcpy(image->pixels + i * 4, kBlack, 4);

    const ColourTable global = (flags & 0x80) ? read_table(in, 1u << bits) : read_table(in, 0);
    share_table(global);
    std::vector<uint8_t> data;
    std::vector<const char*> told;
    while (in.remaining()) {
        const uint8_t block = in.u8();
        if (block == '!') {
            in.skip(1);
            skip_sub_blocks(in);
            continue;
        }
        if (block != ',') break;
        Placement place{image, &global, 0, 0, 0, 0, false};
        place.left = in.u16le(), place.top = in.u16le(), place.width = in.u16le(), place.height = in.u16le();
        const int32_t height = place.height;
        const uint8_t imageFlags = in.u8();
        place.interlaced = (imageFlags & 0x40) != 0;
        ColourTable local;
        if (imageFlags & 0x80) {
            local = read_table(in, 1u << ((imageFlags & 7) + 1));
            place.colours = &local;
            share_table(local);
        }
        const int32_t codeSize = in.u8();
        const DataEnd ended = join_sub_blocks(in, data);
        log_printf("GIF image at %d, %d: %d x %d%s, code size %d, %zu data bytes\n", place.left, place.top,
                   place.width, height, (imageFlags & 0x40) ? " interlaced" : "", codeSize, data.size());
        const GifLzwEnd end = gif_lzw_decode(codeSize, data, place.width, height, r.row, *r.tables, place_row, &place);
        const char* note = nullptr;
        if (end == GifLzwEnd::DataEnded) note = ended == DataEnd::EofInside ? kEndOfFile : kEndOfData;
        if (end == GifLzwEnd::BadCode || end == GifLzwEnd::BadCodeSize) {
            log_printf(end == GifLzwEnd::BadCode ? "GIF code not in the table\n" : "GIF code size %d\n", codeSize);
            note = kBadData;
        }
        // Each note once a file: a file of many broken images would otherwise ask for a box each.
        if (note && std::find(told.begin(), told.end(), note) == told.end()) {
            told.push_back(note);
            show_note(note, nullptr);
        } else if (note) {
            log_printf("%s\n", note);
        }
    }
    image->formatName = "GIF";
    image->fileBits = bits;
    return r.finish(image);
}

Image* read_gif(std::FILE* file) {
    // Nothing a picture within the image limit needs lies further in: the tables, and a few images
    // of at most 12 bits a pixel.
    const int64_t limit = (int64_t(1) << 20) + 4 * core.imageMaxPixels;
    uint8_t* data;
    size_t size;
    const bool read = bmp_read_stream(file, limit, 12018, &data, &size);
    if (file) std::fclose(file);
    if (!read) {
        message_box(43);
        return nullptr;
    }
    Image* image = read_gif_bytes(std::span<const uint8_t>(data, size));
    if (data) mem_free_numbered(data);
    return image;
}
