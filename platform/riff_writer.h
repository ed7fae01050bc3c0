// Writing RIFF files chunk by chunk: a chunk's head is written where it is created and its size
// put right when it is finished, so data can be written first and headers filled in later.
//
// Every chunk is an 8-byte head (four-character id, 32-bit little-endian size of the data), the
// data, and one zero pad byte when the size is odd. "RIFF" and "LIST" chunks begin their data
// with a four-character form or list type. No size can wrap: finishing a chunk whose data passes
// 2^32 - 1 bytes fails and writes nothing.
#pragma once

#include <cstdint>
#include <cstdio>

namespace plat {

// A four-character code as stored: its characters in order.
constexpr uint32_t fourcc(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

struct RiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;  // as written into the head
    uint32_t type = 0;  // form or list type of "RIFF" and "LIST"
    int64_t dataStart = 0;  // where the data begins (for "RIFF"/"LIST": where the type stands)
};

class RiffWriter {
public:
    RiffWriter() = default;
    RiffWriter(const RiffWriter&) = delete;
    RiffWriter& operator=(const RiffWriter&) = delete;
    ~RiffWriter() { close(); }

    // Creates the file for writing, truncating one that exists. False when it cannot be made.
    bool create(const char* path);
    bool is_open() const { return file_ != nullptr; }

    // Writes the chunk's head (id, size, and the type for "RIFF"/"LIST") at the current position
    // and remembers where its data begins.
    bool create_chunk(RiffChunk& chunk);
    // Ascends out of the chunk: the current position ends its data; the true size goes into the
    // head when it differs from the one written, a pad byte follows an odd size, and the position
    // is left behind the chunk. False when the data runs backwards or past 2^32 - 1 bytes, or a
    // write fails.
    bool finish_chunk(RiffChunk& chunk);

    // Moves the write position, also beyond the end of the file.
    bool seek(int64_t position);
    int64_t position() const { return position_; }
    // Writes every byte or answers false.
    bool write(const void* data, size_t size);

    // Flushes the written bytes to the system; false when a write or the flush failed.
    bool flush();
    // Closes the file: false when it was not open or its last bytes could not be written.
    bool close();

private:
    std::FILE* file_ = nullptr;
    int64_t position_ = 0;
    bool failed_ = false;
};

}  // namespace plat
