#include "formats/file_write.h"

#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"

bool close_written_file(std::FILE* file) {
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

uint8_t* ImageWriting::block(int64_t size, int32_t number) {
    return keep(static_cast<uint8_t*>(mem_alloc_numbered(size, number)));
}

uint8_t* ImageWriting::keep(uint8_t* made) {
    if (made) blocks.push_back(made);
    return made;
}

int16_t ImageWriting::finish(int16_t answer) {
    for (uint8_t* p : blocks) mem_free_numbered(p);
    blocks.clear();
    if (progress) progress_end();
    progress = false;
    if (file) {
        const bool written = close_written_file(file);
        file = nullptr;
        if (answer == 0 && !written) {
            message_box(26);
            answer = 1;
        }
    }
    unlock_image(image);
    return answer;
}

int16_t ImageWriting::fail(int16_t message) {
    message_box(message);
    return finish(1);
}

bool ImageWriting::write(const void* data, size_t size) { return std::fwrite(data, 1, size, file) == size; }

bool ImageWriting::write_at(long at, const void* data, size_t size) {
    return std::fseek(file, at, SEEK_SET) == 0 && write(data, size);
}
