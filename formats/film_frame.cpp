/*
 * Reads one chosen frame of a film strip file into a new RGBA image. The 16-byte header gives the
 * width, height and frame count, from which the frame's offset is computed and checked against the
 * file size before any pixel memory is allocated. The frame is stored as three whole colour
 * planes, which pass one at a time through a buffer and are interleaved into the pixels.
 */
#include "formats/film_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/image.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "formats/byte_order.h"
#include "formats/image_load.h"
#include "formats/state.h"

// Takes over file and closes it on every path. The caller gets an unlocked image, or null.
Image* read_film_frame(std::FILE* file, const char* path) {
    detect_host_byte_order();
    formats.fileByteOrder = 0;
    log_printf("Reading \"%s\" as a plenth .FLM\n", path ? path : "");
    if (!file) {
        message_box(6);
        return nullptr;
    }
    // Message 0 closes the file silently, as happens when no frame is chosen.
    const auto fail = [&](int16_t message) {
        std::fclose(file);
        if (message) message_box(message);
        return static_cast<Image*>(nullptr);
    };
    uint8_t header[16];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) return fail(24);
    if (std::memcmp(header, "PFLM", 4) != 0) return fail(17);
    const auto field = [&](int at) {
        uint32_t v;
        std::memcpy(&v, header + at, 4);
        return int32_t(swap32_for_file(v));
    };
    const int32_t width = field(4), height = field(8), count = field(12);
    // The sizes are checked before anything is allocated or sought from them.
    if (width < 1 || height < 1 || count < 1 || !image_size_allowed(width, height)) return fail(17);
    // Widened first, as the product can exceed 32 bits.
    const int64_t frameBytes = int64_t(width) * height * 3;
    if (std::fseek(file, 0, SEEK_END) != 0) return fail(25);
    const long fileSize = std::ftell(file);
    // The chooser takes a 16-bit count, so only the first 32767 frames can be offered.
    const int16_t n = choose_file_frame(int16_t(std::min<int32_t>(count, INT16_MAX)));
    if (n < 1) return fail(0);
    const int32_t k = std::min<int32_t>(n, count) - 1;
    // For 4 by 2 pixels a frame takes 24 bytes, so choice 3 gives k = 2 and start = 16 + 48 = 64,
    // and the file must hold at least 88 bytes.
    const int64_t start = 16 + int64_t(k) * frameBytes;
    if (fileSize < 0 || start + frameBytes > fileSize) return fail(25);

    const auto plane = size_t(width) * size_t(height);
    auto* buffer = static_cast<uint8_t*>(mem_alloc_numbered(int64_t(plane), 70));
    if (!buffer) return fail(22);
    log_printf("Plenth film strip:  Width %4ld Height %4ld NFrames %4ld\n", long(width), long(height), long(count));
    Image* image = alloc_image(width, height, "iflm");
    if (!image) {
        mem_free(buffer);
        return fail(7);
    }
    if (lock_image(image) != 0) {
        free_image(image);
        mem_free(buffer);
        return fail(22);
    }
    image->formatName = "FiLM";
    image->fileBits = 24;
    image->sourceFrame = int16_t(std::min<int32_t>(k, INT16_MAX));
    bool whole = std::fseek(file, long(start), SEEK_SET) == 0;
    progress_begin("Plenth Film load", 3, 1);
    uint8_t* pixel = image_pixel(image, 0, 0);
    for (int channel = 0; channel < 3 && whole; ++channel) {
        whole = std::fread(buffer, 1, plane, file) == plane;
        if (!whole) break;
        // Plane 0 fills byte 0 of every 4-byte pixel, plane 1 byte 1 and plane 2 byte 2. Byte 3
        // keeps the value it had from alloc_image.
        for (size_t j = 0; j < plane; ++j) pixel[j * 4 + size_t(channel)] = buffer[j];
        progress_update(channel + 1);
    }
    progress_end();
    std::fclose(file);
    mem_free(buffer);
    unlock_image(image);
    // A short read is handled only after the shared cleanup, so the progress level, file, buffer
    // and lock are released once for both outcomes.
    if (!whole) {
        free_image(image);
        message_box(25);
        return nullptr;
    }
    return image;
}
