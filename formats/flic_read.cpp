/*
 * Decodes FLI and FLC animations into a buffer of palette indices and converts that buffer to
 * four-byte image pixels. flic_read_header fills a FlicState, alloc_frame_buffer gives it a zeroed
 * picture, and flic_read_frame then walks a frame's chunks through flic_read_chunk, whose decoders
 * change the picture or the palette in place. Delta chunks hold only differences, so a frame comes
 * out right only when the frames before it have gone through the same FlicState in order. Chunks
 * and frames are left by a seek to their start plus their stated size, so a decoder that reads too
 * little does not shift what follows. read_flic keeps just the last picture decoded, while
 * read_flic_into_film converts after each frame.
 */
#include <algorithm>
#include <cstring>

#include "core/hooks.h"
#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "formats/byte_order.h"
#include "formats/flic.h"
#include "formats/flic_codec.h"
#include "formats/image_load.h"
#include "formats/state.h"
#include "platform/byte_reader.h"

namespace {

constexpr int16_t kMessageOverRun = 45;

// The numbers are the chunk types as stored in the file. kStamp is known only to the log:
// flic_read_chunk passes over it like an unknown type.
enum ChunkType : uint16_t {
    kColor256 = 4,
    kDeltaFlc = 7,
    kColor64 = 11,
    kDeltaFli = 12,
    kBlack = 13,
    kByteRun = 15,
    kCopy = 16,
    kStamp = 18,
};

void little_endian_file() {
    detect_host_byte_order();
    formats.fileByteOrder = 0;
}

bool seek_to(std::FILE* file, int64_t position) { return position >= 0 && fseeko(file, off_t(position), SEEK_SET) == 0; }
int64_t tell(std::FILE* file) { return int64_t(ftello(file)); }

// Answers 0 when the size cannot be found. read_chunk_data then takes the file as exhausted and
// hands its decoders no bytes. The stream goes back to where it was.
int64_t file_size(std::FILE* file) {
    const int64_t here = tell(file);
    if (fseeko(file, 0, SEEK_END) != 0) return 0;
    const int64_t size = tell(file);
    seek_to(file, here);
    return std::max<int64_t>(size, 0);
}

// Palette packets: a skip and a count (0 for 256) of red, green, blue triples. The index stops at
// the last of the 256 entries; a chunk that ends inside a triple fails.
bool decode_palette(FlicState& s, plat::ByteReader in, int shift) {
    const uint16_t packets = in.u16le();
    uint32_t index = 0;
    for (uint32_t p = 0; p < packets; ++p) {
        // The skip counts from where the last packet ended, not from entry 0. Packets (skip 2,
        // count 3) and (skip 4, count 1) set entries 2 to 4 and then entry 9.
        index += in.u8();
        const uint8_t countByte = in.u8();
        const uint32_t count = countByte == 0 ? 256 : countByte;
        for (uint32_t k = 0; k < count; ++k, ++index) {
            if (index >= 256) return !in.overrun();
            const uint8_t r = in.u8(), g = in.u8(), b = in.u8();
            if (in.overrun()) return false;
            // A shift of 2 stretches the 64-level components of a kColor64 chunk to bytes, 63
            // becoming 252; kColor256 chunks come with shift 0.
            s.red[index] = uint8_t(r << shift), s.green[index] = uint8_t(g << shift), s.blue[index] = uint8_t(b << shift);
        }
        if (in.overrun()) return false;
    }
    return !in.overrun();
}

// Writes n pixels from x on in a row of width pixels, dropping those past its end.
void put_run(uint8_t* row, int64_t width, int64_t x, int64_t n, uint8_t value) {
    // The early return keeps width - x positive. A negative difference turned into size_t would be
    // a huge length. The same holds in put_copy.
    if (x >= width || n <= 0) return;
    std::memset(row + x, value, size_t(std::min(n, width - x)));
}
void put_copy(uint8_t* row, int64_t width, int64_t x, std::span<const uint8_t> bytes) {
    if (x >= width) return;
    std::memcpy(row + x, bytes.data(), size_t(std::min<int64_t>(int64_t(bytes.size()), width - x)));
}

// Run-length coded lines: runs past a line's end are dropped, so no line spills into the next.
bool decode_byte_run(FlicState& s, plat::ByteReader in) {
    const int64_t width = s.flicHeader.Width;
    for (int64_t y = 0; y < s.flicHeader.Height && !in.overrun(); ++y) {
        uint8_t* row = s.flicFrame + y * width;
        // A row has to be marked whenever it is written, since a later clear chunk zeroes just the
        // marked rows and would leave old pixels in an unmarked one.
        s.mark_row(y);
        const uint8_t packets = in.u8();
        int64_t x = 0;
        for (uint32_t p = 0; p < packets && !in.overrun(); ++p) {
            // Here a positive count repeats one byte and a negative count copies bytes: 5, 9
            // paints five pixels of index 9, and 0xFD (-3) copies the next three bytes. The two
            // delta decoders use the opposite signs.
            const int8_t count = int8_t(in.u8());
            if (count >= 0) {
                const uint8_t value = in.u8();
                // The reader is asked for an overrun before the value is used, so a packet cut off
                // by the chunk's end paints nothing.
                if (in.overrun()) break;
                put_run(row, width, x, count, value);
                x += count;
            } else {
                const std::span<const uint8_t> bytes = in.view(size_t(-count));
                if (in.overrun()) break;
                put_copy(row, width, x, bytes);
                x += -count;
            }
        }
    }
    // Data that ends early is no failure: the rows decoded so far stay, the others keep the
    // earlier picture, and the frame goes on to its next chunk.
    return true;
}

// Word-oriented line delta. A line past the picture ends the chunk; pixels past a line's end are
// dropped and the line's further packets still read, so the next line starts where it should.
bool decode_delta_flc(FlicState& s, plat::ByteReader in) {
    const int64_t width = s.flicHeader.Width, height = s.flicHeader.Height;
    const uint16_t lines = in.u16le();
    int64_t y = 0;
    bool overRun = false;
    for (uint32_t l = 0; l < lines && !in.overrun(); ++l) {
        uint16_t word = 0;
        bool lineOutside = false;
        // Several words may stand before a line's packets, told apart by their top two bits: 11
        // moves down, 10 sets the last pixel, and 00 is the packet count, which ends the loop. The
        // height is tested before each word because a move can carry y past the picture.
        for (;;) {
            if (y >= height) {
                lineOutside = true;
                break;
            }
            word = in.u16le();
            if (in.overrun()) return true;
            const uint16_t top = word & 0xC000;
            if (top == 0xC000) {
                // As a signed number the word is minus the count of lines to skip: 0xFFFE is -2,
                // so y grows by 2. With both top bits set the word is always negative, so y can
                // only move down.
                y += -int64_t(int16_t(word));
            } else if (top == 0x8000) {
                s.mark_row(y);
                // The low byte is the line's last pixel, which two-pixel packets cannot reach on
                // its own when the width is odd. y stays, as the packet count for this same line
                // is still to come.
                s.flicFrame[y * width + width - 1] = uint8_t(word);
            } else if (top == 0x4000) {
                log_printf("Unknown packet type in FLI_SS2 chunk\n");
                return false;
            } else {
                break;
            }
        }
        if (lineOutside) {
            log_printf("FLC over-run 1\n");
            overRun = true;
            break;
        }
        uint8_t* row = s.flicFrame + y * width;
        // A line with no packets writes nothing and so is not marked, which keeps later clears
        // short.
        if (word > 0) s.mark_row(y);
        int64_t x = 0;
        for (uint32_t p = 0; p < word && !in.overrun(); ++p) {
            x += in.u8();
            const int8_t count = int8_t(in.u8());
            if (count >= 0) {
                // Counts are in words of two pixels: 3 copies six bytes.
                const std::span<const uint8_t> bytes = in.view(size_t(count) * 2);
                if (in.overrun()) break;
                put_copy(row, width, x, bytes);
                x += 2 * int64_t(count);
            } else {
                const uint8_t a = in.u8(), b = in.u8();
                if (in.overrun()) break;
                const int64_t pixels = -2 * int64_t(count);
                // A negative count repeats a pair: -3 with bytes a and b paints a b a b a b. The
                // loop stops at the row's end, but x below still moves by all six pixels, so the
                // next packet's skip counts from the right column.
                for (int64_t k = 0; k < pixels && x + k < width; ++k) row[x + k] = (k & 1) ? b : a;
                x += pixels;
            }
            if (x > width && !overRun) {
                log_printf("FLC over-run 2\n");
                overRun = true;
            }
        }
        y += 1;
    }
    // The flag lives in the FlicState, so the user sees this message once per animation however
    // many frames run over.
    if (overRun && !s.overrunShown) {
        s.overrunShown = true;
        message_box(kMessageOverRun);
    }
    return true;
}

// Byte-oriented line delta over lines S .. S + N - 1, which must lie in the picture.
bool decode_delta_fli(FlicState& s, plat::ByteReader in) {
    const int64_t width = s.flicHeader.Width, height = s.flicHeader.Height;
    const uint16_t start = in.u16le(), count = in.u16le();
    if (in.overrun()) return false;
    // The sum is taken in 64 bits and checked before any row is touched. With 200 lines, start 190
    // and count 10 just fit, while count 11 fails the chunk.
    if (int64_t(start) + count > height) {
        log_printf("Illegal start or end line in FLI_LC chunk\n");
        log_printf("Start = %4ld  End = %4ld  Max = %4d\n", long(start), long(start + count), int(height));
        return false;
    }
    // A chunk that runs out of data leaves its remaining lines as they were and still counts as
    // decoded.
    for (int64_t y = start; y < int64_t(start) + count && in.remaining() > 0; ++y) {
        uint8_t* row = s.flicFrame + y * width;
        s.mark_row(y);
        const uint8_t packets = in.u8();
        int64_t x = 0;
        for (uint32_t p = 0; p < packets && !in.overrun(); ++p) {
            x += in.u8();
            const int8_t n = int8_t(in.u8());
            const int64_t pixels = n >= 0 ? n : -int64_t(n);
            if (in.overrun()) break;
            // Unlike the word delta, which clips, this decoder fails the chunk here. The check
            // stands before both the copy and the fill because neither limits its own length.
            // Packets already decoded stay in the picture.
            if (x + pixels > width) {
                log_printf("Expansion beyond image width in FLI_LC chunk\n");
                return false;
            }
            if (n >= 0) {
                const std::span<const uint8_t> bytes = in.view(size_t(pixels));
                if (in.overrun()) break;
                std::memcpy(row + x, bytes.data(), bytes.size());
            } else {
                const uint8_t value = in.u8();
                if (in.overrun()) break;
                std::memset(row + x, value, size_t(pixels));
            }
            x += pixels;
        }
    }
    return true;
}

// The answer is used as a log_printf format with a single unsigned long argument, so each text
// must hold exactly one matching conversion and no other percent sign.
const char* chunk_text(uint16_t type) {
    switch (type) {
        case kColor256: return "FLIC chunk %06lX = 256 palette\n";
        case kDeltaFlc: return "FLIC chunk %06lX = word delta\n";
        case kColor64: return "FLIC chunk %06lX =  64 palette\n";
        case kDeltaFli: return "FLIC chunk %06lX = byte delta\n";
        case kBlack: return "FLIC chunk %06lX = clear screen\n";
        case kByteRun: return "FLIC chunk %06lX = byte RLL\n";
        case kStamp: return "FLIC chunk %06lX = postage stamp\n";
        default: return "Skipping unknown chunk type %06lX\n";
    }
}

int32_t buffer_number(uint16_t type) { return type == kByteRun ? 12051 : type == kDeltaFlc ? 12052 : 12053; }

// The chunk's data read whole, in a tracked buffer no larger than what the file still holds.
struct ChunkData {
    uint8_t* data = nullptr;
    size_t size = 0;
    // Frees the block however flic_read_chunk leaves the case, failed decoding included. The
    // decoders read views into this block, so they must copy out what they keep.
    ~ChunkData() {
        if (data) mem_free_numbered(data);
    }
};
bool read_chunk_data(FlicState& s, std::FILE* file, uint32_t dataSize, int32_t number, ChunkData& out) {
    // The stated size may be far larger than the file. A chunk that claims 1000000 bytes with 500
    // left asks for 500.
    const int64_t want = std::min<int64_t>(dataSize, std::max<int64_t>(s.fileSize - tell(file), 0));
    // At least one byte is requested, so that an empty chunk does not ask for a block of size 0
    // and null can be taken as a lack of memory.
    out.data = static_cast<uint8_t*>(mem_alloc_numbered(std::max<int64_t>(want, 1), number));
    if (!out.data) return false;
    // The size is what really arrived, so a short read looks to the decoder like a chunk that ends
    // early.
    out.size = size_t(flic_read_huge(out.data, 1, want, file));
    return true;
}

bool read_head(std::FILE* file, uint8_t* head, size_t size) { return std::fread(head, 1, size, file) == size; }

}  // namespace

