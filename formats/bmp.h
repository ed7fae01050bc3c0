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
