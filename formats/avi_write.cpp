/*
 * Writes an AVI file data first: chunks go out behind a gap left at the start, and closing goes
 * back to fill that gap with headers, whose counts are known only then, and appends the index.
 * Between calls one heap-allocated writer holds the stream formats, frame counts and index
 * entries. Streams should be declared before the first chunk, because that chunk sizes the gap
 * from the formats known by then. The video layer on top makes one stream from a packed DIB and
 * sends each frame as one chunk of stream 0.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/hooks.h"
#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "display/render.h"
#include "display/state.h"
#include "formats/avi.h"
#include "formats/file_write.h"
#include "platform/riff_writer.h"

using plat::fourcc;
using plat::RiffChunk;

// Slots below main.dwStreams are in use in the three stream tables. The format copies and the
// index are malloc blocks that the writer owns, so it must go through release(); a plain delete
// would leak them.
struct AviWriter {
    plat::RiffWriter file;
    uint32_t moviStart = 0;  // M; 0 until the first chunk is written
    uint8_t* formats[kAviMaxStreams] = {};
    uint32_t formatSizes[kAviMaxStreams] = {};
    AviStreamHeader streams[kAviMaxStreams] = {};
    uint8_t* index = nullptr;  // 16-byte entries as in the file
    uint32_t indexCount = 0;
    uint32_t indexCapacity = 0;
    AviMainHeader main;
    int64_t limit = kAviMaxFileBytes;
    // Null for other paths, and also when its allocation fails; chunk writing then goes on without
    // it.
    std::unique_ptr<EarlySync> sync;  // for a temporary file that will be put in place
};

namespace {

constexpr uint32_t kIndexStep = 256;
// Lowest offset of the first chunk. One stream with a 40-byte format asks for 40 + 512 = 552
// bytes, so its data starts at 4096.
constexpr uint32_t kMinMoviStart = 4096;

void put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}
uint32_t get32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The headers as their bytes, little-endian whatever the machine.
template <size_t N>
void fields_to_bytes(const uint32_t (&fields)[N], uint8_t* out) {
    for (size_t i = 0; i < N; ++i) put32(out + 4 * i, fields[i]);
}
void main_bytes(const AviMainHeader& h, uint8_t (&out)[56]) {
    const uint32_t f[14] = {h.dwMicroSecPerFrame, h.dwMaxBytesPerSec, h.dwPaddingGranularity, h.dwFlags,
                            h.dwTotalFrames, h.dwInitialFrames, h.dwStreams, h.dwSuggestedBufferSize,
                            h.dwWidth, h.dwHeight, h.dwReserved[0], h.dwReserved[1], h.dwReserved[2],
                            h.dwReserved[3]};
    fields_to_bytes(f, out);
}
void stream_bytes(const AviStreamHeader& h, uint8_t (&out)[48]) {
    const uint32_t f[12] = {h.fccType, h.fccHandler, h.dwFlags, h.dwReserved1, h.dwInitialFrames, h.dwScale,
                            h.dwRate, h.dwStart, h.dwLength, h.dwSuggestedBufferSize, h.dwQuality, h.dwSampleSize};
    fields_to_bytes(f, out);
}

// Works on a half-built writer too: unused slots and a missing index are null, which free accepts.
void release(AviWriter* w) {
    for (uint8_t* format : w->formats) std::free(format);
    std::free(w->index);
    delete w;
}

// A zero becomes the program's animation delay in microseconds, so 100 ms gives 100000. A negative
// delay counts as 0, so the answer can still be 0.
uint32_t micros_or_default(uint32_t micros) {
    return micros ? micros : uint32_t(std::max<int32_t>(hooks.animMillis(), 0)) * 1000u;
}

// The packed DIB's header fields the layer reads.
struct DibFacts {
    uint32_t headerSize, clrUsed, sizeImage, compression;
    int32_t width, height;
};
// Reads up to byte 35, so the DIB must have at least a whole BITMAPINFOHEADER behind the pointer.
DibFacts dib_facts(const uint8_t* dib) {
    return {get32(dib), get32(dib + 32), get32(dib + 20), get32(dib + 16), int32_t(get32(dib + 4)),
            int32_t(get32(dib + 8))};
}

// Steps 3 to 7 of closing: everything in front of the data and the index behind it.
bool write_headers_and_index(AviWriter* w, int64_t end) {
    plat::RiffWriter& f = w->file;
    RiffChunk riff{fourcc("RIFF"), 0, fourcc("AVI ")};
    RiffChunk hdrl{fourcc("LIST"), 0, fourcc("hdrl")};
    RiffChunk avih{fourcc("avih"), 56};
    uint8_t mainHeader[56];
    main_bytes(w->main, mainHeader);
    // RIFF and hdrl are begun with size 0 and stay open; each is finished only after everything it
    // encloses is in place.
    if (!f.seek(0) || !f.create_chunk(riff) || !f.create_chunk(hdrl) || !f.create_chunk(avih) ||
        !f.write(mainHeader, sizeof mainHeader) || !f.finish_chunk(avih))
        return false;
    for (uint32_t s = 0; s < w->main.dwStreams; ++s) {
        RiffChunk strl{fourcc("LIST"), 0, fourcc("strl")};
        RiffChunk strh{fourcc("strh"), 48};
        RiffChunk strf{fourcc("strf"), w->formatSizes[s]};
        uint8_t streamHeader[48];
        stream_bytes(w->streams[s], streamHeader);
        if (!f.create_chunk(strl) || !f.create_chunk(strh) || !f.write(streamHeader, sizeof streamHeader) ||
            !f.finish_chunk(strh) || !f.create_chunk(strf) || !f.write(w->formats[s], w->formatSizes[s]) ||
            !f.finish_chunk(strf) || !f.finish_chunk(strl))
            return false;
    }
    RiffChunk junk{fourcc("JUNK"), 0};
    if (!f.finish_chunk(hdrl) || !f.create_chunk(junk)) return false;
    // The movi list head takes the 12 bytes just before the first chunk, 4084 to 4095 for a start
    // of 4096. Headers reaching past that point would overwrite frame data. One stream with a
    // 40-byte format needs 88 bytes up to avih, 116 for its strl and 8 for the JUNK head, 212 in
    // all.
    if (int64_t(w->moviStart) - 12 < f.position()) {
        log_printf("AVI headers do not fit in front of the data at %u\n", unsigned(w->moviStart));
        return false;
    }
    // The filler is never read: its bytes are the zeros of the unwritten gap.
    RiffChunk movi{fourcc("LIST"), 0, fourcc("movi")};
    // The order of seeks gives the chunks their extent: JUNK is finished at the movi head, so it
    // covers the gap, and movi is finished at the end of the data, so it covers the chunks already
    // on disk. The index then follows directly.
    if (!f.seek(int64_t(w->moviStart) - 12) || !f.finish_chunk(junk) || !f.create_chunk(movi) || !f.seek(end) ||
        !f.finish_chunk(movi))
        return false;
    RiffChunk idx1{fourcc("idx1"), 16 * w->indexCount};
    if (!f.create_chunk(idx1) || !f.write(w->index, size_t(w->indexCount) * 16) || !f.finish_chunk(idx1)) return false;
    return f.finish_chunk(riff);
}

}  // namespace

int32_t avi_open(AviWriter** out, const char* path, const AviMainHeader& header) {
    auto* w = new (std::nothrow) AviWriter;
    if (!w) return kAviNoMemory;
    if (!w->file.create(path)) {
        delete w;
        return kAviCannotCreate;
    }
    if (awaits_put_in_place(path)) w->sync.reset(new (std::nothrow) EarlySync(path));
    w->main = header;
    // avi_add_stream counts streams from here, so a count in the caller's header must not survive,
    // or the first stream would not get number 0.
    w->main.dwStreams = 0;
    w->index = static_cast<uint8_t*>(std::malloc(size_t(kIndexStep) * 16));
    if (!w->index) {
        release(w);
        return kAviFileFailed;
    }
    w->indexCapacity = kIndexStep;
    *out = w;
    return kAviOk;
}

int32_t avi_add_stream(AviWriter* w, int32_t* stream, const AviStreamHeader& header, const uint8_t* format,
                       uint32_t formatSize) {
    if (!w) return kAviBadStream;
    const uint32_t s = w->main.dwStreams;
    // The tables hold 16 streams; one more has nowhere to go.
    if (s >= uint32_t(kAviMaxStreams)) return kAviBadStream;
    // At least one byte is asked for, so that null means a failed allocation and not an empty
    // format.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(std::max<uint32_t>(formatSize, 1)));
    if (!copy) return kAviNoMemory;
    if (formatSize) std::memcpy(copy, format, formatSize);
    w->formats[s] = copy;
    w->formatSizes[s] = formatSize;
    AviStreamHeader& h = w->streams[s] = header;
    h.dwLength = 0;
    h.dwSampleSize = 0;
    // A rate or scale of zero gives no frame rate; the pair falls back to 15 frames a second.
    if (h.dwRate == 0 || h.dwScale == 0) h.dwRate = 15, h.dwScale = 1;
    // Width and height lie in bytes 4 to 11 of the format, hence the minimum of 12. The file takes
    // the largest of each over its video streams.
    if (h.fccType == fourcc("vids") && formatSize >= 12) {
        w->main.dwWidth = std::max(w->main.dwWidth, get32(copy + 4));
        w->main.dwHeight = std::max(w->main.dwHeight, get32(copy + 8));
    }
    // Counted last, so a failed call leaves the writer as it was.
    w->main.dwStreams = s + 1;
    if (stream) *stream = int32_t(s);
    return kAviOk;
}

int32_t avi_write_chunk(AviWriter* w, int32_t stream, const uint8_t* data, uint32_t size, const char* code,
                        uint32_t flags) {
    if (!w || stream < 0 || uint32_t(stream) >= w->main.dwStreams) return kAviBadStream;
    // The first chunk fixes where the data starts. The sum is 64-bit so that large formats cannot
    // wrap to a small start.
    if (w->moviStart == 0) {
        uint64_t start = 0;
        for (uint32_t s = 0; s < w->main.dwStreams; ++s) start += uint64_t(w->formatSizes[s]) + 512;
        // Format blocks too large for 32-bit offsets leave the data no place.
        if (start > uint64_t(w->limit)) return kAviFileFailed;
        w->moviStart = uint32_t(std::max<uint64_t>(start, kMinMoviStart));
        if (!w->file.seek(w->moviStart)) {
            // Back to 0, so the next chunk tries again and avi_close does not take the file for
            // one with data.
            w->moviStart = 0;
            return kAviFileFailed;
        }
    }
    // The finished file: this chunk with its pad, one more index entry, and the index head.
    const int64_t after = w->file.position() + 8 + int64_t(size) + (size & 1);
    // With the position at 4096 and an empty index, a chunk of 1001 bytes ends at 4096 + 8 + 1001
    // + 1 = 5106, and the finished file at 5106 + 8 + 16 = 5130.
    const int64_t finished = after + 8 + 16 * (int64_t(w->indexCount) + 1);
    if (finished > w->limit) {
        log_printf("AVI chunk of %u bytes refused: the file would pass %lld bytes\n", unsigned(size),
                   static_cast<long long>(w->limit));
        return kAviFileFailed;
    }
    // The index grows before anything is written: if realloc fails, the old block is still owned
    // by the writer and the file has no chunk without an entry.
    if (w->indexCount == w->indexCapacity) {
        const uint32_t capacity = w->indexCapacity + kIndexStep;
        auto* grown = static_cast<uint8_t*>(std::realloc(w->index, size_t(capacity) * 16));
        if (!grown) return kAviNoMemory;
        w->index = grown;
        w->indexCapacity = capacity;
    }
    // Stream 0 with "db" gives "00db", stream 12 with "dc" gives "12dc"; two digits are enough for
    // 16 streams.
    const char id[5] = {char('0' + stream / 10 % 10), char('0' + stream % 10), code[0], code[1], 0};
    RiffChunk chunk{fourcc(id), size};
    const int64_t head = w->file.position();
    if (!w->file.create_chunk(chunk) || !w->file.write(data, size) || !w->file.finish_chunk(chunk)) {
        // A later chunk starts where this one was begun, so the data stays contiguous.
        w->file.seek(head);
        return kAviFileFailed;
    }
    w->streams[stream].dwLength += 1;
    uint8_t* entry = w->index + size_t(w->indexCount) * 16;
    put32(entry, chunk.id);
    put32(entry + 4, flags);
    // The offset counts from the start of the file and points at the chunk's head, not its data.
    // The size after it leaves out the pad byte.
    put32(entry + 8, uint32_t(head));
    put32(entry + 12, size);
    w->indexCount += 1;
    if (w->sync) w->sync->grown(w->file.position());
    return kAviOk;
}

int32_t avi_close(AviWriter* w) {
    if (!w) return kAviFileFailed;
    AviMainHeader& m = w->main;
    if (m.dwMicroSecPerFrame == 0) m.dwMicroSecPerFrame = micros_or_default(0);
    // Forces these bits whatever the caller passed: 0x130 becomes 0x10.
    m.dwFlags = (m.dwFlags | 0x10) & ~uint32_t(0x20 | 0x100 | 0x10000);
    m.dwTotalFrames = m.dwStreams ? w->streams[0].dwLength : 0;
    m.dwInitialFrames = 0;
    // Taken before the headers are written, since seeking back to them loses the end of the data.
    const int64_t end = w->file.position();
    bool ok = w->moviStart != 0;
    if (!ok) log_printf("AVI file closed with no frame written\n");
    ok = ok && write_headers_and_index(w, end);
    // close() stands first in the condition so that it runs even after a failure.
    ok = w->file.close() && ok;
    release(w);
    return ok ? kAviOk : kAviFileFailed;
}

int32_t avi_create_video(AviWriter** out, const char* path, const uint8_t* dib, uint32_t microsPerFrame) {
    if (!dib) return kAviNoDib;
    const DibFacts d = dib_facts(dib);
    const uint32_t micros = micros_or_default(microsPerFrame);
    AviMainHeader main;
    main.dwMicroSecPerFrame = micros;
    main.dwFlags = 0x10;
    main.dwStreams = 1;
    main.dwWidth = uint32_t(d.width);
    main.dwHeight = uint32_t(d.height);
    AviWriter* w = nullptr;
    if (const int32_t code = avi_open(&w, path, main); code != kAviOk) return code;
    AviStreamHeader video;
    video.fccType = fourcc("vids");
    // Rate over scale is frames a second: 40000 microseconds give 1000000 / 40000 = 25.
    video.dwScale = micros;
    video.dwRate = 1000000;
    video.dwSuggestedBufferSize = d.sizeImage;
    // For a 40-byte header and 256 colours this is 40 + 1024 = 1064 bytes.
    const uint64_t formatSize = uint64_t(d.headerSize) + 4 * uint64_t(d.clrUsed);
    const int32_t code = formatSize > UINT32_MAX
                             ? kAviNoMemory
                             : avi_add_stream(w, nullptr, video, dib, uint32_t(formatSize));
    if (code != kAviOk) {
        // Closes the file and frees the writer; its own answer is dropped in favour of the first
        // error, and *out stays untouched.
        avi_close(w);
        return code;
    }
    *out = w;
    return kAviOk;
}

int32_t avi_write_frame(AviWriter* w, const uint8_t* dib, const uint8_t* bits, uint32_t flags) {
    if (!dib) return kAviNoDib;
    const DibFacts d = dib_facts(dib);
    if (!bits) bits = dib + d.headerSize + 4 * size_t(d.clrUsed);
    // Compressed bits are marked "dc" and uncompressed ones "db".
    return avi_write_chunk(w, 0, bits, d.sizeImage, d.compression ? "dc" : "db", flags);
}

int32_t avi_write_image(AviWriter** writer, const char* path, Image* image, int16_t bits, uint32_t microsPerFrame) {
    if (!image || !writer) return kAviNoDib;
    const int16_t mode = bits == 24 ? 0 : display.chooseColors == 1 ? 2 : 1;
    const MemHandle dibHandle = render_image_dib(image, 0, 0, mode, 0, image->height - 1);
    if (!dibHandle) return kAviNoMemory;
    const auto* dib = static_cast<const uint8_t*>(vmem_lock(dibHandle));
    int32_t code = kAviNoMemory;
    if (dib) {
        // If creation fails, *writer stays null and a later call starts over. If only the frame
        // fails, *writer stays set and the caller still has to close it.
        code = *writer ? kAviOk : avi_create_video(writer, path, dib, microsPerFrame);
        if (code == kAviOk) code = avi_write_frame(*writer, dib, nullptr, kAviKeyFrame);
        vmem_unlock(dibHandle);
    }
    vmem_free(dibHandle);
    return code;
}

void avi_set_file_limit(AviWriter* writer, int64_t bytes) {
    // Values above the general maximum are cut to it. The new limit is checked from the next chunk
    // on.
    if (writer) writer->limit = std::min<int64_t>(bytes, kAviMaxFileBytes);
}
