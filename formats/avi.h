// Uncompressed AVI files: a RIFF chunk layer (open, add a stream, write a chunk, close) and a
// one-stream video layer that writes one packed DIB a frame. The headers and the "idx1" index
// are written at close, so a file whose writer is never closed is not a valid AVI file.
#pragma once

#include <cstdint>

struct Image;
struct AviWriter;  // one file being written; an opaque handle outside this module

// Answers of every call.
constexpr int32_t kAviOk = 0;
constexpr int32_t kAviNoDib = -1;
constexpr int32_t kAviNoMemory = -3;
constexpr int32_t kAviBadStream = -6;
constexpr int32_t kAviFileFailed = -10;  // a file function failed, or the file would pass its limit
constexpr int32_t kAviCannotCreate = -11;

constexpr uint32_t kAviKeyFrame = 0x10;  // index flag
constexpr int32_t kAviMaxStreams = 16;
// No file grows past this: readers take RIFF sizes as signed 32-bit numbers.
constexpr int64_t kAviMaxFileBytes = 0x7FFFFFFF;

// The 56-byte main header, fields in file order.
struct AviMainHeader {
    uint32_t dwMicroSecPerFrame = 0, dwMaxBytesPerSec = 0, dwPaddingGranularity = 0, dwFlags = 0;
    uint32_t dwTotalFrames = 0, dwInitialFrames = 0, dwStreams = 0, dwSuggestedBufferSize = 0;
    uint32_t dwWidth = 0, dwHeight = 0, dwReserved[4] = {};
};
// The 48-byte stream header, fields in file order.
struct AviStreamHeader {
    uint32_t fccType = 0, fccHandler = 0, dwFlags = 0, dwReserved1 = 0, dwInitialFrames = 0, dwScale = 0;
    uint32_t dwRate = 0, dwStart = 0, dwLength = 0, dwSuggestedBufferSize = 0, dwQuality = 0, dwSampleSize = 0;
};

// Creates the file (truncating one there) and the writer; *writer is set only on success.
int32_t avi_open(AviWriter** writer, const char* path, const AviMainHeader& header);
// Declares the next stream with its header and format block (copied); its number goes to
// *stream when given. A video stream's format may raise the file's width and height.
int32_t avi_add_stream(AviWriter* writer, int32_t* stream, const AviStreamHeader& header, const uint8_t* format,
                       uint32_t formatSize);
// Appends one data chunk ("NNxx", xx the two-character code) of the stream and indexes it with
// the flags. A chunk that would take the file past kAviMaxFileBytes is refused with
// kAviFileFailed and nothing written; the writer stays usable for avi_close either way.
int32_t avi_write_chunk(AviWriter* writer, int32_t stream, const uint8_t* data, uint32_t size, const char* code,
                        uint32_t flags);
// Writes the headers in front of the data and the index behind it, closes the file and frees the
// writer, whatever the answer. A writer with no chunk fails: its data has no place.
int32_t avi_close(AviWriter* writer);

// Opens a file with one video stream in the format of the packed DIB (its BITMAPINFOHEADER and
// biClrUsed colour entries, biSizeImage set); 0 microseconds per frame means animMillis.
int32_t avi_create_video(AviWriter** writer, const char* path, const uint8_t* dib, uint32_t microsPerFrame);
// Writes biSizeImage bytes of bits (null: those behind the DIB's colour table) as one frame.
int32_t avi_write_frame(AviWriter* writer, const uint8_t* dib, const uint8_t* bits, uint32_t flags);

// Renders the image as a 24-bit frame, or an 8-bit one with the output palette (greys when
// chooseColors is 1), and writes it; the first frame (*writer null) creates the file at path.
// Answers the writer's code, or kAviNoMemory when the frame cannot be rendered.
int32_t avi_write_image(AviWriter** writer, const char* path, Image* image, int16_t bits, uint32_t microsPerFrame);

// Lowers the file limit of one writer, so the refusal can be seen without gigabytes.
void avi_set_file_limit(AviWriter* writer, int64_t bytes);