// The shared palette is used only when all three of its arrays exist, never in part; decoding then
// writes straight into it. Otherwise the pointers aim into this object's own arrays, so a copied
// FlicState would still write to the palette of the one it was copied from.
FlicState::FlicState() {
    const bool shared = core.palrr && core.palgg && core.palbb;
    red = shared ? core.palrr : ownPalette[0].data();
    green = shared ? core.palgg : ownPalette[1].data();
    blue = shared ? core.palbb : ownPalette[2].data();
}

int64_t flic_read_huge(void* buffer, int64_t itemSize, int64_t count, std::FILE* file) {
    if (!buffer || !file || itemSize <= 0 || count <= 0) return 0;
    // Pieces run across item boundaries, so small items do not cost a read each.
    auto* out = static_cast<uint8_t*>(buffer);
    // The count is kept in bytes and divided at the end, which drops a partly read item: 10 bytes
    // of 3-byte items answer 3.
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

// On refusal the stream is already closed, so a caller must not close it again. The header is
// stored in the state only once its magic number is accepted.
int16_t flic_read_header(FlicState& s, std::FILE* file) {
    little_endian_file();
    uint8_t bytes[128];
    if (!read_head(file, bytes, sizeof bytes)) {
        std::fclose(file);
        message_box(24);
        return 1;
    }
    plat::ByteReader in(bytes, sizeof bytes);
    FlicHeader h;
    h.FLISize = in.u32le();
    h.Magic = in.u16le();
    if (h.Magic != kFliMagic && h.Magic != kFlcMagic) {
        std::fclose(file);
        show_note("File is not recognized as a .FLI or .FLC image.", nullptr);
        return 1;
    }
    h.NFrames = in.u16le();
    h.Width = in.u16le();
    h.Height = in.u16le();
    h.BitPlanes = in.u16le();
    h.Flags = in.u16le();
    if (h.Magic == kFliMagic) {
        // An FLI header has nothing further that this reader takes.
        h.Jiffies = in.u16le();
    } else {
        h.Jiffies = in.u32le();
        h.Reserved1 = in.u16le();
        h.CreateDate = in.u32le();
        h.CreateNum = in.u32le();
        h.ModDate = in.u32le();
        h.ModNum = in.u32le();
        h.XAspect = in.u16le();
        h.YAspect = in.u16le();
        in.copy_to(h.Reserved2);
        h.Frame1Offs = in.u32le();
        h.Frame2Offs = in.u32le();
        in.copy_to(h.Reserved3);
    }
    s.flicHeader = h;
    s.fileSize = file_size(file);
    // Frames are read from right behind the header record. Frame1Offs and Frame2Offs are logged
    // but steer nothing here.
    seek_to(file, 128);
    return 0;
}

int16_t flic_read_chunk(FlicState& s, std::FILE* file) {
    const int64_t start = tell(file);
    uint8_t head[6];
    if (!read_head(file, head, sizeof head)) {
        show_note("Could not read next chunk.", nullptr);
        return 0;
    }
    plat::ByteReader h(head, sizeof head);
    const uint32_t size = h.u32le();
    const uint16_t type = h.u16le();
    log_printf("Chunk ID %06lX Size %ld\n", static_cast<unsigned long>(type), static_cast<long>(size));
    log_printf(chunk_text(type), static_cast<unsigned long>(type));
    // A chunk smaller than its own head has no place to end.
    if (size < 6) {
        log_printf("FLIC chunk of %u bytes is smaller than its head\n", unsigned(size));
        return 0;
    }
    const uint32_t dataSize = size - 6;
    bool ok = true;
    switch (type) {
        case kColor256:
        case kColor64: {
            ChunkData data;
            // The palette decoder runs only if the data could be loaded, as && stops at the first
            // failure.
            ok = read_chunk_data(s, file, dataSize, 12056, data) &&
                 decode_palette(s, plat::ByteReader(data.data, data.size), type == kColor64 ? 2 : 0);
            break;
        }
        case kByteRun:
        case kDeltaFlc:
        case kDeltaFli: {
            ChunkData data;
            if (!read_chunk_data(s, file, dataSize, buffer_number(type), data)) {
                if (type == kDeltaFlc) show_note("Not enough memory for FLI read.", nullptr);
                ok = false;
                break;
            }
            const plat::ByteReader in(data.data, data.size);
            ok = type == kByteRun ? decode_byte_run(s, in) : type == kDeltaFlc ? decode_delta_flc(s, in) : decode_delta_fli(s, in);
            break;
        }
        case kCopy: {
            // Raw pixels go straight into the frame buffer, so the length is held to the picture's
            // size; a shorter chunk fills just the top of it.
            const int64_t bytes = std::min<int64_t>(s.frameBytes(), dataSize);
            log_printf("FLIC chunk %06lX = raw frame Size = %ld\n", static_cast<unsigned long>(type), static_cast<long>(bytes));
            const int64_t read = flic_read_huge(s.flicFrame, 1, bytes, file);
            // A partly filled row is marked too: at width 320, 700 bytes read mark rows 0, 1 and
            // 2.
            for (int64_t y = 0; y * s.flicHeader.Width < read; ++y) s.mark_row(y);
            break;
        }
        case kBlack:
            // Until the buffer is known to have been cleared, the whole of it is zeroed;
            // afterwards the marked rows are enough. frame_cleared must come after this, since it
            // empties the list that the loop walks.
            if (s.all) {
                std::memset(s.flicFrame, 0, size_t(s.frameBytes()));
            } else {
                for (const int32_t y : s.writtenRows)
                    std::memset(s.flicFrame + int64_t(y) * s.flicHeader.Width, 0, s.flicHeader.Width);
            }
            s.frame_cleared();
            break;
        default:
            break;
    }
    if (!ok) return 0;
    // The seek starts from the chunk's own start, so padding, unread data and chunks of unknown
    // type are all passed over alike. The sum is 64-bit and cannot wrap.
    seek_to(file, start + size);
    return 1;
}

int16_t flic_read_frame(FlicState& s, std::FILE* file) {
    for (;;) {
        const int64_t start = tell(file);
        uint8_t head[16];
        if (!read_head(file, head, sizeof head)) return 0;
        plat::ByteReader h(head, sizeof head);
        const uint32_t size = h.u32le();
        const uint16_t type = h.u16le();
        const uint16_t chunks = h.u16le();
        log_printf("FRM Size = %6ld Magic = %04lX NChunks = %4ld\n", static_cast<long>(size),
                   static_cast<unsigned long>(type), static_cast<long>(chunks));
        // A head smaller than itself cannot be passed over.
        if (size < 16) return 0;
        if (type != kFrameMagic) {
            if (!seek_to(file, start + size)) return 0;
            continue;
        }
        bool ok = true;
        for (uint32_t c = 0; c < chunks && ok; ++c) ok = flic_read_chunk(s, file) != 0;
        // The stream goes behind the frame even after a failed chunk, and also when the chunks'
        // sizes do not add up to the frame's.
        seek_to(file, start + size);
        return ok ? 1 : 0;
    }
}

int16_t flic_skip_chunk(std::FILE* file) {
    const int64_t start = tell(file);
    uint8_t head[6];
    if (!read_head(file, head, sizeof head)) {
        show_note("Could not read next chunk.", nullptr);
        return 0;
    }
    plat::ByteReader h(head, sizeof head);
    const uint32_t size = h.u32le();
    if (size < 6) {
        show_note("Could not read next chunk.", nullptr);
        return 0;
    }
    return seek_to(file, start + size) ? 1 : 0;
}

// The writer uses this to find where a frame is to be appended. It visits the chunk heads instead
// of jumping over the frame at once, because a seek past the end of a file succeeds and would not
// show that chunks are missing.
int16_t flic_skip_frame(std::FILE* file) {
    for (;;) {
        const int64_t start = tell(file);
        uint8_t head[16];
        plat::ByteReader h(head, sizeof head);
        const bool read = read_head(file, head, sizeof head);
        const uint32_t size = h.u32le();
        const uint16_t type = h.u16le();
        const uint16_t chunks = h.u16le();
        if (!read || size < 16) {
            show_note("Frame save without previous frames.", nullptr);
            return 0;
        }
        if (type != kFrameMagic) {
            if (!seek_to(file, start + size)) return 0;
            continue;
        }
        for (uint32_t c = 0; c < chunks; ++c)
            if (!flic_skip_chunk(file)) return 0;
        return seek_to(file, start + size) ? 1 : 0;
    }
}

namespace {

void log_header(const FlicHeader& h) {
    if (!logFile) return;
    // Bytes outside printable ASCII, zeros among them, become dots, so the string is never cut
    // short at a zero byte.
    auto text = [](const auto& bytes) {
        std::string out;
        for (uint8_t b : bytes) out += b >= 32 && b < 127 ? char(b) : '.';
        return out;
    };
    log_printf("FLISize    = %ld    \n", long(h.FLISize));
    log_printf("Magic      = %04X   \n", unsigned(h.Magic));
    log_printf("NFrames    = %4d    \n", int(h.NFrames));
    log_printf("Width      = %4d    \n", int(h.Width));
    log_printf("Height     = %4d    \n", int(h.Height));
    log_printf("BitPlanes  = %4d    \n", int(h.BitPlanes));
    log_printf("Flags      = %04X   \n", unsigned(h.Flags));
    log_printf("Jiffies    = %4ld   \n", long(h.Jiffies));
    log_printf("Reserved1  = %d     \n", int(h.Reserved1));
    log_printf("CreateDate = %ld    \n", long(h.CreateDate));
    log_printf("CreateNum  = %ld    \n", long(h.CreateNum));
    log_printf("ModDate    = %ld    \n", long(h.ModDate));
    log_printf("ModNum     = %ld    \n", long(h.ModNum));
    log_printf("XAspect    = %4d    \n", int(h.XAspect));
    log_printf("YAspect    = %4d    \n", int(h.YAspect));
    log_printf("Reserved2  = \"%s\" \n", text(h.Reserved2).c_str());
    log_printf("Frame1Offs = %8ld   \n", long(h.Frame1Offs));
    log_printf("Frame2Offs = %8ld   \n", long(h.Frame2Offs));
    log_printf("Reserved3  = \"%s\" \n", text(h.Reserved3).c_str());
}

// The frame buffer as red, green and blue through the palette; alpha is left as it is.
void frame_to_image(const FlicState& s, Image* image, bool progress) {
    const int32_t width = s.flicHeader.Width, height = s.flicHeader.Height;
    for (int32_t y = 0; y < height; ++y) {
        if (progress && y % 4 == 0) progress_update(y);
        const uint8_t* in = s.flicFrame + int64_t(y) * width;
        uint8_t* p = image_pixel(image, 0, y);
        for (int32_t x = 0; x < width; ++x, p += 4) p[0] = s.red[in[x]], p[1] = s.green[in[x]], p[2] = s.blue[in[x]];
    }
}

// A frame buffer for the animation's size, cleared so that pixels no chunk sets are entry 0.
uint8_t* alloc_frame_buffer(FlicState& s, int32_t number) {
    auto* frame = static_cast<uint8_t*>(mem_alloc_numbered(std::max<int64_t>(s.frameBytes(), 1), number));
    if (frame) std::memset(frame, 0, size_t(std::max<int64_t>(s.frameBytes(), 1)));
    s.frame_cleared();
    return frame;
}

}  // namespace

Image* read_flic(std::FILE* file, const char* path) {
    log_printf("Reading \"%s\" as a .FLI/.FLC image.\n", path ? path : "");
    if (!file) {
        message_box(6);
        return nullptr;
    }
    FlicState s;
    if (flic_read_header(s, file) != 0) return nullptr;
    log_header(s.flicHeader);
    const FlicHeader& h = s.flicHeader;
    if (!image_size_allowed(h.Width, h.Height)) {
        std::fclose(file);
        message_box(7);
        return nullptr;
    }
    Image* image = alloc_image(h.Width, h.Height, "iflc");
    if (!image) {
        std::fclose(file);
        return nullptr;
    }
    // Frees whatever read_flic holds at the time: flicFrame is null until it is allocated and file
    // is null once closed. Message 0 stays silent, for a cancelled choice.
    auto fail = [&](int16_t message) -> Image* {
        if (s.flicFrame) mem_free_numbered(s.flicFrame);
        if (file) std::fclose(file);
        free_image(image);
        if (message) message_box(message);
        return nullptr;
    };
    if (lock_image(image) != 0) return fail(22);
    image->formatName = "FLI/FLC";
    image->fileBits = int16_t(h.BitPlanes ? h.BitPlanes : 8);
    s.flicFrame = alloc_frame_buffer(s, 12050);
    if (!s.flicFrame) return fail(22);

    // The choice is a 16-bit number counted from 1, so a header with 40000 frames offers 32767.
    const int16_t chosen = choose_file_frame(int16_t(std::min<int32_t>(h.NFrames, INT16_MAX)));
    if (chosen < 1) return fail(0);
    image->sourceFrame = int16_t(chosen - 1);
    // The index is held to the header's count but never below 0: with NFrames 0 and choice 1,
    // min(0, -1) gives -1 and max makes it 0, so the first frame is still tried.
    const int32_t last = std::max(0, std::min<int32_t>(chosen - 1, int32_t(h.NFrames) - 1));
    progress_begin("Loading AutoDesk FLIC", last + 1, 1);
    // All frames up to the chosen one are decoded, as each may hold only changes to the one
    // before. The palette is applied once, after the last of them.
    for (int32_t i = 0; i <= last; ++i) {
        progress_update(i);
        if (!flic_read_frame(s, file)) break;
    }
    progress_end();
    std::fclose(file);
    file = nullptr;

    progress_begin("Converting FLIC", h.Height, 4);
    frame_to_image(s, image, true);
    progress_end();
    unlock_image(image);
    mem_free_numbered(s.flicFrame);
    return image;
}

Image** read_flic_into_film(const char* path, int32_t& totalFrames, int32_t& frameWidth, int32_t& frameHeight) {
    std::FILE* file = open_regular_file(path);
    if (!file) {
        show_note("Could not open the animation.", nullptr);
        return nullptr;
    }
    FlicState s;
    if (flic_read_header(s, file) != 0) return nullptr;
    const FlicHeader& h = s.flicHeader;
    // A header that counts no frames still has its first frame read.
    const int32_t count = std::max(1, std::min<int32_t>(totalFrames, h.NFrames));
    Image** frames = image_size_allowed(h.Width, h.Height) ? hooks.filmAllocFrameArray(count, h.Width, h.Height) : nullptr;
    if (!frames) {
        std::fclose(file);
        message_box(4);
        return nullptr;
    }
    s.flicFrame = alloc_frame_buffer(s, 12055);
    if (!s.flicFrame) {
        std::fclose(file);
        hooks.filmFreeFrameArray(frames, count);
        show_note("Not enough memory for film area.", nullptr);
        return nullptr;
    }
    progress_begin("Loading AutoDesk FLIC", count + 1, 1);
    bool ok = true;
    // A missing or unlockable frame fails the whole call and frees the array. A frame that cannot
    // be decoded just ends the loop: the array is still answered with its full count, and nothing
    // is written to the frames from that one on.
    for (int32_t i = 0; i < count; ++i) {
        progress_update(i);
        Image* frame = frames[i];
        if (!frame || lock_image(frame) != 0) {
            ok = false;
            break;
        }
        const bool decoded = flic_read_frame(s, file) != 0;
        // The picture is converted after each frame because the next one changes the same buffer
        // and may change the palette.
        if (decoded) frame_to_image(s, frame, false);
        unlock_image(frame);
        if (!decoded) break;
    }
    progress_end();
    std::fclose(file);
    mem_free_numbered(s.flicFrame);
    if (!ok) {
        message_box(1);
        hooks.filmFreeFrameArray(frames, count);
        return nullptr;
    }
    totalFrames = count;
    frameWidth = h.Width;
    frameHeight = h.Height;
    return frames;
}
