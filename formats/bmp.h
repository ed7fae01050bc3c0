// Windows and OS/2 bitmap files: reading every depth the program knows, writing 24, 8, 4 and 1 bits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

struct Image;

// Reads the bitmap in the open stream from its start, closes the stream and answers the new image
// (unlocked, tag "ibmp", formatName "BMP", fileBits the bit count), or null after a note that
// says why; nothing else changes on null.
Image* read_bmp(std::FILE* file);
// The same on bytes in memory (no stream to close).
Image* read_bmp_bytes(std::span<const uint8_t> bytes);

// Writes the image as a bottom-up Windows bitmap of 24, 8, 4 or 1 bits to path. Answers 0 when
// written, 1 after its own note or message (a failed reduction shows only its own).
int16_t write_bmp(Image* image, const char* path, int16_t bits);

// Reads count items of itemSize bytes in pieces of at most 16384 bytes; answers the number of
// items read whole, stopping at the first short piece.
int64_t bmp_read_huge(void* buffer, int64_t itemSize, int64_t count, std::FILE* file);

// The readers' whole-file buffer: the stream from its start, at most limit bytes, in a tracked block
// under number (null and size 0 for an empty file). False when the block cannot be had.
bool bmp_read_stream(std::FILE* file, int64_t limit, int32_t number, uint8_t** data, size_t* size);
