/*
 * Writes RIFF chunks through one stdio file while keeping its own count of the write position. A
 * chunk gets a provisional head, then its data, and finishing it goes back to correct the size, so
 * nested chunks have to be finished from the innermost outwards. A short write is remembered until
 * the next create, so flush and close still report it when the caller did not look.
 */
#include "platform/riff_writer.h"

#include <cstring>

namespace plat {

namespace {
void put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}
bool is_list(uint32_t id) { return id == fourcc("RIFF") || id == fourcc("LIST"); }
}  // namespace

bool RiffWriter::create(const char* path) {
    close();
    if (!path || !*path) return false;
    file_ = std::fopen(path, "wb");
    position_ = 0;
    failed_ = false;
    return file_ != nullptr;
}

bool RiffWriter::seek(int64_t position) {
    if (!file_ || position < 0 || fseeko(file_, off_t(position), SEEK_SET) != 0) return false;
    position_ = position;
    return true;
}

bool RiffWriter::write(const void* data, size_t size) {
    if (!file_) return false;
    if (size == 0) return true;
    const size_t done = std::fwrite(data, 1, size, file_);
    position_ += int64_t(done);
    if (done != size) failed_ = true;
    return done == size;
}

bool RiffWriter::create_chunk(RiffChunk& chunk) {
    uint8_t head[12];
    put32(head, chunk.id);
    put32(head + 4, chunk.size);
    put32(head + 8, chunk.type);
    const size_t bytes = is_list(chunk.id) ? 12 : 8;
    if (!write(head, bytes)) return false;
    // A list's type counts as data: a LIST head written at 100 leaves the position at 112, and 112
    // - 4 gives 108.
    chunk.dataStart = position_ - (bytes - 8);
    return true;
}

bool RiffWriter::finish_chunk(RiffChunk& chunk) {
    if (!file_) return false;
    const int64_t end = position_;
    const int64_t size = end - chunk.dataStart;
    if (size < 0 || size > int64_t(UINT32_MAX)) return false;
    if (uint32_t(size) != chunk.size) {
        uint8_t field[4];
        put32(field, uint32_t(size));
        if (!seek(chunk.dataStart - 4) || !write(field, 4) || !seek(end)) return false;
        chunk.size = uint32_t(size);
    }
    // The pad is not in this chunk's size, but it moves the position and so counts in the
    // enclosing chunk's.
    if (size & 1) {
        const uint8_t pad = 0;
        if (!write(&pad, 1)) return false;
    }
    return true;
}

bool RiffWriter::flush() {
    if (!file_) return false;
    return std::fflush(file_) == 0 && !failed_ && !std::ferror(file_);
}

bool RiffWriter::close() {
    if (!file_) return false;
    const bool written = flush();
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return written && closed;
}

}  // namespace plat
